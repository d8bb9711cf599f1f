#include "modeles.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

#include "compte.h"
#include "mfenetre1.h"
#include "routines.h"

namespace {
QString signatureMarques()
{
    const QLocale loc;
    QString s = loc.decimalPoint();
    if (!(loc.numberOptions() & QLocale::OmitGroupSeparator))
        s += loc.groupSeparator();
    return s;
}

bool contientSeparateur(const QString &s)
{
    for (QChar c : s)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    return false;
}

bool marqueCochee(const QString &m)
{
    return m.size() == 1 && (m.at(0) == QLatin1Char('x') || m.at(0) == QLatin1Char('X'));
}

// Ranks of texts in the list's text order.
std::vector<int> rangsTextes(const std::vector<const QString *> &textes)
{
    QHash<QString, int> distincts;
    QStringList valeurs;
    for (const QString *t : textes) {
        if (!distincts.contains(*t)) {
            distincts.insert(*t, int(valeurs.size()));
            valeurs.push_back(*t);
        }
    }
    const std::vector<int> ordre = ordonneTextes(valeurs).ordre;
    std::vector<int> rangDistinct(valeurs.size());
    for (size_t r = 0; r < ordre.size(); ++r)
        rangDistinct[ordre[r]] = int(r);
    std::vector<int> rangs(textes.size());
    for (size_t i = 0; i < textes.size(); ++i)
        rangs[i] = rangDistinct[distincts.value(*textes[i])];
    return rangs;
}
} // namespace

OrdreTextes ordonneTextes(const QStringList &textes)
{
    OrdreTextes r;
    QCollator coll{QLocale()};
    coll.setCaseSensitivity(Qt::CaseInsensitive);
    r.cles.reserve(textes.size());
    for (const QString &t : textes)
        r.cles.push_back(coll.sortKey(t));
    r.ordre.resize(textes.size());
    for (size_t i = 0; i < r.ordre.size(); ++i)
        r.ordre[i] = int(i);
    std::sort(r.ordre.begin(), r.ordre.end(), [&](int a, int b) {
        const int c = r.cles[a].compare(r.cles[b]);
        if (c != 0)
            return c < 0;
        return textes.at(a) < textes.at(b);
    });
    return r;
}

// ---------------------------------------------------------------------------

ModeleOperations::ModeleOperations(Compte *compte, QObject *parent)
    : QAbstractTableModel(parent), compte_(compte)
{
    directions_.fill(1);
}

int ModeleOperations::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(lignes_.size());
}

int ModeleOperations::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kNbColonnes;
}

QVariant ModeleOperations::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= lignes_.size() || index.column() >= kNbColonnes)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return lignes_.at(index.row()).c[index.column()];
    if (role == Qt::TextAlignmentRole) {
        const int col = index.column();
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
    if (!index.isValid() || role != Qt::EditRole || index.row() >= lignes_.size())
        return false;
    setCellule(index.row(), index.column(), value.toString());
    return true;
}

QVariant ModeleOperations::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList titres = mFenetre1::efentete().split(QLatin1Char('\t'));
    if (section >= 0 && section < titres.size() && section < ColNumOrdre)
        return titres.at(section);
    return QString();
}

Qt::ItemFlags ModeleOperations::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void ModeleOperations::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kNbColonnes)
        return;
    setDirectionTri(column, order == Qt::AscendingOrder ? 1 : -1);
    if (compte_)
        compte_->ListOperation_HeaderPressed(column);
    else
        trie(column, directionTri(column));
}

QString ModeleOperations::cellule(int row, int col) const
{
    if (row < 0 || row >= lignes_.size() || col < 0 || col >= kNbColonnes)
        return QString();
    return lignes_.at(row).c[col];
}

const QString &ModeleOperations::celluleRef(int row, int col) const
{
    static const QString vide;
    if (row < 0 || row >= lignes_.size() || col < 0 || col >= kNbColonnes)
        return vide;
    return lignes_.at(row).c[col];
}

void ModeleOperations::recalculeCache(Ligne &l, int col) const
{
    if (col >= ColDebit && col <= ColSolde)
        recalculeMontant(l, col, MarqueDecimale(), MarqueGroupement());
    else
        recalculeMontant(l, col, QChar(), {});
}

// The amounts read with marks already taken from QLocale(), so that a batch
// of rows asks the locale once.
void ModeleOperations::recalculeMontant(Ligne &l, int col, QChar decimale, QStringView groupe) const
{
    switch (col) {
    case ColDate:
        l.cle = DateVersEntier(l.c[ColDate]);
        break;
    case ColDebit:
        l.debit = CDblMontantCentimesAvec(l.c[ColDebit], decimale, groupe);
        break;
    case ColCredit:
        l.credit = CDblMontantCentimesAvec(l.c[ColCredit], decimale, groupe);
        break;
    case ColSolde:
        l.solde = CDblMontantCentimesAvec(l.c[ColSolde], decimale, groupe);
        l.soldeCanonique = false;
        break;
    case ColNumOrdre:
        l.ordre = Val(l.c[ColNumOrdre]);
        break;
    default:
        break;
    }
}

