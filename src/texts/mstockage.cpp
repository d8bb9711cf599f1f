#include "mstockage.h"
#include "textes.h"

#define MODULE_TEXTES "mStockage"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(LectureImpossible, "Le fichier « %1 » n'a pu être lu (%2).") \
    T(FichierIntrouvable, "fichier introuvable") \
    T(PasUnFichierOrdinaire, "ce n'est pas un fichier ordinaire") \
    T(FichierTropGrand, "plus de %1 Mo, bien trop pour un compte") \
    T(ReglagesIllisiblesConserves, "Le fichier de réglages illisible au démarrage est conservé tel quel.")

namespace mStockage {
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
