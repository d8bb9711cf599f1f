// The account file on its own: every generation's hand-made fixture read
// cell by cell, the writer's layout line by line, round trips under a comma
// and a point locale, and damaged data.
#include <QFile>
#include <QLocale>
#include <QtTest>

#include "fichiercompte.h"
#include "routines.h"

namespace {

// Used to build expected amounts of a thousand or more, as "1" + nnbsp + "500,00" for 1500.00 read
// under the fr_FR default locale.
const QString nnbsp = QString(QChar(0x202F)); // Qt's French grouping mark

// Reads a fixture from the FIXTURES directory given at build time; a missing file stops the whole
// run through qFatal instead of handing the reader an empty array it would parse without
// complaint.
QByteArray fixture(const char *nom)
{
    QFile f(QStringLiteral(FIXTURES "/") + QLatin1String(nom));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", nom);
    return f.readAll();
}

// Parses the fixture's bytes with FichierCompte::lis alone, with no Compte or window involved.
EtatCompte lisFixture(const char *nom) { return FichierCompte::lis(fixture(nom)); }

// Wrapping a brace list in a call's parentheses keeps its commas from splitting QCOMPARE's macro
// arguments, and gives it the QStringList type to compare against.
QStringList L(std::initializer_list<QString> l) { return QStringList(l); }

// Checks the tail shared by every fixture that calls it: the same statistics period each time,
// then the ten window positions gathered into one list in the order the caller gives them.
void verifieFin(const EtatCompte &e, QList<int> positions)
{
    QCOMPARE(e.periodeStat, L({"01", "01", "2024", "31", "12", "2024"}));
    QCOMPARE((QList<int>{e.left, e.top, e.width, e.height, e.saisieLeft, e.saisieTop,
                         e.saisieAutoMensLeft, e.saisieAutoMensTop, e.saisieAutoAnneeLeft,
                         e.saisieAutoAnneeTop}),
             positions);
}

// The ten positions in verifieFin's order: window left, top, width, height, then the entry window
// and the two automatic-entry windows.
const QList<int> kPositions{100, 60, 747, 308, 120, 130, 50, 55, 650, 50};

} // namespace

// Generation slots read one fixture each and check it cell by cell; the remaining slots build or
// damage bytes in memory, and each data-driven slot is paired with its _data function by name.
class TestFichierCompte : public QObject
{
    Q_OBJECT
private slots:
    // QTest runs init before every slot, and ecritureLigneParLigne and allerRetour switch the
    // default locale to en_US, so without this reset later slots would read amounts with a point.
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

    void generation350();
    void generation300();
    void entreDeuxMarques320();
    void generation290();
    void generation280CRLF();
    void generation210();
    void generation180();
    void entreDeuxMarques200();
    void generation170();
    void generation160();
    void formeAncienne();

    void ecritureLigneParLigne();
    void ecritureCompteVide();
    void allerRetour_data();
    void allerRetour();
    void fixturesRelues_data();
    void fixturesRelues();
    void donneesAbimees_data();
    void donneesAbimees();
    void largeurs_data();
    void largeurs();
    void numeroCheque_data();
    void numeroCheque();
    void textesAvecSeparateurs();
    void texteNonUtf8();
};

