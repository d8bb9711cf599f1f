// The whole operation list printed to a PDF file on A4 portrait, as the
// user feels it (the job from the print dialog's answer to the file in
// place, its progress window included), beside a floor: a minimal Qt
// program that draws the same rows, in the same face, into a PDF writer.
// Both report pages per second; the print should reach 0.8 of the floor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include "compte.h"
#include "comptes.h"
#include "fenetre1.h"
#include "fenetres.h"
#include "impression.h"
#include "impressionliste.h"
#include "modeles.h"
#include "reglages.h"

namespace {

QTemporaryDir *dossier = nullptr;

// n operations over twenty years from 2004, a third ticked, a quarter
// credits, with their running balance.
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
    c.CalcSolde();
}

void couleurs()
{
    gCouleurDebit = 0xFFDCDC;
    gCouleurCredit = 0xDCFFDC;
    gCouleurPaires = 0xF0F0F0;
    gCouleurPointees = 0xFFFFE0;
    gLignesHorizontales = false;
    gLignesVerticales = false;
}

// The PDF written, kept in the folder TRESORIA_GARDE_PDF names (to look at
// the pages, or compare the two files).
void garde(const QString &nom)
{
    if (qEnvironmentVariableIsSet("TRESORIA_GARDE_PDF"))
        QFile::copy(dossier->filePath(nom), QDir(qEnvironmentVariable("TRESORIA_GARDE_PDF")).filePath(nom));
}

void compte(benchmark::State &state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(double(pages) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Each iteration the window's whole list printed to its printer, timed;
// the pages printed.
int imprimeListe(benchmark::State &state, Fenetre1 &f)
{
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        ImpressionListe liste(&f);
        const auto fin = Impression::ImprimeRapport(f.PageSetup(), liste.titre(), &f, [&](Impression::Surface &g) {
            liste.Imprime(g, 1, f.compte()->ListOperation.nbLignes());
            pages = g.page;
        });
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (fin != Impression::Fin::Faite)
            state.SkipWithError("print failed");
    }
    return pages;
}

// The print command after the dialog: the list's report through the
// printing layer's job, to the file named in the window's printer.
void BM_ImpressionListe(benchmark::State &state)
{
    Fenetre1 f;
    remplit(*f.compte(), int(state.range(0)));
    couleurs();
    QPrinter *p = f.PageSetup();
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(dossier->filePath(QStringLiteral("liste.pdf")));
    p->setPageSize(QPageSize(QPageSize::A4));
    p->setPageOrientation(QPageLayout::Portrait);
    if (qEnvironmentVariableIsSet("TRESORIA_SANS_PROGRESSION"))
        Impression::setDelaiProgression(1 << 30);
    const int pages = imprimeListe(state, f);
    garde(QStringLiteral("liste.pdf"));
    compte(state, pages);
}

// The same list with a libellé of 25,000,000 letters on its first row (an
// import takes such a line): only what a cell shows is laid out, so the
// print takes about as long as without it (BM_ImpressionListe/1000).
void BM_ImpressionLibelleGeant(benchmark::State &state)
{
    Fenetre1 f;
    remplit(*f.compte(), int(state.range(0)));
    ModeleOperations &l = f.compte()->ListOperation;
    QStringList geante = {QStringLiteral(" "), QStringLiteral("01/01/2003"), QStringLiteral("Carte"),
                          QString(25'000'000, QLatin1Char('m')), QStringLiteral("Maison"), QStringLiteral("1,00")};
    l.ajouteLignes({geante});
    f.compte()->CalcSolde();
    couleurs();
    QPrinter *p = f.PageSetup();
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(dossier->filePath(QStringLiteral("geant.pdf")));
    p->setPageSize(QPageSize(QPageSize::A4));
    Impression::setDelaiProgression(1 << 30);
    const int pages = imprimeListe(state, f);
    garde(QStringLiteral("geant.pdf"));
    compte(state, pages);
}

// The floor: the same rows' eight texts at fixed places in the same face,
// their bands where the colour is not white, a page header and a new page
// every page, written by QPdfWriter at the printer's resolution. Amounts
// are right-aligned by their length in the fixed face; nothing else is
// measured, checked or cached.
void BM_PlancherQt(benchmark::State &state)
{
    Compte c;
    remplit(c, int(state.range(0)));
    couleurs();
    const ModeleOperations &l = c.ListOperation;
    int pages = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QFile fichier(dossier->filePath(QStringLiteral("plancher.pdf")));
        if (!fichier.open(QIODevice::WriteOnly))
            state.SkipWithError("no file");
        QPdfWriter w(&fichier);
        w.setResolution(1200);
        w.setPageSize(QPageSize(QPageSize::A4));
        QPainter peintre(&w);
        const double e = 1200 / 72.0;
        QFont police(QStringLiteral("Courier"));
        police.setStyleHint(QFont::TypeWriter);
        police.setPointSize(9);
        peintre.setFont(police);
        const double avance = QFontMetricsF(police, &w).horizontalAdvance(QLatin1Char('0')) / e;
        const int TH = 12;
        const int H = w.pageLayout().paintRectPoints().height();
        const int x[9] = {15, 25, 79, 122, 303, 357, 411, 465, 519};
        int ligne = 4;
        pages = 1;
        for (int r = 0; r < l.nbLignes(); ++r) {
            if (H < ligne * TH) {
                w.newPage();
                ++pages;
                ligne = 4;
                peintre.drawText(QPointF(15 * e, TH * e), QStringLiteral("Page %1").arg(pages));
            }
            const quint32 fond = Impression::CouleurLigne(r + 1, l.debitCentimes(r) != 0, l.creditCentimes(r) != 0,
                                                          l.estPointee(r));
            if (fond != 0xFFFFFF)
                peintre.fillRect(QRectF(16 * e, ((ligne - 1) * TH + 4) * e, 540 * e, TH * e),
                                 QColor::fromRgb(fond));
            for (int col = 0; col < 8; ++col) {
                const QString &texte = l.celluleRef(r, col);
                const double px = col < 5 ? x[col] + 3 : x[col + 1] - 3 - avance * texte.size();
                peintre.drawText(QPointF(px * e, ligne * TH * e), texte);
            }
            ++ligne;
        }
        peintre.end();
        fichier.close();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    garde(QStringLiteral("plancher.pdf"));
    compte(state, pages);
}

} // namespace

BENCHMARK(BM_PlancherQt)->Arg(1000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImpressionListe)->Arg(1000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ImpressionLibelleGeant)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return lanceBancsFenetres(argc, argv, dossier);
}
