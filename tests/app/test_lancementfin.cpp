// A later launch while the running program ends: after Ctrl+S then Ctrl+Q,
// at a session's end by a signal, and while "Quitter" asks its question.
// Its own main: the running program and each launch are this executable
// started as main() starts the program, each in a process of its own; the
// running program holds its end (the moment a save of a large account is
// still being written) until the test lets it go.
#include "capplication.h"
#include "compte.h"
#include "comptes.h"
#include "disque.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "findesession.h"
#include "instanceunique.h"
#include "lancement.h"
#include "mapplication.h"
#include "stockage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "lancements.h"

namespace {

using Lancements::attendsLigne;
using Lancements::dit;
using Lancements::fenetresOuvertes;
using Lancements::lancement;

// An account large enough that its save is still being written as the
// program ends.
constexpr int kOperations = 300000;

// The running program's commands, a line each on its standard input.
void commande(const QByteArray &ligne)
{
    Fenetre1 *compte = Capplication::fenetresCompte().value(0);
    if (ligne == "sauve-quitte" && compte) {
        compte->compte()->ListOperation.setCellule(0, 3, QStringLiteral("Changé"));
        compte->compte()->bmodif = true;
        compte->activateWindow();
        QTest::keyClick(compte, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(compte, Qt::Key_Q, Qt::ControlModifier);
    } else if (ligne == "question" && compte) {
        compte->compte()->ListOperation.setCellule(0, 3, QStringLiteral("Changé"));
        compte->compte()->bmodif = true;
        // Said from inside the question's own wait.
        QTimer::singleShot(300, qApp, [] { dit(QStringLiteral("question")); });
        App()->Quitte();
    } else if (ligne == "ne-pas-enregistrer" || ligne == "bloque-puis-ne-pas-enregistrer") {
        // Blocked, the windows' thread takes nothing from the channel
        // until the test's next line: a launch taken meanwhile is the
        // channel's only when the question is answered.
        if (ligne.startsWith("bloque")) {
            dit(QStringLiteral("bloque"));
            char c = 0;
            while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
            }
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("SaveChanges") && w->isVisible())
                if (auto *b = w->findChild<QPushButton *>(QStringLiteral("NoSave")))
                    b->click();
    } else if (ligne == "fenetres") {
        dit(QStringLiteral("fenetres\t") + fenetresOuvertes());
    }
}

// The running program: its account on the command line; it says "pret"
// once it is open, then obeys its standard input. Its end, once begun,
// waits for a line (or the input's end) before it goes on.
int programme(char *argv0, char *compte)
{
    char *arguments[] = {argv0, compte, nullptr};
    int n = 2;
    return lanceTresoria(n, arguments, [](Capplication &app) {
        QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
            dit(QStringLiteral("fin\t") + fenetresOuvertes());
            char ligne[64];
            (void)std::fgets(ligne, sizeof ligne, stdin);
        });
        auto *entree = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        QObject::connect(entree, &QSocketNotifier::activated, &app, [entree] {
            char ligne[64];
            const ssize_t n = ::read(STDIN_FILENO, ligne, sizeof ligne);
            if (n <= 0) {
                entree->setEnabled(false);
                return;
            }
            for (const QByteArray &l : QByteArray(ligne, n).split('\n'))
                if (!l.isEmpty())
                    commande(l);
        });
        QTimer::singleShot(0, &app, [] {
            if (!QTest::qWaitFor([] { return !Capplication::fenetresCompte().isEmpty(); }, 60000))
                dit(QStringLiteral("pas de compte"));
            dit(QStringLiteral("pret"));
        });
    });
}

// Whether process `pid` catches `signal`: its handlers are in place.
bool attrape(qint64 pid, int signal)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray etat = f.readAll();
    const qsizetype i = etat.indexOf("\nSigCgt:\t");
    return i >= 0 && ((etat.mid(i + 9, 16).toULongLong(nullptr, 16) >> (signal - 1)) & 1) != 0;
}

