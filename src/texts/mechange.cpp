/*
 * Provides the import and export messages as name and French default pairs, which
 * TRESORIA_TEXTES_DU_MODULE expands into the mEchange readers. Most messages take a file name or a
 * line number as %1. DateIncorrecte takes four values: the line, the rejected date and the two
 * ends of the calendar range. TexteTropLong takes a size in megabytes as %2.
 */
#include "mechange.h"
#include "textes.h"

// This is the prefix of each key, for example mEchange.LigneSansDate.
#define MODULE_TEXTES "mEchange"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(ExportSurCompteOuvert, "Le fichier « %1 » est celui d'un compte ouvert : l'exportation ne peut le remplacer. Choisissez un autre nom.") \
    T(ImpressionSurCompteOuvert, "Le fichier « %1 » est celui d'un compte ouvert : l'impression ne peut le remplacer. Choisissez un autre nom.") \
    T(ExportSurReglages, "Le fichier « %1 » est celui des réglages : il ne peut être remplacé. Choisissez un autre nom.") \
    T(ExportFormatInconnu, "Le fichier « %1 » n'a pu être enregistré : seuls les fichiers .txt (séparés par des tabulations), .csv (séparés par des virgules) et .tra (compte) peuvent être exportés.") \
    T(LigneNonReconnue, "La ligne %1 du fichier n'est pas une opération : l'importation s'arrête à cette ligne.") \
    T(MontantHorsLimite, "La ligne %1 du fichier porte un montant au-delà de %2 : l'importation s'arrête à cette ligne.") \
    T(MontantIncorrect, "La ligne %1 du fichier porte une valeur numérique incorrecte : l'importation s'arrête à cette ligne.") \
    T(DateIncorrecte, "La ligne %1 du fichier porte la date « %2 », qui n'est pas un jour du calendrier de %3 à %4 : l'importation s'arrête à cette ligne.") \
    T(LigneSansDate, "La ligne %1 du fichier ne porte pas de date : l'importation s'arrête à cette ligne.") \
    T(TexteTropLong, "La ligne %1 du fichier porte un texte de plus de %2 Mo, plus qu'un compte ne peut garder : l'importation s'arrête à cette ligne.") \
    T(ImportFormatInconnu, "Le fichier « %1 » n'est pas un fichier d'échange : seuls les fichiers .txt (séparés par des tabulations) et .csv (séparés par des virgules) peuvent être importés.")

namespace mEchange {
// With QString::arg, values go in by marker number. For example, LigneSansDate().arg(7) reads "La
// ligne 7 du fichier ne porte pas de date : l'importation s'arrête à cette ligne."
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
