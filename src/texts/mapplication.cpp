/*
 * Supplies the application-wide texts as name and French default pairs in an X-macro.
 * TRESORIA_TEXTES_DU_MODULE, expanded inside the namespace, turns those pairs into the readers and
 * the constantes() list that the header declares.
 */
#include "mapplication.h"
#include "textes.h"

// This is the key prefix for every text here. It is a macro in a source file of its own, so each
// module can reuse the same name without a clash.
#define MODULE_TEXTES "mApplication"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(AideFenetreMenu, "Aucun compte ouvert.\nChoisissez « Nouveau » ou « Ouvrir... » dans le menu Fichier.") \
    T(TousLesFichiers, "Tous les fichiers (*)") \
    T(FichierIllisible, "Le fichier « %1 » n'a pu être ouvert en lecture (%2).") \
    T(AdresseNonLocale, "Le fichier « %1 » n'a pu être ouvert (ce n'est pas un fichier de cet ordinateur).") \
    T(Dossier, "Dossier") \
    T(Lecteur, "Lecteur") \
    T(Fichier, "Fichier") \
    T(FichierDeType, "Fichier %1") \
    T(Raccourci, "Raccourci") \
    T(Alias, "Alias") \
    T(OptionInconnue, "Option inconnue : %1") \
    T(AdresseAvecNul, "Le fichier « %1 » n'a pu être ouvert (son adresse contient un caractère nul, qu'aucun nom de fichier ne peut contenir).") \
    T(ProgrammeSansReponse, "Le Tresoria déjà lancé n'a pas répondu (il est occupé ou d'une autre version) : ce lancement s'ouvre dans un second Tresoria. Ne modifiez pas un même compte dans les deux.") \
    T(ProgrammeFinissant, "Le Tresoria déjà lancé se ferme et n'a pas encore fini : ce lancement s'ouvre dans un second Tresoria. Ne modifiez pas un même compte dans les deux.") \
    T(AutresRefus, "%1 autres fichiers n'ont pu être ouverts non plus (le premier : « %2 »).")

namespace mApplication {
// The T entries must match the header's declarations name for name. The last entry has no trailing
// backslash, so a new text after it needs one added on the line above.
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
