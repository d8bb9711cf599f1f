#pragma once
#include "textes.h"

#include <QString>

// Texts of the entry windows and forms, and of a few titles and labels shared
// with the search, statistics, budget and preferences windows.
// Each text is looked up afresh at every call (key "mSaisie.<name>",
// default in msaisie.cpp); callers pass no language.
namespace mSaisie {
QString efJour(const QString &langue = QString());
QString efMois(const QString &langue = QString());
QString efAnnee(const QString &langue = QString());
QString efNcheque(const QString &langue = QString());
QString efDebit(const QString &langue = QString());
QString efCredit(const QString &langue = QString());
QString bEcritureOpeAuto(const QString &langue = QString());
QString helpJour(const QString &langue = QString());
QString HelpMois(const QString &langue = QString());
QString HelpAnnee(const QString &langue = QString());
QString HelpMenuType(const QString &langue = QString());
QString helpMenuLibelle(const QString &langue = QString());
QString helpFieldCheque(const QString &langue = QString());
QString HelpFieldLibelle(const QString &langue = QString());
QString helpMenuCategorie(const QString &langue = QString());
QString helpFieldDebit(const QString &langue = QString());
QString helpFieldCredit(const QString &langue = QString());
QString HelpOpMens(const QString &langue = QString());
QString TitreWAutoMois(const QString &langue = QString());
QString TitreWAutoAnnee(const QString &langue = QString());
QString TitreSaisieOpMensuelles(const QString &langue = QString());
QString TitreSaisieOpAnnuelles(const QString &langue = QString());
QString emettreson(const QString &langue = QString());
QString HelpcbBeep(const QString &langue = QString());
QString efPointage(const QString &langue = QString());
QString efM1(const QString &langue = QString());
QString TitreSaisieOp(const QString &langue = QString());
QString TitreChercher(const QString &langue = QString());
QString Aujourdhui(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}
