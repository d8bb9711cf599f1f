#include "mmenu.h"
#include "textes.h"

#define TEXTE(nom, defaut) \
    QString nom(const QString &langue) { return Textes::texte("mMenu." #nom, defaut, langue); }

namespace mMenu {
TEXTE(mFichier, "Fichier")
TEXTE(mOuvrir, "Ouvrir...")
TEXTE(mImporter, "Importer...")
TEXTE(mExporter, "Exporter...")
TEXTE(mSauvegarder, "Sauvegarder")
TEXTE(mSauvegarderSous, "Sauvegarder Sous...")
TEXTE(mImprimer, "Imprimer...")
TEXTE(mQuitter, "Quitter")
TEXTE(mApropos, "A propos de Tresoria...")
TEXTE(mEdition, "Edition")
TEXTE(mAnnuler, "Annuler")
TEXTE(mCouper, "Couper")
TEXTE(mCopier, "Copier")
TEXTE(mColler, "Coller")
TEXTE(mEffacer, "Effacer")
TEXTE(mChercher, "Chercher...")
TEXTE(mChercherEncore, "Chercher encore")
TEXTE(mCalcul, "Calcul")
TEXTE(mSoldeBanque, "Solde Banque")
TEXTE(mSoldeProgressif, "Solde Progressif")
TEXTE(mStatistiques, "Statistiques")
TEXTE(mOptions, "Options")
TEXTE(mOperationsAutoMensuelles, "Operations Auto mensuelles")
TEXTE(mOperationsAutoAnnuelles, "Operations Auto Annuelles")
TEXTE(mPreferences, "Preferences...")
TEXTE(mNouveau, "Nouveau")
TEXTE(mImprimerSelect, "Imprimer la selection")
TEXTE(mFermer, "Fermer")
TEXTE(mFormatImpression, "Format d'Impression...")
TEXTE(mModifier, "Modifier")
TEXTE(mExporterSelect, "Exporter la selection")
TEXTE(mBudget, "Budget")
}
