#include "instanceunique.h"

#include "disque.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceUnique::InstanceUnique(const QString &nomServeur, QObject *parent)
    : QObject(parent), m_nom(nomServeur)
{
}

InstanceUnique::~InstanceUnique() = default;

namespace {

// A folder only this user can enter: ours, a real folder (not a link), and
// closed to everyone else. `creer`: our own fallback folder, made when
// missing and closed when found open; a folder we are handed is only judged.
bool dossierPrive(const QString &chemin, bool creer)
{
    const QByteArray c = QFile::encodeName(chemin);
    // Made first, then judged whoever made it: a launch at the same moment
    // may make it between a look and a mkdir, and its folder is ours just
    // the same. Whatever stands there already is judged as found.
    if (creer)
        ::mkdir(c.constData(), 0700);
    struct stat st;
    if (::lstat(c.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && (!creer || ::chmod(c.constData(), 0700) != 0))
        return false;
    return true;
}

// Our own fallback folder under the user's cache folder, for when the common
// temporary folder's name is someone else's.
QString dossierSousLaMaison()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    // Made for the user alone when missing, as the cache folder should be.
    ::mkdir(QFile::encodeName(cache).constData(), 0700);
    const QString dossier = cache + QStringLiteral("/tresoria");
    return dossierPrive(dossier, true) ? dossier : QString();
}

// Held while a launch decides whether it hands over or serves: an flock on
// a file beside the channel, let go by the system even if the launch dies.
class Verrou
{
public:
    explicit Verrou(const QString &chemin)
    {
        m_fd = ::open(QFile::encodeName(chemin).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return;
        // A launch holds it for a second or so at most; one that hangs
        // holding it must not hang every later launch with it.
        QDeadlineTimer delai(10000);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || delai.hasExpired()) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            QThread::msleep(5);
        }
    }
    ~Verrou()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Verrou(const Verrou &) = delete;
    Verrou &operator=(const Verrou &) = delete;

private:
    int m_fd = -1;
};

} // namespace

QString InstanceUnique::nomParDefaut()
{
    // The channel lives in the user's private runtime folder, so that no
    // other user of the machine can take its name first and receive the
    // files a launch hands over. Without one, a private folder of our own
    // in the temporary folder stands in, and when someone else holds its
    // name, one under the user's own cache folder.
    QString dossier = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dossier.isEmpty() || !QDir::isAbsolutePath(dossier) || !dossierPrive(dossier, false)) {
        dossier = QDir::tempPath() + QStringLiteral("/tresoria-") + QString::number(::getuid());
        if (!dossierPrive(dossier, true))
            dossier = dossierSousLaMaison();
        if (dossier.isEmpty())
            return QString();
    }
    // One channel per home folder, as before.
    const QByteArray h = QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1);
    return dossier + QStringLiteral("/tresoria-") + QString::fromLatin1(h.toHex().left(16));
}

InstanceUnique::Role InstanceUnique::demarre(const QStringList &documents)
{
    if (m_nom.isEmpty())
        return Seul;
    if (transmet(documents))
        return Transmis;
    // Nobody answered: launches made at the same moment take turns here, so
    // that the first serves and each later one finds it serving.
    const Verrou verrou(m_nom + QStringLiteral(".verrou"));
    for (int essai = 0; essai < 5; ++essai) {
        if (transmet(documents))
            return Transmis;
        switch (prendLeNom()) {
        case Nom::Pris:
            return Serveur;
        case Nom::Impossible:
            return Seul;
        case Nom::Tenu:
            break; // it answers now: hand over to it
        }
    }
    return Seul;
}

bool InstanceUnique::transmet(const QStringList &documents, int attenteMs)
{
    if (m_nom.isEmpty())
        return false;
    QLocalSocket s;
    s.connectToServer(m_nom);
    if (!s.waitForConnected(attenteMs))
        return false;
    s.write(demande(documents));
    if (!s.waitForBytesWritten(attenteMs))
        return false;
    // Wait for the running program to take the request before leaving.
    s.waitForReadyRead(attenteMs);
    s.disconnectFromServer();
    return true;
}

