#pragma once
// The texts a widget draws, as drawn: cut ("…", or clipped) or whole.
#include <QAbstractScrollArea>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QStringList>

#include <climits>

// A paint device that keeps the texts drawn on it, as drawn: cut or whole.
class ReleveTextes : public QPaintDevice
{
    class Moteur : public QPaintEngine
    {
    public:
        Moteur() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &p, const QTextItem &t) override
        {
            textes << t.text();
            places << QRectF(p.x(), p.y(), t.width(), 0);
            // Drawn wider than the painter lets it show: cut, whatever
            // reaches the screen.
            const QPainter *peintre = painter();
            if (peintre && peintre->hasClipping()) {
                const QRectF clip = peintre->clipBoundingRect();
                if (p.x() < clip.left() - 0.5 || p.x() + t.width() > clip.right() + 0.5)
                    coupes << t.text();
            }
        }
        Type type() const override { return QPaintEngine::User; }
        QStringList textes;
        QStringList coupes;
        // Where each text was drawn: its baseline's start and its width.
        QList<QRectF> places;
    };
    mutable Moteur m_moteur;

public:
    QPaintEngine *paintEngine() const override { return &m_moteur; }
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 2000;
        case PdmWidthMM:
        case PdmHeightMM: return 529;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }
    const QStringList &textes() const { return m_moteur.textes; }
    // The texts drawn partly outside the clip they were drawn under.
    const QStringList &coupes() const { return m_moteur.coupes; }
    const QList<QRectF> &places() const { return m_moteur.places; }
};

// The texts a list draws in its cells, end to end (a text may be drawn in
// several runs).
inline QString textesDeLaListe(QAbstractScrollArea *vue)
{
    ReleveTextes releve;
    vue->viewport()->render(&releve);
    return releve.textes().join(QString());
}
