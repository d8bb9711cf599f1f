/*
 * Converts money amounts between text, doubles and exact whole cents. Two readers, litLocal and
 * litToutesMarques, walk a text once and feed each accepted digit to a sink. Centimes folds the
 * digits into a saturating cent count, and Chiffres copies them into a NombreDecimal so that
 * decimals beyond the cent survive. Montant's writers build their text backwards in a stack
 * buffer, and its arithmetic holds at the qint64 ends instead of wrapping. A double becomes cents
 * through its shortest decimal text, rounded in decimal.
 */
#include "montant.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Upper end of the cents' range; the negative end that Centimes gives is its negation, one above
// the qint64 minimum.
constexpr qint64 kPlafond = std::numeric_limits<qint64>::max();

bool estEspace(QChar c)
{
    const char16_t u = c.unicode();
    // Tab and both no-break spaces count as blanks, so a locale that groups with a no-break space
    // still reads texts typed with an ordinary space.
    return u == u' ' || u == 0x00A0 || u == 0x202F || u == u'\t';
}

bool estChiffreAscii(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The one reading of amount texts. Both rules feed the digits they accept,
// in order, to a sink that makes cents or keeps the digits; they return
// whether the amount is negative.

// Local rule: blanks, an optional sign, digits with grouping marks, one
// decimal mark, digits; stops at the first character that does not fit.
template <class Puits>
bool litLocal(QStringView s, QChar dec, QStringView grp, Puits &n)
{
    // When the locale's grouping mark is any blank, every blank from estEspace is taken as
    // grouping, so "1 234,50" reads alike with any of them.
    const bool groupeEspace = !grp.isEmpty() && estEspace(grp.at(0));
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
            // A second decimal mark, or a grouping mark after the decimal mark, falls to the break
            // below: with ',' as decimal mark, "1,234,5" reads as 1.234.
            enFraction = true;
        } else if (!enFraction && !grp.isEmpty()
                   && (c == grp.at(0) || (groupeEspace && estEspace(c)))) {
            continue;
        } else {
            // What was read so far stands: "12,5 €" gives 1250 cents and "abc" gives zero.
            break;
        }
    }
    return negatif;
}

// Any marks: the rightmost "." or "," is the decimal mark, other ones are
// grouping; negative when the first of its digits and minus signs is a minus.
template <class Puits>
bool litToutesMarques(QStringView s, Puits &n)
{
    // Finding the rightmost mark first lets "1.234,5" and "1,234.5" both read as 1234.5; a lone
    // mark is decimal, so "1,234" reads as 1.234.
    qsizetype coupure = -1;
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (s.at(i) == QLatin1Char('.') || s.at(i) == QLatin1Char(',')) {
            coupure = i;
            break;
        }
    bool negatif = false;
    bool premier = true;
    // Characters other than digits are skipped, and so is a minus that comes after the first
    // digit.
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
    return negatif;
}

// Whole cents of the digits fed, as NombreDecimal::centimes gives them:
// the whole integer part and the first three decimals count; an amount the
// cents cannot hold exactly is held at the end of their range, and says so.
// Allocates nothing: opening an account reads hundreds of thousands.
class Centimes
{
public:
    void chiffreEntier(char16_t c)
    {
        // Once the integer part overflows, trop stays set and later digits are ignored.
        if (!trop && (__builtin_mul_overflow(entier, qint64(10), &entier)
                      || __builtin_add_overflow(entier, qint64(c - u'0'), &entier)))
            trop = true;
    }
    void chiffreFraction(char16_t c)
    {
        // Only the first three decimals are stored: the third decides rounding in valeur, and
        // later ones are counted but never read.
        if (decimales < 3)
            fraction[decimales] = int(c - u'0');
        ++decimales;
    }
    // False when the amount lies beyond the cents' range; `c` is then that
    // range's end on the amount's side.
    bool valeur(bool negatif, qint64 &c) const
    {
        // Example: "12.345" gives 1200 + 34 = 1234, and the third decimal 5 adds one, giving 1235.
        // The sign is applied last, so "-12.345" gives -1235, which rounds half away from zero.
        bool tient = !trop && !__builtin_mul_overflow(entier, qint64(100), &c)
                     && !__builtin_add_overflow(c, qint64(fraction[0] * 10 + fraction[1]), &c);
        if (tient && decimales > 2 && fraction[2] >= 5)
            tient = !__builtin_add_overflow(c, qint64(1), &c);
        if (!tient)
            c = kPlafond;
        if (negatif)
            c = -c;
        return tient;
    }
    qint64 valeur(bool negatif) const
    {
        qint64 c = 0;
        valeur(negatif, c);
        return c;
    }

private:
    qint64 entier = 0;
    bool trop = false;
    int fraction[3] = {0, 0, 0};
    int decimales = 0;
};

