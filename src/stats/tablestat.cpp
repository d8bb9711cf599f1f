#include "tablestat.h"

#include <algorithm>
#include <numeric>

#include "routines.h"

TableStat::TableStat(const QString &entetesTab, int nbColonnes, QObject *parent)
    : QAbstractTableModel(parent), m_nbColonnes(nbColonnes)
{
    m_entetes = entetesTab.split(QLatin1Char('\t'));
}

int TableStat::rowCount(const QModelIndex &parent) const
{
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
        return m_lignes.at(index.row()).c.value(index.column());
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
    if (row < 0 || row >= m_lignes.size())
        return {};
    return m_lignes.at(row).c.value(col);
}

TableStat::Genre TableStat::genre(int row) const
{
    if (row < 0 || row >= m_lignes.size())
        return Categorie;
    return m_lignes.at(row).genre;
}

void TableStat::remplace(const QList<QStringList> &lignes, const QList<Genre> &genres)
{
    beginResetModel();
    m_lignes.clear();
    m_lignes.reserve(lignes.size());
    for (qsizetype i = 0; i < lignes.size(); ++i)
        m_lignes.append({lignes.at(i), genres.value(i, Categorie)});
    endResetModel();
}

void TableStat::vide() { remplace({}, {}); }

bool TableStat::CompareRows(int row1, int row2, int column, int &result) const
{
    if (column != 1 && column != 2)
        return false;
    const double v2 = CDblMontant(cellule(row2, column));
    const double v1 = CDblMontant(cellule(row1, column));
    result = v1 > v2 ? 1 : -1;
    return true;
}

void TableStat::trie(int column, int direction)
{
    m_colonneTriee = column;
    m_direction = direction < 0 ? -1 : 1;
    const int n = int(m_lignes.size());
    if (n < 2)
        return;
    std::vector<int> ordre(n);
    std::iota(ordre.begin(), ordre.end(), 0);
    // Numbers are read once; the order is strict, so that equal values keep
    // their order in either direction.
    std::vector<double> valeurs;
    if (column == 1 || column == 2) {
        valeurs.resize(n);
        for (int i = 0; i < n; ++i)
            valeurs[i] = CDblMontant(cellule(i, column));
    }
    auto avant = [&](int a, int b) {
        if (!valeurs.empty())
            return m_direction > 0 ? valeurs[a] < valeurs[b] : valeurs[a] > valeurs[b];
        const int c = cellule(a, column).compare(cellule(b, column), Qt::CaseInsensitive);
        return m_direction > 0 ? c < 0 : c > 0;
    };
    std::stable_sort(ordre.begin(), ordre.end(), avant);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList anciens = persistentIndexList();
    std::vector<int> nouvelle(n);
    for (int i = 0; i < n; ++i)
        nouvelle[ordre[i]] = i;
    QList<Ligne> tries;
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
