// Fenetre1: the operation list (selection, column widths, sorting, the
// list's own events).
#include "fenetre1.h"

#include "compte.h"
#include "largeurs.h"
#include "mfenetre1.h"
#include "reglages.h"
#include "servicesfenetre.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <limits>

// ---- Selection ------------------------------------------------------------------

int Fenetre1::ListIndex() const { return m_compte->ListOperation.indexSelectionne(); }
// Each selection accessor forwards to the account's operation list, which holds the selection; the
// view only mirrors it through the two copies below.
int Fenetre1::SelCount() const { return m_compte->ListOperation.nbSelectionnees(); }
bool Fenetre1::Selected(int row) const { return m_compte->ListOperation.estSelectionnee(row); }
QList<int> Fenetre1::lignesSelectionnees() const { return m_compte->ListOperation.lignesSelectionnees(); }
void Fenetre1::setListIndex(int row) { m_compte->ListOperation.selectionneSeulement(row); }
void Fenetre1::selectionneLignes(const QList<int> &rows) { m_compte->ListOperation.setSelection(rows); }

// Copies the view's selected rows into the account's list. While m_synchroSelection is set, a copy
// in either direction returns at once, so one copy does not set off the other.
void Fenetre1::selectionVueVersCompte()
{
    if (m_synchroSelection)
        return;
    m_synchroSelection = true;
    QList<int> rows;
    const QModelIndexList l = ListOperation()->selectionModel()->selectedRows();
    rows.reserve(l.size());
    for (const QModelIndex &i : l)
        rows << i.row();
    // The view gives the rows in no set order; the list gets them ascending.
    std::sort(rows.begin(), rows.end());
    m_compte->ListOperation.setSelection(rows);
    m_synchroSelection = false;
    ListOperation_Change();
}

// Copies the list's selection into the view. The button update after the guard runs even when a
// copy is already under way.
void Fenetre1::selectionCompteVersVue()
{
    if (!m_synchroSelection) {
        m_synchroSelection = true;
        auto &m = m_compte->ListOperation;
        QItemSelection sel;
        const QList<int> rows = m.lignesSelectionnees();
        const int derniereCol = m.columnCount() - 1;
        // Consecutive rows are grouped into one range that spans every column: rows {2, 3, 4, 7}
        // give two ranges, 2–4 and 7–7, instead of four.
        for (int i = 0; i < rows.size();) {
            int j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            sel.select(m.index(rows[i], 0), m.index(rows[j], derniereCol));
            i = j + 1;
        }
        QItemSelectionModel *sm = ListOperation()->selectionModel();
        // ClearAndSelect drops whatever the view had selected before, so the view ends up with
        // exactly the list's rows.
        sm->select(sel, QItemSelectionModel::ClearAndSelect);
        if (!rows.isEmpty())
            sm->setCurrentIndex(m.index(rows.first(), 1), QItemSelectionModel::NoUpdate);
        m_synchroSelection = false;
    }
    ListOperation_Change();
}

// ---- Column widths ----------------------------------------------------------------

QString Fenetre1::ColumnWidths() const { return m_compte->largeursColonnes; }

void Fenetre1::setColumnWidths(const QString &texte)
{
    // A text that is none of the three forms keeps the designed widths.
    m_compte->largeursColonnes = LargeursColonnes::lit(texte) ? texte : QString::fromLatin1(kLargeursDefaut);
    appliqueLargeurs();
}

void Fenetre1::appliqueLargeurs()
{
    QTableView *v = ListOperation();
    if (!v)
        return;
    // Text that cannot be read gives calcule an empty list; it spreads the 8 visible columns over
    // the viewport's width, and the ninth column stays hidden.
    const auto l = LargeursColonnes::lit(m_compte->largeursColonnes);
    const int total = v->viewport()->width();
    const QList<int> px = LargeursColonnes::calcule(l.value_or(QList<LargeursColonnes::Largeur>{}), 8, total);
    // While m_largeursEnCours is set, largeurGlissee returns at once, so the widths set here are
    // not taken as drags by the user.
    m_largeursEnCours = true;
    for (int c = 0; c < 8; ++c)
        v->setColumnWidth(c, px.at(c));
    v->setColumnHidden(8, true);
    m_largeursEnCours = false;
}

