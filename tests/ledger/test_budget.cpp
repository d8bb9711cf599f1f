// Budget figures (thirteen months, totals, objective, graph geometry), budget
// lines and the operations of a category over a period, all hand-computed.
#include <QtTest>

#include "budget.h"
#include "compte.h"
#include "comptes.h"
#include "montant.h"
#include "routines.h"

namespace {

oLigne operation(const QString &date, const QString &categorie, const QString &debit,
                 const QString &credit = QString())
{
    oLigne l;
    const QStringList p = date.split(QLatin1Char('/'));
    l.jour = p.value(0);
    l.mois = p.value(1);
    l.annee = p.value(2);
    l.pointage = QStringLiteral(" ");
    l.nature = QStringLiteral("Carte");
    l.description = QStringLiteral("op ") + date;
    l.code = categorie;
    l.debit = debit;
    l.credit = credit;
    return l;
}

// Today is 15 March 2024. The category "Alimentation" has, in cents:
// before the first day of March 2023 one debit that must not count; then
// 10,00 (slot 0), credit 5,50 (slot 3, other capitals), 20,25 (slot 9),
// 3,00 later this month (slot 12) and 7,00 in May 2024 (totals only).
void remplitAlimentation(Compte &c, int tri)
{
    c.TriListOperation = tri;
    const QList<oLigne> ops{
        operation("28/02/2023", "Alimentation", "100,00"),
        operation("01/03/2023", "alimentation", "10,00"),
        operation("10/04/2023", "Loyer", "500,00"),
        operation("15/06/2023", "ALIMENTATION", QString(), "5,50"),
        operation("31/12/2023", "Alimentation", "20,25"),
        operation("20/03/2024", "Alimentation", "3,00"),
        operation("02/05/2024", "Alimentation", "7,00"),
    };
    for (oLigne l : ops)
        c.EcritOperation(l);
}

Budget::Chiffres chiffres(std::initializer_list<std::pair<int, qint64>> soldes)
{
    // Balance per slot in cents: positive as a debit, negative as a credit.
    Budget::Chiffres c;
    for (auto [k, v] : soldes) {
        if (v >= 0)
            c.debitMois[k] = v;
        else
            c.creditMois[k] = -v;
    }
    return c;
}

} // namespace

class TestBudget : public QObject
{
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void tableDesMois_data()
    {
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<QString>("premier");
        QTest::addColumn<QString>("decembre");   // the slot that holds a December
        QTest::addColumn<QString>("dernier");
        QTest::addColumn<qint32>("cle");
        QTest::newRow("mars") << QDate(2024, 3, 15) << "2023-3" << "9:2023-12" << "2024-3" << 20230301;
        QTest::newRow("janvier") << QDate(2024, 1, 31) << "2023-1" << "11:2023-12" << "2024-1" << 20230101;
        QTest::newRow("decembre") << QDate(2024, 12, 1) << "2023-12" << "0:2023-12" << "2024-12" << 20231201;
    }
    void tableDesMois()
    {
        QFETCH(QDate, jour);
        QFETCH(QString, premier);
        QFETCH(QString, decembre);
        QFETCH(QString, dernier);
        QFETCH(qint32, cle);
        const auto t = Budget::tableMois(jour);
        QCOMPARE(Budget::etiquetteMois(t[0]), premier);
        QCOMPARE(Budget::etiquetteMois(t[12]), dernier);
        const int k = decembre.section(':', 0, 0).toInt();
        QCOMPARE(Budget::etiquetteMois(t[k]), decembre.section(':', 1));
        for (int i = 1; i < Budget::kNbMois; ++i)   // consecutive months
            QCOMPARE((t[i].annee * 12 + t[i].mois) - (t[i - 1].annee * 12 + t[i - 1].mois), 1);
        QCOMPARE(Budget::cleDebut(jour), cle);
    }

