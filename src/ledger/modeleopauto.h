#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

// A list of automatic operations: rows of N text cells (8 for the monthly
// list, 9 for the yearly one). Monthly row: 0 mark, 1 day "dd", 2 nature,
// 3 libellé, 4 category, 5 debit, 6 credit, 7 unused. Yearly row: 0 beep
// mark or "", 1 "dd" + " " + month mask, 2 nature, 3 libellé, 4 category,
// 5 debit, 6 credit, 7 unused, 8 chosen months "0105..." (two digits each).
class ModeleOpAuto : public QAbstractTableModel
{
    Q_OBJECT
public:
    ModeleOpAuto(int nbColonnes, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int nbLignes() const { return int(lignes_.size()); }
    QString cellule(int row, int col) const;
    void setCellule(int row, int col, const QString &texte);      // tabs/newlines become spaces
    int ajouteLigne(const QString &col0 = QString());
    void insereLigne(int index, const QString &col0 = QString());
    void supprimeLigne(int index);
    void videListe();
    QStringList ligne(int row) const;
    void setLigne(int row, const QStringList &cellules);
    // Headings joined by tabs (a list's heading text), for a view that shows it.
    void setEntetes(const QString &entetesTab);

private:
    int nbColonnes_;
    QList<QStringList> lignes_;
    QStringList entetes_;
};
