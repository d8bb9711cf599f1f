// The whole reading path into an account, saving and exporting.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "compte.h"
#include "horloge.h"
#include "lignes.h"
#include "reglages.h"
#include "routines.h"
#include "stockage.h"

using Stockage::OptionsLecture;

namespace {

// Builds the path of a test file in the FIXTURES folder set at build time. The name is read as
// Latin-1, so it should be plain ASCII.
QString fixture(const char *nom) { return QStringLiteral(FIXTURES "/") + QLatin1String(nom); }

// Shorthand so that expected rows can be written as brace lists of strings.
QStringList L(std::initializer_list<QString> l) { return QStringList(l); }

// Collects one column of the operation list, top row to bottom, in the order the list has after
// loading. Tests compare these lists to check both the content and the sort order.
QStringList colonne(const Compte &c, int col)
{
    QStringList l;
    for (int r = 0; r < c.ListOperation.nbLignes(); ++r)
        l.append(c.ListOperation.cellule(r, col));
    return l;
}

// A small account as its file would hold it (amounts in display form, fr).
EtatCompte etatSimple(int nbOperations)
{
    EtatCompte e;
    e.triListOperation = 1;
    // Column widths as a file stores them: percentages, plain numbers and one star column,
    // separated and ended by commas.
    e.largeurs = QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0,");
    // Each operation is unchecked, dated from 01/01/2024 onward, and debits 10,00. After n
    // operations the running balance is therefore 100,00 − 10,00 × n. exportSelectionDescendant
    // and echeances rely on this.
    for (int i = 0; i < nbOperations; ++i)
        e.operations.append(L({" ", QStringLiteral("%1/01/2024").arg(i + 1, 2, 10, QChar(u'0')),
                               "Carte", QStringLiteral("Op %1").arg(i), "Maison", "10,00", "", "",
                               "1,00"}));
    e.soldeInit = QStringLiteral("100,00");
    e.joursaisie = "1";
    e.moissaisie = "1";
    e.anneesaisie = "2024";
    e.numerocheque = "0000001";
    e.width = 747;
    e.height = 308;
    return e;
}

// A monthly automatic operation on the 5th that debits 35,20. echeances expects it written as
// 05/02/2024 when the account's automatic month is one behind the clock.
QStringList moisAuto() { return L({" ", "05", "Virement", "Assurance", "Voiture", "35,20", "", ""}); }

} // namespace

// Tests of Stockage: reading files of several forms, loading an EtatCompte into a Compte, saving,
// and exporting. Each test starts from the state set by init.
class TestLecture : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test. The French locale makes amounts read and print with a comma. The
    // default settings are restored because tests change globals such as gProposeDateJour and
    // gPositionListe. The clock is fixed at 20 February 2024, so automatic operations and today's
    // date give the same result on any day.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
        InstalleReglagesParDefaut();
        Horloge::fixe(QDate(2024, 2, 20));
    }
    // An invalid date releases the fixed clock after each test.
    void cleanup() { Horloge::fixe(QDate()); }

    void fichierCourantTrieDescendant();
    void fichiersAnciensTriesAscendant();
    void echeances_data();
    void echeances();
    void dateAutoImplausible();
    void conversionCategories();
    void conversionUneOperation();
    void budgetAvecUneOperation();
    void bornesRamenees();
    void dateDuJourProposee();
    void positionListe_data();
    void positionListe();
    void fichierIllisible();
    void champSansFin_data();
    void champSansFin();
    void allerRetour_data();
    void allerRetour();
    void enregistrementEchoue();
    void exportSelectionDescendant();
    void exportListeEntiere();
    void compteSansOperation();
};

