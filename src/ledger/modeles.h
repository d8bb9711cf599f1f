#pragma once
#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class Compte;

// The account's operation list: rows of nine text cells.
//   0 tick mark, 1 date "dd/mm/yyyy", 2 nature or cheque number,
//   3 libellé, 4 category, 5 debit, 6 credit, 7 running balance,
//   8 NumOrdre (rank among the operations of its date; never shown).
// Row order is the data (date order or the order of the last header sort),
// so a view shows this model as it is, without a proxy.
//
// Beside the texts each row keeps a few derived numbers (date key,
// NumOrdre, amounts in cents) so that sorts and balances stay fast; they
// are refreshed whenever a cell is written and whenever the locale's marks
// change, so they always agree with the texts.
//
// The selection lives here too (a flag per row, so it follows the rows
// through sorts, insertions and removals); the window's selection model
// mirrors it both ways through selectionModifiee().
// The order of texts used by the list's text sorts and the libellé index:
// locale collation with letter case ignored, then plain order, so that texts
// that look alike still keep one fixed order. `ordre` lists indexes of
// `textes` in that order; `cles` holds each text's collation key.
struct OrdreTextes {
    std::vector<QCollatorSortKey> cles;
    std::vector<int> ordre;
};
OrdreTextes ordonneTextes(const QStringList &textes);

class ModeleOperations : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kNbColonnes = 9;
    enum Colonne {
        ColPointage = 0, ColDate, ColNature, ColDescription, ColCategorie,
        ColDebit, ColCredit, ColSolde, ColNumOrdre
    };

    explicit ModeleOperations(Compte *compte, QObject *parent = nullptr);

    // QAbstractItemModel
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A view's header sort lands here: it sets the column's direction and
    // runs the account's header handler (date sort, balances...).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The list's own operations.
    int nbLignes() const { return int(lignes_.size()); }           // ListCount
    QString cellule(int row, int col) const;                        // Cell(row, col)
    const QString &celluleRef(int row, int col) const;              // the same, not copied
    void setCellule(int row, int col, const QString &texte);       // tabs/newlines become spaces
    int ajouteLigne(const QString &col0 = QString());               // AddRow; returns the index
    void insereLigne(int index, const QString &col0 = QString());  // InsertRow
    void supprimeLigne(int index);                                  // RemoveRow
    void videListe();                                               // DeleteAllRows
    // Appends many rows at once (file reading, import): each list gives the
    // cells from column 0; missing cells are empty.
    void ajouteLignes(const QList<QStringList> &lignes);
    void ajouteLignes(QList<QStringList> &&lignes);                // the cells are moved
    QStringList ligne(int row) const;                               // the nine cells

    // Stable identity of the operation on a row: unchanged by sorts,
    // insertions and removals of other rows; a removed row's id is never
    // given again. 0 is never an id.
    quint64 idLigne(int row) const;
    int ligneDeId(quint64 id) const;                                // -1 when gone

    // Selection.
    bool estSelectionnee(int row) const;                            // Selected(row)
    void setSelectionnee(int row, bool selectionnee);
    void selectionneSeulement(int row);                             // ListIndex = row (-1 clears)
    void setSelection(const QList<int> &rows);                      // exactly these rows
    void videSelection();
    int indexSelectionne() const;                                   // ListIndex: lowest selected, -1
    int nbSelectionnees() const { return nbSelectionnees_; }        // SelCount
    QList<int> lignesSelectionnees() const;                         // ascending
    int supprimeSelection();                                        // removes the selected rows; their count

    // Sort state of the list (the view's header mirrors it).
    int directionTri(int col) const;                                // 1 ascending, -1 descending
    void setDirectionTri(int col, int direction);
    int colonneTriee() const { return colonneTriee_; }              // -1 before any sort
    void setColonneTriee(int col) { colonneTriee_ = col; }

    // Cached, always in step with the texts (see above).
    qint32 cleDate(int row) const;                                  // DateVersEntier(column 1)
    double numOrdre(int row) const;                                 // Val(column 8)
    qint64 debitCentimes(int row) const;                            // CDblMontant(column 5), cents
    qint64 creditCentimes(int row) const;                           // CDblMontant(column 6), cents
    bool estPointee(int row) const;                                 // mark "x" or "X"

    // Sorts the rows by a column in a direction (1 / -1), stably; the
    // comparison is the account's row comparison. Emits the layout signals
    // so views and persistent indexes follow.
    void trie(int col, int direction);

    // Writes the running balance in cents into column 7 (display form),
    // rows in the given order; rewrites only cells whose text changes.
    void ecritSoldes(qint64 depart, bool duHautVersLeBas);
    void videSoldes();

signals:
    void selectionModifiee();

public:
    // One row as stored (not for use outside the ledger).
    struct Ligne {
        std::array<QString, kNbColonnes> c;
        quint64 id = 0;
        qint32 cle = 0;
        double ordre = 0;
        qint64 debit = 0;
        qint64 credit = 0;
        qint64 solde = 0;       // what column 7 holds, in cents
        bool soldeCanonique = false; // column 7 is exactly the display form of `solde`
        bool selectionnee = false;
    };

private:
    friend class Compte;
    void recalculeCache(Ligne &l, int col) const;
    void recalculeMontant(Ligne &l, int col, QChar decimale, QStringView groupe) const;
    void assureMarques() const;
    Ligne nouvelleLigne(const QString &col0);
    int insereLigneComplete(int index, Ligne &&l);
    void ecritTexte(int row, int col, const QString &texte); // no cleaning, one dataChanged
    void appliquePermutation(const std::vector<int> &ordre);

    Compte *compte_;
    mutable QList<Ligne> lignes_;
    quint64 prochainId_ = 1;
    int nbSelectionnees_ = 0;
    int colonneTriee_ = -1;
    std::array<int, kNbColonnes> directions_{};
    mutable QString marques_; // locale marks the cached amounts were read with
};

// Rows are moved as raw memory when the list grows or shifts.
Q_DECLARE_TYPEINFO(ModeleOperations::Ligne, Q_RELOCATABLE_TYPE);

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
