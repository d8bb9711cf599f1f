// The category detail window on an account of 100,000 and 1,000,000
// operations over twenty years, as the user meets it: the account opened
// from its file, its statistics over the whole account shown, then a click
// on "Detail" for the category that has a third of the operations, timed
// until the detail window stands painted, the first time after opening;
// and a click on the date heading of the detail. Each measure includes the
// repaint that follows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "comptestat.h"
#include "detailstat.h"
#include "dialstat.h"
#include "releve.h"
#include "wstatresult.h"

namespace {

using namespace comptestat;

// The account opened, its statistics over the whole account on screen and
// the first category selected.
Fenetre1 *ouvreAvecStatistiques(int n)
{
    Fenetre1 *f = ouvre(n);
    fixePeriode(aujourdhui().addYears(-20), aujourdhui());
    DrawStatistiques(f);
    WStatResult::instance()->ListResultat()->selectRow(0);
    QApplication::processEvents();
    return f;
}

void fermeTout(Fenetre1 *f)
{
    delete DetailStat::existant();
    delete WStatResult::existant();
    ferme(f);
}

void clicDetail(Releve &releve, benchmark::State &state, int n)
{
    Chrono t;
    t.start();
    QTest::mouseClick(WStatResult::instance()->BtnDetail(), Qt::LeftButton);
    QApplication::processEvents();
    releve.note(t);
    if (!DetailStat::existant() || DetailStat::existant()->lignes()->nbLignes() < n / 3)
        state.SkipWithError("the detail does not list the category's operations");
}

void BM_PremierDetail(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    {
        // The program's first windows of their kind pay for fonts and
        // styles once; not timed.
        Fenetre1 *f = ouvreAvecStatistiques(n);
        WStatResult::instance()->Detail_Action();
        QApplication::processEvents();
        fermeTout(f);
    }
    for (auto _ : state) {
        Fenetre1 *f = ouvreAvecStatistiques(n);
        clicDetail(releve, state, n);
        fermeTout(f);
    }
}

void BM_TriDetailParDate(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    Fenetre1 *f = ouvreAvecStatistiques(n);
    WStatResult::instance()->Detail_Action();
    QApplication::processEvents();
    QHeaderView *h = DetailStat::existant()->ListOpSel()->horizontalHeader();
    const QPoint ou(h->sectionViewportPosition(1) + 5, h->height() / 2);
    for (auto _ : state) {
        Chrono t;
        t.start();
        // Each click turns the date order round; ascending recomputes the balances.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ou);
        QApplication::processEvents();
        releve.note(t);
    }
    fermeTout(f);
}

} // namespace

BENCHMARK(BM_PremierDetail)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_TriDetailParDate)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return comptestat::lance(argc, argv, [] { installeFenetreDetail(); });
}
