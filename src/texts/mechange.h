#pragma once
#include "textes.h"

#include <QString>

// Messages of the import and export commands: an export or a printout
// refused because it would replace an open account's file (each in its own
// words) or the settings file, an export under an ending it does not write,
// a line of an imported file that is no
// operation, a line whose debit or credit is beyond the amount ceiling, a
// line whose amount cannot be read, a line holding a text longer than an
// account keeps, a line whose date is no day of the calendar, a line that
// holds no date at all, a file chosen for import that is no exchange file.
// Each text is looked up afresh at every call (key "mEchange.<name>",
// default in mechange.cpp); callers pass no language.
namespace mEchange {
QString ExportSurCompteOuvert(const QString &langue = QString());
QString ImpressionSurCompteOuvert(const QString &langue = QString());
QString ExportSurReglages(const QString &langue = QString());
QString ExportFormatInconnu(const QString &langue = QString());
QString LigneNonReconnue(const QString &langue = QString());
QString MontantHorsLimite(const QString &langue = QString());
QString MontantIncorrect(const QString &langue = QString());
QString TexteTropLong(const QString &langue = QString());
QString DateIncorrecte(const QString &langue = QString());
QString LigneSansDate(const QString &langue = QString());
QString ImportFormatInconnu(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}
