#include "erreurs.h"
#include "textes.h"

#define TEXTE(nom, defaut) \
    QString nom(const QString &langue) { return Textes::texte("Erreurs." #nom, defaut, langue); }

namespace Erreurs {
TEXTE(erreur01, "Les dates de debut et fin de recherche sont illogiques")
TEXTE(erreur02, "Jour incorrect")
TEXTE(erreur03, "Mois incorrect")
TEXTE(erreur04, "Annee incorrecte")
TEXTE(erreur05, "Aucune nature selectionnee")
TEXTE(erreur06, "Le libelle est vide")
TEXTE(erreur07, "Selectionner une categorie")
TEXTE(erreur08, "Zones debit et credit vides")
TEXTE(erreur09, "Une erreur s'est produite.")
TEXTE(erreur10, "Valeur numerique incorrecte.")
TEXTE(erreur11, "L'enregistrement du fichier n'a pu se realiser.")
TEXTE(erreur13, "Cette ligne ne peut etre supprimee, elle est necessaire au bon fonctionnement de Tresoria.")
TEXTE(erreur14, "Cette ligne ne peut etre modifiee, elle est necessaire au bon fonctionnement de Tresoria.")
}
