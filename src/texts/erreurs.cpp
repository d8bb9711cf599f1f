/*
 * Defines the Erreurs module's texts from a single list. Each entry gives a text's name and its
 * French default. The header declares one reader per name, plus constantes().
 */
#include "erreurs.h"
#include "textes.h"

// Names the module; the header gives its keys as "Erreurs.<name>".
#define MODULE_TEXTES "Erreurs"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(erreur01, "Les dates de debut et fin de recherche sont illogiques") \
    T(erreur02, "Jour incorrect") \
    T(erreur03, "Mois incorrect") \
    T(erreur04, "Annee incorrecte") \
    T(erreur05, "Aucune nature selectionnee") \
    T(erreur06, "Le libelle est vide") \
    T(erreur07, "Selectionner une categorie") \
    T(erreur08, "Zones debit et credit vides") \
    T(erreur09, "Une erreur s'est produite.") \
    T(erreur10, "Valeur numerique incorrecte.") \
    T(erreur11, "L'enregistrement du fichier n'a pu se realiser.") \
    T(erreur13, "Cette ligne ne peut etre supprimee, elle est necessaire au bon fonctionnement de Tresoria.") \
    T(erreur14, "Cette ligne ne peut etre modifiee, elle est necessaire au bon fonctionnement de Tresoria.") \
    T(MontantBudgetTropLong, "Montant trop long : au plus 8 chiffres avant les decimales et 12 caracteres en tout.") \
    T(MontantTropGrand, "Montant trop grand : au plus 8 chiffres avant les decimales.")

namespace Erreurs {
// A name added to TEXTES also needs its declaration in erreurs.h. The order here is the order in
// which constantes() and the catalogue list the texts.
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
