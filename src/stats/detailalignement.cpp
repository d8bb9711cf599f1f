#include "detailalignement.h"
#include "encre.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

DelegueDecimalStat::DelegueDecimalStat(int decalage, QObject *parent)
    : DelegueMontant(parent, Ancre::Marque, decalage)
{
}

DelegueDecimalStat *DelegueDecimalStat::colonneTexte(QObject *parent)
{
    auto *d = new DelegueDecimalStat(0, parent);
    d->m_decimal = false;
    return d;
}

void DelegueDecimalStat::initStyleOption(QStyleOptionViewItem *opt, const QModelIndex &index) const
{
    DelegueMontant::initStyleOption(opt, index);
    if (affichage)
        opt->text = affichage(opt->text);
    const auto *vue = qobject_cast<const QAbstractItemView *>(opt->widget);
    // The view makes its first cell current as soon as it takes the focus;
    // until the user selects something, no cell may look as if he had.
    if (vue && (!vue->selectionModel() || !vue->selectionModel()->hasSelection()))
        opt->state &= ~QStyle::State_HasFocus;
    if (fond && !(opt->state & QStyle::State_Selected)) {
        const int c = fond(index.row());
        if (c >= 0) {
            const QColor couleur = QColor::fromRgb(QRgb(c));
            opt->backgroundBrush = couleur;
            opt->palette.setColor(QPalette::Text, Encre::sur(couleur));
        }
    }
}
