/*
 * Tests CalculeStatistiques, which sums an account's debits and credits per category and per
 * nature over a date period, and which also reports the index range of the period's rows and
 * whether the period was accepted. It also tests BudgetPeriode, which prorates a monthly or annual
 * budget over a period, and EstNumerique. A fixed seven-row account is built by remplit under both
 * date orders and checked against sums done by hand. A generated account is checked against a
 * plain reread of its cells. The category and nature lists are globals that several tests
 * overwrite, so init resets them before every test function.
 */
#include <QtTest>

#include "compte.h"
#include "comptes.h"
#include "montant.h"
#include "reglages.h"
#include "routines.h"
#include "statistiques.h"

namespace {

// One row of the fixed account. The date is a "dd/mm/yyyy" text and the amounts are in cents.
struct Op {
    const char *date;
    const char *nature;
    const char *categorie;
    qint64 debit;
    qint64 credit;
};

// A small account of March 2006, with one operation on each side of the
// month. Sums of March, by hand:
//   Alimentation 12,50 debit   Loisirs 40,25 debit, 5,00 credit
//   Logement 500,00 debit      other codes 1 500,00 credit
//   total 552,75 debit, 1 505,00 credit
//   natures: Cheque 500,00 debit (the cheque number); Carte 42,75 debit,
//   5,00 credit; Virement 1 500,00 credit; "Retrait" is no nature.
const Op kMars[] = {
    {"28/02/2006", "Carte", "Alimentation", 9900, 0},
    {"01/03/2006", "Carte", "alimentation", 1250, 0},
    {"15/03/2006", "1234567", "Logement", 50000, 0},
    {"20/03/2006", "Virement", "Salaire", 0, 150000},
    {"31/03/2006", "CARTE", "Loisirs", 3025, 500},
    {"31/03/2006", "Retrait", "Loisirs", 1000, 0},
    {"02/04/2006", "Carte", "Alimentation", 700, 0},
};

// Sets the date order first, then writes each row with EcritOperation. The resulting list follows
// tri, which is why bornes mirrors the expected indexes when tri is -1.
void remplit(Compte &c, int tri)
{
    c.TriListOperation = tri;
    for (const Op &o : kMars) {
        oLigne l;
        // The date text is split into day, month and year fields, which keep their zero padding.
        const QStringList p = QString::fromLatin1(o.date).split(QLatin1Char('/'));
        l.jour = p[0];
        l.mois = p[1];
        l.annee = p[2];
        l.nature = QString::fromUtf8(o.nature);
        l.code = QString::fromUtf8(o.categorie);
        // Cents become amount text through FormatMontantCentimes, so the account holds text cells
        // as though typed.
        l.debit = FormatMontantCentimes(o.debit);
        l.credit = FormatMontantCentimes(o.credit);
        c.EcritOperation(l);
    }
}

// Turns two "d/m/yyyy" texts into the six fields of PeriodeStatistiques: start day, month, year,
// then end day, month, year.
PeriodeStatistiques periode(const char *debut, const char *fin)
{
    const QStringList d = QString::fromLatin1(debut).split(QLatin1Char('/'));
    const QStringList f = QString::fromLatin1(fin).split(QLatin1Char('/'));
    return {d[0], d[1], d[2], f[0], f[1], f[2]};
}

// Collects the debit or the credit of each row, in row order, so a whole table can be compared in
// a single QCOMPARE.
QList<qint64> sommes(const QList<LigneStatistique> &lignes, bool debit)
{
    QList<qint64> r;
    for (const LigneStatistique &l : lignes)
        r.append(debit ? l.debit : l.credit);
    return r;
}

} // namespace

