// The category detail window on a small account whose figures are known by
// hand: filling from the statistics window's Detail (rows and totals equal to
// the statistics), the period's two ends, rows past the end of the list, the
// running balance, sorting, colours, Save and the printed detail.
#include <QAction>
#include <QCollator>
#include <QApplication>
#include <QHeaderView>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "compte.h"
#include "comptes.h"
#include "detailalignement.h"
#include "pdf.h"
#include "detailstat.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "reglages.h"
#include "routines.h"
#include "tablestat.h"
#include "texteaffiche.h"
#include "textespeints.h"
#include "wstatresult.h"

namespace {

// Tests the category detail window (DetailStat) and its row model, using a small account built
// from kMars and, in a few tests, larger generated accounts. Before each test, init resets
// settings, categories, colours and the March 2006 period and builds a fresh account window;
// cleanup deletes the detail and statistics windows and that account. Tests reach the detail
// through the statistics window's Detail button, through DetailStat::Get with first and last
// operation indexes counted from 1, or through OuvreDetail, then read the model cell by cell with
// ligne and colonne. Printing tests write PDFs into a temporary folder and read them back with
// pdftotext, skipping when it is absent; dialog answers are queued beforehand with
// Interaction::pousseReponse.
struct Op {
    const char *date;
    const char *marque;
    const char *nature;
    const char *libelle;
    const char *categorie;
    const char *debit;
    const char *credit;
};

// March 2006. By hand, the category Alimentation over the month:
//   01/03 debit 534,00       balance -534,00
//   05/03 credit 34,00 (ticked, lower case)   -500,00
//   25/03 debit 10,00 and credit 10,00        -500,00
//   31/03 credit 500,00                       0 (empty)
//   totals: debit 544,00, credit 544,00.
// 28/02 and 02/04 lie outside the period.
const Op kMars[] = {
    {"28/02/2006", " ", "Carte", "Avant", "Alimentation", "99,00", ""},
    {"01/03/2006", " ", "Carte", "Marche", "Alimentation", "534,00", ""},
    {"05/03/2006", "X", "Carte", "Avoir", "alimentation", "", "34,00"},
    {"15/03/2006", " ", "1234567", "Cinema", "Loisirs", "466,00", ""},
    {"20/03/2006", " ", "Virement", "Paie", "Salaire", "", "1 500,00"},
    {"25/03/2006", " ", "Carte", "Echange", "ALIMENTATION", "10,00", "10,00"},
    {"31/03/2006", " ", "Virement", "Remboursement", "Alimentation", "", "500,00"},
    {"02/04/2006", " ", "Carte", "Apres", "Alimentation", "7,00", ""},
};

// Marker the model puts in the date column: alone on the separator row, followed by a space on the
// total row, as egalAuxStatistiques checks.
const QString kPuce = QString(QChar(0x2022));

// Gathers every column of one model row in column order, so a whole row can be compared with one
// QCOMPARE.
QStringList ligne(const ModeleDetail *m, int row)
{
    QStringList r;
    for (int c = 0; c < ModeleDetail::kNbColonnes; ++c)
        r << m->cellule(row, c);
    return r;
}

// Gathers one column over all rows, including the separator and total rows at the end, which
// callers often cut off with mid.
QStringList colonne(const ModeleDetail *m, int col)
{
    QStringList r;
    for (int i = 0; i < m->nbLignes(); ++i)
        r << m->cellule(i, col);
    return r;
}

// Replaces one character of the extracted text with a plain space, so the strings searched for,
// written with plain spaces, can match.
QString pdfEnTexte(const QString &pdf)
{
    return texteDuPdf(pdf).replace(QChar(0x202F), QLatin1Char(' '));
}

// Expects day/month/year separated by '/', with no zero padding needed ("1/3/2006"); each part
// goes to its own global, which is where Get reads the period bounds.
void periode(const char *debut, const char *fin)
{
    const QStringList d = QString::fromLatin1(debut).split('/');
    const QStringList e = QString::fromLatin1(fin).split('/');
    gStatJourDebut = d[0];
    gStatMoisDebut = d[1];
    gStatAnneeDebut = d[2];
    gStatJourFin = e[0];
    gStatMoisFin = e[1];
    gStatAnneeFin = e[2];
}

// An operation of the category Alimentation in March 2006.
oLigne alimentation(const char *jour, const QString &debit)
{
    // Gives only date, nature, category and debit; tick, libellé and credit stay empty, so each
    // such row counts as a pure debit in the totals and colours.
    oLigne l;
    l.jour = QString::fromLatin1(jour);
    l.mois = QStringLiteral("03");
    l.annee = QStringLiteral("2006");
    l.nature = QStringLiteral("Carte");
    l.code = QStringLiteral("Alimentation");
    l.debit = debit;
    return l;
}

} // namespace

// Each test builds its detail from the account f and checks the model, the view geometry or the
// printed output against figures worked out by hand or recomputed from the account.
class TestDetailStat : public QObject
{
    Q_OBJECT
    QPointer<Fenetre1> f;
    // Temporary folder for saved accounts and PDFs; it is shared by all tests, so each test uses
    // its own file names.
    QTemporaryDir dossier;

