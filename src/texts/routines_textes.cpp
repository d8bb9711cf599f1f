/*
 * Gives the routines module its texts: the default category names, libellé templates and natures,
 * plus a few shared words, each with its French default. The list is written once as TEXTES, and
 * TRESORIA_TEXTES_DU_MODULE turns it into one reader per name and the constantes() table in the
 * same order. Each reader looks its text up under the key "routines.<name>".
 */
#include "routines_textes.h"
#include "textes.h"

// Must be defined before the expansion below, since every reader and table entry pastes it into
// its key.
#define MODULE_TEXTES "routines"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(Categorie00, "Depense ordinaire") \
    T(Categorie01, "Argent liquide") \
    T(Categorie02, "Voiture") \
    T(Categorie03, "Micro Informatique") \
    T(Categorie04, "Maison") \
    T(Categorie05, "Virement Interne") \
    T(Categorie06, "Depense Extra") \
    T(Categorie07, "Operation rembours.") \
    T(Categorie08, "Operation Profes.") \
    T(Categorie09, "Vacances") \
    T(Categorie10, "Impots") \
    T(Libelle00, "Super Marche,Depense ordinaire,Carte, , ") \
    T(Libelle01, "Retrait personnel,Argent liquide,Carte,60, ") \
    T(Libelle02, "Restaurant,Depense Extra,Carte, , ") \
    T(Libelle03, "P.T.T ,Depense Ordinaire,Virement, , ") \
    T(Libelle04, "Gas-oil,Voiture,Carte, , ") \
    T(Libelle05, "CPAM,Operation rembours.,Virement, , ") \
    T(Libelle06, "Mutuelle,Operation rembours.,Virement, , ") \
    T(Libelle07, "Compte courant,Virement Interne,Virement, , ") \
    T(Libelle08, "Compte sur livret,Virement Interne,Virement, , ") \
    T(nature00, "Cheque") \
    T(nature01, "Cpte depot") \
    T(nature02, "Virement") \
    T(nature03, "Carte") \
    T(nature04, "Virt. Auto") \
    T(SansTitre, "Sans titre") \
    T(kLettresMois, "JFMAMJJASOND") \
    T(bOK, "OK") \
    T(PageN, "Page ") \
    T(PagesImprimees, "Pages imprimées : %1 sur %2")

namespace routines {
// Expanded inside the namespace, so the readers and constantes() belong to routines.
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
