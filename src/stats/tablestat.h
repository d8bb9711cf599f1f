#pragma once
// One table of the statistics window: its rows as the computation gave them
// (name, sums in cents, kind), the headings, and the table's sort. Cells are
// made into text only when asked for, with the marks of the locale the table
// was filled under; everything that works on the figures (sort, pie chart,
// printed colours) reads the cents and the row's kind.
//
// Sorting is stable: the amount columns 1 and 2 compare as numbers, the
// others as texts ignoring case; rows that compare equal keep their order.
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "montant.h"
#include "statistiques.h"

class TableStat : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Genre { Categorie = 0, AutresCodes = 1, Total = 2 };

    TableStat(const QString &entetesTab, int nbColonnes, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    int nbLignes() const { return int(m_lignes.size()); }
    // The cell as shown: the name, or the amount in display form ("" for 0).
    QString cellule(int row, int col) const;
    // The amount of column 1 (debit), 2 (credit) or 3 (budget), in cents; 0
    // for the name column and outside the table.
    qint64 centimes(int row, int col) const;
    Genre genre(int row) const;
    // The rows in their built order; the kind comes from each row's flags.
    void remplace(const QList<LigneStatistique> &lignes);
    void vide();

    // The rows' comparison: true when it has set result (1: row1 after row2
    // in ascending order, else -1); false for the text columns.
    bool CompareRows(int row1, int row2, int column, int &result) const;
    // Sorts by a column in a direction (1 ascending, -1 descending).
    void trie(int column, int direction);
    int colonneTriee() const { return m_colonneTriee; }
    int directionTri() const { return m_direction; }

private:
    QList<LigneStatistique> m_lignes;
    QStringList m_entetes;
    Marques m_marques;
    int m_nbColonnes;
    int m_colonneTriee = -1;
    int m_direction = 1;
};
