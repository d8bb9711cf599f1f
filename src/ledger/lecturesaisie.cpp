#include "lecturesaisie.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace {

bool estBlanc(QChar c)
{
    // The no-break space and the narrow no-break space count as blanks too.
    return c == u' ' || c == u'\t' || c == QChar(0x00A0) || c == QChar(0x202F);
}

// Reads [blanks][sign]digits[mark digits] from the start of `texte`.
double lire(const QString &texte, QChar marque)
{
    qsizetype i = 0;
    const qsizetype n = texte.size();
    while (i < n && estBlanc(texte.at(i)))
        ++i;
    bool negatif = false;
    if (i < n && (texte.at(i) == u'-' || texte.at(i) == u'+')) {
        negatif = texte.at(i) == u'-';
        ++i;
    }
    QString chiffres;
    bool vu = false;
    // Only ASCII digits are taken, because isDigit alone also accepts other scripts' digits. With
    // ',' as the mark, "-12,5€" becomes "12.5" and then -12.5, and "1 234" stops at the space and
    // reads 1.
    while (i < n && texte.at(i).isDigit() && texte.at(i).unicode() < 128) {
        chiffres += texte.at(i++);
        vu = true;
    }
    if (i < n && texte.at(i) == marque) {
        ++i;
        QString fraction;
        while (i < n && texte.at(i).isDigit() && texte.at(i).unicode() < 128) {
            fraction += texte.at(i++);
            vu = true;
        }
        if (!fraction.isEmpty())
            chiffres += u'.' + fraction;
    }
    // A lone sign or mark, such as "-" or ",", gives 0.
    if (!vu)
        return 0.0;
    bool ok = false;
    const double v = chiffres.toDouble(&ok); // C-locale parse of our own digits
    if (!ok)
        return 0.0;
    return negatif ? -v : v;
}
}

namespace LectureSaisie {

double nombre(const QString &texte)
{
    const QString d = QLocale().decimalPoint();
    return lire(texte, d.isEmpty() ? QChar(u'.') : d.at(0));
}

int entier(const QString &texte)
{
    const double v = std::trunc(nombre(texte));
    // The comparison is done on doubles, so 3e9 gives INT_MAX instead of overflowing the cast.
    if (v >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double valeur(const QString &texte) { return lire(texte, u'.'); }

QString septChiffres(double v)
{
    const double arrondi = std::round(v);
    const bool negatif = arrondi < 0;
    // -123.6 rounds to -124, is written "124", padded to "0000124", and then gets its sign:
    // "-0000124".
    QString chiffres = QString::number(std::fabs(arrondi), 'f', 0);
    if (chiffres.size() < 7)
        chiffres = QString(7 - chiffres.size(), u'0') + chiffres;
    return negatif ? u'-' + chiffres : chiffres;
}

QString sansSeparateurs(QString texte)
{
    for (QChar &c : texte)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return texte;
}
}

