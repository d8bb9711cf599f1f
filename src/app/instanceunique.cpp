#include "instanceunique.h"

#include "disque.h"
#include "findesession.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

InstanceUnique::InstanceUnique(const QString &nomServeur, QObject *parent)
    : QObject(parent), m_nom(nomServeur)
{
}

InstanceUnique::~InstanceUnique()
{
    libere();
    delete m_serveur;
}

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
        // holding it must not hang every later launch with it, nor a
        // session's end this one.
        QDeadlineTimer delai(10000);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            m_interrompu = signalRecu() != 0;
            if ((errno != EWOULDBLOCK && errno != EINTR) || delai.hasExpired() || m_interrompu) {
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
    // Whether a session's end stopped the wait for another launch's lock.
    bool interrompu() const { return m_interrompu; }

private:
    int m_fd = -1;
    bool m_interrompu = false;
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
    // A program that ends answers so at once, until it lets the channel go.
    const QDeadlineTimer attenteFin(kAttenteFinMs);
    // A connection closed unanswered is what a program that lets the
    // channel go at that moment gives: tried again, briefly.
    QDeadlineTimer attenteFermee(QDeadlineTimer::Forever);
    bool fermee = false;
    const auto issue = [this, &documents, &fermee, &attenteFermee](Role *role) {
        fermee = false;
        const Remise remise = remet(documents);
        // A session's end while it waited on a program: the launch ends,
        // its files not taken, opened nowhere. With nobody there it waits
        // for nothing, and serves: its loop acts on the signal.
        if (remise != Remise::Prise && remise != Remise::Personne && signalRecu() != 0) {
            *role = Interrompu;
            return true;
        }
        switch (remise) {
        case Remise::Prise:
            *role = Transmis;
            return true;
        case Remise::PasPrise:
            *role = SansReponse;
            return true;
        case Remise::Fin:
            *role = Finissant;
            return true;
        case Remise::Fermee:
            *role = SansReponse;
            fermee = true;
            if (attenteFermee.isForever())
                attenteFermee.setRemainingTime(kAttenteFermeeMs);
            return true;
        case Remise::Personne:
            break;
        }
        return false;
    };
    const auto encore = [&](Role role) {
        if (role == Interrompu)
            return false;
        return fermee ? !attenteFermee.hasExpired() : role == Finissant && !attenteFin.hasExpired();
    };
    for (;;) {
        Role role = Seul;
        if (issue(&role)) {
            if (!encore(role))
                return role;
            for (int i = 0; i < 100 / kTrancheMs && signalRecu() == 0; ++i)
                QThread::msleep(kTrancheMs);
            continue;
        }
        // Nobody answered: launches made at the same moment take turns
        // here, so that the first serves and each later one finds it
        // serving.
        const Verrou verrou(m_nom + QStringLiteral(".verrou"));
        if (verrou.interrompu())
            return Interrompu;
        bool fin = false;
        for (int essai = 0; essai < 5 && !fin; ++essai) {
            if (issue(&role)) {
                if (!encore(role))
                    return role;
                fin = true; // waited for without the lock, which others want
                break;
            }
            switch (prendLeNom()) {
            case Nom::Pris:
                return Serveur;
            case Nom::Impossible:
                return Seul;
            case Nom::Tenu:
                break; // it answers now: hand over to it
            }
        }
        if (!fin)
            return Seul;
    }
}