void ModeleOperations::assureMarques() const
{
    const QString sig = signatureMarques();
    if (sig == marques_)
        return;
    // The cells were written under other marks: read the amounts again as
    // the account would read them now.
    marques_ = sig;
    const QChar decimale = MarqueDecimale();
    const QString groupe = MarqueGroupement();
    for (Ligne &l : lignes_) {
        recalculeMontant(l, ColDebit, decimale, groupe);
        recalculeMontant(l, ColCredit, decimale, groupe);
        recalculeMontant(l, ColSolde, decimale, groupe);
    }
}

void ModeleOperations::ecritTexte(int row, int col, const QString &texte)
{
    Ligne &l = lignes_[row];
    if (l.c[col] == texte)
        return;
    l.c[col] = texte;
    recalculeCache(l, col);
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void ModeleOperations::setCellule(int row, int col, const QString &texte)
{
    if (row < 0 || row >= lignes_.size() || col < 0 || col >= kNbColonnes)
        return;
    if (col >= ColDebit && col <= ColSolde)
        assureMarques();
    ecritTexte(row, col, NettoieTexte(texte));
}

ModeleOperations::Ligne ModeleOperations::nouvelleLigne(const QString &col0)
{
    Ligne l;
    l.id = prochainId_++;
    l.c[ColPointage] = NettoieTexte(col0);
    return l;
}

int ModeleOperations::insereLigneComplete(int index, Ligne &&l)
{
    const int n = int(lignes_.size());
    index = std::clamp(index, 0, n);
    if (l.id == 0)
        l.id = prochainId_++;
    beginInsertRows(QModelIndex(), index, index);
    const bool selectionnee = l.selectionnee;
    lignes_.insert(index, std::move(l));
    endInsertRows();
    if (selectionnee) {
        ++nbSelectionnees_;
        emit selectionModifiee();
    }
    return index;
}

int ModeleOperations::ajouteLigne(const QString &col0)
{
    return insereLigneComplete(int(lignes_.size()), nouvelleLigne(col0));
}

void ModeleOperations::insereLigne(int index, const QString &col0)
{
    insereLigneComplete(index, nouvelleLigne(col0));
}

void ModeleOperations::ajouteLignes(const QList<QStringList> &nouvelles)
{
    if (nouvelles.isEmpty())
        return;
    assureMarques();
    const int debut = int(lignes_.size());
    beginInsertRows(QModelIndex(), debut, debut + int(nouvelles.size()) - 1);
    lignes_.reserve(debut + nouvelles.size());
    const QChar decimale = MarqueDecimale();
    const QString groupe = MarqueGroupement();
    for (const QStringList &cellules : nouvelles) {
        Ligne &l = lignes_.emplace_back();
        l.id = prochainId_++;
        for (int col = 0; col < kNbColonnes && col < cellules.size(); ++col) {
            l.c[col] = NettoieTexte(cellules.at(col));
            recalculeMontant(l, col, decimale, groupe);
        }
    }
    endInsertRows();
}

void ModeleOperations::ajouteLignes(QList<QStringList> &&nouvelles)
{
    if (nouvelles.isEmpty())
        return;
    assureMarques();
    const int debut = int(lignes_.size());
    beginInsertRows(QModelIndex(), debut, debut + int(nouvelles.size()) - 1);
    lignes_.reserve(debut + nouvelles.size());
    const QChar decimale = MarqueDecimale();
    const QString groupe = MarqueGroupement();
    for (QStringList &cellules : nouvelles) {
        Ligne &l = lignes_.emplace_back();
        l.id = prochainId_++;
        const int n = int(std::min<qsizetype>(kNbColonnes, cellules.size()));
        for (int col = 0; col < n; ++col) {
            l.c[col] = std::move(cellules[col]);
            if (contientSeparateur(l.c[col]))
                l.c[col] = NettoieTexte(l.c[col]);
            recalculeMontant(l, col, decimale, groupe);
        }
    }
    nouvelles.clear();
    endInsertRows();
}

void ModeleOperations::supprimeLigne(int index)
{
    if (index < 0 || index >= lignes_.size())
        return;
    const bool selectionnee = lignes_.at(index).selectionnee;
    beginRemoveRows(QModelIndex(), index, index);
    lignes_.removeAt(index);
    endRemoveRows();
    if (selectionnee) {
        --nbSelectionnees_;
        emit selectionModifiee();
    }
}

void ModeleOperations::videListe()
{
    if (lignes_.isEmpty())
        return;
    const bool avaitSelection = nbSelectionnees_ > 0;
    beginResetModel();
    lignes_.clear();
    nbSelectionnees_ = 0;
    endResetModel();
    if (avaitSelection)
        emit selectionModifiee();
}

int ModeleOperations::supprimeSelection()
{
    if (nbSelectionnees_ == 0)
        return 0;
    int supprimees = 0;
    // Bottom up, one block of neighbouring selected rows at a time, so that
    // views get few and exact removal signals.
    int i = int(lignes_.size()) - 1;
    while (i >= 0) {
        if (!lignes_.at(i).selectionnee) {
            --i;
            continue;
        }
        int haut = i;
        while (haut > 0 && lignes_.at(haut - 1).selectionnee)
            --haut;
        beginRemoveRows(QModelIndex(), haut, i);
        lignes_.remove(haut, i - haut + 1);
        endRemoveRows();
        supprimees += i - haut + 1;
        i = haut - 1;
    }
    nbSelectionnees_ = 0;
    emit selectionModifiee();
    return supprimees;
}

QStringList ModeleOperations::ligne(int row) const
{
    QStringList r;
    if (row < 0 || row >= lignes_.size())
        return r;
    for (const QString &c : lignes_.at(row).c)
        r.append(c);
    return r;
}

quint64 ModeleOperations::idLigne(int row) const
{
    if (row < 0 || row >= lignes_.size())
        return 0;
    return lignes_.at(row).id;
}

int ModeleOperations::ligneDeId(quint64 id) const
{
    if (id == 0)
        return -1;
    for (int i = 0, n = int(lignes_.size()); i < n; ++i)
        if (lignes_.at(i).id == id)
            return i;
    return -1;
}

bool ModeleOperations::estSelectionnee(int row) const
{
    return row >= 0 && row < lignes_.size() && lignes_.at(row).selectionnee;
}

void ModeleOperations::setSelectionnee(int row, bool selectionnee)
{
    if (row < 0 || row >= lignes_.size() || lignes_.at(row).selectionnee == selectionnee)
        return;
    lignes_[row].selectionnee = selectionnee;
    nbSelectionnees_ += selectionnee ? 1 : -1;
    emit selectionModifiee();
}

void ModeleOperations::selectionneSeulement(int row)
{
    setSelection(row >= 0 ? QList<int>{row} : QList<int>{});
}

void ModeleOperations::setSelection(const QList<int> &rows)
{
    std::vector<char> voulues(lignes_.size(), 0);
    for (int r : rows)
        if (r >= 0 && r < lignes_.size())
            voulues[r] = 1;
    bool change = false;
    int nb = 0;
    for (int i = 0, n = int(lignes_.size()); i < n; ++i) {
        const bool v = voulues[i];
        if (lignes_.at(i).selectionnee != v) {
            lignes_[i].selectionnee = v;
            change = true;
        }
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
    for (int i = 0, n = int(lignes_.size()); i < n; ++i)
        if (lignes_.at(i).selectionnee)
            return i;
    return -1;
}

QList<int> ModeleOperations::lignesSelectionnees() const
{
    QList<int> r;
    if (nbSelectionnees_ == 0)
        return r;
    r.reserve(nbSelectionnees_);
    for (int i = 0, n = int(lignes_.size()); i < n; ++i)
        if (lignes_.at(i).selectionnee)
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
    directions_[col] = direction < 0 ? -1 : 1;
}

qint32 ModeleOperations::cleDate(int row) const
{
    return (row >= 0 && row < lignes_.size()) ? lignes_.at(row).cle : 0;
}

double ModeleOperations::numOrdre(int row) const
{
    return (row >= 0 && row < lignes_.size()) ? lignes_.at(row).ordre : 0.0;
}

qint64 ModeleOperations::debitCentimes(int row) const
{
    if (row < 0 || row >= lignes_.size())
        return 0;
    assureMarques();
    return lignes_.at(row).debit;
}

qint64 ModeleOperations::creditCentimes(int row) const
{
    if (row < 0 || row >= lignes_.size())
        return 0;
    assureMarques();
    return lignes_.at(row).credit;
}

bool ModeleOperations::estPointee(int row) const
{
    return row >= 0 && row < lignes_.size() && marqueCochee(lignes_.at(row).c[ColPointage]);
}

void ModeleOperations::appliquePermutation(const std::vector<int> &ordre)
{
    // ordre[nouvelle] = ancienne
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList persistants = persistentIndexList();
    // In place, cycle by cycle: no second copy of a large list.
    {
        Ligne *d = lignes_.data();
        const int n = int(ordre.size());
        std::vector<char> place(n, 0);
        for (int i = 0; i < n; ++i) {
            if (place[i] || ordre[i] == i)
                continue;
            Ligne tmp = std::move(d[i]);
            int j = i;
            for (;;) {
                place[j] = 1;
                const int k = ordre[j];
                if (k == i) {
                    d[j] = std::move(tmp);
                    break;
                }
                d[j] = std::move(d[k]);
                j = k;
            }
        }
    }
    if (!persistants.isEmpty()) {
        std::vector<int> nouvelleDe(ordre.size());
        for (size_t i = 0; i < ordre.size(); ++i)
            nouvelleDe[ordre[i]] = int(i);
        QModelIndexList nouveaux;
        nouveaux.reserve(persistants.size());
        for (const QModelIndex &p : persistants)
            nouveaux.append(index(nouvelleDe[p.row()], p.column()));
        changePersistentIndexList(persistants, nouveaux);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ModeleOperations::trie(int col, int direction)
{
    if (col < 0 || col >= kNbColonnes)
        return;
    colonneTriee_ = col;
    directions_[col] = direction < 0 ? -1 : 1;
    const int n = int(lignes_.size());
    if (n < 2)
        return;
    if (col >= ColDebit && col <= ColSolde)
        assureMarques();

    // Keys are copied into one compact array before sorting: comparing
    // through the rows themselves would touch memory all over the list.
    // The comparison is a strict weak order and the sort is stable, so rows
    // with equal keys keep their order.
    std::vector<int> ordre;
    auto trieCles = [&](auto cleDe) {
        using Cle = decltype(cleDe(0));
        struct Element {
            Cle cle;
            int index;
        };
        std::vector<Element> elements(n);
        for (int i = 0; i < n; ++i)
            elements[i] = {cleDe(i), i};
        const auto estAvant = [direction](const Element &a, const Element &b) {
            return direction < 0 ? b.cle < a.cle : a.cle < b.cle;
        };
        if (std::is_sorted(elements.begin(), elements.end(), estAvant))
            return false;
        std::stable_sort(elements.begin(), elements.end(), estAvant);
        ordre.resize(n);
        for (int i = 0; i < n; ++i)
            ordre[i] = elements[i].index;
        return true;
    };

    const QList<Ligne> &L = lignes_;
    bool change = false;
    switch (col) {
    case ColDate:
        change = trieCles([&](int i) { return std::pair<qint32, double>(L.at(i).cle, L.at(i).ordre); });
        break;
    case ColDebit:
        change = trieCles([&](int i) { return L.at(i).debit; });
        break;
    case ColCredit:
        change = trieCles([&](int i) { return L.at(i).credit; });
        break;
    case ColSolde:
        change = trieCles([&](int i) { return L.at(i).solde; });
        break;
    default: {
        std::vector<const QString *> textes(n);
        for (int i = 0; i < n; ++i)
            textes[i] = &L.at(i).c[col];
        const std::vector<int> rangs = rangsTextes(textes);
        change = trieCles([&](int i) { return rangs[i]; });
        break;
    }
    }
    if (change)
        appliquePermutation(ordre);
}

void ModeleOperations::ecritSoldes(qint64 depart, bool duHautVersLeBas)
{
    const int n = int(lignes_.size());
    if (n == 0)
        return;
    assureMarques();
    const QChar decimale = MarqueDecimale();
    const QString groupe = MarqueGroupement();
    qint64 b = depart;
    int premier = -1, dernier = -1;
    for (int k = 0; k < n; ++k) {
        const int i = duHautVersLeBas ? k : n - 1 - k;
        Ligne &l = lignes_[i];
        b = SoldeApres(b, l.debit, l.credit);
        if (l.soldeCanonique && l.solde == b)
            continue;
        l.c[ColSolde] = FormatMontantCentimesAvec(b, decimale, groupe);
        l.solde = b;
        l.soldeCanonique = true;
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
    const int n = int(lignes_.size());
    if (n == 0)
        return;
    for (Ligne &l : lignes_) {
        l.c[ColSolde].clear();
        l.solde = 0;
        l.soldeCanonique = true;
    }
    emit dataChanged(index(0, ColSolde), index(n - 1, ColSolde));
}

// ---------------------------------------------------------------------------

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
    if (role == Qt::TextAlignmentRole && (index.column() == 5 || index.column() == 6))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

bool ModeleOpAuto::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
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
    index = std::clamp(index, 0, int(lignes_.size()));
    QStringList l;
    l.reserve(nbColonnes_);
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
    for (int col = 0; col < nbColonnes_; ++col)
        lignes_[row][col] = col < cellules.size() ? NettoieTexte(cellules.at(col)) : QString();
    emit dataChanged(index(row, 0), index(row, nbColonnes_ - 1));
}

void ModeleOpAuto::setEntetes(const QString &entetesTab)
{
    entetes_ = entetesTab.split(QLatin1Char('\t'));
    emit headerDataChanged(Qt::Horizontal, 0, nbColonnes_ - 1);
}
