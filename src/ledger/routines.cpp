#include "routines.h"

QChar MarqueDecimale() { return QLatin1Char('.'); }
QString MarqueGroupement() { return {}; }
bool EstChiffre([[maybe_unused]] const QString &c) { return false; }
double Val([[maybe_unused]] const QString &s) { return {}; }
QString NettoieTexte([[maybe_unused]] const QString &s) { return {}; }
QString FormatMasque([[maybe_unused]] double x, [[maybe_unused]] const QString &masque) { return {}; }
QString CompleteZeros([[maybe_unused]] const QString &s, [[maybe_unused]] int n) { return {}; }
double ValMontant([[maybe_unused]] const QString &s) { return {}; }
double ConvertitMontant([[maybe_unused]] const QString &s) { return {}; }
double CDblMontant([[maybe_unused]] const QString &s) { return {}; }
bool VerifieMontant([[maybe_unused]] QString &s) { return false; }
QString FormatMontant([[maybe_unused]] double x) { return {}; }
QString FormatStockage([[maybe_unused]] double x) { return {}; }
QString FormatLocal([[maybe_unused]] double x) { return {}; }
QString MontantStockage([[maybe_unused]] const QString &s) { return {}; }
QString AfficheMontantStocke([[maybe_unused]] const QString &s) { return {}; }
QString AfficheMontantLu([[maybe_unused]] const QString &s) { return {}; }
QString AfficheMontantSaisi([[maybe_unused]] const QString &s) { return {}; }
QString MontantLocal([[maybe_unused]] const QString &s) { return {}; }
QString MontantLocal2([[maybe_unused]] const QString &s) { return {}; }
double PartieDecimale([[maybe_unused]] double x) { return {}; }
qint64 CentimesDeDouble([[maybe_unused]] double x) { return {}; }
qint64 CDblMontantCentimes([[maybe_unused]] const QString &s) { return {}; }
qint64 ConvertitMontantCentimes([[maybe_unused]] const QString &s) { return {}; }
QString FormatMontantCentimes([[maybe_unused]] qint64 c) { return {}; }
QString FormatStockageCentimes([[maybe_unused]] qint64 c) { return {}; }
QString FormatLocalCentimes([[maybe_unused]] qint64 c) { return {}; }
qint32 DateVersEntier([[maybe_unused]] const QString &d) { return {}; }
qint32 NbJoursMois([[maybe_unused]] qint32 mois, [[maybe_unused]] qint32 annee) { return {}; }
QString CorrigeDate([[maybe_unused]] const QString &d) { return {}; }
qint32 MoisDate([[maybe_unused]] const QString &d) { return {}; }
qint32 AnneeDate([[maybe_unused]] const QString &d) { return {}; }
void VirgulesEnTabs([[maybe_unused]] QString &s) {}
void ConvertitLigne([[maybe_unused]] QString &s) {}
QString ConvertitLigneOctets([[maybe_unused]] const QByteArray &octets) { return {}; }