void TestLecture::fichierCourantTrieDescendant()
{
    Compte c;
    const auto r = Stockage::lisCompte(fixture("gen350.tra"), c);
    QVERIFY(r.ok());
    // The current form of file is expected to report its version as −350.
    QCOMPARE(r.version, -350);
    // The file's descending sort is kept.
    QCOMPARE(c.TriListOperation, -1);
    // Newest first; within a date, the later entry first.
    QCOMPARE(colonne(c, 3), L({"Salaire", "Loyer", "Super Marché"}));
    // Running balances recomputed from the initial balance.
    const QString nnbsp(QChar(0x202F));
    // From 1000,00, the oldest row (Super Marché, −12,50) leaves 987,50. Loyer (−500,00) leaves
    // 487,50, and Salaire (+1500,00) leaves 1987,50. The French locale groups thousands with
    // U+202F, so the last balance shows as "1 987,50".
    QCOMPARE(colonne(c, 7), L({"1" + nnbsp + "987,50", "487,50", "987,50"}));
    // The bank balance is kept as read, not recomputed from the rows; it differs from the last
    // running balance.
    QCOMPARE(c.FieldSoldeBanque(), QStringLiteral("-12,50")); // as the file said
    QCOMPARE(c.FieldSoldeInit(), QStringLiteral("1000,00"));
    QCOMPARE(c.largeursColonnes, QStringLiteral("20,80,60,1*,90,70,70,70,0,"));
    QCOMPARE(c.NbBudget, 2);
    // The list holds NbBudget entries plus one trailing empty string. A blank field is kept as a
    // single space between tabs.
    QCOMPARE(c.ListeBudget, L({"Voiture\t100\t1200", "Maison\t \t", ""}));
    QCOMPARE(c.FieldOpAutoAnnee.nbLignes(), 1);
    QCOMPARE(c.FieldOpAutoMois.ligne(0),
             L({" ", "05", "Virt. Auto", "Assurance", "Voiture", "35,20", "", ""}));
    // Reading also sets global settings, not only the account. This is why init restores the
    // defaults before each test.
    QCOMPARE(gStatAnneeFin, QStringLiteral("2024"));
    QCOMPARE(gSaisieAutoAnneeLeft, 650);
    QCOMPARE(c.SaisieTop, 130);
    QVERIFY(!c.bmodif);
    // The automatic month equals the fixed clock's month, so loading this file writes no automatic
    // operation and leaves the account unmodified.
    QCOMPARE(c.gDateAuto, 202402);
    QCOMPARE(c.scrollPosition(), 0);
    QVERIFY(!c.LbIndex().isEmpty());
}

void TestLecture::fichiersAnciensTriesAscendant()
{
    // Older forms are expected to come out in ascending order, with dates compared as integers
    // through DateVersEntier.
    for (const char *nom : {"gen300.tra", "gen290.tra"}) {
        Compte c;
        QVERIFY(Stockage::lisCompte(fixture(nom), c).ok());
        QVERIFY2(c.TriListOperation == 1, nom);
        const QStringList dates = colonne(c, 1);
        for (int i = 1; i < dates.size(); ++i)
            QVERIFY(DateVersEntier(dates[i - 1]) <= DateVersEntier(dates[i]));
    }
    // Rows of one date keep the order of their numbering.
    Compte c;
    QVERIFY(Stockage::lisCompte(fixture("gen290.tra"), c).ok());
    const QStringList libelles = colonne(c, 3);
    QVERIFY(libelles.indexOf("A") < libelles.indexOf("B"));
    QCOMPARE(libelles.last(), QStringLiteral("C"));
}

