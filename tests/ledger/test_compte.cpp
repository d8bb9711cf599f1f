/*
 * Tests the account class Compte and its text tables with Qt Test. Most slots build a fresh
 * Compte, fill its operation list through EcritOperation or by adding rows directly, then check
 * order numbers, insertion rows, balances, tick marks, deletion, search, sorting, scrolling and
 * model signals. The helpers in the anonymous namespace turn a "dd/mm/yyyy" string into an oLigne,
 * fill an account in a chosen date direction, and read one column back as shown text. Data-driven
 * slots pair a _data slot that declares columns with a test slot that fetches them. The default
 * locale is set to French before every test, so expected amounts use a decimal comma;
 * changementDeLocale switches to a US locale on purpose.
 */
#include <QtTest>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <type_traits>

#include "compte.h"
#include "ordretextes.h"
#include "routines.h"
#include "tableoperations.h"
#include "textestable.h"

namespace {
using Col = ModeleOperations::Colonne;

// Builds an operation from a date written "dd/mm/yyyy". The parts are not padded here, so
// "5/3/2024" keeps "5" and "3" until EcritOperation pads them. A date with fewer than three parts
// leaves the missing fields empty, because QStringList::value returns an empty string past the
// end.
oLigne operation(const QString &date, const QString &debit = QString(),
                 const QString &credit = QString(), const QString &libelle = QString(),
                 const QString &marque = QString())
{
    oLigne l;
    const QStringList p = date.split(QLatin1Char('/'));
    l.jour = p.value(0);
    l.mois = p.value(1);
    l.annee = p.value(2);
    l.debit = debit;
    l.credit = credit;
    l.description = libelle;
    // pointage takes the tick mark. Later tests show that "x" and "X" count toward the bank
    // balance, while "" and " " do not.
    l.pointage = marque;
    return l;
}

// An account whose list holds these dates, entered in this order with the
// given direction.
void remplit(Compte &c, int tri, const QStringList &dates)
{
    // The direction is set before any write, because EcritOperation uses it to choose the row and
    // the order number: 1 is ascending, -1 descending and 0 none.
    c.TriListOperation = tri;
    for (const QString &d : dates) {
        oLigne l = operation(d);
        c.EcritOperation(l);
    }
}

// Reads one column from top to bottom as shown text, so comparisons see the list's current order.
QStringList colonne(const Compte &c, int col)
{
    QStringList r;
    for (int i = 0; i < c.ListOperation.nbLignes(); ++i)
        r.append(c.ListOperation.cellule(i, col));
    return r;
}

// Whether a table can be asked to leave a text in the bytes it lies in,
// without the right to or with it.
template <class T>
constexpr bool laisseSansDroit = requires(T &t, QLatin1StringView v) { t.refDansOctets(v); }
                                 || requires(T &t, QLatin1StringView v) { t.ajouteExterne(v); };
// Each requires-expression only asks whether the call would compile; nothing is run. With
// OctetsDeFichier as the default right type, laisseAvecDroit<T> is true when T accepts that right
// plus a Latin-1 view through either method name.
template <class T, class Droit = OctetsDeFichier>
constexpr bool laisseAvecDroit = requires(T &t, Droit d, QLatin1StringView v) { t.refDansOctets(d, v); }
                                 || requires(T &t, Droit d, QLatin1StringView v) { t.ajouteExterne(d, v); };
} // namespace

// Qt Test runs the private slots below in the order they are declared. It calls init before each
// slot and cleanupTestCase once at the end.
class TestCompte : public QObject
{
    Q_OBJECT
private slots:
    // The French locale makes formatted amounts use a decimal comma, as every expected string such
    // as "70,00" assumes. Setting it before every test keeps a test that switches locale from
    // affecting the others.
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // Puts the process default back to the C locale once all tests have run.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Checks a freshly constructed account: nothing is marked modified, there is no date
    // direction, and the budget list, the entry window positions and the column counts of the
    // three tables hold their constructed values.
    void etatInitial()
    {
        Compte c;
        QCOMPARE(c.bmodif, false);
        QCOMPARE(c.TriListOperation, 0);
        QCOMPARE(c.ListeBudget.size(), 6);
        QCOMPARE(c.NbBudget, 0);
        QCOMPARE(c.SaisieLeft, 100);
        QCOMPARE(c.SaisieAutoMensTop, 50);
        QCOMPARE(c.ListOperation.columnCount(), 9);
        QCOMPARE(c.FieldOpAutoMois.columnCount(), 8);
        QCOMPARE(c.FieldOpAutoAnnee.columnCount(), 9);
        // Column 4 of the operation list carries the "Catégorie" header. Column 8, the one
        // ColNumOrdre reads in numOrdreLuEtTrous, has no header text.
        QCOMPARE(c.ListOperation.headerData(4, Qt::Horizontal).toString(), QString::fromUtf8("Catégorie"));
        QCOMPARE(c.ListOperation.headerData(8, Qt::Horizontal).toString(), QString());
    }

    void insertionAscendante()
    {
        Compte c;
        remplit(c, 1, {"01/03/2024", "05/03/2024", "05/03/2024", "09/03/2024"});
        // In ascending order each date numbers its operations from 1 in entry order, so the two
        // 05/03 rows get 1 and 2.
        QCOMPARE(colonne(c, Col::ColNumOrdre), QStringList({"1", "1", "2", "1"}));
        // CalIndex counts rows from 1 and points just past the last row of the same date. With 01,
        // 05, 05, 09, the place for 05/03 is 4, just before 09. A later date gives 5, past the
        // end, and an earlier date gives 1.
        QCOMPARE(c.CalIndex("05", "03", "2024"), 4);
        QCOMPARE(c.CalIndex("10", "03", "2024"), 5);
        QCOMPARE(c.CalIndex("01", "01", "2024"), 1);
        oLigne l = operation("5/3/2024");
        // The return value is the 0-based row, which is CalIndex minus one (4 - 1 = 3).
        // EcritOperation also writes the padded day and month back into the oLigne it was given,
        // so "5" and "3" become "05" and "03".
        QCOMPARE(c.EcritOperation(l), 3);
        QCOMPARE(l.jour, QStringLiteral("05"));
        QCOMPARE(l.mois, QStringLiteral("03"));
        QCOMPARE(c.ListOperation.cellule(3, Col::ColDate), QStringLiteral("05/03/2024"));
        // The new row takes the date's highest number plus one: 2 + 1 = 3.
        QCOMPARE(c.ListOperation.cellule(3, Col::ColNumOrdre), QStringLiteral("3"));
        QVERIFY(c.bmodif);
        oLigne premiere = operation("01/01/2024");
        // A date before all others lands at row 0 and, being alone on its date, is numbered 1.
        QCOMPARE(c.EcritOperation(premiere), 0);
        QCOMPARE(c.ListOperation.cellule(0, Col::ColNumOrdre), QStringLiteral("1"));
    }

