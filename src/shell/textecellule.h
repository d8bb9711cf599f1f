#pragma once
// A list's item painter whose cells lay out no more of their text than
// TexteAffiche::borne keeps, for painting, elision and size hints alike.
//
//   vue->setItemDelegate(new DelegueCellule(vue));
#include <QStyledItemDelegate>

class DelegueCellule : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override;
};
