#pragma once
#include "textes.h"

#include <QString>

// Messages of the account and settings files: why a file could not be read
// or written, and why the settings were not written back.
// Each text is looked up afresh at every call (key "mStockage.<name>",
// default in mstockage.cpp); callers pass no language.
namespace mStockage {
QString LectureImpossible(const QString &langue = QString());
QString FichierIntrouvable(const QString &langue = QString());
QString PasUnFichierOrdinaire(const QString &langue = QString());
// %1: the largest account file read, in MiB.
QString FichierTropGrand(const QString &langue = QString());
// A file read whole that no generation of the account file could have
// written (%1 its name); the second for a file of a type "Importer..." reads.
QString PasUnCompte(const QString &langue = QString());
QString PasUnCompteImportable(const QString &langue = QString());
QString ReglagesIllisiblesConserves(const QString &langue = QString());
// A settings file that holds no settings, said at start: %1 its path; %2
// the name it was kept under beside it.
QString ReglagesEndommages(const QString &langue = QString());
// The same where it could not be kept under another name (it is then never
// replaced): %1 its path.
QString ReglagesEndommagesConserves(const QString &langue = QString());
// Added to the settings file's name for the copy kept of a damaged one; %1
// counts from 2 where earlier copies are there.
QString SuffixeEndommage(const QString &langue = QString());
QString SuffixeEndommageN(const QString &langue = QString());
// A file the user asked to write (a save, an export, a print) that could not
// be: %1 its name, %2 the reason (one of the Raison... below).
QString EcritureImpossible(const QString &langue = QString());
// The same where the system gave no reason.
QString EcritureImpossibleSansRaison(const QString &langue = QString());
// %1: the folder of the settings file, %2: the reason.
QString ReglagesNonEnregistres(const QString &langue = QString());
// Why a file could not be written, as the system gave it: short, to go
// inside the parentheses of a message.
QString RaisonDisquePlein(const QString &langue = QString());
QString RaisonQuotaDepasse(const QString &langue = QString());
QString RaisonFichierTropGrand(const QString &langue = QString());
QString RaisonAccesRefuse(const QString &langue = QString());
QString RaisonLectureSeule(const QString &langue = QString());
QString RaisonDossierIntrouvable(const QString &langue = QString());
QString RaisonPasUnDossier(const QString &langue = QString());
QString RaisonNomTropLong(const QString &langue = QString());
QString RaisonErreurDisque(const QString &langue = QString());
QString RaisonTropDeFichiers(const QString &langue = QString());
// "%1": the system's number of the error, for any other one.
QString RaisonSysteme(const QString &langue = QString());
// Another program wrote the file since the account was read or saved: a
// save that no one confirmed leaves it as it is.
QString RaisonModifieAilleurs(const QString &langue = QString());
// The name chosen in a save or print dialog no longer holds what the user
// agreed to replace (a link put there, a link leading elsewhere, another
// file): nothing is written.
QString RaisonPlusLeFichierChoisi(const QString &langue = QString());
// The same seen as the user answers the question whether to replace it:
// %1 its name. The dialog stays open on that name.
QString ChoixChangePendantQuestion(const QString &langue = QString());
// Added to an account's name (before ".tra") for the file a session's end
// keeps its changes in when another program changed its file: %1 the day
// (15-12-2026); %2 counts from 2 where such a file is there.
QString SuffixeModifications(const QString &langue = QString());
QString SuffixeModificationsN(const QString &langue = QString());
// Said on the error output at that end: %1 the account's file, %2 the file
// kept (paths).
QString ModificationsConserveesA(const QString &langue = QString());
// Said at the next launch: %1 the account's file, %2 the file kept (paths).
QString ModificationsConservees(const QString &langue = QString());
// The same of several accounts, in one message: this first, then a line
// for each (%1 the account's file, %2 the file kept, %3 why; the first
// line where the cause is not told).
QString ModificationsConserveesPlusieurs(const QString &langue = QString());
QString ModificationsConserveesLigne(const QString &langue = QString());
QString ModificationsConserveesLigneRaison(const QString &langue = QString());
// The same when the account's file could not be written for another cause
// than another program's change: no room on the disk; writing refused (%3
// the system's reason); a name that is no file's any more (a folder); any
// other refusal (%3 its reason); a cause not told (a record of an earlier
// version).
QString ModificationsConserveesDisquePlein(const QString &langue = QString());
QString ModificationsConserveesEcritureRefusee(const QString &langue = QString());
QString ModificationsConserveesPasUnFichier(const QString &langue = QString());
QString ModificationsConserveesRaison(const QString &langue = QString());
QString ModificationsConserveesSansRaison(const QString &langue = QString());
// Said on the error output at a session's end when neither the account's
// folder nor the settings' took the file apart: %1 the account's file, %2
// why its folder refused it, %3 the settings' folder, %4 why it refused it.
QString ModificationsPerdues(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}