class TestStatistiques : public QObject
{
    Q_OBJECT
private slots:
    // Only the first gNbCategories entries count. "ignored" lies past the 3 in use and gets no
    // row, which is why moisDeMars expects 5 rows.
    void init()
    {
        InitialiseReglages();
        gCategories = QStringList{"Alimentation", "Loisirs", "Logement", "ignored"};
        gNbCategories = 3;
        gNatures = QStringList{"Cheque", "Carte", "Virement"};
        gNbNatures = 3;
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void moisDeMars_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("tri");
        QTest::newRow("fr, ascending") << "fr_FR" << 1;
        QTest::newRow("fr, descending") << "fr_FR" << -1;
        QTest::newRow("en, ascending") << "en_US" << 1;
        QTest::newRow("en, descending") << "en_US" << -1;
    }
    void moisDeMars()
    {
        QFETCH(QString, locale);
        QFETCH(int, tri);
        // Runs under each locale, so both a comma and a point amount format are read.
        QLocale::setDefault(QLocale(locale));
        Compte c;
        remplit(c, tri);
        // Budget lines are name, monthly and annual separated by tabs. Names match regardless of
        // case ("LOGEMENT"), and a blank monthly falls through to the annual amount.
        c.ListeBudget = QStringList{"Alimentation\t100\t", "LOGEMENT\t \t730", "Loisirs\t150,50\t0"};
        c.NbBudget = 3;

        const Statistiques s = CalculeStatistiques(c, periode("1/3/2006", "31/3/2006"));
        QVERIFY(s.acceptee);
        QVERIFY(!s.periodeRefusee);
        // The rows of March, whichever the order: 2..6 of 7.
        QCOMPARE(s.indexDebut, 2);
        QCOMPARE(s.indexFin, 6);
        // The debit total is 1250 + 50000 + 3025 + 1000 = 55275. The 28 February and 2 April rows
        // are left out.
        QCOMPARE(s.totalDebit, 55275);
        QCOMPARE(s.totalCredit, 150500);

        // Five rows: the three categories in use, then the other-codes row, then the total row.
        QCOMPARE(s.categories.size(), 5);
        QCOMPARE(s.categories[3].nom, QString::fromUtf8("• Autres Codes ---------------------------------------------------------"));
        QVERIFY(s.categories[3].autresCodes);
        QVERIFY(s.categories[4].total);
        QVERIFY(s.categories[4].nom.startsWith(QString::fromUtf8("••Total")));
        // The lower-case "alimentation" still counts under Alimentation. Loisirs is 3025 + 1000 =
        // 4025. Salaire, which is unknown, goes to the other-codes row.
        QCOMPARE(sommes(s.categories, true), (QList<qint64>{1250, 4025, 50000, 0, 55275}));
        QCOMPARE(sommes(s.categories, false), (QList<qint64>{0, 500, 0, 150000, 150500}));
        // 30 days: 360/365 of a month's budget and 30/365 of a year's.
        QCOMPARE(s.categories[0].budget, 9863);
        // Worked example: 15050 × 360 / 365 = 14843.8, which becomes 14844, so the budget is
        // rounded to the nearest cent. Logement is 73000 × 30 / 365 = 6000.
        QCOMPARE(s.categories[1].budget, 14844);
        QCOMPARE(s.categories[2].budget, 6000);
        QCOMPARE(s.categories[3].budget, 0);
        QCOMPARE(s.categories[4].budget, 0);

        QCOMPARE(s.natures.size(), 3);
        // "1234567" is numeric and is summed on the Cheque row. "Carte" and "CARTE" together give
        // 1250 + 3025 = 4275. "Retrait" matches no nature and is counted nowhere.
        QCOMPARE(sommes(s.natures, true), (QList<qint64>{50000, 4275, 0}));
        QCOMPARE(sommes(s.natures, false), (QList<qint64>{0, 500, 150000}));

        // The range is exactly the period's rows.
        for (int r = s.indexDebut; r <= s.indexFin; ++r)
            QVERIFY(c.ListOperation.cleDate(r - 1) / 100 == 200603);

        // Computing again gives the same.
        const Statistiques t = CalculeStatistiques(c, periode("1/3/2006", "31/3/2006"));
        // A second computation on the same account gives the same category debits.
        QCOMPARE(sommes(t.categories, true), sommes(s.categories, true));
    }

