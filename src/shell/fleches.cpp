/*
 * Draws two stacked arrow halves and turns left-button presses into Up and Down signals. A press
 * records which half lies under the pointer, emits that half's signal at once and starts the timer
 * with the longer delay. Each timeout moves the timer to the shorter interval and emits again
 * while the pointer is still on that half. A release, or the widget turning disabled, stops the
 * timer and clears the pressed half, which paintEvent draws darker.
 */
#include "fleches.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {
// Held for one second: a step at the press, one at 400 ms, then one every 80 ms (480 to 960 ms),
// nine steps in all.
constexpr int kDelaiAvantRepetition = 400; // ms
constexpr int kIntervalleRepetition = 80;  // ms
}

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent), m_repetition(new QTimer(this))
{
    setFocusPolicy(Qt::NoFocus);
    // Hover events make the widget repaint as the pointer enters and leaves.
    setAttribute(Qt::WA_Hover);
    connect(m_repetition, &QTimer::timeout, this, &UpDownArrows::repete);
}

QSize UpDownArrows::sizeHint() const { return {13, 23}; }

void UpDownArrows::clickUp() { emit Up(); }
void UpDownArrows::clickDown() { emit Down(); }

UpDownArrows::Partie UpDownArrows::partieA(const QPoint &p) const
{
    if (!rect().contains(p))
        return Aucune;
    // Integer halving: at 23 pixels high, rows 0 to 10 are the upper arrow and rows 11 to 22 the
    // lower one.
    return p.y() < height() / 2 ? Haut : Bas;
}

void UpDownArrows::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !isEnabled()) {
        // Ignored presses go on to the parent widget.
        e->ignore();
        return;
    }
    m_enfoncee = partieA(e->position().toPoint());
    update();
    if (m_enfoncee == Haut)
        emit Up();
    else if (m_enfoncee == Bas)
        emit Down();
    if (m_enfoncee != Aucune)
        m_repetition->start(kDelaiAvantRepetition);
}

void UpDownArrows::mouseReleaseEvent(QMouseEvent *)
{
    // A release anywhere stops the repeat, even off the widget.
    m_repetition->stop();
    m_enfoncee = Aucune;
    update();
}

void UpDownArrows::changeEvent(QEvent *e)
{
    // Disabled while held down: the repeats stop and no half stays pressed.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) {
        m_repetition->stop();
        m_enfoncee = Aucune;
    }
    QWidget::changeEvent(e);
}

void UpDownArrows::repete()
{
    // Every press restarts the timer at the 400 ms delay, so only the first timeout after it has
    // to switch to the short interval.
    m_repetition->setInterval(kIntervalleRepetition);
    // Only while the pointer is still on the arrow that was pressed.
    if (partieA(mapFromGlobal(QCursor::pos())) != m_enfoncee)
        return;
    if (m_enfoncee == Haut)
        emit Up();
    else if (m_enfoncee == Bas)
        emit Down();
}

void UpDownArrows::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette &pal = palette();
    // Inset by half a pixel so that the one-pixel outline falls on whole pixels.
    const QRectF cadre = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal milieu = height() / 2.0;

    // Two rounded halves, the pressed one darker.
    QPainterPath contour;
    contour.addRoundedRect(cadre, 3, 3);
    p.fillPath(contour, pal.button());
    if (m_enfoncee != Aucune) {
        QRectF moitie = m_enfoncee == Haut ? QRectF(cadre.left(), cadre.top(), cadre.width(), milieu - cadre.top())
                                           : QRectF(cadre.left(), milieu, cadre.width(), cadre.bottom() - milieu);
        p.save();
        // The clip keeps the darker half inside the rounded corners.
        p.setClipPath(contour);
        p.fillRect(moitie, pal.mid());
        p.restore();
    }
    p.setPen(QPen(pal.color(QPalette::Mid), 1));
    p.drawPath(contour);
    p.drawLine(QPointF(cadre.left(), milieu), QPointF(cadre.right(), milieu));

    // The arrow heads.
    const QColor encre = isEnabled() ? pal.color(QPalette::ButtonText)
                                     : pal.color(QPalette::Disabled, QPalette::ButtonText);
    p.setPen(Qt::NoPen);
    p.setBrush(encre);
    const qreal cx = width() / 2.0;
    // At the 13-pixel width: half-width 3.5 and height 3.15; neither goes below 2 on narrower
    // widgets.
    const qreal demiLargeur = qMax<qreal>(2.0, (width() - 6) / 2.0);
    const qreal hauteur = qMax<qreal>(2.0, demiLargeur * 0.9);
    // Each head is centred in its half: at 23 pixels high, the middle is 11.5, the upper head sits
    // at 5.75 and the lower one at 17.25.
    const qreal yHaut = milieu / 2.0;
    const qreal yBas = milieu + (height() - milieu) / 2.0;
    QPolygonF haut{{cx - demiLargeur, yHaut + hauteur / 2}, {cx + demiLargeur, yHaut + hauteur / 2}, {cx, yHaut - hauteur / 2}};
    QPolygonF bas{{cx - demiLargeur, yBas - hauteur / 2}, {cx + demiLargeur, yBas - hauteur / 2}, {cx, yBas + hauteur / 2}};
    p.drawPolygon(haut);
    p.drawPolygon(bas);
}