// The version comes back negated, -350, the same form the writer puts on the file's first line;
// amounts come back in fr_FR form, with a comma and a grouping mark.
void TestFichierCompte::generation350()
{
    const EtatCompte e = lisFixture("gen350.tra");
    QCOMPARE(e.version, -350);
    QCOMPARE(e.triListOperation, -1);
    QVERIFY(e.aLargeurs);
    QCOMPARE(e.largeurs, QStringLiteral("20,80,60,1*,90,70,70,70,0,"));
    QCOMPARE(e.operations.size(), 3);
    QCOMPARE(e.operations[0], L({"X", "05/01/2024", "Carte", "Super Marché", "Depense ordinaire",
                                 "12,50", "", "987,50", "1,00"}));
    QCOMPARE(e.operations[1], L({" ", "05/01/2024", "0123456", "Loyer", "Maison", "500,00", "",
                                 "487,50", "2,00"}));
    // "x" (ticked this session) comes back validated.
    QCOMPARE(e.operations[2], L({"X", "10/02/2024", "Virement", "Salaire", "Operation Profes.", "",
                                 "1" + nnbsp + "500,00", "1" + nnbsp + "987,50", "1,00"}));
    QCOMPARE(e.soldeInit, QStringLiteral("1000,00"));
    QCOMPARE(e.soldeBanque, QStringLiteral("-12,50"));
    QCOMPARE(L({e.joursaisie, e.moissaisie, e.anneesaisie, e.numerocheque}),
             L({"5", "3", "2024", "0123457"}));
    // Monthly automatic entries come back with eight fields and yearly ones with nine, the last of
    // which holds the month code.
    QCOMPARE(e.autoMois, QList<QStringList>{L({" ", "05", "Virt. Auto", "Assurance", "Voiture",
                                               "35,20", "", ""})});
    QCOMPARE(e.autoAnnee, QList<QStringList>{L({"", "15 ..M.........", "Virement", "Impôts",
                                                "Impots", "400,00", "", " ", "03"})});
    verifieFin(e, kPositions);
    QCOMPARE(e.gDateAuto, 202402);
    QVERIFY(e.aBudget);
    QCOMPARE(e.listeBudget, L({"Voiture\t100\t1200", "Maison\t \t"}));
    // The categories here are full names, such as "Voiture", not codes.
    QVERIFY(!e.codesCategories());
}

void TestFichierCompte::generation300()
{
    const EtatCompte e = lisFixture("gen300.tra");
    QCOMPARE(e.version, -300);
    QCOMPARE(e.triListOperation, 0); // no sort line before 3.50
    QCOMPARE(e.largeurs, QStringLiteral("10%,10%,8%,1*,10%,10%,10%,10%,0,"));
    QCOMPARE(e.operations.size(), 2);
    // The date is corrected: day lowered to the month's length, parts zero-filled.
    QCOMPARE(e.operations[0], L({" ", "30/04/2023", "Carte", "Essence", "Voiture", "45,00", "",
                                 "55,00", "1,00"}));
    QCOMPARE(e.operations[1], L({"X", "01/05/2023", "Virement", "Paie", "Operation Profes.", "",
                                 "2" + nnbsp + "000,00", "2" + nnbsp + "055,00", "3,00"}));
    QCOMPARE(e.soldeInit, QStringLiteral("100,00"));
    QCOMPARE(e.soldeBanque, QString()); // zero shows as an empty field
    // The cheque number comes back padded to seven digits, as numeroSeptChiffres pads "42b" to
    // "0000042" below.
    QCOMPARE(e.numerocheque, QStringLiteral("0000042"));
    QVERIFY(e.autoMois.isEmpty() && e.autoAnnee.isEmpty());
    verifieFin(e, kPositions);
    QCOMPARE(e.gDateAuto, 202304);
    QCOMPARE(e.listeBudget, L({"Voiture\t50\t600"}));
}

void TestFichierCompte::entreDeuxMarques320()
{
    const EtatCompte e = lisFixture("gen320.tra");
    QCOMPARE(e.triListOperation, 0);
    QCOMPARE(e.operations, QList<QStringList>{L({"X", "28/02/2023", "Carte", "Pain",
                                                 "Depense ordinaire", "1,10", "", "-1,10", "7,00"})});
    // A zero initial balance reads as "0,00" here, while a zero bank balance elsewhere reads as an
    // empty field.
    QCOMPARE(e.soldeInit, QStringLiteral("0,00"));
    QCOMPARE(L({e.joursaisie, e.moissaisie, e.anneesaisie}), L({"", "", ""}));
    QCOMPARE(e.numerocheque, QStringLiteral("0000000"));
    QCOMPARE(e.gDateAuto, 202301);
    // A budget section with no lines gives aBudget true and an empty list, which differs from the
    // files before 2.90, where aBudget is false.
    QVERIFY(e.aBudget);
    QVERIFY(e.listeBudget.isEmpty());
}

