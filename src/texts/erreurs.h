#pragma once
#include "textes.h"

#include <QString>

// Error messages shown by AfficheErreur (tresoria_shell).
// Each text is looked up afresh at every call (key "Erreurs.<name>",
// default in erreurs.cpp); callers pass no language.
namespace Erreurs {
QString erreur01(const QString &langue = QString());
QString erreur02(const QString &langue = QString());
QString erreur03(const QString &langue = QString());
QString erreur04(const QString &langue = QString());
QString erreur05(const QString &langue = QString());
QString erreur06(const QString &langue = QString());
QString erreur07(const QString &langue = QString());
QString erreur08(const QString &langue = QString());
QString erreur09(const QString &langue = QString());
QString erreur10(const QString &langue = QString());
QString erreur11(const QString &langue = QString());
QString erreur13(const QString &langue = QString());
QString erreur14(const QString &langue = QString());
// A budget amount longer than its field shows (budget window).
QString MontantBudgetTropLong(const QString &langue = QString());
// An amount beyond ±99 999 999,99 typed in an entry form: the statistics
// tables and the budget hold no larger one.
QString MontantTropGrand(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}
