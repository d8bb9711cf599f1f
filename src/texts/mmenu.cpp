/*
 * Gathers the menu words as name and French default pairs, and TRESORIA_TEXTES_DU_MODULE turns
 * each pair into an mMenu reader. mFichier has the same default as mApplication.Fichier, and
 * mSoldeBanque words it like mFenetre1.soldebanque. Each is still its own key, translated
 * separately.
 */
#include "mmenu.h"
#include "textes.h"

// This is the prefix of each key, for example mMenu.mQuitter.
#define MODULE_TEXTES "mMenu"
// Name and French default of each text, in the module's order.
#define TEXTES(T) \
    T(mFichier, "Fichier") \
    T(mOuvrir, "Ouvrir...") \
    T(mImporter, "Importer...") \
    T(mExporter, "Exporter...") \
    T(mSauvegarder, "Sauvegarder") \
    T(mSauvegarderSous, "Sauvegarder Sous...") \
    T(mImprimer, "Imprimer...") \
    T(mQuitter, "Quitter") \
    T(mApropos, "A propos de Tresoria...") \
    T(mEdition, "Edition") \
    T(mAnnuler, "Annuler") \
    T(mCouper, "Couper") \
    T(mCopier, "Copier") \
    T(mColler, "Coller") \
    T(mEffacer, "Effacer") \
    T(mChercher, "Chercher...") \
    T(mChercherEncore, "Chercher encore") \
    T(mCalcul, "Calcul") \
    T(mSoldeBanque, "Solde Banque") \
    T(mSoldeProgressif, "Solde Progressif") \
    T(mStatistiques, "Statistiques") \
    T(mOptions, "Options") \
    T(mOperationsAutoMensuelles, "Operations Auto mensuelles") \
    T(mOperationsAutoAnnuelles, "Operations Auto Annuelles") \
    T(mPreferences, "Preferences...") \
    T(mNouveau, "Nouveau") \
    T(mImprimerSelect, "Imprimer la selection") \
    T(mFermer, "Fermer") \
    T(mFormatImpression, "Format d'Impression...") \
    T(mModifier, "Modifier") \
    T(mExporterSelect, "Exporter la selection") \
    T(mBudget, "Budget")

namespace mMenu {
// Adding an item means adding a T line, with a backslash on the line before it, and a declaration
// in mmenu.h.
TRESORIA_TEXTES_DU_MODULE(TEXTES)
}
