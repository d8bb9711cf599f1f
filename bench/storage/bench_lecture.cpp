// Reading an account of 10,000, 100,000 and 1,000,000 operations, beside a
// floor: the least any program must do with the same file (read its lines,
// split them on tabs, turn the amounts into cents). The reader should stay
// within 1.5 times the floor, account-dump (reading and printing
// everything) within 3 times.
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <benchmark/benchmark.h>

#include "centimes_plancher.h"

#include "comptes.h"
#include "compte.h"
#include "dump.h"
#include "fichiercompte.h"
#include "horloge.h"
#include "reglages.h"
#include "stockage.h"
#include "session.h"

namespace {

QTemporaryDir &dossier()
{
    static QTemporaryDir d;
    return d;
}

// The account written once per size, as account-generate writes it.
QString fichier(int n)
{
    static std::map<int, QString> faits;
    auto deja = faits.find(n);
    if (deja != faits.end())
        return deja->second;
    const QLocale avant;
    QLocale::setDefault(QLocale::c());
    EtatCompte e;
    e.triListOperation = 1;
    e.largeurs = QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0,");
    e.operations = operationsGenerees(n);
    e.soldeInit = QStringLiteral("1500.25");
    e.joursaisie = "14";
    e.moissaisie = "12";
    e.anneesaisie = "2026";
    e.numerocheque = "1234567";
    e.autoMois.append({" ", "05", "PR", "Loyer", "Logement", "650.00", "", ""});
    e.gDateAuto = 202612;
    e.width = 747;
    e.height = 308;
    const QString chemin = dossier().filePath(QStringLiteral("ops%1.tra").arg(n));
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(FichierCompte::ecris(e)) < 0)
        std::abort();
    QLocale::setDefault(avant);
    return faits.emplace(n, chemin).first->second;
}

void tailles(benchmark::internal::Benchmark *b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

void prepare()
{
    Horloge::fixe(QDate(2026, 12, 14));
    InitialiseReglages();
    InstalleReglagesParDefaut();
}

// The floor: plain C++, no account. Returns a sum so nothing is left out.
qint64 plancher(const std::string &chemin)
{
    FILE *f = std::fopen(chemin.c_str(), "rb");
    if (!f)
        return -1;
    std::string octets;
    std::fseek(f, 0, SEEK_END);
    octets.resize(size_t(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    const size_t lus = std::fread(octets.data(), 1, octets.size(), f);
    std::fclose(f);
    octets.resize(lus);

    qint64 somme = 0;
    std::string_view reste(octets);
    std::string_view champs[12];
    while (!reste.empty()) {
        const size_t fin = reste.find('\n');
        std::string_view ligne = reste.substr(0, fin);
        reste = fin == std::string_view::npos ? std::string_view() : reste.substr(fin + 1);
        int n = 0;
        for (;;) {
            const size_t tab = ligne.find('\t');
            if (n < 12)
                champs[n++] = ligne.substr(0, tab);
            if (tab == std::string_view::npos)
                break;
            ligne.remove_prefix(tab + 1);
        }
        if (n >= 7) // an operation: debit and credit
            somme += centimesPlancher(champs[5]) - centimesPlancher(champs[6]);
    }
    return somme;
}

void BM_Plancher(benchmark::State &state)
{
    prepare();
    const std::string chemin = fichier(int(state.range(0))).toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(plancher(chemin));
}
BENCHMARK(BM_Plancher)->Apply(tailles);

// The program's reader: read, rows, sort, balances, libellé index.
void BM_Lecteur(benchmark::State &state)
{
    prepare();
    const QString chemin = fichier(int(state.range(0)));
    for (auto _ : state) {
        auto compte = std::make_unique<Compte>();
        if (!Stockage::lisCompte(chemin, *compte).ok())
            state.SkipWithError("unreadable");
        benchmark::DoNotOptimize(compte->ListOperation.nbLignes());
        // Closing the account is not part of reading it.
        state.PauseTiming();
        compte.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Lecteur)->Apply(tailles);

// account-dump's whole work: reading, then printing everything to a sink
// that keeps nothing.
void BM_AccountDump(benchmark::State &state)
{
    prepare();
    const QString chemin = fichier(int(state.range(0)));
    const QStringList arguments{QStringLiteral("--today"), QStringLiteral("2026-12-14"),
                                QStringLiteral("--locale"), QStringLiteral("fr_FR"), chemin};
    QFile nul(QStringLiteral("/dev/null"));
    if (!nul.open(QIODevice::WriteOnly))
        state.SkipWithError("no /dev/null");
    for (auto _ : state) {
        QTextStream sortie(&nul);
        QString erreurs;
        if (accountDump(arguments, sortie, erreurs) != 0)
            state.SkipWithError("unreadable");
        sortie.flush();
    }
}
BENCHMARK(BM_AccountDump)->Apply(tailles);

} // namespace

TRESORIA_BENCHMARK_MAIN();