void Fenetre1::largeurGlissee(int col, int taille)
{
    if (m_largeursEnCours || col < 0 || col >= 8)
        return;
    auto l = LargeursColonnes::lit(m_compte->largeursColonnes).value_or(QList<LargeursColonnes::Largeur>{});
    // The list is padded to 9 entries, each a share of 1, so that index col exists: a stored list
    // of 5 gets four more.
    while (l.size() < 9)
        l << LargeursColonnes::Largeur{LargeursColonnes::Largeur::Part, 1};
    l[col] = LargeursColonnes::ajuste(l.at(col), taille, ListOperation()->viewport()->width());
    m_compte->largeursColonnes = LargeursColonnes::ecrit(l);
    // The share column takes up what the dragged column gave or took.
    QTimer::singleShot(0, this, [this] { appliqueLargeurs(); });
}

void Fenetre1::positionneListe(int r)
{
    // Row r (counted from 1) in the middle of the rows the list shows.
    QTableView *v = ListOperation();
    // The rows are laid out first, so that the row height and the viewport height are up to date.
    v->doItemsLayout();
    const int h = v->verticalHeader()->defaultSectionSize();
    const int visibles = h > 0 ? v->viewport()->height() / h : 0;
    // With 20-pixel rows in a 400-pixel viewport, 20 rows show: r = 100 gives 90, and r = 3 gives
    // max(0, -7) = 0. The result is then capped at the largest qint32.
    const qint64 s = qMax<qint64>(0, qint64(r) - visibles / 2);
    m_compte->setScrollPosition(qint32(qMin<qint64>(s, std::numeric_limits<qint32>::max())));
}

// ---- List events ------------------------------------------------------------------------

bool Fenetre1::ListOperation_CompareRows(int row1, int row2, int column, int &result) const
{
    return m_compte->ListOperation_CompareRows(row1, row2, column, result);
}

bool Fenetre1::ListOperation_HeaderPressed(int column)
{
    // The heading shows the sort at once, even when the list waits for the
    // order of its texts to be sorted.
    m_compte->ListOperation_HeaderPressed(column, true);
    indicateurTri();
    return true;
}

void Fenetre1::indicateurTri()
{
    // The heading shows the column the list was last sorted on, whoever sorted it.
    const auto &m = m_compte->ListOperation;
    const int col = m.colonneTriee();
    QHeaderView *h = ListOperation()->horizontalHeader();
    // When no column has been sorted (col < 0), the heading shows no indicator at all.
    h->setSortIndicatorShown(col >= 0);
    if (col >= 0)
        h->setSortIndicator(col, m.directionTri(col) < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Fenetre1::ListOperation_DoubleClick()
{
    // With no row selected, a double click does nothing.
    const int r = ListIndex();
    if (r < 0)
        return;
    // basculePointage returns the row's new state, and the button offers the opposite action.
    const bool pointee = m_compte->basculePointage(r);
    ButtonPointage()->setText(pointee ? mFenetre1::bDePointage()
                                      : mFenetre1::bPointage());
    ServicesFenetre::joueSon(SonPointage);
}

void Fenetre1::ListOperation_Change()
{
    // Modify, Delete and Pointage are enabled only while a row is selected; Pointage's label
    // follows that row's state.
    const int li = ListIndex();
    const bool une = li >= 0;
    ButtonModif()->setEnabled(une);
    ButtonSup()->setEnabled(une);
    ButtonPointage()->setEnabled(une);
    if (!une)
        ButtonPointage()->setText(mFenetre1::bPointage());
    else
        ButtonPointage()->setText(m_compte->ListOperation.estPointee(li)
                                      ? mFenetre1::bDePointage()
                                      : mFenetre1::bPointage());
    // With two or more rows selected, the print button offers to print the selection only.
    BoutonPrint()->setText(SelCount() >= 2 ? mFenetre1::bPrintSelection()
                                           : mFenetre1::bPrint());
}

// Both colours come from the account, row by row.
int Fenetre1::ListOperation_CellBackgroundPaint(int row) const { return m_compte->couleurFondLigne(row); }
int Fenetre1::ListOperation_CellTextPaint(int row) const { return m_compte->couleurTexteLigne(row); }
