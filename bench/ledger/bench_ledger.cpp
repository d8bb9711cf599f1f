// Figures for accounts of 1,000 / 10,000 / 100,000 operations spread over
// twenty years: one entry, a date sort by header press, the libellé index,
// a search for an absent text and a full running-balance pass.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QRandomGenerator>

#include <memory>

#include "compte.h"
#include "routines.h"

namespace {

std::unique_ptr<Compte> compteDe(int n)
{
    auto c = std::make_unique<Compte>();
    c->setFieldSoldeInit(QStringLiteral("1500,00"));
    QRandomGenerator gen(42);
    // Dates spread evenly over 2005-2024, several operations a day for the
    // large accounts; 400 different libellés.
    const qint64 jours = 20 * 365;
    QList<QStringList> lignes;
    lignes.reserve(n);
    const QDate debut(2005, 1, 1);
    QDate precedente;
    int ordre = 0;
    for (int i = 0; i < n; ++i) {
        const QDate d = debut.addDays(qint64(i) * jours / n);
        ordre = d == precedente ? ordre + 1 : 1;
        precedente = d;
        const bool credit = gen.bounded(5) == 0;
        const QString montant = FormatMontantCentimes(qint64(gen.bounded(1, 200000)));
        lignes.append({gen.bounded(3) ? QStringLiteral("X") : QStringLiteral(" "),
                       d.toString(QStringLiteral("dd/MM/yyyy")),
                       gen.bounded(4) ? QStringLiteral("Carte") : QString::number(1000000 + i),
                       QStringLiteral("Libelle %1").arg(gen.bounded(400)),
                       QStringLiteral("Depense ordinaire"),
                       credit ? QString() : montant, credit ? montant : QString(),
                       QString(), QString::number(ordre)});
    }
    c->ListOperation.ajouteLignes(lignes);
    c->TriParDateUp();
    c->CalcSoldeBanque();
    return c;
}

void BM_Saisie(benchmark::State &state)
{
    auto c = compteDe(int(state.range(0)));
    for (auto _ : state) {
        oLigne l;
        l.jour = QStringLiteral("15");
        l.mois = QStringLiteral("06");
        l.annee = QStringLiteral("2024");
        l.nature = QStringLiteral("Carte");
        l.description = QStringLiteral("Super Marche");
        l.code = QStringLiteral("Depense ordinaire");
        l.debit = QStringLiteral("42,10");
        c->EcritOperation(l);
        c->CalcSolde();
        c->CalcSoldeBanque();
        state.PauseTiming();
        c->ListOperation.supprimeLigne(c->ListOperation.nbLignes() - 1);
        state.ResumeTiming();
    }
}

void BM_SaisieEnTeteDeListe(benchmark::State &state)
{
    // The worst place: the oldest date, every balance after it changes.
    auto c = compteDe(int(state.range(0)));
    for (auto _ : state) {
        oLigne l;
        l.jour = QStringLiteral("01");
        l.mois = QStringLiteral("01");
        l.annee = QStringLiteral("2000");
        l.debit = QStringLiteral("42,10");
        l.pointage = QStringLiteral("x");
        const int r = c->EcritOperation(l);
        c->CalcSolde();
        c->CalcSoldeBanque();
        state.PauseTiming();
        c->ListOperation.supprimeLigne(r);
        c->CalcSolde();
        state.ResumeTiming();
    }
}

void BM_TriDateParEnTete(benchmark::State &state)
{
    auto c = compteDe(int(state.range(0)));
    bool descendant = true;
    for (auto _ : state) {
        c->ListOperation.setDirectionTri(1, descendant ? -1 : 1);
        c->ListOperation_HeaderPressed(1);
        descendant = !descendant;
    }
}

void BM_TriDateDepuisLibelle(benchmark::State &state)
{
    // From a list sorted on the libellé column back to date order.
    auto c = compteDe(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        c->ListOperation_HeaderPressed(3);
        state.ResumeTiming();
        c->TriParDateUp();
    }
}

void BM_InitlbIndex(benchmark::State &state)
{
    auto c = compteDe(int(state.range(0)));
    for (auto _ : state) {
        c->InitlbIndex();
        benchmark::DoNotOptimize(c->LbIndex().size());
    }
}

void BM_ChercherAbsent(benchmark::State &state)
{
    auto c = compteDe(int(state.range(0)));
    c->indexRecherche = 0;
    const QString texte = QStringLiteral("introuvable");
    for (auto _ : state)
        benchmark::DoNotOptimize(c->Chercher(texte));
}

void BM_CalcSoldeComplet(benchmark::State &state)
{
    // A changed initial balance rewrites every balance cell.
    auto c = compteDe(int(state.range(0)));
    bool bascule = false;
    for (auto _ : state) {
        c->setFieldSoldeInit(bascule ? QStringLiteral("1500,00") : QStringLiteral("1600,00"));
        bascule = !bascule;
        c->CalcSolde();
    }
}

} // namespace

#define TAILLES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Saisie) TAILLES;
BENCHMARK(BM_SaisieEnTeteDeListe) TAILLES;
BENCHMARK(BM_TriDateParEnTete) TAILLES;
BENCHMARK(BM_TriDateDepuisLibelle) TAILLES;
BENCHMARK(BM_InitlbIndex) TAILLES;
BENCHMARK(BM_ChercherAbsent) TAILLES;
BENCHMARK(BM_CalcSoldeComplet) TAILLES;
int main(int argc, char **argv)
{
    // The marks of a French session, as the program's users have (the
    // program never sets a default locale of its own).
    if (qEnvironmentVariableIsEmpty("LANG") && qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LANG", "fr_FR.UTF-8");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