namespace {
// A request: this mark, then each file's path as the system spells it
// (whatever bytes it holds, a line feed included), each ended by a NUL,
// which no path holds; an empty path ends the request.
constexpr char kMarque[] = "tresoria-documents-1";
constexpr qsizetype kLongueurMarque = sizeof kMarque; // its NUL included
// Sent first in a name's place: this launch says in return that it read the
// answer, and the files are opened only then. A program of the previous
// version skips it, as any name that is neither a path nor an address, and
// opens the files at once; a launch of that version leaves it out, and its
// files are opened at once.
constexpr char kEngagement[] = "=confirme-1";
// The answer once the whole request is read, and the launch's word in
// return: "ok" is what the previous version answers too.
constexpr char kAccuse[] = "ok\n";
constexpr char kConfirmation[] = "ouvre\n";
// Sent after the first: the launch then reads the issue, "pris" once its
// files are the running program's, "fin" when that program ends and takes
// nothing, in place of "ok" or after its word in return. A program of the
// previous versions skips it as the first, and says nothing after that
// word: it took the files.
constexpr char kIssueAttendue[] = "=confirme-2";
// Sent after the second: the launch reads, in place of "ok", whether the
// program will say the issue. A program of this version answers so, and
// from then on its silence after the word in return means nothing was
// taken (it died in that instant); the previous versions skip it and
// answer "ok", their silence meaning taken as before. A launch of those
// versions, which leaves it out, is answered "ok" as it expects.
constexpr char kIssuePromise[] = "=confirme-3";
constexpr char kAccusePromesse[] = "ok-3\n";
constexpr char kPris[] = "pris\n";
constexpr char kFin[] = "fin\n";

int restant(const QDeadlineTimer &limite) { return int(qMax<qint64>(0, limite.remainingTime())); }

// What `attente` waits for came before `limite`. Waited for a slice at a
// time: a session's end (a signal caught) stops the wait after the slice
// under way, whatever is left of it; what is there at once is had all the
// same.
template <typename Attente>
bool attends(const QLocalSocket &s, Attente attente, const QDeadlineTimer &limite)
{
    do {
        if (attente(qMin(restant(limite), int(InstanceUnique::kTrancheMs))))
            return true;
        if (s.state() == QLocalSocket::UnconnectedState || limite.hasExpired())
            return false;
    } while (signalRecu() == 0);
    return false;
}

// Everything written reaches the peer's side of the channel, or the time is out.
bool ecrisTout(QLocalSocket &s, const QByteArray &octets, const QDeadlineTimer &limite)
{
    s.write(octets);
    while (s.bytesToWrite() > 0)
        if (s.state() != QLocalSocket::ConnectedState
            || !attends(s, [&s](int ms) { return s.waitForBytesWritten(ms); }, limite))
            return false;
    return true;
}
// A line of the peer's, its end included, as far as it came in time (a
// few bytes at most).
QByteArray lisLigne(QLocalSocket &s, const QDeadlineTimer &limite)
{
    QByteArray ligne;
    while (!ligne.endsWith('\n') && ligne.size() < 8) {
        if (s.bytesAvailable() == 0 && !attends(s, [&s](int ms) { return s.waitForReadyRead(ms); }, limite))
            break;
        ligne += s.read(1);
    }
    return ligne;
}
} // namespace

InstanceUnique::Remise InstanceUnique::remet(const QStringList &documents, int attenteMs)
{
    if (m_nom.isEmpty())
        return Remise::Personne;
    const QDeadlineTimer limite(attenteMs);
    QLocalSocket s;
    s.connectToServer(m_nom);
    if (!attends(s, [&s](int ms) { return s.waitForConnected(ms); }, limite))
        return Remise::Personne;
    // From here a program holds the channel: whatever goes wrong, the files
    // are not its.
    QByteArray requete = demande(documents);
    requete.insert(kLongueurMarque, QByteArray(kEngagement, sizeof kEngagement)
                                        + QByteArray(kIssueAttendue, sizeof kIssueAttendue)
                                        + QByteArray(kIssuePromise, sizeof kIssuePromise));
    const auto sansReponse = [&s] {
        return s.state() == QLocalSocket::UnconnectedState ? Remise::Fermee : Remise::PasPrise;
    };
    if (!ecrisTout(s, requete, limite))
        return sansReponse();
    const QByteArray reponse = lisLigne(s, limite);
    if (reponse == kFin)
        return Remise::Fin;
    if (reponse.isEmpty())
        return sansReponse();
    const bool promise = reponse == kAccusePromesse;
    if (!promise && reponse != kAccuse)
        return Remise::PasPrise;
    // Its answer came in time: the word in return is owed whatever time is
    // left, and so is the issue, which its own thread gives at once. A
    // program that began to end meanwhile may have said so and closed
    // before the word got there.
    const QDeadlineTimer suite(kAttenteReponseMs);
    // A session's end caught by now, however late (between two tries, as
    // the answer came): nothing is handed over, and without this word the
    // running program opens nothing behind the launch.
    if (signalRecu() != 0)
        return Remise::PasPrise;
    if (!ecrisTout(s, QByteArray(kConfirmation), suite))
        return lisLigne(s, suite) == kFin ? Remise::Fin : Remise::PasPrise;
    const QByteArray issue = lisLigne(s, suite);
    // Promised and not said: the program died before it took them.
    if (promise && issue != kPris && issue != kFin)
        return sansReponse();
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        attends(s, [&s](int ms) { return s.waitForDisconnected(ms); }, QDeadlineTimer(1000));
    // Nothing said: a program of the previous version, which took them.
    return issue == kFin ? Remise::Fin : Remise::Prise;
}

