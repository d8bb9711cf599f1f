#pragma once
// Cells of the statistics lists (statistics tables, category detail, budget).
//
// Amount columns: the texts stand on their decimal mark, a fixed distance
// left of the column's right edge, so that amounts of any length line up,
// and are never cut (DelegueMontant, the painter of every amount).
//
// Every column: no cell looks current (the style's focus frame) while
// nothing is selected, and an optional fill per row (stripes), its text in a
// colour that stands out on it, that selected rows leave to the selection's
// own look.
#include "champsmontants.h"

#include <functional>

class DelegueDecimalStat : public DelegueMontant
{
public:
    // decalage: where the mark's right edge stands, from the cell's right
    // edge (negative). A text column (not aligned on its mark) is made with
    // colonneTexte().
    explicit DelegueDecimalStat(int decalage, QObject *parent = nullptr);
    static DelegueDecimalStat *colonneTexte(QObject *parent = nullptr);

    // The fill of a row that is not selected, 0xRRGGBB, or -1 for none.
    std::function<int(int row)> fond;
    // The text shown for a cell's own, when the model keeps another form of
    // it (a stored amount shown in the display form); empty: as it is.
    std::function<QString(const QString &texte)> affichage;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    bool estMontant(const QModelIndex &) const override { return m_decimal; }

private:
    bool m_decimal = true;
};
