/*
 * Lists the account window's texts as name and French default pairs, which
 * TRESORIA_TEXTES_DU_MODULE expands into the mFenetre1 readers. Several defaults are tab-separated
 * headings: efentete has eight fields from P to Solde, efEnteteStat five, and efentetebudget and
 * efEnteteStatType three each. FichierModifieAilleurs asks a question that bRemplacer answers.
 * SauvegardeAutoFichierModifie is the autosave's wording for the same case.
 */
#include "mfenetre1.h"
#include "textes.h"

// This is the prefix of every key here. bSupprimer is therefore mFenetre1.bSupprimer, kept apart
// from mDialogs.bSupprimerDg, which has the same default.
#define MODULE_TEXTES "mFenetre1"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(soldebanque, "Solde Banque") \
    T(SoldeInit, "Solde Init.") \
    T(efListeOperations, "Liste des Operations") \
    T(bSaisie, "Saisie") \
    T(bModifNom, "Modif.") \
    T(bSupprimer, "Supprimer") \
    T(bPointage, "Pointage") \
    T(bChercher, "Chercher") \
    T(efentete, "P\tDate\ttype\tDescription\tCatégorie\tDébit\tCrédit\tSolde") \
    T(helpSoldeBanque, "Tresoria calcule ce solde...") \
    T(helpBSaisie, "Ajoute une fenetre pour saisir de nouvelles operations.") \
    T(helpbModif, "Permet l'édition d'une opération sélectionnée.") \
    T(helpbSupprimer, "Permet de supprimer une ou des operation(s) selectionnee(s).") \
    T(helpbPointage, "Pointe l'operation en ajoutant une croix...") \
    T(helpbChercher, "Permet de realiser une recherche dans toutes les operations.") \
    T(HelpSoldeInit, "Solde avant de saisir la premiere operation.") \
    T(bPrint, "Imprimer") \
    T(bPrintSelection, "Imprimer la selection") \
    T(HelpbPrint, "Imprime la totalite du fichier ou une selection de lignes") \
    T(bDePointage, "DePointage") \
    T(FichierDejaOuvert, "Le fichier « %1 » est ouvert dans une autre fenêtre. Fermez-la d'abord ou choisissez un autre nom.") \
    T(SauvegardeAutoImpossible, "Le fichier « %1 » n'a pu être enregistré automatiquement (%2). Les modifications sont gardées ; les prochains essais se feront sans message.") \
    T(FichierModifieAilleurs, "Le fichier « %1 » a été modifié par un autre programme depuis son ouverture. Le remplacer par ce compte ?") \
    T(bRemplacer, "Remplacer") \
    T(SauvegardeAutoFichierModifie, "Le fichier « %1 » a été modifié par un autre programme depuis son ouverture : la sauvegarde automatique ne le remplace pas. Les modifications sont gardées ; « Sauvegarder » demandera s'il faut le remplacer.") \
    T(Budget, "Budget") \
    T(efentetebudget, "Categorie\tMensuel\tAnnuel") \
    T(Tabcategorie, "Categorie") \
    T(TabType, "Type") \
    T(efEnteteStat, "Categories\tDebit Reel\tCredit Reel\tDebit Budget\tCredit Budgete") \
    T(efEnteteStatType, "Type\tDebit\tCredit")

namespace mFenetre1 {
// SauvegardeAutoImpossible takes a reason from mStockage as %2. With arg, passing "banque.tra"
// then RaisonDisquePlein() gives "Le fichier « banque.tra » n'a pu être enregistré automatiquement
// (disque plein)." followed by the rest of the sentence.
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
