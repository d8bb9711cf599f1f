// Catching up automatic operations: an account of N operations that was last
// opened `mois` months ago, with 20 monthly and 10 yearly automatic operations.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QLocale>

#include <memory>

#include "compte.h"
#include "comptes.h"
#include "horloge.h"
#include "opsauto.h"
#include "reglages.h"
#include "routines.h"
#include "session.h"

namespace {

// Builds a new account on each call, so every timed catch-up starts from the same state; gDateAuto
// is stored last, after all operations and automatic rows are in place.
std::unique_ptr<Compte> compteDe(int n, int gDateAuto)
{
    auto c = std::make_unique<Compte>();
    c->TriListOperation = 1;
    c->setFieldSoldeInit(QStringLiteral("1500,00"));
    // n debits over fifteen years, all ticked, 300 libellés.
    FormeCompte forme;
    forme.debut = QDate(2010, 1, 1);
    forme.jours = 15 * 365;
    forme.auHasard = false;
    forme.pointeeSur = 1;
    forme.marque = QStringLiteral("X");
    forme.creditSur = 0;
    forme.chequeSur = 0;
    forme.libelle = QStringLiteral("Libelle %1");
    forme.libelles = 300;
    forme.categorie = [](int) { return QStringLiteral("Maison"); };
    // Amounts run from 1000 to 5999 cents in a cycle: i = 6001 gives 1000 + 1001 = 2001.
    forme.montant = [](int i, bool) { return FormatMontantCentimes(1000 + i % 5000); };
    forme.rangs = FormeCompte::Rangs::Un;
    c->ListOperation.ajouteLignes(operationsGenerees(n, forme));
    for (int i = 0; i < 20; ++i) {
        const int r = c->FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
        // The second column is the day, zero-padded to two digits: i = 0 gives "01", i = 19 gives
        // "20".
        c->FieldOpAutoMois.setLigne(r, {" ", QStringLiteral("%1").arg(1 + i, 2, 10, QLatin1Char('0')), "Virt. Auto",
                                        QStringLiteral("Mensuelle %1").arg(i), "Maison", "12,50", "", ""});
    }
    for (int i = 0; i < 10; ++i) {
        const int r = c->FieldOpAutoAnnee.ajouteLigne(QStringLiteral(" "));
        // The code is the two-digit i + 1 followed by "12": i = 0 gives "0112", i = 9 gives
        // "1012".
        const QString codes = QStringLiteral("%1").arg(1 + i, 2, 10, QLatin1Char('0')) + QStringLiteral("12");
        c->FieldOpAutoAnnee.setLigne(r, {"", OpsAuto::ColonneJourMasque("28", codes), "Cheque",
                                         QStringLiteral("Annuelle %1").arg(i), "Impots", "100,00", "", "", codes});
    }
    c->gDateAuto = gDateAuto;
    return c;
}

// range(0): operations already in the account; range(1): months to catch up.
void BM_AjouteOpAuto(benchmark::State &state)
{
    InitialiseReglages();
    const QDate aujourdhui(2026, 3, 15);
    // Fixing today makes the number of months to catch up the same on every run.
    Horloge::fixe(aujourdhui);
    const int mois = int(state.range(1));
    // With mois = 12, depart is 2025-03-15, so the account looks last opened twelve months before
    // the fixed today.
    const QDate depart = aujourdhui.addMonths(-mois);
    for (auto _ : state) {
        // Building the account is left out of the time, so only AjouteOpAuto and CalcSolde are
        // measured.
        state.PauseTiming();
        auto c = compteDe(int(state.range(0)), OpsAuto::AnneeMois(depart));
        state.ResumeTiming();
        AjouteOpAuto(*c);
        c->CalcSolde();
        benchmark::DoNotOptimize(c->ListOperation.nbLignes());
    }
}
BENCHMARK(BM_AjouteOpAuto)
    ->Args({1000, 1})->Args({1000, 12})->Args({10000, 1})->Args({10000, 12})->Args({100000, 1})
    ->Args({100000, 12})
    ->Unit(benchmark::kMillisecond);

} // namespace

TRESORIA_BENCHMARK_MAIN();