// A launch on `canal`, where this process's own peer answers its first try
// that the program ends, then, on its next try, takes the request and says
// "ok-3" right away, the session's end caught just before: says its role
// and whether it said its word in return.
int entreDeuxEssais(const char *canal)
{
    prepareFinDeSession();
    const int serveur = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    qstrncpy(adresse.sun_path, canal, sizeof adresse.sun_path);
    if (serveur < 0 || ::bind(serveur, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse) != 0
        || ::listen(serveur, 4) != 0)
        return 2;
    std::atomic<bool> ouvre{false};
    std::thread pair([&] {
        for (int essai = 0; essai < 2; ++essai) {
            const int fd = ::accept4(serveur, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                return;
            QByteArray requete;
            char octets[4096];
            while (!requete.endsWith(QByteArray(2, '\0'))) {
                const ssize_t n = ::recv(fd, octets, sizeof octets, 0);
                if (n <= 0)
                    break;
                requete.append(octets, n);
            }
            if (essai == 0) {
                ::send(fd, "fin\n", 4, MSG_NOSIGNAL);
            } else {
                std::raise(SIGTERM);
                ::send(fd, "ok-3\n", 5, MSG_NOSIGNAL);
                char mot[6];
                if (::recv(fd, mot, sizeof mot, MSG_WAITALL) == 6 && QByteArrayView(mot, 6) == "ouvre\n") {
                    ouvre = true;
                    ::send(fd, "pris\n", 5, MSG_NOSIGNAL);
                }
            }
            ::close(fd);
        }
    });
    const InstanceUnique::Role role = InstanceUnique(QString::fromLocal8Bit(canal)).demarre({QStringLiteral("/tmp/a.tra")});
    ::shutdown(serveur, SHUT_RDWR);
    pair.join();
    ::close(serveur);
    std::printf("%d %d\n", int(role), int(ouvre.load()));
    return 0;
}

} // namespace

class TestLancementFin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pendantLaFin_data();
    void pendantLaFin();
    void pendantLaQuestion_data();
    void pendantLaQuestion();
    void finDeSessionPendantLAttente_data();
    void finDeSessionPendantLAttente();
    void finDeSessionEntreDeuxEssais();

private:
    void demarre(QProcess &p, const QStringList &arguments);
    QTemporaryDir m_maison;
    QProcessEnvironment m_env;
    QString m_compte;
    QString m_petit;
};

void TestLancementFin::initTestCase()
{
    QVERIFY(m_maison.isValid());
    QVERIFY(QDir(m_maison.path()).mkdir(QStringLiteral("run")));
    QFile::setPermissions(m_maison.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("HOME"), m_maison.path());
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_maison.filePath(QStringLiteral("config")));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_maison.filePath(QStringLiteral("run")));
    if (m_env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_compte = m_maison.filePath(QStringLiteral("grand.tra"));
    m_petit = m_maison.filePath(QStringLiteral("petit.tra"));
    Compte grand;
    grand.ListOperation.ajouteLignes(operationsGenerees(kOperations));
    QVERIFY(Stockage::enregistreCompte(m_compte, grand).ok());
    Compte petit;
    petit.ListOperation.ajouteLignes(operationsGenerees(3));
    QVERIFY(Stockage::enregistreCompte(m_petit, petit).ok());
}

void TestLancementFin::demarre(QProcess &p, const QStringList &arguments)
{
    p.setProcessEnvironment(m_env);
    p.setWorkingDirectory(m_maison.path());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(p.waitForStarted());
}

void TestLancementFin::pendantLaFin_data()
{
    QTest::addColumn<bool>("signal");
    QTest::newRow("Ctrl+S puis Ctrl+Q") << false;
    QTest::newRow("fin de session (SIGTERM)") << true;
}

