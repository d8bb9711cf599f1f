/*
 * Computes the statistics of an account over a period: totals, sums per category and per nature,
 * and each category's budget scaled to the period's length. The period's texts become yyyymmdd
 * keys. CalculeStatistiques first refuses a period that no row in its index range falls in. It
 * then lays out the category and nature rows and fills the budgets. Finally it walks the rows,
 * adding each debit and credit with saturating sums to every row whose name equals the cell text,
 * ignoring case. Matches are cached per distinct text and per text reference of the operations
 * table.
 */
#include "statistiques.h"

#include <QDate>
#include <QHash>

#include <cmath>
#include <limits>
#include <vector>

#include "compte.h"
#include "mdialogs.h"
#include "reglages.h"
#include "routines.h"
#include "routines_textes.h"

namespace {

qint32 cle(const QString &jour, const QString &mois, const QString &annee)
{
    // Dates become integers that order like the dates: day "5", month "3", year "2024" give
    // 20240305. A value outside qint32, or NaN (which fails both comparisons), becomes 0.
    const double v = Val(annee) * 10000.0 + Val(mois) * 100.0 + Val(jour);
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return qint32(v);
}

// Sums of absurd amounts from a damaged file stop at the ends instead of
// wrapping round.
void ajoute(qint64 &somme, qint64 montant)
{
    // On overflow the wrapped sum is replaced by the end the amount pushed toward: a positive
    // amount clamps to the maximum, any other to the minimum.
    if (__builtin_add_overflow(somme, montant, &somme))
        somme = montant > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

bool egaux(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Which rows of a name list a cell text is counted on: every entry equal to
// it, ignoring case. Most cells repeat a few texts, so each distinct text is
// matched once.
class Correspondances
{
public:
    explicit Correspondances(const QStringList &noms) : m_noms(noms) {}
    // A text that matches no name is cached too, as an empty list, so it is never scanned again. A
    // text equal to two names returns both rows.
    const QList<int> &lignes(const QString &texte)
    {
        auto it = m_cache.constFind(texte);
        if (it != m_cache.constEnd())
            return *it;
        QList<int> r;
        for (int j = 0; j < m_noms.size(); ++j)
            if (egaux(texte, m_noms.at(j)))
                r.append(j);
        return *m_cache.insert(texte, r);
    }

private:
    QStringList m_noms;
    QHash<QString, QList<int>> m_cache;
};

QStringList premiers(const QStringList &liste, qint32 nb)
{
    // nb is clamped to 0..size: a negative count gives an empty list, a larger one the whole list.
    return liste.mid(0, qBound(0, int(nb), int(liste.size())));
}

} // namespace

PeriodeStatistiques PeriodeStatistiques::courante()
{
    return {gStatJourDebut, gStatMoisDebut, gStatAnneeDebut, gStatJourFin, gStatMoisFin, gStatAnneeFin};
}

qint32 PeriodeStatistiques::cleDebut() const { return cle(jourDebut, moisDebut, anneeDebut); }
qint32 PeriodeStatistiques::cleFin() const { return cle(jourFin, moisFin, anneeFin); }

double PeriodeStatistiques::annees() const
{
    auto date = [](const QString &j, const QString &m, const QString &a) {
        const double jj = Val(j), mm = Val(m), aa = Val(a);
        // The bound keeps the int casts in range. A date QDate rejects, such as 30 February, makes
        // the length 0.
        if (!(std::abs(jj) < 1e6 && std::abs(mm) < 1e6 && std::abs(aa) < 1e6))
            return QDate();
        return QDate(int(aa), int(mm), int(jj));
    };
    const QDate d = date(jourDebut, moisDebut, anneeDebut);
    const QDate f = date(jourFin, moisFin, anneeFin);
    if (!d.isValid() || !f.isValid())
        return 0.0;
    const double secondes = double(d.daysTo(f)) * 86400.0;
    // This comes down to days / 365: 1 January to 31 December 2023 is 364 days, about 0.997 years.
    // An end before the start gives a negative length.
    return secondes / 60.0 / 60.0 / 24.0 / 365.0;
}

qint64 BudgetPeriode(const QString &mensuel, const QString &annuel, const PeriodeStatistiques &periode)
{
    const double annees = periode.annees();
    const double mois = annees * 12.0;
    const double b = ConvertitMontant(mensuel) * mois + annees * ConvertitMontant(annuel);
    // With 0.997 years and a monthly 100, that is about 11.97 months and 1196.7. The 9e16 bound
    // keeps the amount times 100 cents below qint64's maximum of about 9.22e18. Past it, or when
    // not finite, the budget is 0.
    if (!std::isfinite(b) || std::abs(b) > 9.0e16)
        return 0;
    return CentimesDeDouble(b);
}

bool EstNumerique(QStringView t)
{
    // Takes an optional sign and digits with at most one "." or ",". "-12,5" passes. "1.2.3", "+"
    // and "" do not, since at least one digit is needed.
    t = t.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    bool chiffre = false;
    bool marque = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            chiffre = true;
        else if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && !marque)
            marque = true;
        else
            return false;
    }
    return chiffre;
}