// gDateAuto is the last month (yyyymm) for which automatic operations were written; the clock is
// at 202402. One month behind writes that month silently and advances. Two or more months behind
// only asks, through demandeOpAutos, and writes nothing. Current or future months do nothing.
void TestLecture::echeances_data()
{
    QTest::addColumn<int>("nbOperations");
    QTest::addColumn<int>("gDateAuto");
    QTest::addColumn<bool>("question");
    QTest::addColumn<int>("ecrites");
    QTest::addColumn<int>("dateAutoApres");
    QTest::newRow("un mois") << 3 << 202401 << false << 1 << 202402;
    QTest::newRow("deux mois") << 3 << 202312 << true << 0 << 202312;
    QTest::newRow("a jour") << 3 << 202402 << false << 0 << 202402;
    QTest::newRow("dans le futur") << 3 << 202405 << false << 0 << 202405;
    // The check runs whatever the number of operations.
    QTest::newRow("compte vide") << 0 << 202401 << false << 1 << 202402;
    QTest::newRow("une operation") << 1 << 202401 << false << 1 << 202402;
    QTest::newRow("une operation deux mois") << 1 << 202311 << true << 0 << 202311;
}

void TestLecture::echeances()
{
    QFETCH(int, nbOperations);
    QFETCH(int, gDateAuto);
    QFETCH(bool, question);
    QFETCH(int, ecrites);
    QFETCH(int, dateAutoApres);
    // Each row starts from a fresh state, with the one monthly automatic operation and the row's
    // automatic month.
    EtatCompte e = etatSimple(nbOperations);
    e.autoMois = {moisAuto()};
    e.gDateAuto = gDateAuto;
    Compte c;
    bool demande = false;
    OptionsLecture o;
    o.demandeOpAutos = [&demande] { demande = true; };
    Stockage::chargeEtat(e, c, o);
    QCOMPARE(demande, question);
    QCOMPARE(c.ListOperation.nbLignes(), nbOperations + ecrites);
    QCOMPARE(c.gDateAuto, dateAutoApres);
    // Writing automatic operations marks the account modified; asking alone does not.
    QCOMPARE(c.bmodif, ecrites > 0);
    // The list is ascending, so the written operation dated 05/02/2024 is the last row. For 3
    // operations its balance is 10000 − 3000 − 3520 = 3480 cents, shown as 34,80.
    if (ecrites) {
        QVERIFY(colonne(c, 1).contains(QStringLiteral("05/02/2024")));
        QCOMPARE(c.ListOperation.cellule(c.ListOperation.nbLignes() - 1, 7),
                 QStringLiteral("%1").arg(FormatMontantCentimes(10000 - 1000 * nbOperations - 3520)));
    }
}

// A damaged month never writes thousands of months, nor the current month
// silently (it may be written already): the household is asked.
void TestLecture::dateAutoImplausible()
{
    // The values are zero, a six-digit number too large, month 13, a year far in the past, and a
    // negative number. Each must ask, write nothing, and leave the automatic month at 202401, the
    // month before the fixed clock.
    for (int g : {0, 999999, 202413, 180001, -5}) {
        EtatCompte e = etatSimple(2);
        e.autoMois = {moisAuto()};
        e.gDateAuto = g;
        Compte c;
        bool demande = false;
        OptionsLecture o;
        o.demandeOpAutos = [&demande] { demande = true; };
        Stockage::chargeEtat(e, c, o);
        QVERIFY2(demande, qPrintable(QString::number(g)));
        QCOMPARE(c.ListOperation.nbLignes(), 2);
        QCOMPARE(c.gDateAuto, 202401);
    }
}

