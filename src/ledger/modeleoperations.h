#pragma once
#include <QAbstractTableModel>
#include <QCollatorSortKey>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <vector>

#include "grandsblocs.h"
#include "ordretextes.h"
#include "tableoperations.h"

class Compte;

// The account's operation list: a view of its table in the list's order
// (date order or the order of the last header sort), so a view shows this
// model as it is, without a proxy. Sorting moves only the order.
//
// The selection lives here too (a flag per row, so it follows the rows
// through sorts, insertions and removals); the window's selection model
// mirrors it both ways through selectionModifiee().
class ModeleOperations : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kNbColonnes = TableOperations::kNbColonnes;
    enum Colonne {
        ColPointage = 0, ColDate, ColNature, ColDescription, ColCategorie,
        ColDebit, ColCredit, ColSolde, ColNumOrdre
    };

    explicit ModeleOperations(Compte *compte, QObject *parent = nullptr);
    ~ModeleOperations() override;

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

    // The list's own operations. Rows are numbered in the list's order.
    int nbLignes() const { return int(ordre_.size()); }            // ListCount
    QString cellule(int row, int col) const;                        // Cell(row, col)
    // The same, not copied where the text is held as it is (libellé,
    // category, nature); a cell made on demand (date, amounts...) lives
    // until the list changes or sixteen more such cells are asked for.
    const QString &celluleRef(int row, int col) const;
    void setCellule(int row, int col, const QString &texte);       // tabs/newlines become spaces
    // The tick marks "x" of the rows become "X" (exported), with one change
    // signal over the rows touched: an export of many rows marks them at once.
    void marqueExportees(const QList<int> &rows);
    void marqueExportees(int debut, int fin); // rows [debut, fin)
    int ajouteLigne(const QString &col0 = QString());               // AddRow; returns the index
    void insereLigne(int index, const QString &col0 = QString());  // InsertRow
    void supprimeLigne(int index);                                  // RemoveRow
    void videListe();                                               // DeleteAllRows
    // Appends many rows at once (file reading, import): each list gives the
    // cells from column 0; missing cells are empty.
    void ajouteLignes(const QList<QStringList> &lignes);
    void ajouteLignes(QList<QStringList> &&lignes);
    // Appends rows already read into a table (its marks must be the
    // current ones).
    void ajouteTable(TableOperations &&table);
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
    void setColonneTriee(int col);                                  // emits triChange when it changes
    // Works out ahead, on other threads, what the text columns' sorts and
    // the libellé index need (the order of the table's texts), so that
    // neither a first click on a heading nor the event loop waits for it.
    void prepareTris() const;
    // Runs `suite` on the application's threads once the order prepareTris
    // begins is made, for at least the first `textes` texts of the table
    // (an order begun for fewer is begun again): at once there when it is
    // made already. `suite` is given nullptr when the order was abandoned.
    // Nothing waits for it: not the caller, not the threads.
    void apresOrdre(size_t textes, std::function<void(std::shared_ptr<const OrdreTable>)> suite) const;
    // That order, for the table's texts when it was begun: makes it now
    // when nothing has made it yet (or the locale has changed); one still
    // being made by threads that give way is not waited for but made here.
    // Texts the table gained since are not in it.
    std::shared_ptr<const OrdreTable> ordreTextes() const;
    // Whether ordreTextes() answers at once with an order of the present
    // locale that lacks at most kTextesHorsOrdre of the table's texts.
    bool ordrePret() const;
    // Texts a sort orders by themselves, without that order.
    static constexpr size_t kTextesHorsOrdre = 2048;
    // What prepareTris began is no longer needed (the account closes): its
    // threads stop, and the libellé index waiting for it with them.
    void abandonneTris() const;

    // Numbers of a row, always in step with its texts.
    qint32 cleDate(int row) const;                                  // DateVersEntier(column 1)
    double numOrdre(int row) const;                                 // Val(column 8)
    qint64 debitCentimes(int row) const;                            // CDblMontant(column 5), cents
    qint64 creditCentimes(int row) const;                           // CDblMontant(column 6), cents
    qint64 soldeCentimes(int row) const;                            // CDblMontant(column 7), cents
    bool estPointee(int row) const;                                 // mark "x" or "X"

    // Sorts the rows by a column in a direction (1 / -1), stably; the
    // comparison is the account's row comparison. Emits the layout signals
    // so views and persistent indexes follow. `sansAttendre` (a click on a
    // heading): a text column whose many texts' order is still being made
    // is sorted only once it comes, through the event loop, the rows left
    // where they are meanwhile; another sort before then replaces it.
    void trie(int col, int direction, bool sansAttendre = false);
    // Whether a sort is waiting for that order.
    bool triEnAttente() const { return triAttendu_ >= 0; }

    // Writes the running balance in cents into column 7 (display form),
    // rows in the given order; rewrites only cells whose value changes.
    void ecritSoldes(qint64 depart, bool duHautVersLeBas);
    // The same along `rangs` (list rows, each once), the rows left where
    // they stand.
    void ecritSoldes(qint64 depart, const std::vector<int> &rangs);
    // The list rows in the order a date sort in that direction would put
    // them (trie(ColDate, direction)), without moving any.
    std::vector<int> rangsSelonDates(int direction) const;
    // Whether that sort would leave every row where it stands.
    bool enOrdreDeDates(int direction) const;
    void videSoldes();

    // The rows as stored and the list's order over them (for the ledger
    // and the account file's writer).
    const TableOperations &table() const { assureMarques(); return table_; }
    int indexTable(int row) const { return ordre_[size_t(row)]; }
    std::vector<int> ordreTable() const { return {ordre_.begin(), ordre_.end()}; } // every row's indexTable