void TestFichierCompte::generation290()
{
    const EtatCompte e = lisFixture("gen290.tra");
    QCOMPARE(e.largeurs, QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0,"));
    QCOMPARE(e.operations.size(), 4);
    // Eight fields: the rank restarts at 1 whenever the date changes.
    const QStringList rangs{"1,00", "2,00", "1,00", "1,00"};
    const QStringList libelles{"A", "B", "C", "D"};
    // Rows are widened to nine fields even though eight were stored. With the restarting rank, A
    // and B share a date (1, 2), then C and D each begin a new one (1, 1).
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(e.operations[i].size(), 9);
        QCOMPARE(e.operations[i][3], libelles[i]);
        QCOMPARE(e.operations[i][7], QString()); // stored 0.00
        QCOMPARE(e.operations[i][8], rangs[i]);
    }
    QCOMPARE(e.operations[2][0], QStringLiteral("X"));
    QCOMPARE(e.soldeBanque, QStringLiteral("7,50"));
    QCOMPARE(e.numerocheque, QStringLiteral("0000999"));
    QCOMPARE(e.gDateAuto, 202202);
    QCOMPARE(e.listeBudget, L({"Maison\t300\t "}));
}

void TestFichierCompte::generation280CRLF()
{
    const EtatCompte e = lisFixture("gen280.tra");
    QCOMPARE(e.version, -280);
    QCOMPARE(e.operations, QList<QStringList>{L({" ", "12/06/2021", "Virement", "Loyer", "Maison",
                                                 "600,00", "", "-600,00", "1,00"})});
    QCOMPARE(L({e.joursaisie, e.moissaisie, e.anneesaisie, e.numerocheque}),
             L({"12", "6", "2021", "0000017"}));
    verifieFin(e, kPositions);
    QCOMPARE(e.gDateAuto, 202105);
    // An absent budget section is told apart from an empty one only by aBudget.
    QVERIFY(!e.aBudget); // no budget section before 2.90
    QVERIFY(!e.codesCategories()); // category names from 2.80 on
}

void TestFichierCompte::generation210()
{
    const EtatCompte e = lisFixture("gen210.tra");
    QCOMPARE(e.operations.size(), 2);
    QCOMPARE(e.operations[0], L({" ", "01/02/2020", "Carte", "Garage", "Vo", "80,00", "",
                                 "-80,00", "1,00"}));
    QCOMPARE(e.operations[1][4], QStringLiteral("de"));
    QCOMPARE(e.operations[1][8], QStringLiteral("1,00"));
    QCOMPARE(e.autoMois, QList<QStringList>{L({" ", "10", "Virement", "Taxe", "Im", "30,00", "",
                                               ""})});
    QCOMPARE(e.gDateAuto, 202001); // a real month from 2.10 on
    // Before 2.80 the category cell holds a short code, kept as read ("Vo", "de", "Im"), so
    // codesCategories() is true.
    QVERIFY(e.codesCategories());
}

void TestFichierCompte::generation180()
{
    const EtatCompte e = lisFixture("gen180.tra");
    // A short widths line: missing fields stay empty.
    QCOMPARE(e.largeurs, QStringLiteral("2%,10%,,1*,,,,,0,"));
    QCOMPARE(e.operations, QList<QStringList>{L({" ", "15/01/2019", "Carte", "Cinéma", "Va",
                                                 "9,00", "", "-9,00", "1,00"})});
    QCOMPARE(e.numerocheque, QStringLiteral("0000000"));
    // Flag 1: the proposed month itself is not written yet.
    QCOMPARE(e.gDateAuto, 201900);
    // This generation has no budget section either.
    QVERIFY(!e.aBudget);
}

void TestFichierCompte::entreDeuxMarques200()
{
    const EtatCompte e = lisFixture("gen200.tra");
    // Widths are present even though the account has no operations.
    QVERIFY(e.aLargeurs);
    QVERIFY(e.operations.isEmpty());
    QCOMPARE(e.soldeInit, QStringLiteral("5,00"));
    QCOMPARE(e.numerocheque, QStringLiteral("0000003"));
    QCOMPARE(e.gDateAuto, 201807); // flag 0: the proposed month
}

void TestFichierCompte::generation170()
{
    const EtatCompte e = lisFixture("gen170.tra");
    QVERIFY(!e.aLargeurs); // count on line 2, no widths line
    QCOMPARE(e.operations.size(), 1);
    QCOMPARE(e.operations[0][3], QStringLiteral("Livres"));
    QCOMPARE(e.autoAnnee, QList<QStringList>{L({"", "20", "Virement", "Abonnement", "Ma", "12,00",
                                                "", " ", "0105"})});
    QCOMPARE(e.gDateAuto, 201711);
}

