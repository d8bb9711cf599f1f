// The program's launches as a person makes them: the names a command line
// gives, and an account reached by a second path (a hard link, its folder
// mounted twice), by a later launch or by "Ouvrir...".
// Its own main: the program is started by the function main() calls, on a
// command line of the test's making, and the tests run in its event loop;
// later launches are the program itself, handing over to it.
#include "capplication.h"
#include "compte.h"
#include "comptes.h"
#include "disque.h"
#include "echange.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "fichiercompte.h"
#include "interaction.h"
#include "lancement.h"
#include "menu.h"
#include "montage.h"
#include "mstockage.h"
#include "routines.h"
#include "stockage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QProcess>
#include <QStyle>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

const char *const kComptes[] = {"compte.tra", "-un.tra", "-reverse", "-deux.tra", "-trois.tra",
                                "-style", "-cinq.tra", "six.tra", "sept.tra"};

// The lines of a launch's standard error that report an option.
QStringList optionsSignalees(const QByteArray &erreurs)
{
    QStringList l;
    for (const QString &ligne : QString::fromLocal8Bit(erreurs).split(QLatin1Char('\n')))
        if (ligne.startsWith(QStringLiteral("Option inconnue")))
            l << ligne;
    return l;
}

// The account windows holding the file, however they reach it.
QList<Fenetre1 *> fenetresDe(const QString &chemin)
{
    QList<Fenetre1 *> l;
    for (Fenetre1 *f : Capplication::fenetresCompte())
        if (Disque::memeFichier(f->myFile, chemin))
            l << f;
    return l;
}

// Files met as accounts that are none, and an account an editor marked
// with a byte order mark; each is made once for each way of opening it
// ("lancement-", "second-", "ouvrir-" before its name), so that each way
// meets it afresh.
struct Fichier {
    const char *nom;
    int refus; // 0 an account, 1 refused, 2 refused as a file "Importer..." reads
};
const Fichier kFichiers[] = {{"hello.tra", 1}, {"releve.txt", 2}, {"doc.tra", 1}, {"nuls.tra", 1},
                             {"marque.tra", 0}};
constexpr int kOperationsMarque = 30;

// The account marked, as written without its mark. The bytes of each file
// are made once, before the launch, whatever the locale is later.
QByteArray compteMarque()
{
    static QByteArray octets;
    if (!octets.isEmpty())
        return octets;
    EtatCompte e;
    e.triListOperation = 1;
    // Whole amounts: the same in every locale the file may be made under.
    e.soldeInit = QStringLiteral("1500");
    e.soldeBanque = QStringLiteral("1234");
    e.operations = operationsGenerees(kOperationsMarque);
    octets = FichierCompte::ecris(e);
    return octets;
}

QByteArray octetsDe(const char *nom)
{
    static QHash<QByteArray, QByteArray> faits;
    const QByteArray n(nom);
    if (faits.contains(n))
        return faits.value(n);
    QByteArray &octets = faits[n];
    if (n == "hello.tra")
        return octets = "hello\n";
    if (n == "releve.txt") {
        // What "Exporter..." writes of an account's operations.
        Compte c;
        c.ListOperation.ajouteLignes(operationsGenerees(5));
        return octets = Echange::LignesTXT(c.ListOperation, {0, 1, 2, 3, 4});
    }
    if (n == "doc.tra")
        return octets = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    if (n == "nuls.tra") // an account whose first bytes were lost to zero bytes
        return octets = QByteArray(512, '\0') + compteMarque().mid(512);
    return octets = "\xEF\xBB\xBF" + compteMarque();
}

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString messageAttendu(const QString &nom, int refus)
{
    return refus == 2 ? mStockage::PasUnCompteImportable().arg(nom) : mStockage::PasUnCompte().arg(nom);
}

// Takes the error sheet away, as OK does, so that the keyboard goes back.
void fermeErreur()
{
    if (ErreurWindow::existe() && ErreurWindow::instance()->isVisible())
        ErreurWindow::instance()->PushButton1()->click();
}

} // namespace

