#include "modeles.h"

ModeleOperations::ModeleOperations(Compte *compte, QObject *parent)
    : QAbstractTableModel(parent), compte_(compte)
{
    directions_.fill(1);
}
int ModeleOperations::rowCount(const QModelIndex &p) const { return p.isValid() ? 0 : int(lignes_.size()); }
int ModeleOperations::columnCount(const QModelIndex &p) const { return p.isValid() ? 0 : kNbColonnes; }
QVariant ModeleOperations::data(const QModelIndex &, int) const { return {}; }
bool ModeleOperations::setData(const QModelIndex &, const QVariant &, int) { return false; }
QVariant ModeleOperations::headerData(int, Qt::Orientation, int) const { return {}; }
Qt::ItemFlags ModeleOperations::flags(const QModelIndex &i) const { return QAbstractTableModel::flags(i); }
void ModeleOperations::sort(int, Qt::SortOrder) {}
QString ModeleOperations::cellule(int, int) const { return {}; }
void ModeleOperations::setCellule(int, int, const QString &) {}
int ModeleOperations::ajouteLigne(const QString &) { return -1; }
void ModeleOperations::insereLigne(int, const QString &) {}
void ModeleOperations::supprimeLigne(int) {}
void ModeleOperations::videListe() {}
void ModeleOperations::ajouteLignes(const QList<QStringList> &) {}
QStringList ModeleOperations::ligne(int) const { return {}; }
quint64 ModeleOperations::idLigne(int) const { return 0; }
int ModeleOperations::ligneDeId(quint64) const { return -1; }
bool ModeleOperations::estSelectionnee(int) const { return false; }
void ModeleOperations::setSelectionnee(int, bool) {}
void ModeleOperations::selectionneSeulement(int) {}
void ModeleOperations::setSelection(const QList<int> &) {}
void ModeleOperations::videSelection() {}
int ModeleOperations::indexSelectionne() const { return -1; }
QList<int> ModeleOperations::lignesSelectionnees() const { return {}; }
int ModeleOperations::directionTri(int) const { return 1; }
void ModeleOperations::setDirectionTri(int, int) {}
qint32 ModeleOperations::cleDate(int) const { return 0; }
double ModeleOperations::numOrdre(int) const { return 0; }
qint64 ModeleOperations::debitCentimes(int) const { return 0; }
qint64 ModeleOperations::creditCentimes(int) const { return 0; }
bool ModeleOperations::estPointee(int) const { return false; }
void ModeleOperations::trie(int, int) {}
void ModeleOperations::ecritSoldes(qint64, bool) {}
void ModeleOperations::videSoldes() {}
void ModeleOperations::recalculeCache(Ligne &, int) const {}
void ModeleOperations::assureMarques() const {}
ModeleOperations::Ligne ModeleOperations::nouvelleLigne(const QString &) { return {}; }

ModeleOpAuto::ModeleOpAuto(int n, QObject *parent) : QAbstractTableModel(parent), nbColonnes_(n) {}
int ModeleOpAuto::rowCount(const QModelIndex &p) const { return p.isValid() ? 0 : int(lignes_.size()); }
int ModeleOpAuto::columnCount(const QModelIndex &p) const { return p.isValid() ? 0 : nbColonnes_; }
QVariant ModeleOpAuto::data(const QModelIndex &, int) const { return {}; }
bool ModeleOpAuto::setData(const QModelIndex &, const QVariant &, int) { return false; }
QVariant ModeleOpAuto::headerData(int, Qt::Orientation, int) const { return {}; }
QString ModeleOpAuto::cellule(int, int) const { return {}; }
void ModeleOpAuto::setCellule(int, int, const QString &) {}
int ModeleOpAuto::ajouteLigne(const QString &) { return -1; }
void ModeleOpAuto::insereLigne(int, const QString &) {}
void ModeleOpAuto::supprimeLigne(int) {}
void ModeleOpAuto::videListe() {}
QStringList ModeleOpAuto::ligne(int) const { return {}; }
void ModeleOpAuto::setLigne(int, const QStringList &) {}
void ModeleOpAuto::setEntetes(const QString &) {}
