#include "disque.h"

#include "hachage.h"
#include "mstockage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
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
    const long n = ::pathconf(nomSysteme(dossier).constData(), _PC_NAME_MAX);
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
    while (n > 0 && nomSysteme(nom.first(n)).size() > place)
        n -= n >= 2 && nom.at(n - 1).isLowSurrogate() && nom.at(n - 2).isHighSurrogate() ? 2 : 1;
    // No room at all: the name is left whole and the copy refused by the
    // system, rather than a copy whose name holds nothing of the file's.
    return n > 0 ? nom.first(n) : nom;
}

QString cheminDeCopie(const QFileInfo &cible)
{
    return cible.dir().filePath(nomDeCopie(cible.fileName(), longueurMaxNom(cible.absolutePath())));
}

// A path made absolute and clean, split at its last part: its folder, and
// its name as the system spells it (for the calls made relative to the
// folder's descriptor).
QString absolu(const QString &chemin)
{
    return QDir::cleanPath(QDir::isAbsolutePath(chemin) ? chemin : QDir::currentPath() + QLatin1Char('/') + chemin);
}
// chemin made absolute, spelled as cibleDe spells a path that is no link:
// a name with a byte that is not UTF-8 as it is written, Qt would look at
// another.
QString nomAbsolu(const QString &chemin)
{
    return nomLisible(chemin) != chemin ? absolu(chemin) : QFileInfo(chemin).absoluteFilePath();
}
QString dossierDuChemin(const QString &chemin)
{
    const QString a = absolu(chemin);
    const qsizetype barre = a.lastIndexOf(QLatin1Char('/'));
    return barre > 0 ? a.first(barre) : QStringLiteral("/");
}
QByteArray nomDans(const QString &chemin)
{
    const QString a = absolu(chemin);
    return nomSysteme(a.sliced(a.lastIndexOf(QLatin1Char('/')) + 1));
}

Dossier dossierStat(const struct stat &st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// The folder a descriptor has open (0 where it cannot tell).
Dossier dossierOuvert(int fd)
{
    struct stat st;
    return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? dossierStat(st) : Dossier();
}

} // namespace

