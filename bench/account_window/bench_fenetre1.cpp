// The account window on an account of 1,000 to 1,000,000 operations, driven
// headless as a user drives it: opening it on the account file, a click on
// the date heading, ticking a row by double-click and deleting one row through
// the contextual menu. Each measure includes the repaint that follows.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <memory>
#include <vector>

#include "compte.h"
#include "releve.h"
#include "dialchercher.h"
#include "comptes.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "reglages.h"
#include "stockage.h"
#include "fenetres.h"
#include "libelles.h"
#include "wSaisie.h"

namespace {

QTemporaryDir *dossier = nullptr;

// n operations over twenty years from 2004, a third ticked, a quarter
// credits, 10,000 distinct libellés: sorting by libellé meets many texts.
FormeCompte forme()
{
    FormeCompte f;
    f.debut = QDate(2004, 1, 1);
    f.auHasard = false;
    f.pointeeSur = 3;
    f.marque = QStringLiteral("X");
    f.creditSur = 4;
    f.rangs = FormeCompte::Rangs::UnADeuxTrois;
    return f;
}

void remplit(Compte &c, const QList<QStringList> &operations)
{
    c.ListOperation.ajouteLignes(operations);
    c.setFieldSoldeInit(QStringLiteral("1000,00"));
    c.TriListOperation = 1;
    c.TriParDateUp();
    c.CalcSolde();
    c.CalcSoldeBanque();
}

void remplit(Compte &c, int n) { remplit(c, operationsGenerees(n, forme())); }

QString fichierDe(int n)
{
    const QString chemin = dossier->filePath(QStringLiteral("compte%1.tra").arg(n));
    if (!QFile::exists(chemin)) {
        Compte c;
        remplit(c, n);
        Stockage::enregistreCompte(chemin, c);
    }
    return chemin;
}

// n operations whose libellés are all different (see libelleDe, 18 or 200
// characters), the rest as above.
QString fichierDistinctsDe(int n, int longueur)
{
    const QString chemin = dossier->filePath(QStringLiteral("distincts%1-%2.tra").arg(n).arg(longueur));
    if (!QFile::exists(chemin)) {
        QList<QStringList> operations = operationsGenerees(n, forme());
        for (int i = 0; i < n; ++i)
            operations[i][3] = libelleDe(i, n, 1, longueur);
        Compte c;
        remplit(c, operations);
        Stockage::enregistreCompte(chemin, c);
    }
    return chemin;
}

// How long the event loop (every window's) was held at most: a 1 ms
// timer notes the gap between its ticks, from demarre() on. aChaqueTic,
// where set, is told the time of each tick since demarre().
class SondeBoucle
{
public:
    std::function<void(qint64)> aChaqueTic;

    SondeBoucle()
    {
        tic_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tic_, &QTimer::timeout, [this] {
            const qint64 maintenant = t_.nsecsElapsed();
            pire_ = std::max(pire_, maintenant - avant_);
            avant_ = maintenant;
            if (aChaqueTic)
                aChaqueTic(maintenant);
        });
    }
    void demarre()
    {
        tic_.start(1);
        t_.start();
    }
    void arrete() { tic_.stop(); }
    qint64 depuis() const { return t_.nsecsElapsed(); }
    qint64 depuisMs() const { return t_.elapsed(); }
    qint64 pire() const { return pire_; }

private:
    QElapsedTimer t_;
    QTimer tic_;
    qint64 avant_ = 0, pire_ = 0;
};

// Fixed-size window, as an account opens.
// Opens the account in a window. `regarde`: then gives the program the
// moment a person takes to look at the list before acting (what the window
// prepares once it is on screen runs then, as it would for that person).
// distincts: the length of the account's distinct libellés, 0 for the
// usual account.
Fenetre1 *ouvre(int n, bool regarde = true, int distincts = 0)
{
    auto *f = new Fenetre1;
    f->Lecture(distincts ? fichierDistinctsDe(n, distincts) : fichierDe(n));
    f->show();
    QApplication::processEvents();
    if (regarde)
        QTest::qWait(150);
    return f;
}

void ferme(Fenetre1 *f)
{
    f->compte()->bmodif = false;
    delete f;
}

