/*
 * Gives the date fixed by fixe() while it is valid, else the system clock's date.
 */
#include "horloge.h"

namespace {
QDate &jourFixe()
{
    static QDate d;
    return d;
}
}

namespace Horloge {
QDate aujourdhui()
{
    return jourFixe().isValid() ? jourFixe() : QDate::currentDate();
}
void fixe(const QDate &jour) { jourFixe() = jour; }
}
