// wSaisie: binding to an account window, loading an operation into the form,
// the popups and the predefined libellés.
#include "wSaisie.h"
#include "placement.h"

#include "compte.h"
#include "fenetre1.h"
#include "menu.h"
#include "routines_textes.h"
#include "saisie.h"
#include "wSaisie_p.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using wSaisieOutils::egauxSansCasse;

namespace {

// The row of menu whose text equals texte ignoring case; -1 when none.
int indexSansCasse(const QComboBox *menu, const QString &texte)
{
    for (int i = 0; i < menu->count(); ++i)
        if (egauxSansCasse(menu->itemText(i), texte))
            return i;
    return -1;
}

} // namespace

// ============================================================================
// Binding, loading an operation, predefined libellés
// ============================================================================

void wSaisie::Set(Fenetre1 *fenetre)
{
    pCompte = fenetre;
    // While the entry window is in front, the menu's keys act on its account.
    Menu::sert(this, fenetre);
    Compte *c = compte();
    if (!c)
        return;
    m_placement = true;
    // A place kept from a larger screen opens at the nearest one on this
    // screen; the account keeps its own until the user moves the window.
    Placement::deplace(this, QPoint(c->SaisieLeft, c->SaisieTop));
    m_placement = false;

    rafraichitListeLibelles();

    videChamps(c);
    m_CBpointage->setChecked(false);
    apresDateChargee();
    m_FieldJour->setFocus(Qt::OtherFocusReason);
    m_FieldJour->selectAll();
}

// A new operation: nothing typed yet, on the entry date the account proposes.
void wSaisie::videChamps(const Compte *c)
{
    m_FieldPointage->setText(QStringLiteral(" "));
    ecritChamp(m_FieldJour, c->joursaisie, 2);
    ecritChamp(m_FieldMois, c->moissaisie, 2);
    ecritChamp(m_FieldAnnee, c->anneesaisie, 4);
    SelNature(QString());
    m_FieldLibelle->setCurrentIndex(-1);
    m_FieldLibelle->setEditText(QString());
    SelCategorie(QString());
    m_FieldDebit->clear();
    m_FieldCredit->clear();
}

void wSaisie::rafraichitListeLibelles()
{
    Compte *c = compte();
    auto *modele = qobject_cast<ModeleIndexLibelles *>(m_FieldLibelle->model());
    QLineEdit *champ = m_FieldLibelle->lineEdit();
    const QString texte = champ->text();
    const int curseur = champ->cursorPosition(), debut = champ->selectionStart(), longueur = champ->selectionLength();
    // An index still being made on other threads (an account of many
    // different libellés just opened) is not waited for: the list stays
    // empty until it is ready, and the user types meanwhile.
    const bool pret = !c || c->lbIndexPret();
    if (pret) {
        disconnect(m_attenteLibelles);
        m_attenteLibelles = {};
    } else if (!m_attenteLibelles) {
        m_attenteLibelles = connect(c, &Compte::indexLibellesPret, this, [this] { rafraichitListeLibelles(); });
        c->ListOperation.prepareTris();
    }
    // Every libellé of the index is offered, the smallest one included.
    modele->montre(pret && c ? c->indexLibelles() : IndexLibelles());
    m_FieldLibelle->setCurrentIndex(-1);
    m_FieldLibelle->setEditText(texte);
    // What was being typed when the list came stays as it was.
    if (debut < 0)
        champ->setCursorPosition(curseur);
    else if (curseur == debut)
        champ->setSelection(debut + longueur, -longueur);
    else
        champ->setSelection(debut, longueur);
}

