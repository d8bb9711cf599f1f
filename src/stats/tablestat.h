#pragma once
// One table of the statistics window: rows of text cells, the headings, the
// kind of each row (category, other codes, total) so that it is known by
// what it is whatever the order, and the table's sort.
//
// Sorting is stable: the amount columns 1 and 2 compare as numbers, the
// others as texts ignoring case; rows that compare equal keep their order.
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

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
    QString cellule(int row, int col) const;
    Genre genre(int row) const;
    void remplace(const QList<QStringList> &lignes, const QList<Genre> &genres);
    void vide();

    // The rows' comparison: true when it has set result (1: row1 after row2
    // in ascending order, else -1); false for the text columns.
    bool CompareRows(int row1, int row2, int column, int &result) const;
    // Sorts by a column in a direction (1 ascending, -1 descending).
    void trie(int column, int direction);
    int colonneTriee() const { return m_colonneTriee; }
    int directionTri() const { return m_direction; }

private:
    struct Ligne {
        QStringList c;
        Genre genre = Categorie;
    };
    QList<Ligne> m_lignes;
    QStringList m_entetes;
    int m_nbColonnes;
    int m_colonneTriee = -1;
    int m_direction = 1;
};
