// What the end of a run keeps: the settings written by the preferences' OK
// and by the quit, said when they cannot be; and a session that ends by a
// signal (a logout, a shutdown, a terminal closed) kept as a quit that asks
// nothing would keep it.
// Its own main: the in-process tests run on the program's application
// object; for the signals the program itself is launched (as main()
// launches it) in a child process, which changes a preference and two
// accounts and then waits for the signal.
#include "apropos.h"
#include "capplication.h"
#include "compte.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "interaction.h"
#include "lancement.h"
#include "menu.h"
#include "montage.h"
#include "mstockage.h"
#include "preferences.h"
#include "prefs.h"
#include "reglages.h"
#include "stockage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kModifie = QStringLiteral("Changé pendant la session");

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The preferences window's autosave ticked as asked, then OK.
void reglePreferences(QWidget *devant, bool sauvegardeAuto)
{
    Menu::choisit("OptPrefs", devant);
    Preferences *p = Preferences::instance();
    p->findChild<QCheckBox *>(QStringLiteral("cbSaveAuto"))->setChecked(sauvegardeAuto);
    QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("ButtonOK")), Qt::LeftButton);
}

// The child's run, once its account is open: autosave set in the
// preferences (OK), the preferences window opened again and moved (its
// frame written only at the end), the account changed, and an untitled
// account changed too; with `question`, the account's close question is
// then left up, unanswered. Then it says so, with the frame the end must
// write.
void sessionDeLEnfant(bool sauvegardeAuto, bool question)
{
    Fenetre1 *compte = Capplication::fenetresCompte().value(0);
    if (!compte) {
        std::fputs("pas de compte\n", stdout);
        std::fflush(stdout);
        return;
    }
    reglePreferences(compte, sauvegardeAuto);
    Menu::choisit("OptPrefs", compte);
    Preferences *p = Preferences::instance();
    p->move(p->pos() + QPoint(37, 23));
    compte->compte()->ListOperation.setCellule(0, 3, kModifie);
    compte->compte()->bmodif = true;
    Fenetre1 *sansTitre = App()->NewDoc();
    sansTitre->compte()->ListOperation.ajouteLignes({{" ", "02/01/2024", "Carte", "Sans titre", "Divers", "2,00", ""}});
    sansTitre->compte()->bmodif = true;
    // The move reaches the window through the platform: the line goes once
    // it is in.
    const auto pret = [] {
        std::printf("pret %d %d\n", gPrefsTop, gPrefsLeft);
        std::fflush(stdout);
    };
    QTimer::singleShot(300, qApp, [pret, question, fenetre = QPointer<Fenetre1>(compte)] {
        if (!question || !fenetre) {
            pret();
            return;
        }
        // Said from inside the question's own wait.
        QTimer::singleShot(200, qApp, pret);
        fenetre->close();
    });
}

} // namespace

class TestFinSession : public QObject
{
    Q_OBJECT
public:
    explicit TestFinSession(const QString &config) : m_config(config) {}

private slots:
    void initTestCase()
    {
        apropos::fixeDelai(100);
        App()->demarre({});
        QTRY_VERIFY(App()->fenetreMenu()->isVisible());
    }
    void init()
    {
        InitialiseReglages();
        InstalleReglagesParDefaut();
        Interaction::videReponses();
    }
    void cleanup()
    {
        Interaction::videReponses();
        if (ErreurWindow::existe())
            ErreurWindow::instance()->hide();
    }
    void reglagesEcritsAuOK();
    void signalRecu_data();
    void signalRecu();
    void reglagesImpossibles_data();
    void reglagesImpossibles(); // last: its "Quitter" row ends the application

private:
    QString m_config;
};

// The preferences' OK writes the settings at once, not only the quit.
void TestFinSession::reglagesEcritsAuOK()
{
    QFile::remove(Prefs::chemin());
    reglePreferences(App()->fenetreMenu(), true);
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    gSauvegardeAuto = false;
    Prefs::LecturePrefs(contenu(Prefs::chemin()));
    QVERIFY(gSauvegardeAuto);
}

