#include "disque.h"

#include "mstockage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Disque {

namespace {

QString pasUnFichier() { return mStockage::PasUnFichierOrdinaire(); }

// What sets a copy of ours apart from any name a person gives a file beside
// the account ("compte.tra.backup", "compte.tra.ancien", "compte.tra.AbC123").
constexpr QLatin1StringView kMarque(".~tresoria-");
constexpr qsizetype kAleatoire = 8;
bool estUnReste(const QString &nom, const QString &debut)
{
    const qsizetype fin = debut.size() + kMarque.size();
    if (nom.size() != fin + kAleatoire || !nom.startsWith(debut) || QStringView(nom).sliced(debut.size(), kMarque.size()) != kMarque)
        return false;
    for (qsizetype i = fin; i < nom.size(); ++i) {
        const char16_t c = nom.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// The longest name, in encoded bytes, that a file may have in `dossier`.
// Never more than the usual limit: some file systems count their own units
// and report more than they take.
qsizetype longueurMaxNom(const QString &dossier)
{
    const long n = ::pathconf(QFile::encodeName(dossier).constData(), _PC_NAME_MAX);
    return n > 0 && n < kLongueurNomUsuelle ? qsizetype(n) : kLongueurNomUsuelle;
}

// What a copy's name starts with: the file's name, or, when that would
// leave no room for the mark within the limit, as many of its first
// characters as leave room. The same name always gives the same start, so
// that its leftovers are known again.
QString racineDeCopie(const QString &nom, qsizetype octetsMax)
{
    const qsizetype place = octetsMax - kMarque.size() - kAleatoire;
    qsizetype n = nom.size();
    while (n > 0 && QFile::encodeName(nom.first(n)).size() > place)
        n -= n >= 2 && nom.at(n - 1).isLowSurrogate() && nom.at(n - 2).isHighSurrogate() ? 2 : 1;
    // No room at all: the name is left whole and the copy refused by the
    // system, rather than a copy whose name holds nothing of the file's.
    return n > 0 ? nom.first(n) : nom;
}

QString cheminDeCopie(const QFileInfo &cible)
{
    return cible.dir().filePath(nomDeCopie(cible.fileName(), longueurMaxNom(cible.absolutePath())));
}

// The file a save of chemin really replaces: a link is followed to the file
// it names (made when missing), so that the link stays a link.
QString cibleDe(const QString &chemin)
{
    QFileInfo f(chemin);
    for (int profondeur = 0; profondeur < 128 && f.isSymLink(); ++profondeur)
        f.setFile(f.symLinkTarget());
    return f.isSymLink() ? chemin : f.absoluteFilePath();
}

} // namespace

// Why the system refused a write, in the program's French whatever the
// system's language: the message names it to a person who can act on it
// (make room, pick another folder).
QString raisonSysteme(int e)
{
    switch (e) {
    case ENOSPC:
        return mStockage::RaisonDisquePlein();
    case EDQUOT:
        return mStockage::RaisonQuotaDepasse();
    case EFBIG:
        return mStockage::RaisonFichierTropGrand();
    case EACCES:
    case EPERM:
        return mStockage::RaisonAccesRefuse();
    case EROFS:
        return mStockage::RaisonLectureSeule();
    case ENOENT:
        return mStockage::RaisonDossierIntrouvable();
    case ENOTDIR:
        return mStockage::RaisonPasUnDossier();
    case ENAMETOOLONG:
        return mStockage::RaisonNomTropLong();
    case EIO:
        return mStockage::RaisonErreurDisque();
    case EMFILE:
    case ENFILE:
        return mStockage::RaisonTropDeFichiers();
    default:
        return mStockage::RaisonSysteme().arg(e);
    }
}

bool ecritTout(int fd, QByteArrayView octets)
{
    const char *p = octets.data();
    qint64 taille = octets.size();
    while (taille > 0) {
        const ssize_t n = ::write(fd, p, size_t(std::min<qint64>(taille, 1 << 30)));
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing written is a failure too: looping on it would never end.
        if (n <= 0)
            return false;
        p += n;
        taille -= n;
    }
    return true;
}

QString cheminResolu(const QString &chemin)
{
    // Links are followed as a write follows them (cibleDe), to a file not
    // there yet too: a link to the settings file before its first writing
    // names it all the same.
    const QFileInfo f(cibleDe(chemin));
    const QString canonique = f.canonicalFilePath();
    if (!canonique.isEmpty())
        return canonique;
    const QString dossier = QFileInfo(f.absolutePath()).canonicalFilePath();
    return dossier.isEmpty() ? f.absoluteFilePath() : QDir(dossier).filePath(f.fileName());
}

namespace {
// The file a path names on its device (links followed); false where it is
// not there.
bool identite(const QString &chemin, dev_t &peripherique, ino_t &inode)
{
    struct stat st;
    if (chemin.isEmpty() || ::stat(QFile::encodeName(chemin).constData(), &st) != 0)
        return false;
    peripherique = st.st_dev;
    inode = st.st_ino;
    return true;
}
} // namespace

namespace {
Empreinte empreinteStat(const struct stat &st)
{
    Empreinte e;
    e.presente = true;
    e.peripherique = quint64(st.st_dev);
    e.inode = quint64(st.st_ino);
    e.taille = qint64(st.st_size);
    e.modifieNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return e;
}
} // namespace

Empreinte empreinte(const QString &chemin)
{
    struct stat st;
    if (chemin.isEmpty() || ::stat(QFile::encodeName(chemin).constData(), &st) != 0)
        return {};
    return empreinteStat(st);
}

Empreinte empreinteDe(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    return empreinteStat(st);
}

bool memeFichier(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (cheminResolu(a) == cheminResolu(b))
        return true;
    dev_t da = 0, db = 0;
    ino_t ia = 0, ib = 0;
    const bool aLa = identite(a, da, ia);
    const bool bLa = identite(b, db, ib);
    if (aLa && bLa)
        return da == db && ia == ib;
    if (aLa || bLa)
        return false;
    // Neither is there yet: one name in one folder, however it is reached.
    const QFileInfo fa(cheminResolu(a)), fb(cheminResolu(b));
    return fa.fileName() == fb.fileName() && identite(fa.absolutePath(), da, ia)
           && identite(fb.absolutePath(), db, ib) && da == db && ia == ib;
}

bool relie(const QString &fichier, const QString &nom, QString *erreur)
{
    // The new name is made beside `nom`, then takes its place: a link to
    // the file stays a link.
    const QFileInfo ci(cibleDe(nom));
    const QByteArray source = QFile::encodeName(fichier);
    const QByteArray cible = QFile::encodeName(ci.absoluteFilePath());
    for (int essai = 0; essai < 100; ++essai) {
        const QByteArray copie = QFile::encodeName(cheminDeCopie(ci));
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, copie.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        const bool place = ::rename(copie.constData(), cible.constData()) == 0;
        const int e = errno;
        // Two names of one file already: rename leaves both.
        ::unlink(copie.constData());
        if (place)
            return true;
        errno = e;
        break;
    }
    if (erreur)
        *erreur = raisonSysteme(errno);
    return false;
}

QString nomDuFichier(const QString &chemin) { return QFileInfo(QDir::cleanPath(chemin)).fileName(); }

QString nomDeCopie(const QString &nom, qsizetype octetsMax)
{
    static constexpr char kSignes[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString n = racineDeCopie(nom, octetsMax) + kMarque;
    for (qsizetype i = 0; i < kAleatoire; ++i)
        n += QLatin1Char(kSignes[QRandomGenerator::global()->bounded(int(sizeof kSignes - 1))]);
    return n;
}

Remplacement::~Remplacement()
{
    if (fd >= 0)
        ::close(fd);
    if (!copie.isEmpty())
        ::unlink(QFile::encodeName(copie).constData());
}

bool ouvreEnLecture(QFile &fichier, const QString &chemin, QString *erreur)
{
    // Opened without waiting (a FIFO would block the open for ever), then
    // judged on what was really opened, not on a look at the name before.
    const QByteArray nom = QFile::encodeName(chemin);
    const int fd = ::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // In the program's French, whatever the system's language.
        if (erreur)
            *erreur = errno == ENOENT ? mStockage::FichierIntrouvable() : raisonSysteme(errno);
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (erreur)
            *erreur = pasUnFichier();
        return false;
    }
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (drapeaux != -1)
        ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
    if (!fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (erreur)
            *erreur = fichier.errorString();
        return false;
    }
    return true;
}

bool remplace(const QString &chemin, const QByteArray &octets, QString *erreur)
{
    Remplacement r;
    return prepare(chemin, r, erreur) && termine(r, octets, erreur);
}

bool prepare(const QString &chemin, Remplacement &r, QString *erreur)
{
    auto echec = [erreur](const QString &raison) {
        if (erreur)
            *erreur = raison;
        return false;
    };
    const QFileInfo info(chemin);
    if (info.exists() && !info.isFile())
        return echec(pasUnFichier());

    r.debut = QDateTime::currentMSecsSinceEpoch();
    r.cible = cibleDe(chemin);
    const QByteArray cible = QFile::encodeName(r.cible);
    struct stat existant;
    const bool existe = ::stat(cible.constData(), &existant) == 0;
    // A file its owner closed to writing stays as it is.
    if (existe && ::access(cible.constData(), W_OK) != 0)
        return echec(raisonSysteme(errno));

    const QFileInfo ci(r.cible);
    const mode_t mode = existe ? 0600 : 0666;
    // Unnamed while it is written, where the system allows: a save killed
    // before its end then leaves nothing behind. The copy is closed to
    // others while it is written; it takes the old file's permissions, or
    // a new file's, as it takes its place.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::open(QFile::encodeName(ci.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (existe)
                ::fchmod(fd, existant.st_mode & 07777);
            r.fd = fd;
            return true;
        }
    }
    for (int essai = 0; essai < 100; ++essai) {
        const QString copie = cheminDeCopie(ci);
        const int fd = ::open(QFile::encodeName(copie).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return echec(raisonSysteme(errno));
        }
        if (existe)
            ::fchmod(fd, existant.st_mode & 07777);
        r.fd = fd;
        r.copie = copie;
        return true;
    }
    return echec(raisonSysteme(EEXIST));
}