bool InstanceUnique::ecoute() { return prendLeNom() == Nom::Pris; }

InstanceUnique::Nom InstanceUnique::prendLeNom()
{
    if (!m_serveur) {
        m_serveur = new QLocalServer(this);
        // No socket options: with them Qt binds elsewhere and renames over
        // the name, silently taking it from a live program. The private
        // folder is what keeps other users out.
        connect(m_serveur, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *s = m_serveur->nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QObject::destroyed, this, [this, s] { m_tampons.remove(s); });
                connect(s, &QLocalSocket::readyRead, this, [this, s] { recoit(s); });
            }
        });
    }
    if (m_nom.isEmpty())
        return Nom::Impossible;
    if (m_serveur->listen(m_nom))
        return Nom::Pris;
    if (m_serveur->serverError() != QAbstractSocket::AddressInUseError)
        return Nom::Impossible;
    // The name is taken: a live program keeps it; only a socket left behind
    // by a program that ended badly, which nobody answers, is removed.
    QLocalSocket essai;
    essai.connectToServer(m_nom);
    if (essai.waitForConnected(500)) {
        essai.abort();
        return Nom::Tenu;
    }
    QLocalServer::removeServer(m_nom);
    return m_serveur->listen(m_nom) ? Nom::Pris : Nom::Impossible;
}

namespace {
// A request: this mark, then each file's path as the system spells it
// (whatever bytes it holds, a line feed included), each ended by a NUL,
// which no path holds; an empty path ends the request.
constexpr char kMarque[] = "tresoria-documents-1";
constexpr qsizetype kLongueurMarque = sizeof kMarque; // its NUL included
// Far beyond any command line the system runs: a peer that sends more is
// not a launch of this program.
constexpr qsizetype kTailleMax = qsizetype(64) << 20;
} // namespace

QByteArray InstanceUnique::demande(const QStringList &documents)
{
    QByteArray octets(kMarque, kLongueurMarque);
    for (const QString &d : documents) {
        const QByteArray nom = Disque::nomSysteme(d);
        if (nom.isEmpty())
            continue; // it would end the request
        octets += nom;
        octets += '\0';
    }
    octets += '\0';
    return octets;
}

InstanceUnique::Lecture InstanceUnique::lisDemande(const QByteArray &octets, QStringList *documents)
{
    const QByteArrayView marque(kMarque, kLongueurMarque);
    if (!marque.startsWith(octets.first(qMin(octets.size(), kLongueurMarque))))
        return Lecture::Invalide;
    if (octets.size() > kTailleMax)
        return Lecture::Invalide;
    QStringList docs;
    for (qsizetype debut = kLongueurMarque; debut < octets.size();) {
        const qsizetype fin = octets.indexOf('\0', debut);
        if (fin < 0)
            break;
        if (fin == debut) {
            if (documents)
                *documents = docs;
            return Lecture::Complete;
        }
        const QString nom = Disque::nomDuSysteme(octets.mid(debut, fin - debut));
        // Only what a launch sends is taken: its files' absolute paths, and
        // addresses of other places, which are only reported.
        if (QDir::isAbsolutePath(nom) || !QUrl(nom, QUrl::StrictMode).scheme().isEmpty())
            docs << nom;
        debut = fin + 1;
    }
    return Lecture::Incomplete;
}

void InstanceUnique::recoit(QLocalSocket *s)
{
    QByteArray &tampon = m_tampons[s];
    tampon += s->readAll();
    QStringList docs;
    switch (lisDemande(tampon, &docs)) {
    case Lecture::Incomplete:
        return; // the rest is on its way
    case Lecture::Invalide:
        // Not a launch of this program: nothing of it is opened, and it is
        // kept no longer.
        m_tampons.remove(s);
        s->abort();
        return;
    case Lecture::Complete:
        break;
    }
    tampon.clear();
    s->write("ok\n");
    s->flush();
    emit documentsRecus(docs);
}