void TestFinSession::signalRecu_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("sauvegardeAuto");
    QTest::addColumn<bool>("question");
    QTest::addColumn<bool>("autreProgramme"); // the account file replaced meanwhile
    QTest::newRow("SIGTERM") << int(SIGTERM) << true << false << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << true << false << false;
    QTest::newRow("SIGINT") << int(SIGINT) << true << false << false;
    QTest::newRow("SIGTERM, sans sauvegarde automatique") << int(SIGTERM) << false << false << false;
    QTest::newRow("SIGTERM pendant la question de fermeture") << int(SIGTERM) << true << true << false;
    QTest::newRow("SIGTERM, fichier remplacé par un autre programme") << int(SIGTERM) << true << false << true;
    // 0: the X server the program draws on goes away (Xvfb ended).
    QTest::newRow("serveur X disparu") << 0 << true << false << false;
}

// The program, sent a signal (or its X server gone) while it runs with a
// preference changed (the preferences window moved since its OK), an account
// changed and an untitled account changed: it ends, asking nothing; the
// settings file holds the preference; the account is saved when the
// autosave is on and left as it was when it is off, or when another
// program replaced its file meanwhile (said on the error output, naming it).
void TestFinSession::signalRecu()
{
    QFETCH(int, signal);
    QFETCH(bool, sauvegardeAuto);
    QFETCH(bool, question);
    QFETCH(bool, autreProgramme);
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    QVERIFY(QDir(maison.path()).mkpath(QStringLiteral("run")));
    QFile::setPermissions(maison.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                      | QFileDevice::ExeOwner);
    const QString compte = maison.filePath(QStringLiteral("compte.tra"));
    {
        Compte c;
        c.ListOperation.ajouteLignes({{" ", "01/01/2024", "Carte", "Pain", "Divers", "1,20", ""}});
        QVERIFY(Stockage::enregistreCompte(compte, c).ok());
    }
    const QByteArray avant = contenu(compte);

    QProcess programme;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An X server of the test's own, on the first free display it finds.
    QProcess serveurX;
    const auto finX = qScopeGuard([&serveurX] {
        serveurX.kill();
        serveurX.waitForFinished();
    });
    if (signal == 0) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("no Xvfb here (Debian package xvfb)");
        serveurX.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
        QVERIFY(serveurX.waitForStarted());
        QByteArray numero;
        QTRY_VERIFY_WITH_TIMEOUT((numero += serveurX.readAllStandardOutput()).contains('\n'), 30000);
        env.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(numero.trimmed()));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }
    env.insert(QStringLiteral("HOME"), maison.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), maison.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), maison.filePath(QStringLiteral("run")));
    programme.setProcessEnvironment(env);
    programme.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--programme"),
                     QString::number(int(sauvegardeAuto)) + (question ? QStringLiteral("q") : QString()), compte});
    QVERIFY(programme.waitForStarted());
    const auto fin = qScopeGuard([&programme] {
        if (programme.state() != QProcess::NotRunning) {
            programme.kill();
            programme.waitForFinished();
        }
    });
    QByteArray sortie;
    QTRY_VERIFY_WITH_TIMEOUT((sortie += programme.readAllStandardOutput()).contains('\n'), 30000);
    const QStringList pret = QString::fromUtf8(sortie).trimmed().split(QLatin1Char(' '));
    QCOMPARE(pret.value(0), QStringLiteral("pret"));
    QByteArray autre;
    if (autreProgramme) {
        // As a synchronised folder does it: a new file renamed over the account.
        autre = QByteArray(avant).replace("Pain", "PAIN");
        QFile n(compte + QStringLiteral(".sync-tmp"));
        QVERIFY(n.open(QIODevice::WriteOnly));
        QCOMPARE(n.write(autre), autre.size());
        n.close();
        QCOMPARE(::rename(QFile::encodeName(n.fileName()).constData(), QFile::encodeName(compte).constData()), 0);
    }

    if (signal == 0) {
        serveurX.terminate();
        QVERIFY(serveurX.waitForFinished(30000));
    } else {
        QCOMPARE(::kill(programme.processId(), signal), 0);
    }
    QVERIFY(programme.waitForFinished(30000));
    const QByteArray erreurs = programme.readAllStandardError();
    QVERIFY2(programme.exitStatus() == QProcess::NormalExit, erreurs.constData());
    // A program whose display is gone ends with Qt's status for it, 1.
    QCOMPARE(programme.exitCode(), signal == 0 ? 1 : 128 + signal);

    // The settings: the autosave as OK set it, the frame as moved since.
    InitialiseReglages();
    Prefs::LecturePrefs(contenu(maison.filePath(QStringLiteral("config/Tresoria/Tresoria prefs"))));
    QCOMPARE(gSauvegardeAuto, sauvegardeAuto);
    QCOMPARE(gPrefsTop, pret.value(1).toInt());
    QCOMPARE(gPrefsLeft, pret.value(2).toInt());
    // The account: saved as the autosave would, or left as it was.
    if (autreProgramme) {
        QCOMPARE(contenu(compte), autre);
        QVERIFY2(QString::fromLocal8Bit(erreurs).contains(
                     mStockage::EcritureImpossible().arg(QStringLiteral("compte.tra"), mStockage::RaisonModifieAilleurs())),
                 erreurs.constData());
    } else if (sauvegardeAuto) {
        Compte relu;
        QVERIFY(Stockage::lisCompte(compte, relu).ok());
        QCOMPARE(relu.ListOperation.cellule(0, 3), kModifie);
    } else {
        QCOMPARE(contenu(compte), avant);
    }
    // Nothing else written: the untitled account has no file to go to.
    QCOMPARE(QDir(maison.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("compte.tra")});
}

