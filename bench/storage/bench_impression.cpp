// account-dump's printing alone, on an account already in memory: the
// operation rows made as UTF-8 on one thread, and the whole state written
// to a sink that keeps nothing (the rows of a large account made on
// several threads).
#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <map>
#include <memory>
#include <benchmark/benchmark.h>

#include "comptes.h"
#include "compte.h"
#include "dump.h"
#include "lignesutf8.h"
#include "session.h"

namespace {

const Compte &compte(int n)
{
    static std::map<int, std::unique_ptr<Compte>> faits;
    std::unique_ptr<Compte> &c = faits[n];
    if (!c) {
        c = std::make_unique<Compte>();
        c->ListOperation.ajouteLignes(operationsGenerees(n));
        c->ListOperation.ecritSoldes(150025, true);
    }
    return *c;
}

void tailles(benchmark::internal::Benchmark *b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

void BM_LignesUtf8(benchmark::State &state)
{
    const ModeleOperations &l = compte(int(state.range(0))).ListOperation;
    QByteArray bloc;
    for (auto _ : state) {
        const LignesUtf8 lignes(l);
        for (int r = 0; r < l.nbLignes(); r += 2048) {
            bloc.resize(0);
            lignes.ecris(r, r + 2048, bloc);
            benchmark::DoNotOptimize(bloc.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * l.nbLignes());
}
BENCHMARK(BM_LignesUtf8)->Apply(tailles);

void BM_EcritEtat(benchmark::State &state)
{
    const Compte &c = compte(int(state.range(0)));
    QFile nul(QStringLiteral("/dev/null"));
    if (!nul.open(QIODevice::WriteOnly))
        state.SkipWithError("no /dev/null");
    for (auto _ : state) {
        QTextStream sortie(&nul);
        ecritEtat(c, sortie);
        sortie.flush();
    }
}
BENCHMARK(BM_EcritEtat)->Apply(tailles);

} // namespace

TRESORIA_BENCHMARK_MAIN();
