/*
 * Keeps the yearly list window in step with an account's FieldOpAutoAnnee rows. charge fills the
 * list from the account, placing each row by a key made of its first month and day. CopyOpAuto
 * writes the whole list back and hides the yearly entry form. The shared SaisieAutoAnnee form is
 * opened by Boutonsaisie_Action with index -1, or by ModifOperation with the chosen row.
 * AjouteOperation inserts a row in key order, while EcritOperation rewrites a row where it stands.
 * One window exists at a time, held by a QPointer that empties when the window is destroyed, so
 * instance() then builds a new one.
 */
#include "wautoannee.h"

#include <QAction>
#include <QPushButton>

#include "compte.h"
#include "mdialogs.h"
#include "menu.h"
#include "msaisie.h"
#include "oligne.h"
#include "opsauto.h"
#include "reglages.h"
#include "routines.h"
#include "saisieautoannee.h"
#include "sons.h"

namespace {
QPointer<WAutoAnnee> &ouverte()
{
    // The QPointer turns null once the window is destroyed, which is what lets instance() create a
    // fresh one after a close.
    static QPointer<WAutoAnnee> w;
    return w;
}
using OpsAuto::entierDe;
}

WAutoAnnee *WAutoAnnee::instance()
{
    if (!ouverte())
        ouverte() = new WAutoAnnee;
    return ouverte();
}

WAutoAnnee *WAutoAnnee::existante() { return ouverte(); }

// The width string has nine entries, the last two at zero.
WAutoAnnee::WAutoAnnee()
    : FenetreListeOpAuto(LigneOpAutoAnnee::NbColonnes, mDialogs::efenteteOpAutoAnnuelles(),
                         QStringLiteral("3%,16%,9%,1*,13%,10%,10%,0,0"))
{
    setObjectName(QStringLiteral("WAutoAnnee"));
    setWindowTitle(mSaisie::TitreWAutoAnnee());
    resizeContenu(745, 342);
    placeControles(7, 101, 120, 71, 209, 88, 236);
    Event_Open();
}

void WAutoAnnee::charge()
{
    lignes()->videListe();
    if (const Compte *c = compte()) {
        // While this is set, AjouteOperation skips renumbering and marking the window modified for
        // each row, so loading the account does not count as a change.
        m_chargement = true;
        const ModeleOpAuto &source = c->FieldOpAutoAnnee;
        oLigne r;
        for (int i = 0; i < source.nbLignes(); ++i) {
            r.pointage = source.cellule(i, LigneOpAutoAnnee::Marque);
            r.jour = source.cellule(i, LigneOpAutoAnnee::JourMasque);
            r.nature = source.cellule(i, LigneOpAutoAnnee::Nature);
            r.description = source.cellule(i, LigneOpAutoAnnee::Libelle);
            r.code = source.cellule(i, LigneOpAutoAnnee::Categorie);
            r.debit = source.cellule(i, LigneOpAutoAnnee::Debit);
            r.credit = source.cellule(i, LigneOpAutoAnnee::Credit);
            r.mois = source.cellule(i, LigneOpAutoAnnee::CodesMois);
            // Each stored row goes through the same ordered insertion as a new entry, so rows
            // stored out of key order are re-sorted on load.
            AjouteOperation(r);
        }
        m_chargement = false;
    }
    // This runs even with no account bound, on the emptied list.
    ListOperation_Change();
}

int WAutoAnnee::cle(int row) const
{
    const ModeleListeOpAuto *l = lignes();
    // Example: CodesMois starting "03" and JourMasque starting "15" give 3 * 100 + 15 = 315, so
    // every March row sorts before any April row, whatever the day.
    return entierDe(l->cellule(row, LigneOpAutoAnnee::CodesMois).left(2)) * 100
        + entierDe(l->cellule(row, LigneOpAutoAnnee::JourMasque).left(2));
}

int WAutoAnnee::CalIndex(const QString &jour, const QString &mois) const
{
    const int n = lignes()->nbLignes();
    if (n == 0)
        return 0;
    const int key = entierDe(mois) * 100 + entierDe(jour);
    // lo and hi are 1-based and mid - 1 is the 0-based row. Example with keys 105, 315, 1201 and a
    // key of 400: mid 2 (315) moves lo to 3, then mid 3 (1201) moves hi to 2. The loop ends with
    // key < k and returns 2, between 315 and 1201.
    int lo = 1, hi = n, mid = 0, k = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        k = cle(mid - 1);
        if (k == key)
            return mid - 1;
        if (key < k)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return key < k ? mid - 1 : mid;
}

