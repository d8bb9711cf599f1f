#pragma once
#include <QList>
#include <QString>
#include <optional>

// The column-widths text of a list, as stored with the account: one
// comma-separated entry per column, left to right:
//   "10%"  a percentage of the list's width,
//   "1*"   a share of what the other columns leave ("*" alone is "1*"),
//   "120"  a number of pixels,
//   ""     nothing said (a field left empty, or after a final comma):
//          the column shares what is left like "1*".
// Example: "2%,10%,8%,1*,10%,10%,10%,10%,0".
namespace LargeursColonnes {

struct Largeur {
    enum Genre { Pixels, Pourcentage, Part, Vide };
    Genre genre = Pixels;
    double valeur = 0;   // pixels, percent or share weight
    bool operator==(const Largeur &) const = default;
};

// nullopt when an entry is not one of the four forms (negative values too).
// An empty text gives an empty list.
std::optional<QList<Largeur>> lit(const QString &texte);

// The text of the entries, each in its own form; whole values carry no decimals.
QString ecrit(const QList<Largeur> &largeurs);

// Pixel widths of `nbColonnes` columns across `largeurTotale` pixels. Percentages
// are of the whole width; shares split what pixels and percentages leave
// (never below 0). Empty entries and columns without an entry count as "1*".
QList<int> calcule(const QList<Largeur> &largeurs, int nbColonnes, int largeurTotale);

// The entry that keeps its form while showing `pixels` across `largeurTotale`
// (after the user dragged a column): a percentage is recomputed, pixels are
// the new pixels; a share becomes pixels, since a share has no size of its own.
Largeur ajuste(const Largeur &ancienne, int pixels, int largeurTotale);

} // namespace LargeursColonnes