void TestFinSession::reglagesImpossibles_data()
{
    QTest::addColumn<bool>("parQuitter");
    QTest::newRow("OK des préférences") << false;
    QTest::newRow("Quitter") << true;
}

// A settings folder that refuses the file (mounted read-only for root, whom
// permission bits do not stop; closed to writing for anyone else): the OK
// and the quit say so, naming the folder and the reason; the quit ends only
// once the message is read.
void TestFinSession::reglagesImpossibles()
{
    QFETCH(bool, parQuitter);
    const QString dossier = QFileInfo(Prefs::chemin()).absolutePath();
    QVERIFY(QDir().mkpath(dossier));
    const QByteArray dossierLocal = QFile::encodeName(dossier);
    const auto rouvre = qScopeGuard([&] { ::chmod(dossierLocal.constData(), 0755); });
    MontageDeTest montage;
    QString raison = mStockage::RaisonAccesRefuse();
    if (::geteuid() == 0) {
        if (!montage.monte(dossier, dossier))
            QSKIP(qPrintable(montage.refus()));
        QVERIFY(montage.lectureSeule(true));
        raison = mStockage::RaisonLectureSeule();
    } else {
        QCOMPARE(::chmod(dossierLocal.constData(), 0555), 0);
    }
    const QString message =
        QStringLiteral("Les réglages n'ont pu être enregistrés dans le dossier « %1 » (%2).").arg(dossier, raison);
    if (!parQuitter) {
        reglePreferences(App()->fenetreMenu(), true);
        QCOMPARE(Interaction::erreursAffichees(), QStringList{message});
        // Still up once the closed preferences window is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(ErreurWindow::existe() && ErreurWindow::instance()->isVisible());
        return;
    }
    QSignalSpy fin(App(), &QCoreApplication::aboutToQuit);
    QVERIFY(App()->Quitte());
    QCOMPARE(Interaction::erreursAffichees(), QStringList{message});
    QVERIFY(ErreurWindow::instance()->isVisible());
    QTest::mouseClick(ErreurWindow::instance()->findChild<QPushButton *>(QStringLiteral("PushButton1")),
                      Qt::LeftButton);
    QVERIFY(!ErreurWindow::instance()->isVisible());
}

int main(int argc, char **argv)
{
    // The program itself, for signalRecu: its account on the command line,
    // before it the autosave to set in its preferences ("1" or "0"),
    // followed by "q" to leave the close question up.
    if (argc == 4 && qstrcmp(argv[1], "--programme") == 0) {
        const bool sauvegardeAuto = argv[2][0] == '1';
        const bool question = argv[2][0] != '\0' && argv[2][1] == 'q';
        char *arguments[] = {argv[0], argv[3], nullptr};
        int n = 2;
        return lanceTresoria(n, arguments, [sauvegardeAuto, question](Capplication &app) {
            QTimer::singleShot(0, &app, [sauvegardeAuto, question] { sessionDeLEnfant(sauvegardeAuto, question); });
        });
    }
    // Settings go to a folder of the test's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    InitialiseReglages();
    Capplication app(argc, argv);
    TestFinSession t(config.path());
    return QTest::qExec(&t, argc, argv);
}

#include "test_finsession.moc"
