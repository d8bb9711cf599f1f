/*
 * Keeps an automatic-operations list as rows of text with a fixed column count and shows it as a
 * Qt table model. Every written text passes through NettoieTexte, and attached views are told of
 * each change. A cell or a whole row is announced as dataChanged, an added or removed row as a row
 * insertion or removal, and emptying as a reset. Most readers and writers ignore positions out of
 * range, while insertion clamps them.
 */
#include "modeleopauto.h"

#include "routines.h"

ModeleOpAuto::ModeleOpAuto(int nbColonnes, QObject *parent)
    : QAbstractTableModel(parent), nbColonnes_(nbColonnes)
{
}

int ModeleOpAuto::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(lignes_.size());
}

int ModeleOpAuto::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : nbColonnes_;
}

QVariant ModeleOpAuto::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= lignes_.size() || index.column() >= nbColonnes_)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return lignes_.at(index.row()).at(index.column());
    // Columns 5 and 6, debit and credit, are aligned right.
    if (role == Qt::TextAlignmentRole && (index.column() == 5 || index.column() == 6))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool ModeleOpAuto::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Returns true even when the position is out of range or the text is unchanged, since
    // setCellule reports nothing.
    setCellule(index.row(), index.column(), value.toString());
    return true;
}

QVariant ModeleOpAuto::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return section >= 0 && section < entetes_.size() ? entetes_.at(section) : QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

QString ModeleOpAuto::cellule(int row, int col) const
{
    if (row < 0 || row >= lignes_.size() || col < 0 || col >= nbColonnes_)
        return QString();
    return lignes_.at(row).at(col);
}

void ModeleOpAuto::setCellule(int row, int col, const QString &texte)
{
    if (row < 0 || row >= lignes_.size() || col < 0 || col >= nbColonnes_)
        return;
    // The text is cleaned before the comparison, so one differing from the stored text only by
    // tabs or line breaks emits no signal.
    const QString t = NettoieTexte(texte);
    if (lignes_.at(row).at(col) == t)
        return;
    lignes_[row][col] = t;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

int ModeleOpAuto::ajouteLigne(const QString &col0)
{
    const int n = int(lignes_.size());
    insereLigne(n, col0);
    return n;
}

void ModeleOpAuto::insereLigne(int index, const QString &col0)
{
    // A place out of range appends or prepends instead of failing: 99 in a 3-row list becomes 3.
    index = std::clamp(index, 0, int(lignes_.size()));
    QStringList l;
    l.reserve(nbColonnes_);
    // Every row holds exactly nbColonnes_ cells, which cellule and setLigne rely on when indexing.
    for (int i = 0; i < nbColonnes_; ++i)
        l.append(QString());
    l[0] = NettoieTexte(col0);
    beginInsertRows(QModelIndex(), index, index);
    lignes_.insert(index, l);
    endInsertRows();
}

void ModeleOpAuto::supprimeLigne(int index)
{
    if (index < 0 || index >= lignes_.size())
        return;
    beginRemoveRows(QModelIndex(), index, index);
    lignes_.removeAt(index);
    endRemoveRows();
}

void ModeleOpAuto::videListe()
{
    if (lignes_.isEmpty())
        return;
    beginResetModel();
    lignes_.clear();
    endResetModel();
}

QStringList ModeleOpAuto::ligne(int row) const
{
    if (row < 0 || row >= lignes_.size())
        return {};
    return lignes_.at(row);
}

void ModeleOpAuto::setLigne(int row, const QStringList &cellules)
{
    if (row < 0 || row >= lignes_.size())
        return;
    // Missing cells are blanked and cells beyond nbColonnes_ dropped; one dataChanged then covers
    // the whole row.
    for (int col = 0; col < nbColonnes_; ++col)
        lignes_[row][col] = col < cellules.size() ? NettoieTexte(cellules.at(col)) : QString();
    emit dataChanged(index(row, 0), index(row, nbColonnes_ - 1));
}

void ModeleOpAuto::setEntetes(const QString &entetesTab)
{
    entetes_ = entetesTab.split(QLatin1Char('\t'));
    // The signal covers every column whatever the number of headings; headerData gives an empty
    // string past the last one.
    emit headerDataChanged(Qt::Horizontal, 0, nbColonnes_ - 1);
}
