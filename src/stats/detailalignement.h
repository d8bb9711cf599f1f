#pragma once
// Cells of the statistics lists (statistics tables, category detail, budget).
//
// Amount columns: the texts stand on their decimal mark, a fixed distance
// left of the column's right edge, so that amounts of any length line up. A
// text without a mark stands as if the mark followed its last digit. A
// figure too wide for its cell (the sums of a large account, amounts of old
// files) is drawn in the list's face narrowed as far as needed, never cut.
//
// Every cell hands its painter a bounded text (DelegueCellule).
//
// Every column: no cell looks current (the style's focus frame) while
// nothing is selected, and an optional fill per row (stripes) that selected
// rows leave to the selection's own look.
#include "textecellule.h"

#include <functional>

class DelegueDecimalStat : public DelegueCellule
{
public:
    // decalage: where the mark's right edge stands, from the cell's right
    // edge (negative). A text column (not aligned on its mark) is made with
    // colonneTexte().
    explicit DelegueDecimalStat(int decalage, QObject *parent = nullptr);
    static DelegueDecimalStat *colonneTexte(QObject *parent = nullptr);

    // The fill of a row that is not selected, 0xRRGGBB, or -1 for none.
    std::function<int(int row)> fond;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    int decalage() const { return m_decalage; }
    // Where an amount is drawn in a cell of that rectangle: its left edge and
    // its width. A text too wide for its place on the mark is moved left
    // until it fits, then held at the cell's left edge.
    static QRect placeTexte(const QRect &cellule, const QFontMetrics &fm, const QString &texte,
                            int decalage);
    // How an amount is drawn in a cell: the face (the list's own, or that
    // face narrowed until the text fits the cell) and the text's place.
    struct Trace {
        QFont police;
        QRect place;
    };
    static Trace trace(const QRect &cellule, const QFont &police, const QString &texte, int decalage);
    // The part of a cell that amounts may use (the cell less its margins).
    static QRect zoneTexte(const QRect &cellule);
    // Where the text stands when its decimal mark is at its place, whether or
    // not that fits.
    static int xSurLaMarque(const QRect &cellule, const QFontMetrics &fm, const QString &texte,
                            int decalage);

private:
    bool m_decimal = true;
    int m_decalage;
};