    void bornes_data()
    {
        QTest::addColumn<int>("tri");
        QTest::addColumn<QString>("debut");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<bool>("acceptee");
        // The expected indexes are for ascending order; bornes mirrors them when the order is
        // descending.
        QTest::addColumn<int>("indexDebut");
        QTest::addColumn<int>("indexFin");
        QTest::addColumn<qint64>("totalDebit");
        for (int tri : {1, -1}) {
            const QByteArray s = tri == 1 ? " asc" : " desc";
            // An end past the last operation is accepted. From 15/3 the rows are 3..7: 50000 +
            // 3025 + 1000 + 700.
            QTest::newRow("end after the last operation" + s) << tri << "15/3/2006" << "31/12/2030" << true
                << 3 << 7 << qint64(50000 + 3025 + 1000 + 700);
            QTest::newRow("single operation, the last" + s) << tri << "2/4/2006" << "2/4/2006" << true
                << 7 << 7 << qint64(700);
            QTest::newRow("single operation, the first" + s) << tri << "28/2/2006" << "28/2/2006" << true
                << 1 << 1 << qint64(9900);
            QTest::newRow("zero-padded texts read the same" + s) << tri << "01/03/2006" << "31/03/2006" << true
                << 2 << 6 << qint64(55275);
            // A start after the end is refused: acceptee is false and periodeRefusee is true.
            QTest::newRow("start after end" + s) << tri << "31/3/2006" << "1/3/2006" << false << 0 << 0 << qint64(0);
            // A period holding no operation is refused the same way as one whose start comes after
            // its end.
            QTest::newRow("no operation in the period" + s) << tri << "1/5/2006" << "31/5/2006" << false << 0 << 0 << qint64(0);
            QTest::newRow("before every operation" + s) << tri << "1/1/2000" << "31/12/2000" << false << 0 << 0 << qint64(0);
        }
    }
    void bornes()
    {
        QFETCH(int, tri);
        QFETCH(QString, debut);
        QFETCH(QString, fin);
        QFETCH(bool, acceptee);
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Compte c;
        remplit(c, tri);
        const QStringList d = debut.split('/'), f = fin.split('/');
        const Statistiques s = CalculeStatistiques(c, {d[0], d[1], d[2], f[0], f[1], f[2]});
        QCOMPARE(s.acceptee, acceptee);
        QCOMPARE(s.periodeRefusee, !acceptee);
        // A refused period leaves the category and nature lists empty and the totals at zero.
        if (!acceptee) {
            QVERIFY(s.categories.isEmpty());
            QVERIFY(s.natures.isEmpty());
            QCOMPARE(s.totalDebit, 0);
            return;
        }
        QFETCH(int, indexDebut);
        QFETCH(int, indexFin);
        QFETCH(qint64, totalDebit);
        if (tri == -1) {
            // The same operations, counted from the other end.
            const int n = c.ListOperation.nbLignes();
            // With n = 7, the ascending rows 3..7 become the descending rows 1..5.
            std::tie(indexDebut, indexFin) = std::pair(n + 1 - indexFin, n + 1 - indexDebut);
        }
        QCOMPARE(s.indexDebut, indexDebut);
        QCOMPARE(s.indexFin, indexFin);
        QCOMPARE(s.totalDebit, totalDebit);
        // The last category row is the total row and carries the same debit as totalDebit.
        QCOMPARE(s.categories.last().debit, totalDebit);
    }

    void compteVide()
    {
        Compte c;
        const Statistiques s = CalculeStatistiques(c, periode("1/1/2006", "31/12/2006"));
        QVERIFY(!s.acceptee);
        // An empty account is not accepted, yet it is not reported as a refused period either.
        QVERIFY(!s.periodeRefusee);
        QVERIFY(s.categories.isEmpty());
    }

    void listeTrieeSurUneAutreColonne()
    {
        Compte c;
        remplit(c, 1);
        // The list is sorted on the category column and TriListOperation is set to 0. The indexes
        // and the order of 1 that come back match the ascending date order.
        c.ListOperation.trie(ModeleOperations::ColCategorie, 1);
        c.TriListOperation = 0;
        const Statistiques s = CalculeStatistiques(c, periode("1/3/2006", "31/3/2006"));
        QCOMPARE(c.TriListOperation, 1);
        QCOMPARE(s.totalDebit, 55275);
        QCOMPARE(s.indexDebut, 2);
        QCOMPARE(s.indexFin, 6);
    }