    void insertionDescendante()
    {
        Compte c;
        remplit(c, -1, {"01/03/2024", "05/03/2024", "05/03/2024", "09/03/2024"});
        QCOMPARE(colonne(c, Col::ColDate),
                 QStringList({"09/03/2024", "05/03/2024", "05/03/2024", "01/03/2024"}));
        // A descending list puts the latest entry of a date on top, so the two 05/03 rows read 2,
        // then 1.
        QCOMPARE(colonne(c, Col::ColNumOrdre), QStringList({"1", "2", "1", "1"}));
        // Here CalIndex points at the first row of the date, 2 counting from 1, so a new 05/03
        // goes above the existing ones. 10/03 goes first (1), and 01/01 goes after the last row
        // (5).
        QCOMPARE(c.CalIndex("05", "03", "2024"), 2);
        QCOMPARE(c.CalIndex("10", "03", "2024"), 1);
        QCOMPARE(c.CalIndex("01", "01", "2024"), 5);
        oLigne l = operation("05/03/2024");
        // Row 1 is CalIndex 2 minus one. The new row is numbered 3, above the 2 and 1 already
        // there.
        QCOMPARE(c.EcritOperation(l), 1);
        QCOMPARE(c.ListOperation.cellule(1, Col::ColNumOrdre), QStringLiteral("3"));
        oLigne fin = operation("01/01/2024");
        // The earliest date goes to the bottom, row 5, numbered 1.
        QCOMPARE(c.EcritOperation(fin), 5);
        QCOMPARE(c.ListOperation.cellule(5, Col::ColNumOrdre), QStringLiteral("1"));
    }

    void listeVideEtTriAutre()
    {
        Compte c;
        oLigne l = operation("07/03/2024");
        c.EcritOperation(l);
        QCOMPARE(c.ListOperation.cellule(0, Col::ColNumOrdre), QString()); // no direction yet
        // With no direction and an empty list, the write neither numbers the row nor picks a
        // direction.
        QCOMPARE(c.TriListOperation, 0);

        Compte d;
        remplit(d, 1, {"09/03/2024", "01/03/2024"});
        // A header press on the description column leaves the account with no date direction (0).
        d.ListOperation_HeaderPressed(Col::ColDescription);
        QCOMPARE(d.TriListOperation, 0);
        oLigne n = operation("05/03/2024");
        // The next write still places by date. The list comes back in ascending order with
        // direction 1, and 05/03 lands at row 1, between 01/03 and 09/03.
        QCOMPARE(d.EcritOperation(n), 1);
        QCOMPARE(d.TriListOperation, 1);
        QCOMPARE(colonne(d, Col::ColDate), QStringList({"01/03/2024", "05/03/2024", "09/03/2024"}));
    }

    void numOrdreLuEtTrous()
    {
        Compte c;
        // Rows added directly skip numbering. The expected "3" shows that the order-number cells
        // "1,00" and "2,00" are taken as 1 and 2 under the comma locale: 2 + 1 = 3.
        c.ListOperation.ajouteLignes({{" ", "05/03/2024", "", "", "", "", "", "", "1,00"},
                                      {" ", "05/03/2024", "", "", "", "", "", "", "2,00"}});
        c.TriListOperation = 1;
        oLigne l = operation("05/03/2024");
        c.EcritOperation(l);
        QCOMPARE(c.ListOperation.cellule(2, Col::ColNumOrdre), QStringLiteral("3"));
        // Remove "2,00": the gap stays, the next one gets 4.
        c.ListOperation.supprimeLigne(1);
        oLigne m = operation("05/03/2024");
        c.EcritOperation(m);
        // The remaining cells "1,00" and "3" give a highest value of 3, so the new row gets 4.
        // "1,00" keeps its text, since existing numbers are not rewritten.
        QCOMPARE(colonne(c, Col::ColNumOrdre), QStringList({"1,00", "3", "4"}));
    }

    void classementAuMilieuRenumerote()
    {
        Compte c;
        remplit(c, 1, {"05/03/2024", "05/03/2024", "05/03/2024"});
        oLigne l = operation("05/03/2024");
        // Classement inserts at the given row and renumbers every row of that date by its
        // position. Inserting at row 2 among 1, 2, 3 yields 1, 2, 3, 4.
        c.Classement(2, l);
        QCOMPARE(colonne(c, Col::ColNumOrdre), QStringList({"1", "2", "3", "4"}));
        Compte d;
        remplit(d, -1, {"05/03/2024", "05/03/2024", "05/03/2024"});
        oLigne m = operation("05/03/2024");
        // In a descending list the numbering runs the other way, so inserting at the bottom (row
        // 3) gives 4, 3, 2, 1 from the top.
        d.Classement(3, m);
        QCOMPARE(colonne(d, Col::ColNumOrdre), QStringList({"4", "3", "2", "1"}));
    }

    void remplacementParIdentite()
    {
        Compte c;
        remplit(c, 1, {"01/03/2024", "05/03/2024", "05/03/2024", "09/03/2024"});
        // idLigne gives an identity for a row that survives moves. Row 1 is the 05/03 entry
        // numbered 1.
        const quint64 id = c.ListOperation.idLigne(1);
        c.TriParDateDown(); // the row moves: the id follows the operation
        // The descending sort puts number 2 above number 1, so that entry moves from row 1 to row
        // 2.
        QCOMPARE(c.ListOperation.ligneDeId(id), 2);
        c.TriParDateUp();
        c.bmodif = false;
        oLigne l = operation("05/03/2024", "12,00", QString(), "Remplacee");
        // RemplaceOperation finds the row through its identity, writes the new content in date
        // order and sets bmodif.
        QVERIFY(c.RemplaceOperation(id, l));
        QVERIFY(c.bmodif);
        QCOMPARE(c.ListOperation.nbLignes(), 4);
        // Same date: now the latest entry of its date, highest number.
        QCOMPARE(c.ListOperation.cellule(2, Col::ColDescription), QStringLiteral("Remplacee"));
        QCOMPARE(c.ListOperation.cellule(2, Col::ColNumOrdre), QStringLiteral("3"));
        // The identity stays with the rewritten operation at its new row.
        QCOMPARE(c.ListOperation.idLigne(2), id);

        // An insertion above it does not change what is replaced.
        oLigne avant = operation("01/01/2024");
        // 01/01 goes to row 0 and pushes the replaced operation down one row, yet the identity
        // still finds it.
        c.EcritOperation(avant);
        oLigne l2 = operation("10/03/2024", QString(), "1,00", "Encore");
        QVERIFY(c.RemplaceOperation(id, l2));
        // Now dated 10/03, after 09/03, it becomes the last of five rows: 01/01, 01/03, 05/03,
        // 09/03, 10/03.
        QCOMPARE(c.ListOperation.cellule(4, Col::ColDescription), QStringLiteral("Encore"));
        QCOMPARE(c.ListOperation.nbLignes(), 5);

        // Deleted meanwhile: nothing written, the caller is told.
        c.ListOperation.supprimeLigne(c.ListOperation.ligneDeId(id));
        c.bmodif = false;
        oLigne l3 = operation("11/03/2024");
        // When no row is left for the identity, the call returns false, adds no row and leaves
        // bmodif false. Identity 0 also gives false.
        QVERIFY(!c.RemplaceOperation(id, l3));
        QCOMPARE(c.ListOperation.nbLignes(), 4);
        QVERIFY(!c.bmodif);
        QVERIFY(!c.RemplaceOperation(0, l3));
    }