void BM_Ouverture(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    // The program's first window pays for fonts and styles once; not timed.
    ferme(ouvre(n, false));
    for (auto _ : state) {
        Chrono t;
        t.start();
        Fenetre1 *f = ouvre(n, false);
        releve.note(t);
        if (f->compte()->ListOperation.nbLignes() != n)
            state.SkipWithError("the account was not read whole");
        ferme(f);
    }
}

// For comparison: the reading alone, into an account with no window.
void BM_LectureSansFenetre(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    const QString chemin = fichierDe(n);
    {
        Compte c;
        Stockage::lisCompte(chemin, c);
    }
    for (auto _ : state) {
        Compte c;
        Chrono t;
        t.start();
        Stockage::lisCompte(chemin, c);
        releve.note(t);
    }
}

// The window's own share of an opening: building it and showing the account
// already read into it (the reading itself, storage's, is not timed here).
void BM_OuvertureCompteLu(benchmark::State &state)
{
    const int n = int(state.range(0));
    ferme(new Fenetre1);
    for (auto _ : state) {
        Chrono t;
        t.start();
        auto *f = new Fenetre1;
        qint64 fenetre = t.nsecsElapsed();
        remplit(*f->compte(), n);
        t.restart();
        f->show();
        QApplication::processEvents();
        fenetre += t.nsecsElapsed();
        state.SetIterationTime(double(fenetre) / 1e9);
        ferme(f);
    }
}

void BM_ClicEnTeteDate(benchmark::State &state)
{
    Releve releve(state);
    Fenetre1 *f = ouvre(int(state.range(0)));
    QHeaderView *h = f->ListOperation()->horizontalHeader();
    const QPoint ou(h->sectionViewportPosition(1) + 5, h->height() / 2);
    for (auto _ : state) {
        Chrono t;
        t.start();
        // Each click turns the date order round and recomputes the balances.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ou);
        QApplication::processEvents();
        releve.note(t);
    }
    ferme(f);
}

void BM_PointageDoubleClic(benchmark::State &state)
{
    Releve releve(state);
    Fenetre1 *f = ouvre(int(state.range(0)));
    QTableView *v = f->ListOperation();
    const int rangee = v->rowAt(v->viewport()->height() / 2);
    const QPoint ou = v->visualRect(v->model()->index(rangee, 3)).center();
    for (auto _ : state) {
        Chrono t;
        t.start();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ou);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, ou);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, ou);
        QApplication::processEvents();
        releve.note(t);
    }
    ferme(f);
}

void BM_SuppressionMenuContextuel(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    Fenetre1 *f = ouvre(n);
    QTableView *v = f->ListOperation();
    int supprimees = 0;
    for (auto _ : state) {
        const int rangee = v->rowAt(v->viewport()->height() / 2);
        Chrono t;
        t.start();
        // A right-click selects the row, the menu is built, "Supprimer" chosen
        // and confirmed.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(rangee, 3)).center());
        QMenu menu;
        f->Event_ConstructContextualMenu(&menu, 0, 0);
        Interaction::pousseReponse(QStringLiteral("Delete"));
        f->Event_ContextualMenuAction(menu.actions().at(2));
        QApplication::processEvents();
        releve.note(t);
        ++supprimees;
    }
    if (f->compte()->ListOperation.nbLignes() != n - supprimees)
        state.SkipWithError("a row was not deleted");
    ferme(f);
}

// The first click on a heading right after opening (date, libellé,
// amount): nothing of an earlier sort is at hand.
void BM_PremierClicEnTete(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    const int colonne = int(state.range(1));
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n);
        QHeaderView *h = f->ListOperation()->horizontalHeader();
        const QPoint ou(h->sectionViewportPosition(colonne) + 5, h->height() / 2);
        Chrono t;
        t.start();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ou);
        QApplication::processEvents();
        releve.note(t);
        ferme(f);
    }
}

// The same on the libellé heading of an account whose libellés are all
// different; range(1) 0: clicked as soon as the list is painted, 1: after the
// look; range(2) the libellés' length.
void BM_PremierTriLibellesDistincts(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n, state.range(1) != 0, int(state.range(2)));
        QHeaderView *h = f->ListOperation()->horizontalHeader();
        const QPoint ou(h->sectionViewportPosition(3) + 5, h->height() / 2);
        Chrono t;
        t.start();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ou);
        QApplication::processEvents();
        releve.note(t);
        if (f->compte()->ListOperation.colonneTriee() != 3)
            state.SkipWithError("the list was not sorted");
        ferme(f);
    }
}

