#include "routines.h"

#include <QLocale>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace {

// A decimal number as digit strings, so that reading and rounding amounts
// never go through binary fractions.
struct Nombre {
    bool negatif = false;
    QByteArray entier;   // without leading sign, may be empty
    QByteArray fraction; // digits after the decimal mark
};

bool estEspace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == 0x00A0 || u == 0x202F || u == u'\t';
}

bool estChiffreAscii(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

QString groupementCourant(const QLocale &loc)
{
    if (loc.numberOptions() & QLocale::OmitGroupSeparator)
        return QString();
    return loc.groupSeparator();
}

QChar decimaleCourante(const QLocale &loc)
{
    const QString d = loc.decimalPoint();
    return d.isEmpty() ? QLatin1Char('.') : d.at(0);
}

double versDouble(const Nombre &n)
{
    QByteArray t;
    t.reserve(n.entier.size() + n.fraction.size() + 3);
    if (n.negatif)
        t += '-';
    t += n.entier.isEmpty() ? QByteArray("0") : n.entier;
    if (!n.fraction.isEmpty()) {
        t += '.';
        t += n.fraction;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

bool estNul(const QByteArray &chiffres)
{
    for (char c : chiffres)
        if (c != '0')
            return false;
    return true;
}

// Rounds to `places` decimals, half away from zero, in decimal.
Nombre arrondi(Nombre n, int places)
{
    if (n.fraction.size() <= places) {
        n.fraction.append(QByteArray(places - n.fraction.size(), '0'));
        return n;
    }
    const bool monte = n.fraction.at(places) >= '5';
    n.fraction.truncate(places);
    if (monte) {
        QByteArray tout = (n.entier.isEmpty() ? QByteArray("0") : n.entier) + n.fraction;
        int i = tout.size() - 1;
        while (i >= 0) {
            if (tout[i] == '9') {
                tout[i] = '0';
                --i;
            } else {
                tout[i] = char(tout[i] + 1);
                break;
            }
        }
        if (i < 0)
            tout.prepend('1');
        n.entier = tout.left(tout.size() - places);
        n.fraction = tout.right(places);
    }
    return n;
}

Nombre depuisDouble(double x)
{
    Nombre n;
    if (!std::isfinite(x))
        return n;
    // The shortest text that reads back as x: 1.005 is taken as written,
    // not as the binary value just below it.
    QByteArray t = QByteArray::number(x, 'f', QLocale::FloatingPointShortest);
    if (t.startsWith('-')) {
        n.negatif = true;
        t.remove(0, 1);
    }
    const int p = t.indexOf('.');
    if (p < 0) {
        n.entier = t;
    } else {
        n.entier = t.left(p);
        n.fraction = t.mid(p + 1);
    }
    return n;
}

qint64 centimesDe(const Nombre &brut)
{
    Nombre n = arrondi(brut, 2);
    QByteArray e = n.entier;
    while (e.size() > 1 && e.at(0) == '0')
        e.remove(0, 1);
    if (e.size() > 16) {
        const qint64 m = std::numeric_limits<qint64>::max();
        return n.negatif ? -m : m;
    }
    qint64 c = 0;
    for (char ch : e)
        c = c * 10 + (ch - '0');
    c = c * 100 + (n.fraction.at(0) - '0') * 10 + (n.fraction.at(1) - '0');
    return n.negatif ? -c : c;
}

// Writes an already rounded number: optional "-", the integer part with
// `groupe` between groups of three (none when empty), `decimale` and the
// fraction. A rounded zero carries no minus.
QString ecrit(const Nombre &n, int chiffresMin, const QString &groupe, QChar decimale,
              bool avecMoins)
{
    QByteArray e = n.entier;
    while (e.size() > 0 && e.at(0) == '0')
        e.remove(0, 1);
    if (e.size() < chiffresMin)
        e.prepend(QByteArray(chiffresMin - e.size(), '0'));
    QString r;
    r.reserve(e.size() + e.size() / 3 + n.fraction.size() + 3);
    if (avecMoins && n.negatif && !(estNul(n.entier) && estNul(n.fraction)))
        r += QLatin1Char('-');
    for (int i = 0; i < e.size(); ++i) {
        if (i > 0 && !groupe.isEmpty() && (e.size() - i) % 3 == 0)
            r += groupe;
        r += QLatin1Char(e.at(i));
    }
    if (!n.fraction.isEmpty()) {
        r += decimale;
        r += QLatin1String(n.fraction);
    }
    return r;
}

// Reads an amount under the current locale's marks: blanks, an optional
// sign, digits with grouping marks, one decimal mark, digits. Stops at the
// first character that does not fit.
Nombre litLocal(const QString &s)
{
    const QLocale loc;
    const QChar dec = decimaleCourante(loc);
    const QString grp = groupementCourant(loc);
    const bool groupeEspace = !grp.isEmpty() && estEspace(grp.at(0));
    Nombre n;
    int i = 0;
    const int fin = s.size();
    while (i < fin && estEspace(s.at(i)))
        ++i;
    if (i < fin && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        n.negatif = s.at(i) == QLatin1Char('-');
        ++i;
        while (i < fin && estEspace(s.at(i)))
            ++i;
    }
    bool enFraction = false;
    for (; i < fin; ++i) {
        const QChar c = s.at(i);
        if (estChiffreAscii(c)) {
            (enFraction ? n.fraction : n.entier) += char(c.unicode());
        } else if (c == dec && !enFraction) {
            enFraction = true;
        } else if (!enFraction && !grp.isEmpty()
                   && (c == grp.at(0) || (groupeEspace && estEspace(c)))) {
            continue;
        } else {
            break;
        }
    }
    return n;
}

// Reads an amount whatever its decimal mark: the rightmost "." or "," is
// the decimal mark, other ones are grouping; the amount is negative when
// the leftmost of its digits and minus signs is a minus.
Nombre litToutesMarques(const QString &s)
{
    Nombre n;
    QByteArray chiffres; // collected right to left
    int coupure = -1;    // number of digits right of the decimal mark
    bool moins = false;
    for (int i = s.size() - 1; i >= 0; --i) {
        const QChar c = s.at(i);
        if (estChiffreAscii(c)) {
            chiffres += char(c.unicode());
            moins = false;
        } else if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (coupure < 0)
                coupure = chiffres.size();
        } else if (c == QLatin1Char('-')) {
            moins = true;
        }
    }
    std::reverse(chiffres.begin(), chiffres.end());
    if (coupure < 0) {
        n.entier = chiffres;
    } else {
        n.entier = chiffres.left(chiffres.size() - coupure);
        n.fraction = chiffres.right(coupure);
    }
    n.negatif = moins;
    return n;
}

// Whole cents of a number given by its digits, exactly as centimesDe reads
// it after rounding: only the integer part's significant digits and the
// first three decimals count. Fed digit by digit, so that reading an amount
// allocates nothing (opening an account reads hundreds of thousands).
class Centimes
{
public:
    void chiffreEntier(char16_t c)
    {
        if (significatifs == 0 && c == u'0')
            return;
        if (++significatifs <= 16)
            entier = entier * 10 + (c - u'0');
    }
    void chiffreFraction(char16_t c)
    {
        if (decimales < 3)
            fraction[decimales] = int(c - u'0');
        ++decimales;
    }
    qint64 valeur(bool negatif) const
    {
        constexpr qint64 plafond = std::numeric_limits<qint64>::max();
        if (significatifs > 16)
            return negatif ? -plafond : plafond;
        qint64 c = entier * 100 + fraction[0] * 10 + fraction[1];
        if (decimales > 2 && fraction[2] >= 5) {
            ++c;
            // Rounding up 9999999999999999.995 makes seventeen digits.
            if (c / 100 >= qint64(10000000000000000))
                return negatif ? -plafond : plafond;
        }
        return negatif ? -c : c;
    }

private:
    qint64 entier = 0;
    int significatifs = 0;
    int fraction[3] = {0, 0, 0};
    int decimales = 0;
};

// centimesDe(litLocal(s)) with the marks given.
qint64 centimesLocaux(QStringView s, QChar dec, QStringView grp)
{
    const bool groupeEspace = !grp.isEmpty() && estEspace(grp.at(0));
    Centimes n;
    bool negatif = false;
    qsizetype i = 0;
    const qsizetype fin = s.size();
    while (i < fin && estEspace(s.at(i)))
        ++i;
    if (i < fin && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) {
        negatif = s.at(i) == QLatin1Char('-');
        ++i;
        while (i < fin && estEspace(s.at(i)))
            ++i;
    }
    bool enFraction = false;
    for (; i < fin; ++i) {
        const QChar c = s.at(i);
        if (estChiffreAscii(c)) {
            if (enFraction)
                n.chiffreFraction(c.unicode());
            else
                n.chiffreEntier(c.unicode());
        } else if (c == dec && !enFraction) {
            enFraction = true;
        } else if (!enFraction && !grp.isEmpty()
                   && (c == grp.at(0) || (groupeEspace && estEspace(c)))) {
            continue;
        } else {
            break;
        }
    }
    return n.valeur(negatif);
}

// centimesDe(litToutesMarques(s)).
qint64 centimesToutesMarques(QStringView s)
{
    qsizetype coupure = -1; // the rightmost "." or ","
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (s.at(i) == QLatin1Char('.') || s.at(i) == QLatin1Char(',')) {
            coupure = i;
            break;
        }
    Centimes n;
    bool negatif = false;
    bool premier = true;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (estChiffreAscii(c)) {
            premier = false;
            if (coupure >= 0 && i > coupure)
                n.chiffreFraction(c.unicode());
            else
                n.chiffreEntier(c.unicode());
        } else if (premier && c == QLatin1Char('-')) {
            negatif = true;
            premier = false;
        }
    }
    return n.valeur(negatif);
}

} // namespace

