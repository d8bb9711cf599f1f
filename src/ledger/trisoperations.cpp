#include "modeleoperations.h"
#include "ordretextes.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "formescellules.h"

using namespace FormesCellules;

OrdreTextes ordonneTextes(const QStringList &textes)
{
    OrdreTextes r;
    QCollator coll{QLocale()};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    r.cles.reserve(textes.size());
    for (const QString &t : textes)
        r.cles.push_back(coll.sortKey(t));
    r.ordre.resize(textes.size());
    for (size_t i = 0; i < r.ordre.size(); ++i)
        r.ordre[i] = int(i);
    std::sort(r.ordre.begin(), r.ordre.end(), [&](int a, int b) {
        const int c = r.cles[a].compare(r.cles[b]);
        if (c != 0)
            return c < 0;
        return textes.at(a) < textes.at(b);
    });
    return r;
}

// --- Sorts of the operation list --------------------------------------------

void ModeleOperations::prepareTris() const
{
    for (int col : {int(ColNature), int(ColDescription), int(ColCategorie)})
        (void)rangsColonne(col);
}

// Collation ranks of the texts of a text column, row by row (list order).
// Each distinct text gets its rank once; the collation keys of the texts
// stay known until the locale changes.
std::vector<int> ModeleOperations::rangsColonne(int col) const
{
    const int n = nbLignes();
    const TableOperations &T = table_;
    // Distinct texts of the column: the table's references and texts kept
    // aside, each given an index into `textes`; natures kept as numbers
    // (cheque numbers, often one per cheque) apart in `nombres`, their
    // index written -1 - j.
    QStringList textes;
    std::vector<quint32> nombres;
    std::vector<int> parRef(T.textes().size(), -1);
    QHash<quint32, int> parNombre;
    QHash<QString, int> parTexte;
    std::vector<int> id(static_cast<size_t>(n));
    int marques[4] = {-1, -1, -1, -1};
    for (int i = 0; i < n; ++i) {
        const int t = ordre_[size_t(i)];
        const TableOperations::Ligne &l = T.at(t);
        int k;
        if (TableOperations::estACote(l, col)) {
            const QString &s = T.aCote(t, col);
            auto it = parTexte.constFind(s);
            if (it == parTexte.constEnd()) {
                it = parTexte.insert(s, int(textes.size()));
                textes.append(s);
            }
            k = it.value();
        } else if (col == ColPointage) {
            int &m = marques[l.marque];
            if (m < 0) {
                m = int(textes.size());
                textes.append(marqueTexte(l.marque));
            }
            k = m;
        } else {
            const quint32 r = col == ColNature ? l.nature
                              : col == ColDescription ? l.libelle : l.categorie;
            if (TableOperations::estNombre(r)) {
                auto it = parNombre.constFind(r);
                if (it == parNombre.constEnd()) {
                    it = parNombre.insert(r, -1 - int(nombres.size()));
                    nombres.push_back(r);
                }
                k = it.value();
            } else {
                int &m = parRef[r];
                if (m < 0) {
                    m = int(textes.size());
                    textes.append(T.textes()[r]);
                }
                k = m;
            }
        }
        id[size_t(i)] = k;
    }
    const QString langue = QLocale().bcp47Name();
    if (langue != langueCles_) {
        cles_.clear();
        langueCles_ = langue;
    }
    QCollator coll{QLocale()};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    // The texts in collation order, then plain order.
    std::vector<int> ordre(size_t(textes.size()));
    std::vector<const QCollatorSortKey *> cles(size_t(textes.size()));
    for (qsizetype k = 0; k < textes.size(); ++k) {
        auto it = cles_.find(textes.at(k));
        if (it == cles_.end())
            it = cles_.emplace(textes.at(k), coll.sortKey(textes.at(k))).first;
        cles[size_t(k)] = &it->second;
        ordre[size_t(k)] = int(k);
    }
    std::sort(ordre.begin(), ordre.end(), [&](int a, int b) {
        const int c = cles[size_t(a)]->compare(*cles[size_t(b)]);
        if (c != 0)
            return c < 0;
        return textes.at(a) < textes.at(b);
    });
    // Texts of ASCII digits collate digit by digit, as plain order has
    // them: the numbers need no collation key (there may be one per
    // operation), only a place among the other texts.
    std::vector<int> ordreNombres(nombres.size());
    {
        std::vector<quint64> lexique(nombres.size());
        for (size_t j = 0; j < nombres.size(); ++j) {
            // Up to eight digits, each one more than its value, then zeros:
            // a shorter text before the longer ones it begins.
            const int chiffres = TableOperations::chiffresNombre(nombres[j]);
            quint32 v = TableOperations::valeurNombre(nombres[j]);
            quint64 cle = 0, poids = 1;
            for (int c = 7; c >= 0; --c, poids *= 11) {
                if (c < chiffres) {
                    cle += (quint64(v % 10) + 1) * poids;
                    v /= 10;
                }
            }
            lexique[j] = cle;
            ordreNombres[j] = int(j);
        }
        std::sort(ordreNombres.begin(), ordreNombres.end(),
                  [&](int a, int b) { return lexique[size_t(a)] < lexique[size_t(b)]; });
    }
    // Both lists merged: each other text goes before the first number that
    // is not before it (ordered as above: collation, then plain order).
    // An entry is an index into textes, or -1 - j for nombres[j].
    const auto texteDe = [&](int e) { return e >= 0 ? textes.at(e) : T.texteDeRef(nombres[size_t(-1 - e)]); };
    std::vector<int> fusion;
    fusion.reserve(ordre.size() + ordreNombres.size());
    auto prochain = ordreNombres.begin();
    for (int k : ordre) {
        const QString &t = textes.at(k);
        const auto fin = std::partition_point(prochain, ordreNombres.end(), [&](int jj) {
            const QString d = T.texteDeRef(nombres[size_t(jj)]);
            const int c = coll.compare(d, t);
            return c != 0 ? c < 0 : d < t;
        });
        for (; prochain != fin; ++prochain)
            fusion.push_back(-1 - *prochain);
        fusion.push_back(k);
    }
    for (; prochain != ordreNombres.end(); ++prochain)
        fusion.push_back(-1 - *prochain);
    // Equal texts (a number and the same text kept aside, say) share one
    // rank; two numbers are never equal.
    std::vector<int> rang(size_t(textes.size())), rangNombre(nombres.size());
    const auto rangDe = [&](int e) -> int & { return e >= 0 ? rang[size_t(e)] : rangNombre[size_t(-1 - e)]; };
    for (size_t r = 0; r < fusion.size(); ++r) {
        const int e = fusion[r];
        const bool egal = r > 0 && (e >= 0 || fusion[r - 1] >= 0) && texteDe(e) == texteDe(fusion[r - 1]);
        rangDe(e) = egal ? rangDe(fusion[r - 1]) : int(r);
    }
    for (int &k : id)
        k = k >= 0 ? rang[size_t(k)] : rangNombre[size_t(-1 - k)];
    return id;
}

