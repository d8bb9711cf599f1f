#include "detailalignement.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QItemSelectionModel>
#include <QPainter>

#include "champsmontants.h"
#include "routines.h"

DelegueDecimalStat::DelegueDecimalStat(int decalage, QObject *parent)
    : DelegueCellule(parent), m_decalage(decalage)
{
}

DelegueDecimalStat *DelegueDecimalStat::colonneTexte(QObject *parent)
{
    auto *d = new DelegueDecimalStat(0, parent);
    d->m_decimal = false;
    return d;
}

QRect DelegueDecimalStat::zoneTexte(const QRect &cellule) { return cellule.adjusted(2, 0, -2, 0); }

int DelegueDecimalStat::xSurLaMarque(const QRect &cellule, const QFontMetrics &fm, const QString &texte,
                                     int decalage)
{
    const QChar marque = MarqueDecimale();
    qsizetype p = texte.lastIndexOf(marque);
    if (p < 0)
        p = texte.size();
    // The mark's right edge stands at the offset; the decimals run into the
    // margin that the offset leaves.
    const QRect r = zoneTexte(cellule);
    const int xMarque = r.right() + 1 + decalage - fm.horizontalAdvance(marque);
    return xMarque - fm.horizontalAdvance(texte.left(p));
}

QRect DelegueDecimalStat::placeTexte(const QRect &cellule, const QFontMetrics &fm, const QString &texte,
                                     int decalage)
{
    const QRect r = zoneTexte(cellule);
    int x = xSurLaMarque(cellule, fm, texte, decalage);
    const int largeur = fm.horizontalAdvance(texte);
    if (x + largeur > r.right() + 1)
        x = r.right() + 1 - largeur;
    if (x < r.left())
        x = r.left();
    return QRect(x, r.top(), largeur, r.height());
}

DelegueDecimalStat::Trace DelegueDecimalStat::trace(const QRect &cellule, const QFont &police, const QString &texte,
                                                   int decalage)
{
    const int largeur = zoneTexte(cellule).width();
    const QFont f = policeQuiTient(police, texte, largeur);
    return {f, placeTexte(cellule, QFontMetrics(f), texte, decalage)};
}

void DelegueDecimalStat::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const auto *vue = qobject_cast<const QAbstractItemView *>(opt.widget);
    // The view makes its first cell current as soon as it takes the focus;
    // until the user selects something, no cell may look as if he had.
    if (vue && (!vue->selectionModel() || !vue->selectionModel()->hasSelection()))
        opt.state &= ~QStyle::State_HasFocus;
    if (fond && !(opt.state & QStyle::State_Selected)) {
        const int c = fond(index.row());
        if (c >= 0) {
            opt.backgroundBrush = QColor::fromRgb(QRgb(c));
            opt.palette.setColor(QPalette::Text, Qt::black);
        }
    }
    const QWidget *w = opt.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    if (!m_decimal) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        return;
    }
    const QString texte = opt.text;
    // Background, selection and focus as the view draws them, without the text.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    if (texte.trimmed().isEmpty())
        return;

    const Trace t = trace(opt.rect, opt.font, texte, m_decalage);
    const QRect place = t.place;
    const QRect r = zoneTexte(opt.rect);
    painter->save();
    const bool choisie = opt.state & QStyle::State_Selected;
    painter->setPen(opt.palette.color(choisie ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(t.police);
    painter->setClipRect(opt.rect);
    painter->drawText(QRect(place.x(), r.top(), r.right() + 1 - place.x(), r.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texte);
    painter->restore();
}
