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
    // Darkening only: the backgrounds this serves are light.
    float h = 0, s = 0, v = 0, a = 0;
    voulue.getHsvF(&h, &s, &v, &a);
    double bas = 0.0;
    double haut = v;
    for (int k = 0; k < 20; ++k) {
        const double milieu = (bas + haut) / 2.0;
        if (contraste(QColor::fromHsvF(h, s, float(milieu), a), fond) >= rapport)
            bas = milieu;
        else
            haut = milieu;
    }
    return QColor::fromHsvF(h, s, float(bas), a);
}

} // namespace Encre
