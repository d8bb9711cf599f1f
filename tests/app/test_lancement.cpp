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
#include "ecritopautosdial.h"
#include "erreurwindow.h"
#include "etapes.h"
#include "fenetre1.h"
#include "fichiercompte.h"
#include "horloge.h"
#include "instanceunique.h"
#include "interaction.h"
#include "lancement.h"
#include "menu.h"
#include "messages.h"
#include "montage.h"
#include "mstockage.h"
#include "routines.h"
#include "stockage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QLineEdit>
#include <QLocalSocket>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

const char *const kComptes[] = {"compte.tra", "-un.tra", "-reverse", "-deux.tra", "-trois.tra", "-style",
                                "-cinq.tra", "six.tra", "sept.tra", "fusion", "deux\nlignes.tra",
                                "avant\napres.tra", "apres.tra", "mon compte.tra", "\xc3\xa9t\xc3\xa9.tra",
                                // what an address cut by a NUL would name; a request of the older form
                                "cible", "ancienne.tra",
                                // names that are not UTF-8 (Latin-1 "café", "début", "finé")
                                "caf\xe9.tra", "d\xe9" "but.tra", "fin\xe9.tra",
                                // a surrogate, an overlong '/', a value past U+10FFFF
                                "x\xed\xa0\x80\xc0\xaf\xf4\x90\x80\x80.tra",
                                // U+FFFD itself, which Qt reads "caf\xe9.tra" as
                                "caf\xef\xbf\xbd.tra"};

// A name as the program holds it, whatever bytes it has.
QString nomDe(const char *octets) { return Disque::nomDuSysteme(QByteArray(octets)); }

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
// meets it afresh. Latin-1 names are named in messages as every other
// message names them, U+FFFD for the byte.
struct Fichier {
    const char *nom;
    int refus; // 0 an account, 1 refused, 2 refused as a file "Importer..." reads
};
const Fichier kFichiers[] = {{"hello.tra", 1}, {"releve.txt", 2}, {"doc.tra", 1}, {"nuls.tra", 1},
                             {"marque.tra", 0}, {"caf\xe9.tra", 1}, {"caf\xe9.txt", 2}};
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
    if (n.startsWith("caf"))
        return octets = "un caf\xe9\n";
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

// Whatever bytes the file's name holds.
QByteArray contenu(const QString &chemin)
{
    QFile f;
    return Disque::ouvreEnLecture(f, chemin, nullptr) ? f.readAll() : QByteArray();
}

// The name of a file refused, as the program holds it.
QString nomRefuse(const char *facon, const char *nom) { return Disque::nomDuSysteme(QByteArray(facon) + nom); }

QString messageAttendu(const QString &nom, int refus)
{
    const QString montre = Disque::nomLisible(nom);
    return refus == 2 ? mStockage::PasUnCompteImportable().arg(montre) : mStockage::PasUnCompte().arg(montre);
}

// Takes the error sheet away, as OK does, so that the keyboard goes back.
void fermeErreur()
{
    if (ErreurWindow::existe() && ErreurWindow::instance()->isVisible())
        ErreurWindow::instance()->PushButton1()->click();
}

