/*
 * Keeps the monthly list window in step with an account's FieldOpAutoMois rows. charge copies the
 * stored rows into the list cell by cell, in their stored order. CopyOpAuto copies the same
 * columns back after each change and on close. EcritOperation places a new operation by day
 * through CalIndex and Classement, while RemplaceOperation rewrites a row where it stands. The
 * shared SaisieAutoMois form is opened with -1 for a new operation or with the chosen row for a
 * change. One window exists at a time, held by a QPointer that empties when the window is
 * destroyed.
 */
#include "wautomois.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

#include "compte.h"
#include "mdialogs.h"
#include "menu.h"
#include "msaisie.h"
#include "oligne.h"
#include "opsauto.h"
#include "reglages.h"
#include "routines.h"
#include "saisieautomois.h"
#include "sons.h"

namespace {
QPointer<WAutoMois> &ouverte()
{
    // The QPointer turns null once the window is destroyed, so instance() then creates a new one.
    static QPointer<WAutoMois> w;
    return w;
}
using OpsAuto::entierDe;
}

WAutoMois *WAutoMois::instance()
{
    if (!ouverte())
        ouverte() = new WAutoMois;
    return ouverte();
}

WAutoMois *WAutoMois::existante() { return ouverte(); }

WAutoMois::WAutoMois()
    : FenetreListeOpAuto(LigneOpAutoMois::NbColonnes, mDialogs::efenteteOpAutoMois(),
                         QStringLiteral("3%,10%,9%,1*,13%,10%,10%,0"))
{
    setObjectName(QStringLiteral("WAutoMois"));
    setWindowTitle(mSaisie::TitreWAutoMois());
    resizeContenu(745, 378);
    placeControles(5, 107, 124, 71, 213, 97, 272);
    Event_Open();
}

void WAutoMois::charge()
{
    ModeleListeOpAuto *liste = lignes();
    liste->videListe();
    const Compte *c = compte();
    // With no account, the list stays empty and ListOperation_Change is not called.
    if (!c)
        return;
    const ModeleOpAuto &source = c->FieldOpAutoMois;
    for (int i = 0; i < source.nbLignes(); ++i) {
        const int r = liste->ajouteLigne(QStringLiteral(" "));
        // Only columns 0 through Credit are copied. Unlike the yearly window, rows are not
        // re-sorted on load.
        for (int col = 0; col <= LigneOpAutoMois::Credit; ++col)
            liste->setCellule(r, col, source.cellule(i, col));
    }
    ListOperation_Change();
}

void WAutoMois::CopyOpAuto()
{
    Compte *c = compte();
    if (!c)
        return;
    ModeleOpAuto &cible = c->FieldOpAutoMois;
    const ModeleListeOpAuto *liste = lignes();
    // The account's rows are cleared and rebuilt in the list's current order.
    cible.videListe();
    for (int i = 0; i < liste->nbLignes(); ++i) {
        const int r = cible.ajouteLigne(QStringLiteral(" "));
        for (int col = 0; col <= LigneOpAutoMois::Credit; ++col)
            cible.setCellule(r, col, liste->cellule(i, col));
    }
}

int WAutoMois::CalIndex(const QString &jour) const
{
    const ModeleListeOpAuto *liste = lignes();
    const int n = liste->nbLignes();
    // An empty list gives place 1, the first row.
    if (n == 0)
        return 1;
    const int b = entierDe(jour);
    int lo = 1, hi = n, c = 0, mid = 0;
    // c starts at 0, so a day of 0 skips the loop entirely and ends with place 1.
    while (!(b == c || hi < lo)) {
        mid = (lo + hi) / 2;
        c = entierDe(liste->cellule(mid - 1, LigneOpAutoMois::Jour));
        if (b < c)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // The result is 1-based. Take days 05, 12, 20. Day 12 stops at mid 2 and returns 2, before the
    // existing 12. Day 15 ends at mid 3 (20) with b <= c and returns 3, before 20. Day 25 ends
    // past 20 and returns 4, the end.
    return qMax(1, b <= c ? mid : mid + 1);
}

void WAutoMois::Classement(int index, const oLigne &ligne)
{
    ModeleListeOpAuto *liste = lignes();
    // The 1-based index becomes a row clamped to 0..row count, and the row count means appending.
    const int row = qBound(0, index - 1, liste->nbLignes());
    if (row == liste->nbLignes())
        liste->ajouteLigne(ligne.pointage);
    else
        liste->insereLigne(row, ligne.pointage);
    // The new row starts with the mark as its text, then every column is written from ligne.
    ecritLigne(row, ligne);
}

void WAutoMois::ecritLigne(int row, const oLigne &ligne)
{
    ModeleListeOpAuto *liste = lignes();
    liste->setCellule(row, LigneOpAutoMois::Marque, ligne.pointage);
    liste->setCellule(row, LigneOpAutoMois::Jour, ligne.jour);
    liste->setCellule(row, LigneOpAutoMois::Nature, ligne.nature);
    liste->setCellule(row, LigneOpAutoMois::Libelle, ligne.description);
    liste->setCellule(row, LigneOpAutoMois::Categorie, ligne.code);
    liste->setCellule(row, LigneOpAutoMois::Debit, ligne.debit);
    liste->setCellule(row, LigneOpAutoMois::Credit, ligne.credit);
}

void WAutoMois::EcritOperation(oLigne &ligne)
{
    ligne.jour = CompleteZeros(ligne.jour, 2);
    Classement(CalIndex(ligne.jour), ligne);
    // Insertion shifts the later rows, so they are renumbered before the list is copied back to
    // the account.
    renumerote();
    CopyOpAuto();
    marqueModifie();
}

void WAutoMois::RemplaceOperation(int row, oLigne &ligne)
{
    ModeleListeOpAuto *liste = lignes();
    if (row < 0 || row >= liste->nbLignes())
        return;
    ligne.jour = CompleteZeros(ligne.jour, 2);
    // The row keeps its place even when its day changed.
    ecritLigne(row, ligne);
    CopyOpAuto();
    marqueModifie();
}

void WAutoMois::Boutonsaisie_Action()
{
    const Compte *c = compte();
    if (!c)
        return;
    const oLigne r = ligneNouvelle(*c);
    JoueSon(gSons.value(SonNouvelleSaisie));
    SaisieAutoMois *form = SaisieAutoMois::instance();
    form->show();
    form->Get(this, -1, r);
    // In front and taking the keys, as the entry window comes.
    form->raise();
    form->activateWindow();
}

void WAutoMois::ModifOperation()
{
    const int row = ListIndex();
    if (row < 0 || !compte())
        return;
    const oLigne r = ligneDeLaListe(row);
    JoueSon(gSons.value(SonModification));
    SaisieAutoMois *form = SaisieAutoMois::instance();
    form->show();
    form->Get(this, row, r);
    form->raise();
    form->activateWindow();
}

void WAutoMois::SupOperations()
{
    // Asked for the whole application, not as a sheet of this window.
    supprimeChoisie(nullptr);
}

void WAutoMois::Event_EnableMenuItems()
{
    activeMenus(Menu::OpAutoMois());
}

void WAutoMois::Event_Close()
{
    CopyOpAuto();
    // Closing writes the list back, then hides the form if one exists.
    if (SaisieAutoMois *form = SaisieAutoMois::existante())
        form->hide();
}