void ModeleOperations::setColonneTriee(int col)
{
    if (col == colonneTriee_)
        return;
    colonneTriee_ = col;
    emit triChange();
}

void ModeleOperations::trie(int col, int direction)
{
    if (col < 0 || col >= kNbColonnes)
        return;
    colonneTriee_ = col;
    directions_[col] = direction < 0 ? -1 : 1;
    const int n = nbLignes();
    if (n < 2)
        return;
    if (col >= ColDebit && col <= ColSolde)
        assureMarques();

    // Keys are copied into one compact array before sorting: comparing
    // through the rows themselves would touch memory all over the table.
    // Equal keys are ordered by their former place, so the sort keeps rows
    // with equal keys in their order. Only the list's order moves.
    auto trieCles = [&](auto cleDe) {
        using Cle = decltype(cleDe(0));
        // Already in order (an account just read, a second click on the
        // same header): nothing to build or move.
        {
            int i = 1;
            for (Cle avant = cleDe(0); i < n; ++i) {
                Cle cle = cleDe(i);
                if (direction < 0 ? avant < cle : cle < avant)
                    break;
                avant = std::move(cle);
            }
            if (i == n)
                return;
        }
        // The sort's working space lives only while it sorts: kept between
        // sorts it would hold more memory per operation than the rows
        // themselves. Large ones come in large pages, quick to get.
        Ordre ancienne(static_cast<size_t>(n));
        // The keys are read once, in list order, into one compact array:
        // after a first sort the list order no longer follows the table, and
        // reading keys through it again and again would wander all over it.
        std::vector<ElementTri, AllocateurGrandsBlocs<ElementTri>> elements(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const auto c = cleDe(i);
            if constexpr (std::is_same_v<decltype(c), const std::pair<qint32, double>>)
                // A rank that is not a number would break the order's rules.
                elements[size_t(i)] = {c.first, std::isnan(c.second) ? 0.0 : c.second, i};
            else
                elements[size_t(i)] = {qint64(c), 0.0, i};
        }
        bool classee = false;
        if constexpr (std::is_integral_v<Cle>) {
            // Ranks of texts and amounts in cents span few values with many
            // rows each: counting them sorts in two passes and keeps rows of
            // equal key in their former order, as the comparison sort below
            // does. A wide span (absurd amounts) goes to that sort.
            qint64 bas = elements[0].cle, haut = bas;
            for (const ElementTri &e : elements) {
                bas = std::min(bas, e.cle);
                haut = std::max(haut, e.cle);
            }
            const quint64 etendue = quint64(haut) - quint64(bas);
            if (etendue <= quint64(std::max(n, 1 << 16))) {
                std::vector<int> places(size_t(etendue) + 2, 0);
                const auto caseDe = [&](int i) {
                    const size_t k = size_t(quint64(elements[size_t(i)].cle) - quint64(bas));
                    return direction < 0 ? size_t(etendue) - k : k;
                };
                for (int i = 0; i < n; ++i)
                    ++places[caseDe(i) + 1];
                for (size_t k = 1; k < places.size(); ++k)
                    places[k] += places[k - 1];
                for (int i = 0; i < n; ++i)
                    ancienne[size_t(places[caseDe(i)]++)] = i;
                classee = true;
            }
        }
        if (!classee) {
            const auto cleAvant = [direction](const ElementTri &a, const ElementTri &b) {
                if (direction < 0)
                    return b.cle < a.cle || (b.cle == a.cle && b.cle2 < a.cle2);
                return a.cle < b.cle || (a.cle == b.cle && a.cle2 < b.cle2);
            };
            const auto estAvant = [&cleAvant](const ElementTri &a, const ElementTri &b) {
                if (cleAvant(a, b))
                    return true;
                return !cleAvant(b, a) && a.index < b.index;
            };
            // A click that only turns the order round (the usual one on the
            // date): when no key is before the one above it, the sort is
            // the runs of equal keys taken from the last to the first, each
            // run keeping its order.
            if (std::adjacent_find(elements.begin(), elements.end(), cleAvant) == elements.end()) {
                size_t ecrit = 0;
                for (int fin = n; fin > 0;) {
                    int debut = fin - 1;
                    while (debut > 0 && !cleAvant(elements[size_t(debut)], elements[size_t(debut - 1)]))
                        --debut;
                    for (int k = debut; k < fin; ++k)
                        ancienne[ecrit++] = elements[size_t(k)].index;
                    fin = debut;
                }
            } else {
                std::sort(elements.begin(), elements.end(), estAvant);
                for (int i = 0; i < n; ++i)
                    ancienne[size_t(i)] = elements[size_t(i)].index;
            }
        }
        Ordre nouvelOrdre(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            nouvelOrdre[size_t(i)] = ordre_[size_t(ancienne[size_t(i)])];
        appliqueOrdre(std::move(nouvelOrdre), ancienne);
    };

    const TableOperations &T = table_;
    const auto L = [&](int i) -> const TableOperations::Ligne & { return T.at(ordre_[size_t(i)]); };
    switch (col) {
    case ColDate:
        trieCles([&](int i) {
            return std::pair<qint32, double>(L(i).cle, T.numOrdre(ordre_[size_t(i)]));
        });
        break;
    case ColDebit:
        trieCles([&](int i) { return L(i).debit; });
        break;
    case ColCredit:
        trieCles([&](int i) { return L(i).credit; });
        break;
    case ColSolde:
        trieCles([&](int i) { return L(i).solde; });
        break;
    case ColNumOrdre: {
        QStringList liste;
        liste.reserve(n);
        for (int i = 0; i < n; ++i)
            liste.append(T.texte(ordre_[size_t(i)], col));
        const OrdreTextes o = ordonneTextes(liste);
        std::vector<int> rangs(static_cast<size_t>(n));
        for (size_t r = 0; r < o.ordre.size(); ++r)
            rangs[size_t(o.ordre[r])] = r > 0 && liste.at(o.ordre[r]) == liste.at(o.ordre[r - 1])
                                            ? rangs[size_t(o.ordre[r - 1])]
                                            : int(r);
        trieCles([&](int i) { return rangs[size_t(i)]; });
        break;
    }
    default: {
        const std::vector<int> rangs = rangsColonne(col);
        trieCles([&](int i) { return rangs[size_t(i)]; });
        break;
    }
    }
}