void wSaisie::Get(int index)
{
    Compte *c = compte();
    if (!c)
        return;
    const ModeleOperations &liste = c->ListOperation;
    if (index >= liste.nbLignes())
        index = -1;
    pNumOp = index < 0 ? -1 : index;
    // The amounts shown from here on are the operation's, not a template's.
    m_debitModele.oublie();
    m_creditModele.oublie();
    // The account may have rebuilt its libellé index since (an import...);
    // one still being made fills the list once it is ready.
    if (!c->lbIndexPret() ? !m_attenteLibelles
                          : !qobject_cast<ModeleIndexLibelles *>(m_FieldLibelle->model())->montreDeja(c->indexLibelles()))
        rafraichitListeLibelles();
    if (pNumOp < 0) {
        pIdOp = 0;
        PointageSave.clear();
        videChamps(c);
    } else {
        pIdOp = liste.idLigne(index);
        m_FieldPointage->setText(liste.cellule(index, ModeleOperations::ColPointage));
        PointageSave = m_FieldPointage->text();
        const QString date = liste.cellule(index, ModeleOperations::ColDate);
        ecritChamp(m_FieldJour, date.left(2), 2);
        ecritChamp(m_FieldMois, date.mid(3, 2), 2);
        ecritChamp(m_FieldAnnee, date.right(4), 4);
        SelNature(liste.cellule(index, ModeleOperations::ColNature));
        m_FieldLibelle->setCurrentIndex(-1);
        m_FieldLibelle->setEditText(liste.cellule(index, ModeleOperations::ColDescription));
        m_FieldLibelle->lineEdit()->setCursorPosition(0);
        SelCategorie(liste.cellule(index, ModeleOperations::ColCategorie));
        m_FieldDebit->setText(liste.cellule(index, ModeleOperations::ColDebit));
        m_FieldCredit->setText(liste.cellule(index, ModeleOperations::ColCredit));
    }
    const QString marque = m_FieldPointage->text();
    m_CBpointage->setChecked(marque == QLatin1String("X") || marque == QLatin1String("x"));
    apresDateChargee();
    m_FieldJour->setFocus(Qt::OtherFocusReason);
    m_FieldJour->selectAll();
}

void wSaisie::SelCategorie(const QString &texte)
{
    m_MenuCategorie->setCurrentIndex(indexSansCasse(m_MenuCategorie, texte));
}

void wSaisie::SelType(const QString &texte)
{
    m_MenuType->setCurrentIndex(indexSansCasse(m_MenuType, texte));
}

void wSaisie::SelNature(const QString &texte)
{
    const int i = indexSansCasse(m_MenuType, texte);
    if (i >= 0) {
        m_MenuType->setCurrentIndex(i);
    } else if (Saisie::estNumeroCheque(texte)) {
        m_FieldCheque->setText(texte);
        SelNatureCheque();
    } else {
        m_MenuType->setCurrentIndex(-1);
        Compte *c = compte();
        m_FieldCheque->setText(c ? c->numerocheque : QString());
    }
}

void wSaisie::SelNatureCheque()
{
    m_MenuType->setCurrentIndex(indexSansCasse(m_MenuType, routines::nature00()));
}

QString wSaisie::natureChoisie() const
{
    return m_MenuType->currentIndex() >= 0 ? m_MenuType->currentText() : QString();
}

QString wSaisie::categorieChoisie() const
{
    return m_MenuCategorie->currentIndex() >= 0 ? m_MenuCategorie->currentText() : QString();
}

void wSaisie::CBpointage_Action()
{
    if (m_CBpointage->isChecked())
        m_FieldPointage->setText(QStringLiteral("x"));
    else
        m_FieldPointage->clear();
}

void wSaisie::MenuLibelle_Change()
{
    const int i = m_MenuLibelle->currentIndex();
    if (i < 0)
        return;
    // The template this row was made from, whatever the settings hold now.
    const Saisie::Modele modele = Saisie::lisModele(m_MenuLibelle->itemData(i).toString());
    m_FieldLibelle->setCurrentIndex(-1);
    m_FieldLibelle->setEditText(modele.libelle);
    SelCategorie(modele.categorie);
    SelType(modele.nature);
    m_FieldDebit->setText(m_debitModele.apres(m_FieldDebit->text(), modele.debit));
    m_FieldCredit->setText(m_creditModele.apres(m_FieldCredit->text(), modele.credit));
}
