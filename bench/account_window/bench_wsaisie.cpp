// OK of a new operation in the entry window of an account of 1,000 to
// 1,000,000 operations: from the click to the form ready for the next entry
// (insertion, both balances, libellé index, the account window's list brought
// up to date); later OKs, and the first one after the account is opened from
// its file (also in an account whose every libellé differs). BM_FrappeLibelle: a key typed in the libellé field, whose
// completion looks through the libellés of the account.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QFile>

#include <chrono>

#include "compte.h"
#include "releve.h"
#include "comptes.h"
#include "libelles.h"
#include "fenetre1.h"
#include "horloge.h"
#include "reglages.h"
#include "stockage.h"
#include "wSaisie.h"
#include "session.h"

namespace {

// n operations over twenty years from 2004, 10,000 distinct libellés, a
// third ticked, a quarter credits.
// distincts: every operation its own libellé of 200 characters instead.
void remplit(Compte &c, int n, bool distincts = false)
{
    FormeCompte f;
    f.debut = QDate(2004, 1, 1);
    f.auHasard = false;
    f.pointeeSur = 3;
    f.marque = QStringLiteral("X");
    f.creditSur = 4;
    f.rangs = FormeCompte::Rangs::Un;
    QList<QStringList> operations = operationsGenerees(n, f);
    for (int i = 0; distincts && i < n; ++i)
        operations[i][3] = libelleDe(i, n, 1, 200);
    c.ListOperation.ajouteLignes(operations);
    c.TriListOperation = 1;
    c.TriParDateUp();
    c.CalcSolde();
    c.CalcSoldeBanque();
    c.InitlbIndex();
}

// The account window shown with its entry window open on a new operation.
wSaisie *montreSaisie(Fenetre1 &fenetre)
{
    fenetre.show();
    auto *saisie = new wSaisie(&fenetre);
    saisie->Set(&fenetre);
    fenetre.myWsaisie = saisie;
    saisie->show();
    saisie->Get(-1);
    QApplication::processEvents();
    return saisie;
}

void BM_OkNouvelleOperation(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    Fenetre1 fenetre;
    Compte &c = *fenetre.compte();
    c.setFieldSoldeInit(QStringLiteral("1000,00"));
    c.numerocheque = QStringLiteral("0000100");
    c.joursaisie = QStringLiteral("15");
    c.moissaisie = QStringLiteral("06");
    c.anneesaisie = QStringLiteral("2014");
    c.gDateAuto = 202403;
    remplit(c, n);
    wSaisie *saisie = montreSaisie(fenetre);

    int k = 0;
    for (auto _ : state) {
        // The user's typing is not timed; a new libellé every other entry.
        saisie->MenuType()->setCurrentIndex(k % 2 ? 0 : 3);
        saisie->FieldLibelle()->setEditText(k % 2 ? QStringLiteral("Nouveau %1").arg(k)
                                                  : QStringLiteral("Libellé %1").arg(k % 10000));
        saisie->MenuCategorie()->setCurrentIndex(1);
        saisie->FieldDebit()->setText(QStringLiteral("12,34"));
        ++k;

        Chrono t;
        t.start();
        saisie->BouttonOK()->click();
        QApplication::processEvents(); // the list repaints
        releve.note(t);
    }
    if (c.ListOperation.nbLignes() != n + k)
        state.SkipWithError("an operation was not written");
    state.counters["operations"] = n;
}
BENCHMARK(BM_OkNouvelleOperation)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(50);

// range(1) 1: every libellé its own (see remplit). A first letter typed in
// the empty field, then a letter no libellé has after it; the counter
// premiere_ms is the very first key, when the completion first reads the
// libellés.
void BM_FrappeLibelle(benchmark::State &state)
{
    Releve releve(state);
    const int n = int(state.range(0));
    Fenetre1 fenetre;
    Compte &c = *fenetre.compte();
    remplit(c, n, state.range(1) != 0);
    c.indexLibelles();
    wSaisie *saisie = montreSaisie(fenetre);
    QLineEdit *champ = saisie->FieldLibelle()->lineEdit();
    champ->setFocus();
    int k = 0;
    double premiere = 0;
    for (auto _ : state) {
        if (k % 2 == 0)
            saisie->FieldLibelle()->setEditText(QString());
        Chrono t;
        t.start();
        QElapsedTimer e;
        e.start();
        QTest::keyClick(champ, k % 2 ? Qt::Key_Z : Qt::Key_P);
        QApplication::processEvents();
        releve.note(t);
        if (k == 0)
            premiere = double(e.nsecsElapsed()) / 1e6;
        ++k;
    }
    state.counters["premiere_ms"] = premiere;
    if (!champ->text().startsWith(QLatin1Char('P'), Qt::CaseInsensitive))
        state.SkipWithError("the letters were not typed");
}
BENCHMARK(BM_FrappeLibelle)->ArgsProduct({{100000, 1000000}, {0, 1}})->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(20);

QTemporaryDir *dossier = nullptr;

QString fichierDe(int n, bool distincts = false)
{
    const QString chemin = dossier->filePath(QStringLiteral("compte%1%2.tra").arg(n).arg(distincts ? "d" : ""));
    if (!QFile::exists(chemin)) {
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("1000,00"));
        c.numerocheque = QStringLiteral("0000100");
        c.joursaisie = QStringLiteral("15");
        c.moissaisie = QStringLiteral("06");
        c.anneesaisie = QStringLiteral("2014");
        c.gDateAuto = 202403;
        remplit(c, n, distincts);
        Stockage::enregistreCompte(chemin, c);
    }
    return chemin;
}