    void soldes()
    {
        Compte c;
        // Initial balance 100,00, with a 30,00 debit on 01/03 and a 10,00 credit on 02/03. They
        // are written in reverse date order but placed by date.
        c.setFieldSoldeInit(QStringLiteral("100,00"));
        c.TriListOperation = 1;
        oLigne a = operation("01/03/2024", "30,00");
        oLigne b = operation("02/03/2024", QString(), "10,00");
        c.EcritOperation(b);
        c.EcritOperation(a);
        c.CalcSolde();
        // The running balance goes in date order: 100,00 - 30,00 = 70,00, then 70,00 + 10,00 =
        // 80,00.
        QCOMPARE(colonne(c, Col::ColSolde), QStringList({"70,00", "80,00"}));
        c.TriParDateDown();
        // Reversing the list moves each balance with its row, so the latest balance now shows
        // first.
        QCOMPARE(colonne(c, Col::ColSolde), QStringList({"80,00", "70,00"}));

        // Sorted on another column: the running balance pass changes nothing...
        c.ListOperation_HeaderPressed(Col::ColDebit);
        // "?" marks a cell that the next pass would overwrite if it ran.
        c.ListOperation.setCellule(0, Col::ColSolde, QStringLiteral("?"));
        c.CalcSolde();
        QCOMPARE(c.ListOperation.cellule(0, Col::ColSolde), QStringLiteral("?"));
        // ... while the bank balance sorts by ascending date, which recomputes it.
        c.CalcSoldeBanque();
        QCOMPARE(c.TriListOperation, 1);
        QCOMPARE(colonne(c, Col::ColSolde), QStringList({"70,00", "80,00"}));
        // Neither operation carries a tick mark, so the bank balance is the initial 100,00 alone.
        QCOMPARE(c.FieldSoldeBanque(), QStringLiteral("100,00"));

        // SoldeBlanc empties every running-balance cell.
        c.SoldeBlanc();
        QCOMPARE(colonne(c, Col::ColSolde), QStringList({"", ""}));
    }

    void soldeNulEstVide()
    {
        // Ten cents, twenty cents, minus thirty: exactly zero, never "-0,00".
        Compte c;
        c.TriListOperation = 1;
        // The tick marks "x" and "X" both count toward the bank balance.
        oLigne a = operation("01/03/2024", QString(), "0,10", QString(), "x");
        oLigne b = operation("02/03/2024", QString(), "0,20", QString(), "x");
        oLigne d = operation("03/03/2024", "0,30", QString(), QString(), "X");
        c.EcritOperation(a);
        c.EcritOperation(b);
        c.EcritOperation(d);
        c.CalcSolde();
        c.CalcSoldeBanque();
        // The balance goes 0,10, then 0,10 + 0,20 = 0,30, then 0,30 - 0,30 = 0, which shows as an
        // empty cell. With no initial balance set and all three rows ticked, the bank balance is
        // zero too and likewise empty.
        QCOMPARE(colonne(c, Col::ColSolde), QStringList({"0,10", "0,30", ""}));
        QCOMPARE(c.FieldSoldeBanque(), QString());
    }

    void soldesDemesuresSansDebordement()
    {
        // Amounts far beyond any account (a damaged file) must not wrap round.
        Compte c;
        c.TriListOperation = 1;
        // 900000000000000000,00 is 9 × 10^19 cents, more than a qint64 can hold (at most about
        // 9.22 × 10^18). The test therefore asks only for balances that are not negative and a
        // bank balance that is not empty.
        const QString enorme = QStringLiteral("900000000000000000,00");
        oLigne a = operation("01/03/2024", QString(), enorme, QString(), "X");
        oLigne b = operation("02/03/2024", QString(), enorme, QString(), "X");
        c.EcritOperation(a);
        c.EcritOperation(b);
        c.CalcSolde();
        c.CalcSoldeBanque();
        QVERIFY(!c.ListOperation.cellule(1, Col::ColSolde).startsWith(u'-'));
        QVERIFY(!c.FieldSoldeBanque().startsWith(u'-'));
        QVERIFY(!c.FieldSoldeBanque().isEmpty());
    }