// The longest the program keeps the user waiting in the second after an
// account of distinct libellés has been painted (what it prepares then
// included): the longest gap between two ticks of a 1 ms timer. range(1):
// the libellés' length.
void BM_AttenteApresOuvertureLibellesDistincts(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n, false, int(state.range(1)));
        QElapsedTimer t;
        t.start();
        qint64 avant = 0, pire = 0;
        QTimer tic;
        QObject::connect(&tic, &QTimer::timeout, [&] {
            const qint64 maintenant = t.nsecsElapsed();
            pire = std::max(pire, maintenant - avant);
            avant = maintenant;
        });
        tic.start(1);
        while (t.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tic.stop();
        state.SetIterationTime(double(pire) / 1e9);
        ferme(f);
    }
}

// A click on the libellé heading 0.4 s after the window of an account whose
// libellés all differ has appeared (its texts still being put in order),
// with as many busy processes as the machine has processors running beside
// it: the longest time the event loop (every window's) was held from the
// click until the list was sorted and 100 ms after (counters: pire_ms, the
// longest over the iterations, and tri_ms, how long after the click the
// list was sorted at the latest). range(1): the libellés' length.
void BM_ClicLibelleChargeApresOuverture(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString fichier = fichierDistinctsDe(n, int(state.range(1)));
    std::vector<std::unique_ptr<QProcess>> occupes;
    for (int k = 0; k < std::max(QThread::idealThreadCount(), 1); ++k) {
        occupes.push_back(std::make_unique<QProcess>());
        occupes.back()->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("while :; do :; done")});
        occupes.back()->waitForStarted();
    }
    double triMax = 0, pireMax = 0;
    for (auto _ : state) {
        auto *f = new Fenetre1;
        f->Lecture(fichier);
        f->show();
        QApplication::processEvents();
        QElapsedTimer depuis;
        depuis.start();
        QTest::qWait(int(std::max<qint64>(0, 400 - depuis.elapsed())));
        bool trie = false;
        qint64 trieA = -1;
        const auto lien = QObject::connect(&f->compte()->ListOperation, &QAbstractItemModel::layoutChanged,
                                           [&] { trie = true; });
        QHeaderView *h = f->ListOperation()->horizontalHeader();
        const QPoint ou(h->sectionViewportPosition(3) + 5, h->height() / 2);
        SondeBoucle sonde;
        sonde.aChaqueTic = [&](qint64 maintenant) {
            if (trie && trieA < 0)
                trieA = maintenant;
        };
        sonde.demarre();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ou);
        while ((trieA < 0 || sonde.depuis() - trieA < 100000000) && sonde.depuisMs() < 300000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        sonde.arrete();
        const qint64 pire = sonde.pire();
        QObject::disconnect(lien);
        state.SetIterationTime(double(pire) / 1e9);
        pireMax = std::max(pireMax, double(pire) / 1e6);
        triMax = std::max(triMax, double(trieA) / 1e6);
        if (trieA < 0 || f->compte()->ListOperation.colonneTriee() != 3)
            state.SkipWithError("the list was not sorted");
        ferme(f);
    }
    for (auto &p : occupes) {
        p->kill();
        p->waitForFinished();
    }
    state.counters["pire_ms"] = pireMax;
    state.counters["tri_ms"] = triMax;
}

