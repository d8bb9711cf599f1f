#pragma once
#include "textes.h"

#include <QString>

// Texts of the account window, the automatic-operation lists, the statistics
// and budget windows.
// Each text is looked up afresh at every call (key "mFenetre1.<name>",
// default in mfenetre1.cpp); callers pass no language.
namespace mFenetre1 {
QString soldebanque(const QString &langue = QString());
QString SoldeInit(const QString &langue = QString());
QString efListeOperations(const QString &langue = QString());
QString bSaisie(const QString &langue = QString());
QString bModifNom(const QString &langue = QString());
QString bSupprimer(const QString &langue = QString());
QString bPointage(const QString &langue = QString());
QString bChercher(const QString &langue = QString());
QString efentete(const QString &langue = QString());
QString helpSoldeBanque(const QString &langue = QString());
QString helpBSaisie(const QString &langue = QString());
QString helpbModif(const QString &langue = QString());
QString helpbSupprimer(const QString &langue = QString());
QString helpbPointage(const QString &langue = QString());
QString helpbChercher(const QString &langue = QString());
QString HelpSoldeInit(const QString &langue = QString());
QString bPrint(const QString &langue = QString());
QString bPrintSelection(const QString &langue = QString());
QString HelpbPrint(const QString &langue = QString());
QString bDePointage(const QString &langue = QString());
// "%1": the file's name.
QString FichierDejaOuvert(const QString &langue = QString());
// "%1": the file's name; "%2": why it could not be written (mStockage).
QString SauvegardeAutoImpossible(const QString &langue = QString());
// The question before a save replaces a file another program changed since
// the account was read or saved ("%1": the file's name), its button, and
// what the autosave says instead of asking.
QString FichierModifieAilleurs(const QString &langue = QString());
QString bRemplacer(const QString &langue = QString());
QString SauvegardeAutoFichierModifie(const QString &langue = QString());
QString Budget(const QString &langue = QString());
QString efentetebudget(const QString &langue = QString());
QString Tabcategorie(const QString &langue = QString());
QString TabType(const QString &langue = QString());
QString efEnteteStat(const QString &langue = QString());
QString efEnteteStatType(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}