QChar MarqueDecimale()
{
    return decimaleCourante(QLocale());
}

QString MarqueGroupement()
{
    return groupementCourant(QLocale());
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
        while (j < fin && j - debut < 15 && estChiffreAscii(s.at(j)))
            v = v * 10 + (s.at(j++).unicode() - u'0');
        if (j > debut && (j == fin || (!estChiffreAscii(s.at(j)) && s.at(j) != QLatin1Char('.'))))
            return moins ? -double(v) : double(v);
    }
    QByteArray t;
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
    if (!chiffre)
        return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

QString NettoieTexte(const QString &s)
{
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
    if (masque.contains(QLatin1Char('%')))
        x *= 100.0;
    // Split the mask: literal prefix, number part, literal suffix.
    auto estCarNombre = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',')
               || c == QLatin1Char('.') || c == QLatin1Char('-');
    };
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
    const int chiffresMin = int(partieEntiere.count(QLatin1Char('0')));
    const int decObligatoires = int(partieDecimale.count(QLatin1Char('0')));
    const int decTotales = decObligatoires + int(partieDecimale.count(QLatin1Char('#')));

    Nombre n = arrondi(depuisDouble(x), decTotales);
    while (n.fraction.size() > decObligatoires && n.fraction.endsWith('0'))
        n.fraction.chop(1);
    const QLocale loc;
    QString corps = ecrit(n, chiffresMin, groupe ? groupementCourant(loc) : QString(),
                          decimaleCourante(loc), avecMoins);
    return prefixe + corps + suffixe;
}

