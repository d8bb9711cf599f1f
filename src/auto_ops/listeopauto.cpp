/*
 * Gives the automatic-operation list windows a row model whose rows can be dragged to a new place
 * within the same list, and sets up their table views. A drag carries the row number and the
 * model's address in a private format. canDropMimeData accepts only a payload naming this same
 * model, and dropMimeData turns the drop into deplaceLigne, which rebuilds the row at its new
 * place and emits ligneDeplacee. prepareListe must run after the view has its model: it sets the
 * headings, the amount delegates for columns 5 and 6, and a LargeursSuivies that refits the column
 * widths on each resize.
 */
#include "listeopauto.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QTableView>

#include "champsmontants.h"
#include "largeurs.h"
#include "polices.h"

namespace {
// Private drag format; its payload is the row number and the source model's address, separated by
// a space.
const char *const kTypeMime = "application/x-tresoria-ligne-opauto";

// Keeps the widths of a table's columns to a widths text as it is resized.
class LargeursSuivies : public QObject
{
public:
    // Parented to the view, so it is deleted with it. Widths text that cannot be read gives an
    // empty list, which is still handed to calcule.
    LargeursSuivies(QTableView *vue, const QString &texte) : QObject(vue), m_vue(vue)
    {
        m_largeurs = LargeursColonnes::lit(texte).value_or(QList<LargeursColonnes::Largeur>{});
        vue->viewport()->installEventFilter(this);
        applique();
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize)
            applique();
        // Never consumes the event, so the viewport still resizes normally.
        return false;
    }
    void applique()
    {
        // With no model there are no columns; the next resize applies the widths once a model is
        // set.
        const int n = m_vue->model() ? m_vue->model()->columnCount() : 0;
        const QList<int> px = LargeursColonnes::calcule(m_largeurs, n, m_vue->viewport()->width());
        for (int c = 0; c < n && c < px.size(); ++c) {
            // A computed width of zero or less hides the column, and a positive one shows it
            // again. The loop stops at the shorter of the column count and the width list.
            m_vue->setColumnHidden(c, px[c] <= 0);
            if (px[c] > 0)
                m_vue->setColumnWidth(c, px[c]);
        }
    }

private:
    QTableView *m_vue;
    QList<LargeursColonnes::Largeur> m_largeurs;
};
}

ModeleListeOpAuto::ModeleListeOpAuto(int nbColonnes, QObject *parent)
    : ModeleOpAuto(nbColonnes, parent)
{
}

Qt::ItemFlags ModeleListeOpAuto::flags(const QModelIndex &index) const
{
    // An invalid index is the space below the rows, and accepting drops there lets a row be moved
    // to the end.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QVariant ModeleListeOpAuto::data(const QModelIndex &index, int role) const
{
    if (role == Qt::TextAlignmentRole && (index.column() == 5 || index.column() == 6))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return ModeleOpAuto::data(index, role);
}

Qt::DropActions ModeleListeOpAuto::supportedDropActions() const { return Qt::MoveAction; }
Qt::DropActions ModeleListeOpAuto::supportedDragActions() const { return Qt::MoveAction; }
QStringList ModeleListeOpAuto::mimeTypes() const { return {QString::fromLatin1(kTypeMime)}; }

// Only the first index's row is carried. With prepareListe's single whole-row selection, every
// dragged index shares that row.
QMimeData *ModeleListeOpAuto::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto *m = new QMimeData;
    // The row and this model's address: a drop is accepted only from the same list.
    const QString charge = QString::number(indexes.first().row()) + QLatin1Char(' ')
        + QString::number(quintptr(this));
    m->setData(QString::fromLatin1(kTypeMime), charge.toLatin1());
    return m;
}