class TestLancement : public QObject
{
    Q_OBJECT
public:
    TestLancement(const QString &dossier, const QByteArray &erreurs) : m_dossier(dossier), m_erreurs(erreurs) {}

private slots:
    void pasUnCompteAuLancement();
    void lancementSurDesNoms();
    void ouvertureParUnAutreChemin_data();
    void ouvertureParUnAutreChemin();
    void ouvertureDuFichierEnregistreSous_data();
    void ouvertureDuFichierEnregistreSous();
    void pasUnCompte_data();
    void pasUnCompte();
    void cleanup() { Interaction::videReponses(); }
    void cleanupTestCase();

private:
    // Whether the marked account is open in one window, whole: the same
    // operations and balances as the account without its mark. The window
    // is closed.
    void verifieCompteMarque(const QString &chemin);
    QString m_dossier;
    QByteArray m_erreurs; // the first launch's standard error
    QTemporaryDir m_montage;
    QPointer<Fenetre1> m_gros; // a large account, opened once
    MontageDeTest m_monte; // after the folder it mounts on, so undone first
};

// Launched as "tresoria compte.tra -un.tra -x -style fusion -- -reverse":
// "-un.tra" is there, so it is a file; "-x" is not, so it is reported and
// the launch goes on; Qt still has its own options, "-style" followed by its
// value even though a file has that name, and after "--" even a file
// spelled as one of them is a file.
void TestLancement::lancementSurDesNoms()
{
    QStringList titres;
    for (Fenetre1 *f : Capplication::fenetresCompte())
        titres << f->windowTitle();
    titres.sort();
    QCOMPARE(titres, QStringList({"-reverse", "-un.tra", "compte.tra"}));
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    QCOMPARE(optionsSignalees(m_erreurs), QStringList{"Option inconnue : -x"});
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    QVERIFY(!QApplication::isRightToLeft());
}

// Named on the first launch's command line (after "--"), a file that is no
// account is refused, named, and no window holds it; its bytes are as
// they were. A marked account opens whole.
void TestLancement::pasUnCompteAuLancement()
{
    const QDir dossier(m_dossier);
    QStringList attendus;
    for (const Fichier &f : kFichiers)
        if (f.refus)
            attendus << messageAttendu(QStringLiteral("lancement-") + QString::fromLatin1(f.nom), f.refus);
    QTRY_COMPARE(Interaction::erreursAffichees(), attendus);
    fermeErreur();
    for (const Fichier &f : kFichiers) {
        const QString chemin = dossier.filePath(QStringLiteral("lancement-") + QString::fromLatin1(f.nom));
        QCOMPARE(contenu(chemin), octetsDe(f.nom));
        if (f.refus)
            QVERIFY(fenetresDe(chemin).isEmpty());
        else
            verifieCompteMarque(chemin);
    }
}

void TestLancement::verifieCompteMarque(const QString &chemin)
{
    const QList<Fenetre1 *> siennes = fenetresDe(chemin);
    QCOMPARE(siennes.size(), 1);
    const QString sansMarque = QDir(m_dossier).filePath(QStringLiteral("sans-marque.tra"));
    QFile f(sansMarque);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(compteMarque()) > 0);
    f.close();
    Compte attendu;
    QVERIFY(Stockage::lisCompte(sansMarque, attendu).ok());
    const Compte &lu = *siennes.first()->compte();
    QCOMPARE(lu.ListOperation.nbLignes(), kOperationsMarque);
    for (int r = 0; r < kOperationsMarque; ++r)
        QCOMPARE(lu.ListOperation.ligne(r), attendu.ListOperation.ligne(r));
    QCOMPARE(lu.FieldSoldeInit(), attendu.FieldSoldeInit());
    QCOMPARE(lu.FieldSoldeBanque(), attendu.FieldSoldeBanque());
    QCOMPARE(CDblMontantCentimes(lu.FieldSoldeInit()), 150000);
    QCOMPARE(CDblMontantCentimes(siennes.first()->FieldSoldeBanque()->text()), 123400);
    siennes.first()->compte()->bmodif = false;
    siennes.first()->close();
    QTRY_VERIFY(fenetresDe(chemin).isEmpty());
    QCOMPARE(contenu(chemin), octetsDe("marque.tra"));
}

