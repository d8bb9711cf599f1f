// The settings file: where it lives, the first quit's file line by line,
// every generation, damaged files, and the file types of the dialogs.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "disque.h"
#include "mstockage.h"
#include "prefs.h"
#include "reglages.h"
#include "typesfichiers.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList L(std::initializer_list<QString> l) { return QStringList(l); }

void ecrisFichier(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

QByteArray lisFichier(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tail of a file after its lists, as a generation without group 13 has it.
QByteArray finSans13()
{
    return "10\n20\n30\n" "0\n0\n0\n" "100\n1\n0\n" "1\n1\n1\n"
           "200\n200\n200\n" "1\n" "Glass\n\nPop\nTink\nFrog\nBasso\n/snd/start.mp3\n"
           "120\n300\n700\n400\n" "1\n2\n3\n";
}

} // namespace

class TestPrefs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        InitialiseReglages();
        QFile::remove(Prefs::cheminConfiguration());
        QFile::remove(Prefs::cheminProgramme());
    }
    void cleanup()
    {
        QFile::setPermissions(Prefs::cheminConfiguration(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(Prefs::cheminConfiguration());
        QFile::remove(Prefs::cheminProgramme());
    }

    void emplacement();
    void premierQuitter();
    void generations_data();
    void generations();
    void generation310();
    void fichierVide();
    void naturesSansCheque();
    void cadreRamene();
    void comptesAbimes();
    void textesAvecTabulation();
    void fichierIllisibleConserve();
    void typesFichiers();
    void modificationsAPart();
};

void TestPrefs::emplacement()
{
    QVERIFY(Prefs::cheminConfiguration().endsWith(QStringLiteral("/Tresoria/Tresoria prefs")));
    QCOMPARE(Prefs::cheminProgramme(),
             QCoreApplication::applicationDirPath() + QStringLiteral("/Tresoria prefs"));
    QCOMPARE(Prefs::chemin(), Prefs::cheminConfiguration());
    // A file beside the program takes over, for reading and for writing.
    ecrisFichier(Prefs::cheminProgramme(), "310\n1\nA\n0\n0\n");
    QCOMPARE(Prefs::chemin(), Prefs::cheminProgramme());
    QCOMPARE(Prefs::ReadPrefs(), Prefs::Lecture::Lu);
    QCOMPARE(gNbCategories, 1);
    QVERIFY(Prefs::SavePrefs().ok());
    QVERIFY(lisFichier(Prefs::cheminProgramme()).startsWith("310\n1\nA\n0\n1\nCheque\n"));
    QVERIFY(!QFile::exists(Prefs::cheminConfiguration()));
}

// No file: the first-run values; the first quit writes them, line by line.
void TestPrefs::premierQuitter()
{
    QCOMPARE(Prefs::ReadPrefs(), Prefs::Lecture::ParDefaut);
    QVERIFY(Prefs::SavePrefs().ok());
    const QStringList lignes = QString::fromUtf8(lisFichier(Prefs::cheminConfiguration())).split(u'\n');
    QStringList attendu{"310", "11", "Depense ordinaire", "Argent liquide", "Voiture",
                        "Micro Informatique", "Maison", "Virement Interne", "Depense Extra",
                        "Operation rembours.", "Operation Profes.", "Vacances", "Impots", "9",
                        "Super Marche\tDepense ordinaire\tCarte\t \t ",
                        "Retrait personnel\tArgent liquide\tCarte\t60\t ",
                        "Restaurant\tDepense Extra\tCarte\t \t ",
                        "P.T.T \tDepense Ordinaire\tVirement\t \t ",
                        "Gas-oil\tVoiture\tCarte\t \t ",
                        "CPAM\tOperation rembours.\tVirement\t \t ",
                        "Mutuelle\tOperation rembours.\tVirement\t \t ",
                        "Compte courant\tVirement Interne\tVirement\t \t ",
                        "Compte sur livret\tVirement Interne\tVirement\t \t ",
                        "5", "Cheque", "Cpte depot", "Virement", "Carte", "Virt. Auto",
                        "255", "255", "255", "255", "255", "255", // credit, debit
                        "0", "0", "0",                            // position, date, autosave
                        "111", "111", "111", "111",
                        "0", "0", "0",                            // grids, print
                        "255", "255", "255", "1",
                        "---", "---", "---", "---", "---", "---", "---",
                        "50", "20", "679", "349",
                        "255", "255", "255", ""};
    QCOMPARE(lignes.size(), attendu.size());
    for (int i = 0; i < attendu.size(); ++i)
        QCOMPARE(lignes[i], attendu[i]);

    // Read back, the same values, written the same.
    const QByteArray une = Prefs::ecrisPrefs();
    InitialiseReglages();
    QCOMPARE(Prefs::ReadPrefs(), Prefs::Lecture::Lu);
    QCOMPARE(Prefs::ecrisPrefs(), une);
}

void TestPrefs::generations_data()
{
    QTest::addColumn<QByteArray>("tete");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QString>("modele");
    QTest::newRow("300: le compte negatif")
        << QByteArray("-2\nA\nB\n1\nx,y,Carte,1.00, \n") << L({"A", "B"})
        << "x\ty\tCarte\t1.00\t ";
    QTest::newRow("100: Mac OS Roman")
        << QByteArray("2\nD\x8Epense\nNo\x91l\n1\nR\x8Ep,a,b, , \n") << L({"Dépense", "Noël"})
        << "Rép\ta\tb\t \t ";
    QTest::newRow("305: generation puis compte")
        << QByteArray("305\n1\nC\n1\nu,v,w, , \n") << L({"C"}) << "u\tv\tw\t \t ";
}

void TestPrefs::generations()
{
    QFETCH(QByteArray, tete);
    QFETCH(QStringList, categories);
    QFETCH(QString, modele);
    Prefs::LecturePrefs(tete + "2\nCarte\nCHEQUE\n" + finSans13());
    QCOMPARE(gCategories.mid(0, gNbCategories), categories);
    QCOMPARE(gNbLibelles, 1);
    QCOMPARE(gLibelles.first(), modele);
    // "CHEQUE" counts as the cheque nature and stays as written.
    QCOMPARE(gNatures.mid(0, gNbNatures), L({"Carte", "CHEQUE"}));
    QCOMPARE(gCouleurCredit, 0x0A141Eu);
    QCOMPARE(gCouleurDebit, kBlanc); // black reads as white
    // No group 13 before 310: the position and the flags follow at once.
    QCOMPARE(gPositionListe, 100);
    QVERIFY(gProposeDateJour);
    QVERIFY(!gSauvegardeAuto);
    QVERIFY(gLignesHorizontales && gLignesVerticales && gNePasImprimerCouleurs);
    QCOMPARE(gCouleurPaires, 0xC8C8C8u);
    QCOMPARE(gSons, L({"Glass", "---", "Pop", "Tink", "Frog", "Basso", "/snd/start.mp3"}));
    QCOMPARE((QList<int>{gPrefsTop, gPrefsLeft, gPrefsWidth, gPrefsHeight}),
             (QList<int>{120, 300, 700, 400}));
    QCOMPARE(gCouleurPointees, 0x010203u);
}

void TestPrefs::generation310()
{
    Prefs::LecturePrefs("310\n0\n1\na,b\tc\n1\nCheque\n0\n0\n0\n0\n0\n0\n1000\n0\n1\n"
                        "5\n6\n7\n8\n1\n0\n0\n0\n0\n0\n1\n");
    QCOMPARE(gLibelles.first(), QStringLiteral("a,b\tc")); // commas stay from 310 on
    QCOMPARE(gNatures.mid(0, gNbNatures), L({"Cheque"}));
    QCOMPARE(gPositionListe, 1000);
    QVERIFY(gSauvegardeAuto);
    QVERIFY(gLignesHorizontales); // after the four reserved lines
}

// An empty file: no lists but "Cheque", white rows, switches off.
void TestPrefs::fichierVide()
{
    ecrisFichier(Prefs::cheminConfiguration(), QByteArray());
    QCOMPARE(Prefs::ReadPrefs(), Prefs::Lecture::Lu);
    QCOMPARE(gNbCategories, 0);
    QCOMPARE(gNbLibelles, 0);
    QCOMPARE(gNatures.mid(0, gNbNatures), L({"Cheque"}));
    for (quint32 c : {gCouleurCredit, gCouleurDebit, gCouleurPaires, gCouleurPointees})
        QCOMPARE(c, kBlanc);
    QVERIFY(!gProposeDateJour && !gSauvegardeAuto && !gLignesHorizontales);
    QCOMPARE(gSons, L({"---", "---", "---", "---", "---", "---", ""}));
    QCOMPARE((QList<int>{gPrefsTop, gPrefsLeft, gPrefsWidth, gPrefsHeight}),
             (QList<int>{50, 20, 679, 349}));
    QVERIFY(Prefs::SavePrefs().ok());
    QVERIFY(lisFichier(Prefs::cheminConfiguration()).startsWith("310\n0\n0\n1\nCheque\n255\n"));
}

void TestPrefs::naturesSansCheque()
{
    Prefs::LecturePrefs("310\n0\n0\n2\nCarte\nVirement\n");
    QCOMPARE(gNbNatures, 3);
    QCOMPARE(gNatures.mid(0, 3), L({"Carte", "Virement", "Cheque"}));
}

void TestPrefs::cadreRamene()
{
    const QRect zone(0, 25, 1280, 775);
    const QByteArray tete = "310\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n111\n111\n111\n111\n0\n0\n0\n"
                            "0\n0\n0\n1\n---\n---\n---\n---\n---\n---\n\n";
    Prefs::LecturePrefs(tete + "0\n0\n0\n0\n", zone);
    // 0 keeps the start-up frame, moved onto the screen.
    QCOMPARE((QList<int>{gPrefsTop, gPrefsLeft, gPrefsWidth, gPrefsHeight}),
             (QList<int>{50, 20, 679, 349}));
    Prefs::LecturePrefs(tete + "790\n1270\n3000\n2000\n", zone);
    QCOMPARE((QList<int>{gPrefsTop, gPrefsLeft, gPrefsWidth, gPrefsHeight}),
             (QList<int>{25 + 775 - 100, 1280 - 50, 3000, 2000}));
    Prefs::LecturePrefs(tete + "3\n-40\n0\n0\n", zone);
    QCOMPARE(gPrefsTop, 25);
    QCOMPARE(gPrefsLeft, 0);
}

// Counts are never trusted: negative, huge or beyond the end of the file.
void TestPrefs::comptesAbimes()
{
    Prefs::LecturePrefs("310\n2147483647\nA\nB\n");
    QCOMPARE(gNbCategories, 2);
    QCOMPARE(gNbNatures, 1);
    Prefs::LecturePrefs("-2147483648\nA\n");
    QCOMPARE(gNbCategories, 1);
    Prefs::LecturePrefs("310\n-4\n-1\n-9\n");
    QCOMPARE(gNbCategories, 0);
    QCOMPARE(gNbLibelles, 0);
    QCOMPARE(gNatures.mid(0, gNbNatures), L({"Cheque"}));
    Prefs::LecturePrefs("310\n0\n0\n0\n999\n-5\n70000\n");
    QCOMPARE(gCouleurCredit, 0xFF00FFu); // each part kept within 0..255
}

// A TAB inside a one-line setting becomes a space; CR and LF never reach the file.
void TestPrefs::textesAvecTabulation()
{
    Prefs::LecturePrefs("310\n1\nMai\tson\n0\n1\nCar\tte\n");
    QCOMPARE(gCategories.first(), QStringLiteral("Mai son"));
    QCOMPARE(gNatures.first(), QStringLiteral("Car te"));
    gCategories[0] = QStringLiteral("A\nB");
    gLibelles = L({"l\tc\tn\r\t1.00\t "});
    gNbLibelles = 1;
    const QStringList lignes = QString::fromUtf8(Prefs::ecrisPrefs()).split(u'\n');
    QCOMPARE(lignes[2], QStringLiteral("A B"));
    QCOMPARE(lignes[4], QStringLiteral("l\tc\tn \t1.00\t "));
}

// A file that exists but cannot be read is never replaced at quit.
void TestPrefs::fichierIllisibleConserve()
{
    const QString chemin = Prefs::cheminConfiguration();
    // A folder in the file's place cannot be read, whoever runs the test.
    QVERIFY(QDir().mkpath(chemin));
    QCOMPARE(Prefs::ReadPrefs(), Prefs::Lecture::Illisible);
    QCOMPARE(gNbCategories, 11); // the program still works, with the defaults
    QVERIFY(!Prefs::SavePrefs().ok());
    QVERIFY(QFileInfo(chemin).isDir());
    QVERIFY(QDir(chemin).removeRecursively());

    ecrisFichier(chemin, "310\n1\nMes categories\n");
    QFile::setPermissions(chemin, QFileDevice::WriteOwner);
    QFile f(chemin);
    if (f.open(QIODevice::ReadOnly)) {
        QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QSKIP("this user reads files whatever their permissions (root): the unreadable case cannot be made");
    }
    QCOMPARE(Prefs::ReadPrefs(), Prefs::Lecture::Illisible);
    QVERIFY(!Prefs::SavePrefs().ok());
    QFile::setPermissions(chemin, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(lisFichier(chemin), QByteArray("310\n1\nMes categories\n"));
}

void TestPrefs::typesFichiers()
{
    QCOMPARE(FileTypes::types().size(), 5);
    QCOMPARE(FileTypes::types().at(2).codeType, QStringLiteral("MPG3 "));
    QCOMPARE(FileTypes::filtre(FileTypes::Document), QStringLiteral("Document (*.tra)"));
    QCOMPARE(FileTypes::filtre(FileTypes::Export),
             QStringLiteral("Document (*.tra);;text/tab (*.txt);;text/csv (*.csv)"));
    QCOMPARE(FileTypes::filtre(FileTypes::Sons),
             QStringLiteral("audio/mp3 (*.mp3 *.swa);;audio/MPG3 (*.mp3 *.swa)"));
    QCOMPARE(FileTypes::extensions(FileTypes::Sons), L({".mp3", ".swa"}));
    QCOMPARE(FileTypes::typeDuFichier("Compte.TRA", FileTypes::Export), QStringLiteral("Document"));
    QCOMPARE(FileTypes::typeDuFichier("x.csv", FileTypes::Export), QStringLiteral("text/csv"));
    QCOMPARE(FileTypes::typeDuFichier("x.doc", FileTypes::Export), QString());
}

// The record of accounts kept apart at a session's end: each entry as it
// was given, whatever bytes the names hold (a line feed, a byte that is not
// UTF-8), with why its account's file was not written; a second entry added
// to the first, all read once and then gone.
void TestPrefs::modificationsAPart()
{
    using Stockage::Cause;
    QFile::remove(Prefs::cheminAPart());
    QCOMPARE(Prefs::reprendAPart(), QList<Prefs::APart>());
    QTemporaryDir dossier;
    QVERIFY(dossier.isValid());
    const QString u = dossier.path();
    const QList<Prefs::APart> entrees{
        {u + QStringLiteral("/compte.tra"), u + QStringLiteral("/compte (modifications du 15-12-2026).tra"),
         Cause::DisquePlein, mStockage::RaisonQuotaDepasse()},
        {u + QStringLiteral("/deux\nlignes.tra"), u + Disque::nomDuSysteme("/caf\xe9 (modifications).tra"),
         Cause::Systeme, QStringLiteral("erreur : n° 5")},
        {u + QStringLiteral("/sans.tra"), u + QStringLiteral("/sans gardé.tra"), Cause::Inconnue, QString()}};
    // The kept files are there: an entry naming one that is not is dropped.
    for (const Prefs::APart &a : entrees) {
        const int fd = ::open(Disque::nomSysteme(a.garde).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QVERIFY(Prefs::retiensAPart(a));
    }
    QCOMPARE(QFileInfo(Prefs::cheminAPart()).absolutePath(), QFileInfo(Prefs::chemin()).absolutePath());
    QCOMPARE(Prefs::reprendAPart(), entrees);
    QVERIFY(!QFile::exists(Prefs::cheminAPart()));
    QCOMPARE(Prefs::reprendAPart(), QList<Prefs::APart>());

    // Accounts in folders as deep as the system allows: the record the
    // program writes stays within what the next launch reads, and the
    // newest entry is always in it, whole.
    QString profond = u;
    while (Disque::nomSysteme(profond).size() < 3800) {
        profond += QLatin1Char('/') + QString(200, QLatin1Char('d'));
        QVERIFY(QDir().mkdir(profond));
    }
    QList<Prefs::APart> longues;
    for (int k = 0; k < 12; ++k) {
        const QString garde = profond + QStringLiteral("/k%1.tra").arg(k);
        const int fd = ::open(Disque::nomSysteme(garde).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        longues.append({profond + QStringLiteral("/c%1.tra").arg(k), garde, Cause::EcritureRefusee,
                        mStockage::RaisonLectureSeule()});
        QVERIFY(Prefs::retiensAPart(longues.last()));
    }
    QVERIFY(QFileInfo(Prefs::cheminAPart()).size() <= qint64(64) << 10);
    const QList<Prefs::APart> lues = Prefs::reprendAPart();
    QVERIFY(!lues.isEmpty());
    QCOMPARE(lues, longues.mid(longues.size() - lues.size()));
}

QTEST_GUILESS_MAIN(TestPrefs)
#include "test_prefs.moc"