bool termine(Remplacement &r, const QByteArray &octets, QString *erreur)
{
    auto echec = [erreur, &r](int e) {
        if (erreur)
            *erreur = raisonSysteme(e);
        if (r.fd >= 0)
            ::close(r.fd);
        r.fd = -1;
        if (!r.copie.isEmpty())
            ::unlink(QFile::encodeName(r.copie).constData());
        r.copie.clear();
        return false;
    };
    if (r.fd < 0) {
        if (erreur)
            erreur->clear();
        return false;
    }
    // Every byte written and on the disk while the old file is still there;
    // only then does the copy take its name, in one step.
    if (!ecritTout(r.fd, octets))
        return echec(errno);
    if (::fsync(r.fd) != 0 && errno != EINVAL && errno != EROFS)
        return echec(errno);
    // Taken from the file written, not later by its name, where another
    // program may already have put a file of its own.
    r.ecrite = empreinteDe(r.fd);
    const QByteArray cible = QFile::encodeName(r.cible);
    // As late as the check can be made: another program's file that took
    // the name since it was last read or written is not replaced unasked.
    if (r.attendue) {
        const Empreinte la = empreinte(r.cible);
        if (la.presente && la != *r.attendue) {
            r.autreFichier = true;
            echec(EEXIST);
            if (erreur)
                *erreur = mStockage::RaisonModifieAilleurs();
            return false;
        }
    }
    if (r.copie.isEmpty()) {
        const QByteArray anonyme = "/proc/self/fd/" + QByteArray::number(r.fd);
        // A new file takes its name at once, never over one that appeared
        // in the meantime.
        if (::linkat(AT_FDCWD, anonyme.constData(), AT_FDCWD, cible.constData(), AT_SYMLINK_FOLLOW) == 0) {
            ::close(std::exchange(r.fd, -1));
            retireRestes(r.cible, r.debut);
            return true;
        }
        if (errno != EEXIST)
            return echec(errno);
        // The old file is there: the copy gets a name of its own beside it,
        // then takes the old one's in one step.
        const QFileInfo ci(r.cible);
        for (int essai = 0; r.copie.isEmpty(); ++essai) {
            const QString copie = cheminDeCopie(ci);
            if (::linkat(AT_FDCWD, anonyme.constData(), AT_FDCWD, QFile::encodeName(copie).constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                r.copie = copie;
            else if (errno != EEXIST || essai == 100)
                return echec(errno);
        }
    }
    const int fd = std::exchange(r.fd, -1);
    if (::close(fd) != 0 && errno != EINTR)
        return echec(errno);
    if (::rename(QFile::encodeName(r.copie).constData(), cible.constData()) != 0)
        return echec(errno);
    r.copie.clear();
    retireRestes(r.cible, r.debut);
    return true;
}

void retireRestes(const QString &chemin, qint64 avant)
{
    const QFileInfo info(chemin);
    const QString base = info.fileName();
    if (base.isEmpty())
        return;
    const QDir dossier = info.absoluteDir();
    const QString racine = racineDeCopie(base, longueurMaxNom(dossier.absolutePath()));
    const QStringList noms = dossier.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString &nom : noms) {
        if (!estUnReste(nom, racine))
            continue;
        // Only a plain file of ours that no save still running could be writing.
        const QByteArray n = QFile::encodeName(dossier.filePath(nom));
        struct stat st;
        if (::lstat(n.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        const qint64 modifie = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        if (modifie > avant)
            continue;
        ::unlink(n.constData());
    }
}

} // namespace Disque
