// The channel's bounds, met by peers on the running program's own channel:
// many peers sending names at once, one that drips its request, and a
// request of thousands of files that cannot be opened before a real launch.
// Its own main: the program is started as main() starts it, and the tests
// run in its event loop.
#include "capplication.h"
#include "compte.h"
#include "comptes.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "instanceunique.h"
#include "interaction.h"
#include "lancement.h"
#include "mapplication.h"
#include "mstockage.h"
#include "stockage.h"
#include "tenue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A build under the address sanitizer runs every step a few times slower,
// and its allocator keeps what is freed for a while before it reuses it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLenteur = 4;
constexpr bool kMemoireMesurable = false;
#else
constexpr int kLenteur = 1;
constexpr bool kMemoireMesurable = true;
#endif

// A peer's end of the channel, as any local program gets it.
int connecte()
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    qstrncpy(adresse.sun_path, QFile::encodeName(InstanceUnique::nomParDefaut()).constData(),
             sizeof adresse.sun_path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes all it can; false once the program closed the connection.
bool envoie(int fd, const char *octets, size_t n)
{
    while (n > 0) {
        const ssize_t k = ::send(fd, octets, n, MSG_NOSIGNAL);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        octets += k;
        n -= size_t(k);
    }
    return true;
}

// Whether the program closed the connection within `ms`.
bool fermeeDans(int fd, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char c[64];
            const ssize_t n = ::recv(fd, c, sizeof c, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return true;
        }
        QCoreApplication::processEvents();
    }
    return false;
}

// This process's resident memory.
qint64 memoireResidente()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

QByteArray requete(const QByteArrayList &noms, bool fin = true)
{
    QByteArray o("tresoria-documents-1\0=confirme-1", 32);
    o += '\0';
    for (const QByteArray &n : noms)
        o += n + '\0';
    return fin ? o + '\0' : o;
}

// A later launch of the program itself on `fichier`: it hands it over.
void lanceSur(const QString &fichier)
{
    QProcess second;
    second.start(QStringLiteral(TRESORIA_EXE), {fichier});
    QVERIFY(second.waitForStarted());
    QVERIFY(second.waitForFinished(60000));
    QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
             second.readAllStandardError().constData());
}

bool ouvert(const QString &chemin)
{
    for (Fenetre1 *f : Capplication::fenetresCompte())
        if (QFileInfo(f->myFile) == QFileInfo(chemin))
            return true;
    return false;
}

} // namespace

class TestCanal : public QObject
{
    Q_OBJECT
public:
    explicit TestCanal(const QString &dossier) : m_dossier(dossier) {}

private slots:
    void memoireBornee();
    void demandeGoutteAGoutte();
    void milliersDeRefus();

private:
    QString compte(const QString &nom);
    QString m_dossier;
};

QString TestCanal::compte(const QString &nom)
{
    const QString chemin = QDir(m_dossier).filePath(nom);
    Compte c;
    c.ListOperation.ajouteLignes(operationsGenerees(3));
    if (!Stockage::enregistreCompte(chemin, c).ok())
        return QString();
    return chemin;
}

