// A later launch and the X server the running program draws on: the quit
// key pressed just before the launch, and the X server gone while a launch
// waits. Its own main: the running program and each launch are this
// executable started as main() starts the program, the program on an X
// server of the test's own (Xvfb), its keys typed there (xdotool).
#include "capplication.h"
#include "compte.h"
#include "comptes.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "instanceunique.h"
#include "lancement.h"
#include "menu.h"
#include "reglages.h"
#include "stockage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "lancements.h"

namespace {

using Lancements::attendsLigne;
using Lancements::dit;
using Lancements::fenetresOuvertes;
using Lancements::lancement;

const QString kModifie = QStringLiteral("Changé avant la fin");

// A line of the standard input, read on the windows' thread, which waits
// for it: whatever comes meanwhile (keys, a launch's files) waits too.
void attendsUneLigne()
{
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    }
}

// The running program on its account. It says "pret" once its window has
// the keyboard. `mode` "sauve": the windows' thread is held after Ctrl+S
// has done its share of the save, as a large account holds it, until a
// line comes. "fin": the account is changed with the autosave on, and the
// end, once its saves are handed over, is held until a line comes.
// Afterwards "fenetres" on its input says the windows open.
int programme(char *argv0, char *compte, const QByteArray &mode)
{
    char *arguments[] = {argv0, compte, nullptr};
    int n = 2;
    return lanceTresoria(n, arguments, [mode](Capplication &app) {
        QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { dit(QStringLiteral("fin\t") + fenetresOuvertes()); });
        if (mode == "sauve") {
            // After the save's own handler: connected later.
            QObject::connect(Menu::FileSave(), &QAction::triggered, &app, [] {
                static bool fait = false;
                if (std::exchange(fait, true))
                    return;
                dit(QStringLiteral("sauve"));
                attendsUneLigne();
            });
        }
        QTimer::singleShot(0, &app, [&app, mode] {
            if (!QTest::qWaitFor([] { return !Capplication::fenetresCompte().isEmpty(); }, 60000)) {
                dit(QStringLiteral("pas de compte"));
                return;
            }
            Fenetre1 *f = Capplication::fenetresCompte().constFirst();
            f->activateWindow();
            if (!QTest::qWaitForWindowActive(f, 30000))
                dit(QStringLiteral("pas de clavier"));
            f->compte()->ListOperation.setCellule(0, 3, kModifie);
            f->compte()->bmodif = true;
            if (mode == "fin") {
                gSauvegardeAuto = true;
                // Put away last thing at the end, its save handed over.
                struct Tenue : QObject {
                    using QObject::QObject;
                    bool eventFilter(QObject *, QEvent *e) override
                    {
                        if (e->type() == QEvent::Hide && App()->quitteEnCours()) {
                            dit(QStringLiteral("tenue"));
                            attendsUneLigne();
                        }
                        return false;
                    }
                };
                f->installEventFilter(new Tenue(f));
            }
            auto *entree = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
            QObject::connect(entree, &QSocketNotifier::activated, &app, [entree] {
                char ligne[64];
                const ssize_t lus = ::read(STDIN_FILENO, ligne, sizeof ligne);
                if (lus <= 0) {
                    entree->setEnabled(false);
                    return;
                }
                if (QByteArray(ligne, lus).contains("fenetres"))
                    dit(QStringLiteral("fenetres\t") + fenetresOuvertes());
            });
            dit(QStringLiteral("pret"));
        });
    });
}

} // namespace

class TestLancementX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lancementApresLaToucheQuitter();
    void serveurXPerduPendantUnLancement();

private:
    void demarre(QProcess &p, const QStringList &arguments, const QProcessEnvironment &env);
    QTemporaryDir m_maison;
    QProcessEnvironment m_env;
    QString m_compte;
    QString m_petit;
    QProcess m_serveurX;
    QProcessEnvironment m_envX; // the program's, on the X server
};

void TestLancementX11::initTestCase()
{
    QVERIFY(m_maison.isValid());
    QVERIFY(QDir(m_maison.path()).mkdir(QStringLiteral("run")));
    QFile::setPermissions(m_maison.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The test's own channel name is the program's: the same home and
    // runtime folder.
    qputenv("HOME", QFile::encodeName(m_maison.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_maison.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_maison.filePath(QStringLiteral("run"))));
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_compte = m_maison.filePath(QStringLiteral("grand.tra"));
    m_petit = m_maison.filePath(QStringLiteral("petit.tra"));
    Compte petit;
    petit.ListOperation.ajouteLignes(operationsGenerees(3));
    QVERIFY(Stockage::enregistreCompte(m_petit, petit).ok());
}

// An X server of the test's own for each test, on the first free display.
void TestLancementX11::init()
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("no xdotool here (Debian package xdotool)");
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("no Xvfb here (Debian package xvfb)");
    Compte grand;
    grand.ListOperation.ajouteLignes(operationsGenerees(1000));
    QVERIFY(Stockage::enregistreCompte(m_compte, grand).ok());
    m_serveurX.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
    QVERIFY(m_serveurX.waitForStarted());
    QByteArray numero;
    QTRY_VERIFY_WITH_TIMEOUT((numero += m_serveurX.readAllStandardOutput()).contains('\n'), 30000);
    m_envX = m_env;
    m_envX.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(numero.trimmed()));
    m_envX.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
}

void TestLancementX11::cleanup()
{
    if (m_serveurX.state() != QProcess::NotRunning) {
        m_serveurX.kill();
        m_serveurX.waitForFinished();
    }
}