bool InstanceUnique::ecoute() { return prendLeNom() == Nom::Pris; }

InstanceUnique::Nom InstanceUnique::prendLeNom()
{
    // Served already: the name is this program's.
    if (m_fil.isRunning())
        return Nom::Pris;
    if (!m_serveur) {
        // No parent: it moves to its own thread once the name is taken.
        m_serveur = new QLocalServer;
        // No socket options: with them Qt binds elsewhere and renames over
        // the name, silently taking it from a live program. The private
        // folder is what keeps other users out.
        connect(m_serveur, &QLocalServer::newConnection, m_serveur, [this] {
            while (QLocalSocket *s = m_serveur->nextPendingConnection())
                suit(s);
        });
    }
    if (m_nom.isEmpty())
        return Nom::Impossible;
    if (m_serveur->listen(m_nom)) {
        sert();
        return Nom::Pris;
    }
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
    if (!m_serveur->listen(m_nom))
        return Nom::Impossible;
    sert();
    return Nom::Pris;
}

void InstanceUnique::sert()
{
    m_fil.setObjectName(QStringLiteral("canal"));
    m_serveur->moveToThread(&m_fil);
    connect(&m_fil, &QThread::finished, m_serveur, &QObject::deleteLater);
    m_fil.start();
}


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

InstanceUnique::Lecture InstanceUnique::LectureDemande::ajoute(QByteArrayView octets, qsizetype *lus)
{
    const qsizetype n = octets.size();
    qsizetype i = 0;
    while (i < n && m_etat == Lecture::Incomplete) {
        if (m_forme == Forme::Inconnue) {
            // The older form's launches sent absolute paths, one a line, or
            // a lone line feed for none.
            const char c = octets.at(i);
            m_forme = c == kMarque[0] ? Forme::Marquee : c == '/' || c == '\n' ? Forme::Lignes : Forme::Inconnue;
            if (m_forme == Forme::Inconnue) {
                m_etat = Lecture::Invalide;
                break;
            }
        }
        if (m_forme == Forme::Marquee && m_taille < kLongueurMarque) {
            const qsizetype k = qMin(n - i, kLongueurMarque - m_taille);
            if (octets.sliced(i, k) != QByteArrayView(kMarque + m_taille, k)) {
                m_etat = Lecture::Invalide;
                break;
            }
            m_taille += k;
            i += k;
            continue;
        }
        // Only this piece is searched for the name's end: what came before
        // holds none.
        const char fin = m_forme == Forme::Marquee ? '\0' : '\n';
        const char *debut = octets.data() + i;
        const auto *trouve = static_cast<const char *>(std::memchr(debut, fin, size_t(n - i)));
        const qsizetype k = trouve ? trouve - debut : n - i;
        // No launch's name holds a NUL: in a line, it would cut it in two.
        if (m_taille + k >= kTailleDemandeMax
            || (fin == '\n' && std::memchr(debut, '\0', size_t(k)))) {
            m_etat = Lecture::Invalide;
            break;
        }
        m_noms.append(debut, k);
        m_taille += k;
        i += k;
        if (!trouve)
            break;
        ++m_taille;
        ++i;
        if (m_noms.size() == m_debutNom)
            m_etat = Lecture::Complete;
        else
            finitNom();
    }
    if (m_etat == Lecture::Complete) {
        // Only what a launch sends is taken: its files' absolute paths,
        // and addresses of other places, which are only reported (never in
        // the older form, whose launches made every name a path).
        m_documents.reserve(m_nbNoms);
        for (qsizetype debut = 0; debut < m_noms.size();) {
            const qsizetype fin = m_noms.indexOf('\0', debut);
            const QString nom = Disque::nomDuSysteme(m_noms.sliced(debut, fin - debut));
            debut = fin + 1;
            if (QDir::isAbsolutePath(nom)
                || (m_forme == Forme::Marquee && !QUrl(nom, QUrl::StrictMode).scheme().isEmpty()))
                m_documents << nom;
        }
    }
    if (m_etat != Lecture::Incomplete)
        m_noms = QByteArray(); // given back, not only emptied
    if (lus)
        *lus = i;
    return m_etat;
}

