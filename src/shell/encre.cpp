#include "encre.h"

#include <cmath>

namespace Encre {

double luminance(const QColor &c)
{
    auto lineaire = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lineaire(c.redF()) + 0.7152 * lineaire(c.greenF()) + 0.0722 * lineaire(c.blueF());
}

double contraste(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor sur(const QColor &fond)
{
    // White stands farther from the background than black below this
    // luminance: 1.05 / (L + 0.05) > (L + 0.05) / 0.05.
    const double seuil = std::sqrt(1.05 * 0.05) - 0.05;
    return luminance(fond) < seuil ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

QColor lisible(const QColor &voulue, const QColor &fond, double rapport)
{
    if (contraste(voulue, fond) >= rapport)
        return voulue;
    // Towards black on a light background, towards white on a dark one: the
    // hue is kept either way (a shade, or a tint). Each step is looked at as
    // painted, in whole levels, so that the colour answered reaches the
    // ratio on the screen and not only in the computation.
    float h = 0, s = 0, v = 0, a = 0;
    voulue.getHsvF(&h, &s, &v, &a);
    const bool versLeNoir = sur(fond) == QColor(0, 0, 0);
    auto teinte = [&](double t) {
        // t = 0 is the colour wanted, t = 1 black (or white).
        if (versLeNoir)
            return QColor(QColor::fromHsvF(h, s, float(v * (1.0 - t)), a).rgba());
        auto vers = [t](int c) { return qRound(c + (255 - c) * t); };
        return QColor(vers(voulue.red()), vers(voulue.green()), vers(voulue.blue()), voulue.alpha());
    };
    double loin = 1.0;
    double pres = 0.0;
    for (int k = 0; k < 20; ++k) {
        const double milieu = (pres + loin) / 2.0;
        if (contraste(teinte(milieu), fond) >= rapport)
            loin = milieu;
        else
            pres = milieu;
    }
    return teinte(loin);
}

} // namespace Encre
