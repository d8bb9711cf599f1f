#pragma once
#include <QFont>

class QLineEdit;
class QString;
class QStyleOptionViewItem;

// The face a figure is drawn in within `largeur` pixels: `propre` when it
// fits there, otherwise the lists' fixed-width face at the same size,
// narrowed as far as the figure needs. Only a figure no amount typed can
// reach (a file written elsewhere) goes below half width, then to smaller
// sizes: a figure is never cut.
QFont policeQuiTient(const QFont &propre, const QString &texte, int largeur);

// The same for a figure drawn in a list's cell: the cell's face becomes the
// one the figure fits in, within the margins the style keeps around a
// cell's text.
void montantEntierDansLaCellule(QStyleOptionViewItem &option, const QString &texte);

// Keeps an amount field's figure whole, sign first. While its text is wider
// than the field in the field's own face, the field takes the lists'
// fixed-width face at the same size, narrowed as far as the text needs
// ("-99 999 999,99" fits the narrowest amount field at half width; only a
// figure a file written elsewhere holds goes further). Should a figure still
// not fit, it shows its start (its sign and leading digits) whenever the
// program sets it.
void gardeMontantEntier(QLineEdit *champ);