void TestLecture::conversionCategories()
{
    Compte c;
    // Files of this older form hold category codes that reading replaces with names, without
    // marking the account modified.
    QVERIFY(Stockage::lisCompte(fixture("gen210.tra"), c).ok());
    QCOMPARE(colonne(c, 4), L({"Voiture", "Depense ordinaire"})); // "de": the first match wins
    QCOMPARE(c.FieldOpAutoMois.cellule(0, 4), QStringLiteral("Impots"));
    // The widths gain a fifth field, 72, for the category column 4.
    QCOMPARE(c.largeursColonnes, QStringLiteral("2%,10%,8%,1*,72,10%,10%,10%,"));
    QVERIFY(!c.bmodif);

    // The oldest form, read from Mac OS Roman.
    Compte a;
    QVERIFY(Stockage::lisCompte(fixture("oldest.tra"), a).ok());
    QCOMPARE(colonne(a, 4), L({"Argent liquide", "Depense ordinaire"}));
    QCOMPARE(colonne(a, 3), L({"Dépôt été", "Crédit"}));
    QCOMPARE(a.FieldOpAutoAnnee.cellule(0, 4), QStringLiteral("Vacances"));
    QCOMPARE(a.FieldOpAutoMois.cellule(0, 4), QStringLiteral("Virement Interne"));

    // Codes, case and short cells.
    QCOMPARE(Stockage::categoriePourCode("vo"), QStringLiteral("Voiture"));
    QCOMPARE(Stockage::categoriePourCode("Op"), QStringLiteral("Operation rembours."));
    // A one-letter or unknown code comes back unchanged, and an empty code gives an empty string.
    QCOMPARE(Stockage::categoriePourCode("V"), QStringLiteral("V"));
    QCOMPARE(Stockage::categoriePourCode(""), QString());
    QCOMPARE(Stockage::categoriePourCode("Zz"), QStringLiteral("Zz"));
    // Short width strings are padded to nine fields, with 72 in the fifth: "1,2" gives 1, 2,
    // empty, empty, 72, then four empty fields.
    QCOMPARE(Stockage::largeursCategorie72("1,2"), QStringLiteral("1,2,,,72,,,,"));
}

// Old codes are converted even in an account of one operation.
void TestLecture::conversionUneOperation()
{
    Compte c;
    QVERIFY(Stockage::lisCompte(fixture("gen180.tra"), c).ok());
    QCOMPARE(colonne(c, 4), L({"Vacances"}));
    Compte d;
    QVERIFY(Stockage::lisCompte(fixture("gen160.tra"), d).ok());
    QCOMPARE(d.FieldOpAutoAnnee.cellule(0, 4), QStringLiteral("Impots"));
}

void TestLecture::budgetAvecUneOperation()
{
    EtatCompte e = etatSimple(1);
    e.aBudget = true;
    e.listeBudget = L({"Maison\t100\t1200"});
    Compte c;
    Stockage::chargeEtat(e, c);
    QCOMPARE(c.NbBudget, 1);
    // In memory the budget list gains a trailing empty entry, and etatDe drops it again, so the
    // state survives a load and back.
    QCOMPARE(c.ListeBudget, L({"Maison\t100\t1200", ""}));
    QCOMPARE(Stockage::etatDe(c).listeBudget, L({"Maison\t100\t1200"}));
}

void TestLecture::bornesRamenees()
{
    EtatCompte e = etatSimple(2);
    e.left = 40;
    e.top = 0;
    e.width = 1600;
    e.height = 2000;
    e.saisieLeft = 2000;
    e.saisieTop = 5;
    e.saisieAutoMensLeft = -10;
    e.saisieAutoMensTop = 5000;
    e.saisieAutoAnneeLeft = 300;
    e.saisieAutoAnneeTop = 300;
    OptionsLecture o;
    // The available zone spans x 0 to 1280 and y 25 to 800.
    o.zoneDisponible = QRect(0, 25, 1280, 775);
    Compte c;
    Stockage::chargeEtat(e, c, o);
    // The 1600-wide window is cut to the zone's 1280. The 2000 height becomes 775 − 23 = 752, with
    // the top moved to 25 + 23 = 48.
    QCOMPARE(c.fenetreWidth, 1280);
    QCOMPARE(c.fenetreLeft, 0);
    QCOMPARE(c.fenetreHeight, 775 - 23);
    QCOMPARE(c.fenetreTop, 25 + 23);
    // The entry window left of 2000 is brought back to 1280 − 50 = 1230, and its top of 5 to 48.
    // The monthly window's left of −10 becomes 0, and its top of 5000 becomes 775 − 50 = 725.
    QCOMPARE(c.SaisieLeft, 1230);
    QCOMPARE(c.SaisieTop, 48);
    QCOMPARE(c.SaisieAutoMensLeft, 0);
    QCOMPARE(c.SaisieAutoMensTop, 775 - 50);
    // The yearly window's position, 300 by 300, lies inside the zone and is kept; it is stored in
    // globals, not in the account.
    QCOMPARE(gSaisieAutoAnneeLeft, 300);
    QCOMPARE(gSaisieAutoAnneeTop, 300);
}

