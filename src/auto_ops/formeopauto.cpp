/*
 * Builds and drives the controls the monthly and yearly entry forms share: subclasses lay them out
 * with the helpers (champ, champMontant, etiquette, menu, ligne, fleches, the two buttons) and
 * supply both button actions. suitCible ties the form to a list window, keeping its account and
 * both generation counters; each cibleModifiee from that window re-runs cibleValide and hides the
 * form once it fails. verifieJour and verifieLibelleCategorieMontants hand OK its checked values,
 * and termine copies the list back into the account and hides the form. A libellé template fills
 * libellé, category, nature and amounts, but an amount the user typed since is not replaced.
 */
#include "formeopauto.h"
#include "placement.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "champsmontants.h"
#include "erreurwindow.h"
#include "erreurs.h"
#include "fenetrelisteopauto.h"
#include "fleches.h"
#include "menu.h"
#include "oligne.h"
#include "opsauto.h"
#include "reglages.h"
#include "routines.h"
#include "routines_textes.h"
#include "saisie.h"
#include "sons.h"

FormeOpAuto::FormeOpAuto()
{
    // Closing deletes the form, while termine and a stale target only hide it.
    setAttribute(Qt::WA_DeleteOnClose);
    // A floating window: it stays in front of the document windows.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(415, 266);
    setModal(false);
    Placement::garde(this);
}

void FormeOpAuto::policeDeLaForme(QWidget *w)
{
    QFont p = w->font();
    p.setPixelSize(12);
    w->setFont(p);
}

template <class W>
W *FormeOpAuto::place(W *w, const char *nom, int x, int y, int l, int h)
{
    // Each helper-built control gets its object name, its geometry and the 12-pixel type.
    w->setObjectName(QLatin1String(nom));
    w->setGeometry(x, y, l, h);
    policeDeLaForme(w);
    return w;
}

QLineEdit *FormeOpAuto::champ(const char *nom, int x, int y, int l, int h, const QString &aide)
{
    auto *f = place(new QLineEdit(this), nom, x, y, l, h);
    // With an empty help text no tooltip is set, whereas menu() sets one in every case.
    if (!aide.isEmpty())
        f->setToolTip(aide);
    return f;
}

QLineEdit *FormeOpAuto::champMontant(const char *nom, int x, int y, int l, int h, const QString &aide)
{
    // textEdited, connected below, fires for typing only, never for setText, so filling a field
    // from a template does not make it forget that template.
    QLineEdit *f = champ(nom, x, y, l, h, aide);
    gardeMontantEntier(f);
    // What the user types into an amount is theirs: no template replaces it.
    connect(f, &QLineEdit::textEdited, this, [this, f] {
        (f == m_debit ? m_debitModele : m_creditModele).oublie();
    });
    return f;
}

QLabel *FormeOpAuto::etiquette(const char *nom, const QString &texte, int x, int y, int l, int h,
                               Qt::Alignment alignement)
{
    auto *e = place(new QLabel(texte, this), nom, x, y, l, h);
    // A text wider than its box is clipped: its start is what stays readable.
    if (QFontMetrics(e->font()).horizontalAdvance(texte) > l)
        alignement = Qt::AlignLeft;
    e->setAlignment(alignement | Qt::AlignVCenter);
    return e;
}

QComboBox *FormeOpAuto::menu(const char *nom, int x, int y, int l, int h, const QString &aide)
{
    auto *m = place(new QComboBox(this), nom, x, y, l, h);
    m->setToolTip(aide);
    return m;
}

QFrame *FormeOpAuto::ligne(const char *nom, int x1, int y, int x2)
{
    auto *f = new QFrame(this);
    f->setObjectName(QLatin1String(nom));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Plain);
    f->setLineWidth(1);
    f->setStyleSheet(QStringLiteral("color: black"));
    // qMax keeps the line one pixel wide when x2 is not past x1.
    f->setGeometry(x1, y, qMax(1, x2 - x1), 1);
    return f;
}

