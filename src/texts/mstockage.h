#pragma once
#include "textes.h"

#include <QString>

// Messages of the account and settings files: why a file could not be read,
// and why the settings were not written back.
// Each text is looked up afresh at every call (key "mStockage.<name>",
// default in mstockage.cpp); callers pass no language.
namespace mStockage {
QString LectureImpossible(const QString &langue = QString());
QString FichierIntrouvable(const QString &langue = QString());
QString PasUnFichierOrdinaire(const QString &langue = QString());
// %1: the largest account file read, in MiB.
QString FichierTropGrand(const QString &langue = QString());
QString ReglagesIllisiblesConserves(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}
