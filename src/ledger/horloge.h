#pragma once
#include <QDate>

// The one source of "today" for the whole program, so that tests (and the
// account-dump tool) can fix the date instead of depending on the clock.
namespace Horloge {
QDate aujourdhui();
void fixe(const QDate &jour); // an invalid date returns to the real clock
}
