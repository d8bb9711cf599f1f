#include "detailalignement.h"

#include <QApplication>
#include <QPainter>

#include "routines.h"

DelegueDecimalStat::DelegueDecimalStat(int decalage, QObject *parent)
    : QStyledItemDelegate(parent), m_decalage(decalage)
{
}

void DelegueDecimalStat::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString texte = opt.text;
    // Background, selection and focus as the view draws them, without the text.
    opt.text.clear();
    const QWidget *w = opt.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    if (texte.trimmed().isEmpty())
        return;

    const QFontMetrics fm(opt.font);
    const QChar marque = MarqueDecimale();
    qsizetype p = texte.lastIndexOf(marque);
    if (p < 0)
        p = texte.size();
    const int avant = fm.horizontalAdvance(texte.left(p));
    // The mark's right edge stands at the offset; the decimals run into the
    // margin that the offset leaves.
    const QRect r = opt.rect.adjusted(2, 0, -2, 0);
    const int xMarque = r.right() + 1 + m_decalage - fm.horizontalAdvance(marque);
    int x = xMarque - avant;
    const int largeur = fm.horizontalAdvance(texte);
    if (x + largeur > r.right() + 1)
        x = r.right() + 1 - largeur;
    if (x < r.left())
        x = r.left();
    painter->save();
    const bool choisie = opt.state & QStyle::State_Selected;
    painter->setPen(opt.palette.color(choisie ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(opt.font);
    painter->setClipRect(opt.rect);
    painter->drawText(QRect(x, r.top(), r.right() + 1 - x, r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texte);
    painter->restore();
}