void InstanceUnique::LectureDemande::finitNom()
{
    const QByteArrayView nom = QByteArrayView(m_noms).sliced(m_debutNom);
    // The launch's words before its names, each in turn: it says it read
    // the answer, that it reads whether its files were taken, then that it
    // reads whether that will be said.
    if (m_forme == Forme::Marquee && m_nbNoms == 0) {
        bool *dit = !m_engagee         ? &m_engagee
                    : !m_attendIssue   ? &m_attendIssue
                    : !m_issuePromise  ? &m_issuePromise
                                       : nullptr;
        const char *mot = !m_engagee ? kEngagement : !m_attendIssue ? kIssueAttendue : kIssuePromise;
        if (dit && nom == QByteArrayView(mot)) {
            *dit = true;
            m_noms.truncate(m_debutNom);
            return;
        }
    }
    m_noms.append('\0');
    m_debutNom = m_noms.size();
    ++m_nbNoms;
}

InstanceUnique::Lecture InstanceUnique::lisDemande(const QByteArray &octets, QStringList *documents)
{
    LectureDemande lecture;
    const Lecture etat = lecture.ajoute(octets);
    if (etat == Lecture::Complete && documents)
        *documents = lecture.documents();
    return etat;
}

namespace {
// A launch's connection, as far as it went.
class Connexion : public QObject
{
public:
    Connexion(QLocalSocket *s, std::atomic<qsizetype> &octets) : QObject(s), m_octets(octets)
    {
        inactivite.setSingleShot(true);
        inactivite.setInterval(InstanceUnique::kInactiviteMs);
        duree.setSingleShot(true);
        duree.setInterval(InstanceUnique::kDureeDemandeMs);
    }
    ~Connexion() override
    {
        m_octets -= retenus;
#ifdef __GLIBC__
        // What a large request held goes back to the system, not only to
        // this thread's heap.
        if (plusGrand > (qsizetype(1) << 20))
            malloc_trim(0);
#endif
    }
    enum class Etape {
        Demande,    // its request being read
        Accusee,    // answered: its word in return awaited
        Finie
    };
    // What its request holds, counted with every other's.
    void compte(qsizetype maintenant)
    {
        const qsizetype avant = std::exchange(retenus, maintenant);
        plusGrand = qMax(plusGrand, maintenant);
        m_octets += maintenant - avant;
    }
    Etape etape = Etape::Demande;
    InstanceUnique::LectureDemande lecture;
    QByteArray confirmation; // its word in return, as far as it came
    QTimer inactivite;
    QTimer duree; // from its first byte
    qsizetype retenus = 0;
    qsizetype plusGrand = 0;

private:
    std::atomic<qsizetype> &m_octets;
};
} // namespace

// Said on the windows' thread, from its event loop: whoever listens is
// connected by then, as when the channel was served there. Each request
// taken waits there one turn more: the input the windows' thread had not
// read yet when it was taken (a key pressed while they were busy, as
// Ctrl+Q right after Ctrl+S on a large account) comes first, so that a
// quit it starts finds the request still waiting (finit() refuses) and
// never closes a window it did not ask about.
void InstanceUnique::distribue()
{
    QMetaObject::invokeMethod(this, &InstanceUnique::remetLaSuivante, Qt::QueuedConnection);
}

// One request for each distribue(), in the order taken. It is taken under
// the lock the windows' thread ends under: it is theirs, or finitTout()'s.
void InstanceUnique::remetLaSuivante()
{
    QStringList documents;
    {
        const std::lock_guard garde(m_verrou);
        if (m_recus.isEmpty())
            return;
        documents = m_recus.takeFirst();
    }
    emit documentsRecus(documents);
}

bool InstanceUnique::finit()
{
    const std::lock_guard garde(m_verrou);
    if (!m_recus.isEmpty())
        return false;
    m_fin = true;
    return true;
}

QList<QStringList> InstanceUnique::finitTout()
{
    const std::lock_guard garde(m_verrou);
    m_fin = true;
    return std::exchange(m_recus, {});
}

