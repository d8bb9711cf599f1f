/*
 * Reads and writes the program's number, amount and date texts. Val and EntierEnTete read plain
 * numbers straight from their characters. Amounts go through Montant and NombreDecimal, reading
 * either the current locale's marks (Marques::courantes) or any marks, and are written back as
 * display, storage or local text, mostly in whole cents. VerifieMontant normalises what a user
 * types before it is converted. Dates are "dd/mm/yyyy" texts read at fixed positions, and
 * ConvertitLigne decodes lines read as bytes.
 */
#include "routines.h"

#include "montant.h"

#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace {

// Only '0'..'9' count, so digits of other scripts stop a number.
bool estChiffreAscii(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

} // namespace

QChar MarqueDecimale()
{
    return Marques::courantes().decimale;
}

QString MarqueGroupement()
{
    return Marques::courantes().groupe;
}

bool EstChiffre(const QString &c)
{
    // Text order: "0" <= c <= "9"; a one-character c is then a digit.
    if (c.isEmpty())
        return false;
    return QString::compare(c, QLatin1String("0")) >= 0 && QString::compare(c, QLatin1String("9")) <= 0;
}

double Val(const QString &s)
{
    int i = 0;
    const int fin = s.size();
    // Only spaces and tabs are skipped; a no-break space ends the reading and gives 0.
    while (i < fin && (s.at(i) == QLatin1Char(' ') || s.at(i) == QLatin1Char('\t')))
        ++i;
    {
        // A plain whole number, as NumOrdre and the parts of a date are,
        // is read without building a text to convert.
        int j = i;
        const bool moins = j < fin && s.at(j) == QLatin1Char('-');
        if (moins)
            ++j;
        const int debut = j;
        qint64 v = 0;
        // The 15-digit cap keeps v exact; a longer run stops on a digit, so the fast path refuses
        // it and the text path below reads it.
        while (j < fin && j - debut < 15 && estChiffreAscii(s.at(j)))
            v = v * 10 + (s.at(j++).unicode() - u'0');
        // Accepted when at least one digit was read and what follows is the end or neither a digit
        // nor a point. "12/03" gives 12 here, while "12.5" goes on below.
        if (j > debut && (j == fin || (!estChiffreAscii(s.at(j)) && s.at(j) != QLatin1Char('.'))))
            return moins ? -double(v) : double(v);
    }
    QByteArray t;
    // Unlike the fast path, a leading '+' is accepted here.
    if (i < fin && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        t += char(s.at(i++).unicode());
    bool chiffre = false;
    bool point = false;
    for (; i < fin; ++i) {
        const QChar c = s.at(i);
        if (estChiffreAscii(c)) {
            t += char(c.unicode());
            chiffre = true;
        } else if (c == QLatin1Char('.') && !point) {
            t += '.';
            point = true;
        } else {
            break;
        }
    }
    // A sign or point with no digit, as "-" or ".", gives 0. "-.5" gives -0.5.
    if (!chiffre)
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

qint64 EntierEnTete(QStringView texte)
{
    qsizetype i = 0;
    const qsizetype n = texte.size();
    // The no-break space is skipped here too, unlike in Val.
    while (i < n && (texte[i] == u' ' || texte[i] == u'\t' || texte[i] == QChar(0xA0)))
        ++i;
    bool negatif = false;
    if (i < n && (texte[i] == u'-' || texte[i] == u'+')) {
        negatif = texte[i] == u'-';
        ++i;
    }
    qint64 valeur = 0;
    constexpr qint64 plafond = qint64(1) << 53;
    while (i < n && texte[i] >= u'0' && texte[i] <= u'9') {
        // Once the value reaches 2^53, further digits are consumed but not added, so the value
        // stays within qint64.
        if (valeur < plafond)
            valeur = valeur * 10 + (texte[i].unicode() - u'0');
        ++i;
    }
    return negatif ? -valeur : valeur;
}

QString NumeroSeptChiffres(QStringView texte)
{
    const qint64 n = EntierEnTete(texte);
    // Seven digits at least and never cut: " 42" gives "0000042", "-42" gives "-0000042", and an
    // eight-digit number stays whole.
    QString chiffres = QString::number(n < 0 ? -n : n).rightJustified(7, u'0');
    return n < 0 ? u'-' + chiffres : chiffres;
}

bool EstPointee(QStringView marque)
{
    // A blank, empty or longer mark is not ticked.
    return marque.size() == 1 && (marque[0] == u'x' || marque[0] == u'X');
}

QString NettoieTexte(const QString &s)
{
    // Scans before copying, so a text without tab, CR or LF is returned as it came.
    for (QChar c : s) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            QString r = s;
            for (QChar &d : r)
                if (d == QLatin1Char('\t') || d == QLatin1Char('\r') || d == QLatin1Char('\n'))
                    d = QLatin1Char(' ');
            return r;
        }
    }
    return s;
}