// The launch comes while the program ends: it is not told its files were
// taken; once the program has let the channel go it serves in its place,
// and opens them, with nothing to say.
void TestLancementFin::pendantLaFin()
{
    QFETCH(bool, signal);
    QProcess programme;
    demarre(programme, {QStringLiteral("--programme"), m_compte});
    QVERIFY(!attendsLigne(programme, QStringLiteral("pret")).isEmpty());
    if (signal)
        ::kill(pid_t(programme.processId()), SIGTERM);
    else
        programme.write("sauve-quitte\n");
    // The end held there, its account's save perhaps still being written.
    QVERIFY(!attendsLigne(programme, QStringLiteral("fin")).isEmpty());
    QProcess second;
    demarre(second, {QStringLiteral("--lancement"), m_petit});
    // Told at once that its files were taken, it would have ended by now.
    second.waitForFinished(4000);
    programme.write("continue\n");
    programme.closeWriteChannel();
    QVERIFY(programme.waitForFinished(60000));
    QVERIFY(second.state() == QProcess::NotRunning || second.waitForFinished(60000));
    const QByteArray sortie = second.readAllStandardOutput();
    QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
             second.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(sortie).trimmed(), QStringLiteral("ouvert\tpetit.tra")); // and no message
}

void TestLancementFin::pendantLaQuestion_data()
{
    QTest::addColumn<bool>("bloque");
    QTest::newRow("remise aux fenêtres pendant la question") << false;
    QTest::newRow("prise par le canal, pas encore par les fenêtres") << true;
}

// A launch handed over while "Quitter" asks its question: the file opens in
// a window that the quit leaves open, and the program runs on. So too when
// the channel took it while the windows' thread was busy, and the windows
// have not had it when the question is answered: the end does not begin.
void TestLancementFin::pendantLaQuestion()
{
    QFETCH(bool, bloque);
    QProcess programme;
    demarre(programme, {QStringLiteral("--programme"), m_petit});
    const auto fin = qScopeGuard([&programme] {
        programme.closeWriteChannel();
        if (programme.state() != QProcess::NotRunning) {
            ::kill(pid_t(programme.processId()), SIGTERM);
            programme.waitForFinished(60000);
        }
    });
    QVERIFY(!attendsLigne(programme, QStringLiteral("pret")).isEmpty());
    const QString autre = m_maison.filePath(QStringLiteral("autre.tra"));
    QFile::remove(autre);
    QVERIFY(QFile::copy(m_petit, autre));
    programme.write("question\n");
    QVERIFY(!attendsLigne(programme, QStringLiteral("question")).isEmpty());
    if (bloque) {
        programme.write("bloque-puis-ne-pas-enregistrer\n");
        QVERIFY(!attendsLigne(programme, QStringLiteral("bloque")).isEmpty());
    }
    QProcess second;
    demarre(second, {QStringLiteral("--lancement"), autre});
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray()); // handed over
    QString fenetres;
    if (!bloque) {
        // Its window open while the question is still up: nothing of the
        // launch is left waiting that the quit would look at.
        for (int i = 0; i < 600 && !fenetres.contains(u"autre.tra"); ++i) {
            QTest::qWait(100);
            programme.write("fenetres\n");
            fenetres = attendsLigne(programme, QStringLiteral("fenetres"));
        }
        QVERIFY2(fenetres.contains(u"autre.tra"), qPrintable(fenetres));
    }
    programme.write(bloque ? "suite\n" : "ne-pas-enregistrer\n");
    // The windows once the quit has gone as far as it goes.
    fenetres.clear();
    for (int i = 0; i < 600 && fenetres != QLatin1String("fenetres\tautre.tra") && !fenetres.startsWith(u"fin"); ++i) {
        QTest::qWait(100);
        programme.write("fenetres\n");
        fenetres = attendsLigne(programme, QStringLiteral("f"));
    }
    QCOMPARE(fenetres, QStringLiteral("fenetres\tautre.tra"));
    QCOMPARE(programme.state(), QProcess::Running);
}

void TestLancementFin::finDeSessionPendantLAttente_data()
{
    QTest::addColumn<bool>("arrete");
    QTest::newRow("programme arrêté (SIGSTOP), sans réponse") << true;
    QTest::newRow("programme qui se ferme") << false;
}