    // The totals and the sums per month do not depend on the list's order,
    // nor on a start row found earlier: the dates are tested on every row.
    void totauxEtSommes_data()
    {
        QTest::addColumn<int>("tri");
        QTest::addColumn<int>("resortParLibelle");
        QTest::newRow("croissant") << 1 << 0;
        QTest::newRow("decroissant") << -1 << 0;
        QTest::newRow("trie sur une autre colonne") << 1 << 1;
    }
    void totauxEtSommes()
    {
        QFETCH(int, tri);
        QFETCH(int, resortParLibelle);
        Compte c;
        remplitAlimentation(c, tri);
        if (resortParLibelle) {
            c.ListOperation.setDirectionTri(3, -1);
            c.ListOperation.sort(3, Qt::DescendingOrder);
        }
        const auto mois = Budget::tableMois(QDate(2024, 3, 15));
        const Budget::Chiffres r = Budget::calcule(c.ListOperation, QStringLiteral("AlimENTATION"), mois);
        QCOMPARE(r.debitTotal, qint64(1000 + 2025 + 300 + 700));
        QCOMPARE(r.creditTotal, qint64(550));
        std::array<qint64, 13> debits{}, credits{};
        debits[0] = 1000;
        credits[3] = 550;
        debits[9] = 2025;
        debits[12] = 300;
        QCOMPARE(r.debitMois, debits);
        QCOMPARE(r.creditMois, credits);

        // An operation entered afterwards, dated before the period, changes nothing.
        oLigne vieille = operation("01/01/2020", "Alimentation", "9,99");
        c.EcritOperation(vieille);
        const Budget::Chiffres apres = Budget::calcule(c.ListOperation, QStringLiteral("Alimentation"), mois);
        QCOMPARE(apres.debitTotal, r.debitTotal);
        QCOMPARE(apres.debitMois, debits);
    }

    void sansOperation()
    {
        Compte c;
        const Budget::Chiffres r =
            Budget::calcule(c.ListOperation, QStringLiteral("Loyer"), Budget::tableMois(QDate(2024, 3, 1)));
        QCOMPARE(r.debitTotal, qint64(0));
        QCOMPARE(r.creditTotal, qint64(0));
        const Budget::Graphe g = Budget::geometrie(r, 640, 120, 50);
        QVERIFY(g.dessinable);
        QCOMPARE(g.echelle, 0.0);
        QCOMPARE(g.zeroY, 20);
    }

    // Balance 60 in slot 0 and -20 in slot 1 on a 640 × 120 canvas: range 80
    // over 80 pixels, so one pixel per euro and the zero line at 20 + 60.
    void geometrieDuGraphe()
    {
        const Budget::Graphe g = Budget::geometrie(chiffres({{0, 6000}, {1, -2000}}), 640, 120, 20.0);
        QVERIFY(g.dessinable);
        QCOMPARE(g.haut, 60.0);
        QCOMPARE(g.bas, -20.0);
        QCOMPARE(g.echelle, 1.0);
        QCOMPARE(g.zeroY, 80);
        QCOMPARE(g.pas, 580.0 / 14.0);
        // Whole pixels accumulate: 71, 112, 153 ... 563, not 30 + 13 × step.
        const std::array<int, 13> x{71, 112, 153, 194, 235, 276, 317, 358, 399, 440, 481, 522, 563};
        QCOMPARE(g.x, x);
        QCOMPARE(g.ySolde[0], 20);     // top at y = 20
        QCOMPARE(g.ySolde[1], 100);    // bottom at y = H - 20
        QCOMPARE(g.ySolde[2], 80);
        // Means of the balances so far: 60, 20, 13.33, 10 ... 40 / 13.
        QCOMPARE(g.yMoyenne[0], 20);
        QCOMPARE(g.yMoyenne[1], 60);
        QCOMPARE(g.yMoyenne[2], 67);
        QCOMPARE(g.yMoyenne[3], 70);
        QCOMPARE(g.yMoyenne[12], 77);
        QCOMPARE(g.yObjectif, 60);

        // All balances at least 0: the zero line lies at the bottom margin.
        const Budget::Graphe p = Budget::geometrie(chiffres({{4, 1000}, {7, 2500}}), 640, 220, 0);
        QCOMPARE(p.zeroY, 200);
        QCOMPARE(p.ySolde[7], 20);
        // All at most 0: it lies at y = 20 and the curve below it.
        const Budget::Graphe n = Budget::geometrie(chiffres({{4, -1000}}), 640, 220, 0);
        QCOMPARE(n.zeroY, 20);
        QCOMPARE(n.ySolde[4], 200);
        // An objective above every balance goes above the top margin.
        QVERIFY(Budget::geometrie(chiffres({{0, 1000}}), 640, 120, 30.0).yObjectif < 20);
    }

