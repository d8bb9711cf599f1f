#pragma once
// The file system under the account and settings files, where a wrong kind
// of file or a full disk must never hang the program or cost a saved byte.
//
//   Disque::ouvreEnLecture(f, chemin, &erreur)   regular files only, never blocks
//   Disque::remplace(chemin, octets, &erreur)    all or nothing
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <QList>

#include <functional>
#include <memory>
#include <utility>

class QFile;

namespace Disque {

// A file name as the system spells it, whatever bytes it holds. Qt reads a
// byte that is not UTF-8 as U+FFFD and cannot give it back: such a byte
// (0x80 to 0xFF) is held as the lone surrogate U+DC80 to U+DCFF, which no
// decoded text holds, and given back as that byte. Every other name reads
// and writes as QFile::decodeName / encodeName do.
QString nomDuSysteme(const QByteArray &octets);
QByteArray nomSysteme(const QString &chemin);
// What a person is shown of such a name: U+FFFD in place of each byte
// that is not UTF-8.
QString nomLisible(const QString &chemin);
// Whether chemin names something there (links followed).
bool existe(const QString &chemin);
// What a file carries besides its bytes, as a save gives it to the file it
// writes: its owner and group, its permission bits, and its extended
// attributes (the ACL among them), each name with its value.
struct Acces
{
    quint32 proprietaire = 0;
    quint32 groupe = 0;
    quint32 mode = 0; // permissions and set-id bits (07777)
    QList<std::pair<QByteArray, QByteArray>> attributs;
    // The file it was taken from, on its device (0 where taken from none):
    // a save keeps what that very file carries now, a change of mode made
    // since included, and what no other file carries. An inode number is
    // free again once its file is gone and the next file made takes it:
    // that very file is also its owner's (proprietaire above), and where
    // the file system gives them, of the same birth time and generation,
    // which no one but root can give another file.
    quint64 peripherique = 0;
    quint64 inode = 0;
    bool naissanceConnue = false;
    qint64 naissanceNs = 0;
    bool generationConnue = false;
    quint32 generation = 0;
};

// A folder on its device (0 where not known): the folder a save writes in.
struct Dossier
{
    quint64 peripherique = 0;
    quint64 inode = 0;
    bool connu() const { return inode != 0; }
    friend bool operator==(const Dossier &, const Dossier &) = default;
};
// The folder a file's path (links of the file itself already followed)
// is in now, the folder's own path followed whatever links it has.
Dossier dossierDe(const QString &chemin);

// What tells one state of a file from another: the file on its device, its
// size and its last change to the nanosecond. A program that writes the
// file anew (most write a new file and rename it over the old one) changes
// the inode; one that writes in place changes the time, unless it writes
// within the same tick of the file system's clock (a whole second or two
// on some), or puts the time back as it was, where only the bytes tell: a
// state taken when the bytes were read or written carries their digest and
// the moment it was taken. A time put back still changes the file's change
// time (ctime), which no program can set: where only that differs, the
// bytes are compared (a change of mode or owner changes it too, and leaves
// the bytes as they were).
struct Empreinte
{
    bool presente = false; // false: no file there
    quint64 peripherique = 0;
    quint64 inode = 0;
    qint64 taille = 0;
    qint64 modifieNs = 0;
    qint64 changeNs = 0;    // the change time (ctime)
    // The file a save replaces: the path itself, or the file its links
    // lead to. Empty where not known.
    QString cible;
    bool condensatConnu = false;
    quint64 condensat = 0;  // of the bytes read or written (condensatDe)
    qint64 vueNs = 0;       // when the state was taken, on the system's clock
    // What the file carried when its bytes were read or written, from the
    // file itself (empreinteDe); null where not taken.
    std::shared_ptr<const Acces> acces;
    // The folder its place was in: a save writes in that folder or asks,
    // whatever has taken the folder's path since (another folder, a link
    // to one).
    Dossier dossier;
};
// The file a save of chemin replaces: chemin, or the file its links lead
// to (to a file not there yet too), so that a link stays a link.
QString cibleDe(const QString &chemin);
// The file a save of chemin replaces (cibleDe) and what is at that place
// now, itself: one stat.
Empreinte empreinte(const QString &chemin);
// What is at chemin itself, a link not followed: the place of a save that
// replaces a link that took the file's name.
Empreinte empreinteDuNom(const QString &chemin);
// The file open on a descriptor, taken now, with what it carries (no
// cible, no digest).
Empreinte empreinteDe(int fd);
// The digest of a file's bytes that an Empreinte carries.
quint64 condensatDe(QByteArrayView octets);
// Whether `trouvee` (as empreinte() gives it) is still the state `attendue`
// was taken from: the same file at the same place (in the same folder,
// where both know theirs), of the same size and
// time; and, where that time cannot tell a rewrite in place (a time in
// whole seconds, or within the clock's tick of the moment the state was
// taken) or the change time differs, of the same bytes: the file is then
// read again, and its digest kept in `trouvee`. Without a digest of the
// bytes expected, the time is all there is to go by, and a change time
// that differs tells another state.
bool inchangee(const Empreinte &attendue, Empreinte &trouvee);
// What inchangee tells without reading the file: false where the place,
// the file, its size or its time show another state; true otherwise, the
// bytes left unread (where douteuse(attendue) or the change times differ,
// only inchangee tells).
bool memeEtat(const Empreinte &attendue, const Empreinte &trouvee);
// Whether the time of a state leaves that doubt.
bool douteuse(const Empreinte &e);

// What a name is as the user answers for it (the question whether to
// replace the file there): the file the user agreed to replace. A write
// given it (Remplacement::choix) replaces that very file or nothing.
struct Choix
{
    enum class Sorte { Rien, Fichier, Lien, Autre };
    bool pris = false; // none taken: the write goes by the name as it then is
    QString nom;       // absolute, no link followed
    Sorte sorte = Sorte::Rien;
    // What holds the name: the file, or the link itself.
    quint64 peripherique = 0;
    quint64 inode = 0;
    // A link: its text, the file it leads to (cibleDe), and which file is
    // there, if any.
    QByteArray texte;
    QString cible;
    bool cibleLa = false;
    quint64 ciblePeripherique = 0;
    quint64 cibleInode = 0;
    friend bool operator==(const Choix &, const Choix &) = default;
};
// What chemin is now.
Choix choix(const QString &chemin);
// What a dialog's answer to the question whether to replace a file fixes:
// what the name was as the question was asked, and what it is as the user
// answers. The file the user agreed to replace is the latter (pris), when
// it is still the former: an answer about a file that changed while the
// question was up fixes nothing.
struct Reponse
{
    Choix question;
    Choix pris;
    // As a save dialog takes it (Interaction::fichierAEnregistrer's
    // releve): at the question (repondu false), then at the answer; the
    // message that names the file where it changed in between, else "".
    QString prends(const QString &chemin, bool repondu);
    // What a write of chemin is to replace: pris, where it was taken of
    // that name, else what chemin is now (no answer seen). Taken once.
    Choix pour(const QString &chemin);
};
// Called, where set, once choix() has taken what a name is: the tests
// change the name at that very moment.
extern std::function<void(const QString &nom)> apresChoix;

// Called, where set, on the thread that writes, once the new file is whole
// on the disk and just before the last look at the file it is to replace
// (cible): the tests change that file at that very moment.
extern std::function<void(const QString &cible)> avantDernierRegard;

// Opens chemin for reading when it is a regular file (links followed). A
// FIFO, a device or a folder is refused without being waited on or read.
// On a refusal *erreur holds the reason, in French.
bool ouvreEnLecture(QFile &fichier, const QString &chemin, QString *erreur);

// Replaces chemin by octets, or leaves it byte for byte as it was: every
// byte is written and on the disk before the new file takes the old one's
// name. Refuses a path that is there but is not a regular file. The new
// file carries what the file it replaces carries (read through the last
// look at it, never by its name), when it is still the file that was there
// as the save began: its owner and group where the system allows them (a
// group it refuses gets no more than others had), its permissions, ACL
// and extended attributes, those the system takes; otherwise it is the
// user's, closed to others. On success, copies of the file left behind by
// earlier saves that were cut short are removed.
bool remplace(const QString &chemin, const QByteArray &octets, QString *erreur);

// The same in two steps, so that the writing may run on another thread:
// prepare() opens the new copy beside chemin and fails at once where the
// place refuses it; termine() writes, syncs and puts it in place (or
// leaves the old file as it was). A Remplacement belongs to no thread
// between the two; one dropped before termine() takes its copy away.
struct Remplacement
{
    Remplacement() = default;
    ~Remplacement();
    Remplacement(const Remplacement &) = delete;
    Remplacement &operator=(const Remplacement &) = delete;

