#pragma once
#include <QCollatorSortKey>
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