// Twelve peers each sending megabytes of short names, none ending its
// request (36 MiB in all): what the program holds for them all stays
// within the bound of all requests together, goes back to the system once
// they have gone, and a launch is served all the while.
void TestCanal::memoireBornee()
{
    constexpr int kPairs = 12;
    constexpr qsizetype kOctetsParPair = qsizetype(3) << 20;
    QByteArray noms = requete({}, false);
    while (noms.size() < kOctetsParPair)
        noms.append("/ab\0", 4);
    QTest::qWait(200);
    const qint64 avant = memoireResidente();
    qint64 pire = avant;
    InstanceUnique *canal = App()->canal();
    QVERIFY(canal);
    qsizetype retenus = 0;
    QTimer sonde;
    sonde.setInterval(5);
    connect(&sonde, &QTimer::timeout, this, [&] {
        pire = qMax(pire, memoireResidente());
        retenus = qMax(retenus, canal->octetsRetenus());
    });
    sonde.start();

    std::atomic<int> finis{0};
    std::atomic<bool> partir{false};
    std::vector<std::thread> pairs;
    for (int k = 0; k < kPairs; ++k)
        pairs.emplace_back([&] {
            const int fd = connecte();
            if (fd >= 0) {
                for (qsizetype fait = 0; fait < noms.size(); fait += 65536)
                    if (!envoie(fd, noms.constData() + fait, size_t(qMin<qsizetype>(65536, noms.size() - fait))))
                        break;
            }
            ++finis;
            while (!partir)
                QThread::msleep(10);
            if (fd >= 0)
                ::close(fd);
        });
    const auto fin = qScopeGuard([&] {
        partir = true;
        for (std::thread &p : pairs)
            p.join();
    });
    QTRY_VERIFY_WITH_TIMEOUT(finis == kPairs, 120000);
    // A launch while they hold what they hold.
    const QString pendant = compte(QStringLiteral("pendant.tra"));
    lanceSur(pendant);
    QTRY_VERIFY_WITH_TIMEOUT(ouvert(pendant), 30000);
    qInfo("resident memory: %lld MiB before, %lld MiB more at most while the peers sent; the requests held "
          "%lld KiB at most", avant >> 20, (pire - avant) >> 20, qint64(retenus) >> 10);
    // What the requests hold together, counted as the channel counts it:
    // the bound, and at most one piece of one request beyond it before the
    // largest is let go.
    QVERIFY2(retenus <= InstanceUnique::kTailleDemandesMax + InstanceUnique::kTailleDemandeMax,
             qPrintable(QStringLiteral("%1 KiB held").arg(retenus >> 10)));
    if (!kMemoireMesurable)
        return;
    // The requests' bound and some 12 MiB besides (the launch's window, the
    // buffers of the reading): 28 MiB here, 52 with no bound on the total.
    QVERIFY2(pire - avant < InstanceUnique::kTailleDemandesMax + (qint64(24) << 20),
             qPrintable(QStringLiteral("%1 MiB more while the peers sent").arg((pire - avant) >> 20)));
    partir = true;
    for (std::thread &p : pairs)
        p.join();
    pairs.clear();
    sonde.stop();
    // Given back once they have gone.
    QTRY_VERIFY2_WITH_TIMEOUT(memoireResidente() - avant < (qint64(32) << 20),
                              qPrintable(QStringLiteral("%1 MiB still held after the peers had gone")
                                             .arg((memoireResidente() - avant) >> 20)),
                              30000);
    qInfo("%lld MiB more once they had gone", (memoireResidente() - avant) >> 20);
}

// A peer that sends its request a byte at a time, each well before the
// silence a connection is let go after: it is let go all the same, some
// seconds after its first byte.
void TestCanal::demandeGoutteAGoutte()
{
    const int fd = connecte();
    QVERIFY(fd >= 0);
    const auto fin = qScopeGuard([fd] { ::close(fd); });
    const QByteArray octets = requete({"/tmp/goutte.tra"});
    QElapsedTimer depuis;
    depuis.start();
    bool fermee = false;
    for (qsizetype i = 0; i < octets.size() - 1 && !fermee; ++i) {
        if (!envoie(fd, octets.constData() + i, 1))
            fermee = true;
        else
            fermee = fermeeDans(fd, InstanceUnique::kInactiviteMs / 2);
        if (depuis.elapsed() > InstanceUnique::kDureeDemandeMs + 20000)
            break;
    }
    qInfo("let go %lld ms after its first byte", depuis.elapsed());
    QVERIFY2(fermee, qPrintable(QStringLiteral("still open after %1 s").arg(depuis.elapsed() / 1000)));
    QVERIFY(depuis.elapsed() >= InstanceUnique::kDureeDemandeMs - 1000);
}