void TestFichierCompte::generation160()
{
    const EtatCompte e = lisFixture("gen160.tra");
    QVERIFY(!e.aLargeurs);
    // An empty operation list still leaves the automatic entries and the tail to be read.
    QVERIFY(e.operations.isEmpty());
    // Seven-field yearly line: "15/03" is day 15 and month code 03.
    QCOMPARE(e.autoAnnee, QList<QStringList>{L({"", "15", "Virement", "Impôts", "Im", "250,00", "",
                                                " ", "03"})});
    verifieFin(e, kPositions);
    QCOMPARE(e.gDateAuto, 201600);
}

void TestFichierCompte::formeAncienne()
{
    const EtatCompte e = lisFixture("oldest.tra");
    QVERIFY(e.formeAncienne());
    // This form's version is positive, unlike the negated numbers of the marked generations.
    QCOMPARE(e.version, 2);
    QVERIFY(!e.aLargeurs);
    QCOMPARE(e.operations.size(), 2);
    QCOMPARE(e.operations[0], L({"X", "07/08/1998", "Chèque", "Dépôt été", "Ar", "100,00", "",
                                 "-100,00", "1,00"}));
    // A credit goes in field 6 and leaves field 5 empty; the running balance is read back in field
    // 7.
    QCOMPARE(e.operations[1], L({" ", "07/08/1998", "Carte", "Crédit", "de", "", "50,00", "-50,00",
                                 "2,00"}));
    QCOMPARE(e.soldeBanque, QStringLiteral("-100,00"));
    QCOMPARE(e.numerocheque, QStringLiteral("0001234"));
    QCOMPARE(e.autoMois, QList<QStringList>{L({" ", "28", "Virement", "Épargne", "Vi", "10,00", "",
                                               ""})});
    QCOMPARE(e.autoAnnee, QList<QStringList>{L({"", "31", "Carte", "Noël", "Va", "", "75,00", " ",
                                                "12"})});
    verifieFin(e, kPositions);
    QCOMPARE(e.gDateAuto, 199808);
    QVERIFY(e.codesCategories());
}

// A known account written line by line.
void TestFichierCompte::ecritureLigneParLigne()
{
    EtatCompte e;
    e.triListOperation = 1;
    e.largeurs = QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0");
    e.operations = {L({"x", "05/01/2024", "Carte", "Pain", "Depense ordinaire", "1,20", "",
                       "98,80", "1,00"}),
                    L({" ", "06/01/2024", "123456", "Loyer", "Maison", "1" + nnbsp + "234,50", "",
                       "-1" + nnbsp + "135,70", "2"})};
    e.soldeInit = QStringLiteral("100,00");
    e.soldeBanque = QString();
    e.joursaisie = "6";
    e.moissaisie = "1";
    e.anneesaisie = "2024";
    e.numerocheque = "123457";
    e.autoMois = {L({" ", "05", "Virement", "Assurance", "Voiture", "35,20", "", ""})};
    e.autoAnnee = {L({"", "15 ..M.........", "Virement", "Impots", "Impots", "", "400,00", " ",
                      "03"})};
    e.periodeStat = L({"1", "1", "2024", "31", "1", "2024"});
    e.left = 10; e.top = 50; e.width = 747; e.height = 308;
    e.saisieLeft = 100; e.saisieTop = 100; e.saisieAutoMensLeft = 50; e.saisieAutoMensTop = 50;
    e.saisieAutoAnneeLeft = 650; e.saisieAutoAnneeTop = 50;
    e.gDateAuto = 202401;
    e.listeBudget = L({"Maison\t500\t6000"});

    // Worked values: "1 234,50" is written "1234.50", an empty amount "0.00", rank "1,00" as "1",
    // cheque "123457" as "0123457", the empty bank balance as "0.00"; "x" stays "x"; each list is
    // preceded by its count line, and the widths line is written as given, with no trailing comma.
    const QStringList attendu{
        "-350", "1.00", "2%,10%,8%,1*,10%,10%,10%,10%,0", "2",
        "x\t05/01/2024\tCarte\tPain\tDepense ordinaire\t1.20\t0.00\t98.80\t1\t",
        " \t06/01/2024\t123456\tLoyer\tMaison\t1234.50\t0.00\t-1135.70\t2\t",
        "100.00", "0.00", "6", "1", "2024", "0123457",
        "1", " \t05\tVirement\tAssurance\tVoiture\t35.20\t0.00\t",
        "1", "\t15 ..M.........\tVirement\tImpots\tImpots\t0.00\t400.00\t \t03\t",
        "1", "1", "2024", "31", "1", "2024",
        "10", "50", "747", "308", "100", "100", "50", "50", "650", "50",
        "202401", "1", "Maison\t500\t6000", ""};
    // The bytes end with a newline, so the split yields one more, empty, element; that is why the
    // expected list ends with "".
    const QStringList lignes = QString::fromUtf8(FichierCompte::ecris(e)).split(u'\n');
    QCOMPARE(lignes.size(), attendu.size());
    // Comparing line by line makes a failure name the first line that differs instead of the whole
    // list.
    for (int i = 0; i < attendu.size(); ++i)
        QCOMPARE(lignes[i], attendu[i]);

    // The same bytes under a point locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Under en_US the cells are given in that locale's own form, with comma grouping and a point
    // decimal, yet must give the same bytes as under fr_FR; this ties the writer's parsing of
    // amounts to the default locale.
    e.operations[1][5] = "1,234.50";
    e.operations[1][7] = "-1,135.70";
    e.operations[0][5] = "1.20";
    e.operations[0][7] = "98.80";
    e.operations[0][8] = "1.00";
    e.soldeInit = "100.00";
    e.autoMois[0][5] = "35.20";
    e.autoAnnee[0][6] = "400.00";
    QCOMPARE(QString::fromUtf8(FichierCompte::ecris(e)).split(u'\n'), attendu);
}

