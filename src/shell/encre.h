#pragma once
// The colour of text written on a background the program paints itself (a
// row colour of the settings, the account window's white, the chart's
// paper). Such text cannot take the theme's colour: under a dark theme its
// light grey vanishes on white. Text on the theme's own background keeps the
// theme's colour.
#include <QColor>

namespace Encre {

// Relative luminance of a colour (sRGB), 0 for black to 1 for white.
double luminance(const QColor &c);

// How far two colours stand apart, from 1 (the same) to 21 (black on white).
double contraste(const QColor &a, const QColor &b);

// Black, the text colour of every list, unless white stands out more on that
// background (a row colour darker than mid-grey).
QColor sur(const QColor &fond);

// `voulue` itself when it stands `rapport` to 1 apart from `fond`; otherwise
// the colour of its hue nearest to it that does: a darker shade on a light
// background (black at worst), a lighter tint on a dark one (white at
// worst). Up to 4.5 to 1 is always reached.
QColor lisible(const QColor &voulue, const QColor &fond, double rapport);

} // namespace Encre
