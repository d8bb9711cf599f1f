#pragma once
#include <QString>

// How the entry forms read the numbers typed into their fields.
namespace LectureSaisie {

// The number a text starts with, read with the default locale's decimal mark
// (leading blanks and one sign allowed); 0 when the text starts with no number.
double nombre(const QString &texte);

// The same number as a whole number: the fraction is dropped, and values
// beyond the 32-bit range are held at its bounds.
int entier(const QString &texte);

// The number a text starts with, "." being the decimal mark whatever the
// locale (cheque numbers, which the account stores that way).
double valeur(const QString &texte);

// A number written with at least seven digits ("0000123"), rounded to a whole
// number; a minus sign stands in front of the digits.
QString septChiffres(double v);

// Tabs, carriage returns and line feeds become spaces: the account file and
// the exchange files are tab- and line-separated.
QString sansSeparateurs(QString texte);
}

