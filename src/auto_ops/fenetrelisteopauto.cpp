/*
 * Provides the shared list window for automatic operations: a table over a ModeleListeOpAuto and
 * three buttons whose actions the monthly and yearly subclasses supply. lie records the bound
 * account and its window, follows the account's fermeture and destroyed signals, and bumps two
 * generation counters so that forms loaded earlier can tell their account or row has gone stale;
 * cibleModifiee announces each bump. Deleting and moving a row both go through the model, then
 * renumerote, CopyOpAuto (rows back into the account) and marqueModifie. lieCompte binds before it
 * calls charge, so charge always reads the account just bound.
 */
#include "fenetrelisteopauto.h"
#include "placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include "compte.h"
#include "feuilles.h"
#include "interaction.h"
#include "menu.h"
#include "mfenetre1.h"
#include "mmenu.h"
#include "oligne.h"
#include "opsauto.h"
#include "reglages.h"
#include "sons.h"

FenetreListeOpAuto::FenetreListeOpAuto(int nbColonnes, const QString &entetes, const QString &largeurs)
{
    // Closing deletes the window, so every QPointer to it, such as a form's m_cible, becomes null.
    setAttribute(Qt::WA_DeleteOnClose);
    Placement::garde(this);
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setMinimumSize(494, 300);
    setMaximumSize(32000, 32000);
    auto *centre = new QWidget(this);
    setCentralWidget(centre);

    m_modele = new ModeleListeOpAuto(nbColonnes, this);
    m_liste = new QTableView(centre);
    m_liste->setObjectName(QStringLiteral("ListOperation"));
    m_liste->setModel(m_modele);
    // Headers and column widths come from the two strings the subclass passes.
    OpsAutoOutils::prepareListe(m_liste, entetes, largeurs);

    QFont police = font();
    police.setPixelSize(12);
    m_saisie = new QPushButton(mFenetre1::bSaisie(), centre);
    m_saisie->setObjectName(QStringLiteral("Boutonsaisie"));
    m_saisie->setToolTip(mFenetre1::helpBSaisie());
    m_modif = new QPushButton(mFenetre1::bModifNom(), centre);
    m_modif->setObjectName(QStringLiteral("ButtonModif"));
    m_modif->setToolTip(mFenetre1::helpbModif());
    // Change and Delete stay disabled until a row is selected; ListOperation_Change keeps them in
    // step with the selection.
    m_modif->setEnabled(false);
    m_sup = new QPushButton(mFenetre1::bSupprimer(), centre);
    m_sup->setObjectName(QStringLiteral("ButtonSup"));
    m_sup->setToolTip(mFenetre1::helpbSupprimer());
    m_sup->setEnabled(false);
    for (QPushButton *b : {m_saisie, m_modif, m_sup}) {
        b->setFont(police);
        // Set on each of the three buttons alike, so none of them takes over the Return key on
        // focus.
        b->setAutoDefault(false);
    }
    // Keyboard order: the list first, then the three buttons.
    setTabOrder(m_liste, m_saisie);
    setTabOrder(m_saisie, m_modif);
    setTabOrder(m_modif, m_sup);

    connect(m_saisie, &QPushButton::clicked, this, [this] { Boutonsaisie_Action(); });
    connect(m_modif, &QPushButton::clicked, this, [this] { ButtonModif_Action(); });
    connect(m_sup, &QPushButton::clicked, this, [this] { ButtonSup_Action(); });
    connect(m_liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ListOperation_Change(); });
    // The model reports moves from drags and from DeplaceLigne alike; only the destination row is
    // used.
    connect(m_modele, &ModeleListeOpAuto::ligneDeplacee, this,
            [this](int, int vers) { ligneDeplacee(vers); });

    // The shared menu is installed before this window's own handlers are registered on it.
    Menu::installe(this);
    AddMenuHandlers();
}

FenetreListeOpAuto::~FenetreListeOpAuto() = default;

