// The statistics of an account of 100,000 and 1,000,000 operations over
// twenty years, as the user meets them: the account opened from its file,
// then OK on the period sheet until the statistics window stands painted,
// the first time after opening, for the whole account, one year and one
// month; the same with the window already open; the computation alone; and
// a repaint of the pie chart.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "comptestat.h"
#include "dialstat.h"
#include "releve.h"
#include "statistiques.h"
#include "wstatresult.h"

namespace {

using namespace comptestat;

// The whole account, one year, one month.
void fixePeriode(int k)
{
    switch (k) {
    case 0:
        comptestat::fixePeriode(aujourdhui().addYears(-20), aujourdhui());
        break;
    case 1:
        comptestat::fixePeriode(QDate(2013, 1, 1), QDate(2013, 12, 31));
        break;
    default:
        comptestat::fixePeriode(QDate(2013, 6, 1), QDate(2013, 6, 30));
        break;
    }
}

// OK on the period sheet, timed until the window has been painted.
void ok(Releve &releve, benchmark::State &state, Fenetre1 *f, int periode)
{
    fixePeriode(periode);
    OuvreStatistiques(f);
    QApplication::processEvents();
    Chrono t;
    t.start();
    QTest::mouseClick(DialStat::instance()->PushButton1(), Qt::LeftButton);
    QApplication::processEvents();
    releve.note(t);
    if (WStatResult::instance()->TotalDebit <= 0)
        state.SkipWithError("nothing computed");
}

// The first statistics after opening the account: a new window.
void BM_PremieresStatistiques(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    const int periode = int(state.range(1));
    {
        // The program's first statistics window pays for fonts and styles
        // once; not timed.
        Fenetre1 *f = ouvre(n);
        fixePeriode(periode);
        OuvreStatistiques(f);
        DialStat::instance()->PushButton1_Action();
        QApplication::processEvents();
        delete WStatResult::existant();
        ferme(f);
    }
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n);
        ok(releve, state, f, periode);
        delete WStatResult::existant();
        ferme(f);
    }
}

// Statistics again, the window still open from the previous ones.
void BM_StatistiquesFenetreOuverte(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    const int periode = int(state.range(1));
    Fenetre1 *f = ouvre(n);
    ok(releve, state, f, periode);
    for (auto _ : state)
        ok(releve, state, f, periode);
    delete WStatResult::existant();
    ferme(f);
}

// The computation alone, first after opening.
void BM_Calcul(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n);
        // The account file brings its own period: set it afterwards.
        fixePeriode(int(state.range(1)));
        Chrono t;
        t.start();
        const Statistiques s = CalculeStatistiques(*f->compte(), PeriodeStatistiques::courante());
        releve.note(t);
        if (!s.acceptee)
            state.SkipWithError("period refused");
        benchmark::DoNotOptimize(s.totalDebit);
        ferme(f);
    }
}

void BM_RepeintCamembert(benchmark::State &state)
{
    Releve releve(state);
    Fenetre1 *f = ouvre(int(state.range(0)));
    fixePeriode(0);
    DrawStatistiques(f);
    QApplication::processEvents();
    WStatResult *w = WStatResult::instance();
    for (auto _ : state) {
        Chrono t;
        t.start();
        w->Graphique()->repaint();
        releve.note(t);
    }
    delete WStatResult::existant();
    ferme(f);
}

} // namespace

// Arguments: operations, period (0 the whole account, 1 a year, 2 a month).
BENCHMARK(BM_PremieresStatistiques)
    ->Args({100000, 0})->Args({100000, 1})->Args({100000, 2})->Args({1000000, 0})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_StatistiquesFenetreOuverte)
    ->Args({100000, 0})->Args({1000000, 0})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_Calcul)
    ->Args({100000, 0})->Args({100000, 1})->Args({1000000, 0})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RepeintCamembert)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

int main(int argc, char **argv)
{
    return comptestat::lance(argc, argv, [] {});
}
