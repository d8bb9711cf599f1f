#include "installefenetres.h"

#include "capplication.h"
#include "commandesechange.h"
#include "compte.h"
#include "detailstat.h"
#include "dialstat.h"
#include "wbudget.h"
#include "fenetre1.h"
#include "opsauto.h"
#include "opsautofenetres.h"
#include "preferences.h"
#include "ressources.h"

void installeOpsAutoFenetres()
{
    OpsAuto::installeSonBlow([] {
        if (const Ressources::Son *s = Ressources::Blow())
            s->joue();
    });
    Fenetre1::Services &s = Fenetre1::services();
    s.opAutoMois = [](Fenetre1 *f) { OuvreWAutoMois(f->compte(), f); };
    s.opAutoAnnee = [](Fenetre1 *f) { OuvreWAutoAnnee(f->compte(), f); };
    s.questionOpAutos = [](Fenetre1 *f) { DemandeEcritureOpAutos(f->compte(), f); };
}

void installeFenetres()
{
    // The account windows' import, export and print commands.
    installeEchange();
    installeOpsAutoFenetres();
    // The account windows' statistics command opens the period sheet, the
    // Budget command the budget window; the statistics window's Detail opens
    // the category detail.
    installeStatistiques();
    installeFenetreBudget();
    installeFenetreDetail();
    Capplication::installeFenetrePreferences([] { return Preferences::instance(); });
}
