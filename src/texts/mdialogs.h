/*
 * Declares the reader for each dialog text, named as its entry in mdialogs.cpp, and constantes(),
 * which lists them all. Each reader takes an optional language that defaults to a null QString. A
 * declaration with no T entry of the same name still compiles but fails to link once something
 * calls it. Adding or renaming a text therefore means changing both files.
 */
#pragma once
#include "textes.h"

#include <QString>

// Texts of the sheets, the about window, the search dialog, the statistics,
// budget and automatic-operation windows and the preferences window.
// Each text is looked up afresh at every call (key "mDialogs.<name>",
// default in mdialogs.cpp); callers pass no language.
namespace mDialogs {
// This is the same French word as mMenu.mAnnuler, but under a separate key, mDialogs.bAnnuler. The
// button and the menu item can therefore be translated differently.
QString bAnnuler(const QString &langue = QString());
QString bValidationModif(const QString &langue = QString());
QString TitreStatistiques(const QString &langue = QString());
QString efEnregistrerModif(const QString &langue = QString());
QString bEnregistrer(const QString &langue = QString());
QString bNePasEnregistrer(const QString &langue = QString());
QString efVoulezVousSupprimer(const QString &langue = QString());
QString bSupprimerDg(const QString &langue = QString());
QString efProposDesc(const QString &langue = QString());
QString efEcritiMac(const QString &langue = QString());
QString efAuteur(const QString &langue = QString());
// Its French default is one space, not an empty string, so it returns a non-empty text even
// without a translation.
QString efTraducteur(const QString &langue = QString());
QString efRechercher(const QString &langue = QString());
// Its default begins with a character written in mdialogs.cpp as escaped UTF-8 bytes before "-G".
// A translation must keep that character itself for it to appear.
QString efCommentRecherche(const QString &langue = QString());
// The page set-up dialog.
QString TitreFormatImpression(const QString &langue = QString());
QString efFormatPapier(const QString &langue = QString());
QString efOrientation(const QString &langue = QString());
QString rbPortrait(const QString &langue = QString());
QString rbPaysage(const QString &langue = QString());
// Holds eight tab-separated headings, with the first and fifth a lone space.
// efenteteOpAutoAnnuelles has the identical default under its own key.
QString efenteteOpAutoMois(const QString &langue = QString());
QString efenteteOpAutoAnnuelles(const QString &langue = QString());
QString EcrireAutos(const QString &langue = QString());
QString efDebut(const QString &langue = QString());
QString efFin(const QString &langue = QString());
QString efChoixGraphique(const QString &langue = QString());
QString AutresCodes(const QString &langue = QString());
QString Total(const QString &langue = QString());
QString TitreDetailStat(const QString &langue = QString());
QString efenteteDetailStat(const QString &langue = QString());
// The seven headings of the detail list, used while efenteteDetailStat holds
// fewer (its French default is one field).
QString efColonnesDetailStat(const QString &langue = QString());
QString efPreferences(const QString &langue = QString());
QString efNatures(const QString &langue = QString());
QString efCategories(const QString &langue = QString());
QString efLibelles(const QString &langue = QString());
QString efDivers(const QString &langue = QString());
QString efSonorisation(const QString &langue = QString());
// Holds five headings, each followed by a tab. Splitting at tabs with Qt's default keeps empty
// parts, so this gives a sixth, empty field after Crédit.
QString efEnteteLibellesPrefs(const QString &langue = QString());
QString bCreer(const QString &langue = QString());
QString helpBcreerNature(const QString &langue = QString());
QString HelpBCreerCat(const QString &langue = QString());
QString helpBcreerLibelle(const QString &langue = QString());
QString helpBvalidation(const QString &langue = QString());
QString helpbsupprimerPrefs(const QString &langue = QString());
// The four colour labels run credits, debits, even lines, pointed lines. The four ChoisirCouleur
// titles further down follow the same order.
QString efCouleurLignesCredits(const QString &langue = QString());
QString efCouleurLignesDebits(const QString &langue = QString());
QString efCouleurLignesPaires(const QString &langue = QString());
QString efCouleurLignesPointees(const QString &langue = QString());
QString HelpSelectCouleur(const QString &langue = QString());
QString ChoisirCouleurCredit(const QString &langue = QString());
QString ChoisirCouleurDebit(const QString &langue = QString());
QString ChoisirCouleurPaires(const QString &langue = QString());
QString ChoisirCouleurPointees(const QString &langue = QString());
QString CbLignesHoriNom(const QString &langue = QString());
QString helpLignesHorizontales(const QString &langue = QString());
QString CbLignesVertiNom(const QString &langue = QString());
QString helpLignesVerticales(const QString &langue = QString());
// Its default is worded in the negative, asking not to print the coloured backgrounds, and
// helpNoPrintColorLines uses matching wording.
QString CbPrintColor(const QString &langue = QString());
QString helpNoPrintColorLines(const QString &langue = QString());
QString cbProposeDateJour(const QString &langue = QString());
QString helpProposerDateJour(const QString &langue = QString());
// The 30 seconds exist only in this wording, and no value in this module sets an interval. A
// translation repeats the figure as written.
QString cbSauvegardeAuto(const QString &langue = QString());
QString helpSauvegardeAuto(const QString &langue = QString());
// Titles the four placements that follow as name and help pairs: start of the list, first
// unpointed operation, end of the list, and today's date.
QString gbPositionListe(const QString &langue = QString());
QString rbDebutListeNom(const QString &langue = QString());
QString HelpDebutListe(const QString &langue = QString());
QString rbNonPointeeNom(const QString &langue = QString());
QString HelpNonPointee(const QString &langue = QString());
QString rbFinListeNom(const QString &langue = QString());
QString HelpFinListe(const QString &langue = QString());
QString rbDateJourNom(const QString &langue = QString());
QString HelpDateJour(const QString &langue = QString());
QString efValidSaisie(const QString &langue = QString());
QString efOpenSaisie(const QString &langue = QString());
QString efModifOpe(const QString &langue = QString());
QString efSupOpe(const QString &langue = QString());
QString efAlerte(const QString &langue = QString());
QString efMusiqueIntroNom(const QString &langue = QString());
QString bChoisir(const QString &langue = QString());
QString efTitreSelectSon(const QString &langue = QString());
// Every text of the module, in order: key, default, reader.
std::span<const Textes::Constante> constantes();
}