class Chiffres
{
public:
    explicit Chiffres(NombreDecimal &n) : n_(n) {}
    void chiffreEntier(char16_t c) { n_.entier += char(c); }
    void chiffreFraction(char16_t c) { n_.fraction += char(c); }

private:
    NombreDecimal &n_;
};

QString groupementDe(const QLocale &loc)
{
    // A locale that omits grouping yields "", so readers accept no grouping mark and affichage
    // writes none.
    if (loc.numberOptions() & QLocale::OmitGroupSeparator)
        return QString();
    return loc.groupSeparator();
}

} // namespace

// --- Marques -------------------------------------------------------------------

Marques Marques::courantes()
{
    const QLocale loc;
    const QString d = loc.decimalPoint();
    // decimalPoint is a QString; only its first character is used, and '.' when it is empty.
    return {d.isEmpty() ? QLatin1Char('.') : d.at(0), groupementDe(loc)};
}

// --- Montant -------------------------------------------------------------------

Montant Montant::deDouble(double x)
{
    return Montant(NombreDecimal::deDouble(x).centimes());
}

Montant Montant::depuisLocal(QStringView texte)
{
    if (texte.isEmpty())
        return {};
    return depuisLocal(texte, Marques::courantes());
}

Montant Montant::depuisLocal(QStringView texte, const Marques &marques)
{
    return depuisLocal(texte, marques.decimale, marques.groupe);
}

Montant Montant::depuisLocal(QStringView texte, QChar decimale, QStringView groupe)
{
    Centimes n;
    const bool negatif = litLocal(texte, decimale, groupe, n);
    return Montant(n.valeur(negatif));
}

std::optional<Montant> Montant::depuisLocalExact(QStringView texte, const Marques &marques)
{
    Centimes n;
    const bool negatif = litLocal(texte, marques.decimale, marques.groupe, n);
    qint64 c = 0;
    // Unlike depuisLocal, an amount beyond the range gives nothing instead of the held end.
    if (!n.valeur(negatif, c))
        return std::nullopt;
    return Montant(c);
}

Montant Montant::depuisToutesMarques(QStringView texte)
{
    Centimes n;
    const bool negatif = litToutesMarques(texte, n);
    return Montant(n.valeur(negatif));
}

Montant Montant::operator+(Montant autre) const
{
    qint64 r;
    if (__builtin_add_overflow(c_, autre.c_, &r))
        r = autre.c_ > 0 ? kPlafond : std::numeric_limits<qint64>::min();
    return Montant(r);
}

Montant Montant::operator-(Montant autre) const
{
    qint64 r;
    // Subtracting a positive amount can only overflow downward, and subtracting a negative one
    // only upward.
    if (__builtin_sub_overflow(c_, autre.c_, &r))
        r = autre.c_ > 0 ? std::numeric_limits<qint64>::min() : kPlafond;
    return Montant(r);
}

Montant Montant::operator-() const
{
    // The qint64 minimum has no positive counterpart, so its negation is held at kPlafond.
    return Montant(c_ == std::numeric_limits<qint64>::min() ? kPlafond : -c_);
}

QString Montant::affichage() const
{
    if (c_ == 0)
        return QString();
    return affichage(Marques::courantes());
}

QString Montant::affichage(const Marques &marques) const
{
    if (c_ == 0)
        return QString();
    // Written backwards into a buffer: this runs for every cell shown.
    constexpr int taille = 96;
    char16_t tampon[taille];
    int pos = taille;
    // The magnitude is taken in unsigned arithmetic, so negating the qint64 minimum does not
    // overflow.
    quint64 a = c_ < 0 ? quint64(0) - quint64(c_) : quint64(c_);
    // The two cent digits and the decimal mark always come first, and the loop then writes at
    // least one integer digit: 5 cents gives "0,05".
    tampon[--pos] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--pos] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--pos] = marques.decimale.unicode();
    const QString &groupe = marques.groupe;
    const int lg = int(groupe.size());
    int chiffres = 0;
    do {
        // Example with " " and ',': 123450 cents writes "50" and ",", then 4, 3 and 2. At the
        // fourth integer digit chiffres is 3, so " " goes in before the "1", giving "1 234,50".
        // The group text is copied from its end because the buffer fills backwards. The pos test
        // keeps room for a group, a digit and the minus sign.
        if (chiffres > 0 && chiffres % 3 == 0 && pos > lg + 2)
            for (int k = lg - 1; k >= 0; --k)
                tampon[--pos] = groupe.at(k).unicode();
        tampon[--pos] = char16_t(u'0' + a % 10);
        a /= 10;
        ++chiffres;
    } while (a != 0 && pos > lg + 2);
    if (c_ < 0)
        tampon[--pos] = u'-';
    return QString(reinterpret_cast<const QChar *>(tampon + pos), taille - pos);
}