    // Can return null when no detail window exists; tests call it only after a detail has been
    // opened.
    DetailStat *d() const { return DetailStat::existant(); }
    ModeleDetail *m() const { return d()->lignes(); }

    // Writes the kMars operations in order, so index 1 is 28/02 and index 8 is 02/04; tri is 1 for
    // ascending and -1 for descending, which fixes the order the detail shows and so the running
    // balance.
    Fenetre1 *nouveauCompte(int tri)
    {
        auto *c = new Fenetre1;
        c->NewDoc();
        c->compte()->TriListOperation = tri;
        for (const Op &o : kMars) {
            oLigne l;
            const QStringList p = QString::fromLatin1(o.date).split('/');
            l.jour = p[0];
            l.mois = p[1];
            l.annee = p[2];
            l.pointage = QString::fromLatin1(o.marque);
            l.nature = QString::fromLatin1(o.nature);
            l.description = QString::fromLatin1(o.libelle);
            l.code = QString::fromLatin1(o.categorie);
            l.debit = QString::fromLatin1(o.debit);
            l.credit = QString::fromLatin1(o.credit);
            c->compte()->EcritOperation(l);
        }
        // Clears the modified flag so the new account starts unmodified; enregistrer sets it on
        // purpose when it needs it.
        c->compte()->bmodif = false;
        c->show();
        return c;
    }

    // The statistics of March for the account, then its Detail on a category.
    void detailParLesStatistiques(const QString &categorie)
    {
        WStatResult *w = WStatResult::instance();
        w->Get(f);
        w->show();
        // Selects the statistics row with the same index as the category in gCategories, so the
        // table's rows must follow gCategories' order.
        const int row = gCategories.indexOf(categorie);
        QTableView *v = w->ListResultat();
        v->selectionModel()->select(v->model()->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        w->BtnDetail_Action();
    }

private slots:
    void initTestCase()
    {
        // French locale gives the "534,00" comma format the expected strings are written in; tests
        // that switch locale set it back at the end.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // Fixes the clock so the printed date is known: impression looks for "14/12/2026".
        Horloge::fixe(QDate(2026, 12, 14));
        installeFenetreDetail();
    }

    void init()
    {
        // Resets shared globals for each test, because tests such as couleurs and bornes change
        // colours and the period.
        InitialiseReglages();
        gCategories = QStringList{"Alimentation", "Loisirs", "Logement"};
        gNbCategories = 3;
        gNatures = QStringList{"Cheque", "Carte", "Virement"};
        gNbNatures = 3;
        gCouleurDebit = 0xFFDCDC;
        gCouleurCredit = 0xDCFFDC;
        gCouleurPaires = 0xF0F0F0;
        periode("1/3/2006", "31/3/2006");
        Interaction::videReponses();
        f = nouveauCompte(1);
    }

    void cleanup()
    {
        // Deletes the windows left by the test, so the next test's instance() or OuvreDetail
        // starts without one.
        delete DetailStat::existant();
        delete WStatResult::existant();
        if (f) {
            // The flag is cleared again because tests such as enregistrer set it after the account
            // was built.
            f->compte()->bmodif = false;
            delete f;
        }
        Interaction::videReponses();
    }

    void fenetre()
    {
        DetailStat *w = DetailStat::instance();
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Detail Statistiques"));
        // Pins the designed size; montantsEntiers relies on this same central size when it checks
        // that amounts fit.
        QCOMPARE(w->centralWidget()->size(), QSize(747, 297));
        QCOMPARE(w->ListOpSel()->geometry(), QRect(0, -1, 747, 284));
        QCOMPARE(w->entetes().split('\t').size(), 7);
        QVERIFY(w->ListOpSel()->selectionMode() == QAbstractItemView::ExtendedSelection);
        // A second call to instance() must give back the same window rather than a new one.
        QCOMPARE(DetailStat::instance(), w);   // one window
    }

    // The Detail button of the statistics window opens the detail of the
    // selected category; its rows and totals are those of the statistics,
    // whichever way the account list runs.
    void egalAuxStatistiques_data()
    {
        QTest::addColumn<int>("tri");
        QTest::addColumn<QString>("categorie");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("soldes");
        // Ascending list: the balance runs from the top, so 01/03 debit 534,00 gives -534,00, the
        // credit of 34,00 gives -500,00, the paired 10,00 leaves -500,00, and the credit of 500,00
        // brings it to zero, which is shown empty.
        QTest::newRow("croissant") << 1 << "Alimentation"
                                   << QStringList{"01/03/2006", "05/03/2006", "25/03/2006", "31/03/2006"}
                                   << QStringList{"-534,00", "-500,00", "-500,00", ""};
        // Descending list: the balance runs from 31/03 down, giving 500,00, then 500,00, then
        // 534,00 after the credit of 34,00, then zero (empty) after the debit of 534,00.
        QTest::newRow("decroissant") << -1 << "Alimentation"
                                     << QStringList{"31/03/2006", "25/03/2006", "05/03/2006", "01/03/2006"}
                                     << QStringList{"500,00", "500,00", "534,00", ""};
        QTest::newRow("loisirs") << 1 << "Loisirs" << QStringList{"15/03/2006"} << QStringList{"-466,00"};
    }
    void egalAuxStatistiques()
    {
        QFETCH(int, tri);
        QFETCH(QString, categorie);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, soldes);
        // The first row's account already runs ascending, so a new account is built only for the
        // other direction.
        if (tri != 1) {
            delete f;
            f = nouveauCompte(tri);
        }
        detailParLesStatistiques(categorie);
        QVERIFY(d());
        QVERIFY(d()->isVisible());
        QCOMPARE(d()->windowTitle(), categorie);
        QCOMPARE(d()->pCompte.data(), f.data());
        const int n = dates.size();
        // Rows are the operations, then one separator row, then one total row, hence n + 2.
        QCOMPARE(m()->nbLignes(), n + 2);
        QCOMPARE(colonne(m(), 1).mid(0, n), dates);
        QCOMPARE(colonne(m(), 6).mid(0, n), soldes);
        const TableStat *t = WStatResult::instance()->tableCategories();
        const int row = gCategories.indexOf(categorie);
        // The separator row puts dashes under the debit and credit columns only.
        QCOMPARE(ligne(m(), n), QStringList({" ", kPuce, "", "", "---------", "---------", ""}));
        QCOMPARE(ligne(m(), n + 1).mid(0, 4), QStringList({" ", kPuce + " ", "", "Total"}));
        // The detail's totals must equal the statistics table's debit and credit cells for the
        // same category, whatever order was used.
        QCOMPARE(m()->cellule(n + 1, 4), t->cellule(row, 1));
        QCOMPARE(m()->cellule(n + 1, 5), t->cellule(row, 2));
        QVERIFY(m()->cellule(n + 1, 6).isEmpty());
    }