// A launch waits on a running program that does not answer (8 s) or that
// ends (30 s): a session's end 1 s into that wait ends it at once, with
// the shell's status, nothing opened and nothing said.
void TestLancementFin::finDeSessionPendantLAttente()
{
    QFETCH(bool, arrete);
    QProcess programme;
    demarre(programme, {QStringLiteral("--programme"), arrete ? m_petit : m_compte});
    const auto fin = qScopeGuard([&programme] {
        ::kill(pid_t(programme.processId()), SIGCONT);
        programme.closeWriteChannel();
        if (programme.state() != QProcess::NotRunning) {
            ::kill(pid_t(programme.processId()), SIGTERM);
            programme.waitForFinished(60000);
        }
    });
    QVERIFY(!attendsLigne(programme, QStringLiteral("pret")).isEmpty());
    if (arrete) {
        QCOMPARE(::kill(pid_t(programme.processId()), SIGSTOP), 0);
    } else {
        programme.write("sauve-quitte\n");
        QVERIFY(!attendsLigne(programme, QStringLiteral("fin")).isEmpty());
    }
    const QString attente = m_maison.filePath(QStringLiteral("attente.tra"));
    QFile::remove(attente);
    QVERIFY(QFile::copy(m_petit, attente));
    QProcess second;
    demarre(second, {QStringLiteral("--lancement"), attente});
    // Started (slow under a sanitizer), then 1 s into its wait.
    QTRY_VERIFY_WITH_TIMEOUT(attrape(second.processId(), SIGTERM), 60000);
    QVERIFY(!second.waitForFinished(1000));
    QElapsedTimer depuis;
    depuis.start();
    QCOMPARE(::kill(pid_t(second.processId()), SIGTERM), 0);
    QVERIFY(second.waitForFinished(60000));
    // Measured against the launch's own wait, not the machine's speed: the
    // launch began to wait once it caught signals, some 1 s before, so 7 s
    // of its 8 s wait (29 of 30 s for a program that ends) were left; the
    // rest is its end, on however busy a machine.
    QVERIFY2(depuis.elapsed() < InstanceUnique::kAttenteReponseMs - 2000,
             QByteArray::number(depuis.elapsed()).constData());
    const QString erreurs = QString::fromLocal8Bit(second.readAllStandardError());
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 128 + SIGTERM);
    QVERIFY2(!erreurs.contains(mApplication::ProgrammeSansReponse())
                 && !erreurs.contains(mApplication::ProgrammeFinissant()),
             qPrintable(erreurs));
    QCOMPARE(second.readAllStandardOutput(), QByteArray()); // no window of its own
    if (arrete) {
        // Nor does the running program open it: the launch never said it
        // read the answer.
        QCOMPARE(::kill(pid_t(programme.processId()), SIGCONT), 0);
        QTest::qWait(500);
        programme.write("fenetres\n");
        QCOMPARE(attendsLigne(programme, QStringLiteral("fenetres")), QStringLiteral("fenetres\tpetit.tra"));
    }
}

// The session ends after a try found the program ending, before the next
// try is answered: that try says no word in return, and the launch ends
// with its files handed over nowhere.
void TestLancementFin::finDeSessionEntreDeuxEssais()
{
    QProcess lancement;
    demarre(lancement, {QStringLiteral("--entre-deux-essais"), m_maison.filePath(QStringLiteral("essais"))});
    QVERIFY(lancement.waitForFinished(60000));
    QCOMPARE(lancement.exitCode(), 0);
    QCOMPARE(lancement.readAllStandardOutput().trimmed(),
             QByteArray::number(int(InstanceUnique::Interrompu)) + " 0");
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--entre-deux-essais") == 0) {
        QCoreApplication app(argc, argv);
        return entreDeuxEssais(argv[2]);
    }
    if (argc == 3 && qstrcmp(argv[1], "--programme") == 0)
        return programme(argv[0], argv[2]);
    if (argc == 3 && qstrcmp(argv[1], "--lancement") == 0)
        return lancement(argv[0], argv[2]);
    QCoreApplication app(argc, argv);
    TestLancementFin t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_lancementfin.moc"
