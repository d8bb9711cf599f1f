// The budget window on an account of 100,000 operations: opening it from the
// account window's Budget command, and choosing the category that has the
// most operations. Each measure includes the repaint that follows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>

#include "compte.h"
#include "comptes.h"
#include "fenetre1.h"
#include "horloge.h"
#include "menu.h"
#include "reglages.h"
#include "wbudget.h"

namespace {

// n operations spread over `annees` years up to today, over the eleven
// categories of the settings, the first one taking a third of them.
Fenetre1 *ouvreCompte(int n, int annees)
{
    auto *f = new Fenetre1;
    f->NewDoc();
    Compte &c = *f->compte();
    FormeCompte forme;
    forme.debut = Horloge::aujourdhui().addYears(-annees);
    forme.jours = forme.debut.daysTo(Horloge::aujourdhui());
    forme.auHasard = false;
    forme.pointeeSur = 0;
    forme.creditSur = 4;
    forme.chequeSur = 0;
    forme.categorie = [](int i) { return gCategories.at(i % 3 == 0 ? 0 : 1 + i % (gNbCategories - 1)); };
    forme.rangs = FormeCompte::Rangs::UnADeuxTrois;
    c.ListOperation.ajouteLignes(operationsGenerees(n, forme));
    c.TriListOperation = 1;
    c.TriParDateUp();
    c.CalcSolde();
    c.NbBudget = 2;
    c.ListeBudget = QStringList{gCategories.at(0) + QStringLiteral("\t300\t1200"),
                                gCategories.at(1) + QStringLiteral("\t50\t")};
    f->show();
    QApplication::processEvents();
    return f;
}

void ferme(Fenetre1 *f)
{
    delete WBudget::existante();
    f->compte()->bmodif = false;
    delete f;
}

void BM_OuvertureBudget(benchmark::State &state)
{
    Fenetre1 *f = ouvreCompte(int(state.range(0)), int(state.range(1)));
    // The program's first window of its kind pays for fonts and styles once.
    Menu::choisit(QStringLiteral("CalculBudget"), f);
    delete WBudget::existante();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        Menu::choisit(QStringLiteral("CalculBudget"), f);
        QApplication::processEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!WBudget::existante() || !WBudget::existante()->isVisible())
            state.SkipWithError("the budget window did not open");
        state.PauseTiming();
        delete WBudget::existante();
        state.ResumeTiming();
    }
    ferme(f);
}

void BM_ChoixCategorie(benchmark::State &state)
{
    Fenetre1 *f = ouvreCompte(int(state.range(0)), int(state.range(1)));
    Menu::choisit(QStringLiteral("CalculBudget"), f);
    WBudget *w = WBudget::existante();
    QApplication::processEvents();
    for (auto _ : state) {
        w->setListIndex(1);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        w->setListIndex(0);   // the category with the most operations
        QApplication::processEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (w->TFdebit()->text().isEmpty())
            state.SkipWithError("no totals");
    }
    ferme(f);
}

} // namespace

// Arguments: operations, years they span up to today.
BENCHMARK(BM_OuvertureBudget)->Args({100000, 20})->Args({100000, 1})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChoixCategorie)->Args({100000, 20})->Args({100000, 1})->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Horloge::fixe(QDate(2024, 3, 15));
    InitialiseReglages();
    InstalleReglagesParDefaut();
    installeFenetreBudget();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
