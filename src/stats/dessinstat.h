#pragma once
// What the pie chart needs of a drawing surface, so that one drawing serves
// the window's chart canvas (a QPainter in pixels) and the printed report (a
// printing surface in points): a current colour, integer polygons and text
// at a baseline, in the surface's own font.
#include <QColor>
#include <QPolygon>
#include <QString>

class QPainter;

class DessinStat
{
public:
    virtual ~DessinStat() = default;
    virtual QColor couleur() const = 0;
    virtual void setCouleur(const QColor &c) = 0;
    // Filled, or its outline only, in the current colour.
    virtual void polygone(const QPolygon &sommets, bool plein) = 0;
    // `meneurs`: the text is one of the program's leader rows ("Autres
    // Codes ----"), whose leaders may stop at the edge without an ellipsis.
    virtual void texte(int x, int baseline, const QString &t, bool meneurs = false) = 0;
    // The darkest colour of what the texts stand on: white paper unless said.
    virtual QColor fond() const { return QColor(255, 255, 255); }
};

// On a QPainter: the pen's colour is the current colour.
class DessinPeintre : public DessinStat
{
public:
    // `fond`: the darkest colour under the texts (a textured backdrop's).
    explicit DessinPeintre(QPainter &g, const QColor &fond = QColor(255, 255, 255)) : m_g(g), m_fond(fond) {}
    QColor couleur() const override;
    void setCouleur(const QColor &c) override;
    void polygone(const QPolygon &sommets, bool plein) override;
    void texte(int x, int baseline, const QString &t, bool meneurs = false) override;
    QColor fond() const override { return m_fond; }

private:
    QPainter &m_g;
    QColor m_fond;
};