    void categoriesEtNaturesEnDouble()
    {
        // A category named twice gets the sums and the budget on both rows;
        // the later budget line wins. The cheque row is the last "Cheque".
        gCategories = QStringList{"Loisirs", "LOISIRS"};
        gNbCategories = 2;
        gNatures = QStringList{"Carte", "cheque", "CHEQUE"};
        gNbNatures = 3;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Compte c;
        remplit(c, 1);
        // The later "Loisirs" budget of 365 a year wins: 36500 × 30 / 365 = 3000. The line "x" has
        // no tab.
        c.ListeBudget = QStringList{"loisirs\t10\t", "Loisirs\t\t365", "x"};
        c.NbBudget = 3;
        const Statistiques s = CalculeStatistiques(c, periode("1/3/2006", "31/3/2006"));
        // Each Loisirs row gets the full 4025. The other codes get Alimentation 1250 plus Logement
        // 50000.
        QCOMPARE(sommes(s.categories, true), (QList<qint64>{4025, 4025, 1250 + 50000, 55275}));
        QCOMPARE(s.categories[0].budget, 3000);
        QCOMPARE(s.categories[1].budget, 3000);
        // "cheque" gets 0 while "CHEQUE" gets 50000. The numeric nature goes only to the last name
        // matching Cheque regardless of case.
        QCOMPARE(sommes(s.natures, true), (QList<qint64>{4275, 0, 50000}));
    }

    void sommeNulle()
    {
        // +10 and -10 in one category add up to nothing.
        gCategories = QStringList{"Divers"};
        gNbCategories = 1;
        Compte c;
        c.TriListOperation = 1;
        // The second debit is negative, so it subtracts from the category sum.
        for (const char *m : {"10,00", "-10,00"}) {
            oLigne l;
            l.jour = "05";
            l.mois = "01";
            l.annee = "2007";
            l.code = "Divers";
            l.debit = QString::fromLatin1(m);
            c.EcritOperation(l);
        }
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const Statistiques s = CalculeStatistiques(c, periode("1/1/2007", "31/1/2007"));
        QVERIFY(s.acceptee);
        // +10,00 and -10,00 give a category debit of exactly 0.
        QCOMPARE(s.categories[0].debit, 0);
    }

