#pragma once
// Amount columns of the statistics lists: the texts stand on their decimal
// mark, a fixed distance left of the column's right edge, so that amounts of
// any length line up. A text without a mark stands as if the mark followed
// its last digit.
#include <QStyledItemDelegate>

class DelegueDecimalStat : public QStyledItemDelegate
{
public:
    // decalage: where the mark stands, from the cell's right edge (negative).
    explicit DelegueDecimalStat(int decalage, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    int m_decalage;
};
