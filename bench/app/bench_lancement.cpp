// Launching the program on an account file until its list is painted, as
// the user feels it: each iteration is a new process (mesure_lancement, the
// program's own start-up), from the moment it is started to the end of the
// first paint of the account's list. Accounts of 0 to 1,000,000 operations,
// spread over twenty years, nine in ten debits, a fifth ticked. The
// counter cpu_ms is the program's own processor time up to that paint.
// BM_LancementLibelles: 100,000 or 1,000,000 operations whose libellés are
// all different (a bank's export giving each card payment its own
// reference), 18 or 200 characters long, beside the same bytes with one
// libellé repeated.
// BM_MemoireOuverte: the same accounts once open, what the window prepares
// after its first paint made (the order of the texts, the libellé index):
// counters rss_Mio, the memory the open account holds, and pic_Mio, the
// peak until then (no time: it counts no user's action).
// BM_BoucleApresOuverture: the same accounts, the entry window opened as
// soon as the list is painted: the longest time the event loop (every
// window's) was held from then until what the window prepares is made and
// shown in the entry window's list of libellés (counter liste_ms: how long
// after the paint the list was filled).
// BM_FermetureApresOuverture: the same accounts closed by Ctrl+W or left by
// Ctrl+Q 200 ms after their list is painted, while what the window prepares
// then is still being made: the time from the key to the end of the
// program (for Ctrl+W, the counter boucle_ms says how long the event loop,
// every other window's with it, was held by the close).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>

#include "comptes.h"
#include "fichiercompte.h"
#include "libelles.h"
#include "releve.h"

namespace {

QDir *dossier = nullptr;

// distincts: each operation's libellé its own (see libelleDe); otherwise
// one libellé of the same length.
QString fichierDe(int n, int distincts = -1, int longueur = 18)
{
    const QString chemin = dossier->filePath(distincts < 0 ? QStringLiteral("compte%1.tra").arg(n)
                                                           : QStringLiteral("libelles%1-%2-%3.tra").arg(n).arg(distincts).arg(longueur));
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
        e.operations[i][3] = libelleDe(i, n, distincts, longueur);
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

// The program to launch: this build's, or another's named by
// TRESORIA_MESURE_LANCEMENT (an older version, to compare).
QString programme()
{
    const QString autre = qEnvironmentVariable("TRESORIA_MESURE_LANCEMENT");
    return autre.isEmpty() ? QStringLiteral(MESURE_LANCEMENT) : autre;
}

// A home of its own: the default settings, no settings written, and a
// single-instance channel no running copy of the program shares.
QProcessEnvironment environnement()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dossier->filePath(QStringLiteral("home")));
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TRESORIA_T0"), QString::number(maintenant()));
    return env;
}

