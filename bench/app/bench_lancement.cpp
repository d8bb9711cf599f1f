// Launching the program on an account file until its list is painted, as
// the user feels it: each iteration is a new process (mesure_lancement, the
// program's own start-up), from the moment it is started to the end of the
// first paint of the account's list. Accounts of 0 to 1,000,000 operations,
// spread over twenty years, nine in ten debits, a fifth ticked. The
// counter cpu_ms is the program's own processor time up to that paint.
// BM_LancementLibelles: 100,000 operations whose libellés are all different
// (a bank's export giving each card payment its own reference), beside the
// same bytes with one libellé repeated.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <ctime>

#include "comptes.h"
#include "fichiercompte.h"
#include "releve.h"

namespace {

QTemporaryDir *dossier = nullptr;

// distincts: each operation's libellé its own ("CB CARTE REF 04217"), taken
// in an order unlike the list's; otherwise one libellé of the same length.
QString fichierDe(int n, int distincts = -1)
{
    const QString chemin = dossier->filePath(distincts < 0 ? QStringLiteral("compte%1.tra").arg(n)
                                                           : QStringLiteral("libelles%1-%2.tra").arg(n).arg(distincts));
    if (QFile::exists(chemin))
        return chemin;
    // The amounts are written in the point locale's form, as the program
    // writes them to its files.
    const QLocale avant;
    QLocale::setDefault(QLocale::c());
    EtatCompte e;
    e.triListOperation = 1;
    e.largeurs = QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0,");
    e.operations = operationsGenerees(n);
    for (int i = 0; distincts >= 0 && i < n; ++i)
        e.operations[i][3] = QStringLiteral("CB CARTE REF %1").arg(distincts ? qint64(i) * 7919 % n : 0, 5, 10, QLatin1Char('0'));
    e.soldeInit = QStringLiteral("1500.25");
    e.joursaisie = "14";
    e.moissaisie = "12";
    e.anneesaisie = "2026";
    e.numerocheque = "1234567";
    e.gDateAuto = 202612;
    e.width = 747;
    e.height = 308;
    QLocale::setDefault(avant);
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(FichierCompte::ecris(e)) < 0)
        return {};
    return chemin;
}

qint64 maintenant()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// One launch; false when the program did not paint the list.
bool lance(const QString &fichier, double &ms, double &cpu, double &kio)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A home of its own: the default settings, no settings written, and a
    // single-instance channel no running copy of the program shares.
    env.insert(QStringLiteral("HOME"), dossier->filePath(QStringLiteral("home")));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TRESORIA_T0"), QString::number(maintenant()));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MESURE_LANCEMENT), {fichier});
    if (!p.waitForFinished(300000))
        return false;
    const QList<QByteArray> mots = p.readAllStandardOutput().trimmed().split(' ');
    if (mots.size() != 3)
        return false;
    ms = mots[0].toDouble() / 1000;
    cpu = mots[1].toDouble() / 1000;
    kio = mots[2].toDouble();
    return true;
}

void lancements(benchmark::State &state, const QString &fichier)
{
    QDir().mkpath(dossier->filePath(QStringLiteral("home")));
    double ms, cpu, kio;
    // The first launch brings the program and the file into the disk cache.
    if (!lance(fichier, ms, cpu, kio)) {
        state.SkipWithError("the account's list was not painted");
        return;
    }
    Releve releve(state);
    double kioMax = 0;
    for (auto _ : state) {
        if (!lance(fichier, ms, cpu, kio)) {
            state.SkipWithError("the account's list was not painted");
            break;
        }
        releve.note(qint64(ms * 1e6), qint64(cpu * 1e6));
        kioMax = std::max(kioMax, kio);
    }
    state.counters["pic_Mio"] = kioMax / 1024;
}

void BM_Lancement(benchmark::State &state)
{
    lancements(state, fichierDe(int(state.range(0))));
}

// range(0): 1 every libellé different, 0 one repeated.
void BM_LancementLibelles(benchmark::State &state)
{
    lancements(state, fichierDe(100000, int(state.range(0))));
}

} // namespace

BENCHMARK(BM_Lancement)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LancementLibelles)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir d;
    dossier = &d;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
