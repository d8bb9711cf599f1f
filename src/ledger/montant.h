#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

#include <compare>
#include <optional>

// The decimal and grouping marks amounts are written with. Taken from
// QLocale() when asked (never cached by the program as a whole); a loop that
// converts many amounts takes them once and passes them along.
struct Marques
{
    QChar decimale = QLatin1Char('.');
    QString groupe; // "" when the locale groups no digits

    static Marques courantes();
    static Marques stockage() { return {}; }
    bool operator==(const Marques &) const = default;
};

// An amount of money, exact: whole cents inside.
//
// Texts of an amount:
//  - display form: "-1 234,50" with the marks given, "" for zero;
//  - storage form: "-1234.50", always "." and no grouping;
//  - local form:   the storage form with the locale's decimal mark.
// Reading rounds half away from zero to the cent and is exact over the whole
// range of the cents; beyond it, it stops at its ends. Sums stop at the ends of
// the range instead of wrapping round, so that absurd amounts in a damaged
// file never turn a huge credit into a debit.
class Montant
{
public:
    constexpr Montant() = default;
    static constexpr Montant deCentimes(qint64 c) { return Montant(c); }
    static Montant deDouble(double x);

    // A text in the local form or display form: blanks, an optional sign,
    // digits with grouping marks, one decimal mark, digits. Reading stops
    // at the first character that does not fit.
    static Montant depuisLocal(QStringView texte);
    static Montant depuisLocal(QStringView texte, const Marques &marques);
    static Montant depuisLocal(QStringView texte, QChar decimale, QStringView groupe);
    // The same reading, when the cents hold the amount exactly; nothing when
    // it lies beyond their range (which depuisLocal gives as that range's end).
    static std::optional<Montant> depuisLocalExact(QStringView texte, const Marques &marques);
    // A text whatever its marks: the rightmost "." or "," is the decimal
    // mark, other ones group digits; negative when the first of its digits
    // and minus signs is a minus. Storage forms are read this way.
    static Montant depuisToutesMarques(QStringView texte);

    constexpr qint64 centimes() const { return c_; }
    double enDouble() const { return double(c_) / 100.0; }
    constexpr bool estNul() const { return c_ == 0; }

    Montant operator+(Montant autre) const;
    Montant operator-(Montant autre) const;
    Montant operator-() const;
    Montant &operator+=(Montant autre) { return *this = *this + autre; }
    Montant &operator-=(Montant autre) { return *this = *this - autre; }
    constexpr auto operator<=>(const Montant &) const = default;

    QString affichage() const;                       // display form, "" for zero
    QString affichage(const Marques &marques) const;
    QString stockage() const;                        // storage form
    QString local() const;                           // local form
    QString sansGroupement(QChar decimale) const;    // "-1234.50" with that mark

private:
    constexpr explicit Montant(qint64 c) : c_(c) {}
    qint64 c_ = 0;
};

// A decimal number as its digits, for the conversions that keep more than
// cents (amounts as doubles, number masks): reading and rounding never go
// through binary fractions.
struct NombreDecimal
{
    bool negatif = false;
    QByteArray entier;   // without leading sign, may be empty
    QByteArray fraction; // digits after the decimal mark

    // Read by the same rules as Montant::depuisLocal / depuisToutesMarques.
    static NombreDecimal depuisLocal(QStringView texte, const Marques &marques);
    static NombreDecimal depuisToutesMarques(QStringView texte);
    // The shortest text that reads back as x: 1.005 is taken as written.
    static NombreDecimal deDouble(double x);

    double enDouble() const;
    // Rounded to `places` decimals, half away from zero, in decimal.
    NombreDecimal arrondi(int places) const;
    // Whole cents, rounded to the cent; held at the ends of their range
    // beyond it.
    qint64 centimes() const;
    bool estNul() const;
    // An already rounded number: optional "-", the integer part with at
    // least `chiffresMin` digits and `groupe` between groups of three,
    // `decimale` and the fraction. A rounded zero carries no minus.
    QString ecrit(int chiffresMin, const QString &groupe, QChar decimale, bool avecMoins) const;
};
