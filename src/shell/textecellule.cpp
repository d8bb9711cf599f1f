#include "textecellule.h"
#include "texteaffiche.h"

QString DelegueCellule::displayText(const QVariant &value, const QLocale &locale) const
{
    // Cut before the base class looks at the text: it scans the whole of it
    // for line breaks.
    if (value.typeId() == QMetaType::QString) {
        const QString texte = value.toString();
        if (texte.size() > TexteAffiche::kLongueurMax)
            return QStyledItemDelegate::displayText(TexteAffiche::borne(texte), locale);
    }
    return QStyledItemDelegate::displayText(value, locale);
}
