// The budget window on an account of 100,000 and 1,000,000 operations over
// twenty years, as the user meets it: the account opened from its file, then
// the account window's Budget command, timed until the window stands
// painted, the first time after opening; and choosing the category that has
// the most operations, the first time after opening and again. Each measure includes the repaint that follows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "comptestat.h"
#include "menu.h"
#include "releve.h"
#include "wbudget.h"

namespace {

using namespace comptestat;

void fermeTout(Fenetre1 *f)
{
    delete WBudget::existante();
    ferme(f);
}

void BM_PremierBudget(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    {
        // The program's first window of its kind pays for fonts and styles
        // once; not timed.
        Fenetre1 *f = ouvre(n);
        Menu::choisit(QStringLiteral("CalculBudget"), f);
        QApplication::processEvents();
        fermeTout(f);
    }
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n);
        Chrono t;
        t.start();
        Menu::choisit(QStringLiteral("CalculBudget"), f);
        QApplication::processEvents();
        releve.note(t);
        if (!WBudget::existante() || !WBudget::existante()->isVisible())
            state.SkipWithError("the budget window did not open");
        fermeTout(f);
    }
}

// The first category chosen after opening: its figures are computed then.
void BM_PremierChoixCategorie(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n);
        Menu::choisit(QStringLiteral("CalculBudget"), f);
        QApplication::processEvents();
        WBudget *w = WBudget::existante();
        Chrono t;
        t.start();
        w->setListIndex(0);   // the category with the most operations
        QApplication::processEvents();
        releve.note(t);
        if (w->TFdebit()->text().isEmpty())
            state.SkipWithError("no totals");
        fermeTout(f);
    }
}

void BM_ChoixCategorie(benchmark::State &state)
{
    Releve releve(state);
    Fenetre1 *f = ouvre(int(state.range(0)));
    Menu::choisit(QStringLiteral("CalculBudget"), f);
    WBudget *w = WBudget::existante();
    QApplication::processEvents();
    for (auto _ : state) {
        w->setListIndex(1);
        QApplication::processEvents();
        Chrono t;
        t.start();
        w->setListIndex(0);   // the category with the most operations
        QApplication::processEvents();
        releve.note(t);
        if (w->TFdebit()->text().isEmpty())
            state.SkipWithError("no totals");
    }
    fermeTout(f);
}

} // namespace

BENCHMARK(BM_PremierBudget)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_PremierChoixCategorie)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_ChoixCategorie)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return comptestat::lance(argc, argv, [] { installeFenetreBudget(); });
}