    int fd = -1;
    // The file replaced: chemin, links followed; or, set before prepare(),
    // the place a window read the file from, whatever links chemin has now.
    QString cible;
    QString copie; // the new copy beside it, until it takes cible's name
    qint64 debut = 0;
    // Set: the file is replaced only while what is at cible is still that
    // state (inchangee), or is gone; otherwise termine() fails with
    // autreFichier set, and cible stays. The new file is made in the folder
    // open since prepare(), and only while that folder is still the one at
    // cible's folder path and the one the state was taken in: another
    // folder put in its place (a link to one included) is another
    // program's change, as another file is.
    const Empreinte *attendue = nullptr;
    bool autreFichier = false;
    // With autreFichier: what was found at cible instead, with the digest
    // of its bytes where they were read.
    Empreinte trouvee;
    // Set: what the new file carries (Acces): what the account's file
    // carried when it was read or last written, never what another file
    // that took its name carries, whatever is expected there (`attendue`
    // is another program's file once the user agreed to replace it). Where
    // the file found at the last look is that very file (the same device,
    // inode and owner, and birth time and generation where known), what it
    // carries now is kept instead, whole: a change of mode made since
    // stays, an attribute removed since stays removed. Not set: what the
    // file replaced carries, read through the last look at it, when it is
    // still the file prepare() found there; a new file's permissions where
    // there was none.
    std::shared_ptr<const Acces> acces;
    // The file prepare() found at cible, in one look: its device, inode,
    // owner and birth time, nothing it carries (none there: inode 0).
    Acces vu;
    // The folder the new file is made in, open from prepare() on.
    int dossierFd = -1;
    // Set (pris): the file the user agreed to replace. The write goes
    // where the name then led (cible, when not set before prepare()), and
    // only while, at the last look, the name is still that: the same file,
    // or the same link leading to the same file. A file gone since is made
    // anew, and where there was none, the new file never takes the place
    // of one that came meanwhile. Otherwise termine() fails and writes
    // nothing.
    Choix choix;
    // After termine(): the file written, as it took cible's name (what it
    // carries and its change time as they stand once it has it), with its
    // place and the digest of its bytes.
    Empreinte ecrite;
};
bool prepare(const QString &chemin, Remplacement &r, QString *erreur);
bool termine(Remplacement &r, const QByteArray &octets, QString *erreur);
// Makes the new file chemin (no link followed) holding octets, with the
// care of a save: every byte written and on the disk before the file takes
// its name, which it takes in one step and never over a file there: false,
// with *occupe set, when the name is taken (by then or meanwhile). The file
// carries `acces` (what a file of the account carried when it was read or
// written, never what has its name now), as a save carries the old file's,
// so that a copy of an account is no more open to others than the account
// was: the owner where the system allows it, else the user's, with no
// wider permissions; with no acces, its owner's alone (0600). With
// `dossier` known, the file is made only in that folder, while it is still
// the one at chemin's folder path: another is refused (*occupe not set).
bool cree(const QString &chemin, const QByteArray &octets, const Acces *acces, QString *erreur, bool *occupe,
          const Dossier &dossier = {});
// Every byte to the file descriptor (a write cut by a signal goes on); false
// when the system refuses one.
bool ecritTout(int fd, QByteArrayView octets);

// The file a path names, as every guard against replacing a file compares
// them: links followed (to a file not there yet too), "./" and ".."
// resolved; a file not there yet by its folder's resolved name and its own.
QString cheminResolu(const QString &chemin);

// Whether two paths name one file, as every guard against replacing a file
// asks it: the same resolved path (cheminResolu), or, where both are there,
// the same file on the same device (a folder reached through a second mount
// point or a link, a second hard link). A file not there yet is the other
// when its folder is the other's folder and its name the other's name.
bool memeFichier(const QString &a, const QString &b);

// Makes `nom` a second name of the file `fichier` (links followed), in one
// step: what `nom` named before goes, and a name that cannot be given (a
// second file system or mount point, a folder closed to writing) leaves it
// as it was and answers false, the reason in *erreur. With `choix` taken
// (the file the user agreed to replace at `nom`), the name is given where
// `nom` then led, and only while `nom` is still that: never through a link
// put in its place since.
bool relie(const QString &fichier, const QString &nom, QString *erreur, const Choix &choix = {});

// The name a message gives the file a path names: its last part, what
// cleans away dropped first, so that "compte.tra/", which the guards take
// for compte.tra, is named so and not by an empty name.
QString nomDuFichier(const QString &chemin);

// Why the system refused a write (its errno), in the program's French
// whatever the system's language, short enough to stand in parentheses.
QString raisonSysteme(int e);

// The largest file the program reads, account or exchange file: about
// three million operations, far above the largest account it writes. A
// larger one is refused before a byte of it is read: holding it and
// decoding it would freeze the program and take gigabytes.
constexpr qint64 kTailleMaxLue = qint64(256) << 20;

// The longest file name, in encoded bytes, that the usual file systems take.
constexpr qsizetype kLongueurNomUsuelle = 255;

// The name of a new copy of the file `nom` (a file name, no folder): nom,
// then a mark no person would type, then eight letters or digits. Only
// names of this shape are ever removed as leftovers. Where that would pass
// `octetsMax` encoded bytes (the folder's limit), nom is cut to its first
// characters that leave room for the rest, so that any file that could be
// made can be saved again.
QString nomDeCopie(const QString &nom, qsizetype octetsMax = kLongueurNomUsuelle);

// Removes the copies that saves of chemin cut short (killed between writing
// and renaming) left beside it, older than `avant` (ms since the epoch).
// Nothing but the program's own copies is touched: a person's
// "compte.tra.backup" or "compte.tra.ancien" stays.
void retireRestes(const QString &chemin, qint64 avant);

} // namespace Disque
