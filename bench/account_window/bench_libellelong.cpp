// The account window with a libellé of 25,000,000 letters on screen (what a
// bank's line can hold once imported), among 100,000 operations: a repaint
// of the list, a resize of the window and its closing, each with the paint
// that follows, the first time included (one measure per process).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include "compte.h"
#include "comptes.h"
#include "fenetre1.h"
#include "fenetres.h"
#include "oligne.h"
#include "releve.h"

namespace {

QTemporaryDir *dossier = nullptr;

// Builds the account through the window: a new document, 100,000 generated operations from 2004,
// then one operation dated 2000 whose libellé holds 25,000,000 letters, after which the balances
// are recomputed.
Fenetre1 *ouvre()
{
    auto *f = new Fenetre1;
    f->NewDoc();
    Compte *c = f->compte();
    FormeCompte forme;
    forme.debut = QDate(2004, 1, 1);
    c->ListOperation.ajouteLignes(operationsGenerees(100000, forme));
    oLigne o;
    o.jour = QStringLiteral("01");
    o.mois = QStringLiteral("01");
    o.annee = QStringLiteral("2000");
    o.pointage = QStringLiteral(" ");
    o.nature = QStringLiteral("Carte");
    o.description = QString(25000000, QLatin1Char('m'));
    o.code = QStringLiteral("Divers");
    o.debit = QStringLiteral("1,00");
    c->EcritOperation(o);
    c->CalcSolde();
    f->show();
    // Scrolled to the head, then the pending events run so the window is already shown and painted
    // before any measure starts.
    f->ListOperation()->scrollToTop();
    QApplication::processEvents();
    return f;
}

void ferme(Fenetre1 *f)
{
    f->compte()->bmodif = false;
    delete f;
}

void BM_RepeintLibelleLong(benchmark::State &state)
{
    Releve releve(state);
    Fenetre1 *f = ouvre();
    for (auto _ : state) {
        Chrono t;
        // repaint() paints the viewport at once, inside the timed span, rather than queueing an
        // update for later.
        f->ListOperation()->viewport()->repaint();
        releve.note(t);
    }
    ferme(f);
}

void BM_RedimensionneLibelleLong(benchmark::State &state)
{
    Releve releve(state);
    Fenetre1 *f = ouvre();
    int pas = 0;
    for (auto _ : state) {
        Chrono t;
        // Odd steps grow the window by 120 by 40 pixels and even ones shrink it back (pas 1 gives
        // +1, pas 2 gives -1), so the size alternates between two values.
        const int sens = ++pas % 2 ? 1 : -1;
        f->resize(f->width() + 120 * sens, f->height() + 40 * sens);
        f->repaint();
        QApplication::processEvents();
        releve.note(t);
    }
    ferme(f);
}

void BM_FermetureLibelleLong(benchmark::State &state)
{
    Releve releve(state);
    for (auto _ : state) {
        // Building the window stays out of the measure, and the account is marked unchanged so
        // closing meets an unmodified account.
        state.PauseTiming();
        Fenetre1 *f = ouvre();
        f->compte()->bmodif = false;
        state.ResumeTiming();
        Chrono t;
        f->close();
        QApplication::processEvents();
        releve.note(t);
    }
}

} // namespace

// One iteration each: every figure includes the first run of its action.
BENCHMARK(BM_RepeintLibelleLong)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RedimensionneLibelleLong)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FermetureLibelleLong)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return lanceBancsFenetres(argc, argv, dossier);
}
