#include "mfenetre1.h"
#include "textes.h"

#define TEXTE(nom, defaut) \
    QString nom(const QString &langue) { return Textes::texte("mFenetre1." #nom, defaut, langue); }

namespace mFenetre1 {
TEXTE(soldebanque, "Solde Banque")
TEXTE(SoldeInit, "Solde Init.")
TEXTE(efListeOperations, "Liste des Operations")
TEXTE(bSaisie, "Saisie")
TEXTE(bModifNom, "Modif.")
TEXTE(bSupprimer, "Supprimer")
TEXTE(bPointage, "Pointage")
TEXTE(bChercher, "Chercher")
TEXTE(efentete, "P\tDate\ttype\tDescription\tCatégorie\tDébit\tCrédit\tSolde")
TEXTE(helpSoldeBanque, "Tresoria calcule ce solde...")
TEXTE(helpBSaisie, "Ajoute une fenetre pour saisir de nouvelles operations.")
TEXTE(helpbModif, "Permet l'édition d'une opération sélectionnée.")
TEXTE(helpbSupprimer, "Permet de supprimer une ou des operation(s) selectionnee(s).")
TEXTE(helpbPointage, "Pointe l'operation en ajoutant une croix...")
TEXTE(helpbChercher, "Permet de realiser une recherche dans toutes les operations.")
TEXTE(HelpSoldeInit, "Solde avant de saisir la premiere operation.")
TEXTE(bPrint, "Imprimer")
TEXTE(bPrintSelection, "Imprimer la selection")
TEXTE(HelpbPrint, "Imprime la totalite du fichier ou une selection de lignes")
TEXTE(bDePointage, "DePointage")
TEXTE(FichierDejaOuvert, "Le fichier « %1 » est ouvert dans une autre fenêtre. Fermez-la d'abord ou choisissez un autre nom.")
TEXTE(Budget, "Budget")
TEXTE(efentetebudget, "Categorie\tMensuel\tAnnuel")
TEXTE(Tabcategorie, "Categorie")
TEXTE(TabType, "Type")
TEXTE(efEnteteStat, "Categories\tDebit Reel\tCredit Reel\tDebit Budget\tCredit Budgete")
TEXTE(efEnteteStatType, "Type\tDebit\tCredit")
}
