// OK of a new operation in the entry window of an account of 100,000
// operations: from the click to the form ready for the next entry (insertion,
// both balances, libellé index, the account window's list brought up to date).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>

#include <chrono>

#include "compte.h"
#include "fenetre1.h"
#include "horloge.h"
#include "reglages.h"
#include "wSaisie.h"

namespace {

// n operations over twenty years, 10,000 distinct libellés, one in three ticked.
void remplit(Compte &c, int n)
{
    QList<QStringList> lignes;
    lignes.reserve(n);
    const QDate debut(2004, 1, 1);
    for (int i = 0; i < n; ++i) {
        const QDate d = debut.addDays(qint64(i) * 7300 / n);
        const bool debit = i % 4 != 0;
        const QString montant = QString::number(1 + i % 997) + QStringLiteral(",") + QString::number(10 + i % 90);
        lignes << QStringList{i % 3 == 0 ? QStringLiteral("X") : QStringLiteral(" "),
                              d.toString(QStringLiteral("dd/MM/yyyy")),
                              i % 5 == 0 ? QString::number(1000000 + i) : QStringLiteral("Carte"),
                              QStringLiteral("Libellé %1").arg(i % 10000),
                              QStringLiteral("Divers"),
                              debit ? montant : QString(),
                              debit ? QString() : montant,
                              QString(),
                              QStringLiteral("1")};
    }
    c.ListOperation.ajouteLignes(lignes);
    c.TriListOperation = 1;
    c.TriParDateUp();
    c.CalcSolde();
    c.CalcSoldeBanque();
    c.InitlbIndex();
}

void BM_OkNouvelleOperation(benchmark::State &state)
{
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
    fenetre.show();
    auto *saisie = new wSaisie(&fenetre);
    saisie->Set(&fenetre);
    fenetre.myWsaisie = saisie;
    saisie->show();
    saisie->Get(-1);
    QApplication::processEvents();

    int k = 0;
    for (auto _ : state) {
        // The user's typing is not timed; a new libellé every other entry.
        saisie->MenuType()->setCurrentIndex(k % 2 ? 0 : 3);
        saisie->FieldLibelle()->setEditText(k % 2 ? QStringLiteral("Nouveau %1").arg(k)
                                                  : QStringLiteral("Libellé %1").arg(k % 10000));
        saisie->MenuCategorie()->setCurrentIndex(1);
        saisie->FieldDebit()->setText(QStringLiteral("12,34"));
        ++k;

        QElapsedTimer t;
        t.start();
        saisie->BouttonOK()->click();
        QApplication::processEvents(); // the list repaints
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
    if (c.ListOperation.nbLignes() != n + k)
        state.SkipWithError("an operation was not written");
    state.counters["operations"] = n;
}
BENCHMARK(BM_OkNouvelleOperation)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Horloge::fixe(QDate(2024, 3, 5));
    InitialiseReglages();
    InstalleReglagesParDefaut();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
