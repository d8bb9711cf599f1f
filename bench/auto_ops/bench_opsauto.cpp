// Catching up automatic operations: an account of N operations that was last
// opened `mois` months ago, with 20 monthly and 10 yearly automatic operations.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QLocale>

#include <memory>

#include "compte.h"
#include "horloge.h"
#include "opsauto.h"
#include "reglages.h"
#include "routines.h"

namespace {

std::unique_ptr<Compte> compteDe(int n, int gDateAuto)
{
    auto c = std::make_unique<Compte>();
    c->TriListOperation = 1;
    c->setFieldSoldeInit(QStringLiteral("1500,00"));
    QList<QStringList> lignes;
    lignes.reserve(n);
    const QDate debut(2010, 1, 1);
    for (int i = 0; i < n; ++i) {
        const QDate d = debut.addDays(qint64(i) * 15 * 365 / qMax(1, n));
        lignes.append({QStringLiteral("X"), d.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("Carte"),
                       QStringLiteral("Libelle %1").arg(i % 300), QStringLiteral("Maison"),
                       FormatMontantCentimes(1000 + i % 5000), QString(), QString(), QStringLiteral("1")});
    }
    c->ListOperation.ajouteLignes(lignes);
    for (int i = 0; i < 20; ++i) {
        const int r = c->FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
        c->FieldOpAutoMois.setLigne(r, {" ", QStringLiteral("%1").arg(1 + i, 2, 10, QLatin1Char('0')), "Virt. Auto",
                                        QStringLiteral("Mensuelle %1").arg(i), "Maison", "12,50", "", ""});
    }
    for (int i = 0; i < 10; ++i) {
        const int r = c->FieldOpAutoAnnee.ajouteLigne(QStringLiteral(" "));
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
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    InitialiseReglages();
    const QDate aujourdhui(2026, 3, 15);
    Horloge::fixe(aujourdhui);
    const int mois = int(state.range(1));
    const QDate depart = aujourdhui.addMonths(-mois);
    for (auto _ : state) {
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

BENCHMARK_MAIN();
