#pragma once
// What the benchmarks of the statistics, the category detail and the budget
// share: one account shape written once to a file per size, opened in its
// window as the user opens it, and a main() that sets up what the program
// itself sets up and nothing more (the marks come from the locale of the
// session, French unless LANG says otherwise; no QLocale::setDefault, which
// the program never calls).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "compte.h"
#include "comptes.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "reglages.h"
#include "stockage.h"

namespace comptestat {

inline QTemporaryDir *&dossier()
{
    static QTemporaryDir *d = nullptr;
    return d;
}

// The day the benchmarks run on; the account ends there.
inline QDate aujourdhui() { return QDate(2024, 3, 5); }

// n operations over the twenty years up to today: a third in the settings'
// first category, the others spread over the rest of the settings'
// categories and two that the settings do not know; natures of the
// settings, one in five a cheque number; a third ticked, a quarter credits;
// 10,000 distinct libellés; two budget lines.
inline void remplit(Compte &c, int n)
{
    FormeCompte forme;
    forme.debut = aujourdhui().addYears(-20);
    forme.jours = forme.debut.daysTo(aujourdhui());
    forme.auHasard = false;
    forme.pointeeSur = 3;
    forme.marque = QStringLiteral("X");
    forme.creditSur = 4;
    forme.chequeSur = 5;
    forme.nature = [](int i) { return gNatures.value(1 + i % 4); };
    forme.categorie = [](int i) {
        static const QStringList autres = {QStringLiteral("Salaire"), QStringLiteral("Impots")};
        if (i % 3 == 0)
            return gCategories.value(0);
        const int k = i % 13;
        return k < 11 ? gCategories.value(1 + k % (gNbCategories - 1)) : autres.value(k - 11);
    };
    forme.rangs = FormeCompte::Rangs::UnADeuxTrois;
    c.ListOperation.ajouteLignes(operationsGenerees(n, forme));
    c.setFieldSoldeInit(QStringLiteral("1000,00"));
    c.TriListOperation = 1;
    c.TriParDateUp();
    c.CalcSolde();
    c.ListeBudget = QStringList{gCategories.value(0) + QStringLiteral("\t300\t1200"),
                                gCategories.value(3) + QStringLiteral("\t\t1200")};
    c.NbBudget = 2;
}

inline QString fichierDe(int n)
{
    const QString chemin = dossier()->filePath(QStringLiteral("compte%1.tra").arg(n));
    if (!QFile::exists(chemin)) {
        Compte c;
        remplit(c, n);
        Stockage::enregistreCompte(chemin, c);
    }
    return chemin;
}

// Opens the account file in its window, then gives the program the moment a
// person takes to look at the list before acting.
inline Fenetre1 *ouvre(int n)
{
    auto *f = new Fenetre1;
    f->Lecture(fichierDe(n));
    f->show();
    QApplication::processEvents();
    QTest::qWait(150);
    return f;
}

inline void ferme(Fenetre1 *f)
{
    f->compte()->bmodif = false;
    delete f;
}

// The statistics period as the period sheet stores it.
inline void fixePeriode(const QDate &debut, const QDate &fin)
{
    gStatJourDebut = QString::number(debut.day());
    gStatMoisDebut = QString::number(debut.month());
    gStatAnneeDebut = QString::number(debut.year());
    gStatJourFin = QString::number(fin.day());
    gStatMoisFin = QString::number(fin.month());
    gStatAnneeFin = QString::number(fin.year());
}

template <class Installe>
int lance(int argc, char **argv, Installe &&installe)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A French session, as the program's users have.
    if (qEnvironmentVariableIsEmpty("LANG") && qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LANG", "fr_FR.UTF-8");
    QApplication app(argc, argv);
    Horloge::fixe(aujourdhui());
    InitialiseReglages();
    InstalleReglagesParDefaut();
    Interaction::installeBip([] {});
    installe();
    QTemporaryDir d;
    dossier() = &d;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    dossier() = nullptr;
    return 0;
}

} // namespace comptestat