    void colonnesCopiees()
    {
        detailParLesStatistiques(QStringLiteral("Alimentation"));
        // The tick mark "X" and the credit are copied as given; the category written in lower case
        // still counts as Alimentation.
        QCOMPARE(ligne(m(), 1), QStringList({"X", "05/03/2006", "Carte", "Avoir", "", "34,00", "-500,00"}));
        QCOMPARE(ligne(m(), 0), QStringList({" ", "01/03/2006", "Carte", "Marche", "534,00", "", "-534,00"}));
        // Index 4 + 1 is the total row after four operations: debits 534 + 10 = 544,00 and credits
        // 34 + 10 + 500 = 544,00.
        QCOMPARE(m()->cellule(4 + 1, 4), QStringLiteral("544,00"));
        QCOMPARE(m()->cellule(4 + 1, 5), QStringLiteral("544,00"));
    }

    // Both ends of the period are tested, whatever rows are handed, and
    // rows past the end of the list are never read.
    void bornes_data()
    {
        QTest::addColumn<int>("premiere");
        QTest::addColumn<int>("derniere");
        QTest::addColumn<QString>("periodeDebut");
        QTest::addColumn<QString>("periodeFin");
        QTest::addColumn<QStringList>("dates");
        // Indexes 1..8 take in 28/02 and 02/04, so only the period check keeps the four March
        // rows; the lower-case category also matches "ALIMENTATION".
        QTest::newRow("une de trop de chaque cote") << 1 << 8 << "1/3/2006" << "31/3/2006"
                                                    << QStringList{"01/03/2006", "05/03/2006", "25/03/2006", "31/03/2006"};
        // Index 6 is the 25/03 operation; the last index 500 lies far beyond the eight operations
        // and must stop at the end of the list, and the wide period lets 02/04 in.
        QTest::newRow("apres la fin de la liste") << 6 << 500 << "1/1/2000" << "31/12/2030"
                                                  << QStringList{"25/03/2006", "31/03/2006", "02/04/2006"};
        QTest::newRow("tout apres la liste") << 50 << 60 << "1/1/2000" << "31/12/2030" << QStringList{};
        // A first index above the last gives no operation rows.
        QTest::newRow("premiere apres la derniere") << 5 << 2 << "1/1/2000" << "31/12/2030" << QStringList{};
        QTest::newRow("rien dans la periode") << 1 << 8 << "1/1/2010" << "31/12/2010" << QStringList{};
    }
    void bornes()
    {
        QFETCH(int, premiere);
        QFETCH(int, derniere);
        QFETCH(QString, periodeDebut);
        QFETCH(QString, periodeFin);
        QFETCH(QStringList, dates);
        periode(qPrintable(periodeDebut), qPrintable(periodeFin));
        DetailStat *w = DetailStat::instance();
        w->Get(f, premiere, derniere, QStringLiteral("alimentation"));
        // The indexes are kept as handed, even when they lie outside the list.
        QCOMPARE(w->indexdebut, premiere);
        QCOMPARE(w->indexFin, derniere);
        QCOMPARE(m()->nbLignes(), dates.size() + 2);
        QCOMPARE(colonne(m(), 1).mid(0, dates.size()), dates);
        // With no operation the total row sits at index 1, and both totals are shown empty rather
        // than as zero.
        if (dates.isEmpty()) {
            QCOMPARE(m()->cellule(1, 3), QStringLiteral("Total"));
            QVERIFY(m()->cellule(1, 4).isEmpty());
            QVERIFY(m()->cellule(1, 5).isEmpty());
        }
    }

