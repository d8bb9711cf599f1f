#include "dessinstat.h"

#include <QFontMetricsF>
#include <QPainter>

#include "impression.h"

QColor DessinPeintre::couleur() const { return m_g.pen().color(); }

void DessinPeintre::setCouleur(const QColor &c)
{
    QPen p = m_g.pen();
    p.setColor(c);
    m_g.setPen(p);
}

void DessinPeintre::polygone(const QPolygon &sommets, bool plein)
{
    const QBrush avant = m_g.brush();
    m_g.setBrush(plein ? QBrush(m_g.pen().color()) : QBrush(Qt::NoBrush));
    m_g.drawPolygon(sommets);
    m_g.setBrush(avant);
}

void DessinPeintre::texte(int x, int baseline, const QString &t, bool meneurs)
{
    // A long category name ends in an ellipsis at the area's edge rather than
    // being cut mid-letter.
    const QPaintDevice *zone = m_g.device();
    if (zone && x < zone->width())
        m_g.drawText(x, baseline, Impression::TexteAjuste(QFontMetricsF(m_g.font(), zone), t, zone->width() - x - 2, meneurs));
    else
        m_g.drawText(x, baseline, t);
}