Statistiques CalculeStatistiques(Compte &compte, const PeriodeStatistiques &p)
{
    Statistiques s;
    ModeleOperations &L = compte.ListOperation;
    const qint32 n = L.nbLignes();
    if (n == 0)
        return s;

    s.indexDebut = compte.CalIndexDebut(p.jourDebut, p.moisDebut, p.anneeDebut);
    s.indexFin = compte.CalIndexFin(p.jourFin, p.moisFin, p.anneeFin);
    const qint32 debut = p.cleDebut();
    const qint32 fin = p.cleFin();
    auto dansPeriode = [&](int row) {
        const qint32 k = L.cleDate(row);
        return k >= debut && k <= fin;
    };
    {
        // Row indices are 1-based. The period is refused when no row between the two indices,
        // clamped to 1..n, has a key inside it.
        const qint32 a = qBound(1, qMin(s.indexDebut, s.indexFin), int(n));
        const qint32 b = qBound(1, qMax(s.indexDebut, s.indexFin), int(n));
        bool une = false;
        for (qint32 r = a; r <= b && !une; ++r)
            une = dansPeriode(r - 1);
        if (!une) {
            s.periodeRefusee = true;
            return s;
        }
    }
    s.acceptee = true;

    const QStringList categories = premiers(gCategories, gNbCategories);
    const QStringList natures = premiers(gNatures, gNbNatures);
    for (const QString &c : categories)
        s.categories.append({c});
    // The rows are the listed categories, then the others row at index categories.size(), then the
    // total row last, which the end of the computation fills.
    LigneStatistique autres{mDialogs::AutresCodes()};
    autres.autresCodes = true;
    s.categories.append(autres);
    LigneStatistique total{mDialogs::Total()};
    total.total = true;
    s.categories.append(total);

    const QString cheque = routines::nature00();
    int ligneCheque = 0;
    // The loop keeps the last nature equal to the cheque's name. When none matches, cheques are
    // counted on row 0.
    for (int j = 0; j < natures.size(); ++j) {
        s.natures.append({natures.at(j)});
        if (egaux(natures.at(j), cheque))
            ligneCheque = j;
    }

    // Budget of the period: every line is tried on every row, so that a
    // category named twice gets it on both rows and a later line wins.
    for (int b = 0; b < qMin(int(compte.NbBudget), int(compte.ListeBudget.size())); ++b) {
        const QStringList champs = compte.ListeBudget.at(b).split(QLatin1Char('\t'));
        const qint64 montant = BudgetPeriode(champs.value(1), champs.value(2), p);
        for (LigneStatistique &l : s.categories)
            if (egaux(champs.value(0), l.nom))
                l.budget = montant;
    }

    // The loop below runs upward from indexDebut to indexFin, and for TriListOperation -1 the two
    // are exchanged first. For 1, the end steps back one row when that row's date lies past the
    // period.
    if (compte.TriListOperation == -1) {
        std::swap(s.indexDebut, s.indexFin);
    } else if (compte.TriListOperation == 1 && s.indexFin >= 1 && s.indexFin <= n
               && L.cleDate(s.indexFin - 1) > fin) {
        --s.indexFin;
    }
    s.indexDebut = qBound(1, s.indexDebut, int(n));
    s.indexFin = qBound(1, s.indexFin, int(n));

    // Everything below reads the rows as numbers and text references: the
    // marks once for the whole computation, and each distinct text of the
    // category and nature columns matched once, found again by its
    // reference. Cells whose text is kept aside go through the texts.
    const TableOperations &T = L.table();
    Correspondances parCategorie(categories);
    Correspondances parNature(natures);
    const int rangAutres = int(categories.size());
    std::vector<QList<int>> listes;
    // Per reference: 0 not met yet, else 1 + the index of its list of rows
    // in `listes`, or kCheque for a nature counted on the cheque row.
    constexpr qint32 kCheque = -1;
    // Both vectors are indexed by text reference and share the one listes store. kCheque, which is
    // -1, cannot clash with 0 or with 1 + an index.
    std::vector<qint32> categorieDeRef(T.textes().size(), 0);
    std::vector<qint32> natureDeRef(T.textes().size(), 0);
    const auto liste = [&listes](const QList<int> &l) {
        listes.push_back(l);
        return qint32(listes.size());
    };
    const auto porte = [](LigneStatistique &l, qint64 debit, qint64 credit) {
        ajoute(l.debit, debit);
        ajoute(l.credit, credit);
    };
    for (qint32 r = s.indexDebut; r <= s.indexFin; ++r) {
        const int t = L.indexTable(r - 1);
        const TableOperations::Ligne &op = T.at(t);
        // The index range only bounds the walk: each row's key is still checked, and rows outside
        // the period add to nothing.
        if (op.cle < debut || op.cle > fin)
            continue;
        const qint64 debit = op.debit;
        const qint64 credit = op.credit;
        ajoute(s.totalDebit, debit);
        ajoute(s.totalCredit, credit);

        const QList<int> *cats;
        if (TableOperations::estACote(op, ModeleOperations::ColCategorie)) {
            cats = &parCategorie.lignes(T.aCote(t, ModeleOperations::ColCategorie));
        } else {
            qint32 &k = categorieDeRef[op.categorie];
            // The first row with a given reference pushes its matching rows into listes and stores
            // 1 + their index, say 1. Later rows with that reference reuse listes[0] without
            // matching again.
            if (k == 0)
                k = liste(parCategorie.lignes(T.textes()[op.categorie]));
            cats = &listes[size_t(k - 1)];
        }
        // A text matching no category goes on the others row. One matching two names is added to
        // both, so category sums can exceed the total.
        if (cats->isEmpty())
            porte(s.categories[rangAutres], debit, credit);
        for (int j : *cats)
            porte(s.categories[j], debit, credit);

        const QList<int> *nats = nullptr;
        bool surCheque = false;
        if (TableOperations::estACote(op, ModeleOperations::ColNature)) {
            const QString &texte = T.aCote(t, ModeleOperations::ColNature);
            // A nature that reads as a number counts on the cheque row, whether its text is kept
            // aside or held as a reference. A number kept as such needs no reading.
            surCheque = EstNumerique(texte);
            if (!surCheque)
                nats = &parNature.lignes(texte);
        } else if (TableOperations::estNombre(op.nature)) {
            // A number kept as such: digits only.
            surCheque = true;
        } else {
            qint32 &k = natureDeRef[op.nature];
            if (k == 0) {
                const QString &texte = T.textes()[op.nature];
                k = EstNumerique(texte) ? kCheque : liste(parNature.lignes(texte));
            }
            surCheque = k == kCheque;
            if (!surCheque)
                nats = &listes[size_t(k - 1)];
        }
        if (surCheque) {
            // With no natures listed, cheque amounts land on no nature row. nats is nullptr only
            // on this path, which continues before nats is read.
            if (!s.natures.isEmpty())
                porte(s.natures[ligneCheque], debit, credit);
            continue;
        }
        // A nature matching no name adds to no row: unlike categories, natures have no others row.
        for (int j : *nats)
            porte(s.natures[j], debit, credit);
    }
    // The total row takes the period's totals. Matched category indices never reach it, so these
    // are its only amounts.
    s.categories.last().debit = s.totalDebit;
    s.categories.last().credit = s.totalCredit;
    return s;
}
