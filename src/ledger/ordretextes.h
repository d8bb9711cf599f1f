#pragma once
#include <QCollatorSortKey>
#include <QLocale>
#include <QStringList>
#include <vector>

// The order of texts used by the list's text sorts and the libellé index:
// locale collation with letter case ignored, then plain order, so that texts
// that look alike still keep one fixed order. `ordre` lists indexes of
// `textes` in that order; `cles` holds each text's collation key.
struct OrdreTextes {
    std::vector<QCollatorSortKey> cles;
    std::vector<int> ordre;
};
OrdreTextes ordonneTextes(const QStringList &textes);

// The same order over the texts of an account's table, worked out once for
// every sort and the libellé index (see ModeleOperations::ordreTextes):
// `textes` as the table held them, each one's key in `cles` and its place in
// that order in `places`; `langue` names the locale it was made for.
struct OrdreTable {
    QString langue;
    std::vector<QString> textes;
    std::vector<QCollatorSortKey> cles;
    std::vector<int> places;
};
// Made on several threads at once when there are many texts.
OrdreTable ordonneTable(std::vector<QString> textes, const QLocale &locale);

// The indexes of `textes` in that order (collation, then plain order), from
// the place in an OrdreTable of those that have one (places[k] >= 0, below
// nbPlaces) and the keys of the others (cles[k], all of them given).
std::vector<int> ordonneSelonPlaces(const QStringList &textes, const std::vector<const QCollatorSortKey *> &cles,
                                    const std::vector<int> &places, size_t nbPlaces);