// One launch; false when the program did not paint the list.
bool lance(const QString &fichier, double &ms, double &cpu, double &kio)
{
    QProcess p;
    p.setProcessEnvironment(environnement());
    p.start(programme(), {fichier});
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

// One launch asked by the environment variable `mode` for what it prints
// at its end: that line's two figures; false when it did not end well.
bool lanceEtLit(const QString &fichier, const char *mode, double &premier, double &second)
{
    QProcess p;
    QProcessEnvironment env = environnement();
    env.insert(QString::fromLatin1(mode), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(programme(), {fichier});
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return false;
    const QList<QByteArray> mots = p.readAllStandardOutput().trimmed().split(' ');
    if (mots.size() != 2)
        return false;
    premier = mots[0].toDouble();
    second = mots[1].toDouble();
    return true;
}

// One launch left once the account is open and prepared: its memory then
// and its peak, in KiB.
bool lanceMemoire(const QString &fichier, double &kio, double &picKio)
{
    return lanceEtLit(fichier, "TRESORIA_MEMOIRE", kio, picKio);
}

// One launch closed by Ctrl+W or Ctrl+Q (touche 'W' or 'Q') after its
// paint: the time from the key to the program's end, and for Ctrl+W how
// long the close held the event loop (-1 when the program ended first).
bool lanceEtFerme(const QString &fichier, char touche, double &ms, double &boucleMs)
{
    QProcess p;
    QProcessEnvironment env = environnement();
    env.insert(QStringLiteral("TRESORIA_FERMETURE"), QString(QLatin1Char(touche)));
    p.setProcessEnvironment(env);
    p.start(programme(), {fichier});
    qint64 touchee = 0;
    QByteArray sortie;
    // The moment of the key is read as soon as it is written.
    while (!sortie.contains('\n') && p.waitForReadyRead(300000))
        sortie += p.readAllStandardOutput();
    if (sortie.contains('\n'))
        touchee = sortie.left(sortie.indexOf('\n')).toLongLong();
    if (!touchee)
        return false;
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(300000))
        return false;
    const qint64 finie = maintenant();
    ms = double(finie - touchee) / 1e6;
    sortie += p.readAllStandardOutput();
    const QList<QByteArray> lignes = sortie.trimmed().split('\n');
    boucleMs = lignes.size() > 1 ? lignes.at(1).toDouble() / 1000 : -1;
    return true;
}

// One launch watched by TRESORIA_BOUCLE: the longest gap and the time until
// the entry window's list is filled, in ms.
bool lanceEtSonde(const QString &fichier, double &gapMs, double &listeMs)
{
    if (!lanceEtLit(fichier, "TRESORIA_BOUCLE", gapMs, listeMs))
        return false;
    gapMs /= 1000;
    listeMs /= 1000;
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

// range(0) operations; range(1): 1 every libellé different, 0 one
// repeated; range(2) the libellés' length.
void BM_LancementLibelles(benchmark::State &state)
{
    lancements(state, fichierDe(int(state.range(0)), int(state.range(1)), int(state.range(2))));
}

// range as above.
void BM_MemoireOuverte(benchmark::State &state)
{
    const QString fichier = fichierDe(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    double kio = 0, pic = 0;
    for (auto _ : state) {
        if (!lanceMemoire(fichier, kio, pic)) {
            state.SkipWithError("the account was not prepared");
            break;
        }
    }
    state.counters["rss_Mio"] = kio / 1024;
    state.counters["pic_Mio"] = pic / 1024;
}

// range as above; range(3) 'W' or 'Q'.
void BM_FermetureApresOuverture(benchmark::State &state)
{
    QDir().mkpath(dossier->filePath(QStringLiteral("home")));
    const QString fichier = fichierDe(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    const char touche = char(state.range(3));
    Releve releve(state);
    double boucleMax = 0;
    for (auto _ : state) {
        double ms, boucle;
        if (!lanceEtFerme(fichier, touche, ms, boucle)) {
            state.SkipWithError("the window was not closed");
            break;
        }
        releve.note(qint64(ms * 1e6), 0);
        boucleMax = std::max(boucleMax, boucle);
    }
    state.counters["boucle_ms"] = boucleMax;
}

// range as above.
void BM_BoucleApresOuverture(benchmark::State &state)
{
    QDir().mkpath(dossier->filePath(QStringLiteral("home")));
    const QString fichier = fichierDe(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    Releve releve(state);
    double listeMax = 0;
    for (auto _ : state) {
        double gap, liste;
        if (!lanceEtSonde(fichier, gap, liste)) {
            state.SkipWithError("the entry window's list was not filled");
            break;
        }
        releve.note(qint64(gap * 1e6), 0);
        listeMax = std::max(listeMax, liste);
    }
    state.counters["liste_ms"] = listeMax;
}

} // namespace

BENCHMARK(BM_Lancement)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LancementLibelles)->Args({100000, 0, 18})->Args({100000, 1, 18})->Args({100000, 0, 200})
    ->Args({100000, 1, 200})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LancementLibelles)->Args({1000000, 0, 200})->Args({1000000, 1, 200})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MemoireOuverte)->ArgsProduct({{100000, 1000000}, {0, 1}, {200}})->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FermetureApresOuverture)->ArgsProduct({{100000, 1000000}, {0, 1}, {200}, {'W', 'Q'}})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_BoucleApresOuverture)->ArgsProduct({{100000, 1000000}, {1}, {18, 200}})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // TRESORIA_BENCH_DOSSIER: a folder whose accounts are kept from one run
    // to the next (a million operations take a while to write).
    const QString garde = qEnvironmentVariable("TRESORIA_BENCH_DOSSIER");
    QTemporaryDir d;
    QDir lieu(garde.isEmpty() ? d.path() : garde);
    dossier = &lieu;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