    // A canvas with no room between its margins draws nothing rather than
    // a graph turned upside down.
    void graphePlat_data()
    {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<bool>("dessinable");
        QTest::newRow("40 de haut") << 640 << 40 << false;
        QTest::newRow("negatif") << 640 << -30 << false;
        QTest::newRow("trop etroit") << 60 << 200 << false;
        QTest::newRow("41 de haut") << 640 << 41 << true;
    }
    void graphePlat()
    {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(bool, dessinable);
        const Budget::Graphe g = Budget::geometrie(chiffres({{0, 6000}, {1, -2000}}), w, h, 0);
        QCOMPARE(g.dessinable, dessinable);
        if (dessinable) {
            QVERIFY(g.echelle > 0);
            for (int y : g.ySolde)
                QVERIFY(y >= 20 && y <= h - 20 + 1);
        }
    }

    void objectif_data()
    {
        QTest::addColumn<QString>("mensuel");
        QTest::addColumn<QString>("annuel");
        QTest::addColumn<double>("attendu");
        QTest::newRow("les deux") << "10" << "120" << 20.0;
        QTest::newRow("virgule et point") << "2,5" << "6.00" << 3.0;
        QTest::newRow("vides") << "" << " " << 0.0;
        QTest::newRow("pas un nombre") << "abc" << "1200" << 100.0;
    }
    void objectif()
    {
        QFETCH(QString, mensuel);
        QFETCH(QString, annuel);
        QFETCH(double, attendu);
        QCOMPARE(Budget::objectif(mensuel, annuel), attendu);
    }