QString CompleteZeros(const QString &s, int n)
{
    if (n <= 0)
        return QString();
    const QString t = FormatMasque(Val(s), QStringLiteral("0000"));
    return t.right(n);
}

double ValMontant(const QString &s)
{
    return ConvertitMontant(s);
}

double ConvertitMontant(const QString &s)
{
    return versDouble(litToutesMarques(s));
}

double CDblMontant(const QString &s)
{
    return versDouble(litLocal(s));
}

bool VerifieMontant(QString &s)
{
    const QLocale loc;
    const QChar d = decimaleCourante(loc);
    const QString g = groupementCourant(loc);
    // Where the decimal mark is a comma, a point standing before the last one
    // or two digits of a text without a comma is its decimal mark: the
    // keypad's decimal key types a point, and "12.50" means 12,50, never
    // 1 250,00. A point before three digits still separates thousands.
    // Blanks around the amount (which are dropped anyway) do not count.
    auto blanc = [](QChar c) { return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F); };
    int debut = 0;
    int fin = int(s.size()) - 1;
    while (debut <= fin && blanc(s.at(debut)))
        ++debut;
    while (fin >= debut && blanc(s.at(fin)))
        --fin;
    int pointDecimal = -1;
    if (d != QLatin1Char('.') && !s.contains(d) && !g.startsWith(QLatin1Char('.'))) {
        const int p = int(s.lastIndexOf(QLatin1Char('.'), fin));
        const int apres = fin - p;
        if (p >= 0 && (apres == 1 || apres == 2) && estChiffreAscii(s.at(p + 1))
            && estChiffreAscii(s.at(fin)))
            pointDecimal = p;
    }
    QString r;
    bool decimalePrise = false;
    for (int i = s.size() - 1; i >= 0; --i) {
        const QChar c = s.at(i);
        if (estChiffreAscii(c)) {
            r.prepend(c);
        } else if (i == pointDecimal) {
            decimalePrise = true;
            r.prepend(d);
        } else if (blanc(c)) {
            continue;
        } else if (c == d) {
            if (decimalePrise)
                return false;
            decimalePrise = true;
            r.prepend(c);
        } else if (!g.isEmpty() && c == g.at(0)) {
            continue;
        } else if (c == QLatin1Char('.')) {
            continue;
        } else if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
            if (i != 0)
                return false;
            r.prepend(c);
        } else {
            return false;
        }
    }
    s = r;
    return true;
}

QString FormatMontant(double x)
{
    if (x == 0.0)
        return QString();
    const QLocale loc;
    return ecrit(arrondi(depuisDouble(x), 2), 1, groupementCourant(loc), decimaleCourante(loc), true);
}

