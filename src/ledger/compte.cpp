#include "compte.h"

Compte::Compte(QObject *parent)
    : QObject(parent), ListOperation(this), FieldOpAutoMois(8), FieldOpAutoAnnee(9)
{
}
Compte::~Compte() = default;
void Compte::setFieldSoldeInit(const QString &t) { soldeInit_ = t; emit FieldSoldeInitChanged(t); }
void Compte::setFieldSoldeBanque(const QString &t) { soldeBanque_ = t; emit FieldSoldeBanqueChanged(t); }
void Compte::setScrollPosition(qint32 r) { scrollPosition_ = r; emit scrollPositionChanged(r); }
int Compte::EcritOperation(oLigne &) { return -1; }
bool Compte::RemplaceOperation(quint64, oLigne &) { return false; }
qint32 Compte::CalIndex(const QString &, const QString &, const QString &) { return 1; }
qint32 Compte::CalIndexUp(const QString &, const QString &, const QString &) const { return 1; }
qint32 Compte::CalindexDown(const QString &, const QString &, const QString &) const { return 1; }
void Compte::Classement(qint32, const oLigne &) {}
void Compte::TriParDateUp() {}
void Compte::TriParDateDown() {}
void Compte::CalcSolde() {}
void Compte::CalcSoldeBanque() {}
void Compte::SoldeBlanc() {}
bool Compte::ListOperation_HeaderPressed(int) { return true; }
bool Compte::ListOperation_CompareRows(int, int, int, int &) const { return false; }
qint64 Compte::soldeInitCentimes() const { return 0; }
void Compte::PointageOperations() {}
void Compte::ModifOperation() {}
void Compte::SupOperations() {}
void Compte::InitlbIndex() {}
qint32 Compte::Chercher(const QString &) const { return -1; }
qint32 Compte::CalIndexDebut(const QString &, const QString &, const QString &) { return 1; }
qint32 Compte::CalIndexFin(const QString &, const QString &, const QString &) { return 1; }
