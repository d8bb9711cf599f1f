#pragma once
// The text a list cell hands to its painter. Laying out a text costs its
// whole length, even when the cell shows a few dozen characters and elides
// the rest: a libellé or category of millions of letters (a damaged or
// hostile file) froze every repaint. Cells get the first characters only,
// more than the widest cell of any screen can show; the text itself stays
// whole wherever it is kept.
#include <QString>

namespace TexteAffiche {

inline constexpr qsizetype kLongueurMax = 500;

inline QString borne(const QString &texte, qsizetype longueurMax = kLongueurMax)
{
    if (texte.size() <= longueurMax)
        return texte;
    qsizetype n = longueurMax;
    // Never half a character outside the basic plane.
    if (texte.at(n - 1).isHighSurrogate())
        --n;
    return texte.left(n);
}

} // namespace TexteAffiche
