#include "champsmontants.h"

#include "polices.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>

namespace {

constexpr int kEtirementMin = 50;
constexpr int kPasEtirement = 5;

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

void montantEntierDansLaCellule(QStyleOptionViewItem &option, const QString &texte)
{
    const QWidget *vue = option.widget;
    const QStyle *style = vue ? vue->style() : QApplication::style();
    const int marge = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vue) + 1;
    option.font = policeQuiTient(option.font, texte, option.rect.width() - 2 * marge);
    option.fontMetrics = QFontMetrics(option.font);
}

void gardeMontantEntier(QLineEdit *champ)
{
    const QFont propre = champ->font();
    QObject::connect(champ, &QLineEdit::textChanged, champ, [champ, propre] { ajuste(champ, propre); });
    ajuste(champ, propre);
}