QString FormatMasque(double x, const QString &masque)
{
    // A '%' anywhere in the mask multiplies the value by 100, whether or not it is in the suffix.
    if (masque.contains(QLatin1Char('%')))
        x *= 100.0;
    // Split the mask: literal prefix, number part, literal suffix.
    auto estCarNombre = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',')
               || c == QLatin1Char('.') || c == QLatin1Char('-');
    };
    // The number part runs from the first of '#', '0', ',', '.', '-' to the next other character.
    // With "#,##0.00 €", the prefix is empty, the part is "#,##0.00" and the suffix is " €".
    int debut = 0;
    while (debut < masque.size() && !estCarNombre(masque.at(debut)))
        ++debut;
    int fin = debut;
    while (fin < masque.size() && estCarNombre(masque.at(fin)))
        ++fin;
    const QString prefixe = masque.left(debut);
    QString suffixe = masque.mid(fin);
    const QString partie = masque.mid(debut, fin - debut);

    const bool avecMoins = partie.contains(QLatin1Char('-'));
    const int point = partie.indexOf(QLatin1Char('.'));
    const QString partieEntiere = point < 0 ? partie : partie.left(point);
    const QString partieDecimale = point < 0 ? QString() : partie.mid(point + 1);
    const bool groupe = partieEntiere.contains(QLatin1Char(','));
    // Each '0' before the point is a minimum digit, and any ',' there turns on the locale grouping
    // mark.
    const int chiffresMin = int(partieEntiere.count(QLatin1Char('0')));
    const int decObligatoires = int(partieDecimale.count(QLatin1Char('0')));
    const int decTotales = decObligatoires + int(partieDecimale.count(QLatin1Char('#')));

    NombreDecimal n = NombreDecimal::deDouble(x).arrondi(decTotales);
    // Decimals beyond the mask's '0' count are dropped while they end in zero; those up to the
    // count are kept.
    while (n.fraction.size() > decObligatoires && n.fraction.endsWith('0'))
        n.fraction.chop(1);
    const Marques m = Marques::courantes();
    QString corps = n.ecrit(chiffresMin, groupe ? m.groupe : QString(), m.decimale, avecMoins);
    return prefixe + corps + suffixe;
}

QString CompleteZeros(const QString &s, int n)
{
    if (n <= 0)
        return QString();
    // For example, "7" with n 2 becomes "0007" and then "07". An n above the formatted length
    // returns the whole text.
    const QString t = FormatMasque(Val(s), QStringLiteral("0000"));
    return t.right(n);
}

double ValMontant(const QString &s)
{
    return ConvertitMontant(s);
}

double ConvertitMontant(const QString &s)
{
    return NombreDecimal::depuisToutesMarques(s).enDouble();
}

double CDblMontant(const QString &s)
{
    return NombreDecimal::depuisLocal(s, Marques::courantes()).enDouble();
}

bool VerifieMontant(QString &s)
{
    return VerifieMontant(s, Marques::courantes());
}

