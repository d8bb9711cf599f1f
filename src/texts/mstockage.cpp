/*
 * Supplies the storage messages. These are whole sentences for a file that cannot be read or
 * written, settings that could not be read or saved, and account changes kept aside or lost.
 * FichierIntrouvable, PasUnFichierOrdinaire, FichierTropGrand and the Raison texts are worded as
 * lower-case fragments that fill a bracketed %2 or %3 in those sentences. Each Suffixe text begins
 * with a space, for joining to a file name.
 */
#include "mstockage.h"
#include "textes.h"

// This is the prefix of each key. As an example of a fragment filling a sentence,
// LectureImpossible().arg("banque.tra").arg(FichierIntrouvable()) gives "Le fichier « banque.tra »
// n'a pu être lu (fichier introuvable)." FichierTropGrand and RaisonSysteme carry a %1 of their
// own, which must be filled before they go into the outer sentence.
#define MODULE_TEXTES "mStockage"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(LectureImpossible, "Le fichier « %1 » n'a pu être lu (%2).") \
    T(FichierIntrouvable, "fichier introuvable") \
    T(PasUnFichierOrdinaire, "ce n'est pas un fichier ordinaire") \
    T(FichierTropGrand, "plus de %1 Mo, bien trop pour un compte") \
    T(PasUnCompte, "Le fichier « %1 » n'est pas un compte : il ne peut être ouvert.") \
    T(PasUnCompteImportable, "Le fichier « %1 » n'est pas un compte. Pour en lire les opérations dans un compte ouvert, choisissez « Importer... » dans le menu Fichier.") \
    T(ReglagesIllisiblesConserves, "Le fichier de réglages illisible au démarrage est conservé tel quel.") \
    T(ReglagesEndommages, "Le fichier « %1 » ne contient pas de réglages : les réglages de départ le remplaceront, et il est conservé sous le nom « %2 ».") \
    T(ReglagesEndommagesConserves, "Le fichier « %1 » ne contient pas de réglages : les réglages de départ servent pour cette fois, et il est conservé tel quel.") \
    T(SuffixeEndommage, " (endommagé)") \
    T(SuffixeEndommageN, " (endommagé %1)") \
    T(EcritureImpossible, "Le fichier « %1 » n'a pu être enregistré (%2).") \
    T(EcritureImpossibleSansRaison, "Le fichier « %1 » n'a pu être enregistré.") \
    T(ReglagesNonEnregistres, "Les réglages n'ont pu être enregistrés dans le dossier « %1 » (%2).") \
    T(RaisonDisquePlein, "disque plein") \
    T(RaisonQuotaDepasse, "quota du disque dépassé") \
    T(RaisonFichierTropGrand, "fichier trop grand pour la limite de taille permise") \
    T(RaisonAccesRefuse, "accès refusé") \
    T(RaisonLectureSeule, "disque en lecture seule") \
    T(RaisonDossierIntrouvable, "dossier introuvable") \
    T(RaisonPasUnDossier, "un élément du chemin n'est pas un dossier") \
    T(RaisonNomTropLong, "nom trop long") \
    T(RaisonErreurDisque, "erreur d'entrée-sortie du disque") \
    T(RaisonTropDeFichiers, "trop de fichiers ouverts") \
    T(RaisonSysteme, "erreur du système n° %1") \
    T(RaisonModifieAilleurs, "modifié par un autre programme depuis son ouverture") \
    T(RaisonPlusLeFichierChoisi, "ce n'est plus le fichier que vous avez accepté de remplacer") \
    T(ChoixChangePendantQuestion, "Le fichier « %1 » a changé pendant que la question était posée : il n'a pas été remplacé. Validez de nouveau pour que la question porte sur ce qu'il est maintenant.") \
    T(SuffixeModifications, " (modifications du %1)") \
    T(SuffixeModificationsN, " (modifications du %1, %2)") \
    T(ModificationsConserveesA, "Les modifications du compte « %1 » sont conservées dans le fichier « %2 ».") \
    T(ModificationsConservees, "À la fin de la dernière session, le fichier « %1 » avait été modifié par un autre programme : il a été laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».") \
    T(ModificationsConserveesPlusieurs, "À la fin de la dernière session, des comptes n'ont pu être enregistrés : leurs fichiers ont été laissés tels quels, et vos modifications ont été conservées à part.") \
    T(ModificationsConserveesLigne, "Le compte « %1 » : dans le fichier « %2 ».") \
    T(ModificationsConserveesDisquePlein, "À la fin de la dernière session, le fichier « %1 » n'a pu être enregistré, faute de place sur le disque : il a été laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».") \
    T(ModificationsConserveesEcritureRefusee, "À la fin de la dernière session, le fichier « %1 » n'a pu être enregistré, l'écriture y étant refusée (%3) : il a été laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».") \
    T(ModificationsConserveesPasUnFichier, "À la fin de la dernière session, le compte n'a pu être enregistré sous le nom « %1 », ce nom n'étant plus celui d'un fichier ordinaire (un dossier, par exemple) : ce qui le porte a été laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».") \
    T(ModificationsConserveesRaison, "À la fin de la dernière session, le fichier « %1 » n'a pu être enregistré (%3) : il a été laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».") \
    T(ModificationsConserveesSansRaison, "À la fin de la dernière session, le fichier « %1 » n'a pu être enregistré : il a été laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».") \
    T(ModificationsConserveesLigneRaison, "Le compte « %1 » (%3) : dans le fichier « %2 ».") \
    T(ModificationsPerdues, "Les modifications du compte « %1 » n'ont pu être conservées nulle part : ni à côté de son fichier (%2), ni dans le dossier des réglages « %3 » (%4). Elles sont perdues.")

namespace mStockage {
// QString::arg replaces the lowest-numbered marker first, wherever it stands.
// ModificationsConserveesEcritureRefusee shows %3 before %2 in its text, yet its values still go
// in as the file, the kept copy, then the reason. ModificationsPerdues takes four values: the
// account, the reason beside its file, the settings folder, and the reason there.
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
