#include "textes.h"
#include <QCoreApplication>

namespace Textes {
QString texte(const char *cle, const char *defautUtf8)
{
    if (QCoreApplication::instance()) {
        const QString traduit = QCoreApplication::translate("Tresoria", cle);
        if (traduit != QLatin1String(cle))
            return traduit;
    }
    return QString::fromUtf8(defautUtf8);
}
}