bool VerifieMontant(QString &s, const Marques &m)
{
    const QChar d = m.decimale;
    const QString &g = m.groupe;
    // Whatever the locale, a point or a comma standing before the last one
    // or two digits is the decimal mark: a French bank's "97,83" read where
    // the point is the decimal mark, or the keypad's "12.50" typed where the
    // comma is, means 97,83 and 12,50, never 9 783,00 or 1 250,00. Before
    // three digits each locale keeps its own reading ("1,234" is 1,234 in
    // France and 1 234 in the United States), as every text the program
    // ever wrote does. Blanks, wherever they stand, are dropped before
    // anything else is looked at: "12, 50" is "12,50" and " -12,50" is
    // "-12,50", as a household reading them would take them.
    auto blanc = [](QChar c) {
        return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QLatin1Char('\t');
    };
    QString t;
    t.reserve(s.size());
    for (QChar c : std::as_const(s))
        if (!blanc(c))
            t.append(c);
    const int fin = int(t.size()) - 1;
    int marque = -1;
    // Looks for a '.' or ',' just before the last one or two digits. "97,83" gives index 2, and so
    // does "12.5".
    if (fin > 0 && estChiffreAscii(t.at(fin))) {
        const int p = estChiffreAscii(t.at(fin - 1)) ? fin - 2 : fin - 1;
        if (p >= 0 && (t.at(p) == QLatin1Char('.') || t.at(p) == QLatin1Char(',')))
            marque = p;
    }
    // Every other character is read as in the locale: grouping marks and
    // points dropped, the locale's decimal mark allowed once.
    QString r;
    bool decimalePrise = false;
    // Scans right to left, so the mark found above is reached before any other decimal mark, and a
    // second decimal mark fails.
    for (int i = fin; i >= 0; --i) {
        const QChar c = t.at(i);
        if (estChiffreAscii(c)) {
            r.prepend(c);
        } else if (i == marque) {
            decimalePrise = true;
            r.prepend(d);
        } else if (c == d) {
            if (decimalePrise)
                return false;
            decimalePrise = true;
            r.prepend(c);
        } else if (!g.isEmpty() && c == g.at(0)) {
            // The group mark and any '.' not taken as the decimal mark are dropped. In a comma
            // locale, "1.234" becomes "1234".
            continue;
        } else if (c == QLatin1Char('.')) {
            continue;
        } else if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            // A sign is allowed only as the first character left after the blanks are dropped.
            if (i != 0)
                return false;
            r.prepend(c);
        } else {
            // On failure, s is left as it came; an all-blank s becomes empty and is accepted.
            return false;
        }
    }
    s = r;
    return true;
}

QString FormatMontant(double x)
{
    // Zero gives an empty text, so an amount cell with nothing in it shows blank.
    if (x == 0.0)
        return QString();
    const Marques m = Marques::courantes();
    return NombreDecimal::deDouble(x).arrondi(2).ecrit(1, m.groupe, m.decimale, true);
}

QString FormatStockage(double x)
{
    // Rounded to cents, with no grouping and '.' always as the decimal mark, whatever the locale.
    return NombreDecimal::deDouble(x).arrondi(2).ecrit(1, QString(), QLatin1Char('.'), true);
}

QString FormatLocal(double x)
{
    // The locale's decimal mark, without grouping.
    return NombreDecimal::deDouble(x).arrondi(2).ecrit(1, QString(), MarqueDecimale(), true);
}

QString MontantStockage(const QString &s)
{
    // Read with the locale's marks, then written in storage form from whole cents.
    return FormatStockageCentimes(CDblMontantCentimes(s));
}

// Text to text in whole cents: a double would change amounts of more than
// fifteen digits.
QString AfficheMontantStocke(const QString &s)
{
    return Montant::depuisToutesMarques(s).affichage();
}

QString AfficheMontantLu(const QString &s)
{
    return Montant::depuisToutesMarques(s).affichage();
}

QString AfficheMontantSaisi(const QString &s)
{
    return Montant::depuisLocal(s).affichage();
}

QString MontantLocal(const QString &s)
{
    return Montant::depuisToutesMarques(s).local();
}

QString MontantLocal2(const QString &s)
{
    return Montant::depuisToutesMarques(s).local();
}

double PartieDecimale(double x)
{
    // Uses floor, so -1.25 gives 0.75, not 0.25.
    return x - std::floor(x);
}

qint64 CentimesDeDouble(double x)
{
    return Montant::deDouble(x).centimes();
}

qint64 SoldeApres(qint64 solde, qint64 debit, qint64 credit)
{
    // Worked in Montant units: 10000 - 2550 + 0 gives 7450 cents.
    return (Montant::deCentimes(solde) - Montant::deCentimes(debit) + Montant::deCentimes(credit))
        .centimes();
}