    void soldeBanque()
    {
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("10"));
        // A stale value that CalcSoldeBanque must replace.
        c.setFieldSoldeBanque(QStringLiteral("ancien"));
        c.TriListOperation = 1;
        // Four rows, each credited 1,00, carry the marks "", " ", "x" and "X". Only the last two
        // count, so 10 + 2 = 12,00. The result is written with two decimals, although the initial
        // text was "10".
        const QStringList marques = {"", " ", "x", "X"};
        for (int i = 0; i < 4; ++i) {
            oLigne l = operation(QStringLiteral("0%1/03/2024").arg(i + 1), QString(), "1,00", QString(), marques[i]);
            c.EcritOperation(l);
        }
        c.CalcSoldeBanque();
        QCOMPARE(c.FieldSoldeBanque(), QStringLiteral("12,00"));
        // No operation left: the bank holds the initial balance.
        c.ListOperation.videListe();
        c.CalcSoldeBanque();
        QCOMPARE(c.FieldSoldeBanque(), QStringLiteral("10,00"));
    }

    void pointage_data()
    {
        QTest::addColumn<QStringList>("marques");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<QStringList>("attendu");
        QTest::addColumn<QString>("caption");
        // The first selected row (2) is ticked "X", so every selected row is unticked to " " and
        // the caption signal offers "Pointage". Rows 0, 1 and 4 are not selected and keep their
        // marks.
        QTest::newRow("premiere pointee") << QStringList{"", "", "X", " ", "", "x"} << QList<int>{2, 3, 5}
                                          << QStringList{"", "", " ", " ", "", " "} << "Pointage";
        // The first selected row (2) is free, so every selected row gets "x", including row 4,
        // which was "X". The caption becomes "DePointage".
        QTest::newRow("premiere libre") << QStringList{"", "", " ", "", "X", ""} << QList<int>{2, 4}
                                        << QStringList{"", "", "x", "", "x", ""} << "DePointage";
    }
    void pointage()
    {
        QFETCH(QStringList, marques);
        QFETCH(QList<int>, selection);
        QFETCH(QStringList, attendu);
        QFETCH(QString, caption);
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("0"));
        c.TriListOperation = 1;
        for (int i = 0; i < marques.size(); ++i) {
            // Dates run from 10/03 to 15/03 in list order. Each row is credited 1,00, and the
            // initial balance is 0.
            oLigne l = operation(QStringLiteral("1%1/03/2024").arg(i), QString(), "1,00", QString(), marques[i]);
            c.EcritOperation(l);
        }
        c.bmodif = false;
        c.ListOperation.setSelection(selection);
        // The spies are attached before the call, so every signal it emits is recorded with its
        // arguments.
        QSignalSpy sons(&c, &Compte::sonDemande);
        QSignalSpy captions(&c, &Compte::captionPointageModifiee);
        c.PointageOperations();
        QCOMPARE(colonne(c, Col::ColPointage), attendu);
        QCOMPARE(sons.size(), 1);
        // One tick action requests one sound, with argument 4.
        QCOMPARE(sons.at(0).at(0).toInt(), 4);
        QCOMPARE(captions.size(), 1);
        QCOMPARE(captions.at(0).at(0).toString(), caption);
        QVERIFY(c.bmodif);
        // The bank balance follows at once: the number of "x" or "X" rows times 1,00, empty when
        // zero as in soldeNulEstVide. The first data row leaves nothing ticked; the second leaves
        // two rows ticked, giving "2,00".
        const int coches = int(attendu.count("x") + attendu.count("X"));
        QCOMPARE(c.FieldSoldeBanque(), coches ? QStringLiteral("%1,00").arg(coches) : QString());

        // Nothing selected: nothing at all.
        c.ListOperation.videSelection();
        c.bmodif = false;
        c.PointageOperations();
        QCOMPARE(sons.size(), 1);
        QVERIFY(!c.bmodif);
    }

    void suppression()
    {
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("100"));
        c.TriListOperation = 1;
        for (int i = 0; i < 10; ++i) {
            // Ten rows dated 10/03 to 19/03, each a ticked 1,00 debit described by its index,
            // against an initial balance of 100.
            oLigne l = operation(QStringLiteral("1%1/03/2024").arg(i), "1,00", QString(), QString::number(i), "X");
            c.EcritOperation(l);
        }
        c.CalcSolde();
        c.CalcSoldeBanque();
        c.bmodif = false;
        c.ListOperation.setSelection({1, 4, 8});
        QSignalSpy sons(&c, &Compte::sonDemande);
        QStringList questions;
        // questionSuppression is the hook that supplies the confirmation answer. This one records
        // each call and answers "Cancel", which must leave all ten rows in place.
        c.questionSuppression = [&] {
            questions.append(QStringLiteral("?"));
            return QStringLiteral("Cancel");
        };
        c.SupOperations();
        QCOMPARE(c.ListOperation.nbLignes(), 10);
        QVERIFY(!c.bmodif);
        QCOMPARE(sons.size(), 1);
        // A cancelled deletion still requests one sound, with argument 5.
        QCOMPARE(sons.at(0).at(0).toInt(), 5);

        c.questionSuppression = [] { return QStringLiteral("Delete"); };
        c.SupOperations();
        // Rows 1, 4 and 8 are removed, leaving descriptions 0, 2, 3, 5, 6, 7 and 9.
        QCOMPARE(colonne(c, Col::ColDescription), QStringList({"0", "2", "3", "5", "6", "7", "9"}));
        QCOMPARE(sons.size(), 3);
        // This deletion adds two sound requests; the second has argument 3.
        QCOMPARE(sons.at(2).at(0).toInt(), 3);
        QVERIFY(c.bmodif);
        // Balances are recomputed: 100 - 7 × 1,00 = 93,00 on the last row, and also at the bank,
        // since every row is ticked.
        QCOMPARE(c.ListOperation.cellule(6, Col::ColSolde), QStringLiteral("93,00"));
        QCOMPARE(c.FieldSoldeBanque(), QStringLiteral("93,00"));
        QCOMPARE(c.ListOperation.nbSelectionnees(), 0);

        // Everything deleted: the bank balance is the initial one again.
        QList<int> toutes;
        for (int i = 0; i < c.ListOperation.nbLignes(); ++i)
            toutes.append(i);
        c.ListOperation.setSelection(toutes);
        // Deleting every row still uses the "Delete" answer installed above.
        c.SupOperations();
        QCOMPARE(c.ListOperation.nbLignes(), 0);
        QCOMPARE(c.FieldSoldeBanque(), QStringLiteral("100,00"));

        // Nothing selected: no sound, no question.
        questions.clear();
        const auto avant = sons.size();
        c.SupOperations();
        QCOMPARE(sons.size(), avant);
    }

    void modification()
    {
        Compte c;
        remplit(c, 1, {"01/03/2024", "02/03/2024", "03/03/2024", "04/03/2024"});
        c.bmodif = false;
        QSignalSpy demandes(&c, &Compte::modificationDemandee);
        QSignalSpy sons(&c, &Compte::sonDemande);
        // The selection is given out of order.
        c.ListOperation.setSelection({3, 1, 2});
        c.ModifOperation();
        // The request carries 1, the lowest selected row, not the first one listed. One sound is
        // requested, with argument 2.
        QCOMPARE(demandes.at(0).at(0).toInt(), 1);
        QCOMPARE(sons.at(0).at(0).toInt(), 2);
        QVERIFY(c.bmodif);
        c.ListOperation.videSelection();
        c.ModifOperation();
        // With nothing selected, the request is still emitted, carrying -1.
        QCOMPARE(demandes.at(1).at(0).toInt(), -1);
    }

    // The index made when it is first read, or ahead on other threads (as
    // an opened account's window has it made), with texts the list gained
    // in between: the same index.
    void indexLibelles_data()
    {
        QTest::addColumn<bool>("avance");
        QTest::newRow("made when read") << false;
        QTest::newRow("made ahead") << true;
    }
    void indexLibelles()
    {
        QFETCH(bool, avance);
        Compte c;
        c.InitlbIndex();
        QVERIFY(c.LbIndex().isEmpty());
        c.TriListOperation = 1;
        for (const char *t : {"Loyer", "EDF", "loyer", "", "EDF", "Électricité"}) {
            oLigne l = operation("01/03/2024", QString(), QString(), QString::fromUtf8(t));
            c.EcritOperation(l);
        }
        // The index is rebuilt from the six descriptions. Ignoring letter case, they hold four
        // distinct texts: "", "EDF", "Électricité" and one loyer.
        c.InitlbIndex();
        if (avance)
            c.ListOperation.prepareTris();
        // Written after: in the list's texts, not in the index until it is
        // added as the entry window adds it.
        oLigne l = operation("02/03/2024", QString(), QString(), QString::fromUtf8("Zèbre"));
        c.EcritOperation(l);
        QCOMPARE(c.LbIndex().size(), 4);
        // ajouteAuLbIndex returns the place the text takes. "Zèbre" sorts after the loyer entry,
        // at 4.
        QCOMPARE(c.ajouteAuLbIndex(QString::fromUtf8("Zèbre")), 4);
        QCOMPARE(c.LbIndex().size(), 5);
        // The empty text comes first, then collation that ignores letter case, so "Électricité"
        // follows "EDF". Which spelling of loyer is kept is left open, hence the case-insensitive
        // check.
        QCOMPARE(c.LbIndex().at(0), QString());
        QCOMPARE(c.LbIndex().at(1), QStringLiteral("EDF"));
        QCOMPARE(c.LbIndex().at(2), QString::fromUtf8("Électricité"));
        QVERIFY(c.LbIndex().at(3).compare(QStringLiteral("loyer"), Qt::CaseInsensitive) == 0);
        QCOMPARE(c.LbIndex().at(4), QString::fromUtf8("Zèbre"));
    }

    // The order of many texts made on several threads is the order of the
    // texts' sorts: collation with letter case ignored, then plain order.
    // A text is one text of the table whichever form it is met in (bytes of
    // a file, a typed string), every length and tail of its hash included;
    // a copy of the table reads its texts whatever the table adds after.
    void textesSousDeuxFormes()
    {
        TableOperations t;
        // Every character of this base, including "é" and "°", lies in Latin-1, so toLatin1 keeps
        // each prefix intact.
        const QString base = QString::fromUtf8("Café de la gare, ticket n° 4217 / ");
        std::vector<quint32> refs;
        // Every prefix, from empty to the whole base, is registered: odd lengths first as Latin-1
        // bytes, even lengths first as UTF-16. Each is then looked up in the other form, which
        // must give the same reference.
        for (int n = 0; n <= base.size(); ++n) {
            const QString texte = base.left(n);
            const QByteArray latin1 = texte.toLatin1();
            const quint32 r = n % 2 ? t.ref(QLatin1StringView(latin1)) : t.ref(QStringView(texte));
            QCOMPARE(n % 2 ? t.ref(QStringView(texte)) : t.ref(QLatin1StringView(latin1)), r);
            QCOMPARE(t.textes().texte(r), texte);
            refs.push_back(r);
        }
        // "€" is outside Latin-1, so its text must not match the Latin-1 string that has "?" in
        // its place.
        const quint32 euro = t.ref(QStringView(u"12 € le ticket"));
        QVERIFY(euro != t.ref(QLatin1StringView("12 ? le ticket")));
        // Both the table and its copy gain texts of their own.
        TableOperations copie = t;
        std::vector<quint32> ici, labas;
        for (int i = 0; i < 5000; ++i) {
            ici.push_back(t.ref(QStringView(base + QString::number(i))));
            labas.push_back(copie.ref(QStringView(QString::number(i) + base)));
        }
        QCOMPARE(copie.textes().texte(euro), QStringLiteral("12 € le ticket"));
        // The copy still reads every prefix that was registered before copying.
        for (int n = 0; n <= base.size(); ++n)
            QCOMPARE(copie.textes().texte(refs[size_t(n)]), base.left(n));
        for (int i = 0; i < 5000; ++i) {
            QCOMPARE(t.textes().texte(ici[size_t(i)]), base + QString::number(i));
            QCOMPARE(copie.textes().texte(labas[size_t(i)]), QString::number(i) + base);
        }
    }

    // Texts left in a file's bytes stay readable only while those bytes are
    // kept or copied, which the account file's reader alone sees to: nothing
    // else can leave a text there, nor make the right to.
    void textesDansLesOctetsAuLecteurSeul()
    {
        // OctetsDeFichier has no default constructor. Neither table accepts a text to leave in
        // file bytes unless a right of that type is passed along with it.
        QVERIFY(!std::is_default_constructible_v<OctetsDeFichier>);
        QVERIFY(!laisseSansDroit<TableOperations>);
        QVERIFY(!laisseSansDroit<TextesTable>);
        QVERIFY(laisseAvecDroit<TableOperations>);
        QVERIFY(laisseAvecDroit<TextesTable>);
    }

    void ordreDeBeaucoupDeTextes()
    {
        // The bases differ in pairs only by letter case, accents, ligature or leading digits, so
        // many texts are close under case-insensitive collation.
        const QStringList bases{"Été", "ete", "ÉTÉ", "Zoé", "zoe", "Œuvre", "oeuvre", "CB", "cb", "1er", "10", "", " a",
                                "a", "Ça", "ca"};
        QStringList textes;
        TextesTable table; // its text 0 is the empty one
        quint32 graine = 7;
        for (int i = 0; i < 20000; ++i) {
            // A linear congruential step from a fixed seed, so the same 20000 texts come out on
            // every run.
            graine = graine * 1103515245u + 12345u;
            // Each text is a base followed by a number below 3000, both drawn from the higher bits
            // of the state.
            textes.append(bases.at(int((graine >> 16) % bases.size())) + QString::number((graine >> 8) % 3000));
        }
        // The empty text goes first, and removeDuplicates keeps first occurrences, so index 0
        // stays empty, matching the table's text 0. The loop then adds the rest from index 1; the
        // check relies on textes[k] being the table's text k.
        textes.prepend(QString());
        textes.removeDuplicates();
        for (qsizetype k = 1; k < textes.size(); ++k)
            table.ajoute(textes.at(k));
        // ordonneTable orders the table's texts under the default French locale; places[k] is the
        // rank of text k.
        const OrdreTable o = *ordonneTable(table, QLocale());
        // ordonneTextes gives ordre[r], the index in textes of the r-th text. The loop checks that
        // places is exactly the inverse of ordre.
        const OrdreTextes attendu = ordonneTextes(textes);
        QCOMPARE(o.places.size(), attendu.ordre.size());
        for (size_t r = 0; r < attendu.ordre.size(); ++r)
            QCOMPARE(o.places[size_t(attendu.ordre[r])], int(r));
    }

    void recherche()
    {
        Compte c;
        QCOMPARE(c.Chercher(QStringLiteral("x")), -1);
        c.TriListOperation = 1;
        for (int i = 0; i < 10; ++i) {
            oLigne l = operation(QStringLiteral("1%1/03/2024").arg(i), "5,00", QString(),
                                 i == 2 ? QStringLiteral("EDF facture") : QStringLiteral("autre"));
            c.EcritOperation(l);
        }
        c.indexRecherche = 0;
        // The search starts at row indexRecherche and ignores letter case. From 0, rows 0 and 1
        // miss, and row 2 matches "edf".
        QCOMPARE(c.Chercher(QStringLiteral("edf")), 2);
        c.indexRecherche = 5;
        // From 5, rows 5 to 9 miss, so the search wraps to the top and finds row 2.
        QCOMPARE(c.Chercher(QStringLiteral("edf")), 2);
        QCOMPARE(c.Chercher(QStringLiteral("absent")), -1);
        // Every row's date contains "/03/", so the row returned is the first one looked at, 5.
        QCOMPARE(c.Chercher(QStringLiteral("/03/")), 5);       // the date as shown
        QCOMPARE(c.Chercher(QStringLiteral("5,00")), 5);       // amounts as shown
        c.indexRecherche = 0;
        c.ListOperation.setCellule(4, Col::ColNumOrdre, QStringLiteral("zzz"));
        QCOMPARE(c.Chercher(QStringLiteral("zzz")), -1);       // NumOrdre is never searched
        // After a hit on the last row the search wraps round.
        c.ListOperation.setCellule(9, Col::ColDescription, QStringLiteral("EDF aussi"));
        c.indexRecherche = 3;
        // From 3, row 9 is the first match.
        QCOMPARE(c.Chercher(QStringLiteral("EDF")), 9);
        c.indexRecherche = 10;
        // A start of 10, one past the last row, goes back to the top and finds row 2 first.
        QCOMPARE(c.Chercher(QStringLiteral("EDF")), 2);
    }

    // Any of the three spaces typed finds any of them shown, in every column.
    void rechercheEspaces_data()
    {
        QTest::addColumn<QString>("cellule");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("trouve");
        // U+202F is the narrow no-break space and U+00A0 the no-break space; the plain space is
        // the third.
        const QString fine = QString(QChar(0x202F)), insecable = QString(QChar(0x00A0));
        QTest::newRow("montant groupé, espace tapée") << "1" + fine + "250,00" << "1 250" << true;
        QTest::newRow("montant groupé, insécable tapée") << "1" + fine + "250,00" << "1" + insecable + "250" << true;
        // Also shows that matching ignores letter case: "caisse é" matches "Caisse", a no-break
        // space, then "Épargne".
        QTest::newRow("libellé à insécable, espace tapée") << "Caisse" + insecable + "Épargne" << "caisse é" << true;
        QTest::newRow("libellé à espace, fine tapée") << "Caisse Epargne" << "caisse" + fine + "ep" << true;
        // Spaces match one for one: two typed spaces do not match a single shown one, and a
        // missing space is not skipped.
        QTest::newRow("deux espaces ne font pas une") << "1" + fine + "250,00" << "1  250" << false;
        QTest::newRow("sans espace") << "1" + fine + "250,00" << "1250" << false;
    }
    void rechercheEspaces()
    {
        QFETCH(QString, cellule);
        QFETCH(QString, texte);
        QFETCH(bool, trouve);
        Compte c;
        c.TriListOperation = 1;
        for (int i = 0; i < 3; ++i) {
            oLigne l = operation(QStringLiteral("1%1/03/2024").arg(i), "5,00", QString(), QStringLiteral("autre"));
            c.EcritOperation(l);
        }
        // The same text goes into row 1's description and row 2's credit, so a match must be found
        // in both a text column and an amount column. Row 0 holds only "autre" and 5,00, which
        // none of the typed texts match.
        c.ListOperation.setCellule(1, Col::ColDescription, cellule);
        c.ListOperation.setCellule(2, Col::ColCredit, cellule);
        c.indexRecherche = 0;
        QCOMPARE(c.Chercher(texte), trouve ? 1 : -1);
        c.indexRecherche = 2;
        // Starting at 2 skips row 1, so a hit here can only come from the credit cell.
        QCOMPARE(c.Chercher(texte), trouve ? 2 : -1);
    }

    void bornesPeriode_data()
    {
        QTest::addColumn<int>("tri");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("debut");
        QTest::addColumn<int>("fin");
        const QStringList quatre = {"01/03/2024", "05/03/2024", "05/03/2024", "09/03/2024"};
        // In the ascending list 01, 05, 05, 09, the 05/03 start bound 2 is the first row of that
        // date, counting from 1. The end bound 4 equals what CalIndex gives for 05/03 in
        // insertionAscendante.
        QTest::newRow("asc 05") << 1 << quatre << "05/03/2024" << 2 << 4;
        QTest::newRow("asc 02") << 1 << quatre << "02/03/2024" << 2 << 2;
        QTest::newRow("asc 09") << 1 << quatre << "09/03/2024" << 4 << 4;
        // A date after the last one gives 4, the last row, for both bounds.
        QTest::newRow("asc 10") << 1 << quatre << "10/03/2024" << 4 << 4;
        // In the descending list 09, 05, 05, 01, the start bound lies below the end bound, because
        // the period's earliest rows sit lower. The end bound 2 equals what CalIndex gives for
        // 05/03 in insertionDescendante.
        QTest::newRow("desc 05") << -1 << quatre << "05/03/2024" << 3 << 2;
        QTest::newRow("desc 02") << -1 << quatre << "02/03/2024" << 4 << 4;
        QTest::newRow("desc 09") << -1 << quatre << "09/03/2024" << 1 << 1;
        const QStringList trois = {"01/03/2024", "05/03/2024", "05/03/2024"};
        // Every operation of the start date is inside the period.
        QTest::newRow("asc fin de liste") << 1 << trois << "05/03/2024" << 2 << 3;
        QTest::newRow("desc haut de liste") << -1 << trois << "05/03/2024" << 2 << 1;
        // An empty list gives 1 for both bounds.
        QTest::newRow("vide") << 1 << QStringList() << "05/03/2024" << 1 << 1;
    }
    void bornesPeriode()
    {
        QFETCH(int, tri);
        QFETCH(QStringList, dates);
        QFETCH(QString, date);
        QFETCH(int, debut);
        QFETCH(int, fin);
        Compte c;
        remplit(c, tri, dates);
        // The bounds take day, month and year as separate strings, already padded in the data.
        const QStringList p = date.split(QLatin1Char('/'));
        QCOMPARE(c.CalIndexDebut(p[0], p[1], p[2]), debut);
        QCOMPARE(c.CalIndexFin(p[0], p[1], p[2]), fin);
    }

    void textesNettoyes()
    {
        Compte c;
        c.TriListOperation = 1;
        // Tab, line feed and carriage return each become one space. This holds for the
        // description, nature and category written through EcritOperation, for cells set directly,
        // and for the monthly automatic table.
        oLigne l = operation("01/03/2024", QString(), QString(), QStringLiteral("a\tb\nc"));
        l.nature = QStringLiteral("12\r34");
        l.code = QStringLiteral("Cat\tX");
        c.EcritOperation(l);
        QCOMPARE(c.ListOperation.cellule(0, Col::ColDescription), QStringLiteral("a b c"));
        QCOMPARE(c.ListOperation.cellule(0, Col::ColNature), QStringLiteral("12 34"));
        QCOMPARE(c.ListOperation.cellule(0, Col::ColCategorie), QStringLiteral("Cat X"));
        c.ListOperation.setCellule(0, Col::ColDescription, QStringLiteral("x\ty"));
        QCOMPARE(c.ListOperation.cellule(0, Col::ColDescription), QStringLiteral("x y"));
        c.FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
        c.FieldOpAutoMois.setCellule(0, 3, QStringLiteral("m\tn"));
        QCOMPARE(c.FieldOpAutoMois.cellule(0, 3), QStringLiteral("m n"));
    }

    void triParEnTeteEtComparaison()
    {
        Compte c;
        c.TriListOperation = 1;
        const QList<QPair<QString, QString>> ops = {
            {"01/03/2024", "5,00"}, {"02/03/2024", "1,00"}, {"03/03/2024", "5,00"},
            {"04/03/2024", ""}, {"05/03/2024", "5,00"}};
        for (const auto &o : ops) {
            oLigne l = operation(o.first, o.second, QString(), o.first.left(2));
            c.EcritOperation(l);
        }
        int r = 0;
        // CompareRows returns true when it handles the column and puts the order in r: 5,00
        // against 1,00 gives 1.
        QVERIFY(c.ListOperation_CompareRows(0, 1, Col::ColDebit, r));
        QCOMPARE(r, 1);
        QVERIFY(c.ListOperation_CompareRows(0, 2, Col::ColDebit, r));
        QCOMPARE(r, -1); // equal amounts never compare equal
        QVERIFY(c.ListOperation_CompareRows(1, 0, Col::ColDate, r));
        QCOMPARE(r, 1);
        // The description column is not compared here, so the call returns false.
        QVERIFY(!c.ListOperation_CompareRows(0, 1, Col::ColDescription, r));

        c.ListOperation.setDirectionTri(Col::ColDebit, 1);
        // Sorting on a column other than the date sets the date direction to 0. Ascending by
        // debit, the empty amount comes first, then 1,00, then the three 5,00 rows in their
        // earlier order.
        QVERIFY(c.ListOperation_HeaderPressed(Col::ColDebit));
        QCOMPARE(c.TriListOperation, 0);
        // Equal amounts keep their order (stable).
        QCOMPARE(colonne(c, Col::ColDescription), QStringList({"04", "02", "01", "03", "05"}));
        c.ListOperation.setDirectionTri(Col::ColDebit, -1);
        c.ListOperation_HeaderPressed(Col::ColDebit);
        // Descending reverses the amounts but keeps the 5,00 rows in their order 01, 03, 05, with
        // the empty debit last.
        QCOMPARE(colonne(c, Col::ColDescription), QStringList({"01", "03", "05", "02", "04"}));

        // A view's header sort goes through the same handler.
        c.ListOperation.sort(Col::ColDate, Qt::DescendingOrder);
        QCOMPARE(c.TriListOperation, -1);
        QCOMPARE(colonne(c, Col::ColDescription), QStringList({"05", "04", "03", "02", "01"}));
        QCOMPARE(c.ListOperation.colonneTriee(), int(Col::ColDate));
    }

    void dateEgaleSansNumOrdre()
    {
        // Rows of one date without NumOrdre keep their order through sorts.
        Compte c;
        // Rows added directly with no order-number cell: three dated 01/03 and one dated 02/03.
        c.ListOperation.ajouteLignes({{"", "02/03/2024", "", "b"}, {"", "01/03/2024", "", "a1"},
                                      {"", "01/03/2024", "", "a2"}, {"", "01/03/2024", "", "a3"}});
        c.TriParDateUp();
        QCOMPARE(colonne(c, Col::ColDescription), QStringList({"a1", "a2", "a3", "b"}));
        c.TriParDateDown();
        // The descending sort keeps a1, a2 and a3 in entry order, whereas the numbered rows of
        // insertionDescendante come out reversed.
        QCOMPARE(colonne(c, Col::ColDescription), QStringList({"b", "a1", "a2", "a3"}));
    }

    // Many equal keys in a shuffled list, sorted both ways and back: each
    // sort orders the column and keeps equal cells in the order they had.
    // Amounts compare as numbers; texts by their collation rank (letter case
    // ignored, then plain order).
    void triStableSurBeaucoupDeLignes_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<qint64>("echelle"); // cents per step of the amounts
        // The order of the table's texts made ahead, then texts it did not
        // hold added between the sorts.
        QTest::addColumn<bool>("avance");
        QTest::newRow("debit") << int(Col::ColDebit) << qint64(1) << false;
        // Amounts run from -20 × 10^9 to 19 × 10^9 cents, so ordering is checked far from small
        // values.
        QTest::newRow("debit, amounts far apart") << int(Col::ColDebit) << qint64(1000000000) << false;
        QTest::newRow("category") << int(Col::ColCategorie) << qint64(1) << false;
        QTest::newRow("nature") << int(Col::ColNature) << qint64(1) << false;
        QTest::newRow("tick mark") << int(Col::ColPointage) << qint64(1) << false;
        QTest::newRow("category, order made ahead") << int(Col::ColCategorie) << qint64(1) << true;
        QTest::newRow("nature, order made ahead") << int(Col::ColNature) << qint64(1) << true;
    }
    void triStableSurBeaucoupDeLignes()
    {
        QFETCH(int, col);
        QFETCH(qint64, echelle);
        QFETCH(bool, avance);
        // Natures made of digits are held as numbers: with and without
        // leading zeros, past what a number holds, beside texts that begin
        // with digits or hold other digits.
        const QStringList textes{"b", "B", "a", "été", "ete", "", "Zoé", "c", "A",
                                 "1", "01", "10", "2", "9", "00012345", "16777215", "16777216",
                                 "123456789", "1er", "١٢", "-5", " 1", "CB", "0"};
        // The tick marks, used as the keys when sorting ColPointage.
        const QStringList marques{"", " ", "x", "X"};
        Compte c;
        QList<QStringList> lignes;
        quint32 graine = 12345;
        // All 3000 rows share one date, so only the chosen column orders them. The draw, from 0 to
        // 39, sets the mark, the text in cell 4 and the amount (draw - 20) × echelle cents; the
        // text in cell 2 is also offset by the row index. The description holds the row index and
        // identifies the row.
        for (int i = 0; i < 3000; ++i) {
            graine = graine * 1103515245u + 12345u;
            const int tirage = int((graine >> 16) % 40);
            lignes << QStringList{marques.at(tirage % 4), "01/01/2024",
                                  textes.at((tirage + i) % textes.size()), QString::number(i),
                                  textes.at(tirage % textes.size()),
                                  FormatMontantCentimes((tirage - 20) * echelle)};
        }
        c.ListOperation.ajouteLignes(lignes);
        // Texts the order made ahead does not hold, written as the list
        // stands after each sort.
        const QStringList nouveaux{"ÉTÉ", "Zoe", "a", "b2", "00", "B", "1", "été"};
        if (avance)
            c.ListOperation.prepareTris();
        // Adds the four new texts that are missing from textes, so every cell has a rank; the rest
        // of nouveaux is already there.
        const QStringList textesTous = textes + QStringList{"ÉTÉ", "Zoe", "b2", "00"};
        // ordre[r] is the index in source of the r-th text under the same sort the list uses.
        const OrdreTextes ordre = ordonneTextes(col == Col::ColPointage ? marques : textesTous);
        const QStringList &source = col == Col::ColPointage ? marques : textesTous;
        // A linear search for a text's rank, returning -1 when the text is absent.
        auto rang = [&](const QString &t) {
            for (size_t r = 0; r < ordre.ordre.size(); ++r)
                if (source.at(ordre.ordre[r]) == t)
                    return qint64(r);
            return qint64(-1);
        };
        // A row's key is its debit in cents for the debit column, and its text's rank otherwise.
        auto cle = [&](int r) {
            return col == Col::ColDebit ? c.ListOperation.debitCentimes(r)
                                        : rang(c.ListOperation.cellule(r, col));
        };
        int ajoutees = 0;
        // Ascending, descending twice, then ascending. The second descending sort starts from a
        // list already in order and must leave equal keys where they were.
        for (int sens : {1, -1, -1, 1}) {
            // With the orders made ahead, 40 rows using texts from nouveaux are appended before
            // every sort but the first. They are numbered from 3000 + ajoutees, so descriptions
            // stay distinct.
            if (avance && ajoutees > 0) {
                QList<QStringList> plus;
                for (int k = 0; k < 40; ++k, ++ajoutees)
                    plus << QStringList{"", "01/01/2024", nouveaux.at(k % nouveaux.size()),
                                        QString::number(3000 + ajoutees), nouveaux.at((k + 3) % nouveaux.size()), "1,00"};
                c.ListOperation.ajouteLignes(plus);
            }
            ajoutees += 1;
            const QStringList avant = colonne(c, Col::ColDescription);
            c.ListOperation.setDirectionTri(col, sens);
            c.ListOperation_HeaderPressed(col);
            const QStringList apres = colonne(c, Col::ColDescription);
            QCOMPARE(apres.size(), avant.size());
            for (int r = 1; r < apres.size(); ++r) {
                const qint64 a = cle(r - 1), b = cle(r);
                if (col != Col::ColDebit)
                    QVERIFY(a >= 0 && b >= 0); // every text has its rank
                // Keys never run against the direction: when sens is -1, b must not exceed a.
                QVERIFY2(sens * (b - a) >= 0, qPrintable(QString::number(r)));
                if (a == b)
                    QVERIFY(avant.indexOf(apres.at(r - 1)) < avant.indexOf(apres.at(r)));
            }
        }
    }

    void selectionEtIndexPersistants()
    {
        Compte c;
        remplit(c, 1, {"01/03/2024", "02/03/2024", "03/03/2024"});
        QSignalSpy spy(&c.ListOperation, &ModeleOperations::selectionModifiee);
        // setSelection emits selectionModifiee exactly once.
        c.ListOperation.setSelection({0});
        QCOMPARE(spy.size(), 1);
        // A persistent index on row 0, column 3 (the description) must follow its row through
        // every move.
        QPersistentModelIndex p(c.ListOperation.index(0, 3));
        c.TriParDateDown();
        // Reversing three rows moves row 0 to row 2.
        QCOMPARE(p.row(), 2);
        QCOMPARE(c.ListOperation.indexSelectionne(), 2); // selection follows the row
        oLigne l = operation("01/01/2024");
        // In the descending list, 01/01 goes to the bottom (row 3), so the rows above keep their
        // places.
        c.EcritOperation(l);
        QCOMPARE(c.ListOperation.indexSelectionne(), 2);
        QCOMPARE(p.row(), 2);
        c.ListOperation.supprimeLigne(2);
        QCOMPARE(c.ListOperation.nbSelectionnees(), 0);
        // Removing the row clears the selection and invalidates the persistent index.
        QVERIFY(!p.isValid());
    }

    void defilement()
    {
        Compte c;
        // nbLignesVisibles is V, the number of rows a view shows at once.
        c.nbLignesVisibles = 10;
        c.TriListOperation = 1;
        for (int i = 0; i < 40; ++i) {
            // One row per year from 2000 to 2039, each appended at the end of the ascending list.
            oLigne l = operation(QStringLiteral("01/01/%1").arg(2000 + i));
            c.EcritOperation(l);
        }
        // Each row past s + V scrolled the list to put it mid-way: 11 -> 6,
        // 17 -> 12, ... 35 -> 30; row 39 was then visible.
        QCOMPARE(c.scrollPosition(), 30);
        QSignalSpy spy(&c, &Compte::scrollPositionChanged);
        oLigne visible = operation("02/01/2035"); // row 36, already visible
        c.EcritOperation(visible);
        QCOMPARE(spy.size(), 0);
        oLigne haut = operation("01/01/1990");
        // A row landing at the top, dated 01/01/1990, scrolls the list back to 0.
        c.EcritOperation(haut);
        QCOMPARE(c.scrollPosition(), 0);
    }

    void modelesCoherents()
    {
        // Views rely on exact model signals through every kind of change.
        Compte c;
        // In QtTest mode, the tester turns any inconsistent signal or index from the model into a
        // test failure as the model changes.
        QAbstractItemModelTester t1(&c.ListOperation, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(&c.FieldOpAutoAnnee, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QPersistentModelIndex p;
        c.TriListOperation = 1;
        for (int i = 0; i < 30; ++i) {
            // Days 10 to 26 and months 01 to 09 cycle with different periods, so the writes land
            // all over the list. Debits repeat every 7 writes and descriptions every 5.
            oLigne l = operation(QStringLiteral("%1/0%2/2024").arg(10 + i % 17).arg(1 + i % 9),
                                 QString::number(i % 7), QString(), QString::number(i % 5));
            c.EcritOperation(l);
            // The persistent index is taken on whatever row is last right after the fourth write.
            if (i == 3)
                p = c.ListOperation.index(c.ListOperation.nbLignes() - 1, 3);
        }
        const QString texte = p.data().toString();
        c.CalcSolde();
        c.TriParDateDown();
        c.ListOperation_HeaderPressed(Col::ColDescription);
        // After the balances, a date sort and a header sort, the index still shows the same
        // description.
        QCOMPARE(p.data().toString(), texte);
        c.ListOperation.setSelection({0, 1, 2, 10, 29});
        c.SupOperations();
        // Five selected rows are deleted: 30 - 5 = 25.
        QCOMPARE(c.ListOperation.nbLignes(), 25);
        // Short rows, holding only a mark and a date, also go through ajouteLignes.
        c.ListOperation.ajouteLignes({{"x", "01/01/2020"}, {"", "02/01/2020"}});
        c.ListOperation.videListe();
        c.FieldOpAutoAnnee.ajouteLigne(QStringLiteral("B"));
        // setLigne fills all nine columns of the yearly table, and the ninth cell reads back
        // unchanged.
        c.FieldOpAutoAnnee.setLigne(0, {"B", "05 JFMAMJJASOND", "Carte", "Loyer", "Maison", "500,00", "", " ", "0112"});
        QCOMPARE(c.FieldOpAutoAnnee.cellule(0, 8), QStringLiteral("0112"));
        c.FieldOpAutoAnnee.insereLigne(0);
        // Inserting at row 0 pushes the "B" row to row 1, which is then removed, leaving only the
        // inserted row.
        c.FieldOpAutoAnnee.supprimeLigne(1);
        QCOMPARE(c.FieldOpAutoAnnee.nbLignes(), 1);
        c.FieldOpAutoAnnee.videListe();
    }

    void changementDeLocale()
    {
        // Cells written under a comma locale are read again under a point
        // locale, as the texts say, not as an old cache would.
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("0"));
        c.TriListOperation = 1;
        // A 12,50 credit with an initial balance of 0 gives a balance of 12,50 under the French
        // locale.
        oLigne l = operation("01/03/2024", QString(), "12,50");
        c.EcritOperation(l);
        c.CalcSolde();
        QCOMPARE(c.ListOperation.cellule(0, Col::ColSolde), QStringLiteral("12,50"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        c.CalcSolde();
        // Under the US locale, the comma in the stored text "12,50" is a group separator, so the
        // text reads as 1250 and the balance shows "1,250.00".
        QCOMPARE(c.ListOperation.cellule(0, Col::ColSolde), QStringLiteral("1,250.00"));
        // creditCentimes agrees with CDblMontantCentimes on the same text under the locale now in
        // force.
        QCOMPARE(c.ListOperation.creditCentimes(0), CDblMontantCentimes(QStringLiteral("12,50")));
    }
};

// Builds main around a QCoreApplication, with no GUI. The moc include compiles the Q_OBJECT class
// declared in this source.
QTEST_GUILESS_MAIN(TestCompte)
#include "test_compte.moc"