void WAutoAnnee::classement(int place, const oLigne &ligne)
{
    ModeleListeOpAuto *l = lignes();
    // The place is clamped to 0..row count, and the row count itself means appending.
    place = qBound(0, place, l->nbLignes());
    if (place == l->nbLignes())
        l->ajouteLigne(QStringLiteral(" "));
    else
        l->insereLigne(place, QStringLiteral(" "));
    // The placeholder row then gets every column from ligne.
    ecritLigne(place, ligne);
}

void WAutoAnnee::AjouteOperation(oLigne &ligne)
{
    // Only the first two characters of the day are kept and padded, and only the first two of mois
    // decide the place.
    ligne.jour = CompleteZeros(ligne.jour.left(2), 2);
    classement(CalIndex(ligne.jour, ligne.mois.left(2)), ligne);
    if (!m_chargement) {
        renumerote();
        marqueModifie();
    }
}

void WAutoAnnee::ecritLigne(int row, const oLigne &ligne)
{
    ModeleListeOpAuto *l = lignes();
    l->setCellule(row, LigneOpAutoAnnee::Marque, ligne.pointage);
    // This column holds ColonneJourMasque's text built from day and months, while the full month
    // codes go to CodesMois. cle reads the first two characters of each.
    l->setCellule(row, LigneOpAutoAnnee::JourMasque, OpsAuto::ColonneJourMasque(ligne.jour, ligne.mois));
    l->setCellule(row, LigneOpAutoAnnee::Nature, ligne.nature);
    l->setCellule(row, LigneOpAutoAnnee::Libelle, ligne.description);
    l->setCellule(row, LigneOpAutoAnnee::Categorie, ligne.code);
    l->setCellule(row, LigneOpAutoAnnee::Debit, ligne.debit);
    l->setCellule(row, LigneOpAutoAnnee::Credit, ligne.credit);
    l->setCellule(row, LigneOpAutoAnnee::CodesMois, ligne.mois);
}

void WAutoAnnee::EcritOperation(int row, const oLigne &ligne)
{
    // An out-of-range row is ignored. The row keeps its place even when its day or months changed.
    if (row < 0 || row >= lignes()->nbLignes())
        return;
    ecritLigne(row, ligne);
    marqueModifie();
}

void WAutoAnnee::CopyOpAuto()
{
    if (Compte *c = compte()) {
        ModeleOpAuto &cible = c->FieldOpAutoAnnee;
        const ModeleListeOpAuto *l = lignes();
        cible.videListe();
        for (int i = 0; i < l->nbLignes(); ++i) {
            // The account's rows are rebuilt from scratch, in the list's current order.
            const int r = cible.ajouteLigne(QStringLiteral(" "));
            cible.setLigne(r, l->ligne(i));
        }
    }
    // The form is hidden even when no account is bound.
    if (SaisieAutoAnnee *form = SaisieAutoAnnee::existante())
        form->hide();
}

void WAutoAnnee::Boutonsaisie_Action()
{
    const Compte *c = compte();
    if (!c)
        return;
    oLigne r = ligneNouvelle(*c);
    r.mois = CompleteZeros(r.mois, 2);
    JoueSon(gSons.value(SonNouvelleSaisie));
    SaisieAutoAnnee *form = SaisieAutoAnnee::instance();
    form->show();
    form->Get(this, -1, r);
    // In front and taking the keys, as the entry window comes.
    form->raise();
    form->activateWindow();
}

void WAutoAnnee::ModifOperation()
{
    const int i = ListIndex();
    if (i < 0 || !compte())
        return;
    oLigne r = ligneDeLaListe(i);
    // The full month codes are taken from the CodesMois column, replacing whatever r.mois held.
    r.mois = lignes()->cellule(i, LigneOpAutoAnnee::CodesMois);
    JoueSon(gSons.value(SonModification));
    SaisieAutoAnnee *form = SaisieAutoAnnee::instance();
    form->show();
    form->Get(this, i, r);
    form->raise();
    form->activateWindow();
}

void WAutoAnnee::SupOperations()
{
    // The window itself is passed here, where the monthly window passes null.
    supprimeChoisie(this);
}

void WAutoAnnee::Event_EnableMenuItems()
{
    activeMenus(Menu::OpAutoAnnee());
}

void WAutoAnnee::Event_Close()
{
    // Writing back also hides the yearly form.
    CopyOpAuto();
}