// A launch's request of forty thousand files that do not exist: the windows
// keep answering while they are tried, a slice at a time, a real launch
// right after has its file opened within seconds of the windows' time, and
// the refusals are a few messages, the last saying how many more there
// were and naming the first of them.
void TestCanal::milliersDeRefus()
{
    constexpr int kNoms = 40000;
    Interaction::videReponses();
    QByteArrayList noms;
    const QString absent = QDir(m_dossier).filePath(QStringLiteral("absent"));
    for (int k = 0; k < kNoms; ++k)
        noms << QFile::encodeName(absent + QStringLiteral("/fichier-%1.tra").arg(k));
    const QString apres = compte(QStringLiteral("apres.tra"));

    // The windows' thread's own time between two turns of its event loop:
    // how long it held them, whatever the machine's load added.
    SondeTenue sonde(1);
    const int fd = connecte();
    QVERIFY(fd >= 0);
    const auto fin = qScopeGuard([fd] { ::close(fd); });
    const QByteArray octets = requete(noms);
    sonde.demarre();
    std::atomic<bool> confirme{false};
    std::thread pair([&] {
        char ok[3];
        if (envoie(fd, octets.constData(), size_t(octets.size())) && ::recv(fd, ok, 3, MSG_WAITALL) == 3)
            envoie(fd, "ouvre\n", 6);
        confirme = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(confirme.load(), 60000);
    pair.join();
    // The test's own wait for the launch is no hold of the windows'.
    sonde.horsMesure([&] { lanceSur(apres); });
    const qint64 lancement = tempsDuFil();
    QTRY_VERIFY_WITH_TIMEOUT(ouvert(apres), 120000);
    const qint64 attente = tempsDuFil() - lancement;
    sonde.termine();
    qInfo("the launch's file opened after %.0f ms of the windows' thread's time; it ran %.1f ms at most at once",
          double(attente) / 1e6, double(sonde.plusLongue()) / 1e6);
    QVERIFY2(attente < qint64(8000) * 1000000 * kLenteur,
             qPrintable(QStringLiteral("opened after %1 ms of the windows' time").arg(attente / 1000000)));
    // The files go a slice at a time: trying them all at once holds the
    // windows for some 250 ms of their thread's time on a quick machine,
    // and a slice no longer than the longest single step (a message's or
    // the launch's window made, 15 to 40 ms).
    QVERIFY2(sonde.plusLongue() < qint64(100) * 1000000 * kLenteur,
             qPrintable(QStringLiteral("the windows' thread ran %1 ms at once").arg(double(sonde.plusLongue()) / 1e6)));
    QStringList attendus;
    for (int k = 0; k < Capplication::kRefusMontres; ++k)
        attendus << mApplication::FichierIllisible().arg(QStringLiteral("fichier-%1.tra").arg(k),
                                                        mStockage::FichierIntrouvable());
    attendus << mApplication::AutresRefus().arg(
        QString::number(kNoms - Capplication::kRefusMontres),
        absent + QStringLiteral("/fichier-%1.tra").arg(Capplication::kRefusMontres));
    QTRY_COMPARE_WITH_TIMEOUT(Interaction::erreursAffichees(), attendus, 60000);
    ErreurWindow::retireTout();
}

int main(int argc, char **argv)
{
    // A home and a runtime folder of its own, the channel's.
    QTemporaryDir maison;
    if (!maison.isValid() || !QDir(maison.path()).mkdir(QStringLiteral("run"))
        || !QFile::setPermissions(maison.filePath(QStringLiteral("run")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return 2;
    qputenv("HOME", QFile::encodeName(maison.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(maison.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(maison.filePath(QStringLiteral("run"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    char *arguments[] = {argv[0], nullptr};
    int nb = 1;
    int statut = 1;
    const int fin = lanceTresoria(nb, arguments, [&](Capplication &) {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QTimer::singleShot(0, [&] {
            TestCanal t(maison.path());
            statut = QTest::qExec(&t, argc, argv);
            for (Fenetre1 *f : Capplication::fenetresCompte())
                f->compte()->bmodif = false;
            App()->Quitte();
        });
    });
    return fin != 0 ? 1 : statut;
}

#include "test_canal.moc"