void TestFichierCompte::ecritureCompteVide()
{
    EtatCompte e;
    const QStringList lignes = QString::fromUtf8(FichierCompte::ecris(e)).split(u'\n');
    // Four head lines, the balances, the proposed date, the cheque number,
    // two empty lists, six period lines, ten positions, gDateAuto, budget 0.
    QCOMPARE(lignes.size(), 4 + 2 + 3 + 1 + 2 + 6 + 10 + 1 + 1 + 1);
    // A default state writes the version, a zero initial balance, an empty widths line and an
    // operation count of 0.
    QCOMPARE(lignes.mid(0, 4), L({"-350", "0.00", "", "0"}));
    QCOMPARE(lignes.mid(4, 6), L({"0.00", "0.00", "", "", "", "0000000"}));
    // Each of the two automatic lists is just its count line, 0.
    QCOMPARE(lignes.mid(10, 2), L({"0", "0"}));
    QCOMPARE(lignes.last(), QString());
    // The budget count 0 is the last real line, just before the empty element left by the split.
    QCOMPARE(lignes[lignes.size() - 2], QStringLiteral("0"));
}

void TestFichierCompte::allerRetour_data()
{
    QTest::addColumn<bool>("virgule");
    QTest::newRow("fr_FR") << true;
    QTest::newRow("en_US") << false;
}

// What the writer writes, the reader reads back as it was, whatever the locale.
void TestFichierCompte::allerRetour()
{
    QFETCH(bool, virgule);
    QLocale::setDefault(virgule ? QLocale(QLocale::French, QLocale::France)
                                : QLocale(QLocale::English, QLocale::UnitedStates));
    // Starts from a state that holds grouped amounts, ticked marks and both automatic lists, so
    // the round trip covers them.
    EtatCompte e = lisFixture("gen350.tra");
    const QByteArray une = FichierCompte::ecris(e);
    const EtatCompte relu = FichierCompte::lis(une);
    QCOMPARE(relu.operations, e.operations);
    QCOMPARE(relu.autoMois, e.autoMois);
    QCOMPARE(relu.autoAnnee, e.autoAnnee);
    QCOMPARE(relu.soldeInit, e.soldeInit);
    QCOMPARE(relu.soldeBanque, e.soldeBanque);
    QCOMPARE(relu.listeBudget, e.listeBudget);
    QCOMPARE(relu.largeurs, e.largeurs);
    QCOMPARE(relu.gDateAuto, e.gDateAuto);
    // Writing what was read back must give the same bytes again, so that reading and writing
    // settle on a fixed point.
    QCOMPARE(FichierCompte::ecris(relu), une);

    // A file written under one locale reads the same under the other.
    QLocale::setDefault(virgule ? QLocale(QLocale::English, QLocale::UnitedStates)
                                : QLocale(QLocale::French, QLocale::France));
    // With the locale swapped, the same bytes read and written again must not change, so the
    // file's form does not depend on the locale.
    QCOMPARE(FichierCompte::ecris(FichierCompte::lis(une)), une);
}