QString FormatStockage(double x)
{
    return ecrit(arrondi(depuisDouble(x), 2), 1, QString(), QLatin1Char('.'), true);
}

QString FormatLocal(double x)
{
    return ecrit(arrondi(depuisDouble(x), 2), 1, QString(), MarqueDecimale(), true);
}

QString MontantStockage(const QString &s)
{
    return FormatStockageCentimes(CDblMontantCentimes(s));
}

QString AfficheMontantStocke(const QString &s)
{
    return FormatMontant(ValMontant(s));
}

QString AfficheMontantLu(const QString &s)
{
    return FormatMontant(ConvertitMontant(s));
}

QString AfficheMontantSaisi(const QString &s)
{
    return FormatMontant(CDblMontant(s));
}

QString MontantLocal(const QString &s)
{
    return FormatLocal(ConvertitMontant(s));
}

QString MontantLocal2(const QString &s)
{
    return FormatLocal(ValMontant(s));
}

double PartieDecimale(double x)
{
    return x - std::floor(x);
}

qint64 CentimesDeDouble(double x)
{
    return centimesDe(depuisDouble(x));
}

qint64 SoldeApres(qint64 solde, qint64 debit, qint64 credit)
{
    constexpr qint64 haut = std::numeric_limits<qint64>::max();
    constexpr qint64 bas = std::numeric_limits<qint64>::min();
    qint64 r;
    if (__builtin_sub_overflow(solde, debit, &r))
        r = debit > 0 ? bas : haut;
    qint64 f;
    if (__builtin_add_overflow(r, credit, &f))
        f = credit > 0 ? haut : bas;
    return f;
}

qint64 CDblMontantCentimes(const QString &s)
{
    if (s.isEmpty())
        return 0;
    const QLocale loc;
    return centimesLocaux(s, decimaleCourante(loc), groupementCourant(loc));
}

qint64 CDblMontantCentimesAvec(QStringView s, QChar decimale, QStringView groupe)
{
    return centimesLocaux(s, decimale, groupe);
}

qint64 ConvertitMontantCentimes(const QString &s)
{
    return centimesToutesMarques(s);
}

qint64 ConvertitMontantCentimes(QStringView s)
{
    return centimesToutesMarques(s);
}

QString FormatMontantCentimes(qint64 c)
{
    if (c == 0)
        return QString();
    const QLocale loc;
    return FormatMontantCentimesAvec(c, decimaleCourante(loc), groupementCourant(loc));
}

QString FormatMontantCentimesAvec(qint64 c, QChar decimale, const QString &groupe)
{
    if (c == 0)
        return QString();
    // Written backwards into a buffer: this runs for every balance cell.
    constexpr int taille = 96;
    char16_t tampon[taille];
    int pos = taille;
    quint64 a = c < 0 ? quint64(0) - quint64(c) : quint64(c);
    tampon[--pos] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--pos] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--pos] = decimale.unicode();
    const int lg = int(groupe.size());
    int chiffres = 0;
    do {
        if (chiffres > 0 && chiffres % 3 == 0 && pos > lg + 2)
            for (int k = lg - 1; k >= 0; --k)
                tampon[--pos] = groupe.at(k).unicode();
        tampon[--pos] = char16_t(u'0' + a % 10);
        a /= 10;
        ++chiffres;
    } while (a != 0 && pos > lg + 2);
    if (c < 0)
        tampon[--pos] = u'-';
    return QString(reinterpret_cast<const QChar *>(tampon + pos), taille - pos);
}

namespace {
// "-1234.50" with the decimal mark given: no grouping, no leading zeros.
QString centimesSansGroupement(qint64 c, QChar decimale)
{
    char16_t tampon[32];
    int pos = 32;
    quint64 a = c < 0 ? quint64(0) - quint64(c) : quint64(c);
    tampon[--pos] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--pos] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--pos] = decimale.unicode();
    do {
        tampon[--pos] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (c < 0)
        tampon[--pos] = u'-';
    return QString(reinterpret_cast<const QChar *>(tampon + pos), 32 - pos);
}
} // namespace

QString FormatStockageCentimes(qint64 c)
{
    return centimesSansGroupement(c, QLatin1Char('.'));
}

QString FormatLocalCentimes(qint64 c)
{
    return centimesSansGroupement(c, MarqueDecimale());
}

qint32 DateVersEntier(const QString &d)
{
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
        return ((annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0) ? 29 : 28;
    default:
        return 31;
    }
}

namespace {
qint32 entierDe(double v)
{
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
    if (!decodeur.isValid())
        return QString::fromLatin1(octets);
    return decodeur.decode(octets);
}

void ConvertitLigne(QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return; // not a line of bytes: already decoded
    s = ConvertitLigneOctets(s.toLatin1());
}
