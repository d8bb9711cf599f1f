#pragma once
// The operation list's row painter, shared by the account window's building
// (which installs it) and its activation (which hands it the grid settings).

#include "champsmontants.h"
#include "fenetre1.h"
#include "textecellule.h"

#include <QPainter>

// Draws the operation list's rows: background colours for unselected rows,
// red text for rows ticked since the account was opened, amounts on the
// right, and the grid lines of the settings.
class DelegueOperations : public DelegueCellule {
public:
    explicit DelegueOperations(Fenetre1 *f) : DelegueCellule(f), m_f(f) {}
    bool lignesH = false;
    bool lignesV = false;

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &index) const override
    {
        DelegueCellule::initStyleOption(o, index);
        const int row = index.row();
        if (!(o->state & QStyle::State_Selected)) {
            const int fond = m_f->ListOperation_CellBackgroundPaint(row);
            if (fond >= 0)
                o->backgroundBrush = QColor::fromRgb(QRgb(0xFF000000u | quint32(fond)));
            const int texte = m_f->ListOperation_CellTextPaint(row);
            if (texte >= 0)
                o->palette.setColor(QPalette::Text, QColor::fromRgb(QRgb(0xFF000000u | quint32(texte))));
        }
        const int col = index.column();
        if (col >= 5 && col <= 7)
            o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        else
            o->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        const int col = index.column();
        if (col >= 5 && col <= 7) {
            o.rect.adjust(0, 0, -4, 0);
            // A figure wider than its column (a balance summed from a large
            // file) is drawn in a narrower face rather than cut.
            montantEntierDansLaCellule(o, index.data().toString());
        }
        DelegueCellule::paint(p, o, index);
        if (lignesH || lignesV) {
            p->save();
            QPen pen(QColor(160, 160, 160));
            pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            const QRect r = option.rect;
            if (lignesH)
                p->drawLine(r.bottomLeft(), r.bottomRight());
            if (lignesV)
                p->drawLine(r.topRight(), r.bottomRight());
            p->restore();
        }
    }

private:
    Fenetre1 *m_f;
};