void FormeOpAuto::fleches(int x, int y)
{
    m_fleches = new UpDownArrows(this);
    m_fleches->setObjectName(QStringLiteral("ArrowsJour"));
    m_fleches->setGeometry(x, y, 13, 23);
    // Without focus, clicking an arrow leaves the keyboard in the day field.
    m_fleches->setFocusPolicy(Qt::NoFocus);
    connect(m_fleches, &UpDownArrows::Up, this, [this] { ArrowsJour_Up(); });
    connect(m_fleches, &UpDownArrows::Down, this, [this] { ArrowsJour_Down(); });
}

void FormeOpAuto::boutonOK(int x, int y)
{
    m_ok = place(new QPushButton(routines::bOK(), this), "PushButton1", x, y, 71, 20);
    // OK is the default button, so Return in any field presses it.
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
}

void FormeOpAuto::boutonAujourdhui(int x, int y)
{
    m_aujourdhui = new QPushButton(QString(), this);
    m_aujourdhui->setObjectName(QStringLiteral("PushButton2"));
    m_aujourdhui->setGeometry(x, y, 117, 20);
    // Only OK answers Return; this button's text is left empty here.
    m_aujourdhui->setAutoDefault(false);
    connect(m_aujourdhui, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
}

void FormeOpAuto::remplitMenus()
{
    // Each loop stops at the smaller of the count setting and the list's real size, so a count
    // larger than the list never reads past it.
    for (int i = 0; i < gNbCategories && i < gCategories.size(); ++i)
        m_menuCategorie->addItem(gCategories.at(i));
    for (int i = 0; i < gNbLibelles && i < gLibelles.size(); ++i)
        m_menuLibelle->addItem(gLibelles.at(i).section(QLatin1Char('\t'), 0, 0));
    for (int i = 0; i < gNbNatures && i < gNatures.size(); ++i)
        m_menuType->addItem(gNatures.at(i));
    // Index -1: all three popups start with nothing chosen.
    m_menuCategorie->setCurrentIndex(-1);
    m_menuLibelle->setCurrentIndex(-1);
    m_menuType->setCurrentIndex(-1);
}

// The popups hold the settings lists as they were when the form was built,
// so a text is looked for among the popup's own rows: a row found is always
// a row the popup has.
void FormeOpAuto::SelCategorie(const QString &s)
{
    m_menuCategorie->setCurrentIndex(OpsAutoOutils::ligneDuTexte(m_menuCategorie, s));
}

void FormeOpAuto::SelType(const QString &s)
{
    m_menuType->setCurrentIndex(OpsAutoOutils::ligneDuTexte(m_menuType, s));
}

void FormeOpAuto::SelNature(const QString &s)
{
    int i = OpsAutoOutils::ligneDuTexte(m_menuType, s);
    // The fifth nature stands in for an unknown one, when there is a fifth.
    if (i < 0 && m_menuType->count() > 4)
        i = 4;
    m_menuType->setCurrentIndex(i);
}

QString FormeOpAuto::natureChoisie() const
{
    const int i = m_menuType->currentIndex();
    return i >= 0 && i < m_menuType->count() ? m_menuType->itemText(i) : QString();
}

void FormeOpAuto::MenuLibelle_Change()
{
    const int i = m_menuLibelle->currentIndex();
    if (i < 0 || i >= m_menuLibelle->count())
        return;
    // The popup's row is mapped back to its place in gLibelles, checked against the row's text; a
    // negative answer changes nothing.
    const int t = Saisie::indexModele(gLibelles, gNbLibelles, i, m_menuLibelle->itemText(i));
    if (t < 0)
        return;
    const Saisie::Modele modele = Saisie::lisModele(gLibelles.at(t));
    m_libelle->setText(modele.libelle);
    m_libelle->setCursorPosition(0);
    SelCategorie(modele.categorie);
    SelType(modele.nature);
    m_debit->setText(m_debitModele.apres(m_debit->text(), modele.debit));
    m_credit->setText(m_creditModele.apres(m_credit->text(), modele.credit));
}

void FormeOpAuto::JourUp()
{
    // Wraps in 1..31. Example: 31 up gives 1, 1 down gives 31; a value out of range such as 40
    // goes up to 1.
    const int d = OpsAuto::entierDe(m_jour->text());
    m_jour->setText(QString::number(d < 31 ? d + 1 : 1));
    // The cursor goes to the end of the one- or two-digit day.
    m_jour->setCursorPosition(qMin(2, m_jour->text().size()));
    m_jour->update();
}

void FormeOpAuto::JourDown()
{
    const int d = OpsAuto::entierDe(m_jour->text());
    m_jour->setText(QString::number(d > 1 ? d - 1 : 31));
    m_jour->setCursorPosition(qMin(2, m_jour->text().size()));
    m_jour->update();
}

bool FormeOpAuto::verifieJour(QString &jour)
{
    const double v = CDblMontant(m_jour->text());
    // Only the range 1 to 31 is checked, with no regard to the month.
    if (v < 1 || v > 31) {
        AfficheErreur(Erreurs::erreur02(), this);
        return false;
    }
    // Example: "7" is shown and returned as "07".
    m_jour->setText(CompleteZeros(m_jour->text(), 2));
    jour = m_jour->text();
    return true;
}

bool FormeOpAuto::verifieLibelleCategorieMontants(QString &description, QString &code,
                                                  QString &debit, QString &credit)
{
    const int cat = m_menuCategorie->currentIndex();
    // Only whether a category is chosen is checked, not its text; the text is read after success,
    // when the index is known valid.
    const Saisie::Resultat r = Saisie::verifie(
        {m_libelle->text(), cat >= 0 && cat < m_menuCategorie->count(), m_debit->text(), m_credit->text()});
    if (!r.ok()) {
        AfficheErreur(Saisie::message(r.erreur), this);
        return false;
    }
    description = r.libelle;
    code = m_menuCategorie->itemText(cat);
    debit = r.debit;
    credit = r.credit;
    return true;
}

void FormeOpAuto::afficheLigne(const oLigne &ligne)
{
    m_jour->setText(ligne.jour);
    m_mois->setText(ligne.mois);
    m_annee->setText(ligne.annee);
    SelNature(ligne.nature);
    m_libelle->setText(ligne.description);
    m_libelle->setCursorPosition(0);
    SelCategorie(ligne.code);
    m_debit->setText(ligne.debit);
    m_credit->setText(ligne.credit);
    // After a record is loaded, neither amount counts as filled by a template.
    m_debitModele.oublie();
    m_creditModele.oublie();
}

void FormeOpAuto::termine()
{
    // With the list window gone nothing is copied, yet the sound still plays and the form still
    // hides.
    if (FenetreListeOpAuto *l = liste())
        l->CopyOpAuto();
    JoueSon(gSons.value(SonValidation));
    hide();
}

void FormeOpAuto::suitCible(FenetreListeOpAuto *liste, int index)
{
    // The old list window stops being followed before a new one is taken.
    if (m_suivi)
        disconnect(m_suivi);
    m_cible = liste;
    // While the form is in front, the menu's keys act on its list window,
    // whose Save saves the account.
    Menu::sert(this, liste);
    pNumOp = index;
    m_compte = liste ? liste->compte() : nullptr;
    // -1 when there is no list; cibleValide already fails then, on the null window.
    m_generationCompte = liste ? liste->generationCompte() : -1;
    m_generationLignes = liste ? liste->generationLignes() : -1;
    if (liste)
        m_suivi = connect(liste, &FenetreListeOpAuto::cibleModifiee, this, [this] {
            if (!cibleValide())
                hide();
        });
}

bool FormeOpAuto::cibleValide() const
{
    const FenetreListeOpAuto *l = m_cible.data();
    // Fails when the window is gone, when the account has closed, or when the window has been
    // bound again, even to the same account.
    if (!l || !m_compte || l->compte() != m_compte.data()
        || l->generationCompte() != m_generationCompte)
        return false;
    // A new operation is unaffected by renumbering.
    if (pNumOp < 0)
        return true;
    // Example: a form editing row 4 fails once the list is down to 4 rows, even if the numbering
    // counter matches.
    return l->generationLignes() == m_generationLignes && pNumOp < l->lignes()->nbLignes();
}