// The messages on the screen, each read with OK in turn, as a person reads
// them: "text" for one in front of every window, "title: text" for one over
// a window. Each must be the only message shown and have the keyboard, in
// front of the windows; anything else ends the list with what was wrong.
QStringList litMessages()
{
    QStringList lus;
    for (int i = 0; i < 20 && QTest::qWaitFor([] { return !MessagesAEcran::visibles().isEmpty(); }, 1000); ++i) {
        const QList<QDialog *> visibles = MessagesAEcran::visibles();
        if (visibles.size() != 1)
            return lus << QStringLiteral("%1 messages à la fois : %2")
                              .arg(visibles.size())
                              .arg(MessagesAEcran::textes().join(QStringLiteral(" | ")));
        QDialog *m = visibles.first();
        QWidget *dessous = m->parentWidget() ? m->parentWidget()->window() : nullptr;
        lus << (dessous ? dessous->windowTitle() + QStringLiteral(": ") : QString()) + MessagesAEcran::texte(m);
        const Qt::WindowModality voulue = dessous ? Qt::WindowModal : Qt::ApplicationModal;
        if (m->windowModality() != voulue || !m->windowHandle() || m->windowHandle()->modality() != voulue)
            return lus << QStringLiteral("ne tient pas les fenêtres qu'il faut");
        if (!QTest::qWaitFor([m] { return QApplication::activeWindow() == m; }, 5000))
            return lus << QStringLiteral("derrière %1").arg(QApplication::activeWindow()
                                                                  ? QApplication::activeWindow()->windowTitle()
                                                                  : QStringLiteral("rien"));
        MessagesAEcran::lis(m);
    }
    return lus;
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
    void nomQuiNestPasUtf8_data();
    void nomQuiNestPasUtf8();
    void demandeQuiNestPasUnLancement_data();
    void demandeQuiNestPasUnLancement();
    void demandeDeLAncienneForme_data();
    void demandeDeLAncienneForme();
    void ouvertureDuFichierEnregistreSous_data();
    void ouvertureDuFichierEnregistreSous();
    void pasUnCompte_data();
    void pasUnCompte();
    void plusieursRefusDUnSecondLancement();
    void refusPendantUnMessage();
    void refusDevantLaQuestion();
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

// Launched as "tresoria compte.tra caf\xe9.tra -un.tra -x -style fusion --
// -reverse": a name that is not UTF-8 is that file, shown with U+FFFD for
// the byte; "-un.tra" is there, so it is a file; "-x" is not, so it is reported and
// the launch goes on; Qt still has its own options, "-style" followed by its
// value even though a file has that name, and after "--" even a file
// spelled as one of them is a file.
void TestLancement::lancementSurDesNoms()
{
    QStringList titres;
    for (Fenetre1 *f : Capplication::fenetresCompte())
        titres << f->windowTitle();
    titres.sort();
    QCOMPARE(titres, QStringList({"-reverse", "-un.tra", QString::fromUtf8("caf\uFFFD.tra"), "compte.tra"}));
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    QCOMPARE(optionsSignalees(m_erreurs), QStringList{"Option inconnue : -x"});
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    QVERIFY(!QApplication::isRightToLeft());
}

// Named on the first launch's command line (after "--"), a file that is no
// account is refused, named, and no window holds it; its bytes are as
// they were. A marked account opens whole. Every refusal is read on the
// screen, one after the other, in front of every window, the account
// windows the launch opened included; the keyboard then goes to the
// account window in front.
void TestLancement::pasUnCompteAuLancement()
{
    const QDir dossier(m_dossier);
    QStringList attendus;
    for (const Fichier &f : kFichiers)
        if (f.refus)
            attendus << messageAttendu(nomRefuse("lancement-", f.nom), f.refus);
    QCOMPARE(litMessages(), attendus);
    QTRY_VERIFY(qobject_cast<Fenetre1 *>(QApplication::activeWindow()));
    for (const Fichier &f : kFichiers) {
        const QString chemin = dossier.filePath(nomRefuse("lancement-", f.nom));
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
    // ("@montage": the account folder mounted a second time; "@dossier": the
    // accounts' folder); the account expected in front, in one window, and
    // no other window opened; the options the launch reports; the errors
    // shown.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("parOuvrir");
    QTest::addColumn<QString>("attendu");
    QTest::addColumn<QStringList>("signalees");
    QTest::addColumn<QStringList>("erreurs");
    const auto ligne = [](const char *nom, const QStringList &arguments, bool parOuvrir, const QString &attendu,
                          const QStringList &signalees = {}, const QStringList &erreurs = {}) {
        QTest::newRow(nom) << arguments << parOuvrir << attendu << signalees << erreurs;
    };
    ligne("lien dur, second lancement", {"autre/lien.tra"}, false, "compte.tra");
    ligne("lien dur, Ouvrir...", {"autre/lien.tra"}, true, "compte.tra");
    ligne("dossier monté deux fois, second lancement", {"@montage/compte.tra"}, false, "compte.tra");
    ligne("dossier monté deux fois, Ouvrir...", {"@montage/compte.tra"}, true, "compte.tra");
    ligne("nom commençant par un tiret", {"-deux.tra"}, false, "-deux.tra");
    ligne("nom après --", {"--", "-trois.tra"}, false, "-trois.tra");
    ligne("option inconnue", {"-y"}, false, QString(), {"Option inconnue : -y"});
    // The argument after one of Qt's options that takes a value is Qt's,
    // whatever it names; what follows is the program's again, even a file
    // of the same name.
    ligne("valeur d'une option de Qt", {"--stylesheet", "-cinq.tra", "six.tra"}, false, "six.tra");
    ligne("option de Qt au nom d'un fichier", {"-style", "fusion", "sept.tra"}, false, "sept.tra");
    ligne("fichier au nom de la valeur d'une option de Qt", {"-style", "fusion", "fusion"}, false, "fusion");
    // A name is handed over whole: a line feed in it names no other file,
    // not even one of the running program's folder ("apres.tra").
    ligne("nom sur deux lignes", {"deux\nlignes.tra"}, false, "deux\nlignes.tra");
    ligne("nom dont la seconde ligne est un fichier", {"avant\napres.tra"}, false, "avant\napres.tra");
    // Addresses, as a file manager hands them: a file of this computer is
    // the file they name; any other place is reported.
    ligne("adresse file:// avec %20", {"file://@dossier/mon%20compte.tra"}, false, "mon compte.tra");
    ligne("adresse file:// non ASCII", {"file://@dossier/%C3%A9t%C3%A9.tra"}, false,
          QString::fromUtf8("\u00e9t\u00e9.tra"));
    ligne("adresse file://localhost", {"file://localhost@dossier/mon%20compte.tra"}, false, "mon compte.tra");
    // A name that is not UTF-8 (byte 0xE9), as the system spells it.
    ligne("nom qui n'est pas UTF-8", {nomDe("d\xe9" "but.tra")}, false, nomDe("d\xe9" "but.tra"));
    ligne("suites qui ne sont pas UTF-8", {nomDe("x\xed\xa0\x80\xc0\xaf\xf4\x90\x80\x80.tra")}, false,
          nomDe("x\xed\xa0\x80\xc0\xaf\xf4\x90\x80\x80.tra"));
    // Not "caf\xe9.tra", open since the launch, although both show so.
    ligne("nom au caractère U+FFFD", {QString::fromUtf8("caf\uFFFD.tra")}, false,
          QString::fromUtf8("caf\uFFFD.tra"));
    ligne("adresse file:// d'un nom qui n'est pas UTF-8", {"file://@dossier/fin%E9.tra"}, false,
          nomDe("fin\xe9.tra"));
    ligne("adresse d'un autre endroit", {"https://exemple.fr/compte.tra"}, false, QString(), {},
          {QString::fromUtf8("Le fichier \u00ab https://exemple.fr/compte.tra \u00bb n'a pu \u00eatre ouvert "
                             "(ce n'est pas un fichier de cet ordinateur).")});
    ligne("adresse file:// d'un autre ordinateur", {"file://ailleurs@dossier/compte.tra"}, false, QString(), {},
          {QString::fromUtf8("Le fichier \u00ab file://ailleurs@dossier/compte.tra \u00bb n'a pu \u00eatre ouvert "
                             "(ce n'est pas un fichier de cet ordinateur).")});
    // Decoded, this address names "cible", cut at the NUL: no file bears its name.
    ligne("adresse file:// dont le nom contient un NUL", {"file://@dossier/cible%00.tra"}, false, QString(), {},
          {QString::fromUtf8("Le fichier \u00ab file://@dossier/cible%00.tra \u00bb n'a pu \u00eatre ouvert (son "
                             "adresse contient un caract\u00e8re nul, qu'aucun nom de fichier ne peut contenir).")});
    // A colon after a few letters makes no address.
    ligne("nom absent avec deux-points", {"notes:mars.tra"}, false, QString(), {},
          {QString::fromUtf8("Le fichier \u00ab notes:mars.tra \u00bb n'a pu \u00eatre ouvert en lecture (fichier introuvable).")});
}

void TestLancement::ouvertureParUnAutreChemin()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, parOuvrir);
    QFETCH(QString, attendu);
    QFETCH(QStringList, signalees);
    QFETCH(QStringList, erreurs);
    arguments.replaceInStrings(QStringLiteral("@dossier"), m_dossier);
    erreurs.replaceInStrings(QStringLiteral("@dossier"), m_dossier);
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

    QByteArray sortieErreurs;
    if (parOuvrir) {
        Interaction::pousseReponse(QDir(m_dossier).absoluteFilePath(arguments.first()));
        // Ctrl+O, as a person opens it.
        QTest::keyClick(QApplication::activeWindow(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(Interaction::questionsPosees(), QStringList{"Ouvrir..."});
    } else {
        // Started on the names' own bytes, which QProcess would give as UTF-8.
        QList<QByteArray> octets{TRESORIA_EXE};
        for (const QString &a : std::as_const(arguments))
            octets << Disque::nomSysteme(a);
        std::vector<char *> argv;
        for (QByteArray &o : octets)
            argv.push_back(o.data());
        argv.push_back(nullptr);
        QProcess second;
        second.setWorkingDirectory(m_dossier);
        second.setChildProcessModifier([&argv] {
            ::execv(argv.front(), argv.data());
            ::_exit(127);
        });
        second.start(QStringLiteral(TRESORIA_EXE), arguments);
        QVERIFY(second.waitForStarted());
        // This program answers the launch from its event loop: no blocking wait.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        sortieErreurs = second.readAllStandardError();
        QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0, sortieErreurs.constData());
    }
    QCOMPARE(optionsSignalees(sortieErreurs), signalees);
    if (!erreurs.isEmpty()) {
        QTRY_COMPARE(Interaction::erreursAffichees(), erreurs);
        // Read, as a person does.
        QVERIFY(ErreurWindow::instance()->isVisible());
        ErreurWindow::instance()->PushButton1()->click();
    }
    QCOMPARE(Interaction::erreursAffichees(), erreurs);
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

void TestLancement::nomQuiNestPasUtf8_data()
{
    // The name the window holds, the file a save replaces, the title.
    QTest::addColumn<QByteArray>("nom");
    QTest::addColumn<QByteArray>("fichier");
    QTest::addColumn<QString>("titre");
    QTest::newRow("ouvert au lancement") << QByteArray("caf\xe9.tra") << QByteArray("caf\xe9.tra")
                                         << QString::fromUtf8("caf\uFFFD.tra");
    QTest::newRow("lien") << QByteArray("lien\xe9.tra") << QByteArray("cible\xe9.tra")
                          << QString::fromUtf8("lien\uFFFD.tra");
}

// An account under a name that is not UTF-8 is saved under that very name:
// the file is replaced, a link stays a link to it, no other name appears.
void TestLancement::nomQuiNestPasUtf8()
{
    QFETCH(QByteArray, nom);
    QFETCH(QByteArray, fichier);
    QFETCH(QString, titre);
    const QByteArray dossier = QFile::encodeName(m_dossier) + '/';
    const QByteArray chemin = dossier + nom;
    const QByteArray cible = dossier + fichier;
    if (nom != fichier && fenetresDe(Disque::nomDuSysteme(chemin)).isEmpty()) {
        Compte c;
        QVERIFY(Stockage::enregistreCompte(Disque::nomDuSysteme(cible), c).ok());
        QCOMPARE(::symlink(fichier.constData(), chemin.constData()), 0);
        QVERIFY(App()->Event_OpenDocument(Disque::nomDuSysteme(chemin)));
    }
    const QList<Fenetre1 *> siennes = fenetresDe(Disque::nomDuSysteme(chemin));
    QCOMPARE(siennes.size(), 1);
    Fenetre1 *f = siennes.first();
    QCOMPARE(Disque::nomSysteme(f->myFile), chemin);
    QCOMPARE(f->windowTitle(), titre);
    const auto noms = [this] {
        return QDir(m_dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
    };
    const qsizetype avant = noms();
    struct stat avantLien, avantFichier;
    QCOMPARE(::lstat(chemin.constData(), &avantLien), 0);
    QCOMPARE(::stat(cible.constData(), &avantFichier), 0);

    f->compte()->setFieldSoldeInit(QStringLiteral("12,34"));
    f->compte()->bmodif = true;
    f->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), f);
    QTest::keyClick(f->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    Stockage::attendsEcritures();
    QCOMPARE(Interaction::erreursAffichees(), QStringList());
    QTRY_VERIFY(!f->compte()->modifie());
    struct stat apresLien, apresFichier;
    QCOMPARE(::lstat(chemin.constData(), &apresLien), 0);
    QCOMPARE(::stat(cible.constData(), &apresFichier), 0);
    QVERIFY(apresFichier.st_ino != avantFichier.st_ino); // a new file took the name
    if (nom != fichier)
        QCOMPARE(apresLien.st_ino, avantLien.st_ino); // the link itself untouched
    QCOMPARE(noms(), avant);
    Compte relu;
    QVERIFY(Stockage::lisCompte(Disque::nomDuSysteme(cible), relu).ok());
    QCOMPARE(relu.soldeInitCentimes(), 1234);
    QCOMPARE(f->windowTitle(), titre);
}

void TestLancement::demandeQuiNestPasUnLancement_data()
{
    // What reaches the channel later launches use, from a program that is
    // not one of them; "apres.tra" is in the running program's folder.
    QTest::addColumn<QByteArray>("octets");
    QTest::newRow("un nom par ligne") << QByteArray("apres.tra\n\n");
    QTest::newRow("octets quelconques") << QByteArray("\xff\xfe\x01 rien\n\napres.tra\n\n");
    QTest::newRow("nom relatif") << QByteArray("tresoria-documents-1\0apres.tra\0\0", 32);
}

// Nothing of such a request is opened: no file of the running program's
// folder, no error; later launches are still answered (the rows after).
void TestLancement::demandeQuiNestPasUnLancement()
{
    QFETCH(QByteArray, octets);
    const qsizetype avant = Capplication::fenetresCompte().size();
    QLocalSocket pair;
    pair.connectToServer(InstanceUnique::nomParDefaut());
    QVERIFY(pair.waitForConnected(5000));
    pair.write(octets);
    QVERIFY(pair.waitForBytesWritten(5000));
    // Answered or dropped, once this program read it in its event loop.
    QTRY_VERIFY_WITH_TIMEOUT(pair.state() != QLocalSocket::ConnectedState || pair.bytesAvailable() > 0, AttentesDeTest::kAttenteMs);
    QVERIFY(fenetresDe(QDir(m_dossier).filePath(QStringLiteral("apres.tra"))).isEmpty());
    QCOMPARE(Capplication::fenetresCompte().size(), avant);
    QCOMPARE(Interaction::erreursAffichees(), QStringList());
}

void TestLancement::demandeDeLAncienneForme_data()
{
    // What a launch of an older version sends (absolute paths, one a line,
    // an empty line at the end; a lone line feed for none), and the file
    // expected open in front.
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("un fichier") << QByteArray("@dossier/ancienne.tra\n\n") << QStringLiteral("ancienne.tra");
    QTest::newRow("sans fichier") << QByteArray("\n") << QString();
}

// An older launch reaching this program after an upgrade has its files
// opened, and its answer as it waits for one: it never says more.
void TestLancement::demandeDeLAncienneForme()
{
    QFETCH(QByteArray, octets);
    QFETCH(QString, attendu);
    octets.replace("@dossier", QFile::encodeName(m_dossier));
    const qsizetype avant = Capplication::fenetresCompte().size();
    QVERIFY(App()->canal());
    QSignalSpy remis(App()->canal(), &InstanceUnique::documentsRecus);
    QLocalSocket ancien;
    ancien.connectToServer(InstanceUnique::nomParDefaut());
    QVERIFY(ancien.waitForConnected(5000));
    ancien.write(octets);
    QVERIFY(ancien.waitForBytesWritten(5000));
    QByteArray reponse;
    QTRY_COMPARE_WITH_TIMEOUT(reponse += ancien.readAll(), QByteArray("ok\n"), AttentesDeTest::kAttenteMs);
    ancien.disconnectFromServer();
    // Handed to the windows, bringing them forward when it names no file.
    QTRY_COMPARE(remis.size(), 1);
    if (attendu.isEmpty()) {
        QCOMPARE(Capplication::fenetresCompte().size(), avant);
    } else {
        const QString cible = QDir(m_dossier).filePath(attendu);
        QTRY_COMPARE(fenetresDe(cible).size(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), fenetresDe(cible).first());
    }
    QCOMPARE(Interaction::erreursAffichees(), QStringList());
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
        for (const Fichier &f : kFichiers) {
            // A later launch is started by QProcess, which hands its
            // arguments on as UTF-8: a name that is not UTF-8 cannot reach it.
            if (!parOuvrir && !QByteArrayView(f.nom).isValidUtf8())
                continue;
            QTest::addRow("%s, %s", Disque::nomLisible(nomRefuse("", f.nom)).toUtf8().constData(),
                          parOuvrir ? "Ouvrir..." : "second lancement")
                << nomRefuse(parOuvrir ? "ouvrir-" : "second-", f.nom) << parOuvrir << f.refus;
        }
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

// A later launch handing over several files that are no account, and an
// account among them: each refusal is read in turn, in front of every
// window, the account opened included; the keyboard then goes to it.
void TestLancement::plusieursRefusDUnSecondLancement()
{
    QStringList noms;
    QStringList attendus;
    for (const Fichier &f : kFichiers) {
        // Handed on by QProcess as UTF-8: a name that is not UTF-8 cannot
        // reach the later launch.
        if (!QByteArrayView(f.nom).isValidUtf8())
            continue;
        noms << nomRefuse("plusieurs-", f.nom);
        if (f.refus)
            attendus << messageAttendu(noms.last(), f.refus);
    }
    // The account in the middle: windows opened after a refusal too.
    noms.move(noms.indexOf(QStringLiteral("plusieurs-marque.tra")), 1);
    QProcess second;
    second.setWorkingDirectory(m_dossier);
    second.start(QStringLiteral(TRESORIA_EXE), noms);
    QVERIFY(second.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QVERIFY2(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0,
             second.readAllStandardError().constData());
    QCOMPARE(litMessages(), attendus);
    const QString compte = QDir(m_dossier).filePath(QStringLiteral("plusieurs-marque.tra"));
    QCOMPARE(fenetresDe(compte).size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), fenetresDe(compte).first());
    verifieCompteMarque(compte);
}

// "Ouvrir..." of a file that is no account, in one account window while
// another's message is up: the refusal comes over the window it was asked
// in, at once, and the other message, still unread, comes back after it.
void TestLancement::refusPendantUnMessage()
{
    const QList<Fenetre1 *> ouvertes = Capplication::fenetresCompte();
    QVERIFY(ouvertes.size() >= 2);
    Fenetre1 *a = ouvertes.at(0);
    Fenetre1 *b = ouvertes.at(1);
    // What a failed automatic save of A says.
    const QString messageDeA = mStockage::EcritureImpossible().arg(a->windowTitle(), mStockage::RaisonDisquePlein());
    AfficheErreur(messageDeA, a);
    QTRY_COMPARE(MessagesAEcran::textes(), QStringList{messageDeA});
    b->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), b);
    const QString nom = QStringLiteral("plusieurs-nuls.tra");
    Interaction::pousseReponse(QDir(m_dossier).filePath(nom));
    QTest::keyClick(b, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(Interaction::questionsPosees(), QStringList{"Ouvrir..."});
    QCOMPARE(litMessages(), QStringList({b->windowTitle() + QStringLiteral(": ") + messageAttendu(nom, 1),
                                         a->windowTitle() + QStringLiteral(": ") + messageDeA}));
    QTRY_COMPARE(QApplication::activeWindow(), a);
}

// A later launch handing over an account whose automatic operations are
// due and a file that is no account: the refusal comes in front of the
// account's question, and once it is read the keyboard goes to the
// question, which Escape answers.
void TestLancement::refusDevantLaQuestion()
{
    Horloge::fixe(QDate(2026, 6, 2));
    const auto remet = qScopeGuard([] { Horloge::fixe(QDate()); });
    const QString compte = QDir(m_dossier).filePath(QStringLiteral("autos.tra"));
    {
        Compte c;
        c.gDateAuto = 202602;
        const int r = c.FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
        c.FieldOpAutoMois.setLigne(r, {QStringLiteral(" "), QStringLiteral("05"), QStringLiteral("Virement"),
                                       QStringLiteral("Loyer"), QStringLiteral("Loyer"), QStringLiteral("500,00"),
                                       QString(), QString()});
        QVERIFY(Stockage::enregistreCompte(compte, c).ok());
    }
    const QString refuse = nomRefuse("plusieurs-", "hello.tra");
    EcritOpAutosDial *question = EcritOpAutosDial::instance();
    // Seen and done from the question's own loop.
    QStringList lus;
    bool clavier = false, echappe = false;
    Etapes etapes({
        [question] { return question->isVisible(); },
        [&] {
            lus = litMessages();
            return true;
        },
        [&, n = 0]() mutable {
            clavier = QGuiApplication::focusWindow() == question->windowHandle();
            return clavier || ++n > 250;
        },
        [] {
            if (QWindow *w = QGuiApplication::focusWindow())
                QTest::keyClick(w, Qt::Key_Escape);
            return true;
        },
        [&, n = 0]() mutable {
            echappe = !question->isVisible();
            if (!echappe && ++n > 100)
                question->PushButton2()->click();
            return echappe || n > 100;
        },
    });
    QProcess second;
    second.setWorkingDirectory(m_dossier);
    second.start(QStringLiteral(TRESORIA_EXE), {compte, refuse});
    QVERIFY(second.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(etapes.finies(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
    QCOMPARE(lus.join(u'|'), messageAttendu(refuse, 1));
    QVERIFY(clavier);
    QVERIFY(echappe);
    const QList<Fenetre1 *> fenetres = fenetresDe(compte);
    QCOMPARE(fenetres.size(), 1);
    QCOMPARE(fenetres.first()->compte()->gDateAuto, 202602);
    fenetres.first()->close();
    QTRY_VERIFY(fenetresDe(compte).isEmpty());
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
        if (!Stockage::enregistreCompte(dossier.filePath(nomDe(nom)), c).ok())
            return 2;
    }
    if (!QDir(dossier.path()).mkdir(QStringLiteral("autre"))
        || ::link(QFile::encodeName(dossier.filePath(QStringLiteral("compte.tra"))).constData(),
                  QFile::encodeName(dossier.filePath(QStringLiteral("autre/lien.tra"))).constData())
               != 0
        || !QDir::setCurrent(dossier.path()))
        return 2;
    for (const char *facon : {"lancement-", "second-", "ouvrir-", "plusieurs-"}) {
        for (const Fichier &f : kFichiers) {
            if (!Disque::remplace(dossier.filePath(nomRefuse(facon, f.nom)), octetsDe(f.nom), nullptr))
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

    QList<QByteArray> ligne{"tresoria", "compte.tra", "caf\xe9.tra", "-un.tra", "-x", "-style", "fusion", "--",
                            "-reverse"};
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
