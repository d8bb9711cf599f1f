#pragma once
// The figures of the budget window and of the category detail, without any
// window:
//  - budget lines (category, monthly amount, annual amount joined by tabs)
//    and the cleaning of the amounts typed for them;
//  - the thirteen months up to the current one, the category's totals since
//    the first day of the first of them, its sums per month, the monthly
//    objective and the geometry of the graph drawn from them;
//  - the operations of one category over the statistics period, with their
//    totals.
// Amounts are summed in whole cents from the cached cents of the operation
// list, so totals are exact whatever the number of operations.

#include <QDate>
#include <QList>
#include <QString>
#include <array>

class ModeleOperations;

namespace Budget {

// ---- Budget lines ---------------------------------------------------------------
struct LigneBudget {
    QString categorie;
    QString mensuel;
    QString annuel;
};
// Splits a stored line at its tabs; a missing field reads as "".
LigneBudget litLigne(const QString &ligne);
// Joins the three fields with tabs. A tab, CR or LF inside a field becomes a
// space, so that the line always reads back as the same three fields.
QString ecritLigne(const QString &categorie, const QString &mensuel, const QString &annuel);
// The text kept for an amount typed in the budget window. Tabs and line
// breaks (a pasted cell) are blanks first, so that "12<tab>50" is checked as
// "12 50": 1250, as it is stored and as the statistics read it. Then the
// amount check's cleaned text when it accepts it, else the text as typed
// (and `refuse` is set, for the beep); " " when it reads as zero.
QString montantSaisi(const QString &tape, bool *refuse = nullptr);
// The longest amount the window keeps: what its 100-point field shows whole
// and the statistics tables show whole once summed over a period
// ("-99 999 999,99"): at most 8 digits before the decimal mark, 12
// characters in all.
inline constexpr int kChiffresEntiersMax = 8;
inline constexpr int kLongueurMax = 12;
// True when the text montantSaisi keeps for `tape` passes those limits: the
// window then keeps nothing and says so.
bool montantTropLong(const QString &tape);
// The display form, under the current locale's marks, of a stored amount:
// as it is read (whatever its decimal mark, as the statistics read it), not
// as it was typed. Blank for a zero; a text holding no figure at all (kept
// as typed, and read as 0) is shown as it is.
QString montantAffiche(const QString &stocke);
// The monthly objective: the annual amount / 12 + the monthly amount, both
// read whatever their decimal mark; texts that hold no number read as 0.
double objectif(const QString &mensuel, const QString &annuel);

// ---- The thirteen months ----------------------------------------------------------
inline constexpr int kNbMois = 13;
struct Mois {
    int mois = 0;   // 1..12
    int annee = 0;
};
// Slot 0 is the current month of the previous year, slot 12 the current month.
std::array<Mois, kNbMois> tableMois(const QDate &aujourdhui);
// Date key (year × 10000 + month × 100 + day) of the first day of slot 0.
qint32 cleDebut(const QDate &aujourdhui);

struct Chiffres {
    qint64 debitTotal = 0;                 // every operation dated on or after the start
    qint64 creditTotal = 0;
    std::array<qint64, kNbMois> debitMois{};   // per slot
    std::array<qint64, kNbMois> creditMois{};
};
// Walks every row of the list whatever its order: a row counts when its
// category equals `categorie` ignoring case and its date key is not below
// the first day of slot 0; later operations count in the totals only.
Chiffres calcule(const ModeleOperations &ops, const QString &categorie,
                 const std::array<Mois, kNbMois> &mois);

// ---- Graph ---------------------------------------------------------------------------
// Where everything of the graph goes on a canvas w × h pixels, y downwards.
struct Graphe {
    bool dessinable = false;   // false: no room, nothing at all is drawn
    double haut = 0;           // highest balance, at least 0 (euros)
    double bas = 0;            // lowest balance, at most 0
    double echelle = 0;        // pixels per euro; 0 draws no curve nor objective
    double pas = 0;            // pixels between two months
    int zeroY = 0;
    std::array<int, kNbMois> x{};         // month points and labels
    std::array<int, kNbMois> ySolde{};    // monthly balance (debits - credits)
    std::array<int, kNbMois> yMoyenne{};  // mean of the balances so far
    int yObjectif = 0;
};
Graphe geometrie(const Chiffres &c, int w, int h, double objectifMensuel);
// The label of a slot, "2023-3".
QString etiquetteMois(const Mois &m);

} // namespace Budget

namespace Detail {

// Operations of one category over the statistics period: the rows (0-based)
// numbered premier..dernier (1-based, both included) that exist, whose
// category equals `categorie` ignoring case and whose date key lies between
// cleDebut and cleFin, both included; in list order.
struct Selection {
    QList<int> lignes;
    qint64 debit = 0;      // cents
    qint64 credit = 0;
};
Selection selectionne(const ModeleOperations &ops, qint32 premier, qint32 dernier,
                      const QString &categorie, qint32 cleDebut, qint32 cleFin);
// Date key of day, month and year texts read as plain numbers.
qint32 cleDePeriode(const QString &jour, const QString &mois, const QString &annee);

} // namespace Detail
