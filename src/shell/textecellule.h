#pragma once
// What a list cell hands to the painter of a text. A libellé can be millions
// of characters long (an imported line holds whatever the bank wrote); laying
// it out whole at every paint, size hint or elision froze the window for
// seconds. No cell is ever wide enough for more than kLongueurVisible
// characters, so only that much of a text is laid out; the stored text stays
// whole.
//
//   painter->drawText(r, TexteCellule::visible(texte));
//   vue->setItemDelegate(new DelegueCellule(vue));
#include <QStyledItemDelegate>
#include <QString>

namespace TexteCellule {
// Even a narrow glyph takes about 3 pixels: 500 of them outrun any cell.
inline constexpr qsizetype kLongueurVisible = 500;
// The start of `texte` a cell can show: the text itself when short enough,
// otherwise its first kLongueurVisible characters, never a half surrogate pair.
QString visible(const QString &texte);
} // namespace TexteCellule

// A list's item painter whose cells lay out no more than TexteCellule::visible
// of their text, for painting, elision and size hints alike.
class DelegueCellule : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
