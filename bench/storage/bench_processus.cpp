// Reading an account as a whole process, the way a user meets it: each
// iteration starts a new process on the file and waits for its end, so
// every first use (loading the program, fresh memory, starting threads) is
// in the time. Three programs on the same files of 1,000 to 1,000,000
// operations:
//   - plancher: the floor, plain C++ reading the lines, splitting them on
//     tabs and turning the amounts into cents;
//   - lecture_seule: the program's reading of an account, and nothing else;
//   - account-dump: reading, then printing every cell to /dev/null.
// Counters: mediane_ms (wall), cpu_ms (the child's processor time, every
// thread counted), pic_Mio (its peak resident size; never below this
// benchmark's own few MiB, which a started process inherits in that count)
// and x_plancher, the median over the floor's median for the same file.
// Goals at 1,000,000: reading within 1.5 times the floor, account-dump
// within 3 times.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <benchmark/benchmark.h>

extern char **environ;

namespace {

QTemporaryDir *dossier = nullptr;
std::map<std::pair<std::string, int>, double> medianes;

std::string fichierDe(int n)
{
    const QString chemin = dossier->filePath(QStringLiteral("compte%1.tra").arg(n));
    if (!QFile::exists(chemin)
        && QProcess::execute(QStringLiteral(ACCOUNT_GENERATE), {QString::number(n), chemin}) != 0)
        return {};
    return chemin.toStdString();
}

qint64 maintenant()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Mesure {
    double ms = 0, cpuMs = 0, pic = 0;
};

// One run of the program on its arguments, its output thrown away.
bool lance(const std::vector<std::string> &arguments, Mesure &m)
{
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const qint64 debut = maintenant();
    pid_t pid = 0;
    const int erreur = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (erreur != 0)
        return false;
    int statut = 0;
    rusage r{};
    if (wait4(pid, &statut, 0, &r) != pid)
        return false;
    m.ms = double(maintenant() - debut) / 1e6;
    auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    m.cpuMs = ms(r.ru_utime) + ms(r.ru_stime);
    m.pic = double(r.ru_maxrss) / 1024;
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void mesure(benchmark::State &state, const std::string &nom, const std::string &programme,
            std::vector<std::string> options)
{
    const int n = int(state.range(0));
    const std::string fichier = fichierDe(n);
    if (fichier.empty()) {
        state.SkipWithError("no account file");
        return;
    }
    std::vector<std::string> arguments{programme};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(fichier);
    Mesure m;
    // The first run brings the program and the file into the disk cache.
    if (!lance(arguments, m)) {
        state.SkipWithError("the program failed");
        return;
    }
    std::vector<double> murs, cpus;
    double pic = 0;
    for (auto _ : state) {
        if (!lance(arguments, m)) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(m.ms / 1e3);
        murs.push_back(m.ms);
        cpus.push_back(m.cpuMs);
        pic = std::max(pic, m.pic);
    }
    const double med = mediane(murs);
    medianes[{nom, n}] = med;
    state.counters["mediane_ms"] = med;
    state.counters["cpu_ms"] = mediane(cpus);
    state.counters["pic_Mio"] = pic;
    const auto plancher = medianes.find({"plancher", n});
    if (nom != "plancher" && plancher != medianes.end() && plancher->second > 0)
        state.counters["x_plancher"] = med / plancher->second;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir d;
    dossier = &d;
    const std::vector<std::pair<std::string, std::pair<std::string, std::vector<std::string>>>> programmes{
        {"plancher", {PLANCHER, {}}},
        {"lecture", {LECTURE_SEULE, {}}},
        {"account_dump", {ACCOUNT_DUMP, {"--today", "2026-12-14", "--locale", "fr_FR"}}},
    };
    for (int n : {1000, 10000, 100000, 1000000}) {
        for (const auto &[nom, p] : programmes) {
            const auto &[programme, options] = p;
            benchmark::RegisterBenchmark(("BM_Processus/" + nom).c_str(),
                                         [nom, programme, options](benchmark::State &s) {
                                             mesure(s, nom, programme, options);
                                         })
                ->Arg(n)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(n >= 1000000 ? 7 : 11);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