void FenetreListeOpAuto::placeControles(int xSaisie, int lSaisie, int xModif, int lModif, int xSup,
                                        int lSup, int hauteurListe)
{
    // The buttons sit on one row at y 53, 20 pixels high; the list starts one pixel left of the
    // edge at m_hautListe (93 unless changed).
    m_saisie->setGeometry(xSaisie, 53, lSaisie, 20);
    m_modif->setGeometry(xModif, 53, lModif, 20);
    m_sup->setGeometry(xSup, 53, lSup, 20);
    m_liste->setGeometry(-1, m_hautListe, 745, hauteurListe);
}

void FenetreListeOpAuto::resizeContenu(int largeur, int hauteur)
{
    // A native menu bar lies outside the window and adds nothing; a drawn one does. Example:
    // content 494 x 300 with a 22-pixel bar gives a window of 494 x 322.
    const int barre = menuBar() && !menuBar()->isNativeMenuBar() ? menuBar()->sizeHint().height() : 0;
    resize(largeur, hauteur + barre);
}

void FenetreListeOpAuto::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // The list keeps its distance to all four edges (13 pixels below it).
    if (QWidget *c = centralWidget())
        m_liste->setGeometry(-1, m_hautListe, c->width() + 1, qMax(0, c->height() - m_hautListe - 13));
}

