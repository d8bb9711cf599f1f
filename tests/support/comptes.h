#pragma once
// Made-up accounts for tests, benchmarks and tools, the same on every run.
// By default: n operations spread evenly over twenty years, nine in ten
// debits, a fifth ticked, one in seven paid by cheque, libellés and
// categories drawn from short lists (some accented), ranks counted within
// each day. A benchmark that needs another shape changes the fields below;
// its accounts then stay the same from one version of this file to the next,
// so that its figures can be compared.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

struct FormeCompte
{
    // n operations spread evenly over `jours` days from `debut`; or, when
    // `parJour` is set, that many a day from the day after `debut`.
    QDate debut = QDate(2005, 1, 1);
    qint64 jours = 20 * 365;
    int parJour = 0;

    // The default draws each operation's kind, amount, libellé and category
    // from a pseudo-random sequence. Otherwise they follow the regular
    // patterns below, by the operation's number i.
    bool auHasard = true;

    // Ticked when i % pointeeSur == pointeeReste (none when 0), with `marque`.
    int pointeeSur = 5;
    int pointeeReste = 0;
    QString marque = QStringLiteral("x");
    // A credit when i % creditSur == 0 (none when 0), else a debit.
    int creditSur = 10;
    // Cheque number 1000000 + i when i % chequeSur == 0 (none when 0), else
    // nature(i), "Carte" when not given.
    int chequeSur = 5;
    std::function<QString(int)> nature;
    // libelle with i % libelles for %1.
    QString libelle = QStringLiteral("Libellé %1");
    int libelles = 10000;
    // "Divers" when not given.
    std::function<QString(int)> categorie;
    // The amount's text for operation i, debit or credit; when not given
    // "<1 + i % 997>,<10 + i % 90>" whatever the locale.
    std::function<QString(int i, bool credit)> montant;

    enum class Rangs {
        DansLeJour,   // 1, 2, 3... within each day
        UnADeuxTrois, // 1 + i % 3
        Un,           // always 1
        Aucun         // no rank cell: seven cells a row
    };
    Rangs rangs = Rangs::DansLeJour;
};

// The operation list's rows: tick, date, nature, libellé, category, debit,
// credit, balance (empty), rank; in date order. Amounts drawn at random are
// written by FormatMontantCentimes under the default locale.
QList<QStringList> operationsGenerees(int n, const FormeCompte &forme = {});

// An account shape for the figures by category and nature: categories and
// natures written in several letter cases, some no list knows, some empty;
// natures that read as numbers ("12,5", " 42 ") beside cheque numbers; a few
// amounts written with a plain space for grouping (kept as typed). Lists to
// compare them with: kCategoriesVariees, kNaturesVariees.
FormeCompte formeTextesVaries();
extern const QStringList kCategoriesVariees;
extern const QStringList kNaturesVariees;