// The first OK after opening: the account read from its file into a new
// window, the entry window opened by its button (timed apart, as the counter
// "ouverture_ms"), a debit typed, then OK timed.
void premierOk(benchmark::State &state, bool distincts)
{
    Releve releve(state);
    const int n = int(state.range(0));
    const QString chemin = fichierDe(n, distincts);
    double ouverture = 0;
    for (auto _ : state) {
        auto *f = new Fenetre1;
        f->Lecture(chemin);
        f->show();
        QApplication::processEvents();
        Chrono t;
        t.start();
        f->Boutonsaisie()->click();
        QApplication::processEvents();
        ouverture += double(t.nsecsElapsed()) / 1e6;
        wSaisie *saisie = f->myWsaisie;
        saisie->MenuType()->setCurrentIndex(3);
        saisie->FieldLibelle()->setEditText(QStringLiteral("Libellé 42"));
        saisie->MenuCategorie()->setCurrentIndex(1);
        saisie->FieldDebit()->setText(QStringLiteral("12,34"));
        t.restart();
        saisie->BouttonOK()->click();
        QApplication::processEvents();
        releve.note(t);
        const bool ecrite = f->compte()->ListOperation.nbLignes() == n + 1;
        f->compte()->bmodif = false;
        delete f;
        if (!ecrite) {
            state.SkipWithError("the operation was not written");
            break;
        }
    }
    state.counters["ouverture_ms"] = benchmark::Counter(ouverture, benchmark::Counter::kAvgIterations);
}
void BM_PremierOk(benchmark::State &state)
{
    premierOk(state, false);
}
BENCHMARK(BM_PremierOk)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(5);

// The same in an account whose every libellé is its own (see remplit): the
// OK comes while the order of its texts is still being made.
void BM_PremierOkLibellesDistincts(benchmark::State &state)
{
    premierOk(state, true);
}
BENCHMARK(BM_PremierOkLibellesDistincts)->Arg(100000)->Arg(1000000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    sessionFrancaise();
    QApplication app(argc, argv);
    Horloge::fixe(QDate(2024, 3, 5));
    InitialiseReglages();
    InstalleReglagesParDefaut();
    QTemporaryDir d;
    dossier = &d;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
