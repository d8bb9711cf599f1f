// Fenetre1: the commands on the selection, the search, printing through the
// registered services, and the window's buttons.
#include "fenetre1.h"

#include "compte.h"
#include "dialchercher.h"
#include "interaction.h"
#include "reglages.h"
#include "servicesfenetre.h"
#include "wSaisie.h"

#include <QTableView>

// ---- Commands on the selection -------------------------------------------------------

void Fenetre1::PointageOperations() { m_compte->PointageOperations(); }

void Fenetre1::ModifOperation()
{
    // The entry window is made first when there is none yet, so it exists before the account's
    // modification runs.
    if (!myWsaisie)
        ouvreSaisie();
    m_compte->ModifOperation();
}

void Fenetre1::SupOperations()
{
    m_compte->SupOperations();
    // The deletion changes the list, so the window's list-change handler runs after it.
    ListOperation_Change();
}

void Fenetre1::ouvreSaisie()
{
    // Made only once: the connection and the event filter are set up with it, so later calls only
    // show, raise and activate it.
    if (!myWsaisie) {
        myWsaisie = new wSaisie(this);
        myWsaisie->Set(this);
        // The end of an entry: an autosave failure held meanwhile is told.
        connect(myWsaisie, &wSaisie::operationEcrite, this, [this] { ditEchecRetenu(); });
        myWsaisie->installEventFilter(this);
    }
    myWsaisie->show();
    myWsaisie->raise();
    myWsaisie->activateWindow();
}

// ---- Search ------------------------------------------------------------------------

void Fenetre1::doSearch()
{
    const int li = ListIndex();
    // The search starts at the first selected row, or at row 0 when nothing is selected
    // (ListIndex() is -1).
    indexRecherche = li >= 0 ? li : 0;
    DialChercher *d = DialChercher::instance();
    d->show();
    d->raise();
    d->activateWindow();
    d->Get(this);
}

void Fenetre1::SearchOn()
{
    // Nothing searched yet in this account: searching again does nothing.
    if (gLastSearch.isEmpty())
        return;
    const int r = m_compte->chercheSuivant();
    // No further match: a beep, and the selection stays as it is.
    if (r < 0) {
        Interaction::bip();
        return;
    }
    setListIndex(r);
    ListOperation()->scrollTo(m_compte->ListOperation.index(r, 1));
}

// ---- Later subsystems ----------------------------------------------------------------

Fenetre1::Services &Fenetre1::services()
{
    // A function-local static, so every account window shares this one registry.
    static Services s;
    return s;
}

void Fenetre1::Print(int premiere, int derniere)
{
    // An unset service leaves the command doing nothing.
    if (services().imprimer)
        services().imprimer(this, premiere, derniere);
}

void Fenetre1::PrintSetup()
{
    if (services().formatImpression)
        services().formatImpression(this);
}

// ---- Buttons ----------------------------------------------------------------------------

void Fenetre1::Boutonsaisie_Action()
{
    ServicesFenetre::joueSon(SonNouvelleSaisie);
    ouvreSaisie();
    myWsaisie->Get(-1);
}

void Fenetre1::ButtonModif_Action()
{
    ouvreSaisie();
    ModifOperation();
}

void Fenetre1::ButtonSup_Action() { SupOperations(); }
void Fenetre1::ButtonPointage_Action() { PointageOperations(); }
void Fenetre1::ButtonChercher_Action() { doSearch(); }

void Fenetre1::BoutonPrint_Action()
{
    // Fewer than two rows selected prints rows 1 to nbLignes(); otherwise the first is
    // ListIndex()+1 and the count goes negated, e.g. rows 3,4,5 selected gives Print(4, -3).
    if (SelCount() < 2)
        Print(1, m_compte->ListOperation.nbLignes());
    else
        Print(ListIndex() + 1, -SelCount());
}
