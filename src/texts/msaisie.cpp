#include "msaisie.h"
#include "textes.h"

#define TEXTE(nom, defaut) \
    QString nom(const QString &langue) { return Textes::texte("mSaisie." #nom, defaut, langue); }

namespace mSaisie {
TEXTE(efJour, "Jour")
TEXTE(efMois, "Mois")
TEXTE(efAnnee, "Annee")
TEXTE(efNcheque, "N cheque")
TEXTE(efDebit, "Debit")
TEXTE(efCredit, "Credit")
TEXTE(bEcritureOpeAuto, "Ecriture des operations automatiques du mois")
TEXTE(helpJour, "Utiliser les Flèches pour incrémenter")
TEXTE(HelpMois, "Utiliser les flèches pour incémenter.")
TEXTE(HelpAnnee, "Utiliser les flèches pour incémenter.")
TEXTE(HelpMenuType, "Selectionnez la ligne que vous souhaitez...")
TEXTE(helpMenuLibelle, "Selectionnez l'item que vous souhaitez...")
TEXTE(helpFieldCheque, "Numero du prochain cheque.")
TEXTE(HelpFieldLibelle, "Saisissez votre libelle ou selectionnez...")
TEXTE(helpMenuCategorie, "Selectionnez l'item que vous souhaitez...")
TEXTE(helpFieldDebit, "Indiquez ici la valeur du debit.")
TEXTE(helpFieldCredit, "Indiquez ici la valeur du credit.")
TEXTE(HelpOpMens, "Les operations autos mensuelles et annuelles...")
TEXTE(TitreWAutoMois, "Operations automatiques mensuelles")
TEXTE(TitreWAutoAnnee, "Operations automatiques annuelles")
TEXTE(TitreSaisieOpMensuelles, "Saisie / Modif. Operations Automatiques Mensuelles")
TEXTE(TitreSaisieOpAnnuelles, "Saisie / Modif. Operations Automatiques annuelles")
TEXTE(emettreson, "Emettre un beep lors de son ecriture.")
TEXTE(HelpcbBeep, "Vous serez avertis par un beep quand cette opération s'écrira.")
TEXTE(efPointage, "Pointage")
TEXTE(efM1, "Janvier")
TEXTE(TitreSaisieOp, "Saisie / Modifications")
TEXTE(TitreChercher, "Chercher")
TEXTE(Aujourdhui, "Aujourd'hui")
}