void TestLecture::dateDuJourProposee()
{
    // With this global set, the entry date comes from the clock (5 March 2024) and replaces the
    // file's 1/1/2024. The parts are written without leading zeros.
    gProposeDateJour = true;
    Horloge::fixe(QDate(2024, 3, 5));
    Compte c;
    Stockage::chargeEtat(etatSimple(2), c);
    QCOMPARE(L({c.joursaisie, c.moissaisie, c.anneesaisie}), L({"5", "3", "2024"}));
}

// gPositionListe selects where the list opens. The expected rows count from 1. With the first two
// of five checked, the first unchecked row is 3. When all are checked, the row is the last one
// when ascending and the first when descending. 1000 gives 6, one past the last, since every date
// lies before the fixed 20/02/2024. 0 and the int maximum pass through unchanged.
void TestLecture::positionListe_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("tri");
    QTest::addColumn<bool>("toutPointe");
    QTest::addColumn<int>("ligne");
    QTest::newRow("haut") << 0 << 1 << false << 0;
    QTest::newRow("fin") << 2147483647 << 1 << false << 2147483647;
    QTest::newRow("premiere non pointee") << 100 << 1 << false << 3;
    QTest::newRow("tout pointe ascendant") << 100 << 1 << true << 5;
    QTest::newRow("tout pointe descendant") << 100 << -1 << true << 1;
    QTest::newRow("aujourd'hui") << 1000 << 1 << false << 6;
}

void TestLecture::positionListe()
{
    QFETCH(int, position);
    QFETCH(int, tri);
    QFETCH(bool, toutPointe);
    QFETCH(int, ligne);
    gPositionListe = position;
    EtatCompte e = etatSimple(5);
    e.triListOperation = tri;
    for (int i = 0; i < 5; ++i)
        e.operations[i][0] = toutPointe || i < 2 ? QStringLiteral("X") : QStringLiteral(" ");
    int recu = -1;
    OptionsLecture o;
    o.positionneListe = [&recu](int r) { recu = r; };
    Compte c;
    Stockage::chargeEtat(e, c, o);
    QCOMPARE(recu, ligne);

    // Without a window the account's own scroll position is set.
    Compte d;
    // With no positionneListe callback and 4 visible lines, the scroll position is the row minus
    // 2, never below 0. Row 3 gives 1, and row 0 gives 0.
    d.nbLignesVisibles = 4;
    Stockage::chargeEtat(e, d);
    QCOMPARE(d.scrollPosition(), std::max(0, ligne - 2));
}

void TestLecture::fichierIllisible()
{
    Compte c;
    // A missing file reports Introuvable, with the file's name in the message.
    auto r = Stockage::lisCompte(fixture("nope.tra"), c);
    QCOMPARE(r.erreur, Stockage::Erreur::Introuvable);
    QVERIFY(r.message.contains(QStringLiteral("nope.tra")));
    r = Stockage::lisCompte(QStringLiteral(FIXTURES), c); // a folder
    QCOMPARE(r.erreur, Stockage::Erreur::Illisible);
    QVERIFY(!r.message.isEmpty());
    // A failed read leaves the account empty.
    QCOMPARE(c.ListOperation.nbLignes(), 0);
}