QString cibleDe(const QString &chemin)
{
    // A name with a byte that is not UTF-8 is followed with the system's
    // own calls: Qt would look at another name.
    if (nomLisible(chemin) != chemin) {
        QString c = absolu(chemin);
        for (int profondeur = 0; profondeur < 128; ++profondeur) {
            struct stat st;
            const QByteArray nom = nomSysteme(c);
            if (::lstat(nom.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
                return c;
            QByteArray lien(PATH_MAX, Qt::Uninitialized);
            const ssize_t n = ::readlink(nom.constData(), lien.data(), size_t(lien.size()));
            if (n <= 0 || n >= lien.size())
                return chemin;
            const QString vers = nomDuSysteme(lien.first(n));
            c = QDir::cleanPath(QDir::isAbsolutePath(vers) ? vers : c.first(c.lastIndexOf(QLatin1Char('/')) + 1) + vers);
        }
        return chemin;
    }
    QFileInfo f(chemin);
    for (int profondeur = 0; profondeur < 128 && f.isSymLink(); ++profondeur)
        f.setFile(f.symLinkTarget());
    return f.isSymLink() ? chemin : f.absoluteFilePath();
}

namespace {

// What a reading of a size the system cannot tell in advance (a list of
// attribute names, an attribute's value) gives: `lis` called with a buffer
// until the value fits it, as one that grows between two calls asks.
// Nothing where the system refuses to say.
template<typename Lecture>
std::optional<QByteArray> lisEntier(Lecture lis)
{
    for (int essai = 0; essai < 8; ++essai) {
        const ssize_t taille = lis(nullptr, 0);
        if (taille < 0)
            return std::nullopt;
        QByteArray valeur(taille, Qt::Uninitialized);
        const ssize_t lu = lis(valeur.data(), size_t(valeur.size()));
        if (lu >= 0) {
            valeur.truncate(lu);
            return valeur;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

// An access ACL as the system stores it in its attribute (a version word,
// then entries of a tag, permissions and an id, little-endian), with the
// owning group's entry given no more than others have: for a group that
// is not the old file's.
QByteArray aclSansGroupe(QByteArray acl)
{
    constexpr qsizetype kEntete = 4, kEntree = 8;
    constexpr quint16 kGroupe = 0x04, kAutres = 0x20;
    if (acl.size() < kEntete || (acl.size() - kEntete) % kEntree != 0)
        return acl;
    auto mot = [&acl](qsizetype i) { return quint16(quint8(acl.at(i)) | quint8(acl.at(i + 1)) << 8); };
    quint16 autres = 0;
    for (qsizetype i = kEntete; i < acl.size(); i += kEntree)
        if (mot(i) == kAutres)
            autres = mot(i + 2);
    for (qsizetype i = kEntete; i < acl.size(); i += kEntree)
        if (mot(i) == kGroupe) {
            const quint16 droits = mot(i + 2) & autres;
            acl[i + 2] = char(droits & 0xff);
            acl[i + 3] = char(droits >> 8);
        }
    return acl;
}

// Every extended attribute, each name with its value, as `liste` and
// `valeur` read them (from a path or a descriptor). One the system will not
// read is left out.
template<typename Liste, typename Valeur>
QList<std::pair<QByteArray, QByteArray>> attributsDe(Liste liste, Valeur valeur)
{
    QList<std::pair<QByteArray, QByteArray>> attributs;
    const QByteArray noms = lisEntier(liste).value_or(QByteArray());
    for (const QByteArray &nom : noms.split('\0')) {
        if (nom.isEmpty())
            continue;
        if (std::optional<QByteArray> v =
                lisEntier([&](char *tampon, size_t taille) { return valeur(nom.constData(), tampon, taille); }))
            attributs.append({nom, std::move(*v)});
    }
    return attributs;
}

// What tells the file open on fd from one made later under its freed
// inode number, where the file system gives it: its birth time, its
// generation.
void naissanceDe(int fd, Acces &a)
{
    struct statx sx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_BTIME, &sx) == 0 && (sx.stx_mask & STATX_BTIME)) {
        a.naissanceConnue = true;
        a.naissanceNs = qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
    }
    unsigned int generation = 0;
    if (::ioctl(fd, FS_IOC_GETVERSION, &generation) == 0) {
        a.generationConnue = true;
        a.generation = generation;
    }
}

// Whether `present` was taken from the very file `enregistre` was: only
// its owner or root could have made it what it is since. A file another
// user made under the freed number is his, or was born later, or of
// another generation.
bool memeFichierQue(const Acces &enregistre, const Acces &present)
{
    return present.peripherique == enregistre.peripherique && present.inode == enregistre.inode
           && present.proprietaire == enregistre.proprietaire
           && (!enregistre.naissanceConnue
               || (present.naissanceConnue && present.naissanceNs == enregistre.naissanceNs))
           && (!enregistre.generationConnue
               || (present.generationConnue && present.generation == enregistre.generation));
}

Acces accesStat(const struct stat &st)
{
    Acces a;
    a.proprietaire = quint32(st.st_uid);
    a.groupe = quint32(st.st_gid);
    a.mode = quint32(st.st_mode & 07777);
    a.peripherique = quint64(st.st_dev);
    a.inode = quint64(st.st_ino);
    return a;
}

// The attributes of the file open on fd.
void attributsDe(int fd, Acces &a)
{
    a.attributs = attributsDe(
        [fd](char *tampon, size_t taille) { return ::flistxattr(fd, tampon, taille); },
        [fd](const char *nom, char *tampon, size_t taille) { return ::fgetxattr(fd, nom, tampon, taille); });
}

// What the file open on fd carries (st: its fstat), read from it.
Acces accesDe(int fd, const struct stat &st)
{
    Acces a = accesStat(st);
    naissanceDe(fd, a);
    attributsDe(fd, a);
    return a;
}

// Whether two files carry the same, wherever they were taken from.
bool memesDroits(const Acces &a, const Acces &b)
{
    return a.proprietaire == b.proprietaire && a.groupe == b.groupe && a.mode == b.mode && a.attributs == b.attributs;
}

// Gives the new copy of a file (fd) what the old one carried besides its
// bytes (`avant`): its owner and group, its permissions, its ACL and its
// extended attributes, so that a save takes nothing from the people the
// file was shared with. Where the system refuses one of them (a user may
// give a file only a group he belongs to, and no other owner; a file
// system may not hold a kind of attribute), the save goes on without it:
// the account is whole and in place. A group that cannot be kept gets no
// more than others had, so that the saver's group is not let into a file
// that was shared with another. Given over `deja` (what the copy was given
// before), what it has is taken whole: an attribute of `deja` that `avant`
// lacks goes.
void donneAcces(int fd, const Acces &avant, const Acces *deja = nullptr)
{
    struct stat copie;
    if (::fstat(fd, &copie) != 0)
        return;
    // The owner first: a change of owner takes the set-id bits away, and
    // the permissions must come after it to stay.
    bool proprietaire = copie.st_uid == uid_t(avant.proprietaire);
    bool groupe = copie.st_gid == gid_t(avant.groupe);
    if (!proprietaire || !groupe) {
        if (::fchown(fd, uid_t(avant.proprietaire), gid_t(avant.groupe)) == 0)
            proprietaire = groupe = true;
        else if (!groupe && ::fchown(fd, uid_t(-1), gid_t(avant.groupe)) == 0)
            groupe = true;
    }

    // Every attribute. One the system will not take (a trusted or security
    // name for a user, a kind the file system does not hold) is left behind
    // without a word. The copy is its owner's alone meanwhile: a user's
    // attribute needs a file its owner may write.
    constexpr char kAcl[] = "system.posix_acl_access";
    const QByteArray *acl = nullptr;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    for (const auto &[nom, valeur] : avant.attributs) {
        if (nom == kAcl)
            acl = &valeur;
        else
            ::fsetxattr(fd, nom.constData(), valeur.constData(), size_t(valeur.size()), 0);
    }
    if (deja)
        for (const auto &donne : deja->attributs)
            if (donne.first != kAcl
                && std::none_of(avant.attributs.begin(), avant.attributs.end(),
                                [&donne](const auto &a) { return a.first == donne.first; }))
                ::fremovexattr(fd, donne.first.constData());

    // Then the permissions, and the ACL last: setting the permissions would
    // rewrite its mask. An ACL the copy took from its folder goes, when the
    // old file had none.
    mode_t mode = mode_t(avant.mode) & 07777;
    if (!proprietaire)
        mode &= ~mode_t(S_ISUID);
    if (!groupe)
        mode = (mode & ~mode_t(S_ISGID | S_IRWXG)) | ((mode >> 3) & mode & S_IRWXO) << 3;
    if (!acl)
        ::fremovexattr(fd, kAcl);
    ::fchmod(fd, mode);
    if (acl) {
        const QByteArray donne = groupe ? *acl : aclSansGroupe(*acl);
        ::fsetxattr(fd, kAcl, donne.constData(), size_t(donne.size()), 0);
    }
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
    // Qt would look for another file where a byte of the name is not
    // UTF-8: such a name is taken as it is written.
    if (nomLisible(chemin) != chemin)
        return QDir::cleanPath(f.absoluteFilePath());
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
    if (chemin.isEmpty() || ::stat(nomSysteme(chemin).constData(), &st) != 0)
        return false;
    peripherique = st.st_dev;
    inode = st.st_ino;
    return true;
}
} // namespace

namespace {
qint64 maintenantNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Empreinte empreinteStat(const struct stat &st)
{
    Empreinte e;
    e.presente = true;
    e.peripherique = quint64(st.st_dev);
    e.inode = quint64(st.st_ino);
    e.taille = qint64(st.st_size);
    e.modifieNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    e.changeNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return e;
}

// What is at `place` itself, a link not followed.
Empreinte empreinteIci(const QString &place)
{
    struct stat st;
    Empreinte e;
    if (::lstat(nomSysteme(place).constData(), &st) == 0)
        e = empreinteStat(st);
    e.cible = place;
    e.dossier = dossierDe(place);
    e.vueNs = maintenantNs();
    return e;
}

// Another program writing the file within the same tick of the file
// system's clock as the state was taken leaves the same time. The kernel
// stamps files from a clock that moves by ticks of at most 10 ms, and some
// file systems keep times in hundredths of a second: a write 20 ms after
// the state was taken gets another time whatever their mix; 30 ms leaves
// a margin.
constexpr qint64 kTicNs = 30'000'000;
constexpr qint64 kSecondeNs = 1'000'000'000;

// The digest: four lanes of the byte hash side by side, which the
// processor runs at once (about four times as fast as one lane over a
// file of megabytes), fed in pieces: every piece but the last a multiple
// of 32 bytes.
class Condensat
{
public:
    explicit Condensat(qint64 taille)
    {
        for (quint64 i = 0; i < 4; ++i)
            m_h[i] = (quint64(taille) + i) * Hachage::kM;
    }
    void ajoute(const char *d, size_t n)
    {
        size_t i = 0;
        for (; i + 32 <= n; i += 32)
            bloc(d + i);
        if (i < n) {
            char reste[32] = {};
            std::memcpy(reste, d + i, n - i);
            bloc(reste);
        }
    }
    quint64 fin() const
    {
        quint64 h = m_h[0];
        for (int i = 1; i < 4; ++i)
            h = Hachage::melange(h, m_h[i]);
        return Hachage::fin(h);
    }

private:
    void bloc(const char *d)
    {
        quint64 w[4];
        std::memcpy(w, d, sizeof w);
        for (int i = 0; i < 4; ++i)
            m_h[i] = Hachage::melange(m_h[i], w[i]);
    }
    quint64 m_h[4];
};

// The digest of the file open on fd, read in pieces from its start, when
// it is still the file e took (the same file, the same size); false where
// it cannot be read.
bool lisCondensatDe(int fd, Empreinte &e)
{
    struct stat st;
    bool lu = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && quint64(st.st_dev) == e.peripherique
              && quint64(st.st_ino) == e.inode && qint64(st.st_size) == e.taille;
    Condensat c(e.taille);
    if (lu) {
        constexpr size_t kMorceau = size_t(1) << 20;
        std::vector<char> tampon(kMorceau);
        qint64 n = 0;
        size_t plein = 0; // bytes in tampon
        while (n < e.taille) {
            const ssize_t r = ::pread(fd, tampon.data() + plein,
                                      size_t(std::min<qint64>(e.taille - n, qint64(kMorceau - plein))), off_t(n));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            n += r;
            plein += size_t(r);
            // Whole blocks go now; a short read's odd end waits for the rest.
            const size_t entier = n == e.taille ? plein : plein - plein % 32;
            c.ajoute(tampon.data(), entier);
            std::memmove(tampon.data(), tampon.data() + entier, plein - entier);
            plein -= entier;
        }
        lu = n == e.taille;
    }
    if (!lu)
        return false;
    e.condensat = c.fin();
    e.condensatConnu = true;
    return true;
}

// The same through the name e took, a link not followed.
bool lisCondensat(Empreinte &e)
{
    const int fd = ::open(nomSysteme(e.cible).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool lu = lisCondensatDe(fd, e);
    ::close(fd);
    return lu;
}

// inchangee, the bytes read (where they must be) by `lis`.
template<typename Lecture>
bool inchangeeLu(const Empreinte &attendue, Empreinte &trouvee, Lecture lis)
{
    if (!memeEtat(attendue, trouvee))
        return false;
    if (!attendue.presente)
        return true;
    const bool autreChangement = attendue.changeNs != trouvee.changeNs;
    if (!autreChangement && (!attendue.condensatConnu || !douteuse(attendue)))
        return true;
    if (!attendue.condensatConnu)
        return false;
    if (!trouvee.condensatConnu && !lis(trouvee))
        return false;
    return trouvee.condensat == attendue.condensat;
}
} // namespace

std::function<void(const QString &cible)> avantDernierRegard;

Empreinte empreinte(const QString &chemin)
{
    return chemin.isEmpty() ? Empreinte() : empreinteIci(cibleDe(chemin));
}

Empreinte empreinteDuNom(const QString &chemin)
{
    return chemin.isEmpty() ? Empreinte() : empreinteIci(nomAbsolu(chemin));
}

namespace {
// What chemin is now, no hook called.
Choix releve(const QString &chemin)
{
    Choix c;
    c.pris = true;
    c.nom = nomAbsolu(chemin);
    const QByteArray nom = nomSysteme(c.nom);
    struct stat st;
    if (::lstat(nom.constData(), &st) != 0)
        return c;
    c.peripherique = quint64(st.st_dev);
    c.inode = quint64(st.st_ino);
    if (S_ISREG(st.st_mode)) {
        c.sorte = Choix::Sorte::Fichier;
        return c;
    }
    if (!S_ISLNK(st.st_mode)) {
        c.sorte = Choix::Sorte::Autre;
        return c;
    }
    c.sorte = Choix::Sorte::Lien;
    QByteArray texte(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(nom.constData(), texte.data(), size_t(texte.size()));
    c.texte = n > 0 ? texte.first(n) : QByteArray();
    c.cible = cibleDe(c.nom);
    if (::lstat(nomSysteme(c.cible).constData(), &st) == 0) {
        c.cibleLa = true;
        c.ciblePeripherique = quint64(st.st_dev);
        c.cibleInode = quint64(st.st_ino);
    }
    return c;
}

// Whether what is at the place a write replaces (`la`, taken through the
// last look; `fichier`: a regular file) is still what the user agreed to
// replace, the name still leading there. *sansRemplacer: nothing is there,
// and the new file must not take the place of what may come meanwhile.
bool choixTenu(const Choix &c, const Empreinte &la, bool fichier, bool *sansRemplacer)
{
    *sansRemplacer = !la.presente;
    const auto lui = [&](quint64 peripherique, quint64 inode) {
        return !la.presente || (fichier && la.peripherique == peripherique && la.inode == inode);
    };
    switch (c.sorte) {
    case Choix::Sorte::Rien:
        return !la.presente;
    case Choix::Sorte::Fichier:
        return lui(c.peripherique, c.inode);
    case Choix::Sorte::Lien: {
        // The link read again: the one chosen, its text, and every link
        // after it, still leading to that place.
        const Choix maintenant = releve(c.nom);
        if (maintenant.sorte != Choix::Sorte::Lien || maintenant.peripherique != c.peripherique
            || maintenant.inode != c.inode || maintenant.texte != c.texte || maintenant.cible != c.cible)
            return false;
        return c.cibleLa ? lui(c.ciblePeripherique, c.cibleInode) : !la.presente;
    }
    case Choix::Sorte::Autre:
        break;
    }
    return false;
}
} // namespace

std::function<void(const QString &nom)> apresChoix;

Choix choix(const QString &chemin)
{
    const Choix c = releve(chemin);
    if (apresChoix)
        apresChoix(c.nom);
    return c;
}

QString Reponse::prends(const QString &chemin, bool repondu)
{
    const Choix maintenant = choix(chemin);
    if (!repondu) {
        question = maintenant;
        return QString();
    }
    const Choix avant = std::exchange(question, Choix());
    pris = Choix();
    if (avant.pris && avant.nom == maintenant.nom && !(avant == maintenant))
        return mStockage::ChoixChangePendantQuestion().arg(nomDuFichier(maintenant.nom));
    pris = maintenant;
    return QString();
}

Choix Reponse::pour(const QString &chemin)
{
    Choix c = std::exchange(pris, Choix());
    return c.pris && c.nom == nomAbsolu(chemin) ? c : choix(chemin);
}

Empreinte empreinteDe(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return {};
    Empreinte e = empreinteStat(st);
    e.vueNs = maintenantNs();
    e.acces = std::make_shared<const Acces>(accesDe(fd, st));
    return e;
}

quint64 condensatDe(QByteArrayView octets)
{
    Condensat c(octets.size());
    c.ajoute(octets.data(), size_t(octets.size()));
    return c.fin();
}

bool douteuse(const Empreinte &e)
{
    // A time in whole seconds: a file system that keeps no more (or a
    // network one whose server's clock is not this one's). Otherwise
    // another write could have come within the tick that followed the
    // moment the state was taken.
    return e.modifieNs % kSecondeNs == 0 || e.vueNs - e.modifieNs < kTicNs;
}

bool memeEtat(const Empreinte &a, const Empreinte &b)
{
    return a.presente == b.presente && a.peripherique == b.peripherique && a.inode == b.inode
           && a.taille == b.taille && a.modifieNs == b.modifieNs
           && (a.cible.isEmpty() || b.cible.isEmpty() || a.cible == b.cible)
           && (!a.dossier.connu() || !b.dossier.connu() || a.dossier == b.dossier);
}

bool inchangee(const Empreinte &attendue, Empreinte &trouvee)
{
    return inchangeeLu(attendue, trouvee, [](Empreinte &e) { return lisCondensat(e); });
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

bool relie(const QString &fichier, const QString &nom, QString *erreur, const Choix &choix)
{
    // The new name is made beside `nom`, then takes its place: a link to
    // the file stays a link. A name the user answered for leads where it
    // led then, whatever link has taken it since.
    const QFileInfo ci(!choix.pris                         ? cibleDe(nom)
                       : choix.sorte == Choix::Sorte::Lien ? choix.cible
                                                           : choix.nom);
    const QByteArray source = nomSysteme(fichier);
    const QByteArray cible = nomSysteme(ci.absoluteFilePath());
    for (int essai = 0; essai < 100; ++essai) {
        const QByteArray copie = nomSysteme(cheminDeCopie(ci));
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, copie.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        // The last look at what the user agreed to replace: another file or
        // a link put there gets nothing.
        if (choix.pris && !(releve(choix.nom) == choix)) {
            ::unlink(copie.constData());
            if (erreur)
                *erreur = mStockage::RaisonPlusLeFichierChoisi();
            return false;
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

QString nomDuFichier(const QString &chemin) { return nomLisible(QFileInfo(QDir::cleanPath(chemin)).fileName()); }

namespace {
bool estOctetGarde(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The length of the UTF-8 sequence at p (at most `reste` bytes), 0 where
// it is not one: overlong forms, surrogates and values past U+10FFFF are not.
qsizetype sequenceUtf8(const unsigned char *p, qsizetype reste)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    qsizetype n = 0;
    unsigned char min = 0x80, max = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            min = 0xA0;
        else if (c == 0xED)
            max = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            min = 0x90;
        else if (c == 0xF4)
            max = 0x8F;
    } else {
        return 0;
    }
    if (reste < n || p[1] < min || p[1] > max)
        return 0;
    for (qsizetype i = 2; i < n; ++i)
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    return n;
}
} // namespace

QString nomDuSysteme(const QByteArray &octets)
{
    QString nom;
    nom.reserve(octets.size());
    const auto *p = reinterpret_cast<const unsigned char *>(octets.constData());
    qsizetype debut = 0; // of the run of UTF-8 not yet added
    for (qsizetype i = 0; i < octets.size();) {
        const qsizetype n = sequenceUtf8(p + i, octets.size() - i);
        if (n > 0) {
            i += n;
            continue;
        }
        nom += QString::fromUtf8(octets.constData() + debut, i - debut);
        nom += QChar(char16_t(0xDC00 + p[i]));
        debut = ++i;
    }
    nom += QString::fromUtf8(octets.constData() + debut, octets.size() - debut);
    return nom;
}

QByteArray nomSysteme(const QString &chemin)
{
    QByteArray octets;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < chemin.size(); ++i) {
        const char16_t c = chemin.at(i).unicode();
        // A surrogate pair is a character, never a byte held.
        if (!estOctetGarde(c) || (i > 0 && chemin.at(i - 1).isHighSurrogate()))
            continue;
        octets += QStringView(chemin).sliced(debut, i - debut).toUtf8();
        octets += char(c - 0xDC00);
        debut = i + 1;
    }
    if (debut == 0)
        return QFile::encodeName(chemin);
    octets += QStringView(chemin).sliced(debut).toUtf8();
    return octets;
}

QString nomLisible(const QString &chemin)
{
    QString nom = chemin;
    for (qsizetype i = 0; i < nom.size(); ++i)
        if (estOctetGarde(nom.at(i).unicode()) && (i == 0 || !nom.at(i - 1).isHighSurrogate()))
            nom[i] = QChar::ReplacementCharacter;
    return nom;
}

bool existe(const QString &chemin)
{
    struct stat st;
    return !chemin.isEmpty() && ::stat(nomSysteme(chemin).constData(), &st) == 0;
}

QString nomDeCopie(const QString &nom, qsizetype octetsMax)
{
    static constexpr char kSignes[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString n = racineDeCopie(nom, octetsMax) + kMarque;
    for (qsizetype i = 0; i < kAleatoire; ++i)
        n += QLatin1Char(kSignes[QRandomGenerator::global()->bounded(int(sizeof kSignes - 1))]);
    return n;
}

Dossier dossierDe(const QString &chemin)
{
    struct stat st;
    if (chemin.isEmpty() || ::stat(nomSysteme(dossierDuChemin(chemin)).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return dossierStat(st);
}

Remplacement::~Remplacement()
{
    if (fd >= 0)
        ::close(fd);
    if (!copie.isEmpty())
        ::unlinkat(dossierFd, nomDans(copie).constData(), 0);
    if (dossierFd >= 0)
        ::close(dossierFd);
}

bool ouvreEnLecture(QFile &fichier, const QString &chemin, QString *erreur)
{
    // Opened without waiting (a FIFO would block the open for ever), then
    // judged on what was really opened, not on a look at the name before.
    const QByteArray nom = nomSysteme(chemin);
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
    // The place the name led to when the user answered, never where it
    // leads now.
    if (r.cible.isEmpty() && r.choix.pris)
        r.cible = r.choix.sorte == Choix::Sorte::Lien ? r.choix.cible : r.choix.nom;
    if (r.cible.isEmpty())
        r.cible = cibleDe(chemin);
    // The folder the new file goes in, held from here on: every name is
    // made and looked at relative to it, so that a folder put in its
    // place meanwhile (a link to another user's) never gets the account.
    if (r.dossierFd >= 0)
        ::close(r.dossierFd);
    r.dossierFd = ::open(nomSysteme(dossierDuChemin(r.cible)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (r.dossierFd < 0)
        return echec(raisonSysteme(errno));
    const QByteArray nom = nomDans(r.cible);
    // What is at the place itself: a link there (one that took the file's
    // name since it was read, which the user agreed to replace) is
    // replaced, never followed.
    // One look, its type, identity, owner and birth time together.
    struct statx existant;
    const bool la = ::statx(r.dossierFd, nom.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                            STATX_BASIC_STATS | STATX_BTIME, &existant)
                    == 0;
    if (la && !S_ISREG(existant.stx_mode) && !S_ISLNK(existant.stx_mode))
        return echec(pasUnFichier());
    const bool existe = la && S_ISREG(existant.stx_mode);
    // A file its owner closed to writing stays as it is.
    if (existe && ::faccessat(r.dossierFd, nom.constData(), W_OK, 0) != 0)
        return echec(raisonSysteme(errno));
    // Only the file's identity is taken here, never what it carries: the
    // name may hold another file by the time the copy takes it.
    r.vu = Acces();
    if (existe) {
        r.vu.peripherique = quint64(makedev(existant.stx_dev_major, existant.stx_dev_minor));
        r.vu.inode = existant.stx_ino;
        r.vu.proprietaire = existant.stx_uid;
        r.vu.naissanceConnue = (existant.stx_mask & STATX_BTIME) != 0;
        r.vu.naissanceNs =
            r.vu.naissanceConnue ? qint64(existant.stx_btime.tv_sec) * 1000000000 + existant.stx_btime.tv_nsec : 0;
    }

    const QFileInfo ci(r.cible);
    const mode_t mode = existe || r.acces ? 0600 : 0666;
    // Unnamed while it is written, where the system allows: a save killed
    // before its end then leaves nothing behind. The copy is closed to
    // others while it is written; it takes what it is to carry (or a new
    // file's permissions) once its bytes are in.
    if (::access("/proc/self/fd", X_OK) == 0) {
        const int fd = ::openat(r.dossierFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd >= 0) {
            r.fd = fd;
            return true;
        }
    }
    for (int essai = 0; essai < 100; ++essai) {
        const QString copie = cheminDeCopie(ci);
        const int fd = ::openat(r.dossierFd, nomDans(copie).constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return echec(raisonSysteme(errno));
        }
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
            ::unlinkat(r.dossierFd, nomDans(r.copie).constData(), 0);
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
    const QByteArray cible = nomDans(r.cible);
    if (r.acces)
        donneAcces(r.fd, *r.acces);
    if (::fsync(r.fd) != 0 && errno != EINVAL && errno != EROFS)
        return echec(errno);
    if (avantDernierRegard)
        avantDernierRegard(r.cible);
    // The folder written in must be the one the path names now, and the
    // one the file was read or last written in: another folder put in its
    // place (renamed in, or a link to it) is another program's change, as
    // another file is, and the account is not written there unasked.
    const Dossier dossierEcrit = dossierOuvert(r.dossierFd);
    const Dossier ici = dossierDe(r.cible);
    if (!dossierEcrit.connu() || ici != dossierEcrit
        || (r.attendue && r.attendue->dossier.connu() && r.attendue->dossier != dossierEcrit)) {
        r.autreFichier = true;
        // What the path names now, in the folder it names now: a save that
        // then replaces it expects that.
        r.trouvee = empreinteIci(r.cible);
        if (r.trouvee.presente && douteuse(r.trouvee))
            lisCondensat(r.trouvee);
        echec(EEXIST);
        if (erreur)
            *erreur = mStockage::RaisonModifieAilleurs();
        return false;
    }
    // As late as the check can be made, and once: what holds the name now,
    // through one descriptor that follows no link and waits on nothing. It
    // alone decides whether the file is replaced, and what the file it is
    // tells what the new one carries: nothing is read by the name again.
    // Another program's file that took the name since it was last read or
    // written, or a link put in its place, is not replaced unasked.
    Empreinte la;
    struct stat st;
    const int regard =
        ::openat(r.dossierFd, cible.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const auto fermeRegard = qScopeGuard([regard] {
        if (regard >= 0)
            ::close(regard);
    });
    if (regard >= 0 ? ::fstat(regard, &st) == 0
                    : errno != ENOENT && ::fstatat(r.dossierFd, cible.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        // A link, a socket or a file closed to reading is only told apart
        // here: nothing it carries is taken.
        la = empreinteStat(st);
    la.cible = r.cible;
    la.dossier = dossierEcrit;
    la.vueNs = maintenantNs();
    const bool fichierVu = regard >= 0 && la.presente && S_ISREG(st.st_mode);
    // What the user agreed to replace, and nothing else: a link put at its
    // name, a link that leads elsewhere now, another file.
    bool sansRemplacer = false;
    const auto plusLeChoix = [&] {
        echec(EEXIST);
        if (erreur)
            *erreur = mStockage::RaisonPlusLeFichierChoisi();
        return false;
    };
    if (r.choix.pris && !choixTenu(r.choix, la, fichierVu, &sansRemplacer))
        return plusLeChoix();
    if (r.attendue && la.presente) {
        const bool memeFichier = inchangeeLu(*r.attendue, la, [regard](Empreinte &e) {
            return regard >= 0 && lisCondensatDe(regard, e);
        });
        if (!memeFichier) {
            r.autreFichier = true;
            // With its bytes' digest where its time leaves a doubt: a
            // save that then replaces it expects those very bytes.
            if (!la.condensatConnu && douteuse(la) && regard >= 0)
                lisCondensatDe(regard, la);
            r.trouvee = la;
            echec(EEXIST);
            if (erreur)
                *erreur = mStockage::RaisonModifieAilleurs();
            return false;
        }
    }
    // The very file the access was taken from keeps what it carries now (a
    // change of mode made while the account was open stays); with nothing
    // recorded, the file the user agreed to replace gives what it carries,
    // while it is still the one found as the save began. Any other file
    // gives nothing, one made under the freed number of that file included.
    if (fichierVu) {
        Acces present = accesStat(st);
        naissanceDe(regard, present);
        const bool lui = r.acces ? memeFichierQue(*r.acces, present) : r.vu.inode != 0 && memeFichierQue(r.vu, present);
        if (lui) {
            attributsDe(regard, present);
            if (!r.acces || !memesDroits(present, *r.acces)) {
                donneAcces(r.fd, present, r.acces.get());
                if (::fsync(r.fd) != 0 && errno != EINVAL && errno != EROFS)
                    return echec(errno);
            }
        }
    }
    // The file written, taken from itself once it has its name (which
    // changes its change time), never by that name, where another program
    // may already have put a file of its own.
    const auto retiensEcrite = [&r, &octets, dossierEcrit](int fd) {
        r.ecrite = empreinteDe(fd);
        r.ecrite.cible = r.cible;
        r.ecrite.dossier = dossierEcrit;
        r.ecrite.condensat = condensatDe(octets);
        r.ecrite.condensatConnu = true;
    };
    if (r.copie.isEmpty()) {
        const QByteArray anonyme = "/proc/self/fd/" + QByteArray::number(r.fd);
        // A new file takes its name at once, never over one that appeared
        // in the meantime.
        if (::linkat(AT_FDCWD, anonyme.constData(), r.dossierFd, cible.constData(), AT_SYMLINK_FOLLOW) == 0) {
            retiensEcrite(r.fd);
            ::close(std::exchange(r.fd, -1));
            retireRestes(r.cible, r.debut);
            return true;
        }
        if (errno != EEXIST)
            return echec(errno);
        if (sansRemplacer)
            return plusLeChoix();
        // The old file is there: the copy gets a name of its own beside it,
        // then takes the old one's in one step.
        const QFileInfo ci(r.cible);
        for (int essai = 0; r.copie.isEmpty(); ++essai) {
            const QString copie = cheminDeCopie(ci);
            if (::linkat(AT_FDCWD, anonyme.constData(), r.dossierFd, nomDans(copie).constData(), AT_SYMLINK_FOLLOW)
                == 0)
                r.copie = copie;
            else if (errno != EEXIST || essai == 100)
                return echec(errno);
        }
    }
    // Kept open past the rename to be looked at once it has the name; the
    // descriptor written through is closed first, so that a file system
    // that reports a failed write only then is heard before the rename.
    const int ecrit = ::fcntl(r.fd, F_DUPFD_CLOEXEC, 0);
    const auto fermeEcrit = qScopeGuard([ecrit] {
        if (ecrit >= 0)
            ::close(ecrit);
    });
    const int fd = std::exchange(r.fd, -1);
    if (ecrit < 0)
        retiensEcrite(fd);
    if (::close(fd) != 0 && errno != EINTR)
        return echec(errno);
    if (sansRemplacer) {
        // Nothing there at the last look: the name is taken only while free.
        const QByteArray copie = nomDans(r.copie);
        bool place =
            ::renameat2(r.dossierFd, copie.constData(), r.dossierFd, cible.constData(), RENAME_NOREPLACE) == 0;
        if (!place && (errno == EINVAL || errno == ENOSYS)
            && ::linkat(r.dossierFd, copie.constData(), r.dossierFd, cible.constData(), 0) == 0) {
            place = true;
            ::unlinkat(r.dossierFd, copie.constData(), 0);
        }
        if (!place)
            return errno == EEXIST ? plusLeChoix() : echec(errno);
    } else if (::renameat(r.dossierFd, nomDans(r.copie).constData(), r.dossierFd, cible.constData()) != 0) {
        return echec(errno);
    }
    r.copie.clear();
    if (ecrit >= 0)
        retiensEcrite(ecrit);
    retireRestes(r.cible, r.debut);
    return true;
}

bool cree(const QString &chemin, const QByteArray &octets, const Acces *acces, QString *erreur, bool *occupe,
          const Dossier &dossier)
{
    *occupe = false;
    const auto echec = [erreur](int e) {
        if (erreur)
            *erreur = raisonSysteme(e);
        return false;
    };
    const QString dossierChemin = dossierDuChemin(chemin);
    const QString complet = absolu(chemin);
    const QString nomSeul = complet.sliced(complet.lastIndexOf(QLatin1Char('/')) + 1);
    const QByteArray nom = nomSysteme(nomSeul);
    // Every name is made relative to the folder open here: the one asked
    // for, or nothing.
    const int d = ::open(nomSysteme(dossierChemin).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (d < 0)
        return echec(errno);
    const auto fermeDossier = qScopeGuard([d] { ::close(d); });
    if (dossier.connu() && dossierOuvert(d) != dossier) {
        if (erreur)
            *erreur = mStockage::RaisonModifieAilleurs();
        return false;
    }
    struct stat st;
    if (::fstatat(d, nom.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        *occupe = true;
        return echec(EEXIST);
    }
    // Closed to others while it is written; what it is to carry comes once
    // its bytes are in.
    constexpr mode_t mode = 0600;

    // Unnamed while it is written where the system allows, else under a
    // copy's name beside, which a later save of the file cleans away.
    int fd = -1;
    QByteArray nomCopie;
    if (::access("/proc/self/fd", X_OK) == 0)
        fd = ::openat(d, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    for (int essai = 0; fd < 0 && essai < 100; ++essai) {
        nomCopie = nomSysteme(nomDeCopie(nomSeul, longueurMaxNom(dossierChemin)));
        fd = ::openat(d, nomCopie.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd < 0 && errno != EEXIST)
            return echec(errno);
    }
    if (fd < 0)
        return echec(EEXIST);
    const auto abandonne = [&](int e) {
        ::close(fd);
        if (!nomCopie.isEmpty())
            ::unlinkat(d, nomCopie.constData(), 0);
        return echec(e);
    };
    if (!ecritTout(fd, octets))
        return abandonne(errno);
    if (acces)
        donneAcces(fd, *acces);
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        return abandonne(errno);
    bool place = false;
    if (nomCopie.isEmpty()) {
        const QByteArray anonyme = "/proc/self/fd/" + QByteArray::number(fd);
        place = ::linkat(AT_FDCWD, anonyme.constData(), d, nom.constData(), AT_SYMLINK_FOLLOW) == 0;
    } else {
        place = ::renameat2(d, nomCopie.constData(), d, nom.constData(), RENAME_NOREPLACE) == 0;
        // A file system that cannot rename without replacing: a second name
        // is never given over a file either.
        if (!place && (errno == EINVAL || errno == ENOSYS)) {
            place = ::linkat(d, nomCopie.constData(), d, nom.constData(), 0) == 0;
            if (place)
                ::unlinkat(d, nomCopie.constData(), 0);
        }
    }
    if (!place) {
        const int e = errno;
        *occupe = e == EEXIST;
        return abandonne(e);
    }
    if (::close(fd) != 0 && errno != EINTR)
        return echec(errno);
    // The new name on the disk too: this may be the last thing the program
    // does before the system goes down.
    const int lu = ::openat(d, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lu >= 0) {
        ::fsync(lu);
        ::close(lu);
    }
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
        const QByteArray n = nomSysteme(dossier.filePath(nom));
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
