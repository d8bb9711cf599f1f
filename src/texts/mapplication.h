#pragma once
#include "textes.h"

#include <QString>

// Texts of the application itself: the window standing in for the menu bar
// while no account is open, the open dialog's second filter, the message for
// a file that cannot be opened, the report of an option the command line
// does not know, a launch the running program did not answer or that found
// it ending, the count of a launch's files refused beyond the first few, and
// the words of Qt's file dialogs that Qt's own French translation lacks.
// Each text is looked up afresh at every call (key "mApplication.<name>",
// default in mapplication.cpp); callers pass no language.
namespace mApplication {
QString AideFenetreMenu(const QString &langue = QString());
QString TousLesFichiers(const QString &langue = QString());
QString FichierIllisible(const QString &langue = QString());
QString AdresseNonLocale(const QString &langue = QString());
QString Dossier(const QString &langue = QString());
QString Lecteur(const QString &langue = QString());
QString Fichier(const QString &langue = QString());
QString FichierDeType(const QString &langue = QString());
QString Raccourci(const QString &langue = QString());
QString Alias(const QString &langue = QString());
QString OptionInconnue(const QString &langue = QString());
QString AdresseAvecNul(const QString &langue = QString());
QString ProgrammeSansReponse(const QString &langue = QString());
QString ProgrammeFinissant(const QString &langue = QString());
QString AutresRefus(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}