void TestLancement::ouvertureParUnAutreChemin_data()
{
    // The arguments of a later launch, or the path the Open dialog answers
    // ("@montage": the account folder mounted a second time); the account
    // expected in front, in one window; the options the launch reports.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("parOuvrir");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QStringList>("signalees");
    QTest::newRow("lien dur, second lancement") << QStringList{"autre/lien.tra"} << false << "compte.tra"
                                                << QStringList();
    QTest::newRow("lien dur, Ouvrir...") << QStringList{"autre/lien.tra"} << true << "compte.tra" << QStringList();
    QTest::newRow("dossier monté deux fois, second lancement")
        << QStringList{"@montage/compte.tra"} << false << "compte.tra" << QStringList();
    QTest::newRow("dossier monté deux fois, Ouvrir...")
        << QStringList{"@montage/compte.tra"} << true << "compte.tra" << QStringList();
    QTest::newRow("nom commençant par un tiret") << QStringList{"-deux.tra"} << false << "-deux.tra"
                                                 << QStringList();
    QTest::newRow("nom après --") << QStringList{"--", "-trois.tra"} << false << "-trois.tra" << QStringList();
    QTest::newRow("option inconnue") << QStringList{"-y"} << false << QString()
                                     << QStringList{"Option inconnue : -y"};
    // The argument after one of Qt's options that takes a value is Qt's,
    // whatever it names; what follows is the program's again.
    QTest::newRow("valeur d'une option de Qt") << QStringList{"--stylesheet", "-cinq.tra", "six.tra"} << false
                                               << "six.tra" << QStringList();
    QTest::newRow("option de Qt au nom d'un fichier") << QStringList{"-style", "fusion", "sept.tra"} << false
                                                      << "sept.tra" << QStringList();
}

void TestLancement::ouvertureParUnAutreChemin()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, parOuvrir);
    QFETCH(QString, attendu);
    QFETCH(QStringList, signalees);
    if (arguments.join(QString()).contains(QStringLiteral("@montage"))) {
        if (!m_monte.estMonte()) {
            QVERIFY(m_montage.isValid());
            if (!m_monte.monte(m_dossier, m_montage.path()))
                QSKIP(qPrintable(m_monte.refus()));
        }
        arguments.replaceInStrings(QStringLiteral("@montage"), m_montage.path());
    }
    const QString cible = attendu.isEmpty() ? QString() : QDir(m_dossier).filePath(attendu);
    const bool ouverte = !cible.isEmpty() && !fenetresDe(cible).isEmpty();
    const qsizetype avant = Capplication::fenetresCompte().size();
    // Another window in front first, so that coming to the front shows.
    for (Fenetre1 *f : Capplication::fenetresCompte()) {
        if (cible.isEmpty() || !Disque::memeFichier(f->myFile, cible)) {
            f->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), f);
            break;
        }
    }

    QByteArray erreurs;
    if (parOuvrir) {
        Interaction::pousseReponse(QDir(m_dossier).absoluteFilePath(arguments.first()));
        // Ctrl+O, as a person opens it.
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Interaction::questionsPosees(), QStringList{"Ouvrir..."});
    } else {
        QProcess second;
        second.setWorkingDirectory(m_dossier);
        second.start(QStringLiteral(TRESORIA_EXE), arguments);
        QVERIFY(second.waitForStarted());
        // This program answers the launch from its event loop: no blocking wait.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        erreurs = second.readAllStandardError();
        QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0, erreurs.constData());
    }
    QCOMPARE(optionsSignalees(erreurs), signalees);
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    if (cible.isEmpty()) {
        QTest::qWait(50);
        QCOMPARE(Capplication::fenetresCompte().size(), avant);
        return;
    }
    QTRY_COMPARE(Capplication::fenetresCompte().size(), avant + (ouverte ? 0 : 1));
    const QList<Fenetre1 *> siennes = fenetresDe(cible);
    QCOMPARE(siennes.size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), siennes.first());
}

void TestLancement::ouvertureDuFichierEnregistreSous_data()
{
    QTest::addColumn<bool>("parOuvrir");
    QTest::newRow("second lancement") << false;
    QTest::newRow("Ouvrir...") << true;
}

