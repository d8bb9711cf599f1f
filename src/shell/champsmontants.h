#pragma once
// Every amount the program shows on screen, in a field or in a list's cell,
// goes through the one rule below: a figure is never cut.
#include "textecellule.h"

#include <QFont>
#include <QRect>

class QFontMetrics;
class QLineEdit;
class QString;

// The face a figure is drawn in within `largeur` pixels: `propre` when it
// fits there, otherwise the lists' fixed-width face at the same size,
// narrowed as far as the figure needs. Only a figure no amount typed can
// reach (a file written elsewhere) goes below half width, then to smaller
// sizes: a figure is never cut.
QFont policeQuiTient(const QFont &propre, const QString &texte, int largeur);

// Keeps an amount field's figure whole, sign first. While its text is wider
// than the field in the field's own face, the field takes the lists'
// fixed-width face at the same size, narrowed as far as the text needs
// ("-99 999 999,99" fits the narrowest amount field at half width; only a
// figure a file written elsewhere holds goes further). Should a figure still
// not fit, it shows its start (its sign and leading digits) whenever the
// program sets it.
void gardeMontantEntier(QLineEdit *champ);

// The painter of every list cell that holds an amount. The style draws the
// cell's background, selection and focus over the whole cell; the figure is
// then drawn in the face policeQuiTient gives for the cell's text area (the
// cell less 2 pixels on each side) and placed by the painter's anchor. A
// figure too wide for its place is moved left until it fits, then held at
// the area's left edge. Painting is final: a list that shows amounts sets
// its colours through initStyleOption and draws over the cell in decore,
// and cannot leave the rule out.
class DelegueMontant : public DelegueCellule
{
public:
    enum class Ancre {
        // The figure's right edge `decalage` pixels from the area's right
        // edge (negative: to its left).
        Droite,
        // The decimal mark's right edge there, so that amounts of any
        // length line up; a figure without a mark stands as if it followed
        // its last digit.
        Marque
    };
    DelegueMontant(QObject *parent, Ancre ancre, int decalage);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const final;

    Ancre ancre() const { return m_ancre; }
    int decalage() const { return m_decalage; }

    // The part of a cell that figures may use.
    static QRect zoneTexte(const QRect &cellule);
    // Where a figure's left edge stands at its anchor (the mark's), whether
    // or not that fits.
    static int xSurLaMarque(const QRect &cellule, const QFontMetrics &fm, const QString &texte,
                            int decalage);
    // Where a figure is drawn in a cell of that rectangle, in that face,
    // anchored on its mark: its left edge and its width.
    static QRect placeTexte(const QRect &cellule, const QFontMetrics &fm, const QString &texte,
                            int decalage);
    // How a figure is drawn in a cell: the face (the list's own, or the one
    // the figure fits in) and its place.
    struct Trace {
        QFont police;
        QRect place;
    };
    static Trace trace(const QRect &cellule, const QFont &police, const QString &texte, int decalage,
                       Ancre ancre = Ancre::Marque);

protected:
    // Whether a cell holds an amount; the others are drawn as text cells.
    virtual bool estMontant(const QModelIndex &) const { return true; }
    // Drawn over every cell once painted (grid lines).
    virtual void decore(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const {}

private:
    Ancre m_ancre;
    int m_decalage;
};