void InstanceUnique::libere()
{
    finitTout();
    // The server and its connections go with their thread's end. A launch
    // answered "ok" whose word in return has not been read yet is told
    // first that nothing was taken: closed unanswered, it would take its
    // files for opened, as it must with a program of the previous version.
    if (m_fil.isRunning() && QThread::currentThread() != &m_fil && m_serveur) {
        QMetaObject::invokeMethod(
            m_serveur,
            [serveur = m_serveur] {
                for (QObject *o : serveur->children()) {
                    auto *s = qobject_cast<QLocalSocket *>(o);
                    if (!s || s->state() != QLocalSocket::ConnectedState)
                        continue;
                    for (QObject *e : s->children())
                        if (auto *c = dynamic_cast<Connexion *>(e);
                            c && c->etape == Connexion::Etape::Accusee && c->lecture.attendIssue()) {
                            c->etape = Connexion::Etape::Finie;
                            s->write(kFin);
                            s->flush();
                        }
                }
            },
            Qt::BlockingQueuedConnection);
    }
    if (m_fil.isRunning()) {
        m_fil.quit();
        m_fil.wait();
        m_serveur = nullptr;
    }
}

QList<QByteArrayList> InstanceUnique::lignesDeCommande(const QByteArrayList &tete, const QByteArrayList &noms,
                                                      qsizetype limite, qsizetype argumentMax,
                                                      QByteArrayList *horsLimite)
{
    // As the system counts a command line: each argument, its NUL, and its
    // pointer.
    const auto taille = [](const QByteArray &a) { return a.size() + 1 + qsizetype(sizeof(char *)); };
    qsizetype tailleTete = 0;
    for (const QByteArray &a : tete)
        tailleTete += taille(a);
    QList<QByteArrayList> lignes;
    qsizetype place = 0; // left on the last line
    for (const QByteArray &nom : noms) {
        if (nom.size() + 1 > argumentMax || tailleTete + taille(nom) > limite) {
            if (horsLimite)
                *horsLimite << nom;
            continue;
        }
        if (lignes.isEmpty() || taille(nom) > place) {
            lignes << tete;
            place = limite - tailleTete;
        }
        lignes.last() << nom;
        place -= taille(nom);
    }
    return lignes;
}

QList<QByteArrayList> InstanceUnique::lignesDeRelance(const QByteArray &programme, const QByteArrayList &noms,
                                                     QByteArrayList *horsLimite)
{
    // A program is given only so much (a quarter of the stack's limit, at
    // most 6 MiB, for its arguments and environment together; 32 pages an
    // argument): the names go to as many programs as they need, which hand
    // them over to the one that serves first. A little is left for what
    // the system adds (the program's path once more, the lists' ends).
    qsizetype limite = qMin<qsizetype>(qMax(::sysconf(_SC_ARG_MAX), 128L * 1024), qsizetype(6) << 20);
    for (char **e = environ; *e; ++e)
        limite -= qsizetype(std::strlen(*e)) + 1 + qsizetype(sizeof(char *));
    limite -= programme.size() + 4096;
    return lignesDeCommande({programme, QByteArray("--")}, noms, limite, 32 * ::sysconf(_SC_PAGESIZE), horsLimite);
}

void InstanceUnique::relance(const QStringList &documents)
{
    if (documents.isEmpty())
        return;
    // Each name as the system spells it, whatever bytes it holds.
    QByteArrayList noms;
    for (const QString &d : documents)
        noms << Disque::nomSysteme(d);
    QByteArrayList horsLimite;
    const QList<QByteArrayList> lignes =
        lignesDeRelance(QFile::encodeName(QCoreApplication::applicationFilePath()), noms, &horsLimite);
    for (QByteArrayList ligne : lignes) {
        std::vector<char *> arguments;
        for (QByteArray &a : ligne)
            arguments.push_back(a.data());
        arguments.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, arguments.front(), nullptr, nullptr, arguments.data(), environ) != 0)
            horsLimite << ligne.mid(2);
    }
    // Those that open nowhere are named where the session's log has them.
    for (const QByteArray &nom : std::as_const(horsLimite))
        std::fprintf(stderr, "%s\n", qPrintable(Disque::nomDuSysteme(nom)));
}

