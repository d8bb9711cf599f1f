#pragma once
#include "textes.h"

#include <QString>

// Texts of the menu bar, the file dialogs' titles and the "Modifier" item of
// the contextual menus.
// Each text is looked up afresh at every call (key "mMenu.<name>",
// default in mmenu.cpp); callers pass no language.
namespace mMenu {
QString mFichier(const QString &langue = QString());
QString mOuvrir(const QString &langue = QString());
QString mImporter(const QString &langue = QString());
QString mExporter(const QString &langue = QString());
QString mSauvegarder(const QString &langue = QString());
QString mSauvegarderSous(const QString &langue = QString());
QString mImprimer(const QString &langue = QString());
QString mQuitter(const QString &langue = QString());
QString mApropos(const QString &langue = QString());
QString mEdition(const QString &langue = QString());
QString mAnnuler(const QString &langue = QString());
QString mCouper(const QString &langue = QString());
QString mCopier(const QString &langue = QString());
QString mColler(const QString &langue = QString());
QString mEffacer(const QString &langue = QString());
QString mChercher(const QString &langue = QString());
QString mChercherEncore(const QString &langue = QString());
QString mCalcul(const QString &langue = QString());
QString mSoldeBanque(const QString &langue = QString());
QString mSoldeProgressif(const QString &langue = QString());
QString mStatistiques(const QString &langue = QString());
QString mOptions(const QString &langue = QString());
QString mOperationsAutoMensuelles(const QString &langue = QString());
QString mOperationsAutoAnnuelles(const QString &langue = QString());
QString mPreferences(const QString &langue = QString());
QString mNouveau(const QString &langue = QString());
QString mImprimerSelect(const QString &langue = QString());
QString mFermer(const QString &langue = QString());
QString mFormatImpression(const QString &langue = QString());
QString mModifier(const QString &langue = QString());
QString mExporterSelect(const QString &langue = QString());
QString mBudget(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}
