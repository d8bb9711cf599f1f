// Import and export of exchange files at 100,000 and 1,000,000 operations,
// timed as the user feels them, beside the floors of the same work in plain
// C++ on the same files:
//  - import: from the file on disk to the rows in the list of an account
//    just made; the floor reads the file and splits it into lines and
//    fields, amounts to cents;
//  - export: from the list of an account just read from its file to the file
//    on disk, replaced safely; the floor writes the same bytes, made
//    beforehand, with fdatasync and a rename.
// The marks are the user's own: the program never sets a default locale, so
// the benchmark runs under LC_ALL=fr_FR.UTF-8 (set here when no locale is
// given). Memory is measured in fresh processes of this program
// (--mesure): the peak of an import against the resident size of the same
// account just opened from its file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <numeric>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "../storage/centimes_plancher.h"
#include "compte.h"
#include "comptes.h"
#include "echange.h"
#include "modeles.h"
#include "releve.h"
#include "stockage.h"

namespace {

QTemporaryDir *dossier = nullptr;

QString chemin(const char *nom, qint64 n, const char *fin)
{
    return dossier->filePath(QStringLiteral("%1-%2.%3").arg(QLatin1String(nom)).arg(n).arg(QLatin1String(fin)));
}

// The account of n operations (the tests' generator), saved once, with its
// two exports beside it.
QString prepare(qint64 n)
{
    const QString tra = chemin("compte", n, "tra");
    if (QFile::exists(tra))
        return tra;
    Compte c;
    c.ListOperation.ajouteLignes(operationsGenerees(int(n)));
    c.setFieldSoldeInit(QStringLiteral("1000,00"));
    c.TriListOperation = 1;
    c.CalcSolde();
    Stockage::enregistreCompte(tra, c);
    Echange::ExporteFichier(c.ListOperation, chemin("source", n, "txt"), 1, c.ListOperation.nbLignes());
    Echange::ExporteFichier(c.ListOperation, chemin("source", n, "csv"), 1, c.ListOperation.nbLignes());
    return tra;
}

// --- The program -------------------------------------------------------------------

void importe(benchmark::State &state, const char *fin)
{
    const qint64 n = state.range(0);
    prepare(n);
    const QString source = chemin("source", n, fin);
    Releve releve(state);
    for (auto _ : state) {
        auto *c = new Compte;
        Chrono t;
        const auto r = Echange::ImporteFichier(*c, source);
        releve.note(t);
        if (r.erreur != Echange::Erreur::Aucune || c->ListOperation.nbLignes() != n)
            state.SkipWithError("import failed");
        delete c;
    }
}
void BM_ImportTXT(benchmark::State &state) { importe(state, "txt"); }
void BM_ImportCSV(benchmark::State &state) { importe(state, "csv"); }

void exporte(benchmark::State &state, const char *fin)
{
    const qint64 n = state.range(0);
    const QString tra = prepare(n);
    const QString cible = chemin("export", n, fin);
    Releve releve(state);
    for (auto _ : state) {
        // The first export after opening the account.
        state.PauseTiming();
        auto *c = new Compte;
        Stockage::lisCompte(tra, *c);
        state.ResumeTiming();
        Chrono t;
        const auto r = Echange::ExporteFichier(c->ListOperation, cible, 1, c->ListOperation.nbLignes());
        releve.note(t);
        if (r.erreur != Echange::Erreur::Aucune)
            state.SkipWithError("export failed");
        state.PauseTiming();
        delete c;
        state.ResumeTiming();
    }
}
void BM_ExportTXT(benchmark::State &state) { exporte(state, "txt"); }

// The export's lines alone, made in memory: what the export adds to the
// plain write of its bytes, apart from the disk.
void BM_LignesTXT(benchmark::State &state)
{
    Compte c;
    Stockage::lisCompte(prepare(state.range(0)), c);
    QList<int> rangs(c.ListOperation.nbLignes());
    std::iota(rangs.begin(), rangs.end(), 0);
    Releve releve(state);
    for (auto _ : state) {
        Chrono t;
        const QByteArray o = Echange::LignesTXT(c.ListOperation, rangs);
        releve.note(t);
        benchmark::DoNotOptimize(o.data());
    }
}
void BM_ExportCSV(benchmark::State &state) { exporte(state, "csv"); }

// --- The floors --------------------------------------------------------------------

// Reads the file whole, cuts it into lines and fields, turns the three
// amounts into cents; what any reader of the file must do.
void litEtCoupe(const QString &fichier, bool csv, std::int64_t &somme, long &lignes)
{
    const QByteArray nom = QFile::encodeName(fichier);
    std::FILE *f = std::fopen(nom.constData(), "rb");
    std::string octets;
    char tampon[1 << 16];
    for (size_t k; (k = std::fread(tampon, 1, sizeof tampon, f)) > 0;)
        octets.append(tampon, k);
    std::fclose(f);
    std::string_view reste(octets);
    std::string_view champs[10];
    while (!reste.empty()) {
        const size_t fin = reste.find('\n');
        std::string_view ligne = reste.substr(0, fin);
        reste.remove_prefix(fin == std::string_view::npos ? reste.size() : fin + 1);
        for (int k = 0; k < 10; ++k) {
            if (csv && !ligne.empty() && ligne[0] == '"') {
                const size_t q = ligne.find('"', 1);
                champs[k] = ligne.substr(1, q - 1);
                ligne.remove_prefix(std::min(ligne.size(), q + 2));
            } else {
                const size_t t = ligne.find(csv ? ',' : '\t');
                champs[k] = ligne.substr(0, t);
                ligne.remove_prefix(t == std::string_view::npos ? ligne.size() : t + 1);
            }
        }
        somme += centimesPlancher(champs[7]) - centimesPlancher(champs[8]) + centimesPlancher(champs[9]);
        ++lignes;
    }
}

void plancherLecture(benchmark::State &state, const char *fin, bool csv)
{
    const qint64 n = state.range(0);
    prepare(n);
    const QString source = chemin("source", n, fin);
    Releve releve(state);
    for (auto _ : state) {
        std::int64_t somme = 0;
        long lignes = 0;
        Chrono t;
        litEtCoupe(source, csv, somme, lignes);
        releve.note(t);
        benchmark::DoNotOptimize(somme);
        if (lignes != n)
            state.SkipWithError("floor read failed");
    }
}
void BM_PlancherLectureTXT(benchmark::State &state) { plancherLecture(state, "txt", false); }
void BM_PlancherLectureCSV(benchmark::State &state) { plancherLecture(state, "csv", true); }

// Writes bytes made beforehand (the program's own export of the account)
// to a file beside the target, flushed to disk and renamed over it: the
// least any export of those bytes does.
bool ecritOctets(const QByteArray &octets, const QString &cible)
{
    const std::string nom = QFile::encodeName(cible).toStdString();
    const std::string temp = nom + ".plancher";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    bool ok = true;
    for (qsizetype fait = 0; ok && fait < octets.size();) {
        const ssize_t n = ::write(fd, octets.constData() + fait, size_t(octets.size() - fait));
        ok = n > 0;
        fait += ok ? n : 0;
    }
    ok = ::fdatasync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(temp.c_str(), nom.c_str()) == 0;
}

void plancherEcriture(benchmark::State &state, const char *fin, bool csv)
{
    const qint64 n = state.range(0);
    Compte c;
    Stockage::lisCompte(prepare(n), c);
    QList<int> rangs(c.ListOperation.nbLignes());
    std::iota(rangs.begin(), rangs.end(), 0);
    const QByteArray octets = csv ? Echange::LignesCSV(c.ListOperation, rangs) : Echange::LignesTXT(c.ListOperation, rangs);
    const QString cible = chemin("plancher", n, fin);
    Releve releve(state);
    for (auto _ : state) {
        Chrono t;
        const bool ok = ecritOctets(octets, cible);
        releve.note(t);
        if (!ok)
            state.SkipWithError("floor write failed");
    }
}
void BM_PlancherEcritureTXT(benchmark::State &state) { plancherEcriture(state, "txt", false); }
void BM_PlancherEcritureCSV(benchmark::State &state) { plancherEcriture(state, "csv", true); }

// --- Memory, in fresh processes --------------------------------------------------------

// VmRSS / VmHWM of this process, in MiB.
double memoire(const char *cle)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(cle))
            return l.mid(qstrlen(cle)).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// One measure alone in this process: "ouverture FILE.tra" opens the
