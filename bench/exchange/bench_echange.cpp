// Import, export and printing at the size of a large account, timed as the
// user feels them: export from the list to the file on disk, import from the
// file on disk to the rows in the list, the whole list printed to PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>

#include "compte.h"
#include "comptes.h"
#include "echange.h"
#include "fenetre1.h"
#include "horloge.h"
#include "impression.h"
#include "impressionliste.h"
#include "interaction.h"
#include "modeles.h"
#include "reglages.h"
#include "fenetres.h"

namespace {

// Set by lanceBancsFenetres to its temporary folder for as long as the benchmarks run, and null
// outside that span; every benchmark builds its file paths from it.
QTemporaryDir *dossier = nullptr;

// n operations over twenty years from 2004, a third ticked, a quarter
// credits, no ranks.
void remplit(Compte &c, int n)
{
    FormeCompte f;
    f.debut = QDate(2004, 1, 1);
    f.auHasard = false;
    f.pointeeSur = 3;
    f.marque = QStringLiteral("X");
    f.creditSur = 4;
    f.rangs = FormeCompte::Rangs::Aucun;
    c.ListOperation.ajouteLignes(operationsGenerees(n, f));
    c.setFieldSoldeInit(QStringLiteral("1000,00"));
    c.TriListOperation = 1;
    // Runs after all n rows are added, so the balances cover the whole list.
    c.CalcSolde();
}

// The account is built once, outside the timed loop. Each iteration writes the whole list to the
// same path, replacing the previous file. The TXT and CSV cases differ only by the file name
// passed in.
void exporte(benchmark::State &state, const char *nom)
{
    Compte c;
    remplit(c, int(state.range(0)));
    const QString chemin = dossier->filePath(QString::fromLatin1(nom));
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const auto r = Echange::ExporteFichier(c.ListOperation, chemin, 1, c.ListOperation.nbLignes());
        // Only the ExporteFichier call is timed, because the benchmarks are registered with
        // UseManualTime.
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (r.erreur != Echange::Erreur::Aucune)
            state.SkipWithError("export failed");
    }
}

void BM_ExportTXT(benchmark::State &state) { exporte(state, "bench.txt"); }
void BM_ExportCSV(benchmark::State &state) { exporte(state, "bench.csv"); }

// The file to read is written once by the program's own export, so the import reads exactly what
// the export produces.
void importe(benchmark::State &state, const char *nom)
{
    const QString chemin = dossier->filePath(QString::fromLatin1(nom));
    {
        Compte c;
        remplit(c, int(state.range(0)));
        Echange::ExporteFichier(c.ListOperation, chemin, 1, c.ListOperation.nbLignes());
    }
    for (auto _ : state) {
        // A fresh account each iteration keeps rows from piling up, so the row check below
        // compares against n, e.g. 100000, not a multiple of it.
        Compte c;
        QElapsedTimer t;
        t.start();
        const auto r = Echange::ImporteFichier(c, chemin);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (r.erreur != Echange::Erreur::Aucune || c.ListOperation.nbLignes() != state.range(0))
            state.SkipWithError("import failed");
    }
}

void BM_ImportTXT(benchmark::State &state) { importe(state, "import.txt"); }
void BM_ImportCSV(benchmark::State &state) { importe(state, "import.csv"); }

// The whole list on A4 at the printer's high resolution, to a PDF file.
void BM_ImpressionPdf(benchmark::State &state)
{
    Fenetre1 f;
    remplit(*f.compte(), int(state.range(0)));
    // These are globals, so they stay set for any benchmark that runs after this one.
    gCouleurPaires = 0xF0F0F0;
    gLignesHorizontales = true;
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(dossier->filePath(QStringLiteral("bench.pdf")));
    p.setPageSize(QPageSize(QPageSize::A4));
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            // The braces destroy g before the clock is read, so whatever its destructor does falls
            // inside the timed span.
            Impression::Surface g(&p);
            ImpressionListe(&f).Imprime(g, 1, f.compte()->ListOperation.nbLignes());
            pages = g.page;
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    state.counters["pages"] = pages;
    // kIsRate divides pages times iterations by the elapsed time. With Iterations(1) this is the
    // pages of one print per second.
    state.counters["pages/s"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_ExportTXT)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCSV)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportTXT)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportCSV)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImpressionPdf)->Arg(1000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return lanceBancsFenetres(argc, argv, dossier);
}