bool InstanceUnique::tientDansLaBorne(QObject *connexion)
{
    // Over the bound, the requests that hold the most are let go first: a
    // launch's, a few KiB, is read whatever others hold.
    while (m_octets.load() > kTailleDemandesMax) {
        Connexion *plusGrande = nullptr;
        for (QObject *s : m_serveur->children())
            for (QObject *o : s->children())
                if (auto *c = dynamic_cast<Connexion *>(o); c && (!plusGrande || c->retenus > plusGrande->retenus))
                    plusGrande = c;
        if (!plusGrande || plusGrande == connexion || plusGrande->retenus == 0)
            return false;
        plusGrande->compte(0);
        plusGrande->etape = Connexion::Etape::Finie;
        auto *s = static_cast<QLocalSocket *>(plusGrande->parent());
        s->abort();
        s->deleteLater();
    }
    return true;
}

void InstanceUnique::suit(QLocalSocket *s)
{
    auto *c = new Connexion(s, m_octets);
    ++m_connexions;
    connect(s, &QObject::destroyed, [this] { --m_connexions; });
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    const auto laisse = [s] {
        s->abort();
        s->deleteLater();
    };
    // The channel's own thread reads every byte as it comes: a connection
    // silent this long sends nothing more, and one still talking this long
    // after its first byte is no launch.
    connect(&c->inactivite, &QTimer::timeout, s, laisse);
    connect(&c->duree, &QTimer::timeout, s, laisse);
    c->inactivite.start();
    // Answered, then let go once the answer is on its way.
    const auto dit = [s, c](const char *mot) {
        c->etape = Connexion::Etape::Finie;
        c->inactivite.stop();
        c->duree.stop();
        s->write(mot);
        s->disconnectFromServer();
    };
    connect(s, &QLocalSocket::readyRead, s, [this, s, c, laisse, dit] {
        const QByteArray octets = s->readAll();
        if (octets.isEmpty() || c->etape == Connexion::Etape::Finie)
            return;
        c->inactivite.start();
        if (!c->duree.isActive())
            c->duree.start();
        QByteArrayView reste(octets);
        if (c->etape == Connexion::Etape::Demande) {
            qsizetype lus = 0;
            const Lecture etat = c->lecture.ajoute(reste, &lus);
            c->compte(c->lecture.octetsRetenus());
            if (!tientDansLaBorne(c)) {
                // The largest of all the requests being read: it is not
                // read further, and its launch opens its files itself.
                laisse();
                return;
            }
            switch (etat) {
            case Lecture::Incomplete:
                return; // the rest is on its way
            case Lecture::Invalide:
                // Not a launch of this program: nothing of it is opened,
                // and it is kept no longer.
                laisse();
                return;
            case Lecture::Complete:
                break;
            }
            reste = reste.sliced(lus);
            {
                const std::lock_guard garde(m_verrou);
                if (m_fin) {
                    // The program ends: nothing is taken, and the launch
                    // knows it.
                    dit(kFin);
                    return;
                }
                // A launch that will say nothing more (of the previous
                // versions): its files are opened now.
                if (!c->lecture.engagee())
                    m_recus << c->lecture.documents();
            }
            if (!c->lecture.engagee()) {
                QMetaObject::invokeMethod(this, &InstanceUnique::distribue, Qt::QueuedConnection);
                dit(kAccuse);
                return;
            }
            s->write(c->lecture.issuePromise() ? kAccusePromesse : kAccuse);
            s->flush();
            c->etape = Connexion::Etape::Accusee;
            // Nothing of a launch comes before it reads the answer.
            if (!reste.isEmpty())
                laisse();
            return;
        }
        c->confirmation += reste;
        const QByteArrayView attendue(kConfirmation);
        if (!attendue.startsWith(c->confirmation)) {
            laisse();
            return;
        }
        if (c->confirmation.size() < attendue.size())
            return;
        const QStringList documents = c->lecture.documents();
        {
            std::unique_lock garde(m_verrou);
            if (m_fin) {
                garde.unlock();
                if (c->lecture.attendIssue()) {
                    dit(kFin);
                    return;
                }
                // A launch of the previous version has ended, sure its
                // files were taken: they open in a program of their own.
                dit("");
                relance(documents);
                return;
            }
            m_recus << documents;
        }
        QMetaObject::invokeMethod(this, &InstanceUnique::distribue, Qt::QueuedConnection);
        dit(c->lecture.attendIssue() ? kPris : "");
    });
}