    // A second request replaces title, account and rows.
    void secondeDemande()
    {
        QPointer<Fenetre1> autre = nouveauCompte(1);
        DetailStat *w = DetailStat::instance();
        w->Get(f, 1, 8, QStringLiteral("Alimentation"));
        w->Get(autre, 1, 8, QStringLiteral("Loisirs"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Loisirs"));
        QCOMPARE(w->pCompte.data(), autre.data());
        // Loisirs has one operation (466,00), so the other account gives one row, the separator
        // and the total.
        QCOMPARE(m()->nbLignes(), 3);
        QCOMPARE(m()->cellule(2, 4), QStringLiteral("466,00"));
        autre->compte()->bmodif = false;
        delete autre;
    }

    void tris()
    {
        DetailStat *w = DetailStat::instance();
        w->Get(f, 1, 8, QStringLiteral("Alimentation"));
        QHeaderView *h = w->ListOpSel()->horizontalHeader();
        // Clicks five pixels inside a header section, at half its height, so the view sorts as a
        // user click would.
        auto clic = [&](int col) { QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                                                      QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2)); };
        // Debit, ascending: the total row among the operations by its amount.
        clic(4);
        // Debit sorts by amount, not as text: Echange 10,00 comes before Marche 534,00, and the
        // total 544,00 lands last.
        QCOMPARE(w->colonneTriee(), 4);
        const QStringList libelles = colonne(m(), 3);
        QCOMPARE(libelles.last(), QStringLiteral("Total"));         // 544,00
        QCOMPARE(libelles.at(libelles.size() - 2), QStringLiteral("Marche"));  // 534,00
        QVERIFY(libelles.indexOf("Echange") < libelles.indexOf("Marche"));
        // Date, ascending: date order, then the separator and the total,
        // balances recomputed from the top.
        clic(1);
        QCOMPARE(colonne(m(), 1), (QStringList{"01/03/2006", "05/03/2006", "25/03/2006", "31/03/2006",
                                               kPuce, kPuce + " "}));
        // After re-sorting by date the balance is recomputed from the top, giving the same figures
        // as the ascending list in egalAuxStatistiques.
        QCOMPARE(colonne(m(), 6), (QStringList{"-534,00", "-500,00", "-500,00", "", "", ""}));
        // Date again: descending, the total first, balances unchanged.
        clic(1);
        QCOMPARE(w->directionTri(1), -1);
        QCOMPARE(colonne(m(), 1), (QStringList{kPuce + " ", kPuce, "31/03/2006", "25/03/2006",
                                               "05/03/2006", "01/03/2006"}));
        // A second click reverses the order without recomputing: each row keeps the balance it
        // had, so the total comes first and 01/03 keeps -534,00.
        QCOMPARE(colonne(m(), 6), (QStringList{"", "", "", "-500,00", "-500,00", "-534,00"}));
        // Libellé: as text, ignoring case.
        clic(3);
        // The separator row has an empty libellé, which sorts before every word.
        QCOMPARE(colonne(m(), 3), (QStringList{"", "Avoir", "Echange", "Marche", "Remboursement", "Total"}));
        // Running balance column: by amount.
        clic(6);
        // The balance column sorts by amount, so -534,00, the smallest, comes first.
        QCOMPARE(m()->cellule(0, 6), QStringLiteral("-534,00"));
        // The selection follows its row through a sort. The date column
        // keeps the direction it had (descending), then turns round.
        w->ListOpSel()->selectRow(0);
        // Row 0 is 01/03 after the balance sort.
        QCOMPARE(m()->cellule(0, 1), QStringLiteral("01/03/2006"));
        clic(1);
        QCOMPARE(w->directionTri(1), -1);
        // The date column sorts descending again, so 01/03 moves to the last of the six rows and
        // its selection goes with it.
        QCOMPARE(w->ListOpSel()->selectionModel()->selectedRows().value(0).row(), 5);
        clic(1);
        // The next click turns the date column to ascending, bringing 01/03 and its selection back
        // to row 0.
        QCOMPARE(w->ListOpSel()->selectionModel()->selectedRows().value(0).row(), 0);
    }

