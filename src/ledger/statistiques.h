#pragma once
// The statistics of an account over a period: debit and credit sums per
// category (with the budget of the period) and per nature.
//
//   Statistiques s = CalculeStatistiques(compte, PeriodeStatistiques::courante());
//   if (s.periodeRefusee) ... "Les dates de debut et fin de recherche sont illogiques"
//
// Sums are kept in whole cents. The account is only read, except that its
// list is sorted by ascending date first when it is sorted on another column
// (the period's rows are then found by bisection).
#include <QList>
#include <QString>
#include <QStringList>

class Compte;

// The six texts of the statistics period, as the period sheet stores them
// ("7", "3", "2009"); zero-padded texts read from a file mean the same.
struct PeriodeStatistiques {
    QString jourDebut, moisDebut, anneeDebut;
    QString jourFin, moisFin, anneeFin;

    static PeriodeStatistiques courante(); // gStatJourDebut ... gStatAnneeFin
    qint32 cleDebut() const;               // year * 10000 + month * 100 + day
    qint32 cleFin() const;
    // Length of the period as the budget counts it: the end day is not
    // counted, so 1/1 to 31/12 of a 365-day year is 364/365 of a year.
    // Whole days of 86400 seconds; 0 for a date that does not exist.
    double annees() const;
    double mois() const { return annees() * 12.0; }
};

struct LigneStatistique {
    QString nom;
    qint64 debit = 0;       // cents
    qint64 credit = 0;      // cents
    qint64 budget = 0;      // cents; 0 shows as an empty cell
    bool autresCodes = false; // the row of the operations of no known category
    bool total = false;       // the total row
};

struct Statistiques {
    // Whether the tables are filled: false for an account without operations
    // and for a refused period.
    bool acceptee = false;
    // The period holds no operation (a start after the end included): the
    // window says "Les dates de debut et fin de recherche sont illogiques".
    bool periodeRefusee = false;
    // 1-based rows of the account list: the operations of the period are
    // exactly the rows indexDebut..indexFin once accepted (indexDebut <=
    // indexFin in either date order).
    qint32 indexDebut = 0;
    qint32 indexFin = 0;
    qint64 totalDebit = 0;  // cents
    qint64 totalCredit = 0; // cents
    // One row per entry of gCategories in their order, then the other-codes
    // row (mDialogs.AutresCodes), then the total row (mDialogs.Total).
    QList<LigneStatistique> categories;
    // One row per entry of gNatures, in their order.
    QList<LigneStatistique> natures;
};

// The statistics of the account for the period, with the settings' category
// and nature lists (the leading gNbCategories / gNbNatures entries) and the
// account's budget lines.
Statistiques CalculeStatistiques(Compte &compte, const PeriodeStatistiques &periode);

// The budget of a period for one budget line's amounts ("150,50", "150.50",
// " " or ""): monthly × months + annual × years, in cents.
qint64 BudgetPeriode(const QString &mensuel, const QString &annuel, const PeriodeStatistiques &periode);

// Whether a nature cell holds a number (a cheque carries its number there):
// an optional sign, digits, at most one "." or ",", surrounding spaces.
bool EstNumerique(QStringView texte);