// A field longer than any the program writes keeps its first bytes, never
// half a character (the line would no longer read as UTF-8), and the fields
// after it are read whole. A line that is not UTF-8 is read as Mac OS Roman,
// where a byte may become three of UTF-8: its field is cut so that the
// account, saved, still reads back whole.
void TestLecture::champSansFin_data()
{
    QTest::addColumn<QByteArray>("lettre");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<qsizetype>("octetsParLettre"); // of the account's UTF-8
    QTest::newRow("ascii") << QByteArray("a") << QStringLiteral("a") << qsizetype(1);
    QTest::newRow("deux octets") << QByteArray("\xC3\xA9") << QStringLiteral("é") << qsizetype(2);
    QTest::newRow("trois octets") << QByteArray("\xE2\x82\xAC") << QStringLiteral("€") << qsizetype(3);
    QTest::newRow("Mac OS Roman") << QByteArray("\x8E") << QStringLiteral("é") << qsizetype(3);
}

void TestLecture::champSansFin()
{
    QFETCH(QByteArray, lettre);
    QFETCH(QString, texte);
    QFETCH(qsizetype, octetsParLettre);
    // The loop finds how many ASCII bytes to put first so that (borne − avant) mod octetsParLettre
    // is 1. The bound then falls one byte into a letter. For example, a bound of 1000 with 3-byte
    // letters gives avant 0 and 333 whole letters, and the 334th letter is split. For 1-byte
    // letters the loop does not run.
    const qsizetype borne = LecteurLignes::kOctetsMaxChamp;
    // Letters placed so that the bound falls inside one.
    qsizetype avant = 0;
    while (octetsParLettre > 1 && (borne - avant) % octetsParLettre != 1)
        ++avant;
    const qsizetype lettres = (borne - avant) / octetsParLettre;
    // Ten letters more than fit ensure the field is longer than the bound.
    const QByteArray libelle = QByteArray(avant, 'x') + lettre.repeated(lettres + 10);
    QTemporaryDir d;
    const QString chemin = d.filePath(QStringLiteral("long.tra"));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A minimal file of the current form written by hand. It holds the version −350, a 0 line, an
    // empty line, and a 2 line before two tab-separated operations with dot amounts, followed by
    // the initial balance. Under the French locale the amounts read back with commas.
    f.write("-350\n0\n\n2\n \t01/02/2024\tCarte\t" + libelle
            + "\tMaison\t10.00\t0.00\t0.00\t1\t\n \t02/02/2024\tCarte\tPain\tCourses\t1.20\t0.00\t0.00\t1\t\n12.34\n");
    f.close();

    Compte c;
    QVERIFY(Stockage::lisCompte(chemin, c).ok());
    QCOMPARE(c.ListOperation.nbLignes(), 2);
    const QString lu = c.ListOperation.cellule(0, 3);
    // Every letter used is one QChar, so the size counts the ASCII prefix plus the whole letters
    // kept. The split letter and the ten extra letters are gone.
    QCOMPARE(lu.size(), avant + lettres);
    QVERIFY(lu == QString(avant, u'x') + texte.repeated(lettres));
    // The fields after the cut one, and the next line, must be read whole.
    QCOMPARE(c.ListOperation.cellule(0, 4), QStringLiteral("Maison"));
    QCOMPARE(c.ListOperation.cellule(0, 5), QStringLiteral("10,00"));
    QCOMPARE(c.ListOperation.cellule(1, 3), QStringLiteral("Pain"));
    QCOMPARE(c.ListOperation.cellule(1, 5), QStringLiteral("1,20"));
    QCOMPARE(c.FieldSoldeInit(), QStringLiteral("12,34"));

    // What was read is saved, then read back whole.
    QVERIFY(Stockage::enregistreCompte(chemin, c).ok());
    Compte relu;
    QVERIFY(Stockage::lisCompte(chemin, relu).ok());
    QCOMPARE(relu.ListOperation.nbLignes(), 2);
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < ModeleOperations::kNbColonnes; ++col)
            QVERIFY2(relu.ListOperation.cellule(r, col) == c.ListOperation.cellule(r, col),
                     qPrintable(QStringLiteral("%1, %2").arg(r).arg(col)));
    QCOMPARE(relu.FieldSoldeInit(), QStringLiteral("12,34"));
}