void TestLancementX11::demarre(QProcess &p, const QStringList &arguments, const QProcessEnvironment &env)
{
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(m_maison.path());
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(p.waitForStarted());
}

// Ctrl+S, then Ctrl+Q while the windows are still busy with the save, then
// a launch: the X server gives the program the key first, the channel's
// thread takes the launch's file before the windows read that key. The
// file ends open in a program that runs on: the quit closes the window it
// asked about and stops there, as for a file handed over during it.
void TestLancementX11::lancementApresLaToucheQuitter()
{
    QProcess programme;
    demarre(programme, {QStringLiteral("--programme"), QStringLiteral("sauve"), m_compte}, m_envX);
    const auto fin = qScopeGuard([&programme] {
        programme.closeWriteChannel();
        if (programme.state() != QProcess::NotRunning) {
            ::kill(pid_t(programme.processId()), SIGTERM);
            programme.waitForFinished(60000);
        }
    });
    QCOMPARE(attendsLigne(programme, QStringLiteral("p")), QStringLiteral("pret"));
    const auto touche = [this](const QString &touches) {
        QProcess x;
        x.setProcessEnvironment(m_envX);
        x.start(QStringLiteral("xdotool"), {QStringLiteral("key"), touches});
        return x.waitForFinished(30000) && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
    };
    QVERIFY(touche(QStringLiteral("ctrl+s")));
    QCOMPARE(attendsLigne(programme, QStringLiteral("sauve")), QStringLiteral("sauve"));
    QVERIFY(touche(QStringLiteral("ctrl+q")));
    // The key on its way to the program's own thread that reads the X
    // server, as a launch started by hand finds it: a launch takes longer
    // than that to start, this only makes sure of it on a loaded machine.
    QTest::qWait(300);
    QProcess second;
    demarre(second, {QStringLiteral("--lancement"), m_petit}, m_envX);
    QVERIFY(second.waitForFinished(60000));
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray()); // handed over
    // The windows go on: the key first, then the launch's file.
    programme.write("\n");
    QString fenetres;
    for (int i = 0; i < 100 && fenetres != QLatin1String("fenetres\tpetit.tra") && !fenetres.startsWith(u"fin");
         ++i) {
        QTest::qWait(100);
        programme.write("fenetres\n");
        fenetres = attendsLigne(programme, QStringLiteral("f"));
    }
    QCOMPARE(fenetres, QStringLiteral("fenetres\tpetit.tra"));
    QCOMPARE(programme.state(), QProcess::Running);
    // Ctrl+S wrote the account before the quit closed it.
    Compte relu;
    QVERIFY(Stockage::lisCompte(m_compte, relu).ok());
    QCOMPARE(relu.ListOperation.cellule(0, 3), kModifie);
}

// The X server goes while a launch's hand-over is half done (answered, its
// word in return not yet sent) and while another launch waits for the end:
// the program ends as at a signal, its changes saved; the first is told
// that nothing was taken (its silence would mean taken to a launch of the
// previous version), and the second serves in its place and opens its
// file, with nothing to say.
void TestLancementX11::serveurXPerduPendantUnLancement()
{
    QProcess programme;
    demarre(programme, {QStringLiteral("--programme"), QStringLiteral("fin"), m_compte}, m_envX);
    const auto fin = qScopeGuard([&programme] {
        programme.closeWriteChannel();
        if (programme.state() != QProcess::NotRunning) {
            programme.kill();
            programme.waitForFinished(60000);
        }
    });
    QCOMPARE(attendsLigne(programme, QStringLiteral("p")), QStringLiteral("pret"));
    QLocalSocket enCours;
    enCours.connectToServer(InstanceUnique::nomParDefaut());
    QVERIFY(enCours.waitForConnected(5000));
    QByteArray demande("tresoria-documents-1", 21);
    for (const QByteArray &nom : {QByteArray("=confirme-1"), QByteArray("=confirme-2"), QFile::encodeName(m_petit)})
        demande += nom + '\0';
    enCours.write(demande + '\0');
    QByteArray reponse;
    QTRY_COMPARE(reponse += enCours.readAll(), QByteArray("ok\n"));

    m_serveurX.terminate();
    QVERIFY(m_serveurX.waitForFinished(30000));
    QCOMPARE(attendsLigne(programme, QStringLiteral("tenue")), QStringLiteral("tenue"));
    // The display is gone: the launch opens its files where it can.
    QProcess second;
    demarre(second, {QStringLiteral("--lancement"), m_petit}, m_env);
    // Told that its files were taken, it would have ended by now.
    QVERIFY(!second.waitForFinished(3000));
    programme.write("\n");
    QVERIFY(programme.waitForFinished(60000));
    QCOMPARE(programme.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programme.exitCode(), 1); // Qt's status for a display gone
    QTRY_COMPARE(reponse += enCours.readAll(), QByteArray("ok\nfin\n"));

    QVERIFY(second.waitForFinished(60000));
    QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
             second.readAllStandardError().constData());
    QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()).trimmed(),
             QStringLiteral("ouvert\tpetit.tra")); // and no message
    Compte relu;
    QVERIFY(Stockage::lisCompte(m_compte, relu).ok());
    QCOMPARE(relu.ListOperation.cellule(0, 3), kModifie);
}

int main(int argc, char **argv)
{
    if (argc == 4 && qstrcmp(argv[1], "--programme") == 0)
        return programme(argv[0], argv[3], argv[2]);
    if (argc == 3 && qstrcmp(argv[1], "--lancement") == 0)
        return lancement(argv[0], argv[2]);
    QCoreApplication app(argc, argv);
    TestLancementX11 t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_lancementx11.moc"