// While "Sauvegarder Sous..." writes a large account over an existing file,
// that file is already the window's: a later launch or "Ouvrir..." naming it
// brings that window to the front, and no second window shows the file's
// old content, whose next save would replace the account by it.
void TestLancement::ouvertureDuFichierEnregistreSous()
{
    QFETCH(bool, parOuvrir);
    const QDir dossier(m_dossier);
    if (!m_gros) {
        EtatCompte e;
        e.triListOperation = 1;
        e.soldeInit = QStringLiteral("1500,25");
        e.operations = operationsGenerees(400000);
        QFile gros(dossier.filePath(QStringLiteral("gros.tra")));
        QVERIFY(gros.open(QIODevice::WriteOnly));
        QVERIFY(gros.write(FichierCompte::ecris(e)) > 0);
        gros.close();
        m_gros = App()->Event_OpenDocument(gros.fileName());
        QVERIFY(m_gros);
    }
    // The file saved over: an account of its own, not open.
    const QString cible = dossier.filePath(parOuvrir ? QStringLiteral("cible-ouvrir.tra")
                                                     : QStringLiteral("cible-lancement.tra"));
    {
        Compte petit;
        QVERIFY(Stockage::enregistreCompte(cible, petit).ok());
    }
    const qsizetype avant = Capplication::fenetresCompte().size();
    // Another window in front, so that coming to the front shows.
    for (Fenetre1 *f : Capplication::fenetresCompte()) {
        if (f != m_gros) {
            f->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), f);
            break;
        }
    }
    // Whether the save as was still being written when its window came to
    // the front.
    bool enCours = false;
    const QMetaObject::Connection suivi =
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this, &enCours](QWindow *w) {
            if (m_gros && w == m_gros->windowHandle())
                enCours = Stockage::ecritureEnCours(m_gros->compte());
        });
    const auto enregistreSous = [this, &cible] {
        Interaction::pousseReponse(cible);
        Menu::choisit(QStringLiteral("SaveAs"), m_gros);
    };
    if (parOuvrir) {
        enregistreSous();
        QVERIFY(Stockage::ecritureEnCours(m_gros->compte()));
        Interaction::pousseReponse(cible);
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Interaction::questionsPosees(), QStringList({"Sauvegarder Sous...", "Ouvrir..."}));
    } else {
        // The later launch is let go as far as its report of an unknown
        // option, just before it hands its file over; the save as starts
        // then, before this program reads the request: the request waits
        // for it, a few milliseconds against the write's tenths of a second.
        QProcess second;
        second.setWorkingDirectory(m_dossier);
        second.setReadChannel(QProcess::StandardError);
        second.start(QStringLiteral(TRESORIA_EXE), {QStringLiteral("-zz"), QFileInfo(cible).fileName()});
        QVERIFY(second.waitForStarted());
        QByteArray erreurs;
        QDeadlineTimer limite(30000);
        while (!erreurs.contains("-zz") && !limite.hasExpired() && second.waitForReadyRead(int(limite.remainingTime())))
            erreurs += second.readAllStandardError();
        QVERIFY2(erreurs.contains("-zz"), erreurs.constData());
        enregistreSous();
        QVERIFY(Stockage::ecritureEnCours(m_gros->compte()));
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
                 second.readAllStandardError().constData());
    }
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    QCOMPARE(Capplication::fenetresCompte().size(), avant);
    QTRY_COMPARE(QApplication::activeWindow(), m_gros.data());
    disconnect(suivi);
    QVERIFY2(enCours, "the save as ended before the opening was asked");
    Stockage::attendsEcritures();
    QCOMPARE(m_gros->myFile, cible);
    QCOMPARE(fenetresDe(cible), QList<Fenetre1 *>{m_gros.data()});
}

void TestLancement::pasUnCompte_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<bool>("parOuvrir");
    QTest::addColumn<int>("refus");
    for (const bool parOuvrir : {false, true})
        for (const Fichier &f : kFichiers)
            QTest::addRow("%s, %s", f.nom, parOuvrir ? "Ouvrir..." : "second lancement")
                << (parOuvrir ? QStringLiteral("ouvrir-") : QStringLiteral("second-")) + QString::fromLatin1(f.nom)
                << parOuvrir << f.refus;
}