void TestLecture::allerRetour_data()
{
    // The two locales check that reading and saving do not depend on the decimal separator in use.
    QTest::addColumn<bool>("virgule");
    QTest::newRow("fr_FR") << true;
    QTest::newRow("en_US") << false;
}

// Read, save, read again: the second save is the first, byte for byte.
void TestLecture::allerRetour()
{
    QFETCH(bool, virgule);
    QLocale::setDefault(virgule ? QLocale(QLocale::French, QLocale::France)
                                : QLocale(QLocale::English, QLocale::UnitedStates));
    QTemporaryDir dir;
    // Saves the account and returns the file's bytes. It returns an empty array if the save or the
    // read back fails.
    auto enregistre = [&dir](Compte &c, const char *nom) {
        const QString p = dir.filePath(QLatin1String(nom));
        if (!Stockage::enregistreCompte(p, c).ok())
            return QByteArray();
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const char *nom : {"gen350.tra", "gen290.tra", "oldest.tra"}) {
        Compte a;
        QVERIFY(Stockage::lisCompte(fixture(nom), a).ok());
        const QByteArray une = enregistre(a, "a.tra");
        Compte b;
        QVERIFY(Stockage::lisCompte(dir.filePath("a.tra"), b).ok());
        // All nine columns must survive the round trip.
        for (int col = 0; col < 9; ++col)
            QCOMPARE(colonne(b, col), colonne(a, col));
        QCOMPARE(b.FieldSoldeInit(), a.FieldSoldeInit());
        QCOMPARE(b.FieldSoldeBanque(), a.FieldSoldeBanque());
        QCOMPARE(b.FieldOpAutoAnnee.ligne(0), a.FieldOpAutoAnnee.ligne(0));
        QCOMPARE(b.NbBudget, a.NbBudget);
        // Only the first NbBudget entries are compared, since the trailing empty entry is not part
        // of the budgets.
        QCOMPARE(b.ListeBudget.mid(0, b.NbBudget), a.ListeBudget.mid(0, a.NbBudget));
        const QByteArray deux = enregistre(b, "b.tra");
        // A file already in the current form saves back byte for byte.
        if (qstrcmp(nom, "gen350.tra") == 0) {
            QCOMPARE(deux, une);
        } else {
            // An older file's design widths come back in the rebuilt form
            // once; from then on nothing changes.
            Compte d;
            QVERIFY(Stockage::lisCompte(dir.filePath("b.tra"), d).ok());
            QCOMPARE(enregistre(d, "d.tra"), deux);
        }
    }
}

// A save that cannot be made leaves the old file whole and the account modified.
void TestLecture::enregistrementEchoue()
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("compte.tra"));
    // The fixture is copied so that the test can change permissions and overwrite it. Its bytes
    // are kept to check that a failed save leaves it untouched.
    QVERIFY(QFile::copy(fixture("gen300.tra"), chemin));
    QFile original(chemin);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray avant = original.readAll();
    original.close();

    Compte c;
    QVERIFY(Stockage::lisCompte(chemin, c).ok());
    c.bmodif = true;
    // Paths that cannot be written, whoever runs the test.
    for (const QString &p : {dir.filePath(QStringLiteral("absent/x.tra")), dir.path(),
                             chemin + QStringLiteral("/x.tra")}) {
        const auto r = Stockage::enregistreCompte(p, c);
        QVERIFY(!r.ok());
        QCOMPARE(r.erreur, Stockage::Erreur::Ecriture);
        QVERIFY(c.bmodif);
    }
    // The folder is made read-only for its owner. Permissions are restored right after the attempt
    // so that the last save succeeds and QTemporaryDir can remove the folder.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const auto r = Stockage::enregistreCompte(chemin, c);
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
    if (!r.ok()) { // a read-only folder (not for root)
        QVERIFY(c.bmodif);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), avant);
        original.close();
    }
    // bmodif is set again so the successful save below shows that it clears the flag.
    c.bmodif = true;

    QVERIFY(Stockage::enregistreCompte(chemin, c).ok());
    QVERIFY(!c.bmodif);
}

