/*
 * Computes the figures behind the budget window and the category detail: it reads and writes
 * tab-separated budget lines, cleans typed amounts, builds the thirteen month slots, sums one
 * category's debits and credits in cents, and turns those sums into pixel positions for the graph.
 * calcule and selectionne walk the operation list row by row, map each row to its table entry, and
 * ask a FiltreCategorie whether it belongs to the category. geometrie works only from the Chiffres
 * that calcule returns, so the month array passed to calcule decides which month each slot of the
 * graph shows.
 */
#include "budget.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <vector>

#include "modeles.h"
#include "routines.h"

namespace {

bool memeCategorie(const QString &a, const QString &b)
{
    // The sizes must match before the case-blind compare, so texts of different lengths are never
    // equal here.
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether the category cell of a table row is `categorie`: each distinct
// text of the table is compared once, then found by its reference, so that
// a walk over every operation compares no text (the table's marks are
// read once, by whoever hands the table in).
class FiltreCategorie
{
public:
    FiltreCategorie(const TableOperations &table, const QString &categorie)
        : table_(table), categorie_(categorie), parRef_(table.textes().size(), 0)
    {
    }
    bool operator()(qsizetype t)
    {
        const TableOperations::Ligne &l = table_.at(t);
        // A cell kept beside the line holds its own text rather than a reference, so it is
        // compared directly and never cached.
        if (TableOperations::estACote(l, ModeleOperations::ColCategorie))
            return memeCategorie(table_.aCote(t, ModeleOperations::ColCategorie), categorie_);
        // The first row with a given reference pays for the comparison; every later row sharing
        // that reference reads the cached sign instead.
        qint8 &r = parRef_[l.categorie];
        if (r == 0)
            r = memeCategorie(table_.textes()[l.categorie], categorie_) ? 1 : -1;
        return r > 0;
    }

private:
    const TableOperations &table_;
    const QString &categorie_;
    std::vector<qint8> parRef_; // 0 not compared yet, 1 the category, -1 not
};

// One conversion of a real coordinate to a whole pixel, for every point.
int entier(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Far outside any canvas: keep it within what a painter takes.
    if (v > 1e6)
        return 1000000;
    if (v < -1e6)
        return -1000000;
    // The clamps above keep the rounded value well inside int.
    return int(std::lround(v));
}

} // namespace

namespace Budget {

LigneBudget litLigne(const QString &ligne)
{
    LigneBudget l;
    // Fields after the third are ignored; value() gives an empty view for any missing index.
    const QList<QStringView> champs = QStringView(ligne).split(QLatin1Char('\t'));
    l.categorie = champs.value(0).toString();
    l.mensuel = champs.value(1).toString();
    l.annuel = champs.value(2).toString();
    return l;
}

QString ecritLigne(const QString &categorie, const QString &mensuel, const QString &annuel)
{
    return NettoieTexte(categorie) + QLatin1Char('\t') + NettoieTexte(mensuel) + QLatin1Char('\t')
           + NettoieTexte(annuel);
}

QString montantSaisi(const QString &tape, bool *refuse)
{
    QString m = NettoieTexte(tape);
    const bool accepte = VerifieMontant(m);
    if (refuse)
        *refuse = !accepte;
    // The zero test runs on the cleaned text even when the check refused it, so a refused text
    // that reads as zero is still kept as " ".
    if (CDblMontant(m) == 0)
        return QStringLiteral(" ");
    return m;
}

bool montantTropLong(const QString &tape)
{
    const QString m = montantSaisi(tape);
    if (m.size() > kLongueurMax)
        return true;
    const QChar marque = MarqueDecimale();
    int chiffres = 0;
    // Only digits before the first decimal mark count: "123456789" is 9 characters, which passes
    // the length limit, but its 9 digits exceed 8.
    for (const QChar c : m) {
        if (c == marque)
            break;
        chiffres += c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    return chiffres > kChiffresEntiersMax;
}

QString montantAffiche(const QString &stocke)
{
    // Only a zero amount falls through to the test below.
    if (const qint64 centimes = ConvertitMontantCentimes(stocke); centimes != 0)
        return FormatMontantCentimes(centimes);
    const bool chiffre = std::any_of(stocke.cbegin(), stocke.cend(), [](QChar c) { return c.isDigit(); });
    return chiffre ? QString() : stocke.trimmed();
}

double objectif(const QString &mensuel, const QString &annuel)
{
    // Example: mensuel "50" and annuel "120" give 120 / 12 + 50 = 60.
    return ConvertitMontant(annuel) / 12.0 + ConvertitMontant(mensuel);
}

std::array<Mois, kNbMois> tableMois(const QDate &aujourdhui)
{
    std::array<Mois, kNbMois> t;
    // Example: on 15 March 2024, slot 0 is {3, 2023}, slot 9 is {12, 2023}, slot 10 wraps to {1,
    // 2024} and slot 12 is {3, 2024}.
    t[0] = {aujourdhui.month(), aujourdhui.year() - 1};
    for (int k = 1; k < kNbMois; ++k) {
        t[k] = {t[k - 1].mois + 1, t[k - 1].annee};
        if (t[k].mois > 12) {
            t[k].mois = 1;
            ++t[k].annee;
        }
    }
    return t;
}

qint32 cleDebut(const QDate &aujourdhui)
{
    // Same date as above: 2023 × 10000 + 3 × 100 + 1 = 20230301, the same start that calcule
    // derives from slot 0.
    return (aujourdhui.year() - 1) * 10000 + aujourdhui.month() * 100 + 1;
}

Chiffres calcule(const ModeleOperations &ops, const QString &categorie,
                 const std::array<Mois, kNbMois> &mois)
{
    Chiffres c;
    const qint32 debut = mois[0].annee * 10000 + mois[0].mois * 100 + 1;
    // Month keys (year × 100 + month) of the slots, to find a row's slot by
    // its date key alone.
    const qint32 premierMois = mois[0].annee * 100 + mois[0].mois;
    const TableOperations &table = ops.table();
    FiltreCategorie estDeLaCategorie(table, categorie);
    for (int r = 0, n = ops.nbLignes(); r < n; ++r) {
        const int t = ops.indexTable(r);
        const TableOperations::Ligne &l = table.at(t);
        const qint32 cle = l.cle;
        if (cle < debut)
            continue;
        if (!estDeLaCategorie(t))
            continue;
        const qint64 d = l.debit;
        const qint64 cr = l.credit;
        // Debits and credits go through SoldeApres separately, each with the other side set to
        // zero, so each total is summed on its own.
        c.debitTotal = SoldeApres(c.debitTotal, -d, 0);
        c.creditTotal = SoldeApres(c.creditTotal, 0, cr);
        const qint32 m = cle / 100;
        // A row with an impossible month has already counted in the totals; it is only left out of
        // the slots.
        if (m % 100 < 1 || m % 100 > 12)
            continue;
        // Example: premierMois 202303 and key 20240115 give m = 202401, so (2024 − 2023) × 12 + (1
        // − 3) = 10. Keys past slot 12 land outside 0..12 and count in the totals only.
        const int ecart = (m / 100 - premierMois / 100) * 12 + (m % 100 - premierMois % 100);
        if (ecart >= 0 && ecart < kNbMois) {
            c.debitMois[ecart] = SoldeApres(c.debitMois[ecart], -d, 0);
            c.creditMois[ecart] = SoldeApres(c.creditMois[ecart], 0, cr);
        }
    }
    return c;
}

Graphe geometrie(const Chiffres &c, int w, int h, double objectifMensuel)
{
    Graphe g;
    // Below these there is no room between the margins: the scale would turn
    // the graph upside down (or the months would run leftwards).
    g.dessinable = h > 40 && w > 60;
    if (!g.dessinable)
        return g;
    std::array<double, kNbMois> b;
    for (int k = 0; k < kNbMois; ++k)
        b[k] = double(c.debitMois[k] - c.creditMois[k]) / 100.0;
    g.haut = b[0];
    g.bas = b[0];
    for (int k = 1; k < kNbMois; ++k) {
        if (b[k] > g.haut)
            g.haut = b[k];
        if (b[k] < g.bas)
            g.bas = b[k];
    }
    // Zero is kept inside the range, so the zero line always lies on the canvas.
    if (g.haut < 0)
        g.haut = 0;
    if (g.bas > 0)
        g.bas = 0;
    const double etendue = g.haut - g.bas;
    // When every balance is zero the range is zero and the scale falls to 0, which avoids a
    // division by zero.
    g.echelle = etendue != 0 ? double(h - 40) / etendue : 0.0;
    // Fourteen steps span the drawable width, so the thirteen points start one step in from the
    // 30-pixel left margin.
    g.pas = double(w - 60) / 14.0;
    // Example: with h = 240, haut = 100 and bas = −100, the scale is 200 / 200 = 1, so zeroY = 100
    // + 20 = 120.
    g.zeroY = entier(g.haut * g.echelle + 20.0);

    double s = b[0];
    g.x[0] = entier(30.0 + g.pas);
    g.ySolde[0] = entier(g.zeroY - b[0] * g.echelle);
    g.yMoyenne[0] = entier(g.zeroY - s * g.echelle);
    for (int k = 1; k < kNbMois; ++k) {
        s += b[k];
        g.x[k] = entier(g.x[k - 1] + g.pas);
        g.ySolde[k] = entier(g.zeroY - b[k] * g.echelle);
        // s / (k + 1) is the running mean of slots 0..k.
        g.yMoyenne[k] = entier(g.zeroY - s * g.echelle / double(k + 1));
    }
    g.yObjectif = entier(g.zeroY - g.echelle * objectifMensuel);
    return g;
}

QString etiquetteMois(const Mois &m)
{
    return QString::number(m.annee) + QLatin1Char('-') + QString::number(m.mois);
}

} // namespace Budget

namespace Detail {

Selection selectionne(const ModeleOperations &ops, qint32 premier, qint32 dernier,
                      const QString &categorie, qint32 cleDebut, qint32 cleFin)
{
    Selection s;
    // Row numbers handed earlier may no longer exist: only rows of the list
    // are ever read.
    const qint64 de = qMax<qint64>(premier, 1) - 1;
    // Both bounds are taken in 64 bits, so dernier at the qint32 minimum minus one cannot
    // overflow. An empty or inverted range leaves a below de, and the loop then reads nothing.
    const qint64 a = qMin<qint64>(dernier, ops.nbLignes()) - 1;
    const TableOperations &table = ops.table();
    FiltreCategorie estDeLaCategorie(table, categorie);
    for (qint64 r64 = de; r64 <= a; ++r64) {
        const int r = int(r64);
        const int t = ops.indexTable(r);
        const TableOperations::Ligne &l = table.at(t);
        if (l.cle < cleDebut || l.cle > cleFin)
            continue;
        if (!estDeLaCategorie(t))
            continue;
        s.lignes.append(r);
        s.debit = SoldeApres(s.debit, -l.debit, 0);
        s.credit = SoldeApres(s.credit, 0, l.credit);
    }
    return s;
}

qint32 cleDePeriode(const QString &jour, const QString &mois, const QString &annee)
{
    const double v = Val(annee) * 10000.0 + Val(mois) * 100.0 + Val(jour);
    // Values outside qint32 give 0, and so does NaN, because it fails both comparisons.
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return qint32(v);
}

} // namespace Detail
