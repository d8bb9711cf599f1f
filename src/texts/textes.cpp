/*
 * Resolves a key to its translation in context "Tresoria", falling back to the UTF-8 default when
 * no application exists or nothing is translated.
 */
#include "textes.h"
#include <QCoreApplication>

namespace Textes {
QString texte(const char *cle, const char *defautUtf8)
{
    if (QCoreApplication::instance()) {
        const QString traduit = QCoreApplication::translate("Tresoria", cle);
        // translate hands back the key itself when no translation matches, so equality means
        // untranslated.
        if (traduit != QLatin1String(cle))
            return traduit;
    }
    return QString::fromUtf8(defautUtf8);
}

QString texte(const char *cle, const char *defautUtf8, const QString &langue)
{
    if (langue.isEmpty())
        return texte(cle, defautUtf8);
    if (QCoreApplication::instance()) {
        const QByteArray l = langue.toUtf8();
        // The language goes as disambiguation: only a translation registered under it answers.
        const QString traduit = QCoreApplication::translate("Tresoria", cle, l.constData());
        if (traduit != QLatin1String(cle))
            return traduit;
    }
    return QString::fromUtf8(defautUtf8);
}
}
