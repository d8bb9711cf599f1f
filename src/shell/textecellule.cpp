#include "textecellule.h"

namespace TexteCellule {

QString visible(const QString &texte)
{
    if (texte.size() <= kLongueurVisible)
        return texte;
    qsizetype n = kLongueurVisible;
    if (texte.at(n - 1).isHighSurrogate())
        --n;
    return texte.left(n);
}

} // namespace TexteCellule

QString DelegueCellule::displayText(const QVariant &value, const QLocale &locale) const
{
    // Cut before the base class looks at the text: it scans the whole of it
    // for line breaks.
    if (value.typeId() == QMetaType::QString) {
        const QString texte = value.toString();
        if (texte.size() > TexteCellule::kLongueurVisible)
            return QStyledItemDelegate::displayText(TexteCellule::visible(texte), locale);
    }
    return QStyledItemDelegate::displayText(value, locale);
}
