// Reading and saving accounts of 1,000, 10,000 and 100,000 operations.
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <benchmark/benchmark.h>

#include "compte.h"
#include "comptes.h"
#include "disque.h"
#include "fichiercompte.h"
#include "horloge.h"
#include "reglages.h"
#include "routines.h"
#include "stockage.h"
#include "session.h"

namespace {

// A file of the current generation as the program writes it: three
// operations a day from 2 January 1998, a quarter ticked, one in six a
// credit, 700 distinct libellés.
const QByteArray &fichier(int kOperations)
{
    static std::map<int, QByteArray> faits;
    auto deja = faits.find(kOperations);
    if (deja != faits.end())
        return deja->second;
    const QByteArray octets = [kOperations] {
        EtatCompte e;
        e.triListOperation = 1;
        e.largeurs = QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0,");
        FormeCompte forme;
        forme.debut = QDate(1998, 1, 1);
        forme.parJour = 3;
        forme.auHasard = false;
        forme.pointeeSur = 4;
        forme.marque = QStringLiteral("X");
        forme.creditSur = 6;
        forme.libelles = 700;
        forme.categorie = [](int i) { return CategorieParDefaut(i % 11); };
        forme.montant = [](int i, bool credit) {
            const qint64 montant = 100 + (i * 7919) % 50000;
            return FormatMontantCentimes(credit ? montant * 3 : montant);
        };
        e.operations = operationsGenerees(kOperations, forme);
        e.soldeInit = QStringLiteral("1000,00");
        e.joursaisie = "1";
        e.moissaisie = "1";
        e.anneesaisie = "2025";
        e.numerocheque = "1100000";
        e.gDateAuto = 202412;
        e.width = 747;
        e.height = 308;
        return FichierCompte::ecris(e);
    }();
    return faits.emplace(kOperations, octets).first->second;
}

void tailles(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
}

void prepare()
{
    Horloge::fixe(QDate(2024, 12, 20));
    InitialiseReglages();
    InstalleReglagesParDefaut();
}

// The file's text into its values (no account).
void BM_LitFichier(benchmark::State &state)
{
    prepare();
    const QByteArray &octets = fichier(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(FichierCompte::lis(octets));
    state.SetBytesProcessed(state.iterations() * octets.size());
}
BENCHMARK(BM_LitFichier)->Apply(tailles);

// Opening: the whole reading path into an account (sort, balances, index).
void BM_OuvreCompte(benchmark::State &state)
{
    prepare();
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("grand.tra"));
    Stockage::ecritFichier(chemin, fichier(int(state.range(0))));
    for (auto _ : state) {
        auto compte = std::make_unique<Compte>();
        if (!Stockage::lisCompte(chemin, *compte).ok())
            state.SkipWithError("unreadable");
        benchmark::DoNotOptimize(compte->ListOperation.nbLignes());
        // Closing the account is not part of opening it.
        state.PauseTiming();
        compte.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OuvreCompte)->Apply(tailles);

// The same with the account closed again in the timing, as the figures
// were first taken.
void BM_OuvreFermeCompte(benchmark::State &state)
{
    prepare();
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("grand.tra"));
    Stockage::ecritFichier(chemin, fichier(int(state.range(0))));
    for (auto _ : state) {
        Compte compte;
        if (!Stockage::lisCompte(chemin, compte).ok())
            state.SkipWithError("unreadable");
        benchmark::DoNotOptimize(compte.ListOperation.nbLignes());
    }
}
BENCHMARK(BM_OuvreFermeCompte)->Apply(tailles);

// A file of zero bytes as large as an account may be, behind a valid
// start: its one long line is read without a text of its size.
void BM_OuvreFichierDeZeros(benchmark::State &state)
{
    prepare();
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("zeros.tra"));
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write("-350\n0\n\n5\n") < 0 || !f.resize(Disque::kTailleMaxLue)) {
        state.SkipWithError("not written");
        return;
    }
    f.close();
    for (auto _ : state) {
        Compte compte;
        benchmark::DoNotOptimize(Stockage::lisCompte(chemin, compte).ok());
    }
    state.SetBytesProcessed(state.iterations() * Disque::kTailleMaxLue);
}
BENCHMARK(BM_OuvreFichierDeZeros)->Unit(benchmark::kMillisecond);

// Saving: the account to its file, atomically.
void BM_EnregistreCompte(benchmark::State &state)
{
    prepare();
    Compte compte;
    Stockage::chargeCompte(fichier(int(state.range(0))), compte);
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("grand.tra"));
    for (auto _ : state) {
        if (!Stockage::enregistreCompte(chemin, compte).ok())
            state.SkipWithError("not written");
    }
}
BENCHMARK(BM_EnregistreCompte)->Apply(tailles);

// The file's text alone from the account (no disk).
void BM_EcritFichier(benchmark::State &state)
{
    prepare();
    Compte compte;
    Stockage::chargeCompte(fichier(int(state.range(0))), compte);
    for (auto _ : state)
        benchmark::DoNotOptimize(Stockage::SaveOperation(compte, 1, compte.ListOperation.nbLignes()));
}
BENCHMARK(BM_EcritFichier)->Apply(tailles);

} // namespace

TRESORIA_BENCHMARK_MAIN();