// The export of a selection from a list sorted newest first: its initial
// balance is the one before the oldest exported operation, and the account
// stays modified.
void TestLecture::exportSelectionDescendant()
{
    EtatCompte e = etatSimple(5); // 10,00 of debit each, from 100,00
    e.triListOperation = -1;
    Compte c;
    Stockage::chargeEtat(e, c);
    QCOMPARE(colonne(c, 3).first(), QStringLiteral("Op 4"));
    c.bmodif = true;
    c.ListOperation.setSelection({1, 2}); // Op 3 and Op 2
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("export.tra"));
    QVERIFY(Stockage::exporteCompte(chemin, c, 2, -2).ok());
    QVERIFY(c.bmodif);

    Compte x;
    QVERIFY(Stockage::lisCompte(chemin, x).ok());
    QCOMPARE(colonne(x, 3), L({"Op 3", "Op 2"}));
    // Before Op 2 (the third of the account), 100 - 2 × 10 = 80.
    QCOMPARE(x.FieldSoldeInit(), QStringLiteral("80,00"));
    // An export of part of the list writes no bank balance.
    QCOMPARE(x.FieldSoldeBanque(), QString());
    // Newest first: Op 3 leaves 80,00 − 10,00 = 70,00... read top down, Op 3 shows 60,00 after
    // both debits and Op 2 shows 70,00.
    QCOMPARE(colonne(x, 7), L({"60,00", "70,00"}));

    // A range that does not start at the top, in ascending order.
    c.TriParDateUp();
    const EtatCompte plage = Stockage::etatDe(c, 3, 4);
    QCOMPARE(plage.operations.size(), 2);
    QCOMPARE(CDblMontantCentimes(plage.soldeInit), 8000);
    QVERIFY(plage.soldeBanque.isEmpty());
}

// An export of the whole list writes what a save writes.
void TestLecture::exportListeEntiere()
{
    Compte c;
    QVERIFY(Stockage::lisCompte(fixture("gen350.tra"), c).ok());
    // Exporting from row 1 to the last row must give the same text as a full save of the account.
    QCOMPARE(Stockage::SaveOperation(c, 1, c.ListOperation.nbLignes()),
             FichierCompte::ecris(Stockage::etatDe(c)));
    // A range covering all three rows keeps both balances, unlike the partial range above.
    const EtatCompte e = Stockage::etatDe(c, 1, 3);
    QCOMPARE(e.soldeInit, c.FieldSoldeInit());
    QCOMPARE(e.soldeBanque, c.FieldSoldeBanque());
}

// A new account, or one whose last operation was deleted, keeps its bank
// balance through a save.
void TestLecture::compteSansOperation()
{
    EtatCompte e = etatSimple(0);
    // The bank balance must survive a save and read with no operation at all.
    e.soldeBanque = QStringLiteral("1 234,56");
    Compte c;
    Stockage::chargeEtat(e, c);
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("vide.tra"));
    QVERIFY(Stockage::enregistreCompte(chemin, c).ok());
    Compte relu;
    QVERIFY(Stockage::lisCompte(chemin, relu).ok());
    QCOMPARE(relu.ListOperation.nbLignes(), 0);
    // Compared in cents, so the test does not depend on the thousands separator the read value is
    // shown with.
    QCOMPARE(CDblMontantCentimes(relu.FieldSoldeBanque()), 123456);
    // With no operation, the initial balance is kept as the state gave it.
    QCOMPARE(relu.FieldSoldeInit(), QStringLiteral("100,00"));
}

// Runs the tests with a core application only, without a GUI.
QTEST_GUILESS_MAIN(TestLecture)
#include "test_lecture.moc"
