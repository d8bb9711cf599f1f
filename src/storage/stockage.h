#pragma once
// Reading and saving accounts, for the account window and the shell.
//
//   Stockage::lisCompte(chemin, compte, options)   open an account file
//   Stockage::enregistreCompte(chemin, compte)     save / save as / autosave
//   Stockage::exporteCompte(chemin, compte, p, d)  export rows in account format
//
// The windows supply what needs a screen through OptionsLecture. Saving is
// atomic: the file is written beside the account and renamed over it only
// when every byte is written, so a failed save leaves the old file whole.

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QRect>
#include <QString>
#include <memory>
#include <functional>
#include <optional>

#include "compte.h"
#include "disque.h"
#include "fichiercompte.h"
#include "opsauto.h"


namespace Stockage {

struct OptionsLecture
{
    // Available area of the first screen. Window and form positions read
    // from the file are brought back inside it; a null rectangle (a tool
    // with no screen) keeps them as stored.
    QRect zoneDisponible;
    // Two or more months of automatic operations are due: show the question
    // sheet on the account window (it must not wait for the answer).
    std::function<void()> demandeOpAutos;
    // The list should show row r (1-based, by gPositionListe; may lie past
    // the last row). Unset: the account's scroll position is set to
    // r - nbLignesVisibles / 2 (at least 0).
    std::function<void(int r)> positionneListe;
    // Today's date brings the entry date it proposes (gProposeDateJour) and
    // the due automatic operations. Off, the account is what its file
    // holds whatever the day (a tool that shows a file).
    bool selonLeJour = true;
};

enum class Erreur {
    Aucune,
    Introuvable,   // no such file
    Illisible,     // exists but cannot be opened or read
    PasUnCompte,   // read, but no account (FichierCompte::estUnCompte)
    Ecriture,      // could not be written (or renamed over the old file)
    AutreFichier,  // another program's file has the name: left as it is
    Abandon        // the reading was given up: the program is ending (Interruption)
};

struct ResultatLecture
{
    Erreur erreur = Erreur::Aucune;
    QString message;              // French, for the error sheet
    int version = 0;              // first line of the file (generation)
    OpsAuto::Echeance echeance = OpsAuto::Echeance::Rien;
    // The row the list should show (Compte::termineLecture); none when the
    // account has no operation.
    std::optional<int> ligneVoulue;
    // The file read, as it was opened.
    Disque::Empreinte lue;
    bool ok() const { return erreur == Erreur::Aucune; }
};

struct ResultatEcriture
{
    Erreur erreur = Erreur::Aucune;
    QString message;              // French detail; the caller shows Erreurs.erreur11
    // The file written, taken from it as it took its name (not by the name
    // afterwards, which another program may have taken by then).
    Disque::Empreinte ecrite;
    // AutreFichier: the file found in its place at the last look, which a
    // save the user then agrees to expects to replace.
    Disque::Empreinte trouvee;
    bool ok() const { return erreur == Erreur::Aucune; }
};

// Reads the account file into a fresh Compte: the rows, lists, balances,
// properties and budget, the window bounds (clamped), then the account's own
// steps after a reading (Compte::termineLecture: the date sort with its
// running balances, the list position, the due automatic operations, the
// category codes of old files, the libellé index). Neither myFile nor the
// title is set (the caller does it).
// On an error the account is left untouched: a file that is no account is
// refused, named, as one that cannot be read. Once the program is ending
// (Interruption::demandee) the reading stops where it stands with
// Erreur::Abandon and no message; the account may then hold part of the
// file, and is meant to go unsaved.
ResultatLecture lisCompte(const QString &chemin, Compte &compte, const OptionsLecture &options = {});
// Called, where set, once lisCompte has read the file's bytes and before it
// looks at the file again: the tests change the file at that very moment.
extern std::function<void(const QString &chemin)> apresLesOctets;
// The same path from bytes already read (and from a parsed state); bytes
// that are no account give Erreur::PasUnCompte, with no message (no name).
ResultatLecture chargeCompte(const QByteArray &octets, Compte &compte, const OptionsLecture &options = {});
// The same where `proprietaire` keeps the bytes alive (see FichierCompte::lis).
ResultatLecture chargeCompte(const QByteArray &octets, Compte &compte, const OptionsLecture &options,
                             std::shared_ptr<const void> proprietaire);
void chargeEtat(const EtatCompte &etat, Compte &compte, const OptionsLecture &options = {});

// The account as its file holds it, for the rows of the range (PlageLignes,
// 1-based): premiere..derniere when derniere >= 1, otherwise the -derniere
// first selected rows of the list (premiere only names the first of them).
EtatCompte etatDe(const Compte &compte, int premiere, int derniere);
EtatCompte etatDe(const Compte &compte); // the whole account

// The bytes of the account file for a range, in the current generation.
QByteArray SaveOperation(const Compte &compte, int premiere, int derniere);

// Saves the whole account into chemin (its own file: save, save as,
// autosave). bmodif is cleared only when the file was really written.
// With `attendue`, the file is written where that state was taken
// (attendue.cible, links the name has taken since not followed), and a
// file found there that is not that one (another program wrote it since,
// Disque::inchangee) is left as it is: Erreur::AutreFichier. A file gone
// since is written again. The file written carries `acces` (what the
// account's file carried when the window read or last wrote it; see
// Disque::Remplacement::acces), apart from `attendue`, which is another
// program's file once the user agreed to replace it. With `choix` (a save
// as), the file the user agreed to replace, or nothing (see
// Disque::Remplacement::choix).
ResultatEcriture enregistreCompte(const QString &chemin, Compte &compte,
                                  const std::optional<Disque::Empreinte> &attendue = std::nullopt,
                                  std::shared_ptr<const Disque::Acces> acces = nullptr,
                                  const Disque::Choix &choix = {});
// The same without making the window wait: what the file needs is taken
// now (a copy of the rows), the bytes are made and written on a thread of
// their own, one save after the other (a second save waits for the first
// there, not here). bmodif is cleared when the write has ended well and the
// account has not changed since it was taken. A place that refuses the file
// fails at once, as enregistreCompte does; a write that fails later calls
// `echec`, one that ends well `reussite`, on this thread (neither when the
// account is gone by then). `attendue` is checked on the writing thread,
// just before the new file takes the name; behind an earlier write of the
// account still on its way, the file that write makes is the one expected,
// and what it carries what this one gives. `acces` and `choix` as
// enregistreCompte.
ResultatEcriture enregistreCompteEnFond(const QString &chemin, Compte &compte,
                                        std::function<void(const ResultatEcriture &)> echec,
                                        std::function<void(const ResultatEcriture &)> reussite = {},
                                        const std::optional<Disque::Empreinte> &attendue = std::nullopt,
                                        std::shared_ptr<const Disque::Acces> acces = nullptr,
                                        const Disque::Choix &choix = {});
// Whether a save of the account is still to be settled.
bool ecritureEnCours(const Compte *compte);
// Waits for the writes in flight of an account (every account when null)
// and settles them as above, so that the caller sees bmodif as the disk
// has it: before closing a window or quitting.
void attendsEcritures(Compte *compte = nullptr);

// The name of the file a session's end keeps an account's changes in when
// it may not write them into the account's file `nom` (a file name): nom
// without its ".tra", the day (SuffixeModifications, then from n = 2
// SuffixeModificationsN) and ".tra"; nom cut to its first characters where
// the whole would pass `octetsMax` encoded bytes.
QString nomAPart(const QString &nom, const QDate &jour, int n, qsizetype octetsMax = Disque::kLongueurNomUsuelle);
// Writes the whole account into a new file of `dossier` (empty: the
// folder of `chemin`, as its path names it) named by nomAPart
// after its file `chemin` (the first n whose name is free: never over a
// file), with a save's care and carrying `acces` (Disque::cree): what the
// account's file carried when the window read or last wrote it, never
// what the file now at `chemin` carries, which is another program's.
// bmodif is left as it is: the account's own file still lacks the changes.
// On success *ecrit holds the path written; on a failure r.message holds
// the reason. Beside the file, with `dossierDuFichier` known (the folder
// the account was read from or last written in), only while that folder
// is still the one its path names.
ResultatEcriture enregistreAPart(const QString &chemin, const QString &dossier, const Compte &compte,
                                 const QDate &jour, const Disque::Acces *acces, QString *ecrit,
                                 const Disque::Dossier &dossierDuFichier = {});

// Why a save left a file as it was, as the user can act on it.
enum class Cause {
    Inconnue,        // not told (a record of an earlier version)
    AutreFichier,    // another program's file has the name
    DisquePlein,     // no room left: the disk full, or the user's quota
    EcritureRefusee, // the file or its folder closed to writing, a read-only disk
    PasUnFichier,    // the name holds something else than a file (a folder)
    Systeme          // another refusal, told by the system's reason
};
// The cause of the failed save `r` of `chemin`. A file found in the way
// that is not a file at all is no other program's account.
Cause causeDe(const ResultatEcriture &r, const QString &chemin);

// Exports a range in account format, onto the file the user agreed to
// replace or nothing (`choix`, as enregistreCompte). Leaves bmodif as it is.
ResultatEcriture exporteCompte(const QString &chemin, const Compte &compte, int premiere,
                               int derniere, const Disque::Choix &choix = {});

// Writes bytes to a file atomically (Disque::remplace), checking every write.
ResultatEcriture ecritFichier(const QString &chemin, const QByteArray &octets);
// The message of a file the user asked to write that could not be (a save,
// an export, a print): the file's name and the reason, when there is one.
QString messageEcriture(const QString &chemin, const QString &raison);

// The category-code conversion is the account's own (compte.h); these names
// stay for storage's callers.
using ::UtiliserLibelleCategories;
using ::categoriePourCode;
using ::largeursCategorie72;

} // namespace Stockage