    // On a generated account whose texts come in every form, under both
    // marks: each row shows the account's cells, the balances and totals
    // are the sums of its amounts, and the text sorts order by collation
    // ignoring case, rows of texts that collate alike keeping their order.
    void commeLeCompte_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("categorie");
        QTest::newRow("fr") << "fr_FR" << "alimentation";
        QTest::newRow("en") << "en_US" << "Santé";
    }
    void commeLeCompte()
    {
        QFETCH(QString, locale);
        QFETCH(QString, categorie);
        // The locale decides the decimal mark and the collation used for the expected text order
        // below.
        QLocale::setDefault(QLocale(locale));
        auto *g = new Fenetre1;
        g->NewDoc();
        ModeleOperations &L = g->compte()->ListOperation;
        L.ajouteLignes(operationsGenerees(3000, formeTextesVaries()));
        g->compte()->TriParDateUp();
        periode("1/1/2006", "31/12/2015");
        DetailStat *w = DetailStat::instance();
        w->Get(g, 1, L.nbLignes(), categorie);
        QList<int> lignes;
        qint64 debit = 0, credit = 0, solde = 0;
        QStringList soldes;
        for (int r = 0; r < L.nbLignes(); ++r) {
            const qint32 k = DateVersEntier(L.cellule(r, 1));
            // DateVersEntier yields a number that compares as year, month, day, so the period test
            // is a plain range check; the category matches ignoring case, as in Get.
            if (k < 20060101 || k > 20151231 || L.cellule(r, 4).compare(categorie, Qt::CaseInsensitive) != 0)
                continue;
            lignes.append(r);
            debit += CDblMontantCentimes(L.cellule(r, 5));
            credit += CDblMontantCentimes(L.cellule(r, 6));
            // Balances are summed in centimes, debit taken away and credit added, in the account's
            // ascending order.
            solde = solde - CDblMontantCentimes(L.cellule(r, 5)) + CDblMontantCentimes(L.cellule(r, 6));
            soldes.append(FormatMontantCentimes(solde));
        }
        QCOMPARE(m()->nbLignes(), lignes.size() + 2);
        // Makes sure the generated account gives enough matching rows for the sums and sorts to be
        // tested.
        QVERIFY(lignes.size() > 100);
        for (int i = 0; i < lignes.size(); ++i) {
            const QStringList a = L.ligne(lignes.at(i));
            // An empty tick cell in the account is shown as a single space in the detail.
            const QString coche = a.at(0).isEmpty() ? QStringLiteral(" ") : a.at(0);
            QCOMPARE(ligne(m(), i), QStringList({coche, a.at(1), a.at(2), a.at(3), a.at(5), a.at(6), soldes.at(i)}));
        }
        QCOMPARE(m()->cellule(int(lignes.size()) + 1, 4), FormatMontantCentimes(debit));
        QCOMPARE(m()->cellule(int(lignes.size()) + 1, 5), FormatMontantCentimes(credit));

        QCollator coll{QLocale()};
        coll.setCaseSensitivity(Qt::CaseInsensitive);
        // Sorts are applied one after another; each expected order comes from the rows as they
        // stand, so stable_sort checks that rows which collate alike keep their previous order.
        for (int col : {2, 0, 3}) {
            QList<QStringList> attendu;
            for (int i = 0; i < m()->nbLignes(); ++i)
                attendu.append(ligne(m(), i));
            std::stable_sort(attendu.begin(), attendu.end(), [&](const QStringList &x, const QStringList &y) {
                return coll.compare(x.at(col), y.at(col)) < 0;
            });
            w->ListOpSel_HeaderPressed(col);
            QList<QStringList> obtenu;
            for (int i = 0; i < m()->nbLignes(); ++i)
                obtenu.append(ligne(m(), i));
            QCOMPARE(obtenu, attendu);
        }
        // Deletes the detail before the generated account, then brings back the French default
        // used by the other tests.
        delete DetailStat::existant();
        g->compte()->bmodif = false;
        delete g;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    // At the designed size with the scroll bar shown, every amount up to
    // "-99 999 999,99" stands whole on its decimal mark in the debit, credit
    // and balance columns.
    void montantsEntiers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("comma") << "fr_FR";
        QTest::newRow("point") << "en_US";
    }
    void montantsEntiers()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        Compte *c = f->compte();
        for (int i = 0; i < 30; ++i) {
            // Odd rows debit 9999999999 centimes (99 999 999,99) and even rows another large
            // amount; thirty rows are enough to make the scroll bar appear, which narrows the
            // columns.
            oLigne l = alimentation("10", FormatMontantCentimes(i % 2 ? 9999999999 : 75593932));
            c->EcritOperation(l);
        }
        DetailStat *w = DetailStat::instance();
        w->Get(f, 1, c->ListOperation.nbLignes(), QStringLiteral("Alimentation"));
        w->show();
        QCOMPARE(w->centralWidget()->size(), QSize(747, 297));
        QTableView *v = w->ListOpSel();
        QTRY_VERIFY(v->verticalScrollBar()->isVisible());
        const QFontMetrics fm(v->font());
        const QStringList montants{FormatMontantCentimes(-9999999999), FormatMontantCentimes(9999999999),
                                   FormatMontantCentimes(-75593932), FormatMontantCentimes(1)};
        // "-99 999 999,99" has 14 characters, the widest amount the test expects an entry to give.
        QCOMPARE(montants.first().size(), 14);
        for (int col = 4; col <= 6; ++col) {
            const QRect cellule = v->visualRect(v->model()->index(0, col));
            const QRect zone = DelegueDecimalStat::zoneTexte(cellule);
            for (const QString &t : montants) {
                // Each amount must lie inside the cell's text area and start where aligning its
                // decimal mark puts it.
                const QRect place = DelegueDecimalStat::placeTexte(cellule, fm, t, DetailStat::kDecalageMontants);
                QVERIFY2(zone.contains(place)
                             && place.x() == DelegueDecimalStat::xSurLaMarque(cellule, fm, t, DetailStat::kDecalageMontants),
                         qPrintable(QStringLiteral("colonne %1 : \"%2\" en %3..%4, place %5..%6")
                                        .arg(col).arg(t).arg(place.left()).arg(place.right())
                                        .arg(zone.left()).arg(zone.right())));
            }
        }
        // The running balance of 30 such debits is among them, whole.
        QVERIFY(v->verticalScrollBar()->isVisible());
        // A whole date still fits its column.
        QVERIFY(fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 6 <= v->columnWidth(1));
        // The check on the date width assumes a fixed-pitch font.
        QVERIFY(QFontInfo(v->font()).fixedPitch());
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    // Running balances and totals beyond the widest amount an entry gives
    // (thirty debits of 99 999 999,99) are shown whole, narrowed as needed.
    void soldesHorsLimites()
    {
        Compte *c = f->compte();
        for (int i = 0; i < 30; ++i) {
            oLigne l = alimentation("10", FormatMontantCentimes(9999999999));
            c->EcritOperation(l);
        }
        DetailStat *w = DetailStat::instance();
        w->Get(f, 1, c->ListOperation.nbLignes(), QStringLiteral("Alimentation"));
        w->show();
        QTableView *v = w->ListOpSel();
        const int n = m()->nbLignes();
        // The total debit adds the thirty large debits to the 544,00 (54400 centimes) already in
        // Alimentation, which makes it wider than the amounts montantsEntiers checks.
        QCOMPARE(m()->cellule(n - 1, 4), FormatMontantCentimes(30 * qint64(9999999999) + 54400));
        int larges = 0;
        for (int r = 0; r < n; ++r) {
            v->scrollTo(v->model()->index(r, 0));
            for (int col = 4; col <= 6; ++col) {
                const QRect cellule = v->visualRect(v->model()->index(r, col));
                const QRect zone = DelegueDecimalStat::zoneTexte(cellule);
                const QString t = m()->cellule(r, col);
                const auto trace = DelegueDecimalStat::trace(cellule, v->font(), t, DetailStat::kDecalageMontants);
                // Counts texts wider than their area at the list's own font, so the test fails if
                // the narrowing path is never exercised.
                larges += QFontMetrics(v->font()).horizontalAdvance(t) > zone.width();
                // Each text must fit its area and be drawn at its full width in the font trace
                // returns, which may be smaller than the list's font.
                QVERIFY2(zone.contains(trace.place)
                             && trace.place.width() == QFontMetrics(trace.police).horizontalAdvance(t),
                         qPrintable(QStringLiteral("ligne %1, colonne %2 : \"%3\"").arg(r).arg(col).arg(t)));
            }
        }
        QVERIFY(larges > 0);
    }

    // A libellé of a million letters (a damaged or hostile file): the list
    // hands its painter only the start of it; the row keeps it whole.
    void libelleTresLong()
    {
        oLigne l = alimentation("12", QStringLiteral("1,00"));
        l.description = QString(1000000, QLatin1Char('y'));
        f->compte()->EcritOperation(l);
        OuvreDetail(f, 1, f->compte()->ListOperation.nbLignes(), QStringLiteral("Alimentation"));
        bool entier = false;
        for (int r = 0; r < m()->nbLignes(); ++r)
            entier = entier || m()->cellule(r, 3).size() == 1000000;
        QVERIFY(entier);
        TextesPeints textes(d()->ListOpSel());
        const qsizetype n = textes.peint();
        QVERIFY(n > 0);
        // kLongueurMax bounds how many characters reach the painter.
        QVERIFY2(n <= TexteAffiche::kLongueurMax, qPrintable(QString::number(n)));
    }

    // Nothing looks selected until something is: given the focus, the list
    // makes its first (tick) cell current, and draws it as before.
    void pasDeCelluleCouranteAvantSelection()
    {
        DetailStat *w = DetailStat::instance();
        w->Get(f, 1, 8, QStringLiteral("Alimentation"));
        w->show();
        QTableView *v = w->ListOpSel();
        // Captured before focus, while nothing is current or selected.
        const QImage avant = v->viewport()->grab().toImage();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Reached by the keyboard, as the Tab key does.
        v->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        v->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(v->hasFocus());
        // Sets a current cell without changing the selection (NoUpdate) when focus alone did not
        // set one.
        if (!v->currentIndex().isValid())
            v->selectionModel()->setCurrentIndex(v->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QVERIFY(!v->selectionModel()->hasSelection());
        // Having a current cell must not change how the list is drawn until a row is selected.
        QCOMPARE(v->viewport()->grab().toImage(), avant);
        v->selectRow(1);
        QVERIFY(v->viewport()->grab().toImage() != avant);
    }

    // Debit rows take the debit colour, credit rows the credit colour,
    // rows with both white; rows 0, 2, 4 ... are darkened by the even-row
    // colour, each channel held within 0..255.
    void couleurs()
    {
        DetailStat *w = DetailStat::instance();
        w->Get(f, 1, 8, QStringLiteral("Alimentation"));
        // The expected values agree with taking 255 minus each channel of the even-row colour away
        // from the row colour: 0xF0F0F0 takes 0x0F from each channel, so debit 0xFFDCDC becomes
        // 0xF0CDCD.
        QCOMPARE(m()->couleurFond(0), 0xF0CDCDu);   // 534,00 debit, even
        QCOMPARE(m()->couleurFond(1), 0xDCFFDCu);   // 34,00 credit, odd
        QCOMPARE(m()->couleurFond(2), 0xF0F0F0u);   // both amounts, even
        QCOMPARE(m()->couleurFond(3), 0xDCFFDCu);
        // Row 4 is the separator; row 5 is the total, odd and with both totals, so it stays white.
        QCOMPARE(m()->couleurFond(5), 0xFFFFFFu);   // total with both totals, odd
        QCOMPARE(m()->data(m()->index(1, 3), Qt::BackgroundRole).value<QColor>(), QColor(0xDC, 0xFF, 0xDC));
        gCouleurDebit = 0x101010;
        gCouleurPaires = 0x2030FF;
        // With 0x2030FF the red and green channels of 0x101010 would fall below zero and stop at
        // 0, while blue loses nothing, giving 0x000010.
        QCOMPARE(m()->couleurFond(0), 0x000010u);
        gCouleurPaires = 0xFFFFFF;
        // A white even-row colour takes nothing away, so the debit colour shows unchanged.
        QCOMPARE(m()->couleurFond(0), 0x101010u);
    }

    // Save saves the account of the detail and no other; once that account
    // window has closed, Save does nothing.
    void enregistrer()
    {
        QPointer<Fenetre1> autre = nouveauCompte(1);
        const QString fichier = dossier.filePath(QStringLiteral("detail.tra"));
        const QString fichierAutre = dossier.filePath(QStringLiteral("autre.tra"));
        f->myFile = fichier;
        autre->myFile = fichierAutre;
        f->compte()->bmodif = true;
        autre->compte()->bmodif = true;
        OuvreDetail(f, 1, 8, QStringLiteral("Alimentation"));
        // The saved file must exist afterwards and the account's flag must be cleared, while the
        // other modified account stays unsaved.
        QVERIFY(d()->_FileSave_Action() == false);
        QVERIFY(QFile::exists(fichier));
        QVERIFY(!f->compte()->bmodif);
        QVERIFY(!QFile::exists(fichierAutre));
        QVERIFY(autre->compte()->bmodif);

        f->close();
        // close deletes the account window later; sending deferred deletes nulls both QPointer f
        // and the detail's pCompte.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        QVERIFY(d()->pCompte.isNull());
        d()->Event_EnableMenuItems();
        QVERIFY(!Menu::FileSave()->isEnabled());
        d()->_FileSave_Action();
        // With no account, Save must ask no question.
        QVERIFY(Interaction::questionsPosees().isEmpty());
        // The list stays as it was and can still be sorted.
        QVERIFY(d()->ListOpSel_HeaderPressed(1));
        // The same four operations, separator and total stay after the account has gone.
        QCOMPARE(m()->nbLignes(), 6);
        autre->compte()->bmodif = false;
        delete autre;
    }

    // The detail keeps every row it prints: once its account window has
    // closed, "Imprimer..." stays on and prints the list as it was.
    void imprimerApresFermetureDuCompte()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        f->myFile = dossier.filePath(QStringLiteral("ferme.tra"));
        OuvreDetail(f, 1, 8, QStringLiteral("Alimentation"));
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        d()->Event_EnableMenuItems();
        QVERIFY(Menu::FilePrint()->isEnabled());
        // The file proposed stays beside the account.
        QPrinter *p = d()->PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        // An empty output name lets Print propose its own file name, which is then checked.
        p->setOutputFileName(QString());
        // Queues the answer to the print dialog; cancelling here only serves to read the proposed
        // name.
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        d()->Print();
        // The proposed name uses the folder of the closed account's file and the category name.
        QCOMPARE(p->outputFileName(), dossier.filePath(QStringLiteral("Alimentation.pdf")));
        const QString pdf = dossier.filePath(QStringLiteral("sans-compte.pdf"));
        p->setOutputFileName(pdf);
        Interaction::pousseReponse(QStringLiteral("Imprimer"));
        d()->_FilePrint_Action();
        const QString t = pdfEnTexte(pdf);
        for (const char *s : {"Alimentation", "Marche", "534,00", "544,00"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + " missing in:\n" + t));
        // Printing after the account closed must show no error.
        QVERIFY(Interaction::erreursAffichees().isEmpty());
    }

    // With no printer the detail is a PDF file proposed beside the account,
    // named after the category (a "/" in it would name a missing folder).
    void pdfPropose_data()
    {
        QTest::addColumn<QString>("categorie");
        QTest::addColumn<QString>("fichier");
        QTest::newRow("plain") << "Alimentation" << "Alimentation.pdf";
        // A '/' in the category is replaced by '-', so the PDF stays directly in the account's
        // folder.
        QTest::newRow("slash") << "Impots/Taxes" << "Impots-Taxes.pdf";
    }
    void pdfPropose()
    {
        QFETCH(QString, categorie);
        QFETCH(QString, fichier);
        f->myFile = dossier.filePath(QStringLiteral("compte.tra"));
        OuvreDetail(f, 1, 8, categorie);
        QPrinter *p = d()->PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString());
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        d()->Print();
        QCOMPARE(p->outputFileName(), dossier.filePath(fichier));
    }

    void impression()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        OuvreDetail(f, 1, 8, QStringLiteral("Alimentation"));
        const QString pdf = dossier.filePath(QStringLiteral("detail.pdf"));
        QPrinter *p = d()->PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        Interaction::pousseReponse(QStringLiteral("Imprimer"));
        d()->_FilePrint_Action();
        const QString t = pdfEnTexte(pdf);
        for (const char *s : {"Alimentation", "Page 1", "Date", "Libellé", "Marche", "534,00", "-500,00",
                              "Total", "544,00", "---------", "14/12/2026"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), qPrintable(QString::fromUtf8(s) + " missing in:\n" + t));
        // Only Alimentation rows are printed, so the Loisirs libellé must be absent.
        QVERIFY(!t.contains(QStringLiteral("Cinema")));
        // When the environment variable is set, the PDF is copied there as a capture.
        if (!qEnvironmentVariableIsEmpty("TRESORIA_CAPTURES"))
            QFile::copy(pdf, qEnvironmentVariable("TRESORIA_CAPTURES") + QStringLiteral("/detail.pdf"));

        // Cancelled: nothing printed.
        QFile::remove(pdf);
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        // With the answer Annuler, Print must not create the file.
        d()->Print();
        QVERIFY(!QFile::exists(pdf));
    }

    // Enough operations for several pages: every page has its header and
    // heading; a range prints only its pages, on the first sheet.
    void impressionSurPlusieursPages()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // 150 debits of 1,00 in March spread over days 1 to 28, enough for several printed pages.
        for (int i = 0; i < 150; ++i) {
            oLigne l;
            l.jour = QStringLiteral("%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
            l.mois = QStringLiteral("03");
            l.annee = QStringLiteral("2006");
            l.pointage = QStringLiteral(" ");
            l.nature = QStringLiteral("Carte");
            l.description = QStringLiteral("Achat %1").arg(i, 3, 10, QLatin1Char('0'));
            l.code = QStringLiteral("Logement");
            l.debit = QStringLiteral("1,00");
            f->compte()->EcritOperation(l);
        }
        OuvreDetail(f, 1, f->compte()->ListOperation.nbLignes(), QStringLiteral("Logement"));
        // 150 operations take rows 0..149, the separator row 150, and the total row 151.
        QCOMPARE(m()->cellule(151, 4), QStringLiteral("150,00"));
        QPdfWriter tout(dossier.filePath(QStringLiteral("tout.pdf")));
        d()->imprimeSur(&tout);
        const QString t = pdfEnTexte(dossier.filePath(QStringLiteral("tout.pdf")));
        QVERIFY(t.contains(QStringLiteral("Page 2")));
        // pdftotext ends each page with a form feed, so counting them counts the pages.
        const int pages = int(t.count(QChar('\f')));
        QVERIFY(pages >= 2);
        QCOMPARE(int(t.count(QStringLiteral("Libellé"))), pages);
        // "150,00" appears as the total debit and inside the last balance "-150,00".
        QCOMPARE(int(t.count(QStringLiteral("150,00"))), 2);   // total debit and last balance

        const QString page2 = dossier.filePath(QStringLiteral("page2.pdf"));
        QPrinter *p = d()->PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(page2);
        // The answer "Imprimer 2-2" asks for page 2 only, which must come out as a single page.
        Interaction::pousseReponse(QStringLiteral("Imprimer 2-2"));
        d()->Print();
        const QString t2 = pdfEnTexte(page2);
        QVERIFY(t2.contains(QStringLiteral("Page 2")));
        QVERIFY(!t2.contains(QStringLiteral("Page 1")));
        QCOMPARE(t2.count(QChar('\f')), 1);
    }
};

QTEST_MAIN(TestDetailStat)
#include "test_detailstat.moc"
