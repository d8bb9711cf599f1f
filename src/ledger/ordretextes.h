#pragma once
#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

#include "textestable.h"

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
// `textes` as the table held them and each one's place in that order in
// `places`; texts whose places have the same number in `classes` collate
// equal; `langue` names the locale it was made for. No collation key is
// kept: an account whose every libellé differs would hold one per operation.
struct OrdreTable {
    QString langue;
    TextesTable textes;
    std::vector<int> places;
    std::vector<int> classes; // by place
};
// Made on several threads at once when there are many texts. Work begun
// ahead for a window that closes is not waited for: once `abandon` is set,
// the threads stop within a few hundred keys or a few thousand comparisons
// and nothing is returned. `enAvance`: work ahead, which nobody waits for;
// its threads give way to every other (a window waiting for the order
// never waits for threads of a lower priority than its own).
std::optional<OrdreTable> ordonneTable(TextesTable textes, const QLocale &locale,
                                       const std::atomic<bool> *abandon = nullptr, bool enAvance = false);

// What became of the orderings made on other threads, for whoever watches
// them (the tests): begun, made to their end, abandoned. While `retenues`
// is set, an ordering waits before its first comparison (an abandon still
// stops it there).
struct SuiviOrdres {
    std::atomic<int> commencees{0};
    std::atomic<int> finies{0};
    std::atomic<int> abandonnees{0};
    std::atomic<bool> retenues{false};
};
SuiviOrdres &suiviOrdres();

// The indexes of `textes` in that order (collation, then plain order), from
// the place in an OrdreTable of those that have one (places[k] >= 0, below
// nbPlaces); the others are compared by `coll`.
// Puts `connus` (indexes k whose places[k], below nbPlaces, are all
// different) in the order of their places.
void rangeSelonPlaces(std::vector<int> &connus, const std::vector<int> &places, size_t nbPlaces);
std::vector<int> ordonneSelonPlaces(const QStringList &textes, const QCollator &coll, const std::vector<int> &places,
                                    size_t nbPlaces);
