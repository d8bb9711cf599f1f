/*
 * Implements the operation list model over a TableOperations that holds the rows, with ordre_
 * mapping each list row to a table row. Sorts replace ordre_ only, and table rows move only when
 * rows are removed. Selection flags live in the table rows, and nbSelectionnees_ is a running
 * count that each selection method keeps in step, emitting selectionModifiee when it changes.
 * Changes to rows, texts or order increment version_. Code that reads or writes amounts calls
 * assureMarques first, so cents and display texts follow the current number marks.
 */
#include "modeleoperations.h"

#include <QLocale>

#include "compte.h"
#include "formescellules.h"
#include "mfenetre1.h"
#include "routines.h"

using namespace FormesCellules;

// --- ModeleOperations ----------------------------------------------------------

ModeleOperations::ModeleOperations(Compte *compte, QObject *parent)
    : QAbstractTableModel(parent), compte_(compte)
{
    // Points the shared Lien at this model, so whoever holds a copy of lien_ can reach it.
    lien_->modele = this;
    // Every column starts ascending (1) until a sort sets its direction.
    directions_.fill(1);
}

int ModeleOperations::rowCount(const QModelIndex &parent) const
{
    // A flat table: the children of any valid index have no rows.
    return parent.isValid() ? 0 : nbLignes();
}

int ModeleOperations::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kNbColonnes;
}

QVariant ModeleOperations::data(const QModelIndex &index, int role) const
{
    // A valid index already has a non-negative row and column, so only the upper bounds are
    // checked here.
    if (!index.isValid() || !valide(index.row()) || index.column() >= kNbColonnes)
        return {};
    // Display and edit give the same text, rebuilt by cellule from the row's stored form.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cellule(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int col = index.column();
        // Amount columns (debit, credit, balance) are right-aligned, the tick mark is centred, and
        // everything else is left-aligned.
        if (col == ColDebit || col == ColCredit || col == ColSolde)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (col == ColPointage)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

bool ModeleOperations::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only EditRole on a listed row is accepted. The column is checked in setCellule, so true is
    // returned even when a bad column or an unchanged text writes nothing.
    if (!index.isValid() || role != Qt::EditRole || !valide(index.row()))
        return false;
    setCellule(index.row(), index.column(), value.toString());
    return true;
}

QVariant ModeleOperations::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Titles come from one tab-separated string. Section ColNumOrdre (8) and anything past the
    // titles get an empty heading.
    const QStringList titres = mFenetre1::efentete().split(QLatin1Char('\t'));
    if (section >= 0 && section < titres.size() && section < ColNumOrdre)
        return titres.at(section);
    return QString();
}
Qt::ItemFlags ModeleOperations::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable, views open no editors, so cells change only through setCellule and
    // setData.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void ModeleOperations::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kNbColonnes)
        return;
    // The direction is stored before the account's handler runs, so that handler can read it back
    // with directionTri(column). Without an account, the model sorts by itself.
    setDirectionTri(column, order == Qt::AscendingOrder ? 1 : -1);
    if (compte_)
        compte_->ListOperation_HeaderPressed(column);
    else
        trie(column, directionTri(column));
}

QString ModeleOperations::cellule(int row, int col) const
{
    if (!valide(row) || col < 0 || col >= kNbColonnes)
        return QString();
    // The table rebuilds the text from the row's compact form, or gives back the text kept aside
    // for that cell.
    return table_.texte(ordre_[size_t(row)], col);
}

const QString &ModeleOperations::celluleRef(int row, int col) const
{
    // Out-of-range cells get a reference to this single empty string.
    static const QString vide;
    if (!valide(row) || col < 0 || col >= kNbColonnes)
        return vide;
    const int t = ordre_[size_t(row)];
    const TableOperations::Ligne &l = table_.at(t);
    // Text kept aside is returned from the table's own storage without a copy.
    if (TableOperations::estACote(l, col))
        return table_.aCote(t, col);
    if (col == ColPointage)
        return marqueTexte(l.marque);
    // The last texts asked for, in strings that keep their room.
    thread_local std::array<QString, 16> faites;
    // Ring of 16 thread-local strings: the 17th call on a thread reuses the first slot, so a
    // returned reference stays good for 15 more such calls on that thread.
    thread_local size_t prochaine = 0;
    QString &r = faites[prochaine++ % faites.size()];
    // Libellé, category and a non-numeric nature are copied from the text pool into the slot,
    // which keeps its capacity. Numeric natures, dates and amounts are formatted instead.
    if (col == ColDescription || col == ColCategorie || (col == ColNature && !TableOperations::estNombre(l.nature)))
        table_.textes().copie(col == ColNature ? l.nature : col == ColDescription ? l.libelle : l.categorie, r);
    else
        r = table_.texte(t, col);
    return r;
}

