/*
 * Lists the entry-form texts as name and French default pairs, which TRESORIA_TEXTES_DU_MODULE
 * expands into the mSaisie readers and their constantes() entries. efM1 is the only month name in
 * this module. efPointage repeats mFenetre1.bPointage's word under a key of its own.
 */
#include "msaisie.h"
#include "textes.h"

// This prefix keeps these keys apart from the other modules' keys, for example mSaisie.efDebit.
#define MODULE_TEXTES "mSaisie"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(efJour, "Jour") \
    T(efMois, "Mois") \
    T(efAnnee, "Annee") \
    T(efNcheque, "N cheque") \
    T(efDebit, "Debit") \
    T(efCredit, "Credit") \
    T(bEcritureOpeAuto, "Ecriture des operations automatiques du mois") \
    T(helpJour, "Utiliser les Flèches pour incrémenter") \
    T(HelpMois, "Utiliser les flèches pour incémenter.") \
    T(HelpAnnee, "Utiliser les flèches pour incémenter.") \
    T(HelpMenuType, "Selectionnez la ligne que vous souhaitez...") \
    T(helpMenuLibelle, "Selectionnez l'item que vous souhaitez...") \
    T(helpFieldCheque, "Numero du prochain cheque.") \
    T(HelpFieldLibelle, "Saisissez votre libelle ou selectionnez...") \
    T(helpMenuCategorie, "Selectionnez l'item que vous souhaitez...") \
    T(helpFieldDebit, "Indiquez ici la valeur du debit.") \
    T(helpFieldCredit, "Indiquez ici la valeur du credit.") \
    T(HelpOpMens, "Les operations autos mensuelles et annuelles...") \
    T(TitreWAutoMois, "Operations automatiques mensuelles") \
    T(TitreWAutoAnnee, "Operations automatiques annuelles") \
    T(TitreSaisieOpMensuelles, "Saisie / Modif. Operations Automatiques Mensuelles") \
    T(TitreSaisieOpAnnuelles, "Saisie / Modif. Operations Automatiques annuelles") \
    T(emettreson, "Emettre un beep lors de son ecriture.") \
    T(HelpcbBeep, "Vous serez avertis par un beep quand cette opération s'écrira.") \
    T(efPointage, "Pointage") \
    T(efM1, "Janvier") \
    T(TitreSaisieOp, "Saisie / Modifications") \
    T(TitreChercher, "Chercher") \
    T(Aujourdhui, "Aujourd'hui")

namespace mSaisie {
// The order of TEXTES is the order constantes() reports. Moving an entry changes that list's order
// but not its key, which depends only on the prefix and the name.
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