void TestFichierCompte::fixturesRelues_data()
{
    QTest::addColumn<QString>("nom");
    for (const char *n : {"gen350.tra", "gen300.tra", "gen320.tra", "gen290.tra", "gen280.tra",
                          "gen210.tra", "gen180.tra", "gen200.tra", "gen170.tra", "gen160.tra",
                          "oldest.tra"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

// Every generation, once written in the current one, reads back unchanged.
void TestFichierCompte::fixturesRelues()
{
    QFETCH(QString, nom);
    EtatCompte e = lisFixture(nom.toLatin1().constData());
    if (!e.aLargeurs) // the list's own widths, as the account would hold them
        e.largeurs = FichierCompte::reconstruitLargeurs("2%,10%,8%,1*,10%,10%,10%,10%,0");
    // Each fixture is written in the current form, then read and written again; equal bytes on the
    // second write show that nothing was lost between the two.
    const QByteArray ecrit = FichierCompte::ecris(e);
    const EtatCompte relu = FichierCompte::lis(ecrit);
    QCOMPARE(relu.operations, e.operations);
    QCOMPARE(relu.autoAnnee, e.autoAnnee);
    QCOMPARE(relu.gDateAuto, e.gDateAuto);
    QCOMPARE(FichierCompte::ecris(relu), ecrit);
}

void TestFichierCompte::donneesAbimees_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("nbOperations");
    QTest::addColumn<int>("nbBudget");
    // The expected columns give how many operations and budget lines a damaged file must still
    // yield.
    QTest::newRow("vide") << QByteArray() << 0 << 0;
    QTest::newRow("pas un nombre") << QByteArray("abc\n") << 0 << 0;
    QTest::newRow("compte negatif") << QByteArray("-350\n1.00\n\n-5\n0.00\n") << 0 << 0;
    // A count of 2147483647 followed by a single line gives one operation, so the reader stops
    // where the data ends rather than trusting the count.
    QTest::newRow("compte enorme") << QByteArray("-350\n1.00\n\n2147483647\nX\t01/01/2024\t\n")
                                   << 1 << 0;
    // A first line that is not negative selects the old form, and its huge count is bounded by the
    // lines actually there.
    QTest::newRow("forme ancienne enorme") << QByteArray("999999999\n \t01/01/2000\t\n") << 1 << 0;
    QTest::newRow("budget enorme")
        << QByteArray("-350\n0.00\n\n0\n\n\n\n\n\n\n0\n0\n\n\n\n\n\n\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
                      "202401\n2000000000\nA\t1\t2\n")
        << 0 << 1;
    // -2147483648 is the smallest int, and negating it would overflow, so the reader has to handle
    // it without negating blindly.
    QTest::newRow("minimum entier") << QByteArray("-2147483648\n-2147483648\nx\n-2147483648\n")
                                    << 0 << 0;
    // The length is passed explicitly because the literal holds NUL bytes, and reading it as a C
    // string would stop at the first one.
    QTest::newRow("octets nuls") << QByteArray("-350\0\n\0\0\n", 10) << 0 << 0;
}

// No damaged file crashes, hangs or makes the reader allocate from a count.
void TestFichierCompte::donneesAbimees()
{
    QFETCH(QByteArray, octets);
    QFETCH(int, nbOperations);
    QFETCH(int, nbBudget);
    const EtatCompte e = FichierCompte::lis(octets);
    QCOMPARE(e.operations.size(), nbOperations);
    QCOMPARE(e.listeBudget.size(), nbBudget);
    // Every row, even one cut short or past the end of the data, is padded to nine fields.
    for (const QStringList &c : e.operations)
        QCOMPARE(c.size(), 9);
    // The result is discarded; the call must only go through without crashing on whatever the
    // reader produced.
    FichierCompte::ecris(e); // and what was read can be written
}

void TestFichierCompte::largeurs_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("attendu");
    // Worked value: of nine fields, the fourth becomes "1*" and the ninth "0", and a trailing
    // comma is added.
    QTest::newRow("neuf champs") << "2%,10%,8%,30%,10%,10%,10%,10%,5%"
                                 << "2%,10%,8%,1*,10%,10%,10%,10%,0,";
    QTest::newRow("vide") << "" << ",,,1*,,,,,0,";
    // Beyond nine fields the extra ones are dropped: "1,2,3,1*,5,6,7,8,0,".
    QTest::newRow("trop de champs") << "1,2,3,4,5,6,7,8,9,10,11" << "1,2,3,1*,5,6,7,8,0,";
}

void TestFichierCompte::largeurs()
{
    QFETCH(QString, ligne);
    QFETCH(QString, attendu);
    QCOMPARE(FichierCompte::reconstruitLargeurs(ligne), attendu);
}

void TestFichierCompte::numeroCheque_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("attendu");
    // Numbers are padded on the left to seven digits, longer ones kept as they are; only leading
    // digits count, so "42b" gives 42 and no digits gives zeros.
    QTest::newRow("six chiffres") << "123456" << "0123456";
    QTest::newRow("sept") << "1234567" << "1234567";
    QTest::newRow("huit") << "12345678" << "12345678";
    QTest::newRow("lettres") << "abc" << "0000000";
    QTest::newRow("vide") << "" << "0000000";
    QTest::newRow("chiffres puis lettres") << "42b" << "0000042";
}

