/*
 * Holds the French defaults for the dialogs, the preferences window and the statistics and
 * automatic-operation lists. TEXTES applies T to each name and default, in the order constantes()
 * reports. TRESORIA_TEXTES_DU_MODULE, expanded inside the namespace, turns those pairs into the
 * readers the header declares. Several defaults are tab-separated headings, so counting tabs gives
 * the column count: efColonnesDetailStat has seven fields, the first a single space, and
 * efEnteteStat in mfenetre1.cpp has five.
 */
#include "mdialogs.h"
#include "textes.h"

// This prefix begins every key, so bAnnuler is read as mDialogs.bAnnuler and shares no translation
// with mMenu.mAnnuler, although both defaults are the same word. bSupprimerDg with
// mFenetre1.bSupprimer, and TitreStatistiques with mMenu.mStatistiques, pair up the same way.
#define MODULE_TEXTES "mDialogs"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(bAnnuler, "Annuler") \
    T(bValidationModif, "Validation Modif.") \
    T(TitreStatistiques, "Statistiques") \
    T(efEnregistrerModif, "Enregistrer les modifications avant de fermer") \
    T(bEnregistrer, "Enregistrer") \
    T(bNePasEnregistrer, "Ne pas enregistrer") \
    T(efVoulezVousSupprimer, "Voulez-vous supprimer une ou des operation(s)") \
    T(bSupprimerDg, "Supprimer") \
    T(efProposDesc, "Programme de gestion de compte bancaire.") \
    T(efEcritiMac, "Ecrit en C++ avec Qt, sur un ordinateur sous Linux.") \
    T(efAuteur, "Auteur") \
    T(efTraducteur, " ") \
    T(efRechercher, "Rechercher :") \
    T(efCommentRecherche, "\xEF\xA3\xBF" "-G : pour continuer la recherche.") /* U+F8FF: the command key */ \
    T(TitreFormatImpression, "Format d'impression") \
    T(efFormatPapier, "Format du papier :") \
    T(efOrientation, "Orientation :") \
    T(rbPortrait, "Portrait") \
    T(rbPaysage, "Paysage") \
    T(efenteteOpAutoMois, " \tDate\ttype\tDescription\t \tDébit\tCrédit\tSolde") \
    T(efenteteOpAutoAnnuelles, " \tDate\ttype\tDescription\t \tDébit\tCrédit\tSolde") \
    T(EcrireAutos, "Voulez-vous écrire les opérations automatiques ?") \
    T(efDebut, "Debut") \
    T(efFin, "Fin") \
    T(efChoixGraphique, "Choix du Graphique") \
    T(AutresCodes, "• Autres Codes ---------------------------------------------------------") \
    T(Total, "••Total . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . . ") \
    T(TitreDetailStat, "Detail Statistiques") \
    T(efenteteDetailStat, "Entete tableau Détail categorie statistique") \
    T(efColonnesDetailStat, " \tDate\tNature\tLibellé\tDébit\tCrédit\tSolde") \
    T(efPreferences, "Preferences") \
    T(efNatures, "Natures") \
    T(efCategories, "Categories") \
    T(efLibelles, "Libelles") \
    T(efDivers, "Divers") \
    T(efSonorisation, "Sonorisation") \
    T(efEnteteLibellesPrefs, "Description\tCatégories\tType\tDébit\tCrédit\t") \
    T(bCreer, "Creer") \
    T(helpBcreerNature, "Saisir un nouveau type de depense, puis validez en cliquant ici.") \
    T(HelpBCreerCat, "Saisir une nouvelle categorie, puis validez en cliquant ici.") \
    T(helpBcreerLibelle, "Saisir un nouveau libelle, puis validez en cliquant ici.") \
    T(helpBvalidation, "Validation des modifications de la ligne sélectionnée.") \
    T(helpbsupprimerPrefs, "Permet de supprimer la ligne selectionnee.") \
    T(efCouleurLignesCredits, "Couleur des lignes credits") \
    T(efCouleurLignesDebits, "Couleur des lignes débits") \
    T(efCouleurLignesPaires, "Couleur des lignes paires") \
    T(efCouleurLignesPointees, "Couleur des lignes pointees") \
    T(HelpSelectCouleur, "Cliquez pour ouvrir la fenetre de selection de la couleur.") \
    T(ChoisirCouleurCredit, "Choisir la couleur des lignes Credits") \
    T(ChoisirCouleurDebit, "Choisir la couleur des lignes Debits") \
    T(ChoisirCouleurPaires, "Choisir la couleur des lignes paires") \
    T(ChoisirCouleurPointees, "Choisir la couleur des lignes pointees") \
    T(CbLignesHoriNom, "Lignes horizontales pour separer les operations") \
    T(helpLignesHorizontales, "Des lignes horizontales seront dessinees pour separer les operations") \
    T(CbLignesVertiNom, "Lignes verticales pour separer les operations") \
    T(helpLignesVerticales, "Des lignes verticales seront dessinees pour separer les colonnes") \
    T(CbPrintColor, "Ne pas imprimer les fonds colores") \
    T(helpNoPrintColorLines, "Les couleurs attribuees aux lignes ne seront pas imprimees.") \
    T(cbProposeDateJour, "Proposer la date du jour a l'ouverture de la fenetre de saisie.") \
    T(helpProposerDateJour, "A l'ouverture de la fenetre de saisie...") \
    T(cbSauvegardeAuto, "Sauvegarde automatique toutes les 30 secondes.") \
    T(helpSauvegardeAuto, "Enregistre automatiquement le document dans son fichier.") \
    T(gbPositionListe, "Position de la liste des operations a l'ouverture de la fenetre") \
    T(rbDebutListeNom, "Debut de la liste") \
    T(HelpDebutListe, "A l'ouverture d'un compte, la liste des operations sera positionnee au debut.") \
    T(rbNonPointeeNom, "Premiere operation non pointee") \
    T(HelpNonPointee, "A l'ouverture d'un compte, la liste des operations sera positionnee a la premiere operation non pointee.") \
    T(rbFinListeNom, "Fin de la liste") \
    T(HelpFinListe, "A l'ouverture d'un compte, la liste des operation sera positionnee à la fin.") \
    T(rbDateJourNom, "Date du jour") \
    T(HelpDateJour, "A l'ouverture d'un compte, la liste des operations sera positionnee a la date du jour.") \
    T(efValidSaisie, "Validation Saisie") \
    T(efOpenSaisie, "Ouverture fenetre saisie") \
    T(efModifOpe, "Modification operation") \
    T(efSupOpe, "Suppression operation") \
    T(efAlerte, "Erreur et Alerte") \
    T(efMusiqueIntroNom, "Joue lors de l'ouverture de Tresoria") \
    T(bChoisir, "Choisir") \
    T(efTitreSelectSon, "Selectionnez le fichier .mp3 a jouer")

namespace mDialogs {
// Each entry becomes one reader. The efCommentRecherche entry is two adjacent literals, which the
// compiler joins into one default. efenteteOpAutoMois and efenteteOpAutoAnnuelles have the same
// default but separate keys, so each list's heading can be translated on its own. The last entry,
// efTitreSelectSon, ends without a backslash, so adding a text after it means adding one to the
// line before.
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