// Handed over by a later launch or chosen in "Ouvrir...", a file that is no
// account is refused, named, as at launch: no window holds it, whose save
// would replace it by an account, and its bytes are as they were. A marked
// account opens whole.
void TestLancement::pasUnCompte()
{
    QFETCH(QString, nom);
    QFETCH(bool, parOuvrir);
    QFETCH(int, refus);
    const QString chemin = QDir(m_dossier).filePath(nom);
    const QByteArray avant = contenu(chemin);
    QVERIFY(!avant.isEmpty());
    const qsizetype fenetres = Capplication::fenetresCompte().size();
    if (parOuvrir) {
        const QList<Fenetre1 *> ouvertes = Capplication::fenetresCompte();
        QWidget *devant = ouvertes.isEmpty() ? static_cast<QWidget *>(App()->fenetreMenu()) : ouvertes.first();
        devant->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), devant);
        Interaction::pousseReponse(chemin);
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Interaction::questionsPosees(), QStringList{"Ouvrir..."});
    } else {
        QProcess second;
        second.setWorkingDirectory(m_dossier);
        second.start(QStringLiteral(TRESORIA_EXE), {nom});
        QVERIFY(second.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
                 second.readAllStandardError().constData());
    }
    if (refus == 0) {
        QTRY_COMPARE(Capplication::fenetresCompte().size(), fenetres + 1);
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        verifieCompteMarque(chemin);
        return;
    }
    QTRY_COMPARE(Interaction::erreursAffichees(), QStringList{messageAttendu(nom, refus)});
    fermeErreur();
    QCOMPARE(Capplication::fenetresCompte().size(), fenetres);
    QVERIFY(fenetresDe(chemin).isEmpty());
    QCOMPARE(contenu(chemin), avant);
}

void TestLancement::cleanupTestCase()
{
    QVERIFY(m_monte.demonte());
}

int main(int argc, char **argv)
{
    // A home of its own: the settings and the channel later launches find.
    QTemporaryDir maison;
    QTemporaryDir dossier;
    if (!maison.isValid() || !dossier.isValid())
        return 2;
    qputenv("HOME", QFile::encodeName(maison.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(maison.filePath(QStringLiteral("config"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char *nom : kComptes) {
        Compte c;
        if (!Stockage::enregistreCompte(dossier.filePath(QString::fromUtf8(nom)), c).ok())
            return 2;
    }
    if (!QDir(dossier.path()).mkdir(QStringLiteral("autre"))
        || ::link(QFile::encodeName(dossier.filePath(QStringLiteral("compte.tra"))).constData(),
                  QFile::encodeName(dossier.filePath(QStringLiteral("autre/lien.tra"))).constData())
               != 0
        || !QDir::setCurrent(dossier.path()))
        return 2;
    for (const char *facon : {"lancement-", "second-", "ouvrir-"}) {
        for (const Fichier &f : kFichiers) {
            QFile fichier(dossier.filePath(QString::fromLatin1(facon) + QString::fromLatin1(f.nom)));
            if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octetsDe(f.nom)) <= 0)
                return 2;
        }
    }

    // The launch's standard error, read once the program is up.
    QTemporaryFile erreurs;
    if (!erreurs.open())
        return 2;
    std::fflush(stderr);
    const int stderrAvant = ::dup(STDERR_FILENO);
    ::dup2(erreurs.handle(), STDERR_FILENO);

    QList<QByteArray> ligne{"tresoria", "compte.tra", "-un.tra", "-x", "-style", "fusion", "--", "-reverse"};
    for (const Fichier &f : kFichiers)
        ligne << "lancement-" + QByteArray(f.nom);
    QList<char *> arguments;
    for (QByteArray &a : ligne)
        arguments << a.data();
    arguments << nullptr;
    int nb = int(ligne.size());
    int statut = 1;
    const int fin = lanceTresoria(nb, arguments.data(), [&](Capplication &) {
        std::fflush(stderr);
        ::dup2(stderrAvant, STDERR_FILENO);
        ::close(stderrAvant);
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QTimer::singleShot(0, [&] {
            erreurs.seek(0);
            TestLancement t(dossier.path(), erreurs.readAll());
            statut = QTest::qExec(&t, argc, argv);
            for (Fenetre1 *f : Capplication::fenetresCompte())
                f->compte()->bmodif = false;
            App()->Quitte();
        });
    });
    return fin != 0 ? 1 : statut;
}

#include "test_lancement.moc"
