#include "dessinstat.h"

#include <QPainter>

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

void DessinPeintre::texte(int x, int baseline, const QString &t) { m_g.drawText(x, baseline, t); }
