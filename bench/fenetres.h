#pragma once
// main() of the benchmarks of the account window and its commands: the
// windows offscreen unless QT_QPA_PLATFORM says otherwise, the French marks,
// a fixed day, the first-run settings, no beep, and a temporary folder for
// the accounts they write, `dossier` while the benchmarks run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QTemporaryDir>

#include "horloge.h"
#include "session.h"
#include "interaction.h"
#include "reglages.h"

inline int lanceBancsFenetres(int argc, char **argv, QTemporaryDir *&dossier)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    sessionFrancaise();
    QApplication app(argc, argv);
    Horloge::fixe(QDate(2024, 3, 5));
    InitialiseReglages();
    InstalleReglagesParDefaut();
    Interaction::installeBip([] {});
    QTemporaryDir d;
    dossier = &d;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dossier = nullptr;
    return 0;
}