void TestFichierCompte::numeroCheque()
{
    QFETCH(QString, texte);
    QFETCH(QString, attendu);
    QCOMPARE(FichierCompte::numeroSeptChiffres(texte), attendu);
}

// A TAB, CR or LF held in a text never splits a field or a line of the file.
void TestFichierCompte::textesAvecSeparateurs()
{
    EtatCompte e;
    e.operations = {L({" ", "01/01/2024", "Carte", "a\tb\nc", "d\re", "1,00", "", "", "1"})};
    e.joursaisie = "1\n2";
    e.listeBudget = L({"Maison\t5\r\n6"});
    const EtatCompte relu = FichierCompte::lis(FichierCompte::ecris(e));
    QCOMPARE(relu.operations.size(), 1);
    // Each TAB, CR or LF in a text becomes one space, so "a\tb\nc" reads back as "a b c".
    QCOMPARE(relu.operations[0][3], QStringLiteral("a b c"));
    QCOMPARE(relu.operations[0][4], QStringLiteral("d e"));
    QCOMPARE(relu.operations[0][5], QStringLiteral("1,00"));
    QCOMPARE(relu.joursaisie, QStringLiteral("1 2"));
    // The TAB between budget fields stays, as it separates the fields themselves, while "\r\n"
    // turns into two spaces: one for the CR and one for the LF.
    QCOMPARE(relu.listeBudget, L({"Maison\t5  6"}));
}

// A marked file whose texts were written in the old Mac character set keeps
// its accents instead of losing them to replacement characters.
void TestFichierCompte::texteNonUtf8()
{
    const EtatCompte e = FichierCompte::lis(
        "-300\n\n1\n \t01/01/2020\tCarte\tD\x8Epanneur \x8Et\x8E\tMaison\t1.00\t0.00\t0.00\t1\t\n"
        " \t02/01/2020\tCarte\tCaf\xC3\xA9\tMaison\t1.00\t0.00\t0.00\t1\t\n");
    // With the count at 1 only the first line is an operation; its bytes are not valid UTF-8 and
    // are read in the old character set.
    QCOMPARE(e.operations.size(), 1);
    QCOMPARE(e.operations[0][3], QStringLiteral("Dépanneur été"));
    // A file that is valid UTF-8 must keep the two-byte é as a single é rather than passing it
    // through the old character set.
    const EtatCompte f = FichierCompte::lis(
        "-300\n\n1\n \t02/01/2020\tCarte\tCaf\xC3\xA9\tMaison\t1.00\t0.00\t0.00\t1\t\n");
    QCOMPARE(f.operations[0][3], QStringLiteral("Café"));
}

// The tests run under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestFichierCompte)
#include "test_fichiercompte.moc"
