#pragma once
// The operation list's row painter, shared by the account window's building
// (which installs it) and its activation (which hands it the grid settings).

#include "champsmontants.h"
#include "encre.h"
#include "fenetre1.h"

#include <QHash>
#include <QPainter>

// Draws the operation list's rows: background colours for unselected rows,
// with text that stands out on them (black on the default white, whatever
// the theme's own text colour), red text for rows ticked since the account
// was opened (a shade of red that reads on the row's colour), amounts on the
// right, and the grid lines of the settings. The row's colour fills the whole
// of every cell, the amount cells' margin included.
class DelegueOperations : public DelegueMontant {
public:
    // The amounts end 4 pixels short of their text area.
    explicit DelegueOperations(Fenetre1 *f) : DelegueMontant(f, Ancre::Droite, -4), m_f(f) {}
    bool lignesH = false;
    bool lignesV = false;
    // How far a ticked row's text stands from its row colour at least: as far
    // as pure red from white (about 4 to 1), so that the default rows keep
    // their pure red and a smoothed letter still reads at over 3 to 1.
    static double contrasteCoche()
    {
        static const double rapport = Encre::contraste(QColor(255, 0, 0), QColor(255, 255, 255)) - 1e-9;
        return rapport;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &index) const override
    {
        DelegueMontant::initStyleOption(o, index);
        const int row = index.row();
        if (!(o->state & QStyle::State_Selected)) {
            const int fond = m_f->ListOperation_CellBackgroundPaint(row);
            const QColor c = fond >= 0 ? QColor::fromRgb(QRgb(0xFF000000u | quint32(fond)))
                                       : o->palette.color(QPalette::Base);
            if (fond >= 0) {
                o->backgroundBrush = c;
                o->palette.setColor(QPalette::Text, Encre::sur(c));
            }
            // The ticked rows' red, darkened on a light row colour (a pink
            // debit) or lightened on a dark one, so that it still reads.
            const int texte = m_f->ListOperation_CellTextPaint(row);
            if (texte >= 0)
                o->palette.setColor(QPalette::Text, encreCochee(quint32(texte), c));
        }
        const int col = index.column();
        if (col >= 5 && col <= 7)
            o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        else
            o->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }

    bool estMontant(const QModelIndex &index) const override
    {
        return index.column() >= 5 && index.column() <= 7;
    }

    void decore(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        if (!lignesH && !lignesV)
            return;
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

private:
    // The ticked rows' text colour on `fond`, worked out once per pair of
    // colours: every cell of a ticked row asks at each paint.
    QColor encreCochee(quint32 texte, const QColor &fond) const
    {
        const quint64 cle = (quint64(texte & 0xFFFFFF) << 32) | (fond.rgb() & 0xFFFFFF);
        auto it = m_encres.constFind(cle);
        if (it == m_encres.constEnd())
            it = m_encres.insert(cle, Encre::lisible(QColor::fromRgb(QRgb(0xFF000000u | texte)), fond,
                                                    contrasteCoche()));
        return it.value();
    }

    Fenetre1 *m_f;
    mutable QHash<quint64, QColor> m_encres;
};
