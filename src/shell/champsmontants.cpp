#include "champsmontants.h"

#include "polices.h"
#include "routines.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>

namespace {

constexpr int kEtirementMin = 50;
constexpr int kPasEtirement = 5;

QFont policeEtroite(const QFont &propre, const QString &texte, int largeur)
{
    const int pixels = propre.pixelSize() > 0 ? propre.pixelSize() : QFontMetrics(propre).height();
    QFont police;
    int avance = 0;
    for (int e = 100; e >= kEtirementMin; e -= kPasEtirement) {
        police = policeFixe(pixels, e);
        avance = QFontMetrics(police).horizontalAdvance(texte);
        if (avance <= largeur)
            return police;
    }
    if (avance <= 0 || largeur <= 0)
        return police;
    // Narrowed in proportion, then step by step: glyph advances are rounded,
    // so the proportion alone may leave a pixel too many.
    int e = qMax(1, int(qint64(kEtirementMin) * largeur / avance));
    for (int essais = 0; essais < 40; ++essais) {
        police.setStretch(e);
        avance = QFontMetrics(police).horizontalAdvance(texte);
        if (avance <= largeur || e == 1)
            break;
        e = qMax(1, e - 2);
    }
    // A face that does not narrow (a bitmap face) gets smaller instead.
    for (int px = pixels; avance > largeur && px > 1; --px) {
        police.setPixelSize(px - 1);
        avance = QFontMetrics(police).horizontalAdvance(texte);
    }
    return police;
}

// The width the line edit lays its text in before it scrolls it: its
// contents less its text margins, the two pixels it keeps on each side and
// the cursor's pixel.
int largeurVisible(const QLineEdit *champ)
{
    QStyleOptionFrame o;
    o.initFrom(champ);
    o.rect = champ->rect();
    o.lineWidth = champ->hasFrame()
                      ? champ->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, champ) : 0;
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    const QRect r = champ->style()->subElementRect(QStyle::SE_LineEditContents, &o, champ);
    const QMargins m = champ->textMargins();
    return r.width() - m.left() - m.right() - 2 * 2 - 1;
}

void ajuste(QLineEdit *champ, const QFont &propre)
{
    const QString texte = champ->text();
    const int largeur = largeurVisible(champ);
    const QFont police = policeQuiTient(propre, texte, largeur);
    if (champ->font() != police)
        champ->setFont(police);
    // Typing keeps its cursor where it types; a figure the program sets that
    // is wider than the field shows its start.
    if (!champ->hasFocus() && QFontMetrics(police).horizontalAdvance(texte) > largeur)
        champ->setCursorPosition(0);
}

} // namespace

QFont policeQuiTient(const QFont &propre, const QString &texte, int largeur)
{
    if (QFontMetrics(propre).horizontalAdvance(texte) <= largeur)
        return propre;
    // Finding the face measures the figure in up to a dozen faces; a list
    // repainted as it scrolls asks again for the same figures in the same
    // cells. The cache is small and emptied when full.
    static QHash<QString, QFont> trouvees;
    const QString cle = propre.key() + QChar(0x1F) + QString::number(largeur) + QChar(0x1F) + texte;
    if (const auto it = trouvees.constFind(cle); it != trouvees.constEnd())
        return it.value();
    if (trouvees.size() >= 512)
        trouvees.clear();
    const QFont police = policeEtroite(propre, texte, largeur);
    trouvees.insert(cle, police);
    return police;
}

void gardeMontantEntier(QLineEdit *champ)
{
    const QFont propre = champ->font();
    QObject::connect(champ, &QLineEdit::textChanged, champ, [champ, propre] { ajuste(champ, propre); });
    ajuste(champ, propre);
}

// --- DelegueMontant ---------------------------------------------------------------

DelegueMontant::DelegueMontant(QObject *parent, Ancre ancre, int decalage)
    : DelegueCellule(parent), m_ancre(ancre), m_decalage(decalage)
{
}

QRect DelegueMontant::zoneTexte(const QRect &cellule) { return cellule.adjusted(2, 0, -2, 0); }

int DelegueMontant::xSurLaMarque(const QRect &cellule, const QFontMetrics &fm, const QString &texte,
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

namespace {
QRect placeDansLaZone(const QRect &cellule, int x, int largeur)
{
    const QRect r = DelegueMontant::zoneTexte(cellule);
    if (x + largeur > r.right() + 1)
        x = r.right() + 1 - largeur;
    if (x < r.left())
        x = r.left();
    return QRect(x, r.top(), largeur, r.height());
}
} // namespace

QRect DelegueMontant::placeTexte(const QRect &cellule, const QFontMetrics &fm, const QString &texte,
                                 int decalage)
{
    return placeDansLaZone(cellule, xSurLaMarque(cellule, fm, texte, decalage), fm.horizontalAdvance(texte));
}

DelegueMontant::Trace DelegueMontant::trace(const QRect &cellule, const QFont &police, const QString &texte,
                                            int decalage, Ancre ancre)
{
    const QFont f = policeQuiTient(police, texte, zoneTexte(cellule).width());
    const QFontMetrics fm(f);
    if (ancre == Ancre::Marque)
        return {f, placeTexte(cellule, fm, texte, decalage)};
    const int largeur = fm.horizontalAdvance(texte);
    return {f, placeDansLaZone(cellule, zoneTexte(cellule).right() + 1 + decalage - largeur, largeur)};
}

void DelegueMontant::paint(QPainter *painter, const QStyleOptionViewItem &option,
                           const QModelIndex &index) const
{
    if (!estMontant(index)) {
        DelegueCellule::paint(painter, option, index);
        decore(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString texte = opt.text;
    // Background, selection and focus over the whole cell, as the view
    // draws them, without the text.
    opt.text.clear();
    const QWidget *w = opt.widget;
    const QStyle *style = w ? w->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    if (!texte.trimmed().isEmpty()) {
        const Trace t = trace(opt.rect, opt.font, texte, m_decalage, m_ancre);
        const QRect r = zoneTexte(opt.rect);
        const QPalette::ColorGroup groupe = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                            : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        const bool choisie = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(opt.palette.color(groupe, choisie ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(t.police);
        painter->setClipRect(opt.rect);
        painter->drawText(QRect(t.place.x(), r.top(), r.right() + 1 - t.place.x(), r.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texte);
        painter->restore();
    }
    decore(painter, option, index);
}