// Ctrl+S on a copy of an account of distinct libellés (range(1) characters
// long), pressed range(2) ms after the window appeared (the order of its
// texts is then still being made on other threads, or already made): the
// longest time the event loop was held from the key until the file was
// written and 100 ms after (the manual time; counter pire_ms, the longest
// over the iterations; touche_ms, the longest the key itself took). Counter charge: the machine's load over one
// minute as the figure was taken.
void BM_CtrlSLibellesDistincts(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString source = fichierDistinctsDe(n, int(state.range(1)));
    const QString copie = dossier->filePath(QStringLiteral("copie-distincts%1.tra").arg(n));
    double pireMax = 0, charges = 0, toucheMax = 0;
    int tours = 0;
    for (auto _ : state) {
        QFile::remove(copie);
        QFile::copy(source, copie);
        auto *f = new Fenetre1;
        f->Lecture(copie);
        f->show();
        QApplication::processEvents();
        QElapsedTimer depuis;
        depuis.start();
        QTest::qWait(int(std::max<qint64>(0, state.range(2) - depuis.elapsed())));
        f->compte()->basculePointage(n / 2);
        QApplication::processEvents();
        SondeBoucle sonde;
        sonde.demarre();
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        toucheMax = std::max(toucheMax, double(sonde.depuis()) / 1e6);
        qint64 ecritA = -1;
        while ((ecritA < 0 || sonde.depuis() - ecritA < 100000000) && sonde.depuisMs() < 300000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            if (ecritA < 0 && !Stockage::ecritureEnCours(f->compte()) && !f->compte()->bmodif)
                ecritA = sonde.depuis();
        }
        sonde.arrete();
        const qint64 pire = sonde.pire();
        state.SetIterationTime(double(pire) / 1e9);
        pireMax = std::max(pireMax, double(pire) / 1e6);
        double c[1] = {0};
        charges += getloadavg(c, 1) == 1 ? c[0] : 0;
        ++tours;
        if (ecritA < 0)
            state.SkipWithError("the account was not saved");
        ferme(f);
    }
    state.counters["pire_ms"] = pireMax;
    state.counters["touche_ms"] = toucheMax;
    state.counters["charge"] = charges / std::max(tours, 1);
}

// The entry window opened by its button on an account of distinct libellés;
// range(1) and range(2) as above. Its libellé list, filled once the index
// made on other threads is ready, offers every one: counter "liste_ms", the
// time from the click until then.
void BM_PremiereSaisieLibellesDistincts(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    double listeMs = 0;
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n, state.range(1) != 0, int(state.range(2)));
        QElapsedTimer depuisClic;
        depuisClic.start();
        Chrono t;
        t.start();
        f->Boutonsaisie()->click();
        QApplication::processEvents();
        releve.note(t);
        while (f->myWsaisie && f->myWsaisie->FieldLibelle()->count() != n && depuisClic.elapsed() < 60000)
            QTest::qWait(1);
        listeMs += double(depuisClic.nsecsElapsed()) / 1e6;
        if (!f->myWsaisie || f->myWsaisie->FieldLibelle()->count() != n)
            state.SkipWithError("the libellés are not all offered");
        ferme(f);
    }
    state.counters["liste_ms"] = benchmark::Counter(listeMs, benchmark::Counter::kAvgIterations);
}

// Later clicks on a text or amount heading (the date one is above).
void BM_ClicEnTete(benchmark::State &state)
{
    Releve releve(state);
    Fenetre1 *f = ouvre(int(state.range(0)));
    QHeaderView *h = f->ListOperation()->horizontalHeader();
    const QPoint ou(h->sectionViewportPosition(int(state.range(1))) + 5, h->height() / 2);
    for (auto _ : state) {
        Chrono t;
        t.start();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ou);
        QApplication::processEvents();
        releve.note(t);
    }
    ferme(f);
}

// The first deletion after opening, through the contextual menu.
void BM_PremiereSuppression(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n);
        QTableView *v = f->ListOperation();
        const int rangee = v->rowAt(v->viewport()->height() / 2);
        Chrono t;
        t.start();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(rangee, 3)).center());
        QMenu menu;
        f->Event_ConstructContextualMenu(&menu, 0, 0);
        Interaction::pousseReponse(QStringLiteral("Delete"));
        f->Event_ContextualMenuAction(menu.actions().at(2));
        QApplication::processEvents();
        releve.note(t);
        if (f->compte()->ListOperation.nbLignes() != n - 1)
            state.SkipWithError("the row was not deleted");
        ferme(f);
    }
}

// The first tick by double-click after opening.
void BM_PremierPointage(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n);
        QTableView *v = f->ListOperation();
        const int rangee = v->rowAt(v->viewport()->height() / 2);
        const QPoint ou = v->visualRect(v->model()->index(rangee, 3)).center();
        Chrono t;
        t.start();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, ou);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, ou);
        QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, ou);
        QApplication::processEvents();
        releve.note(t);
        ferme(f);
    }
}

// A search for a text no operation holds: every row is looked at.
void BM_RechercheAbsente(benchmark::State &state)
{
    Releve releve(state);
    Fenetre1 *f = ouvre(int(state.range(0)));
    for (auto _ : state) {
        Chrono t;
        t.start();
        const qint32 r = f->compte()->Chercher(QStringLiteral("introuvable"));
        releve.note(t);
        if (r != -1)
            state.SkipWithError("found");
    }
    ferme(f);
}

