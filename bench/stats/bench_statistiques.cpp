// Statistics of an account of 100,000 operations over twenty years, as the
// user meets them: OK on the period sheet until the statistics window is
// shown and painted, for the whole account, one year and one month; the
// computation alone; and a repaint of the pie chart.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include "compte.h"
#include "comptes.h"
#include "dialstat.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "reglages.h"
#include "statistiques.h"
#include "wstatresult.h"

namespace {

Fenetre1 *g_fenetre = nullptr;

// n operations from 1/1/2004 over twenty years; categories of the settings
// and a few unknown ones, natures likewise, one in five a cheque number.
void remplit(Compte &c, int n)
{
    FormeCompte forme;
    forme.debut = QDate(2004, 1, 1);
    forme.auHasard = false;
    forme.pointeeSur = 0;
    forme.creditSur = 4;
    forme.nature = [](int i) { return gNatures.value(1 + i % 4); };
    forme.categorie = [](int i) {
        static const QStringList autres = {QStringLiteral("Salaire"), QStringLiteral("Impots")};
        return i % 13 < 11 ? gCategories.value(i % 13) : autres.value(i % 13 - 11);
    };
    forme.rangs = FormeCompte::Rangs::UnADeuxTrois;
    c.ListOperation.ajouteLignes(operationsGenerees(n, forme));
    c.TriListOperation = 1;
    c.TriParDateUp();
    c.ListeBudget = QStringList{gCategories.value(0) + QStringLiteral("\t150,50\t"),
                                gCategories.value(3) + QStringLiteral("\t\t1200")};
    c.NbBudget = 2;
}

struct Periode {
    const char *j1, *m1, *a1, *j2, *m2, *a2;
};
const Periode kPeriodes[] = {
    {"1", "1", "2004", "31", "12", "2023"}, // the whole account
    {"1", "1", "2013", "31", "12", "2013"}, // one year
    {"1", "6", "2013", "30", "6", "2013"},  // one month
};

void fixePeriode(const Periode &p)
{
    gStatJourDebut = QString::fromLatin1(p.j1);
    gStatMoisDebut = QString::fromLatin1(p.m1);
    gStatAnneeDebut = QString::fromLatin1(p.a1);
    gStatJourFin = QString::fromLatin1(p.j2);
    gStatMoisFin = QString::fromLatin1(p.m2);
    gStatAnneeFin = QString::fromLatin1(p.a2);
}

void BM_Calcul(benchmark::State &state)
{
    const Periode &p = kPeriodes[state.range(0)];
    fixePeriode(p);
    for (auto _ : state) {
        const Statistiques s = CalculeStatistiques(*g_fenetre->compte(), PeriodeStatistiques::courante());
        if (!s.acceptee)
            state.SkipWithError("period refused");
        benchmark::DoNotOptimize(s.totalDebit);
    }
}

// OK on the sheet until the window stands painted, the first time (a new
// window) and then with the window open.
void BM_OkJusquALaFenetre(benchmark::State &state)
{
    const Periode &p = kPeriodes[state.range(0)];
    const bool nouvelle = state.range(1) != 0;
    fixePeriode(p);
    // The program's first statistics window pays for fonts and styles once.
    OuvreStatistiques(g_fenetre);
    DialStat::instance()->PushButton1_Action();
    QApplication::processEvents();
    for (auto _ : state) {
        if (nouvelle)
            delete WStatResult::existant();
        fixePeriode(p);
        OuvreStatistiques(g_fenetre);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(DialStat::instance()->PushButton1(), Qt::LeftButton);
        QApplication::processEvents();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (WStatResult::instance()->TotalDebit <= 0)
            state.SkipWithError("nothing computed");
    }
}

void BM_RepeintCamembert(benchmark::State &state)
{
    fixePeriode(kPeriodes[0]);
    DrawStatistiques(g_fenetre);
    QApplication::processEvents();
    WStatResult *w = WStatResult::instance();
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        w->Graphique()->repaint();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_Calcul)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OkJusquALaFenetre)->Args({0, 1})->Args({1, 1})->Args({2, 1})->Args({0, 0})->Args({2, 0})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RepeintCamembert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Horloge::fixe(QDate(2024, 3, 5));
    InitialiseReglages();
    InstalleReglagesParDefaut();
    Interaction::installeBip([] {});
    Fenetre1 fenetre;
    remplit(*fenetre.compte(), 100000);
    fenetre.show();
    QApplication::processEvents();
    g_fenetre = &fenetre;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete WStatResult::existant();
    fenetre.compte()->bmodif = false;
    return 0;
}
