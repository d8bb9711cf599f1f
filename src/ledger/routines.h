#pragma once
#include <QByteArray>
#include <QString>

struct Marques;

// Conversions between amounts, dates and their texts. The amount
// functions are thin wrappers over the money type (montant.h).
//
// Three amount texts exist:
//  - display form: "-,####0.00" with the current locale's marks, "" for 0;
//  - storage form: "-1234.50", always "." and no grouping;
//  - local form:   the storage form with the locale's decimal mark.
// The marks are taken from QLocale() at every call, never cached.
//
// Money is exact: the *Centimes functions work in whole cents (qint64) and
// the balances of the account are summed that way. The double-based
// functions keep their historical signatures for callers that need them.

// --- marks of the current locale -------------------------------------------
QChar MarqueDecimale();           // "," (fr) or "." (en)
QString MarqueGroupement();       // "" when the locale groups no digits

// --- small helpers -----------------------------------------------------------
bool EstChiffre(const QString &c);
// Plain reading: the leading decimal number of s with "." as decimal mark,
// 0 when s does not start with a number ("2,00" reads 2).
double Val(const QString &s);
// Leading whole number of a text, as files write counts, positions and
// flags: optional blanks and sign, then digits; anything after is ignored
// ("1.00" is 1). Stops growing at 2^53 instead of overflowing.
qint64 EntierEnTete(QStringView texte);
// A cheque number in seven digits from the leading number of a text
// ("123456" -> "0123456").
QString NumeroSeptChiffres(QStringView texte);
// A tick mark that says the operation is ticked: "x" or "X".
bool EstPointee(QStringView marque);
// Tabs, carriage returns and line feeds become spaces: account and exchange
// files are tab- and line-separated.
QString NettoieTexte(const QString &s);
// Number by mask: "0" required digit, "#" optional digit, "," grouping
// anywhere in the integer part, "." decimal mark, "-" minus when negative,
// "%" percentage; other characters are copied. Marks from QLocale().
QString FormatMasque(double x, const QString &masque);

// --- amounts as doubles ------------------------------------------------------
QString CompleteZeros(const QString &s, int n);
double ValMontant(const QString &s);
double ConvertitMontant(const QString &s);
double CDblMontant(const QString &s);
bool VerifieMontant(QString &s);
// The same with marks the caller has already taken from QLocale().
bool VerifieMontant(QString &s, const Marques &marques);
QString FormatMontant(double x);
QString FormatStockage(double x);
QString FormatLocal(double x);
QString MontantStockage(const QString &s);
QString AfficheMontantStocke(const QString &s);
QString AfficheMontantLu(const QString &s);
QString AfficheMontantSaisi(const QString &s);
QString MontantLocal(const QString &s);
QString MontantLocal2(const QString &s);
double PartieDecimale(double x);

// --- amounts in whole cents (exact) -------------------------------------------
// Rounds half away from zero to the cent.
qint64 CentimesDeDouble(double x);
// The balance after one operation. Sums stop at the ends of qint64 instead
// of wrapping round, so absurd amounts in a damaged file never turn a huge
// credit into a debit.
qint64 SoldeApres(qint64 solde, qint64 debit, qint64 credit);
qint64 CDblMontantCentimes(const QString &s);     // as CDblMontant, in cents
// The same with marks the caller has already taken from QLocale() (see
// FormatMontantCentimesAvec).
qint64 CDblMontantCentimesAvec(QStringView s, QChar decimale, QStringView groupe);
qint64 ConvertitMontantCentimes(const QString &s);// as ConvertitMontant, in cents
qint64 ConvertitMontantCentimes(QStringView s);
QString FormatMontantCentimes(qint64 c);          // display form, "" for 0
// The display form with marks the caller has already taken from QLocale(),
// for loops that write many amounts in one go.
QString FormatMontantCentimesAvec(qint64 c, QChar decimale, const QString &groupe);
QString FormatStockageCentimes(qint64 c);         // storage form
QString FormatLocalCentimes(qint64 c);            // local form

// --- dates --------------------------------------------------------------------
qint32 DateVersEntier(const QString &d);
qint32 NbJoursMois(qint32 mois, qint32 annee);
QString CorrigeDate(const QString &d);
qint32 MoisDate(const QString &d);
qint32 AnneeDate(const QString &d);

// --- texts of old files -------------------------------------------------------
void VirgulesEnTabs(QString &s);
// Re-reads a line whose characters are the bytes of an old file (each
// character 0..255 is one byte) as Mac OS Roman text.
void ConvertitLigne(QString &s);
// The same, straight from the bytes.
QString ConvertitLigneOctets(const QByteArray &octets);
