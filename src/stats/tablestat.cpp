/*
 * Serves the statistics rows as a read-only flat table for Qt views. remplace swaps in all rows at
 * once under a model reset and records the current number marks. Cells become text only when data
 * or cellule asks, from the cents that centimes reads. trie reorders the stored rows and moves
 * every persistent index to its row's new place, so a view's selection stays on the same rows.
 */
#include "tablestat.h"

#include <algorithm>
#include <numeric>

TableStat::TableStat(const QString &entetesTab, int nbColonnes, QObject *parent)
    : QAbstractTableModel(parent), m_nbColonnes(nbColonnes)
{
    // A section past the split headings gets an empty heading.
    m_entetes = entetesTab.split(QLatin1Char('\t'));
}

int TableStat::rowCount(const QModelIndex &parent) const
{
    // The table is flat: an item has no child rows.
    return parent.isValid() ? 0 : int(m_lignes.size());
}

int TableStat::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_nbColonnes;
}

QVariant TableStat::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lignes.size())
        return {};
    if (role == Qt::DisplayRole)
        return cellule(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return index.column() == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TableStat::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_entetes.value(section);
    return {};
}

Qt::ItemFlags TableStat::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QString TableStat::cellule(int row, int col) const
{
    if (row < 0 || row >= m_lignes.size() || col < 0 || col >= m_nbColonnes)
        return {};
    if (col == 0)
        return m_lignes.at(row).nom;
    // A column past 3 but within m_nbColonnes gets 0 from centimes and shows as that amount.
    return Montant::deCentimes(centimes(row, col)).affichage(m_marques);
}

qint64 TableStat::centimes(int row, int col) const
{
    if (row < 0 || row >= m_lignes.size())
        return 0;
    const LigneStatistique &l = m_lignes.at(row);
    switch (col) {
    case 1:
        return l.debit;
    case 2:
        return l.credit;
    case 3:
        return l.budget;
    default:
        return 0;
    }
}

TableStat::Genre TableStat::genre(int row) const
{
    if (row < 0 || row >= m_lignes.size())
        return Categorie;
    const LigneStatistique &l = m_lignes.at(row);
    // A row flagged as both a total and other codes counts as Total.
    return l.total ? Total : l.autresCodes ? AutresCodes : Categorie;
}

void TableStat::remplace(const QList<LigneStatistique> &lignes)
{
    beginResetModel();
    m_lignes = lignes;
    // The marks are kept with the rows, so cells keep the locale they were filled under until the
    // next remplace.
    m_marques = Marques::courantes();
    endResetModel();
}

void TableStat::vide() { remplace({}); }

bool TableStat::CompareRows(int row1, int row2, int column, int &result) const
{
    if (column != 1 && column != 2)
        return false;
    // Equal amounts give -1, so result is never 0.
    result = centimes(row1, column) > centimes(row2, column) ? 1 : -1;
    return true;
}

void TableStat::trie(int column, int direction)
{
    m_colonneTriee = column;
    // Any negative direction sorts descending; zero or positive sorts ascending.
    m_direction = direction < 0 ? -1 : 1;
    const int n = int(m_lignes.size());
    // The column and direction are kept even when there is nothing to reorder.
    if (n < 2)
        return;
    std::vector<int> ordre(n);
    std::iota(ordre.begin(), ordre.end(), 0);
    // The order is strict, so that equal values keep their order in either
    // direction.
    const bool nombres = column == 1 || column == 2;
    auto avant = [&](int a, int b) {
        if (nombres) {
            const qint64 x = centimes(a, column);
            const qint64 y = centimes(b, column);
            return m_direction > 0 ? x < y : x > y;
        }
        const int c = cellule(a, column).compare(cellule(b, column), Qt::CaseInsensitive);
        return m_direction > 0 ? c < 0 : c > 0;
    };
    // ordre lists the old rows in their new order: {2,0,1} puts old row 2 first.
    std::stable_sort(ordre.begin(), ordre.end(), avant);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList anciens = persistentIndexList();
    std::vector<int> nouvelle(n);
    for (int i = 0; i < n; ++i)
        nouvelle[ordre[i]] = i;
    QList<LigneStatistique> tries;
    tries.reserve(n);
    for (int i : ordre)
        tries.append(m_lignes.at(i));
    m_lignes = std::move(tries);
    QModelIndexList nouveaux;
    nouveaux.reserve(anciens.size());
    for (const QModelIndex &ix : anciens)
        nouveaux.append(index(nouvelle[ix.row()], ix.column()));
    changePersistentIndexList(anciens, nouveaux);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