// account; "import FILE" imports into an empty one. Prints the time in ms,
// the peak and the resident size after, in MiB.
int mesure(const QString &quoi, const QString &fichier)
{
    Compte c;
    Chrono t;
    if (quoi == QLatin1String("ouverture"))
        Stockage::lisCompte(fichier, c);
    else
        Echange::ImporteFichier(c, fichier);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // Figures with a decimal point whatever the locale: the parent reads them.
    const QByteArray ligne = QByteArray::number(ms, 'f', 3) + ' ' + QByteArray::number(memoire("VmHWM:"), 'f', 1) + ' '
                             + QByteArray::number(memoire("VmRSS:"), 'f', 1) + ' '
                             + QByteArray::number(c.ListOperation.nbLignes()) + '\n';
    std::fwrite(ligne.constData(), 1, size_t(ligne.size()), stdout);
    return 0;
}

QList<double> mesureAPart(const QString &quoi, const QString &fichier)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--mesure"), quoi, fichier});
    p.waitForFinished(-1);
    QList<double> r;
    for (const QByteArray &x : p.readAllStandardOutput().trimmed().split(' ')) {
        bool ok = false;
        r << x.toDouble(&ok);
        if (!ok)
            return {}; // a figure not read is no figure: the measure fails
    }
    return r;
}

