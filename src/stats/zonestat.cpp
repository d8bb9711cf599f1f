/*
 * Paints the backdrop, tiled or stretched, then lets `peint` draw over it; a press asks `appui`
 * whether the area is held, and only while it is held does a left-button drag reach `glisse`.
 */
#include "zonestat.h"

#include <QMouseEvent>
#include <QPainter>

void ZoneStat::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    if (!fond.isNull()) {
        if (etire)
            g.drawPixmap(rect(), fond);
        else
            g.drawTiledPixmap(rect(), fond);
    }
    if (peint) {
        g.setRenderHint(QPainter::Antialiasing, false);
        g.setPen(Qt::black);
        peint(g);
    }
}

void ZoneStat::mousePressEvent(QMouseEvent *e)
{
    const QPoint p = e->position().toPoint();
    // With no `appui` set, a press holds nothing, so later drags are ignored.
    m_tenu = appui ? appui(p.x(), p.y()) : false;
    e->accept();
}

void ZoneStat::mouseMoveEvent(QMouseEvent *e)
{
    if (m_tenu && (e->buttons() & Qt::LeftButton) && glisse) {
        const QPoint p = e->position().toPoint();
        glisse(p.x(), p.y());
    }
    e->accept();
}

void ZoneStat::enterEvent(QEnterEvent *e)
{
    if (entree)
        entree();
    QWidget::enterEvent(e);
}