    // The sums against a plain reading of every cell, on a generated account
    // whose categories and natures come in every form (letter case, unknown,
    // empty, numbers, amounts kept as typed), under both marks and both
    // date orders.
    void commeLesCellules_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("tri");
        QTest::newRow("fr, ascending") << "fr_FR" << 1;
        QTest::newRow("fr, descending") << "fr_FR" << -1;
        QTest::newRow("en, ascending") << "en_US" << 1;
        QTest::newRow("en, descending") << "en_US" << -1;
    }
    void commeLesCellules()
    {
        QFETCH(QString, locale);
        QFETCH(int, tri);
        QLocale::setDefault(QLocale(locale));
        gCategories = kCategoriesVariees;
        gNbCategories = int(gCategories.size());
        gNatures = kNaturesVariees;
        gNbNatures = int(gNatures.size());
        Compte c;
        // 6000 generated operations with varied text forms are added, then sorted by date in the
        // order under test.
        c.ListOperation.ajouteLignes(operationsGenerees(6000, formeTextesVaries()));
        c.ListOperation.trie(ModeleOperations::ColDate, tri);
        c.TriListOperation = tri;
        const Statistiques s = CalculeStatistiques(c, periode("1/3/2009", "15/8/2016"));
        QVERIFY(s.acceptee);

        const int nc = int(gCategories.size());
        QList<qint64> catD(nc + 2), catC(nc + 2), natD(gNatures.size()), natC(gNatures.size());
        const ModeleOperations &L = c.ListOperation;
        for (int r = 0; r < L.nbLignes(); ++r) {
            // Column 1 is the date, read as a yyyymmdd integer. The bounds below include both
            // period ends.
            const qint32 k = DateVersEntier(L.cellule(r, 1));
            if (k < 20090301 || k > 20160815)
                continue;
            // Columns 5 and 6 are the debit and credit, read in the current locale.
            const qint64 d = Montant::depuisLocal(L.cellule(r, 5)).centimes();
            const qint64 cr = Montant::depuisLocal(L.cellule(r, 6)).centimes();
            catD[nc + 1] += d;
            catC[nc + 1] += cr;
            bool connue = false;
            // Every category matching regardless of case is credited, so a category named twice
            // counts twice.
            for (int j = 0; j < nc; ++j) {
                if (L.cellule(r, 4).compare(gCategories.at(j), Qt::CaseInsensitive) == 0) {
                    catD[j] += d;
                    catC[j] += cr;
                    connue = true;
                }
            }
            // A row matching no category goes to the other-codes row at index nc. The total row at
            // nc + 1 gets every row.
            if (!connue) {
                catD[nc] += d;
                catC[nc] += cr;
            }
            const QString nature = L.cellule(r, 2);
            for (int j = 0; j < gNatures.size(); ++j) {
                // In this reference, a numeric nature is counted on the first nature row only.
                const bool compte = EstNumerique(nature) ? j == 0
                                                         : nature.compare(gNatures.at(j), Qt::CaseInsensitive) == 0;
                if (compte) {
                    natD[j] += d;
                    natC[j] += cr;
                }
            }
        }
        // Makes sure the generated data reaches the total, the other codes and the first nature
        // row, so the comparisons below cannot pass on zeros alone.
        QVERIFY(catD[nc + 1] > 0 && catD[nc] > 0 && natD[0] > 0);
        QCOMPARE(sommes(s.categories, true), catD);
        QCOMPARE(sommes(s.categories, false), catC);
        QCOMPARE(sommes(s.natures, true), natD);
        QCOMPARE(sommes(s.natures, false), natC);
    }

    void budgetPeriode_data()
    {
        QTest::addColumn<QString>("periode");
        QTest::addColumn<QString>("mensuel");
        QTest::addColumn<QString>("annuel");
        QTest::addColumn<qint64>("centimes");
        // 364 days: 10000 × 12 × 364 / 365 = 119671.2, which gives 119671.
        QTest::newRow("a year of 364 days") << "1/1/2006-31/12/2006" << "100" << "" << qint64(119671);
        // 15050 × 12 × 364 / 365 = 180105.2, which gives 180105. A blank annual field adds
        // nothing.
        QTest::newRow("decimal comma") << "1/1/2006-31/12/2006" << "150,50" << " " << qint64(180105);
        QTest::newRow("decimal point") << "1/1/2006-31/12/2006" << "150.50" << "" << qint64(180105);
        // An annual 365 over 364 days is 36500 × 364 / 365 = 36400.
        QTest::newRow("annual") << "1/1/2006-31/12/2006" << "" << "365" << qint64(36400);
        // A period of one day spans zero days, so the budget is 0.
        QTest::newRow("one day") << "5/5/2006-5/5/2006" << "100" << "1000" << qint64(0);
        // From 1/1 to 31/12 of 2008 spans 365 days, so the annual 365 comes back whole.
        QTest::newRow("leap year") << "1/1/2008-31/12/2008" << "" << "365" << qint64(36500);
        // 31 February is not a date, and the budget is 0.
        QTest::newRow("date that does not exist") << "31/2/2006-31/12/2006" << "100" << "" << qint64(0);
    }
    void budgetPeriode()
    {
        QFETCH(QString, periode);
        QFETCH(QString, mensuel);
        QFETCH(QString, annuel);
        QFETCH(qint64, centimes);
        // Each row must give the same cents under both locales, whichever decimal mark the budget
        // uses.
        for (const char *loc : {"fr_FR", "en_US"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(loc)));
            const QStringList dates = periode.split('-');
            const QStringList d = dates[0].split('/'), f = dates[1].split('/');
            QCOMPARE(BudgetPeriode(mensuel, annuel, {d[0], d[1], d[2], f[0], f[1], f[2]}), centimes);
        }
    }

    void estNumerique_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("numerique");
        QTest::newRow("cheque number") << "1234567" << true;
        // Blanks around the number are allowed.
        QTest::newRow("spaces") << " 42 " << true;
        // A leading sign and one decimal mark are accepted.
        QTest::newRow("sign and mark") << "-12,5" << true;
        QTest::newRow("nature") << "Carte" << false;
        QTest::newRow("empty") << "" << false;
        // Two decimal marks are not a number.
        QTest::newRow("two marks") << "1.2.3" << false;
        // A sign with no digits is not a number.
        QTest::newRow("sign alone") << "-" << false;
    }
    void estNumerique()
    {
        QFETCH(QString, texte);
        QFETCH(bool, numerique);
        QCOMPARE(EstNumerique(texte), numerique);
    }
};

// The main function runs these tests without a GUI application object.
QTEST_GUILESS_MAIN(TestStatistiques)
#include "test_statistiques.moc"