void memoireImport(benchmark::State &state, const char *fin)
{
    const qint64 n = state.range(0);
    const QString tra = prepare(n);
    const QString source = chemin("source", n, fin);
    QList<double> ouverture, import;
    for (auto _ : state) {
        ouverture = mesureAPart(QStringLiteral("ouverture"), tra);
        import = mesureAPart(QStringLiteral("import"), source);
        state.SetIterationTime(import.value(0) / 1e3);
    }
    if (ouverture.size() != 4 || import.size() != 4 || import.at(3) != n) {
        state.SkipWithError("measure failed or unreadable");
        return;
    }
    state.counters["import_ms"] = import.at(0);
    state.counters["pic_MiB"] = import.at(1);
    state.counters["apres_import_MiB"] = import.at(2);
    state.counters["apres_ouverture_MiB"] = ouverture.at(2);
    state.counters["pic/ouverture"] = import.at(1) / ouverture.at(2);
}
void BM_MemoireImportTXT(benchmark::State &state) { memoireImport(state, "txt"); }
void BM_MemoireImportCSV(benchmark::State &state) { memoireImport(state, "csv"); }


// --- One line of 20 MB of doubled quotes ---------------------------------------------

// The field reader on the line, and the import of a file made of it (the
// line is read, then refused: its tick mark is far longer than a character).
void BM_ChampGuillemets(benchmark::State &state)
{
    const QString ligne(state.range(0), QLatin1Char('"'));
    Releve releve(state);
    for (auto _ : state) {
        Chrono t;
        qint32 position = 1;
        const QString champ = Echange::ExtraireChamp(ligne, position);
        releve.note(t);
        if (champ.size() != state.range(0) / 2 - 1)
            state.SkipWithError("wrong field");
    }
}

void BM_ImportGuillemets(benchmark::State &state)
{
    const QString fichier = dossier->filePath(QStringLiteral("guillemets.csv"));
    {
        QFile f(fichier);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(state.range(0), '"'));
    }
    Releve releve(state);
    for (auto _ : state) {
        Compte c;
        Chrono t;
        const auto r = Echange::ImporteFichier(c, fichier);
        releve.note(t);
        if (r.erreur != Echange::Erreur::LigneNonReconnue)
            state.SkipWithError("not refused");
    }
}
} // namespace

#define TAILLES ->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PlancherLectureTXT) TAILLES;
BENCHMARK(BM_ImportTXT) TAILLES;
BENCHMARK(BM_PlancherLectureCSV) TAILLES;
BENCHMARK(BM_ImportCSV) TAILLES;
BENCHMARK(BM_PlancherEcritureTXT) TAILLES;
BENCHMARK(BM_ExportTXT) TAILLES;
BENCHMARK(BM_LignesTXT) TAILLES;
BENCHMARK(BM_PlancherEcritureCSV) TAILLES;
BENCHMARK(BM_ExportCSV) TAILLES;
BENCHMARK(BM_MemoireImportTXT) TAILLES->Iterations(1);
BENCHMARK(BM_MemoireImportCSV) TAILLES->Iterations(1);
BENCHMARK(BM_ChampGuillemets)->Arg(20 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportGuillemets)->Arg(20 << 20)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The user's marks, as a French desktop session gives them.
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_ALL", "fr_FR.UTF-8");
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--mesure") == 0)
        return mesure(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    QTemporaryDir d;
    dossier = &d;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dossier = nullptr;
    return 0;
}