bool ModeleListeOpAuto::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int,
                                        const QModelIndex &) const
{
    if (!data || action != Qt::MoveAction || !data->hasFormat(QString::fromLatin1(kTypeMime)))
        return false;
    const QStringList p = QString::fromLatin1(data->data(QString::fromLatin1(kTypeMime))).split(' ');
    // A payload dragged from another list carries that model's address, so it is refused here.
    return p.size() == 2 && p[1] == QString::number(quintptr(this));
}

bool ModeleListeOpAuto::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                     const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, 0, parent))
        return false;
    bool ok = false;
    const int de = QString::fromLatin1(data->data(QString::fromLatin1(kTypeMime))).split(' ')[0].toInt(&ok);
    if (!ok)
        return false;
    int avant = row;
    // A negative row means the drop fell on an item or below the rows. On an item, the row goes
    // before that item; anywhere else, it goes to the end.
    if (avant < 0)
        avant = parent.isValid() ? parent.row() : nbLignes();
    deplaceLigne(de, avant);
    // The move is done here; answering false keeps the view from removing
    // the dragged row as it would after an ordinary move between lists.
    return false;
}

// Example with rows A B C D E, de 1 and avant 4: removing B leaves A C D E, vers is 3, and B goes
// back in before E, giving A C D B E. An avant equal to de or de+1 would leave the order
// unchanged.
int ModeleListeOpAuto::deplaceLigne(int de, int avant)
{
    const int n = nbLignes();
    if (de < 0 || de >= n || avant < 0 || avant > n || avant == de || avant == de + 1)
        return -1;
    const QStringList cellules = ligne(de);
    supprimeLigne(de);
    const int vers = avant > de ? avant - 1 : avant;
    // The row is recreated from its copied cells: it is inserted with its first cell, then filled
    // whole.
    insereLigne(vers, cellules.value(0));
    setLigne(vers, cellules);
    emit ligneDeplacee(de, vers);
    return vers;
}

namespace OpsAutoOutils {

void prepareListe(QTableView *vue, const QString &entetes, const QString &largeurs)
{
    vue->setSelectionMode(QAbstractItemView::SingleSelection);
    vue->setSelectionBehavior(QAbstractItemView::SelectRows);
    vue->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the buttons and leaves the selected row as it is.
    vue->setTabKeyNavigation(false);
    vue->setDragEnabled(true);
    vue->setAcceptDrops(true);
    vue->setDropIndicatorShown(true);
    vue->setDragDropMode(QAbstractItemView::InternalMove);
    vue->setDragDropOverwriteMode(false);
    vue->setDefaultDropAction(Qt::MoveAction);
    vue->setShowGrid(false);
    vue->setWordWrap(false);
    vue->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    vue->verticalHeader()->hide();
    vue->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    vue->horizontalHeader()->setHighlightSections(false);
    vue->horizontalHeader()->setSectionsClickable(false);
    // The account list's face: its columns of the same widths show every
    // nature and figure whole.
    const QFont police = policeFixe(10, 80);
    vue->setFont(police);
    vue->verticalHeader()->setDefaultSectionSize(QFontMetrics(police).height() + 4);
    // Headings are set only when the model is a ModeleOpAuto, so the model must already be on the
    // view.
    if (auto *m = qobject_cast<ModeleOpAuto *>(vue->model()))
        m->setEntetes(entetes);
    vue->setItemDelegate(new DelegueCellule(vue));
    // The decimal marks line up 15 pixels in from the cells' text areas.
    vue->setItemDelegateForColumn(5, new DelegueMontant(vue, DelegueMontant::Ancre::Marque, -15));
    vue->setItemDelegateForColumn(6, new DelegueMontant(vue, DelegueMontant::Ancre::Marque, -15));
    // Created last, once the model and font are in place, so its first pass sees the real column
    // count.
    new LargeursSuivies(vue, largeurs);
}

// Linear search; when the popup holds duplicates, the first case-insensitive match wins.
int ligneDuTexte(const QComboBox *menu, const QString &s)
{
    for (int i = 0; i < menu->count(); ++i)
        if (menu->itemText(i).compare(s, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace OpsAutoOutils
