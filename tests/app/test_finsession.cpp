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
#include "comptes.h"
#include "disque.h"
#include "erreurwindow.h"
#include "fichiercompte.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "interruption.h"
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
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QLabel>
#include <QPoint>
#include <QRandomGenerator>
#include <QRect>
#include <QScreen>
#include <QPushButton>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <functional>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kModifie = QStringLiteral("Changé pendant la session");
// An account whose reading takes long enough that the end of the program
// stands well apart from it.
constexpr int kOperationsLecture = 2000000;
constexpr int kAnnees = 20;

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

// The child steered by lines on its standard input, once its account is
// open: "s" changes the account and saves it as Ctrl+S does, the question
// whether to replace another program's file answered "Remplacer", and
// says "ecrit" with the questions asked once the write has ended; "m"
// changes it, says "modifie", and leaves the change to the session's end.
void pilotageDeLEnfant()
{
    auto *notifieur = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(notifieur, &QSocketNotifier::activated, qApp, [notifieur] {
        static QByteArray recu;
        static int enregistrements = 0;
        char tampon[256];
        const ssize_t lu = ::read(STDIN_FILENO, tampon, sizeof tampon);
        if (lu <= 0) {
            notifieur->setEnabled(false);
            return;
        }
        recu.append(tampon, lu);
        for (qsizetype fin = recu.indexOf('\n'); fin >= 0; fin = recu.indexOf('\n')) {
            const QByteArray ordre = recu.left(fin);
            recu.remove(0, fin + 1);
            // The account's window, not the untitled one.
            Fenetre1 *fenetre = nullptr;
            for (Fenetre1 *f : Capplication::fenetresCompte())
                if (!f->myFile.isEmpty())
                    fenetre = f;
            if (!fenetre)
                continue;
            Compte *compte = fenetre->compte();
            if (ordre == "m") {
                compte->ListOperation.setCellule(0, 3, QStringLiteral("Fin de session"));
                compte->bmodif = true;
                std::printf("modifie\n");
            } else if (ordre == "s") {
                compte->ListOperation.setCellule(0, 3, QStringLiteral("Enregistré %1").arg(++enregistrements));
                compte->bmodif = true;
                Interaction::videReponses();
                // Another user's process swapping the names can make every
                // write find a file other than the one asked about, and ask
                // again: past a few answers the save is left, as a person
                // tired of the question would, and no question is ever left
                // up for nobody to answer.
                for (int i = 0; i < 20; ++i)
                    Interaction::pousseReponse(QStringLiteral("Replace"));
                for (int i = 0; i < 2000; ++i)
                    Interaction::pousseReponse(QStringLiteral("Cancel"));
                Menu::choisit(QStringLiteral("FileSave"), fenetre);
                // A write refused at its last look asks from the event loop,
                // and writes again once answered.
                for (int i = 0; i < 1000 && (compte->bmodif || Stockage::ecritureEnCours(compte)); ++i) {
                    Stockage::attendsEcritures(compte);
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                std::printf("ecrit %s\n", Interaction::questionsPosees().join(QLatin1Char(',')).toUtf8().constData());
            }
            std::fflush(stdout);
        }
    });
}

// Sends the child an order and gives back the line it answers.
QByteArray ordonne(QProcess &programme, const QByteArray &ordre)
{
    programme.write(ordre + '\n');
    QByteArray ligne;
    while (!ligne.contains('\n') && (programme.bytesAvailable() > 0 || programme.waitForReadyRead(60000)))
        ligne += programme.readAllStandardOutput();
    return ligne.trimmed();
}

// What a launch of the program saw at start: the count of categories read,
// the first of them, and each message shown.
struct Demarrage {
    int categories = -1;
    QString premiere;
    QStringList messages;
    // Of those messages, how many passed the screen's available area or had
    // their OK off it.
    int horsEcran = -1;
    QByteArray erreurs; // the standard error
};

// The program launched as main() launches it, in `dossier` with `env`
// (HOME, XDG_CONFIG_HOME...), on `compte` when given: it says what its
// start-up gave (each message as its window showed it, read with OK), then
// "Quitter" is chosen in its menu.
Demarrage lanceEtQuitte(const QProcessEnvironment &env, const QString &dossier, const QString &compte = QString())
{
    Demarrage d;
    QProcess programme;
    programme.setProcessEnvironment(env);
    programme.setWorkingDirectory(dossier);
    QStringList arguments{QStringLiteral("--lancement")};
    if (!compte.isEmpty())
        arguments << compte;
    programme.start(QCoreApplication::applicationFilePath(), arguments);
    if (!programme.waitForFinished(60000)) {
        programme.kill();
        programme.waitForFinished();
        return d;
    }
    d.erreurs = programme.readAllStandardError();
    const QList<QByteArray> lignes = programme.readAllStandardOutput().split('\n');
    for (const QByteArray &l : lignes) {
        if (l.startsWith("hors\t"))
            d.horsEcran = l.mid(5).toInt();
        if (!l.startsWith("pret\t"))
            continue;
        const QStringList champs = QString::fromUtf8(l).split(QLatin1Char('\t'));
        d.categories = champs.value(1).toInt();
        d.premiere = champs.value(2);
        d.messages = champs.mid(3);
        for (QString &m : d.messages)
            m.replace(QChar(0x2028), QLatin1Char('\n'));
    }
    if (programme.exitStatus() != QProcess::NormalExit || programme.exitCode() != 0)
        d.categories = -2;
    return d;
}

// An environment of the test's own: HOME in `maison`, its run folder made.
QProcessEnvironment environnementDans(const QTemporaryDir &maison)
{
    QDir(maison.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(maison.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), maison.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), maison.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), maison.filePath(QStringLiteral("run")));
    return env;
}

void ecris(const QString &chemin, const QByteArray &octets)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), qint64(octets.size()));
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
    void reglagesEndommages_data();
    void reglagesEndommages();
    void configurationRelative();
    void signalPendantLaPreparationDesSons();
    void signalPendantLaLecture();
    void copieAPartFermee_data();
    void copieAPartFermee();
    void accesDesEnregistrements_data();
    void accesDesEnregistrements();
    void releveAPartEndommage_data();
    void releveAPartEndommage();
    void releveAPartRaisons_data();
    void releveAPartRaisons();
    void signalDesLeDebut_data();
    void signalDesLeDebut();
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
    // The user's logging rules: an environment variable and its value
    // (QT_LOGGING_CONF: the value is the file's content).
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("regles");
    // The account file changed by another program meanwhile: 0 not, 1 a
    // new file renamed over it, 2 rewritten in place, 3 rewritten in place
    // and its folder then closed to writing (mounted read-only), 4 the
    // settings' folder closed too, 5 a new file renamed over it while the
    // end's save is written, as it is looked at for the last time. Or the
    // file left as it is, its save refused: 6 its folder closed to writing,
    // 7 its disk full, 8 a folder put at its name.
    QTest::addColumn<int>("autreProgramme");
    // A file of the name the changes would be kept under is there already.
    QTest::addColumn<bool>("nomPris");
    QTest::newRow("SIGTERM") << int(SIGTERM) << true << false << QString() << QString() << 0 << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << true << false << QString() << QString() << 0 << false;
    QTest::newRow("SIGINT") << int(SIGINT) << true << false << QString() << QString() << 0 << false;
    QTest::newRow("SIGTERM, sans sauvegarde automatique")
        << int(SIGTERM) << false << false << QString() << QString() << 0 << false;
    QTest::newRow("SIGTERM pendant la question de fermeture")
        << int(SIGTERM) << true << true << QString() << QString() << 0 << false;
    QTest::newRow("SIGTERM, fichier remplacé par un autre programme")
        << int(SIGTERM) << true << false << QString() << QString() << 1 << false;
    QTest::newRow("SIGTERM, fichier réécrit sur place par un autre programme, nom déjà pris")
        << int(SIGTERM) << true << false << QString() << QString() << 2 << true;
    QTest::newRow("SIGTERM, fichier réécrit sur place, son dossier fermé à l'écriture")
        << int(SIGTERM) << true << false << QString() << QString() << 3 << false;
    QTest::newRow("SIGTERM, fichier réécrit sur place, son dossier et celui des réglages fermés à l'écriture")
        << int(SIGTERM) << true << false << QString() << QString() << 4 << false;
    QTest::newRow("SIGTERM, fichier remplacé au dernier regard de l'enregistrement")
        << int(SIGTERM) << true << false << QString() << QString() << 5 << false;
    QTest::newRow("SIGTERM, fichier remplacé, sans sauvegarde automatique")
        << int(SIGTERM) << false << false << QString() << QString() << 1 << false;
    QTest::newRow("SIGTERM, dossier du compte fermé à l'écriture")
        << int(SIGTERM) << true << false << QString() << QString() << 6 << false;
    QTest::newRow("SIGTERM, disque du compte plein")
        << int(SIGTERM) << true << false << QString() << QString() << 7 << false;
    QTest::newRow("SIGTERM, un dossier mis au nom du compte")
        << int(SIGTERM) << true << false << QString() << QString() << 8 << false;
    // 0: the X server the program draws on goes away (Xvfb ended).
    QTest::newRow("serveur X disparu") << 0 << true << false << QString() << QString() << 0 << false;
    QTest::newRow("serveur X disparu, fichier réécrit sur place par un autre programme")
        << 0 << true << false << QString() << QString() << 2 << false;
    // Qt says so in a warning: rules that silence warnings silence it in
    // the output, not for the program.
    QTest::newRow("serveur X disparu, avertissements coupés (QT_LOGGING_RULES)")
        << 0 << true << false << QStringLiteral("QT_LOGGING_RULES") << QStringLiteral("default.warning=false") << 0
        << false;
    QTest::newRow("serveur X disparu, tout coupé (QT_LOGGING_CONF)")
        << 0 << true << false << QStringLiteral("QT_LOGGING_CONF") << QStringLiteral("[Rules]\n*=false\n") << 0
        << false;
}

