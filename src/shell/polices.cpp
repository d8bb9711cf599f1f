/*
 * Builds a fixed-pitch font of the given pixel size, trying the listed families in order before
 * the TypeWriter hint.
 */
#include "polices.h"

#include <QStringList>

QFont policeFixe(int pixels, int etirement)
{
    QFont f;
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Courier"),
                   QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("Monospace")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(pixels);
    // A stretch of 100 leaves the default.
    if (etirement != 100)
        f.setStretch(etirement);
    return f;
}