void ModeleOperations::assureMarques() const
{
    // Does no work when the table's marks already equal the current ones; otherwise the table
    // rereads every amount.
    table_.setMarques(Marques::courantes());
}

void ModeleOperations::ecritTexte(int row, int col, const QString &texte)
{
    // Counted even when the text turns out to be unchanged.
    ++version_;
    const int t = ordre_[size_t(row)];
    // Comparing the rebuilt text avoids a dataChanged signal and a rewrite when nothing differs.
    if (table_.texte(t, col) == texte)
        return;
    table_.setTexte(t, col, texte);
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void ModeleOperations::setCellule(int row, int col, const QString &texte)
{
    if (!valide(row) || col < 0 || col >= kNbColonnes)
        return;
    // Amount texts are parsed with the marks, so the table's marks must be current before the
    // write.
    if (col >= ColDebit && col <= ColSolde)
        assureMarques();
    ecritTexte(row, col, NettoieTexte(texte));
}

void ModeleOperations::marqueExportees(const QList<int> &rows)
{
    // Rows may come in any order: one signal spans the lowest to the highest row marked, and it
    // can cover unmarked rows between them. For example, rows {7, 2, 5} all at "x" give one signal
    // over rows 2 to 7.
    int premiere = nbLignes(), derniere = -1;
    for (int r : rows) {
        if (valide(r) && marqueExportee(r)) {
            premiere = std::min(premiere, r);
            derniere = std::max(derniere, r);
        }
    }
    if (derniere >= 0)
        emit dataChanged(index(premiere, ColPointage), index(derniere, ColPointage));
}

void ModeleOperations::marqueExportees(int debut, int fin)
{
    int premiere = nbLignes(), derniere = -1;
    // The range is clipped to [0, nbLignes()), so out-of-range bounds are harmless.
    for (int r = std::max(debut, 0); r < std::min(fin, nbLignes()); ++r) {
        if (marqueExportee(r)) {
            premiere = std::min(premiere, r);
            derniere = r;
        }
    }
    if (derniere >= 0)
        emit dataChanged(index(premiere, ColPointage), index(derniere, ColPointage));
}

bool ModeleOperations::marqueExportee(int row)
{
    const int t = ordre_[size_t(row)];
    const TableOperations::Ligne &l = table_.at(t);
    // Only a plain "x" (mark code 2) changes. Marks kept aside as text, and other marks, are left
    // alone.
    if (TableOperations::estACote(l, ColPointage) || l.marque != 2)
        return false;
    // "X" is mark code 3, stored without any text aside.
    table_.setMarque(t, u"X");
    return true;
}

// Puts table row t (already filled) at list row `index`.
int ModeleOperations::insereNouvelle(int index, quint64 id)
{
    // The new table row is always the last one appended. The caller must have called
    // table_.ajoute() first.
    ++version_;
    const int t = int(table_.taille()) - 1;
    // Clamped, so -5 inserts at the top and a row past the end appends.
    index = std::clamp(index, 0, nbLignes());
    // An id of 0 takes a fresh id from prochainId_, which only grows, so ids are never reused.
    table_.setId(t, id ? id : prochainId_++);
    beginInsertRows(QModelIndex(), index, index);
    ordre_.insert(ordre_.begin() + index, t);
    endInsertRows();
    return index;
}

int ModeleOperations::ajouteLigne(const QString &col0)
{
    // Column 0 is filled before the row is announced, so views see it complete.
    const qsizetype t = table_.ajoute();
    table_.setTexte(t, ColPointage, NettoieTexte(col0));
    return insereNouvelle(nbLignes(), 0);
}

void ModeleOperations::insereLigne(int index, const QString &col0)
{
    const qsizetype t = table_.ajoute();
    table_.setTexte(t, ColPointage, NettoieTexte(col0));
    insereNouvelle(index, 0);
}

void ModeleOperations::ajouteLignes(const QList<QStringList> &nouvelles)
{
    // The copy is moved into the rvalue overload, which does the work.
    QList<QStringList> copie = nouvelles;
    ajouteLignes(std::move(copie));
}

void ModeleOperations::ajouteLignes(QList<QStringList> &&nouvelles)
{
    // Counted even for an empty batch, which then returns without signals.
    ++version_;
    if (nouvelles.isEmpty())
        return;
    assureMarques();
    const int debut = nbLignes();
    // Insertion is announced for the whole batch, appended after the existing rows.
    beginInsertRows(QModelIndex(), debut, debut + int(nouvelles.size()) - 1);
    table_.reserve(table_.taille() + nouvelles.size());
    ordre_.reserve(ordre_.size() + size_t(nouvelles.size()));
    for (const QStringList &cellules : std::as_const(nouvelles)) {
        const qsizetype t = table_.ajoute();
        table_.setId(t, prochainId_++);
        // Cells past the ninth are ignored, and empty cells are skipped, since a new row already
        // holds empty texts.
        const int n = int(std::min<qsizetype>(kNbColonnes, cellules.size()));
        for (int col = 0; col < n; ++col)
            if (!cellules.at(col).isEmpty())
                table_.setTexte(t, col, NettoieTexte(cellules.at(col)));
        ordre_.push_back(int(t));
    }
    // The caller's list is consumed.
    nouvelles.clear();
    endInsertRows();
}

void ModeleOperations::ajouteTable(TableOperations &&table)
{
    ++version_;
    if (table.taille() == 0)
        return;
    assureMarques();
    const int debut = nbLignes();
    // The first appended rows get table indexes from base upward, after the rows already held.
    const qsizetype base = table_.taille();
    const qsizetype n = table.taille();
    beginInsertRows(QModelIndex(), debut, debut + int(n) - 1);
    table_.ajouteTable(std::move(table));
    ordre_.reserve(ordre_.size() + size_t(n));
    for (qsizetype t = base; t < base + n; ++t) {
        // Fresh ids replace whatever ids the incoming table's rows carried.
        table_.setId(t, prochainId_++);
        ordre_.push_back(int(t));
    }
    endInsertRows();
}

void ModeleOperations::supprimeLigne(int index)
{
    ++version_;
    if (!valide(index))
        return;
    // ordre_ holds each table row exactly once, which the repointing below relies on.
    const int t = ordre_[size_t(index)];
    const bool selectionnee = table_.estSelectionnee(t);
    beginRemoveRows(QModelIndex(), index, index);
    ordre_.erase(ordre_.begin() + index);
    const int dernier = int(table_.taille()) - 1;
    // The last table row moves into slot t. Its list entry, which must exist because every table
    // row is listed, is rewritten to t. For example, in a table of 5 rows, removing row 1 moves
    // row 4 into slot 1, and the list entry 4 becomes 1.
    table_.retireEnEchangeant(t);
    if (t != dernier)
        *std::find(ordre_.begin(), ordre_.end(), dernier) = t;
    endRemoveRows();
    // The removed row's flag leaves with it, so the count drops by one.
    if (selectionnee) {
        --nbSelectionnees_;
        emit selectionModifiee();
    }
}

void ModeleOperations::videListe()
{
    ++version_;
    // An empty list sends no reset.
    if (ordre_.empty())
        return;
    const bool avaitSelection = nbSelectionnees_ > 0;
    beginResetModel();
    table_.vide();
    ordre_.clear();
    // Releases the list's memory as well as its contents.
    ordre_.shrink_to_fit();
    nbSelectionnees_ = 0;
    endResetModel();
    if (avaitSelection)
        emit selectionModifiee();
}

int ModeleOperations::supprimeSelection()
{
    ++version_;
    if (nbSelectionnees_ == 0)
        return 0;
    int supprimees = 0;
    // Bottom up, one block of neighbouring selected rows at a time, so that
    // views get few and exact removal signals. A few rows leave the table
    // one by one (the last table row takes each one's place); many at once
    // make the table rebuilt in the list's order.
    const bool peu = nbSelectionnees_ <= 16;
    // Table indexes of the removed rows, collected only on the few-rows path.
    std::vector<int> parties;
    int i = nbLignes() - 1;
    while (i >= 0) {
        if (!estSelectionnee(i)) {
            --i;
            continue;
        }
        int haut = i;
        // Extends the block upward over neighbouring selected rows, so each removal signal covers
        // one contiguous run.
        while (haut > 0 && estSelectionnee(haut - 1))
            --haut;
        beginRemoveRows(QModelIndex(), haut, i);
        if (peu)
            parties.insert(parties.end(), ordre_.begin() + haut, ordre_.begin() + i + 1);
        ordre_.erase(ordre_.begin() + haut, ordre_.begin() + i + 1);
        endRemoveRows();
        supprimees += i - haut + 1;
        i = haut - 1;
    }
    if (peu) {
        // Highest table rows first, so that a row moved into a hole is never
        // one still to remove.
        std::sort(parties.begin(), parties.end(), std::greater<int>());
        for (int t : parties) {
            const int dernier = int(table_.taille()) - 1;
            table_.retireEnEchangeant(t);
            if (t != dernier)
                *std::find(ordre_.begin(), ordre_.end(), dernier) = t;
        }
    } else {
        // The table keeps the rows still listed, in the list's order.
        table_.garde(ordre_);
    }
    // Every selected row is gone, so the count is zero.
    nbSelectionnees_ = 0;
    emit selectionModifiee();
    return supprimees;
}

QStringList ModeleOperations::ligne(int row) const
{
    QStringList r;
    if (!valide(row))
        return r;
    r.reserve(kNbColonnes);
    for (int col = 0; col < kNbColonnes; ++col)
        r.append(table_.texte(ordre_[size_t(row)], col));
    return r;
}

quint64 ModeleOperations::idLigne(int row) const
{
    // 0, never an id, stands for an invalid row.
    return valide(row) ? ligneDe(row).id : 0;
}

int ModeleOperations::ligneDeId(quint64 id) const
{
    if (id == 0)
        return -1;
    // A linear scan of the list, since ids are not indexed.
    for (int i = 0, n = nbLignes(); i < n; ++i)
        if (ligneDe(i).id == id)
            return i;
    return -1;
}

bool ModeleOperations::estSelectionnee(int row) const
{
    return valide(row) && table_.estSelectionnee(ordre_[size_t(row)]);
}

void ModeleOperations::setSelectionnee(int row, bool selectionnee)
{
    // A no-op when the row is already in that state, which keeps the count exact and sends no
    // signal.
    if (!valide(row) || estSelectionnee(row) == selectionnee)
        return;
    table_.setSelectionnee(ordre_[size_t(row)], selectionnee);
    nbSelectionnees_ += selectionnee ? 1 : -1;
    emit selectionModifiee();
}

void ModeleOperations::selectionneSeulement(int row)
{
    // -1, or any negative row, clears the selection.
    setSelection(row >= 0 ? QList<int>{row} : QList<int>{});
}

void ModeleOperations::setSelection(const QList<int> &rows)
{
    const int n = nbLignes();
    // Out-of-range rows are dropped, and a row named twice counts once.
    std::vector<char> voulues(size_t(n), 0);
    for (int r : rows)
        if (r >= 0 && r < n)
            voulues[size_t(r)] = 1;
    bool change = false;
    int nb = 0;
    for (int i = 0; i < n; ++i) {
        const bool v = voulues[size_t(i)];
        if (estSelectionnee(i) != v) {
            table_.setSelectionnee(ordre_[size_t(i)], v);
            change = true;
        }
        // The count is rebuilt from the wanted set, not adjusted, so it is exact afterwards.
        nb += v;
    }
    nbSelectionnees_ = nb;
    if (change)
        emit selectionModifiee();
}

void ModeleOperations::videSelection()
{
    setSelection({});
}

int ModeleOperations::indexSelectionne() const
{
    if (nbSelectionnees_ == 0)
        return -1;
    // The lowest selected list row. The count lets an empty selection return at once.
    for (int i = 0, n = nbLignes(); i < n; ++i)
        if (estSelectionnee(i))
            return i;
    return -1;
}

QList<int> ModeleOperations::lignesSelectionnees() const
{
    QList<int> r;
    if (nbSelectionnees_ == 0)
        return r;
    r.reserve(nbSelectionnees_);
    for (int i = 0, n = nbLignes(); i < n; ++i)
        if (estSelectionnee(i))
            r.append(i);
    return r;
}

int ModeleOperations::directionTri(int col) const
{
    if (col < 0 || col >= kNbColonnes)
        return 1;
    return directions_[col];
}

void ModeleOperations::setDirectionTri(int col, int direction)
{
    if (col < 0 || col >= kNbColonnes)
        return;
    // Any negative value means descending and anything else ascending, so 0 becomes 1.
    directions_[col] = direction < 0 ? -1 : 1;
}

qint32 ModeleOperations::cleDate(int row) const
{
    return valide(row) ? ligneDe(row).cle : 0;
}

double ModeleOperations::numOrdre(int row) const
{
    return valide(row) ? table_.numOrdre(ordre_[size_t(row)]) : 0.0;
}

qint64 ModeleOperations::debitCentimes(int row) const
{
    if (!valide(row))
        return 0;
    // Cents depend on how the marks read the amount texts, so the marks are refreshed first.
    assureMarques();
    return ligneDe(row).debit;
}

qint64 ModeleOperations::creditCentimes(int row) const
{
    if (!valide(row))
        return 0;
    assureMarques();
    return ligneDe(row).credit;
}

qint64 ModeleOperations::soldeCentimes(int row) const
{
    if (!valide(row))
        return 0;
    // The balance is read through TableOperations::centimesLus.
    return TableOperations::centimesLus(ligneDe(row).solde);
}

bool ModeleOperations::estPointee(int row) const
{
    return valide(row) && table_.estPointee(ordre_[size_t(row)]);
}

void ModeleOperations::appliqueOrdre(Ordre &&nouvelOrdre, const Ordre &ancienne, const Ordre *connue)
{
    // ancienne[new list row] is the old list row shown there.
    ++version_;
    // nouvelOrdre: list row -> table row; ancienne[nouvelle] = former list row.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistants = persistentIndexList();
    ordre_ = std::move(nouvelOrdre);
    // The inverse order is built only when persistent indexes have to follow the rows.
    if (!persistants.isEmpty()) {
        Ordre calculee;
        if (!connue) {
            // Inverts ancienne: for ancienne = {2, 0, 1}, calculee becomes {1, 2, 0}, so a
            // persistent index on old row 0 moves to row 1.
            calculee.resize(ancienne.size());
            for (size_t i = 0; i < ancienne.size(); ++i)
                calculee[size_t(ancienne[i])] = int(i);
        }
        const Ordre &nouvelleDe = connue ? *connue : calculee;
        QModelIndexList nouveaux;
        nouveaux.reserve(persistants.size());
        for (const QModelIndex &p : persistants)
            nouveaux.append(index(nouvelleDe[size_t(p.row())], p.column()));
        changePersistentIndexList(persistants, nouveaux);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModeleOperations::ecritSoldes(qint64 depart, bool duHautVersLeBas)
{
    const int n = nbLignes();
    // Top-down walks rows 0 to n-1; otherwise it walks n-1 down to 0.
    ecritSoldesSur(depart, [n, duHautVersLeBas](int k) { return duHautVersLeBas ? k : n - 1 - k; });
}

void ModeleOperations::ecritSoldes(qint64 depart, const std::vector<int> &rangs)
{
    // rangs must have one entry per list row, or nothing is written.
    if (int(rangs.size()) != nbLignes())
        return;
    ecritSoldesSur(depart, [&rangs](int k) { return rangs[size_t(k)]; });
}

template <typename Rang>
void ModeleOperations::ecritSoldesSur(qint64 depart, Rang rang)
{
    const int n = nbLignes();
    if (n == 0)
        return;
    assureMarques();
    // The running balance b carries from each row to the next in the order given by rang.
    qint64 b = depart;
    int premier = -1, dernier = -1;
    for (int k = 0; k < n; ++k) {
        const int i = rang(k);
        const int t = ordre_[size_t(i)];
        const TableOperations::Ligne &l = table_.at(t);
        b = SoldeApres(b, l.debit, l.credit);
        // A row whose stored balance already gives b is skipped, so no signal is sent for it.
        if (table_.soldeUsuel(t, b))
            continue;
        table_.setSolde(t, b);
        // The signal spans the lowest to the highest list row rewritten, in any visiting order.
        if (premier < 0 || i < premier)
            premier = i;
        if (i > dernier)
            dernier = i;
    }
    if (premier >= 0)
        emit dataChanged(index(premier, ColSolde), index(dernier, ColSolde));
}

void ModeleOperations::videSoldes()
{
    const int n = nbLignes();
    if (n == 0)
        return;
    // Table rows 0 to n-1: the table and the list have the same number of rows, so this covers
    // every row.
    for (int t = 0; t < n; ++t)
        table_.setSolde(t, 0);
    emit dataChanged(index(0, ColSolde), index(n - 1, ColSolde));
}