// The same search as the user makes it: the text typed in the search
// dialog (not timed), OK, until the dialog is gone and the window repainted
// (nothing found: a beep, the selection stays).
// False when the search did not run.
bool rechercheParLeDialogue(Fenetre1 *f, qint64 &ns, qint64 &cpu)
{
    DialChercher *d = DialChercher::existant();
    d->FieldChercher()->setText(QStringLiteral("introuvable"));
    Chrono t;
    QTest::mouseClick(d->PushButton1(), Qt::LeftButton);
    QApplication::processEvents();
    ns = t.nsecsElapsed();
    cpu = t.cpuNsecs();
    return !d->isVisible() && f->gLastSearch == QStringLiteral("introuvable");
}

void BM_RechercheAbsenteDialogue(benchmark::State &state)
{
    Releve releve(state);
    Fenetre1 *f = ouvre(int(state.range(0)));
    for (auto _ : state) {
        QTest::mouseClick(f->ButtonChercher(), Qt::LeftButton);
        QApplication::processEvents();
        qint64 ns, cpu;
        if (!rechercheParLeDialogue(f, ns, cpu)) {
            state.SkipWithError("the search did not run");
            break;
        }
        releve.note(ns, cpu);
    }
    ferme(f);
}

// The first search after opening: the click on "Chercher" until the dialog
// is shown, then OK as above; both clicks timed.
void BM_PremiereRecherche(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    // range(1): the length of its libellés when they are all different.
    const int distincts = int(state.range(1));
    for (auto _ : state) {
        Fenetre1 *f = ouvre(n, true, distincts);
        Chrono t;
        QTest::mouseClick(f->ButtonChercher(), Qt::LeftButton);
        QApplication::processEvents();
        const qint64 dialogue = t.nsecsElapsed(), dialogueCpu = t.cpuNsecs();
        qint64 ns, cpu;
        const bool faite = rechercheParLeDialogue(f, ns, cpu);
        ferme(f);
        if (!faite) {
            state.SkipWithError("the search did not run");
            break;
        }
        releve.note(dialogue + ns, dialogueCpu + cpu);
    }
}

// What the window waits for at an autosave tick (the disk is written on
// another thread).
void BM_SauvegardeAuto(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    Fenetre1 *f = ouvre(n);
    const QString chemin = dossier->filePath(QStringLiteral("auto%1.tra").arg(n));
    f->myFile = chemin;
    const bool avant = gSauvegardeAuto;
    gSauvegardeAuto = true;
    for (auto _ : state) {
        f->compte()->bmodif = true;
        Chrono t;
        t.start();
        f->Timer1_Action();
        releve.note(t);
        Stockage::attendsEcritures();
    }
    gSauvegardeAuto = avant;
    ferme(f);
}

void taillesEtColonnes(benchmark::internal::Benchmark *b)
{
    for (int n : {1000, 10000, 100000, 1000000})
        for (int col : {1, 2, 3, 5}) // date, nature (cheque numbers), libellé, debit
            b->Args({n, col});
}

} // namespace

BENCHMARK(BM_PremierClicEnTete)->Apply(taillesEtColonnes)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PremierTriLibellesDistincts)->ArgsProduct({{100000}, {1, 0}, {18, 200}})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PremiereSaisieLibellesDistincts)->ArgsProduct({{100000}, {1, 0}, {18, 200}})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AttenteApresOuvertureLibellesDistincts)->Args({100000, 18})->Args({100000, 200})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClicLibelleChargeApresOuverture)->Args({100000, 200})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClicLibelleChargeApresOuverture)->Args({1000000, 200})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CtrlSLibellesDistincts)->Args({100000, 200, 400})->Args({100000, 200, 5000})->Args({1000000, 200, 400})
    ->Args({1000000, 200, 5000})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ClicEnTete)->Apply(taillesEtColonnes)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PremiereSuppression)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PremierPointage)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RechercheAbsente)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RechercheAbsenteDialogue)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PremiereRecherche)->ArgsProduct({{1000, 10000, 100000, 1000000}, {0}})->Args({100000, 18})->Args({100000, 200})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SauvegardeAuto)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Ouverture)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LectureSansFenetre)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OuvertureCompteLu)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ClicEnTeteDate)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PointageDoubleClic)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SuppressionMenuContextuel)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    return lanceBancsFenetres(argc, argv, dossier);
}