    void montantSaisi_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("garde");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("fr accepte") << "fr_FR" << "1 234,5" << "1234,5" << false;
        QTest::newRow("fr point decimal") << "fr_FR" << "12.50" << "12,50" << false;
        QTest::newRow("en accepte") << "en_US" << "1,234.50" << "1234.50" << false;
        QTest::newRow("signe") << "fr_FR" << "-5" << "-5" << false;
        QTest::newRow("zero") << "fr_FR" << "0,00" << " " << false;
        QTest::newRow("vide") << "fr_FR" << "" << " " << false;
        QTest::newRow("refuse garde tel quel") << "fr_FR" << "12x" << "12x" << true;
        QTest::newRow("refuse nul") << "fr_FR" << "abc" << " " << true;
        QTest::newRow("tabulation") << "fr_FR" << "12\tx" << "12 x" << true;
        QTest::newRow("fins de ligne") << "en_US" << "3\r\n4x" << "3  4x" << true;
        // A pasted tab is a blank before the check, as it is in the stored
        // line: the digits on both sides make one amount.
        QTest::newRow("tabulation collee") << "fr_FR" << "12\t50" << "1250" << false;
        QTest::newRow("tabulation collee en") << "en_US" << "12\t50" << "1250" << false;
        QTest::newRow("tabulation et decimales") << "fr_FR" << "1\t234,50" << "1234,50" << false;
    }
    void montantSaisi()
    {
        QFETCH(QString, locale);
        QFETCH(QString, tape);
        QFETCH(QString, garde);
        QFETCH(bool, refuse);
        QLocale::setDefault(QLocale(locale));
        bool r = !refuse;
        QCOMPARE(Budget::montantSaisi(tape, &r), garde);
        QCOMPARE(r, refuse);
        // Whatever was typed, the line written reads back as three fields.
        const Budget::LigneBudget l = Budget::litLigne(Budget::ecritLigne("Loyer", garde, tape));
        QCOMPARE(l.categorie, QStringLiteral("Loyer"));
        QCOMPARE(l.mensuel, garde);
        QVERIFY(!l.annuel.contains('\t') && !l.annuel.contains('\n') && !l.annuel.contains('\r'));
        // What the check accepted, the statistics read as the same amount.
        if (!refuse)
            QCOMPARE(ConvertitMontant(garde), CDblMontant(garde));
    }

    void montantTropLong_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("tropLong");
        QTest::newRow("plus long garde") << "fr_FR" << "-99 999 999,99" << false;
        QTest::newRow("plus long en") << "en_US" << "-99,999,999.99" << false;
        QTest::newRow("huit chiffres") << "fr_FR" << "99999999" << false;
        QTest::newRow("neuf chiffres") << "fr_FR" << "100 000 000" << true;
        QTest::newRow("vingt-trois chiffres") << "fr_FR" << "12345678901234567890123" << true;
        QTest::newRow("douze caracteres") << "fr_FR" << "1,1234567890" << false;
        QTest::newRow("treize caracteres") << "fr_FR" << "1,12345678901" << true;
        QTest::newRow("zeros") << "fr_FR" << "0000000000000,00" << false;
        QTest::newRow("tabulation") << "fr_FR" << "12\t50" << false;
        QTest::newRow("refuse court") << "fr_FR" << "12x" << false;
        QTest::newRow("refuse long") << "fr_FR" << "1234567890123x" << true;
    }
    void montantTropLong()
    {
        QFETCH(QString, locale);
        QFETCH(QString, tape);
        QFETCH(bool, tropLong);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Budget::montantTropLong(tape), tropLong);
    }

    void lignes()
    {
        const Budget::LigneBudget l = Budget::litLigne(QStringLiteral("Loyer\t500,00\t "));
        QCOMPARE(l.categorie, QStringLiteral("Loyer"));
        QCOMPARE(l.mensuel, QStringLiteral("500,00"));
        QCOMPARE(l.annuel, QStringLiteral(" "));
        const Budget::LigneBudget seule = Budget::litLigne(QStringLiteral("Loisirs"));
        QCOMPARE(seule.categorie, QStringLiteral("Loisirs"));
        QVERIFY(seule.mensuel.isEmpty() && seule.annuel.isEmpty());
        QCOMPARE(Budget::ecritLigne("Loyer", " ", "1200"), QStringLiteral("Loyer\t \t1200"));
    }

    // Rows 2..7 (1-based) are handed; the range starts one row before the
    // period (as for an account with no later operation) and ends one row
    // after it: both ends are tested on the date.
    void detailDUneCategorie()
    {
        Compte c;
        c.TriListOperation = 1;
        const QList<oLigne> ops{
            operation("01/12/2023", "Loisirs", "1,00"),
            operation("20/12/2023", "loisirs", "2,00"),       // row 2: before the period
            operation("01/01/2024", "Loisirs", "12,50"),      // first day: in
            operation("05/01/2024", "Loyer", "500,00"),
            operation("10/01/2024", "LOISIRS", QString(), "4,00"),
            operation("31/01/2024", "Loisirs", "0,25"),       // last day: in
            operation("01/02/2024", "Loisirs", "9,00"),       // row 7: after
        };
        for (oLigne l : ops)
            c.EcritOperation(l);
        const qint32 debut = Detail::cleDePeriode("1", "1", "2024");
        const qint32 fin = Detail::cleDePeriode("31", "01", "2024");
        QCOMPARE(debut, 20240101);
        QCOMPARE(fin, 20240131);
        Detail::Selection s = Detail::selectionne(c.ListOperation, 2, 7, "Loisirs", debut, fin);
        QCOMPARE(s.lignes, QList<int>({2, 4, 5}));
        QCOMPARE(s.debit, qint64(1275));
        QCOMPARE(s.credit, qint64(400));

        // Bounds past the end of the list (rows deleted since): only rows
        // that exist are read.
        s = Detail::selectionne(c.ListOperation, 6, 1000, "loisirs", debut, fin);
        QCOMPARE(s.lignes, QList<int>({5}));
        s = Detail::selectionne(c.ListOperation, 50, 60, "loisirs", 0, 99999999);
        QVERIFY(s.lignes.isEmpty());
        // A first row after the last: nothing.
        s = Detail::selectionne(c.ListOperation, 5, 3, "loisirs", 0, 99999999);
        QVERIFY(s.lignes.isEmpty());
        QCOMPARE(s.debit, qint64(0));
        // Bounds at the ends of the integer range do not overflow.
        s = Detail::selectionne(c.ListOperation, std::numeric_limits<qint32>::min(),
                                std::numeric_limits<qint32>::max(), "loisirs", 0, 99999999);
        QCOMPARE(s.lignes.size(), 6);
    }

    // The budget's figures and the detail's rows against a plain reading of
    // every cell, on a generated account whose categories come in every
    // form, under both marks and both date orders.
    void commeLesCellules_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("tri");
        QTest::addColumn<QString>("categorie");
        QTest::newRow("fr, ascending") << "fr_FR" << 1 << "alimentation";
        QTest::newRow("fr, descending") << "fr_FR" << -1 << "Santé";
        QTest::newRow("en, ascending") << "en_US" << 1 << "ALIMENTATION";
        QTest::newRow("en, descending, empty") << "en_US" << -1 << "";
    }
    void commeLesCellules()
    {
        QFETCH(QString, locale);
        QFETCH(int, tri);
        QFETCH(QString, categorie);
        QLocale::setDefault(QLocale(locale));
        Compte c;
        c.ListOperation.ajouteLignes(operationsGenerees(6000, formeTextesVaries()));
        c.ListOperation.trie(ModeleOperations::ColDate, tri);
        c.TriListOperation = tri;
        const ModeleOperations &L = c.ListOperation;
        const auto memeCategorie = [&](int r) {
            const QString t = L.cellule(r, 4);
            return t.size() == categorie.size() && t.compare(categorie, Qt::CaseInsensitive) == 0;
        };
        const auto centimes = [&](int r, int col) { return Montant::depuisLocal(L.cellule(r, col)).centimes(); };

        const std::array<Budget::Mois, Budget::kNbMois> mois = Budget::tableMois(QDate(2017, 6, 15));
        const Budget::Chiffres b = Budget::calcule(L, categorie, mois);
        Budget::Chiffres attendu;
        for (int r = 0; r < L.nbLignes(); ++r) {
            const qint32 k = DateVersEntier(L.cellule(r, 1));
            if (k < 20160601 || !memeCategorie(r))
                continue;
            attendu.debitTotal += centimes(r, 5);
            attendu.creditTotal += centimes(r, 6);
            const int slot = (k / 10000 - 2016) * 12 + (k / 100 % 100 - 6);
            if (slot < Budget::kNbMois) {
                attendu.debitMois[size_t(slot)] += centimes(r, 5);
                attendu.creditMois[size_t(slot)] += centimes(r, 6);
            }
        }
        QVERIFY(attendu.debitTotal > 0 && attendu.creditTotal > 0);
        QCOMPARE(b.debitTotal, attendu.debitTotal);
        QCOMPARE(b.creditTotal, attendu.creditTotal);
        QVERIFY(b.debitMois == attendu.debitMois);
        QVERIFY(b.creditMois == attendu.creditMois);

        const Detail::Selection s = Detail::selectionne(L, 101, L.nbLignes() - 100, categorie, 20080301, 20150815);
        QList<int> lignes;
        qint64 debit = 0, credit = 0;
        for (int r = 100; r < L.nbLignes() - 100; ++r) {
            const qint32 k = DateVersEntier(L.cellule(r, 1));
            if (k < 20080301 || k > 20150815 || !memeCategorie(r))
                continue;
            lignes.append(r);
            debit += centimes(r, 5);
            credit += centimes(r, 6);
        }
        QVERIFY(!lignes.isEmpty());
        QCOMPARE(s.lignes, lignes);
        QCOMPARE(s.debit, debit);
        QCOMPARE(s.credit, credit);
    }
};

QTEST_GUILESS_MAIN(TestBudget)
#include "test_budget.moc"
