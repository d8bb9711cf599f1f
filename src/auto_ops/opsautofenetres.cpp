#include "opsautofenetres.h"

#include "fenetre1.h"
#include "opsauto.h"
#include "ressources.h"

void installeOpsAutoFenetres()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    OpsAuto::installeSonBlow([] {
        if (const Ressources::Son *s = Ressources::Blow())
            s->joue();
    });
    Fenetre1::services().opAutoMois = &OuvreWAutoMois;
    Fenetre1::services().opAutoAnnee = &OuvreWAutoAnnee;
}

void OuvreWAutoMois(Fenetre1 *fenetre)
{
    installeOpsAutoFenetres();
    WAutoMois *w = WAutoMois::instance();
    w->show();
    w->raise();
    w->Get(fenetre);
}

void OuvreWAutoAnnee(Fenetre1 *fenetre)
{
    installeOpsAutoFenetres();
    WAutoAnnee *w = WAutoAnnee::instance();
    w->show();
    w->raise();
    w->get(fenetre);
}

void DemandeEcritureOpAutos(Fenetre1 *fenetre)
{
    installeOpsAutoFenetres();
    EcritOpAutosDial *d = EcritOpAutosDial::instance();
    d->ShowWithin(fenetre);
    d->Get(fenetre);
}

// Linked in with the account window, which calls the functions above: the
// program needs nothing more for the lists and the sound to be in place.
namespace {
const bool installe = (installeOpsAutoFenetres(), true);
}
