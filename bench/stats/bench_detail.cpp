// The category detail window on an account of 100,000 operations: opening it
// (filling and showing) for the category that has a third of them over a
// period that covers the whole account, and sorting it by date. Each measure
// includes the repaint that follows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include "compte.h"
#include "comptes.h"
#include "detailstat.h"
#include "fenetre1.h"
#include "horloge.h"
#include "reglages.h"

namespace {

// n operations over twenty years up to today, over the eleven categories of
// the settings, the first one taking a third of them.
Fenetre1 *ouvreCompte(int n)
{
    auto *f = new Fenetre1;
    f->NewDoc();
    Compte &c = *f->compte();
    const QDate fin = Horloge::aujourdhui();
    const QDate debut = fin.addYears(-20);
    FormeCompte forme;
    forme.debut = debut;
    forme.jours = debut.daysTo(fin);
    forme.auHasard = false;
    forme.pointeeSur = 2;
    forme.pointeeReste = 1;
    forme.marque = QStringLiteral("X");
    forme.creditSur = 4;
    forme.chequeSur = 0;
    forme.categorie = [](int i) { return gCategories.at(i % 3 == 0 ? 0 : 1 + i % (gNbCategories - 1)); };
    forme.rangs = FormeCompte::Rangs::UnADeuxTrois;
    c.ListOperation.ajouteLignes(operationsGenerees(n, forme));
    c.TriListOperation = 1;
    c.TriParDateUp();
    c.CalcSolde();
    gStatJourDebut = QString::number(debut.day());
    gStatMoisDebut = QString::number(debut.month());
    gStatAnneeDebut = QString::number(debut.year());
    gStatJourFin = QString::number(fin.day());
    gStatMoisFin = QString::number(fin.month());
    gStatAnneeFin = QString::number(fin.year());
    f->show();
    QApplication::processEvents();
    return f;
}

void ferme(Fenetre1 *f)
{
    delete DetailStat::existant();
    f->compte()->bmodif = false;
    delete f;
}

void BM_OuvertureDetail(benchmark::State &state)
{
    const int n = int(state.range(0));
    Fenetre1 *f = ouvreCompte(n);
    // The program's first window of its kind pays for fonts and styles once.
    OuvreDetail(f, 1, n, gCategories.at(1));
    QApplication::processEvents();
    delete DetailStat::existant();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        OuvreDetail(f, 1, n, gCategories.at(0));
        QApplication::processEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (DetailStat::existant()->lignes()->nbLignes() < n / 3)
            state.SkipWithError("the detail does not list the category's operations");
        state.PauseTiming();
        delete DetailStat::existant();
        state.ResumeTiming();
    }
    ferme(f);
}

void BM_TriDetailParDate(benchmark::State &state)
{
    const int n = int(state.range(0));
    Fenetre1 *f = ouvreCompte(n);
    OuvreDetail(f, 1, n, gCategories.at(0));
    QApplication::processEvents();
    DetailStat *d = DetailStat::existant();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // Each press turns the date order round; ascending recomputes the balances.
        d->ListOpSel_HeaderPressed(1);
        QApplication::processEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    ferme(f);
}

} // namespace

BENCHMARK(BM_OuvertureDetail)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriDetailParDate)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Horloge::fixe(QDate(2024, 3, 15));
    InitialiseReglages();
    InstalleReglagesParDefaut();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
