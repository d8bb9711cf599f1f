// What the account window waits for when its account is saved, at 1,000 to
// 1,000,000 operations: the autosave's tick, "Sauvegarder" and "Sauvegarder
// sous..." from the menu, and closing with "Enregistrer" (the one save the
// window waits for). The real window, offscreen; each measure runs from the
// command to the event loop being free again (processEvents included).
//
// Time: the wall time of that span (the manual time). Counters:
//   cpu_ms    the window's thread's CPU time in the span;
//   ecrit_ms  from the command until the file is on the disk (not waited for
//             by the window except when closing);
//   charge    the machine's load average over one minute, as the figure was
//             taken (the machine is shared: compare figures at like loads).
// Arguments: operations, then 1 for the first save after opening (a fresh
// window each time) or 0 for a later one (the same window, already saved).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>

#include "comptes.h"
#include "compte.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "reglages.h"
#include "stockage.h"
#include "fenetres.h"

namespace {

QTemporaryDir *dossier = nullptr;

QString fichierDe(int n)
{
    const QString chemin = dossier->filePath(QStringLiteral("compte%1.tra").arg(n));
    if (!QFile::exists(chemin)) {
        Compte c;
        c.ListOperation.ajouteLignes(operationsGenerees(n));
        c.setFieldSoldeInit(QStringLiteral("1000,00"));
        c.TriListOperation = 1;
        c.TriParDateUp();
        c.CalcSolde();
        c.CalcSoldeBanque();
        Stockage::enregistreCompte(chemin, c);
    }
    return chemin;
}

// A window on a copy of the account, so that saving it leaves the source whole.
Fenetre1 *ouvre(int n)
{
    const QString copie = dossier->filePath(QStringLiteral("copie%1.tra").arg(n));
    QFile::remove(copie);
    QFile::copy(fichierDe(n), copie);
    auto *f = new Fenetre1;
    f->Lecture(copie);
    f->show();
    QApplication::processEvents();
    return f;
}

void ferme(Fenetre1 *f)
{
    Stockage::attendsEcritures();
    f->compte()->bmodif = false;
    delete f;
}

double tempsFil()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double charge()
{
    double c[1] = {0};
    return getloadavg(c, 1) == 1 ? c[0] : -1;
}

enum class Action { Autosave, Enregistrer, EnregistrerSous, FermerEnEnregistrant };

// Runs the command; true when the window let it through.
bool lance(Action action, Fenetre1 *f, int n, int tour)
{
    switch (action) {
    case Action::Autosave:
        f->Timer1_Action();
        return true;
    case Action::Enregistrer:
        return Menu::choisit(QStringLiteral("FileSave"), f);
    case Action::EnregistrerSous:
        // A new name each time, as a person saving copies would.
        Interaction::pousseReponse(dossier->filePath(QStringLiteral("sous%1-%2.tra").arg(n).arg(tour % 2)));
        return Menu::choisit(QStringLiteral("SaveAs"), f);
    case Action::FermerEnEnregistrant:
        Interaction::pousseReponse(QStringLiteral("Save"));
        return f->close();
    }
    return false;
}

void mesure(benchmark::State &state, Action action)
{
    const int n = int(state.range(0));
    const bool premiere = state.range(1) == 1 || action == Action::FermerEnEnregistrant;
    const bool avant = gSauvegardeAuto;
    gSauvegardeAuto = true;
    Fenetre1 *f = premiere ? nullptr : ouvre(n);
    if (f) {
        // "Later": the window has saved once already.
        f->compte()->bmodif = true;
        lance(action == Action::FermerEnEnregistrant ? Action::Enregistrer : action, f, n, 0);
        Stockage::attendsEcritures();
        QApplication::processEvents();
    }
    double cpu = 0, ecrit = 0, charges = 0;
    int tour = 0;
    for (auto _ : state) {
        if (premiere)
            f = ouvre(n);
        // A real change, as the user makes: a row ticked.
        f->compte()->basculePointage(n / 2);
        QApplication::processEvents();
        ++tour;
        const double c0 = tempsFil();
        QElapsedTimer t;
        t.start();
        QPointer<Fenetre1> fermee(f);
        const bool ok = lance(action, f, n, tour);
        QApplication::processEvents();
        const qint64 attente = t.nsecsElapsed();
        cpu += tempsFil() - c0;
        Stockage::attendsEcritures();
        ecrit += double(t.nsecsElapsed()) / 1e6;
        state.SetIterationTime(double(attente) / 1e9);
        charges += charge();
        if (!ok)
            state.SkipWithError("the command was refused");
        if (action != Action::FermerEnEnregistrant && f->compte()->bmodif)
            state.SkipWithError("the account was not saved");
        if (action == Action::FermerEnEnregistrant) {
            delete fermee.data(); // closed, its deletion still to come
            f = nullptr;
        } else if (premiere) {
            ferme(f);
            f = nullptr;
        }
    }
    if (f)
        ferme(f);
    gSauvegardeAuto = avant;
    const double tours = std::max(1, tour);
    state.counters["cpu_ms"] = cpu / tours;
    state.counters["ecrit_ms"] = ecrit / tours;
    state.counters["charge"] = charges / tours;
}

void BM_Autosave(benchmark::State &state) { mesure(state, Action::Autosave); }
void BM_Enregistrer(benchmark::State &state) { mesure(state, Action::Enregistrer); }
void BM_EnregistrerSous(benchmark::State &state) { mesure(state, Action::EnregistrerSous); }
void BM_FermerEnEnregistrant(benchmark::State &state) { mesure(state, Action::FermerEnEnregistrant); }

void tailles(benchmark::internal::Benchmark *b)
{
    for (int n : {1000, 10000, 100000, 1000000})
        for (int premiere : {1, 0})
            b->Args({n, premiere});
}

void taillesPremiere(benchmark::internal::Benchmark *b)
{
    for (int n : {1000, 10000, 100000, 1000000})
        b->Args({n, 1});
}

} // namespace

BENCHMARK(BM_Autosave)->Apply(tailles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Enregistrer)->Apply(tailles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EnregistrerSous)->Apply(tailles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FermerEnEnregistrant)->Apply(taillesPremiere)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char **argv)
{
    return lanceBancsFenetres(argc, argv, dossier);
}