qint64 CDblMontantCentimes(const QString &s)
{
    return Montant::depuisLocal(s).centimes();
}

qint64 CDblMontantCentimesAvec(QStringView s, QChar decimale, QStringView groupe)
{
    return Montant::depuisLocal(s, decimale, groupe).centimes();
}

qint64 ConvertitMontantCentimes(const QString &s)
{
    return Montant::depuisToutesMarques(s).centimes();
}

qint64 ConvertitMontantCentimes(QStringView s)
{
    return Montant::depuisToutesMarques(s).centimes();
}

QString FormatMontantCentimes(qint64 c)
{
    return Montant::deCentimes(c).affichage();
}

QString FormatMontantCentimesAvec(qint64 c, QChar decimale, const QString &groupe)
{
    return Montant::deCentimes(c).affichage(Marques{decimale, groupe});
}

QString FormatStockageCentimes(qint64 c)
{
    return Montant::deCentimes(c).stockage();
}

QString FormatLocalCentimes(qint64 c)
{
    return Montant::deCentimes(c).local();
}

qint32 DateVersEntier(const QString &d)
{
    // "05/03/2024" gives 20240305. The separators at positions 2 and 5 are not checked.
    if (d.size() == 10) {
        // "dd/mm/yyyy" (whatever the separators) straight from its digits.
        bool chiffres = true;
        qint32 v[3] = {0, 0, 0};
        const int debut[3] = {6, 3, 0}, longueur[3] = {4, 2, 2};
        for (int k = 0; k < 3 && chiffres; ++k)
            for (int i = debut[k]; i < debut[k] + longueur[k]; ++i) {
                if (!estChiffreAscii(d.at(i))) {
                    chiffres = false;
                    break;
                }
                v[k] = v[k] * 10 + (d.at(i).unicode() - u'0');
            }
        if (chiffres)
            return v[0] * 10000 + v[1] * 100 + v[2];
    }
    // Other lengths are read part by part through Val. A result outside the qint32 range gives 0.
    const double v = Val(d.right(4)) * 10000.0 + Val(d.mid(3, 2)) * 100.0 + Val(d.left(2));
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return qint32(v);
}

qint32 NbJoursMois(qint32 mois, qint32 annee)
{
    switch (mois) {
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        // Gregorian rule: 2024 and 2000 have 29 days, 1900 has 28.
        return ((annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0) ? 29 : 28;
    default:
        // Any month outside the named ones, 0 and 13 included, gets 31.
        return 31;
    }
}

namespace {
qint32 entierDe(double v)
{
    // NaN fails both comparisons and gives 0; in-range values are truncated toward zero.
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return 0;
    return qint32(v);
}
}

QString CorrigeDate(const QString &d)
{
    qint32 jour = entierDe(Val(d.left(2)));
    const qint32 mois = entierDe(Val(d.mid(3, 2)));
    const qint32 annee = entierDe(Val(d.right(4)));
    const qint32 max = NbJoursMois(mois, annee);
    // "31/04/2024" becomes "30/04/2024". Each part is zero-padded by CompleteZeros to 2, 2 and 4
    // digits.
    if (max < jour)
        jour = max;
    return CompleteZeros(QString::number(jour), 2) + QLatin1Char('/')
           + CompleteZeros(QString::number(mois), 2) + QLatin1Char('/')
           + CompleteZeros(QString::number(annee), 4);
}

qint32 MoisDate(const QString &d)
{
    return entierDe(Val(d.mid(3, 2)));
}

qint32 AnneeDate(const QString &d)
{
    return entierDe(Val(d.right(4)));
}

void VirgulesEnTabs(QString &s)
{
    s.replace(QLatin1Char(','), QLatin1Char('\t'));
}

QString ConvertitLigneOctets(const QByteArray &octets)
{
    QStringDecoder decodeur("macintosh");
    // When this Qt has no decoder of that name, each byte is read as Latin-1.
    if (!decodeur.isValid())
        return QString::fromLatin1(octets);
    return decodeur.decode(octets);
}

void ConvertitLigne(QString &s)
{
    // A text whose characters are all at most 0xFF is taken to hold one byte per character, which
    // toLatin1 recovers before decoding.
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return; // not a line of bytes: already decoded
    s = ConvertitLigneOctets(s.toLatin1());
}