// The program, sent a signal (or its X server gone) while it runs with a
// preference changed (the preferences window moved since its OK), an account
// changed and an untitled account changed: it ends, asking nothing; the
// settings file holds the preference; the account is saved when the
// autosave is on and left as it was when it is off. When another program
// changed its file meanwhile, that file stays, and the changes the autosave
// would have written go whole into a new file beside it, never over one
// there: said on the error output, naming both, and by the next launch.
void TestFinSession::signalRecu()
{
    QFETCH(int, signal);
    QFETCH(bool, sauvegardeAuto);
    QFETCH(bool, question);
    QFETCH(QString, journal);
    QFETCH(QString, regles);
    QFETCH(int, autreProgramme);
    QFETCH(bool, nomPris);
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    QVERIFY(QDir(maison.path()).mkpath(QStringLiteral("run")));
    QFile::setPermissions(maison.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                      | QFileDevice::ExeOwner);
    const bool dossierFerme = autreProgramme == 3 || autreProgramme == 4 || autreProgramme == 6;
    const bool disquePlein = autreProgramme == 7;
    const bool reglagesFermes = autreProgramme == 4;
    const QString dossierReglages = maison.filePath(QStringLiteral("config/Tresoria"));
    const QString dossierCompte =
        dossierFerme || disquePlein ? maison.filePath(QStringLiteral("comptes")) : maison.path();
    QVERIFY(QDir().mkpath(dossierCompte));
    MontageDeTest montage;
    if (dossierFerme && !montage.monte(dossierCompte, dossierCompte))
        QSKIP(qPrintable(montage.refus()));
    if (disquePlein && !montage.monteTmpfs(dossierCompte, qint64(1) << 20))
        QSKIP(qPrintable(montage.refus()));
    MontageDeTest montageReglages;
    if (reglagesFermes && (!QDir().mkpath(dossierReglages) || !montageReglages.monte(dossierReglages, dossierReglages)))
        QSKIP(qPrintable(montageReglages.refus()));
    const QString compte = dossierCompte + QStringLiteral("/compte.tra");
    {
        Compte c;
        c.ListOperation.ajouteLignes({{" ", "01/01/2024", "Carte", "Pain", "Divers", "1,20", ""}});
        QVERIFY(Stockage::enregistreCompte(compte, c).ok());
    }
    QCOMPARE(::chmod(QFile::encodeName(compte).constData(), 0640), 0);
    const QByteArray avant = contenu(compte);
    // The day is the child's fixed one. Where the account's folder refuses
    // the file, it goes to the settings' folder.
    const QString dossierGarde =
        dossierFerme || disquePlein ? maison.filePath(QStringLiteral("config/Tresoria")) : dossierCompte;
    const QString aPart = dossierGarde + QStringLiteral("/compte (modifications du 15-12-2026).tra");
    const QString garde =
        nomPris ? dossierGarde + QStringLiteral("/compte (modifications du 15-12-2026, 2).tra") : aPart;
    if (nomPris)
        ecris(aPart, "à garder");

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
    if (journal == QLatin1String("QT_LOGGING_CONF")) {
        ecris(maison.filePath(QStringLiteral("run/journal.ini")), regles.toUtf8());
        env.insert(journal, maison.filePath(QStringLiteral("run/journal.ini")));
    } else if (!journal.isEmpty()) {
        env.insert(journal, regles);
    }
    // The other program's file, made now, put in place by the child as its
    // end's save looks at the account's for the last time.
    QByteArray autre;
    if (autreProgramme == 5) {
        autre = QByteArray(avant).replace("Pain", "PAIN");
        const QString n = compte + QStringLiteral(".sync-tmp");
        ecris(n, autre);
        QCOMPARE(::chmod(QFile::encodeName(n).constData(), 0600), 0);
        env.insert(QStringLiteral("TRESORIA_ESSAI_DERNIER_REGARD"), n);
    }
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
    if (autreProgramme == 1) {
        // As a synchronised folder does it: a new file renamed over the account.
        autre = QByteArray(avant).replace("Pain", "PAIN");
        QFile n(compte + QStringLiteral(".sync-tmp"));
        QVERIFY(n.open(QIODevice::WriteOnly));
        QCOMPARE(n.write(autre), autre.size());
        n.close();
        QCOMPARE(::chmod(QFile::encodeName(n.fileName()).constData(), 0600), 0);
        QCOMPARE(::rename(QFile::encodeName(n.fileName()).constData(), QFile::encodeName(compte).constData()), 0);
    } else if (autreProgramme >= 2 && autreProgramme <= 4) {
        // As an editor does it: the same file written over.
        autre = QByteArray(avant).replace("Pain", "Pain complet");
        QFile n(compte);
        QVERIFY(n.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(n.write(autre), autre.size());
        n.close();
        QCOMPARE(::chmod(QFile::encodeName(compte).constData(), 0600), 0);
        if (dossierFerme)
            QVERIFY(montage.lectureSeule(true));
        if (reglagesFermes)
            QVERIFY(montageReglages.lectureSeule(true));
    } else if (autreProgramme == 6) {
        autre = avant;
        QVERIFY(montage.lectureSeule(true));
    } else if (disquePlein) {
        // Filled to its last page.
        autre = avant;
        const int fd = ::open(QFile::encodeName(dossierCompte + QStringLiteral("/plein")).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray page(4096, 'x');
        while (::write(fd, page.constData(), page.size()) > 0) {
        }
        QCOMPARE(errno, ENOSPC);
        ::close(fd);
    } else if (autreProgramme == 8) {
        autre.clear();
        QVERIFY(QFile::remove(compte));
        QVERIFY(QDir().mkdir(compte));
    }
    // Why the account's file is left as it is, as the end's save says it,
    // and as the next launch does.
    QString raison = mStockage::RaisonModifieAilleurs();
    QString annonce = mStockage::ModificationsConservees().arg(compte, garde);
    if (autreProgramme == 6) {
        raison = mStockage::RaisonLectureSeule();
        annonce = mStockage::ModificationsConserveesEcritureRefusee().arg(compte, garde, raison);
    } else if (disquePlein) {
        raison = mStockage::RaisonDisquePlein();
        annonce = mStockage::ModificationsConserveesDisquePlein().arg(compte, garde);
    } else if (autreProgramme == 8) {
        raison = mStockage::PasUnFichierOrdinaire();
        annonce = mStockage::ModificationsConserveesPasUnFichier().arg(compte, garde);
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
    // Qt's warning printed where the rules let it be, and only there.
    if (signal == 0)
        QCOMPARE(erreurs.contains("The X11 connection broke"), journal.isEmpty());

    // The settings: the autosave as OK set it, the frame as moved since.
    InitialiseReglages();
    Prefs::LecturePrefs(contenu(maison.filePath(QStringLiteral("config/Tresoria/Tresoria prefs"))));
    QCOMPARE(gSauvegardeAuto, sauvegardeAuto);
    if (!reglagesFermes) {
        QCOMPARE(gPrefsTop, pret.value(1).toInt());
        QCOMPARE(gPrefsLeft, pret.value(2).toInt());
    }
    // The account: saved as the autosave would, or left as it was.
    QStringList fichiers{QStringLiteral("compte.tra")};
    if (reglagesFermes) {
        // Kept nowhere: said so, naming both folders' reasons, and no file
        // made anywhere.
        QCOMPARE(contenu(compte), autre);
        const QString dit = QString::fromLocal8Bit(erreurs);
        const QString raison = mStockage::RaisonLectureSeule();
        QVERIFY2(dit.contains(mStockage::ModificationsPerdues().arg(compte, raison, dossierReglages, raison)),
                 erreurs.constData());
        QVERIFY2(!dit.contains(mStockage::ModificationsConserveesA().arg(compte, garde)), erreurs.constData());
        QCOMPARE(QDir(dossierReglages).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("Tresoria prefs")});
    } else if (autreProgramme && sauvegardeAuto) {
        QCOMPARE(contenu(compte), autre);
        const QString dit = QString::fromLocal8Bit(erreurs);
        QVERIFY2(dit.contains(mStockage::EcritureImpossible().arg(QStringLiteral("compte.tra"), raison)),
                 erreurs.constData());
        QVERIFY2(dit.contains(mStockage::ModificationsConserveesA().arg(compte, garde)), erreurs.constData());
        // The changes whole in a file of their own, as open to others as
        // the account's file was when it was read, whatever the other
        // program's file allows; a file of that name before left as it was.
        Compte relu;
        QVERIFY(Stockage::lisCompte(garde, relu).ok());
        QCOMPARE(relu.ListOperation.cellule(0, 3), kModifie);
        struct stat modeGarde, modeCompte;
        QCOMPARE(::stat(QFile::encodeName(garde).constData(), &modeGarde), 0);
        QCOMPARE(::stat(QFile::encodeName(compte).constData(), &modeCompte), 0);
        QCOMPARE(modeGarde.st_mode & 07777, mode_t(0640));
        // The other program's file as it made it.
        if (autreProgramme <= 5)
            QCOMPARE(modeCompte.st_mode & 07777, mode_t(0600));
        if (nomPris)
            QCOMPARE(contenu(aPart), QByteArray("à garder"));
        if (!dossierFerme && !disquePlein)
            fichiers << QFileInfo(aPart).fileName() << QFileInfo(garde).fileName();
        if (disquePlein)
            fichiers << QStringLiteral("plein");
        if (autreProgramme == 8)
            fichiers.removeOne(QStringLiteral("compte.tra"));
        // The next launch says so, naming both and why, on its error output
        // too, and once only.
        const Demarrage d = lanceEtQuitte(environnementDans(maison), maison.path());
        QCOMPARE(d.messages, QStringList{annonce});
        QVERIFY2(QString::fromLocal8Bit(d.erreurs).contains(annonce), d.erreurs.constData());
        QCOMPARE(lanceEtQuitte(environnementDans(maison), maison.path()).messages, QStringList());
    } else if (autreProgramme) {
        QCOMPARE(contenu(compte), autre);
    } else if (sauvegardeAuto) {
        Compte relu;
        QVERIFY(Stockage::lisCompte(compte, relu).ok());
        QCOMPARE(relu.ListOperation.cellule(0, 3), kModifie);
    } else {
        QCOMPARE(contenu(compte), avant);
    }
    // Nothing else written: the untitled account has no file to go to.
    fichiers.removeDuplicates();
    fichiers.sort();
    QStringList la = QDir(dossierCompte).entryList(QDir::Files | QDir::Hidden);
    la.sort();
    QCOMPARE(la, fichiers);
}

void TestFinSession::reglagesEndommages_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("copiesAvant"); // kept from earlier launches
    QTest::addColumn<bool>("endommage");
    QTest::addColumn<int>("categories");
    // A launch on an account that cannot be opened: its message first.
    QTest::addColumn<bool>("surUnCompteAbsent");
    const QByteArray hasard("\x8f\x03\xd1\x00\xfe\x7fZq\x91\xc3(\x00\x00\xb7\x1e\n\xe9\x88\x10*\r\x04\x9a", 23);
    QTest::newRow("octets au hasard") << hasard << 0 << true << 11 << false;
    QTest::newRow("octets au hasard, deux copies gardées avant") << hasard << 2 << true << 11 << false;
    QTest::newRow("octets au hasard, lancé sur un compte absent") << hasard << 0 << true << 11 << true;
    QTest::newRow("des zéros (écriture coupée)") << QByteArray(4096, '\0') << 0 << true << 11 << false;
    QTest::newRow("un autre document") << QByteArray("Relevé de compte\n1\n") << 0 << true << 11 << false;
    // What reads without a word, as it always did.
    QTest::newRow("vide") << QByteArray() << 0 << false << 0 << false;
    QTest::newRow("lignes vides") << QByteArray(" \n\r\n") << 0 << false << 0 << false;
    QTest::newRow("310") << QByteArray("310\n2\nA\nB\n0\n0\n") << 0 << false << 2 << false;
    QTest::newRow("310 marqué par un éditeur")
        << QByteArray("\xEF\xBB\xBF" "310\n2\nA\nB\n0\n0\n") << 0 << false << 2 << false;
    QTest::newRow("300: le compte négatif") << QByteArray("-1\r\nA\r\n") << 0 << false << 1 << false;
    QTest::newRow("100: Mac OS Roman, fins CR") << QByteArray("2\rD\x8Epense\rNo\x91l\r") << 0 << false << 2 << false;
    QTest::newRow("abîmé après sa première ligne")
        << QByteArray("310\n2\nA\n\xff\xfe\x00\x01z\n", 14) + QByteArray(64, '\0') << 0 << false << 2 << false;
}

// A settings file that holds no settings: the launch says so, naming it and
// the name it is kept under beside it (never one kept before); the program
// runs with the first-run values, and "Quitter" writes them in its place.
// One that reads, damaged or not, reads as it always did, without a word.
void TestFinSession::reglagesEndommages()
{
    QFETCH(QByteArray, octets);
    QFETCH(int, copiesAvant);
    QFETCH(bool, endommage);
    QFETCH(int, categories);
    QFETCH(bool, surUnCompteAbsent);
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    const QString dossier = maison.filePath(QStringLiteral("config/Tresoria"));
    const QString reglages = dossier + QStringLiteral("/Tresoria prefs");
    ecris(reglages, octets);
    QStringList avant{QStringLiteral("Tresoria prefs")};
    for (int i = 1; i <= copiesAvant; ++i) {
        avant << (i == 1 ? QStringLiteral("Tresoria prefs (endommagé)")
                         : QStringLiteral("Tresoria prefs (endommagé %1)").arg(i));
        ecris(dossier + QLatin1Char('/') + avant.last(), "copie " + QByteArray::number(i));
    }

    const Demarrage d = lanceEtQuitte(environnementDans(maison), maison.path(),
                                      surUnCompteAbsent ? maison.filePath(QStringLiteral("absent.tra")) : QString());
    QCOMPARE(d.categories, categories);
    QStringList apres = avant;
    // The account's refusal comes first, whatever its words; the settings'
    // message once it is read.
    QStringList messages = d.messages;
    if (surUnCompteAbsent)
        QVERIFY2(!messages.isEmpty() && messages.takeFirst().contains(QLatin1String("absent.tra")),
                 qPrintable(d.messages.join(QLatin1Char('\n'))));
    if (endommage) {
        const QString garde = copiesAvant == 0 ? QStringLiteral("Tresoria prefs (endommagé)")
                                               : QStringLiteral("Tresoria prefs (endommagé %1)").arg(copiesAvant + 1);
        QCOMPARE(messages, QStringList{QStringLiteral("Le fichier « %1 » ne contient pas de réglages : les réglages "
                                                      "de départ le remplaceront, et il est conservé sous le nom « %2 ».")
                                           .arg(reglages, garde)});
        QCOMPARE(contenu(dossier + QLatin1Char('/') + garde), octets);
        apres << garde;
        // "Quitter" wrote the first-run values in its place.
        InitialiseReglages();
        Prefs::LecturePrefs(contenu(reglages));
        QCOMPARE(gNbCategories, 11);
    } else {
        QCOMPARE(messages, QStringList());
    }
    for (int i = 1; i <= copiesAvant; ++i)
        QCOMPARE(contenu(dossier + QLatin1Char('/') + avant.at(i)), "copie " + QByteArray::number(i));
    apres.sort();
    QStringList la = QDir(dossier).entryList(QDir::Files | QDir::Hidden);
    la.sort();
    QCOMPARE(la, apres);
}

// A relative XDG_CONFIG_HOME is no configuration folder: the settings are
// read from and written to ~/.config, never a folder of the working one.
void TestFinSession::configurationRelative()
{
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    const QString reglages = maison.filePath(QStringLiteral(".config/Tresoria/Tresoria prefs"));
    ecris(reglages, "310\n1\nDepuis la maison\n");
    const QString travail = maison.filePath(QStringLiteral("travail"));
    QVERIFY(QDir().mkpath(travail));
    QProcessEnvironment env = environnementDans(maison);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("config"));

    const Demarrage d = lanceEtQuitte(env, travail);
    QCOMPARE(d.categories, 1);
    QCOMPARE(d.premiere, QStringLiteral("Depuis la maison"));
    QCOMPARE(d.messages, QStringList());
    QVERIFY(contenu(reglages).startsWith("310\n1\nDepuis la maison\n0\n1\nCheque\n"));
    QCOMPARE(QDir(travail).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A signal that comes while the sound back end is being set up (the first
// seconds of a launch; at a first launch GStreamer looks over all its
// plug-ins, seconds of work) ends the program at once, its settings
// written: before the back end is set up, as GStreamer's registry of
// plug-ins, written at the end of its look, shows. There is no hook into
// the back end: the signal goes once its library is in the process, and
// the program then ends in a small part of the time the look takes.
void TestFinSession::signalPendantLaPreparationDesSons()
{
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    QProcessEnvironment env = environnementDans(maison);
    const QString registre = maison.filePath(QStringLiteral("registre-gstreamer.bin"));
    env.insert(QStringLiteral("GST_REGISTRY"), registre);
    env.insert(QStringLiteral("GST_REGISTRY_UPDATE"), QStringLiteral("yes"));
    QProcess programme;
    programme.setProcessEnvironment(env);
    programme.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--lancement"), QStringLiteral("attend")});
    QVERIFY(programme.waitForStarted());
    const auto fin = qScopeGuard([&programme] {
        if (programme.state() != QProcess::NotRunning) {
            programme.kill();
            programme.waitForFinished();
        }
    });
    const QString carte = QStringLiteral("/proc/%1/maps").arg(programme.processId());
    const auto gstreamer = [&carte] { return contenu(carte).contains("libgstreamer-1.0"); };
    QTRY_VERIFY_WITH_TIMEOUT(gstreamer() || programme.state() == QProcess::NotRunning, 30000);
    if (!gstreamer())
        QSKIP("Qt's media back end here is not GStreamer");
    QCOMPARE(::kill(programme.processId(), SIGTERM), 0);
    QVERIFY(programme.waitForFinished(30000));
    QCOMPARE(programme.exitStatus(), QProcess::NormalExit);
    QCOMPARE(programme.exitCode(), 128 + SIGTERM);
    QVERIFY2(!QFile::exists(registre), "the program waited for the sound back end before it ended");
    InitialiseReglages();
    Prefs::LecturePrefs(contenu(maison.filePath(QStringLiteral("config/Tresoria/Tresoria prefs"))));
    QCOMPARE(gNbCategories, 11);
}

namespace {

// Whether the process has the file open (its reading under way).
bool ouvertPar(qint64 pid, const QString &fichier)
{
    const QFileInfoList fds = QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryInfoList(QDir::Files | QDir::System);
    for (const QFileInfo &fd : fds)
        if (fd.symLinkTarget() == fichier)
            return true;
    return false;
}

// Waits, looking every millisecond or so, until `programme` has `fichier`
// open; false when it ended first or a minute went by.
bool attendsOuverture(QProcess &programme, const QString &fichier)
{
    QElapsedTimer t;
    t.start();
    while (!ouvertPar(programme.processId(), fichier)) {
        if (programme.state() == QProcess::NotRunning || t.hasExpired(60000))
            return false;
        programme.waitForFinished(1);
    }
    return true;
}

// The time process `pid` has run, its threads together, in ms; -1 once it
// is gone. One that ended and is not waited for yet says it still, and
// `fini` tells it.
qint64 tempsDuProcessus(qint64 pid, bool *fini = nullptr)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray ligne = f.readAll();
    // After the name, which may hold anything: the state, then utime and
    // stime as the 12th and 13th fields.
    const QList<QByteArray> champs = ligne.mid(ligne.lastIndexOf(')') + 2).split(' ');
    if (champs.size() < 13)
        return -1;
    if (fini)
        *fini = champs.at(0) == "Z";
    return (champs.at(11).toLongLong() + champs.at(12).toLongLong()) * 1000 / ::sysconf(_SC_CLK_TCK);
}

} // namespace

// A signal that comes while a large account is being read ends the program
// in a small part of the reading's time: it does not wait for a reading it
// no longer needs. The account's file is left as it was, the settings
// are written. The reading's own time is measured here too, while the
// program holds the file open: the program's running time, as its end's.
void TestFinSession::signalPendantLaLecture()
{
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    const QString compte = maison.filePath(QStringLiteral("gros.tra"));
    {
        // Made a year at a time, in date order as the program writes it: its
        // header and count, each year's operations' lines, then the rest.
        QByteArray operations;
        QByteArray octets;
        qsizetype debut = 0, fin = 0;
        for (int annee = 0; annee < kAnnees; ++annee) {
            EtatCompte e;
            e.triListOperation = 1;
            e.soldeInit = QStringLiteral("1500");
            FormeCompte forme;
            forme.debut = QDate(2000 + annee, 1, 1);
            forme.jours = 365;
            e.operations = operationsGenerees(kOperationsLecture / kAnnees, forme);
            octets = FichierCompte::ecris(e);
            debut = 0;
            for (int i = 0; i < 4; ++i)
                debut = octets.indexOf('\n', debut) + 1;
            fin = debut;
            for (qsizetype i = 0; i < e.operations.size(); ++i)
                fin = octets.indexOf('\n', fin) + 1;
            operations += octets.sliced(debut, fin - debut);
        }
        const qsizetype ligneNombre = octets.lastIndexOf('\n', debut - 2) + 1;
        ecris(compte, octets.first(ligneNombre) + QByteArray::number(kOperationsLecture) + '\n' + operations
                          + octets.sliced(fin));
    }
    const QByteArray avant = contenu(compte);
    const QProcessEnvironment env = environnementDans(maison);
    const auto lance = [&](QProcess &programme) {
        programme.setProcessEnvironment(env);
        programme.setWorkingDirectory(maison.path());
        programme.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--lancement"), QStringLiteral("attend"), compte});
    };
    const auto arrete = [](QProcess &programme) {
        if (programme.state() != QProcess::NotRunning) {
            programme.kill();
            programme.waitForFinished();
        }
    };

    // The reading left to its end, measured in the program's own running
    // time, which the machine's load does not stretch.
    QProcess entier;
    const auto finEntier = qScopeGuard([&] { arrete(entier); });
    lance(entier);
    QVERIFY(attendsOuverture(entier, compte));
    const qint64 debutLecture = tempsDuProcessus(entier.processId());
    // Until the launch's end: the last moment the file was seen open.
    qint64 dureeLecture = 0;
    QByteArray sortie;
    QDeadlineTimer limite(300000);
    while (!sortie.contains('\n') && entier.state() != QProcess::NotRunning && !limite.hasExpired()) {
        const qint64 t = tempsDuProcessus(entier.processId());
        if (ouvertPar(entier.processId(), compte) && t >= 0)
            dureeLecture = t - debutLecture;
        if (entier.waitForReadyRead(1))
            sortie += entier.readAllStandardOutput();
    }
    QVERIFY2(sortie.startsWith("pret\t"), sortie.constData());
    QCOMPARE(::kill(entier.processId(), SIGTERM), 0);
    QVERIFY(entier.waitForFinished(60000));

    // A signal while the reading is under way, a quarter of its time in.
    QProcess coupe;
    const auto finCoupe = qScopeGuard([&] { arrete(coupe); });
    lance(coupe);
    QVERIFY(attendsOuverture(coupe, compte));
    const qint64 debutCoupe = tempsDuProcessus(coupe.processId());
    qint64 t = debutCoupe;
    while (t >= 0 && t - debutCoupe < dureeLecture / 4) {
        QVERIFY(!coupe.waitForFinished(1));
        t = tempsDuProcessus(coupe.processId());
    }
    QVERIFY(t >= 0);
    QCOMPARE(::kill(coupe.processId(), SIGTERM), 0);
    // Its time up to its end, read before it is waited for; at worst the
    // last seen, should it be gone first.
    bool fini = false;
    qint64 dernier = t;
    for (QDeadlineTimer attente(120000); !fini && !attente.hasExpired();) {
        const qint64 u = tempsDuProcessus(coupe.processId(), &fini);
        if (u < 0)
            break;
        dernier = u;
        if (!fini)
            QThread::usleep(500);
    }
    const qint64 dureeFin = dernier - t;
    QVERIFY(coupe.waitForFinished(120000));
    const QByteArray erreurs = coupe.readAllStandardError();
    QVERIFY2(coupe.exitStatus() == QProcess::NormalExit, erreurs.constData());
    QCOMPARE(coupe.exitCode(), 128 + SIGTERM);
    QVERIFY2(dureeFin * 3 < dureeLecture,
             qPrintable(QStringLiteral("ended in %1 ms of its time, the reading takes %2 ms").arg(dureeFin).arg(dureeLecture)));
    QCOMPARE(contenu(compte), avant);
    InitialiseReglages();
    Prefs::LecturePrefs(contenu(maison.filePath(QStringLiteral("config/Tresoria/Tresoria prefs"))));
    QCOMPARE(gNbCategories, 11);
}

void TestFinSession::copieAPartFermee_data()
{
    // The program run by root; else by a user of no privilege.
    QTest::addColumn<bool>("root");
    QTest::newRow("root") << true;
    QTest::newRow("utilisateur") << false;
}

namespace {

// A process started by another user: what runs in the child before the
// program, as that user's session would start it.
std::function<void()> enUtilisateur(uid_t uid, gid_t gid)
{
    return [uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
        // Traceable by itself again, as a process started by that user
        // is: the leak checker of a sanitized build needs it.
        ::prctl(PR_SET_DUMPABLE, 1);
    };
}

// A folder open to all (0777, no sticky bit) where a private (0600)
// account lies (in a private folder of its owner's, `sousDossier`, where
// given), and who is who there: the program runs as `utilisateur` (root,
// or nobody when the test is root), the account belongs to `proprietaire`
// (another, when root keeps it), and `autre` is the user whose files may
// come in. Where the test is not run by root there is no other user: every
// one of them is the user.
struct Partage
{
    explicit Partage(bool root, const QString &sousDossier = QString())
        : parRoot(::geteuid() == 0), utilisateur(root ? 0 : parRoot ? 65534 : ::geteuid()),
          groupeUtilisateur(root ? 0 : parRoot ? 65534 : ::getegid()),
          proprietaire(root ? 65532 : utilisateur), groupe(root ? 65532 : groupeUtilisateur),
          autre(parRoot ? 65533 : ::geteuid())
    {
        prepare(sousDossier);
    }
    ~Partage()
    {
        if (programme.state() != QProcess::NotRunning) {
            programme.kill();
            programme.waitForFinished();
        }
    }

    // The program started on the account, by `utilisateur`, with `mode` as
    // --programme takes it; once it says it is ready. Failures are the
    // test's, as in prepare().
    void lance(const QString &mode)
    {
        programme.setProcessEnvironment(env);
        if (parRoot && utilisateur != 0)
            programme.setChildProcessModifier(enUtilisateur(utilisateur, groupeUtilisateur));
        programme.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--programme"), mode, compte});
        QVERIFY(programme.waitForStarted());
        QByteArray sortie;
        QTRY_VERIFY2_WITH_TIMEOUT((sortie += programme.readAllStandardOutput()).contains('\n')
                                      || programme.state() == QProcess::NotRunning,
                                  programme.readAllStandardError().constData(), 30000);
        QVERIFY2(sortie.startsWith("pret "), sortie.constData());
    }

    const bool parRoot;
    const uid_t utilisateur;
    const gid_t groupeUtilisateur;
    // Root keeps the account of another, with that other's owner and group.
    const uid_t proprietaire;
    const gid_t groupe;
    const uid_t autre;
    QTemporaryDir maison;
    QProcessEnvironment env;
    QString compte;
    QByteArray compteLocal;
    QProcess programme;

private:
    // Failures are the test's: it looks at QTest::currentTestFailed().
    void prepare(const QString &sousDossier)
    {
        QVERIFY(maison.isValid());
        QCOMPARE(::chmod(QFile::encodeName(maison.path()).constData(), 0777), 0);
        env = environnementDans(maison);
        if (parRoot)
            QCOMPARE(::chown(QFile::encodeName(maison.filePath(QStringLiteral("run"))).constData(), utilisateur,
                             groupeUtilisateur),
                     0);
        QString dossier = maison.path();
        if (!sousDossier.isEmpty()) {
            dossier = maison.filePath(sousDossier);
            const QByteArray local = QFile::encodeName(dossier);
            QCOMPARE(::mkdir(local.constData(), 0700), 0);
            if (parRoot)
                QCOMPARE(::chown(local.constData(), proprietaire, groupe), 0);
        }
        compte = dossier + QStringLiteral("/compte.tra");
        compteLocal = QFile::encodeName(compte);
        {
            Compte c;
            c.ListOperation.ajouteLignes({{" ", "01/01/2024", "Carte", "Pain", "Divers", "1,20", ""}});
            QVERIFY(Stockage::enregistreCompte(compte, c).ok());
        }
        if (parRoot)
            QCOMPARE(::chown(compteLocal.constData(), proprietaire, groupe), 0);
        QCOMPARE(::chmod(compteLocal.constData(), 0600), 0);
    }
};

} // namespace

// In a folder every user may write (no sticky bit), another user renames
// his own file, open to all (666), over a private account (600) open in the
// program; at the session's end (SIGTERM) the account's changes are kept
// beside it with what the account's file had when it was read, never what
// the other file has: its owner and group (root may give them), its mode.
// Run by a user, who can give no other owner, the copy is his, no more
// open. Where the test is not run by root there is no other user: the
// file renamed in is the user's own, open to all.
void TestFinSession::copieAPartFermee()
{
    QFETCH(bool, root);
    if (root && ::geteuid() != 0)
        QSKIP("only root may run the program as root");
    Partage partage(root);
    if (QTest::currentTestFailed())
        return;
    const bool parRoot = partage.parRoot;
    const uid_t proprietaire = partage.proprietaire, autre = partage.autre;
    const gid_t groupe = partage.groupe;
    const QTemporaryDir &maison = partage.maison;
    const QString &compte = partage.compte;
    const QByteArray &compteLocal = partage.compteLocal;
    QProcess &programme = partage.programme;
    partage.lance(QStringLiteral("1"));
    if (QTest::currentTestFailed())
        return;

    const QString autreFichier = compte + QStringLiteral(".autre");
    const QByteArray autreLocal = QFile::encodeName(autreFichier);
    ecris(autreFichier, "Le fichier d'un autre\n");
    if (parRoot)
        QCOMPARE(::chown(autreLocal.constData(), autre, autre), 0);
    QCOMPARE(::chmod(autreLocal.constData(), 0666), 0);
    QCOMPARE(::rename(autreLocal.constData(), compteLocal.constData()), 0);

    QCOMPARE(::kill(programme.processId(), SIGTERM), 0);
    QVERIFY(programme.waitForFinished(30000));
    const QByteArray erreurs = programme.readAllStandardError();
    QVERIFY2(programme.exitStatus() == QProcess::NormalExit, erreurs.constData());
    QCOMPARE(programme.exitCode(), 128 + SIGTERM);
    const QString garde = maison.filePath(QStringLiteral("compte (modifications du 15-12-2026).tra"));
    QVERIFY2(QString::fromLocal8Bit(erreurs).contains(mStockage::ModificationsConserveesA().arg(compte, garde)),
             erreurs.constData());
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(garde).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(st.st_uid, proprietaire);
    QCOMPARE(st.st_gid, groupe);
    Compte relu;
    QVERIFY(Stockage::lisCompte(garde, relu).ok());
    QCOMPARE(relu.ListOperation.cellule(0, 3), kModifie);
}

void TestFinSession::accesDesEnregistrements_data()
{
    // The program run by root; else by a user of no privilege.
    QTest::addColumn<bool>("root");
    // What another user does. Remplacer: he renames his file over the
    // account once, and "Remplacer" replaces it. numero: the same with a
    // file he made under the account's freed inode number. dossier: he
    // renames the account's folder away and puts a link to a folder of his
    // in its place, twice: at a save, then at the session's end. echanges:
    // his process swaps the names of the account and of his file, again
    // and again, while the program saves and ends.
    QTest::addColumn<QString>("cas");
    for (const bool root : {true, false}) {
        const char *qui = root ? "root" : "utilisateur";
        QTest::addRow("Remplacer, %s", qui) << root << QStringLiteral("Remplacer");
        QTest::addRow("Remplacer un fichier fait sous son numéro d'inode, %s", qui) << root << QStringLiteral("numero");
        QTest::addRow("dossier remplacé par un lien, %s", qui) << root << QStringLiteral("dossier");
        QTest::addRow("noms échangés sans cesse, %s", qui) << root << QStringLiteral("echanges");
    }
}

// In a folder every user may write (no sticky bit), a private account
// (600) open in the program, and another user's file open to all (666).
// Each save gives the file it writes what the account's file had when the
// program read or last wrote it, never what the other file has: its owner
// and group (root may give them), its mode; run by a user, who can give no
// other owner, the file is his, no more open. "Remplacer" over the other
// file renamed in, or made under the account's freed inode number, writes
// a private account; a mode the user then gives the account itself stays
// at the next save, which asks nothing. A folder of his put in the place
// of the account's is another program's change: Ctrl+S asks, and the
// session's end keeps the changes in the settings folder, never in his.
// Saves and a session's end while the other user's process swaps the
// names again and again (renameat2, RENAME_EXCHANGE): no file of the
// account ever comes out open to all or his, and the end's changes are
// somewhere. Where the test is not run by root there is no other user:
// the other file is the user's own, open to all.
void TestFinSession::accesDesEnregistrements()
{
    QFETCH(bool, root);
    QFETCH(QString, cas);
    if (root && ::geteuid() != 0)
        QSKIP("only root may run the program as root");
    Partage partage(root, cas == QLatin1String("dossier") ? QStringLiteral("comptes") : QString());
    if (QTest::currentTestFailed())
        return;
    const bool parRoot = partage.parRoot;
    const uid_t proprietaire = partage.proprietaire, autre = partage.autre;
    const gid_t groupe = partage.groupe;
    const QTemporaryDir &maison = partage.maison;
    const QString &compte = partage.compte;
    const QByteArray &compteLocal = partage.compteLocal;
    QProcess &programme = partage.programme;
    const QString autreFichier = maison.filePath(QStringLiteral("autre.tra"));
    const QByteArray autreLocal = QFile::encodeName(autreFichier);
    ecris(autreFichier, "Le fichier d'un autre\n");
    if (parRoot)
        QCOMPARE(::chown(autreLocal.constData(), autre, autre), 0);
    QCOMPARE(::chmod(autreLocal.constData(), 0666), 0);
    partage.lance(QStringLiteral("1s"));
    if (QTest::currentTestFailed())
        return;

    // What a file of the account carries: "" where it is as private as
    // the account was. Its bytes (when asked) and what it carries are read
    // from one opening of it: the name may hold another file a moment later.
    const auto prive = [&](const QString &chemin, mode_t mode, QByteArray *octets = nullptr) {
        QFile f;
        struct stat st;
        if (!Disque::ouvreEnLecture(f, chemin, nullptr) || ::fstat(f.handle(), &st) != 0)
            return QStringLiteral("absent");
        if (octets)
            *octets = f.readAll();
        if ((st.st_mode & 07777) == mode && st.st_uid == proprietaire && st.st_gid == groupe)
            return QString();
        return QStringLiteral("%1: %2 %3:%4").arg(chemin).arg(st.st_mode & 07777, 0, 8).arg(st.st_uid).arg(st.st_gid);
    };
    const auto fin = [&] {
        QCOMPARE(::kill(programme.processId(), SIGTERM), 0);
        QVERIFY(programme.waitForFinished(30000));
        QCOMPARE(programme.exitCode(), 128 + SIGTERM);
    };
    if (cas == QLatin1String("Remplacer") || cas == QLatin1String("numero")) {
        struct stat st;
        QCOMPARE(::stat(compteLocal.constData(), &st), 0);
        QCOMPARE(::rename(autreLocal.constData(), compteLocal.constData()), 0);
        if (cas == QLatin1String("numero")) {
            // The account's file gone, his next files until one has its
            // number, open to all, renamed over the account.
            QString sien;
            for (int i = 0; sien.isEmpty() && i < 1000; ++i) {
                const QString n = maison.filePath(QStringLiteral("sien%1").arg(i));
                QFile f(n);
                QVERIFY(f.open(QIODevice::WriteOnly));
                struct stat s2;
                if (::fstat(f.handle(), &s2) == 0 && s2.st_ino == st.st_ino)
                    sien = n;
            }
            if (sien.isEmpty())
                QSKIP("the file system gave no new file the freed inode number");
            ecris(sien, "Le fichier d'un autre, sous le numéro du compte\n");
            const QByteArray local = QFile::encodeName(sien);
            if (parRoot)
                QCOMPARE(::chown(local.constData(), autre, autre), 0);
            QCOMPARE(::chmod(local.constData(), 0666), 0);
            QCOMPARE(::rename(local.constData(), compteLocal.constData()), 0);
        }
        QCOMPARE(ordonne(programme, "s"), QByteArray("ecrit FichierModifie"));
        QVERIFY(contenu(compte).contains("Enregistré 1"));
        QCOMPARE(prive(compte, 0600), QString());
        // A mode the user gives the account while it is open.
        QCOMPARE(::chmod(compteLocal.constData(), 0640), 0);
        QCOMPARE(ordonne(programme, "s"), QByteArray("ecrit"));
        QVERIFY(contenu(compte).contains("Enregistré 2"));
        QCOMPARE(prive(compte, 0640), QString());
        fin();
        return;
    }
    if (cas == QLatin1String("dossier")) {
        // His folder, open to all, where the account's was; a link to it.
        const QString dossier = QFileInfo(compte).absolutePath();
        const auto remplaceDossier = [&](const QString &nom) {
            const QByteArray sien = QFile::encodeName(maison.filePath(nom));
            QCOMPARE(::mkdir(sien.constData(), 0777), 0);
            QCOMPARE(::chmod(sien.constData(), 0777), 0);
            if (parRoot)
                QCOMPARE(::chown(sien.constData(), autre, autre), 0);
            const QByteArray lien = QFile::encodeName(dossier + QStringLiteral(".lien"));
            QCOMPARE(::symlink(QFile::encodeName(nom).constData(), lien.constData()), 0);
            QCOMPARE(::rename(lien.constData(), QFile::encodeName(dossier).constData()), 0);
        };
        const QString vieux = dossier + QStringLiteral(".vieux");
        QCOMPARE(::rename(QFile::encodeName(dossier).constData(), QFile::encodeName(vieux).constData()), 0);
        remplaceDossier(QStringLiteral("sien"));
        if (QTest::currentTestFailed())
            return;
        // Asked; "Remplacer" writes where the path leads now, as the user
        // said.
        QCOMPARE(ordonne(programme, "s"), QByteArray("ecrit FichierModifie"));
        QCOMPARE(prive(maison.filePath(QStringLiteral("sien/compte.tra")), 0600), QString());
        QVERIFY(!contenu(vieux + QStringLiteral("/compte.tra")).contains("Enregistré"));
        // Another folder of his in the place of that one, found at the
        // session's end: nothing goes in it.
        remplaceDossier(QStringLiteral("sien2"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(ordonne(programme, "m"), QByteArray("modifie"));
        fin();
        if (QTest::currentTestFailed())
            return;
        const QString erreurs = QString::fromLocal8Bit(programme.readAllStandardError());
        const QString garde =
            maison.filePath(QStringLiteral("config/Tresoria/compte (modifications du 15-12-2026).tra"));
        QVERIFY2(erreurs.contains(mStockage::ModificationsConserveesA().arg(compte, garde)), qPrintable(erreurs));
        QCOMPARE(QDir(maison.filePath(QStringLiteral("sien2")))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        QByteArray octets;
        QCOMPARE(prive(garde, 0600, &octets), QString());
        QVERIFY(octets.contains("Fin de session"));
        return;
    }

    QProcess echangeur;
    if (parRoot)
        echangeur.setChildProcessModifier(enUtilisateur(autre, autre));
    // His file kept aside under a name of his own too.
    const QString reserve = maison.filePath(QStringLiteral("reserve"));
    QCOMPARE(::link(autreLocal.constData(), QFile::encodeName(reserve).constData()), 0);
    echangeur.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--echange"), compte, autreFichier, reserve});
    QVERIFY(echangeur.waitForStarted());
    const auto finEchanges = qScopeGuard([&echangeur] {
        echangeur.kill();
        echangeur.waitForFinished();
    });
    // Every file that holds the account, under whichever name, after each
    // save: private as the account was. A save replaces the file the one
    // before made, so each is looked at at once.
    QStringList ouverts;
    bool finGardee = false;
    const auto regarde = [&] {
        for (const QString &n : QDir(maison.path()).entryList(QDir::Files | QDir::Hidden)) {
            QByteArray octets;
            const QString p = prive(maison.filePath(n), 0600, &octets);
            if (octets.isEmpty() || octets.startsWith("Le fichier d'un autre"))
                continue;
            if (!p.isEmpty())
                ouverts << p;
            finGardee = finGardee || octets.contains("Fin de session");
        }
    };
    for (int i = 0; i < 20; ++i) {
        QVERIFY(ordonne(programme, "s").startsWith("ecrit"));
        regarde();
    }
    QCOMPARE(ordonne(programme, "m"), QByteArray("modifie"));
    QCOMPARE(::kill(programme.processId(), SIGTERM), 0);
    QVERIFY(programme.waitForFinished(30000));
    const QByteArray erreurs = programme.readAllStandardError();
    QVERIFY2(programme.exitStatus() == QProcess::NormalExit, erreurs.constData());
    QCOMPARE(programme.exitCode(), 128 + SIGTERM);
    QVERIFY(echangeur.state() == QProcess::Running);
    echangeur.kill();
    echangeur.waitForFinished();
    // The end's changes in one of them.
    regarde();
    QVERIFY2(ouverts.isEmpty(), qPrintable(ouverts.join(QLatin1Char('\n'))));
    QVERIFY2(finGardee, erreurs.constData());
}

void TestFinSession::releveAPartEndommage_data()
{
    // The record's names, two by two (an account's file, the file kept),
    // "%1" standing for the test's folder; the files made there before the
    // launch (a name ending in '/' a folder); megabytes of random bytes
    // after the names; the pairs the launch's message names, two by two.
    QTest::addColumn<QStringList>("noms");
    QTest::addColumn<QStringList>("faits");
    QTest::addColumn<int>("hasard");
    QTest::addColumn<QStringList>("dits");
    const QString a = QStringLiteral("%1/a.tra"), ga = QStringLiteral("%1/a (modifications du 15-12-2026).tra");
    QTest::newRow("fichier gardé absent") << QStringList{a, ga} << QStringList() << 0 << QStringList();
    QTest::newRow("un dossier à la place du fichier gardé")
        << QStringList{a, QStringLiteral("%1/dossier")} << QStringList{QStringLiteral("dossier/")} << 0
        << QStringList();
    QTest::newRow("10 Mo au hasard") << QStringList() << QStringList() << 10 << QStringList();
    QTest::newRow("une paire vraie, puis 10 Mo au hasard")
        << QStringList{a, ga} << QStringList{QStringLiteral("a (modifications du 15-12-2026).tra")} << 10
        << QStringList{a, ga};
    const QString b = QStringLiteral("%1/b.tra"), gb = QStringLiteral("%1/b.tra (absent)");
    const QString c = QStringLiteral("%1/c.tra"), gc = QStringLiteral("%1/c gardé.tra");
    QTest::newRow("deux vraies, une absente, une en double")
        << QStringList{a, ga, b, gb, c, gc, a, ga}
        << QStringList{QStringLiteral("a (modifications du 15-12-2026).tra"), QStringLiteral("c gardé.tra")} << 0
        << QStringList{a, ga, c, gc};
    QStringList sept, faits;
    for (int i = 1; i <= 7; ++i) {
        sept << QStringLiteral("%1/compte ") + QString::number(i) + QStringLiteral(".tra")
             << QStringLiteral("%1/compte ") + QString::number(i) + QStringLiteral(" gardé.tra");
        faits << QStringLiteral("compte %1 gardé.tra").arg(i);
    }
    QTest::newRow("sept comptes") << sept << faits << 0 << sept;
    // Paths of some 590 characters: the message passes the screen's height
    // (the headless one is 600 pixels high).
    const QString dossier = QStringLiteral("%1/") + QString(200, u'd') + u'/' + QString(200, u'e') + u'/';
    QStringList longs, faitsLongs;
    for (int i = 1; i <= 7; ++i) {
        const QString nom = QString(150, QChar(u'a' + i)) + QStringLiteral(" %1").arg(i);
        longs << dossier + nom + QStringLiteral(".tra") << dossier + nom + QStringLiteral(" gardé.tra");
        faitsLongs << QString(longs.last()).remove(0, 3);
    }
    QTest::newRow("sept comptes aux chemins longs") << longs << faitsLongs << 0 << longs;
}

// The record of changes kept apart, damaged or naming files that are not
// there: the next launch says only what is true (each pair whose kept file
// is there as a file), reads no more than a record can hold, and says it in
// one message, the first few named, the number of the others said.
void TestFinSession::releveAPartEndommage()
{
    QFETCH(QStringList, noms);
    QFETCH(QStringList, faits);
    QFETCH(int, hasard);
    QFETCH(QStringList, dits);
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    for (const QString &f : std::as_const(faits)) {
        if (f.endsWith(QLatin1Char('/')))
            QVERIFY(QDir(maison.path()).mkpath(f));
        else
            ecris(maison.filePath(f), "310\n");
    }
    QByteArray releve;
    for (const QString &n : std::as_const(noms))
        releve += QFile::encodeName(n.arg(maison.path())) + '\0';
    QRandomGenerator aleatoire(48);
    for (qsizetype i = 0; i < qsizetype(hasard) << 18; ++i) {
        const quint32 mot = aleatoire.generate();
        releve.append(reinterpret_cast<const char *>(&mot), sizeof mot);
    }
    const QString chemin = maison.filePath(QStringLiteral("config/Tresoria/Tresoria modifications à part"));
    ecris(chemin, releve);

    const Demarrage d = lanceEtQuitte(environnementDans(maison), maison.path());
    QCOMPARE(d.categories, 11);
    const auto nom = [&maison](const QString &n) { return n.arg(maison.path()); };
    QStringList attendus;
    // A record of the version before tells no cause: none is claimed.
    if (dits.size() == 2) {
        attendus << mStockage::ModificationsConserveesSansRaison().arg(nom(dits.at(0)), nom(dits.at(1)));
    } else if (!dits.isEmpty()) {
        QStringList lignes{mStockage::ModificationsConserveesPlusieurs()};
        for (qsizetype i = 0; i + 1 < dits.size(); i += 2)
            lignes << mStockage::ModificationsConserveesLigne().arg(nom(dits.at(i)), nom(dits.at(i + 1)));
        attendus << lignes.join(QLatin1Char('\n'));
    }
    QVERIFY2(d.messages == attendus, qPrintable(d.messages.join(QStringLiteral("\n----\n"))));
    QCOMPARE(d.horsEcran, 0);
    // Said on the standard error too: still there once the message is read.
    for (const QString &m : std::as_const(attendus))
        QVERIFY2(QString::fromLocal8Bit(d.erreurs).contains(m), d.erreurs.constData());
    QVERIFY(!QFile::exists(chemin));
}

void TestFinSession::releveAPartRaisons_data()
{
    // The record's fields, "%1" standing for the test's folder (each kept
    // file "… gardé.tra" made there); the launch's message.
    QTest::addColumn<QStringList>("champs");
    QTest::addColumn<QString>("message");
    const QString a = QStringLiteral("%1/a.tra"), ga = QStringLiteral("%1/a gardé.tra");
    const QString b = QStringLiteral("%1/b.tra"), gb = QStringLiteral("%1/b gardé.tra");
    const QString c = QStringLiteral("%1/c.tra"), gc = QStringLiteral("%1/c gardé.tra");
    const QString plein = mStockage::RaisonDisquePlein(), seule = mStockage::RaisonLectureSeule();
    QTest::newRow("disque plein") << QStringList{a, ga, QString(), QStringLiteral("disquePlein:") + plein}
                                  << mStockage::ModificationsConserveesDisquePlein().arg(a, ga);
    QTest::newRow("écriture refusée") << QStringList{a, ga, QString(), QStringLiteral("ecritureRefusee:") + seule}
                                      << mStockage::ModificationsConserveesEcritureRefusee().arg(a, ga, seule);
    QTest::newRow("pas un fichier")
        << QStringList{a, ga, QString(), QStringLiteral("pasUnFichier:") + mStockage::PasUnFichierOrdinaire()}
        << mStockage::ModificationsConserveesPasUnFichier().arg(a, ga);
    const QString n5 = mStockage::RaisonSysteme().arg(5);
    QTest::newRow("autre raison") << QStringList{a, ga, QString(), QStringLiteral("systeme:") + n5}
                                  << mStockage::ModificationsConserveesRaison().arg(a, ga, n5);
    // Told by no version, or a reason no save gives: no cause claimed.
    QTest::newRow("cause inconnue") << QStringList{a, ga, QString(), QStringLiteral("plusTard:") + plein}
                                    << mStockage::ModificationsConserveesSansRaison().arg(a, ga);
    QTest::newRow("raison trop longue")
        << QStringList{a, ga, QString(), QStringLiteral("systeme:") + QString(500, u'x')}
        << mStockage::ModificationsConserveesSansRaison().arg(a, ga);
    // The cause of an entry dropped (its kept file absent) is no other's.
    QTest::newRow("cause d'une entrée écartée")
        << QStringList{b, QStringLiteral("%1/absent.tra"), QString(), QStringLiteral("disquePlein:") + plein, a, ga}
        << mStockage::ModificationsConserveesSansRaison().arg(a, ga);
    QTest::newRow("trois comptes, causes mêlées, un sans cause")
        << QStringList{a, ga, QString(), QStringLiteral("ecritureRefusee:") + seule, b, gb, c, gc, QString(),
                       QStringLiteral("autreFichier:") + mStockage::RaisonModifieAilleurs()}
        << QStringList{mStockage::ModificationsConserveesPlusieurs(),
                       mStockage::ModificationsConserveesLigneRaison().arg(a, ga, seule),
                       mStockage::ModificationsConserveesLigne().arg(b, gb),
                       mStockage::ModificationsConserveesLigneRaison().arg(c, gc, mStockage::RaisonModifieAilleurs())}
               .join(QLatin1Char('\n'));
    QTest::newRow("deux comptes, tous deux d'un autre programme")
        << QStringList{a, ga, QString(), QStringLiteral("autreFichier:") + mStockage::RaisonModifieAilleurs(), b, gb,
                       QString(), QStringLiteral("autreFichier:") + mStockage::RaisonModifieAilleurs()}
        << QStringList{mStockage::ModificationsConserveesPlusieurs(),
                       mStockage::ModificationsConserveesLigneRaison().arg(a, ga, mStockage::RaisonModifieAilleurs()),
                       mStockage::ModificationsConserveesLigneRaison().arg(b, gb, mStockage::RaisonModifieAilleurs())}
               .join(QLatin1Char('\n'));
}

// The record tells why each account's own file was not written: the next
// launch says that cause, in the message and on its error output, and
// claims none the record does not tell.
void TestFinSession::releveAPartRaisons()
{
    QFETCH(QStringList, champs);
    QFETCH(QString, message);
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    QByteArray releve;
    for (const QString &champ : std::as_const(champs)) {
        const QString n = QString(champ).replace(QStringLiteral("%1"), maison.path());
        if (n.endsWith(QStringLiteral(" gardé.tra")))
            ecris(n, "310\n");
        releve += (n.startsWith(QLatin1Char('/')) ? QFile::encodeName(n) : n.toUtf8()) + '\0';
    }
    ecris(maison.filePath(QStringLiteral("config/Tresoria/Tresoria modifications à part")), releve);

    const Demarrage d = lanceEtQuitte(environnementDans(maison), maison.path());
    const QString attendu = message.replace(QStringLiteral("%1"), maison.path());
    QCOMPARE(d.messages, QStringList{attendu});
    QVERIFY2(QString::fromLocal8Bit(d.erreurs).contains(attendu), d.erreurs.constData());
}

namespace {
// For signalDesLeDebut: the launch signals itself as its application object
// is made, before the program's handlers would be in place.
void signalAuDemarrage()
{
    if (const int s = qEnvironmentVariableIntValue("TRESORIA_ESSAI_SIGNAL_AU_DEMARRAGE"))
        ::kill(::getpid(), s);
}
} // namespace
Q_COREAPP_STARTUP_FUNCTION(signalAuDemarrage)

void TestFinSession::signalDesLeDebut_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignore"); // by the launcher (nohup)
    QTest::newRow("SIGTERM") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP") << int(SIGHUP) << false;
    QTest::newRow("SIGINT") << int(SIGINT) << false;
    QTest::newRow("SIGTERM ignoré par le lanceur") << int(SIGTERM) << true;
}

// A signal in the first moments of a launch, before the event loop: the
// program ends as a session's end ends it, with the shell's status and its
// settings written. One the launcher ignored stays ignored, and nothing of
// those signals is left blocked.
void TestFinSession::signalDesLeDebut()
{
    QFETCH(int, signal);
    QFETCH(bool, ignore);
    QTemporaryDir maison;
    QVERIFY(maison.isValid());
    QProcessEnvironment env = environnementDans(maison);
    env.insert(QStringLiteral("TRESORIA_ESSAI_SIGNAL_AU_DEMARRAGE"), QString::number(signal));
    QProcess programme;
    programme.setProcessEnvironment(env);
    if (ignore)
        programme.setChildProcessModifier([signal] { ::signal(signal, SIG_IGN); });
    programme.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--lancement"), QStringLiteral("attend")});
    QVERIFY(programme.waitForStarted());
    const auto fin = qScopeGuard([&programme] {
        if (programme.state() != QProcess::NotRunning) {
            programme.kill();
            programme.waitForFinished();
        }
    });
    if (!ignore) {
        QVERIFY(programme.waitForFinished(60000));
        QVERIFY2(programme.exitStatus() == QProcess::NormalExit, programme.readAllStandardError().constData());
        QCOMPARE(programme.exitCode(), 128 + signal);
        InitialiseReglages();
        gNbCategories = 0;
        Prefs::LecturePrefs(contenu(maison.filePath(QStringLiteral("config/Tresoria/Tresoria prefs"))));
        QCOMPARE(gNbCategories, 11);
        return;
    }
    QByteArray sortie;
    QTRY_VERIFY_WITH_TIMEOUT((sortie += programme.readAllStandardOutput()).contains('\n')
                                 || programme.state() == QProcess::NotRunning,
                             60000);
    QVERIFY2(sortie.startsWith("pret\t"), programme.readAllStandardError().constData());
    const QByteArray etat = contenu(QStringLiteral("/proc/%1/status").arg(programme.processId()));
    const auto masque = [&etat](const QByteArray &champ) {
        const qsizetype i = etat.indexOf('\n' + champ + ":\t");
        return i < 0 ? ~quint64(0) : etat.mid(i + champ.size() + 3, 16).toULongLong(nullptr, 16);
    };
    const auto bit = [](int s) { return quint64(1) << (s - 1); };
    QVERIFY(masque("SigIgn") & bit(signal));
    QCOMPARE(masque("SigBlk") & (bit(SIGTERM) | bit(SIGHUP) | bit(SIGINT)), quint64(0));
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
        const bool pilote = std::strchr(argv[2], 's') != nullptr;
        char *arguments[] = {argv[0], argv[3], nullptr};
        int n = 2;
        // A day of its own: the name its changes may be kept under is known.
        Horloge::fixe(QDate(2026, 12, 15));
        // Another program's file (named as the account, then ".sync-tmp")
        // renamed over the account as the end's save looks at it for the
        // last time; the settings' save passes by too.
        if (const QByteArray autre = qgetenv("TRESORIA_ESSAI_DERNIER_REGARD"); !autre.isEmpty())
            Disque::avantDernierRegard = [autre](const QString &cible) {
                const QByteArray nom = QFile::encodeName(cible);
                if (Interruption::demandee() && autre == nom + ".sync-tmp")
                    ::rename(autre.constData(), nom.constData());
            };
        return lanceTresoria(n, arguments, [sauvegardeAuto, question, pilote](Capplication &app) {
            QTimer::singleShot(0, &app, [sauvegardeAuto, question, pilote] {
                sessionDeLEnfant(sauvegardeAuto, question);
                if (pilote)
                    pilotageDeLEnfant();
            });
        });
    }
    // Another user's process: swaps the names of two files, again and
    // again, until it is killed. A save that replaced his file under one of
    // them finds it back: a new name of it (the third argument, kept
    // aside) is swapped in for one of the account's files, which keeps it.
    if (argc == 5 && qstrcmp(argv[1], "--echange") == 0) {
        const auto sien = [](const char *nom) {
            char debut[5] = {};
            const int fd = ::open(nom, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            const bool lui = fd >= 0 && ::read(fd, debut, sizeof debut) == 5 && std::memcmp(debut, "Le fi", 5) == 0;
            if (fd >= 0)
                ::close(fd);
            return lui;
        };
        for (unsigned long i = 0;; ++i) {
            ::renameat2(AT_FDCWD, argv[2], AT_FDCWD, argv[3], RENAME_EXCHANGE);
            if (i % 16 == 0 && !sien(argv[2]) && !sien(argv[3])) {
                const QByteArray ailleurs = QByteArray(argv[2]) + ".garde-" + QByteArray::number(i);
                if (::link(argv[4], ailleurs.constData()) == 0)
                    ::renameat2(AT_FDCWD, ailleurs.constData(), AT_FDCWD, argv[3], RENAME_EXCHANGE);
            }
            ::usleep(20);
        }
    }
    // The program itself for the start-up tests, on the account named last
    // if any: it says what its start-up gave (categories read, the first,
    // the messages shown), then chooses "Quitter"; with "attend", it waits
    // for the end instead.
    if (argc >= 2 && argc <= 4 && qstrcmp(argv[1], "--lancement") == 0) {
        const bool attend = argc >= 3 && qstrcmp(argv[2], "attend") == 0;
        char *compte = argc == 3 && !attend ? argv[2] : argc == 4 && attend ? argv[3] : nullptr;
        char *arguments[] = {argv[0], compte, nullptr};
        int n = compte ? 2 : 1;
        return lanceTresoria(n, arguments, [attend](Capplication &app) {
            QTimer::singleShot(0, &app, [attend] {
                // The launch's messages come up once the event loop has
                // run again (after its accounts' questions are put).
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                // Each message as the window shows it, read with OK; the
                // next one (if any) comes up then.
                QStringList lus;
                int horsEcran = 0;
                for (int i = 0; i < 10 && ErreurWindow::existe() && ErreurWindow::instance()->isVisible(); ++i) {
                    ErreurWindow *m = ErreurWindow::instance();
                    const QRect zone = m->screen()->availableGeometry();
                    const QRect ok(m->PushButton1()->mapToGlobal(QPoint()), m->PushButton1()->size());
                    if (!zone.contains(m->frameGeometry()) || !zone.contains(ok))
                        ++horsEcran;
                    // One line each: a message's own line breaks go as U+2028.
                    lus << m->STerreur()->text().replace(QLatin1Char('\n'), QChar(0x2028));
                    ErreurWindow::instance()->PushButton1()->click();
                    QCoreApplication::processEvents();
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                QStringList l{QStringLiteral("pret"), QString::number(gNbCategories), gCategories.value(0)};
                l << lus;
                std::printf("%s\n", l.join(QLatin1Char('\t')).toUtf8().constData());
                std::printf("hors\t%d\n", horsEcran);
                std::fflush(stdout);
                if (!attend)
                    Menu::choisit(QStringLiteral("FileQuit"), App()->fenetreMenu());
            });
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