QString Montant::sansGroupement(QChar decimale) const
{
    // 32 places hold the 20 digits of any quint64 magnitude, the decimal mark and a minus.
    char16_t tampon[32];
    int pos = 32;
    quint64 a = c_ < 0 ? quint64(0) - quint64(c_) : quint64(c_);
    tampon[--pos] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--pos] = char16_t(u'0' + a % 10);
    a /= 10;
    tampon[--pos] = decimale.unicode();
    do {
        tampon[--pos] = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (c_ < 0)
        tampon[--pos] = u'-';
    return QString(reinterpret_cast<const QChar *>(tampon + pos), 32 - pos);
}

QString Montant::stockage() const
{
    // The storage form always uses '.' whatever the locale, so it reads back with
    // depuisToutesMarques.
    return sansGroupement(QLatin1Char('.'));
}

QString Montant::local() const
{
    return sansGroupement(Marques::courantes().decimale);
}

// --- NombreDecimal ---------------------------------------------------------------

NombreDecimal NombreDecimal::depuisLocal(QStringView texte, const Marques &marques)
{
    NombreDecimal n;
    Chiffres puits(n);
    // This is the same reading as Montant::depuisLocal, but every digit is kept: "1,23456" keeps
    // five decimals.
    n.negatif = litLocal(texte, marques.decimale, marques.groupe, puits);
    return n;
}

NombreDecimal NombreDecimal::depuisToutesMarques(QStringView texte)
{
    NombreDecimal n;
    Chiffres puits(n);
    n.negatif = litToutesMarques(texte, puits);
    return n;
}

NombreDecimal NombreDecimal::deDouble(double x)
{
    NombreDecimal n;
    if (!std::isfinite(x))
        return n;
    // 'f' with FloatingPointShortest writes the fewest digits that read back as x, with no
    // exponent, so 0.1 gives "0.1".
    QByteArray t = QByteArray::number(x, 'f', QLocale::FloatingPointShortest);
    if (t.startsWith('-')) {
        n.negatif = true;
        t.remove(0, 1);
    }
    const qsizetype p = t.indexOf('.');
    if (p < 0) {
        n.entier = t;
    } else {
        n.entier = t.left(p);
        n.fraction = t.mid(p + 1);
    }
    return n;
}

double NombreDecimal::enDouble() const
{
    QByteArray t;
    t.reserve(entier.size() + fraction.size() + 3);
    if (negatif)
        t += '-';
    t += entier.isEmpty() ? QByteArray("0") : entier;
    if (!fraction.isEmpty()) {
        t += '.';
        t += fraction;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

NombreDecimal NombreDecimal::arrondi(int places) const
{
    NombreDecimal n = *this;
    // With too few decimals the number is padded with zeros and never rounded: 1.5 to two places
    // gives 1.50.
    if (n.fraction.size() <= places) {
        n.fraction.append(QByteArray(places - n.fraction.size(), '0'));
        return n;
    }
    const bool monte = n.fraction.at(places) >= '5';
    n.fraction.truncate(places);
    if (monte) {
        // Example: 9.995 to two places keeps "99" and joins "999". The carry turns this into "000"
        // and runs off the front, so "1" is prepended, and "1000" splits into entier "10" and
        // fraction "00".
        QByteArray tout = (n.entier.isEmpty() ? QByteArray("0") : n.entier) + n.fraction;
        qsizetype i = tout.size() - 1;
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

qint64 NombreDecimal::centimes() const
{
    Centimes c;
    // Rounding to two places first leaves exactly two decimals, so Centimes adds no rounding of
    // its own here.
    const NombreDecimal n = arrondi(2);
    for (char ch : n.entier)
        c.chiffreEntier(char16_t(ch));
    for (char ch : n.fraction)
        c.chiffreFraction(char16_t(ch));
    return c.valeur(n.negatif);
}

bool NombreDecimal::estNul() const
{
    for (char c : entier)
        if (c != '0')
            return false;
    for (char c : fraction)
        if (c != '0')
            return false;
    return true;
}

QString NombreDecimal::ecrit(int chiffresMin, const QString &groupe, QChar decimale,
                             bool avecMoins) const
{
    QByteArray e = entier;
    // Leading zeros are dropped before padding, so with chiffresMin 0 and ',' as mark, 0.5 writes
    // ",5".
    while (e.size() > 0 && e.at(0) == '0')
        e.remove(0, 1);
    if (e.size() < chiffresMin)
        e.prepend(QByteArray(chiffresMin - e.size(), '0'));
    QString r;
    r.reserve(e.size() + e.size() / 3 + fraction.size() + 3);
    if (avecMoins && negatif && !estNul())
        r += QLatin1Char('-');
    for (qsizetype i = 0; i < e.size(); ++i) {
        // A mark goes before each digit that starts a group of three counted from the right:
        // "1234567" becomes "1 234 567".
        if (i > 0 && !groupe.isEmpty() && (e.size() - i) % 3 == 0)
            r += groupe;
        r += QLatin1Char(e.at(i));
    }
    if (!fraction.isEmpty()) {
        r += decimale;
        r += QLatin1String(fraction);
    }
    return r;
}