signals:
    // The sorted column changed without a sort (rows added out of order):
    // the view's heading stops showing an order the list no longer has.
    void triChange();
    void selectionModifiee();

private:
    friend class Compte;
    void assureMarques() const;
    // ecritSoldes along rang(0), rang(1)... rang(n - 1).
    template <typename Rang>
    void ecritSoldesSur(qint64 depart, Rang rang);
    int insereNouvelle(int index, quint64 id);
    void ecritTexte(int row, int col, const QString &texte); // no cleaning, one dataChanged
    bool marqueExportee(int row); // "x" to "X", no signal; false when not "x"
    // A list of rows; a large account's is large, so it lives in large pages.
    using Ordre = std::vector<int, AllocateurGrandsBlocs<int>>;
    // `nouvelleDe` (the new row of each former one), when already known.
    void appliqueOrdre(Ordre &&nouvelOrdre, const Ordre &ancienne, const Ordre *nouvelleDe = nullptr);
    std::vector<int> rangsColonne(int col) const;
    TableOperations::Ligne &ligneDe(int row) { return const_cast<TableOperations::Ligne &>(table_.at(ordre_[size_t(row)])); }
    const TableOperations::Ligne &ligneDe(int row) const { return table_.at(ordre_[size_t(row)]); }
    bool valide(int row) const { return row >= 0 && row < int(ordre_.size()); }

    Compte *compte_;
    mutable TableOperations table_;
    Ordre ordre_; // list row -> table row
    // One key of a sort, with the row it came from.
    struct ElementTri {
        qint64 cle;
        double cle2;
        int index;
    };
    quint64 prochainId_ = 1;
    int nbSelectionnees_ = 0;
    int colonneTriee_ = -1;
    std::array<int, kNbColonnes> directions_{};
    mutable std::shared_ptr<const OrdreTable> ordreTable_;
    // The order being made by prepareTris (a model being destroyed abandons
    // it, then waits the few moments its threads take to stop).
    mutable std::shared_future<std::shared_ptr<const OrdreTable>> ordreEnCours_;
    mutable std::shared_ptr<std::atomic<bool>> abandonOrdre_;
    // What runs once that order is made (see apresOrdre), and how many of
    // the table's texts it is made for.
    struct Suites;
    mutable std::shared_ptr<Suites> suites_;
    mutable size_t textesOrdre_ = 0;
    void commenceOrdre(size_t textes) const;
    // A sort waiting for the order (see trie): its column, -1 for none, and
    // its direction; whether the order's word is awaited.
    int triAttendu_ = -1;
    int sensAttendu_ = 1;
    bool ordreGuette_ = false;
    // How the order's thread reaches the model, while it lives.
    struct Lien {
        std::mutex verrou;
        ModeleOperations *modele = nullptr;
    };
    std::shared_ptr<Lien> lien_ = std::make_shared<Lien>();
    bool besoinOrdre(int col) const;
    void guetteOrdre();
    void ordreArrive();
    // Counts the changes of the rows, their texts and their order: a sort
    // worked out on another thread applies only to the list it was made for.
    quint64 version_ = 0;
    // The waiting sort, once the order is there, worked out on another
    // thread from the column's texts as the list holds them, taken a part
    // at a time between the event loop's other work (see trieAilleurs);
    // recoisTri applies it.
    struct TriAilleurs;
    void trieAilleurs(std::shared_ptr<TriAilleurs> t = nullptr);
    void recoisTri(const std::shared_ptr<TriAilleurs> &t);};