int FenetreListeOpAuto::ListIndex() const
{
    const QModelIndexList rows = m_liste->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void FenetreListeOpAuto::setListIndex(int row)
{
    // Any row out of range, -1 included, clears both selection and current index, so ListIndex
    // answers -1 afterwards.
    if (row < 0 || row >= m_modele->nbLignes()) {
        m_liste->clearSelection();
        m_liste->selectionModel()->clearCurrentIndex();
        return;
    }
    const QModelIndex i = m_modele->index(row, 0);
    // Whole rows, replacing any earlier selection; the selection change re-enables Change and
    // Delete through ListOperation_Change.
    m_liste->selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void FenetreListeOpAuto::ListOperation_Change()
{
    const bool choisie = ListIndex() >= 0;
    m_modif->setEnabled(choisie);
    m_sup->setEnabled(choisie);
}

void FenetreListeOpAuto::lie(QWidget *fenetre, Compte *compte)
{
    // Dropping the old connections first keeps a previously bound account's closing from closing
    // this window.
    disconnect(m_fermeture);
    disconnect(m_detruit);
    pWindow = fenetre;
    m_compte = compte;
    if (compte) {
        m_fermeture = connect(compte, &Compte::fermeture, this, [this] { compteFerme(); });
        // destroyed also covers an account deleted without sending fermeture; either leads to
        // compteFerme.
        m_detruit = connect(compte, &QObject::destroyed, this, [this] { compteFerme(); });
    }
    // Both counters move even when the same account is bound again, so any form loaded before the
    // rebinding stops writing.
    ++m_generationCompte;
    ++m_generationLignes;
    emit cibleModifiee();
}

void FenetreListeOpAuto::lieCompte(Compte *c, QWidget *fenetre)
{
    lie(fenetre, c);
    charge();
}

// Only the account generation moves here: forms test the account first, so each of them fails
// cibleValide and hides.
void FenetreListeOpAuto::compteFerme()
{
    // The account is gone: nothing may reach it any more.
    pWindow = nullptr;
    m_compte = nullptr;
    ++m_generationCompte;
    emit cibleModifiee();
    close();
}

void FenetreListeOpAuto::marqueModifie()
{
    // Once the account has closed compte() is null and nothing is marked.
    if (Compte *c = compte())
        c->bmodif = true;
}

void FenetreListeOpAuto::renumerote()
{
    // Only the row numbering moves: a form editing a row hides, while a form adding a new
    // operation (pNumOp -1) stays valid.
    ++m_generationLignes;
    emit cibleModifiee();
}

// The two row layouts share their first eight columns.
static_assert(int(LigneOpAutoMois::Marque) == int(LigneOpAutoAnnee::Marque)
              && int(LigneOpAutoMois::Jour) == int(LigneOpAutoAnnee::JourMasque)
              && int(LigneOpAutoMois::Nature) == int(LigneOpAutoAnnee::Nature)
              && int(LigneOpAutoMois::Libelle) == int(LigneOpAutoAnnee::Libelle)
              && int(LigneOpAutoMois::Categorie) == int(LigneOpAutoAnnee::Categorie)
              && int(LigneOpAutoMois::Debit) == int(LigneOpAutoAnnee::Debit)
              && int(LigneOpAutoMois::Credit) == int(LigneOpAutoAnnee::Credit)
              && int(LigneOpAutoMois::Solde) == int(LigneOpAutoAnnee::Libre));

oLigne FenetreListeOpAuto::ligneNouvelle(const Compte &c)
{
    oLigne r;
    r.pointage = QStringLiteral(" ");
    // Date fields come from the account's entry date; every other field keeps oLigne's default.
    r.jour = c.joursaisie;
    r.mois = c.moissaisie;
    r.annee = c.anneesaisie;
    return r;
}

oLigne FenetreListeOpAuto::ligneDeLaListe(int row) const
{
    oLigne r;
    r.pointage = m_modele->cellule(row, LigneOpAutoMois::Marque);
    // Only the first two characters of the day column are kept; in the yearly layout the same
    // column is JourMasque.
    r.jour = m_modele->cellule(row, LigneOpAutoMois::Jour).left(2);
    r.nature = m_modele->cellule(row, LigneOpAutoMois::Nature);
    r.description = m_modele->cellule(row, LigneOpAutoMois::Libelle);
    r.code = m_modele->cellule(row, LigneOpAutoMois::Categorie);
    r.debit = m_modele->cellule(row, LigneOpAutoMois::Debit);
    r.credit = m_modele->cellule(row, LigneOpAutoMois::Credit);
    // In the yearly layout this column is Libre, per the static_assert above.
    r.solde = m_modele->cellule(row, LigneOpAutoMois::Solde);
    return r;
}

void FenetreListeOpAuto::supprimeChoisie(QWidget *parentQuestion)
{
    const int row = ListIndex();
    if (row < 0)
        return;
    // The operation asked about, not its place: the list may change while
    // the question is up.
    const QStringList demandee = m_modele->ligne(row);
    // Another window's question up: this one is asked once that one is
    // answered, about the operation chosen then.
    if (Interaction::attendsSonTour(
            this,
            [this, p = QPointer<QWidget>(parentQuestion), avecParent = parentQuestion != nullptr] {
                // A question queued with a parent is asked later only while that parent still
                // exists; one queued without a parent is always asked again.
                if (!avecParent || p)
                    supprimeChoisie(p);
            },
            QStringLiteral("suppression")))
        return;
    JoueSon(gSons.value(SonAlerte));
    // Held for the whole application, the question still stands over this
    // list and bears its account's name.
    const QString reponse = parentQuestion
                                ? Suppression::demande(parentQuestion)
                                : Suppression::demandeAuDessus(this, pWindow ? pWindow->windowTitle() : QString());
    // Only "Delete", in any case, goes on; any other answer, empty included, leaves the list
    // untouched.
    if (reponse.compare(QStringLiteral("Delete"), Qt::CaseInsensitive) != 0)
        return;
    // Example: row 3 was asked about and row 1 was deleted meanwhile; row 3 no longer matches, and
    // the loop finds the same cells at row 2. Identical rows: the first match goes.
    int cible = row < m_modele->nbLignes() && m_modele->ligne(row) == demandee ? row : -1;
    for (int r = 0; cible < 0 && r < m_modele->nbLignes(); ++r)
        if (m_modele->ligne(r) == demandee)
            cible = r;
    if (cible < 0)
        return; // gone meanwhile: nothing else is deleted in its place
    JoueSon(gSons.value(SonSuppression));
    // Order matters: renumerote hides forms editing rows before CopyOpAuto writes the shorter list
    // back into the account.
    m_modele->supprimeLigne(cible);
    renumerote();
    CopyOpAuto();
    marqueModifie();
    // The deleted row may have been the selected one, so the buttons are brought back in line.
    ListOperation_Change();
}

void FenetreListeOpAuto::activeMenus(QAction *itemDeCetteFenetre)
{
    if (QAction *a = Menu::FileSave())
        a->setEnabled(true);
    if (itemDeCetteFenetre)
        itemDeCetteFenetre->setEnabled(false);
    // Nothing of these windows prints, and the budget is the account
    // window's: here the two items would do nothing.
    for (const char *nom : {"FilePrintSetup", "CalculBudget"})
        if (QAction *a = Menu::item(QLatin1String(nom)))
            a->setEnabled(false);
}

void FenetreListeOpAuto::DeplaceLigne(int de, int avant)
{
    // No renumbering here: ligneDeplacee runs once the model has moved the row.
    m_modele->deplaceLigne(de, avant); // ligneDeplacee() follows through the model's signal
}

void FenetreListeOpAuto::ligneDeplacee(int vers)
{
    // The moved row stays selected at its new place, then the same sequence as a deletion writes
    // it back.
    setListIndex(vers);
    renumerote();
    CopyOpAuto();
    marqueModifie();
}

void FenetreListeOpAuto::AddMenuHandlers()
{
    // Menu items are looked up by these names; activation re-runs the subclass's
    // Event_EnableMenuItems.
    m_menu.enregistre(QStringLiteral("FileFermer"), [this] { _FileFermer_Action(); });
    m_menu.enregistre(QStringLiteral("FileSave"), [this] { _FileSave_Action(); });
    m_menu.enregistreActivation([this] { Event_EnableMenuItems(); });
}

void FenetreListeOpAuto::Event_Open()
{
    // Columns 5 and 6 are drawn aligned on their decimals by DelegueMontant.
}

bool FenetreListeOpAuto::Event_ConstructContextualMenu(QMenu *base)
{
    // Event_ContextualMenuAction recognises these two items by their text alone.
    base->addAction(mMenu::mModifier());
    base->addAction(mFenetre1::bSupprimer());
    return true;
}

bool FenetreListeOpAuto::Event_ContextualMenuAction(QAction *item)
{
    if (!item)
        return false;
    const QString texte = item->text();
    // Matched case-insensitively; the answer is false whichever item was chosen.
    if (texte.compare(mMenu::mModifier(), Qt::CaseInsensitive) == 0)
        ModifOperation();
    else if (texte.compare(mFenetre1::bSupprimer(), Qt::CaseInsensitive) == 0)
        SupOperations();
    return false;
}

void FenetreListeOpAuto::contextMenuEvent(QContextMenuEvent *e)
{
    // The menu lives on the stack only for the exec call; a dismissed menu returns null, which the
    // handler ignores.
    QMenu menu(this);
    if (!Event_ConstructContextualMenu(&menu))
        return;
    QAction *choisi = menu.exec(e->globalPos());
    Event_ContextualMenuAction(choisi);
}

bool FenetreListeOpAuto::_FileFermer_Action()
{
    close();
    return false;
}

bool FenetreListeOpAuto::_FileSave_Action()
{
    // Saves only when an account is bound and its enregistrement callable is set.
    if (Compte *c = compte(); c && c->enregistrement)
        c->enregistrement();
    return false;
}

void FenetreListeOpAuto::closeEvent(QCloseEvent *e)
{
    // The subclass's Event_Close runs before the base accepts the close, after which the window is
    // deleted.
    Event_Close();
    QMainWindow::closeEvent(e);
}
