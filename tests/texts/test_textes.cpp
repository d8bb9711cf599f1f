/*
 * Checks the program's text catalogue against a list of expected texts written out in this file.
 * Each text has a key of the form "module.name" and a French default. The tests check the
 * defaults, the tab-separated column headers and the fixed-width statistics lines. They also check
 * that each module's reader returns an installed translation for exactly its own key and language,
 * and that the catalogue and the list here match one to one. Translations are installed on the
 * QCoreApplication for a single lookup or two, and each is removed again before the object that
 * holds it goes out of scope.
 */
#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

#include "catalogue.h"
#include "erreurs.h"
#include "mdialogs.h"
#include "mfenetre1.h"
#include "mmenu.h"
#include "msaisie.h"
#include "routines_textes.h"
#include "textes.h"

namespace {
// Answers one key, for one language or for all, the way an installed
// translation file would.
class TraducteurEssai : public QTranslator
{
public:
    // Stores both key and language as raw pointers without copying them, so the strings must live
    // as long as the translator; chaqueTexte passes a QByteArray's data that stays in scope until
    // the translator is removed. With a null language, only lookups made without a language get an
    // answer.
    TraducteurEssai(const char *cle, QString texte, const char *langue = nullptr)
        : m_cle(cle), m_texte(std::move(texte)), m_langue(langue) {}
    // Always reports itself as holding translations, so Qt treats it like a loaded translation
    // file rather than an empty one.
    bool isEmpty() const override { return false; }
    // Answers only when context, key and language all match, and returns an empty QString
    // otherwise; an empty result counts as no translation, so the lookup moves on and the reader
    // falls back to its French default. The comment argument is ignored.
    QString translate(const char *contexte, const char *source, const char *desambiguation,
                      int) const override
    {
        // qstrcmp is case-sensitive, so a translator made for "mFenetre1.soldebanque" stays silent
        // for "mMenu.mSoldeBanque" or any other spelling of the key.
        if (qstrcmp(contexte, "Tresoria") != 0 || qstrcmp(source, m_cle) != 0)
            return {};
        // The language arrives as the disambiguation argument. Example: the "de" translator
        // answers Erreurs::erreur02("de"), but Erreurs::erreur02() passes no disambiguation, so
        // qstrcmp(nullptr, "de") is non-zero and the default "Jour incorrect" comes back. A
        // translator with no language answers only lookups whose disambiguation is null.
        if (m_langue ? qstrcmp(desambiguation, m_langue) != 0 : desambiguation != nullptr)
            return {};
        return m_texte;
    }

private:
    // Borrowed, not owned; compared byte for byte with the source text of each lookup.
    const char *m_cle;
    QString m_texte;
    // Null means the translator answers only lookups made without a language.
    const char *m_langue;
};

// Every text of every module with the French default the user must see,
// written out here independently of the modules: a default changed by
// mistake, a key renamed or a text added without its row fails.
struct Attendu
{
    // Joined with nom and a '.' to give the catalogue key, for example "mFenetre1" and
    // "soldebanque" give "mFenetre1.soldebanque".
    const char *module;
    const char *nom;
    // The exact French default the user must see, compared character for character.
    QString texte;
};

// The literals in this file are UTF-8 bytes. Decoding them as UTF-8 keeps "é", "«" and "•" as one
// character each, which the length checks in lignesDeStatistiques depend on.
QString u8(const char *s) { return QString::fromUtf8(s); }

// Builds a column header the way the modules store it: one field per title, with a tab between
// fields and none at either end. Example: {"Type", "Debit", "Credit"} gives "Type\tDebit\tCredit",
// which splits back into 3 fields. An empty last title leaves a trailing tab.
QString joint(std::initializer_list<const char *> titres)
{
    QStringList l;
    for (const char *t : titres)
        l << u8(t);
    return l.join(QLatin1Char('\t'));
}

// Returns the full list of expected texts, one row per catalogue key. Both chaqueTexte_data and
// aucuneCleSansLigne read it, so a key missing here fails the second test and a wrong default
// fails the first.
const QList<Attendu> &textesAttendus()
{
    // Eight columns, the first and fifth a single blank, shared by the monthly and the yearly
    // automatic-operation headers. It is rebuilt on each call, but only the first call's value
    // goes into the static list.
    const QString enteteOpAuto = joint({" ", "Date", "type", "Description", " ", "Débit", "Crédit", "Solde"});
    // Built once, on the first call, and shared by every later caller. A few defaults are
    // assembled rather than typed out: "• Autres Codes " followed by 57 dashes gives 15 + 57 = 72
    // characters, and "••Total" followed by 35 copies of " ." and one space gives 7 + 70 + 1 = 78.
    // lignesDeStatistiques checks both lengths.
    static const QList<Attendu> tous{
        {"mFenetre1", "soldebanque", u8("Solde Banque")},
        {"mFenetre1", "SoldeInit", u8("Solde Init.")},
        {"mFenetre1", "efListeOperations", u8("Liste des Operations")},
        {"mFenetre1", "bSaisie", u8("Saisie")},
        {"mFenetre1", "bModifNom", u8("Modif.")},
        {"mFenetre1", "bSupprimer", u8("Supprimer")},
        {"mFenetre1", "bPointage", u8("Pointage")},
        {"mFenetre1", "bChercher", u8("Chercher")},
        {"mFenetre1", "efentete", joint({"P", "Date", "type", "Description", "Catégorie", "Débit", "Crédit", "Solde"})},
        {"mFenetre1", "helpSoldeBanque", u8("Tresoria calcule ce solde...")},
        {"mFenetre1", "helpBSaisie", u8("Ajoute une fenetre pour saisir de nouvelles operations.")},
        {"mFenetre1", "helpbModif", u8("Permet l'édition d'une opération sélectionnée.")},
        {"mFenetre1", "helpbSupprimer", u8("Permet de supprimer une ou des operation(s) selectionnee(s).")},
        {"mFenetre1", "helpbPointage", u8("Pointe l'operation en ajoutant une croix...")},
        {"mFenetre1", "helpbChercher", u8("Permet de realiser une recherche dans toutes les operations.")},
        {"mFenetre1", "HelpSoldeInit", u8("Solde avant de saisir la premiere operation.")},
        {"mFenetre1", "bPrint", u8("Imprimer")},
        {"mFenetre1", "bPrintSelection", u8("Imprimer la selection")},
        {"mFenetre1", "HelpbPrint", u8("Imprime la totalite du fichier ou une selection de lignes")},
        {"mFenetre1", "bDePointage", u8("DePointage")},
        // Ours: a file may be open in one window only.
        {"mFenetre1", "FichierDejaOuvert", u8("Le fichier « %1 » est ouvert dans une autre fenêtre. Fermez-la d'abord ou choisissez un autre nom.")},
        {"mFenetre1", "SauvegardeAutoImpossible",
         u8("Le fichier « %1 » n'a pu être enregistré automatiquement (%2). Les modifications sont gardées ; "
            "les prochains essais se feront sans message.")},
        // Ours: a file another program changed is replaced only when the user says so.
        {"mFenetre1", "FichierModifieAilleurs",
         u8("Le fichier « %1 » a été modifié par un autre programme depuis son ouverture. Le remplacer par ce compte ?")},
        {"mFenetre1", "bRemplacer", u8("Remplacer")},
        {"mFenetre1", "SauvegardeAutoFichierModifie",
         u8("Le fichier « %1 » a été modifié par un autre programme depuis son ouverture : la sauvegarde automatique "
            "ne le remplace pas. Les modifications sont gardées ; « Sauvegarder » demandera s'il faut le remplacer.")},
        {"mFenetre1", "Budget", u8("Budget")},
        {"mFenetre1", "efentetebudget", joint({"Categorie", "Mensuel", "Annuel"})},
        {"mFenetre1", "Tabcategorie", u8("Categorie")},
        {"mFenetre1", "TabType", u8("Type")},
        {"mFenetre1", "efEnteteStat", joint({"Categories", "Debit Reel", "Credit Reel", "Debit Budget", "Credit Budgete"})},
        {"mFenetre1", "efEnteteStatType", joint({"Type", "Debit", "Credit"})},
        {"mMenu", "mFichier", u8("Fichier")},
        {"mMenu", "mOuvrir", u8("Ouvrir...")},
        {"mMenu", "mImporter", u8("Importer...")},
        {"mMenu", "mExporter", u8("Exporter...")},
        {"mMenu", "mSauvegarder", u8("Sauvegarder")},
        {"mMenu", "mSauvegarderSous", u8("Sauvegarder Sous...")},
        {"mMenu", "mImprimer", u8("Imprimer...")},
        {"mMenu", "mQuitter", u8("Quitter")},
        {"mMenu", "mApropos", u8("A propos de Tresoria...")},
        {"mMenu", "mEdition", u8("Edition")},
        {"mMenu", "mAnnuler", u8("Annuler")},
        {"mMenu", "mCouper", u8("Couper")},
        {"mMenu", "mCopier", u8("Copier")},
        {"mMenu", "mColler", u8("Coller")},
        {"mMenu", "mEffacer", u8("Effacer")},
        {"mMenu", "mChercher", u8("Chercher...")},
        {"mMenu", "mChercherEncore", u8("Chercher encore")},
        {"mMenu", "mCalcul", u8("Calcul")},
        {"mMenu", "mSoldeBanque", u8("Solde Banque")},
        {"mMenu", "mSoldeProgressif", u8("Solde Progressif")},
        {"mMenu", "mStatistiques", u8("Statistiques")},
        {"mMenu", "mOptions", u8("Options")},
        {"mMenu", "mOperationsAutoMensuelles", u8("Operations Auto mensuelles")},
        {"mMenu", "mOperationsAutoAnnuelles", u8("Operations Auto Annuelles")},
        {"mMenu", "mPreferences", u8("Preferences...")},
        {"mMenu", "mNouveau", u8("Nouveau")},
        {"mMenu", "mImprimerSelect", u8("Imprimer la selection")},
        {"mMenu", "mFermer", u8("Fermer")},
        {"mMenu", "mFormatImpression", u8("Format d'Impression...")},
        {"mMenu", "mModifier", u8("Modifier")},
        {"mMenu", "mExporterSelect", u8("Exporter la selection")},
        {"mMenu", "mBudget", u8("Budget")},
        {"mSaisie", "efJour", u8("Jour")},
        {"mSaisie", "efMois", u8("Mois")},
        {"mSaisie", "efAnnee", u8("Annee")},
        {"mSaisie", "efNcheque", u8("N cheque")},
        {"mSaisie", "efDebit", u8("Debit")},
        {"mSaisie", "efCredit", u8("Credit")},
        {"mSaisie", "bEcritureOpeAuto", u8("Ecriture des operations automatiques du mois")},
        {"mSaisie", "helpJour", u8("Utiliser les Flèches pour incrémenter")},
        {"mSaisie", "HelpMois", u8("Utiliser les flèches pour incémenter.")},
        {"mSaisie", "HelpAnnee", u8("Utiliser les flèches pour incémenter.")},
        {"mSaisie", "HelpMenuType", u8("Selectionnez la ligne que vous souhaitez...")},
        {"mSaisie", "helpMenuLibelle", u8("Selectionnez l'item que vous souhaitez...")},
        {"mSaisie", "helpFieldCheque", u8("Numero du prochain cheque.")},
        {"mSaisie", "HelpFieldLibelle", u8("Saisissez votre libelle ou selectionnez...")},
        {"mSaisie", "helpMenuCategorie", u8("Selectionnez l'item que vous souhaitez...")},
        {"mSaisie", "helpFieldDebit", u8("Indiquez ici la valeur du debit.")},
        {"mSaisie", "helpFieldCredit", u8("Indiquez ici la valeur du credit.")},
        {"mSaisie", "HelpOpMens", u8("Les operations autos mensuelles et annuelles...")},
        {"mSaisie", "TitreWAutoMois", u8("Operations automatiques mensuelles")},
        {"mSaisie", "TitreWAutoAnnee", u8("Operations automatiques annuelles")},
        {"mSaisie", "TitreSaisieOpMensuelles", u8("Saisie / Modif. Operations Automatiques Mensuelles")},
        {"mSaisie", "TitreSaisieOpAnnuelles", u8("Saisie / Modif. Operations Automatiques annuelles")},
        {"mSaisie", "emettreson", u8("Emettre un beep lors de son ecriture.")},
        {"mSaisie", "HelpcbBeep", u8("Vous serez avertis par un beep quand cette opération s'écrira.")},
        {"mSaisie", "efPointage", u8("Pointage")},
        {"mSaisie", "efM1", u8("Janvier")},
        {"mSaisie", "TitreSaisieOp", u8("Saisie / Modifications")},
        {"mSaisie", "TitreChercher", u8("Chercher")},
        {"mSaisie", "Aujourdhui", u8("Aujourd'hui")},
        {"mDialogs", "bAnnuler", u8("Annuler")},
        {"mDialogs", "bValidationModif", u8("Validation Modif.")},
        {"mDialogs", "TitreStatistiques", u8("Statistiques")},
        {"mDialogs", "efEnregistrerModif", u8("Enregistrer les modifications avant de fermer")},
        {"mDialogs", "bEnregistrer", u8("Enregistrer")},
        {"mDialogs", "bNePasEnregistrer", u8("Ne pas enregistrer")},
        {"mDialogs", "efVoulezVousSupprimer", u8("Voulez-vous supprimer une ou des operation(s)")},
        {"mDialogs", "bSupprimerDg", u8("Supprimer")},
        {"mDialogs", "efProposDesc", u8("Programme de gestion de compte bancaire.")},
        // Ours: the line that names the tool and the computer.
        {"mDialogs", "efEcritiMac", u8("Ecrit en C++ avec Qt, sur un ordinateur sous Linux.")},
        {"mDialogs", "efAuteur", u8("Auteur")},
        {"mDialogs", "efTraducteur", QStringLiteral(" ")},
        {"mDialogs", "efRechercher", u8("Rechercher :")},
        {"mDialogs", "efCommentRecherche", QChar(0xF8FF) + QStringLiteral("-G : pour continuer la recherche.")},
        {"mDialogs", "TitreFormatImpression", u8("Format d'impression")},
        {"mDialogs", "efFormatPapier", u8("Format du papier :")},
        {"mDialogs", "efOrientation", u8("Orientation :")},
        {"mDialogs", "rbPortrait", u8("Portrait")},
        {"mDialogs", "rbPaysage", u8("Paysage")},
        {"mDialogs", "efenteteOpAutoMois", enteteOpAuto},
        {"mDialogs", "efenteteOpAutoAnnuelles", enteteOpAuto},
        {"mDialogs", "EcrireAutos", u8("Voulez-vous écrire les opérations automatiques ?")},
        {"mDialogs", "efDebut", u8("Debut")},
        {"mDialogs", "efFin", u8("Fin")},
        {"mDialogs", "efChoixGraphique", u8("Choix du Graphique")},
        {"mDialogs", "AutresCodes", u8("• Autres Codes ") + QString(57, u'-')},
        {"mDialogs", "Total", u8("••Total") + QStringLiteral(" .").repeated(35) + u' '},
        {"mDialogs", "TitreDetailStat", u8("Detail Statistiques")},
        {"mDialogs", "efenteteDetailStat", u8("Entete tableau Détail categorie statistique")},
        // Ours: the detail list's seven headings, the French default above holding one.
        {"mDialogs", "efColonnesDetailStat", joint({" ", "Date", "Nature", "Libellé", "Débit", "Crédit", "Solde"})},
        {"mDialogs", "efPreferences", u8("Preferences")},
        {"mDialogs", "efNatures", u8("Natures")},
        {"mDialogs", "efCategories", u8("Categories")},
        {"mDialogs", "efLibelles", u8("Libelles")},
        {"mDialogs", "efDivers", u8("Divers")},
        {"mDialogs", "efSonorisation", u8("Sonorisation")},
        {"mDialogs", "efEnteteLibellesPrefs", joint({"Description", "Catégories", "Type", "Débit", "Crédit", ""})},
        {"mDialogs", "bCreer", u8("Creer")},
        {"mDialogs", "helpBcreerNature", u8("Saisir un nouveau type de depense, puis validez en cliquant ici.")},
        {"mDialogs", "HelpBCreerCat", u8("Saisir une nouvelle categorie, puis validez en cliquant ici.")},
        {"mDialogs", "helpBcreerLibelle", u8("Saisir un nouveau libelle, puis validez en cliquant ici.")},
        {"mDialogs", "helpBvalidation", u8("Validation des modifications de la ligne sélectionnée.")},
        {"mDialogs", "helpbsupprimerPrefs", u8("Permet de supprimer la ligne selectionnee.")},
        {"mDialogs", "efCouleurLignesCredits", u8("Couleur des lignes credits")},
        {"mDialogs", "efCouleurLignesDebits", u8("Couleur des lignes débits")},
        {"mDialogs", "efCouleurLignesPaires", u8("Couleur des lignes paires")},
        {"mDialogs", "efCouleurLignesPointees", u8("Couleur des lignes pointees")},
        {"mDialogs", "HelpSelectCouleur", u8("Cliquez pour ouvrir la fenetre de selection de la couleur.")},
        {"mDialogs", "ChoisirCouleurCredit", u8("Choisir la couleur des lignes Credits")},
        {"mDialogs", "ChoisirCouleurDebit", u8("Choisir la couleur des lignes Debits")},
        {"mDialogs", "ChoisirCouleurPaires", u8("Choisir la couleur des lignes paires")},
        {"mDialogs", "ChoisirCouleurPointees", u8("Choisir la couleur des lignes pointees")},
        {"mDialogs", "CbLignesHoriNom", u8("Lignes horizontales pour separer les operations")},
        {"mDialogs", "helpLignesHorizontales", u8("Des lignes horizontales seront dessinees pour separer les operations")},
        {"mDialogs", "CbLignesVertiNom", u8("Lignes verticales pour separer les operations")},
        {"mDialogs", "helpLignesVerticales", u8("Des lignes verticales seront dessinees pour separer les colonnes")},
        {"mDialogs", "CbPrintColor", u8("Ne pas imprimer les fonds colores")},
        {"mDialogs", "helpNoPrintColorLines", u8("Les couleurs attribuees aux lignes ne seront pas imprimees.")},
        {"mDialogs", "cbProposeDateJour", u8("Proposer la date du jour a l'ouverture de la fenetre de saisie.")},
        {"mDialogs", "helpProposerDateJour", u8("A l'ouverture de la fenetre de saisie...")},
        {"mDialogs", "cbSauvegardeAuto", u8("Sauvegarde automatique toutes les 30 secondes.")},
        {"mDialogs", "helpSauvegardeAuto", u8("Enregistre automatiquement le document dans son fichier.")},
        {"mDialogs", "gbPositionListe", u8("Position de la liste des operations a l'ouverture de la fenetre")},
        {"mDialogs", "rbDebutListeNom", u8("Debut de la liste")},
        {"mDialogs", "HelpDebutListe", u8("A l'ouverture d'un compte, la liste des operations sera positionnee au debut.")},
        {"mDialogs", "rbNonPointeeNom", u8("Premiere operation non pointee")},
        {"mDialogs", "HelpNonPointee", u8("A l'ouverture d'un compte, la liste des operations sera positionnee a la premiere operation non pointee.")},
        {"mDialogs", "rbFinListeNom", u8("Fin de la liste")},
        {"mDialogs", "HelpFinListe", u8("A l'ouverture d'un compte, la liste des operation sera positionnee à la fin.")},
        {"mDialogs", "rbDateJourNom", u8("Date du jour")},
        {"mDialogs", "HelpDateJour", u8("A l'ouverture d'un compte, la liste des operations sera positionnee a la date du jour.")},
        {"mDialogs", "efValidSaisie", u8("Validation Saisie")},
        {"mDialogs", "efOpenSaisie", u8("Ouverture fenetre saisie")},
        {"mDialogs", "efModifOpe", u8("Modification operation")},
        {"mDialogs", "efSupOpe", u8("Suppression operation")},
        {"mDialogs", "efAlerte", u8("Erreur et Alerte")},
        {"mDialogs", "efMusiqueIntroNom", u8("Joue lors de l'ouverture de Tresoria")},
        {"mDialogs", "bChoisir", u8("Choisir")},
        {"mDialogs", "efTitreSelectSon", u8("Selectionnez le fichier .mp3 a jouer")},
        {"Erreurs", "erreur01", u8("Les dates de debut et fin de recherche sont illogiques")},
        {"Erreurs", "erreur02", u8("Jour incorrect")},
        {"Erreurs", "erreur03", u8("Mois incorrect")},
        {"Erreurs", "erreur04", u8("Annee incorrecte")},
        {"Erreurs", "erreur05", u8("Aucune nature selectionnee")},
        {"Erreurs", "erreur06", u8("Le libelle est vide")},
        {"Erreurs", "erreur07", u8("Selectionner une categorie")},
        {"Erreurs", "erreur08", u8("Zones debit et credit vides")},
        {"Erreurs", "erreur09", u8("Une erreur s'est produite.")},
        {"Erreurs", "erreur10", u8("Valeur numerique incorrecte.")},
        {"Erreurs", "erreur11", u8("L'enregistrement du fichier n'a pu se realiser.")},
        {"Erreurs", "erreur13", u8("Cette ligne ne peut etre supprimee, elle est necessaire au bon fonctionnement de Tresoria.")},
        {"Erreurs", "erreur14", u8("Cette ligne ne peut etre modifiee, elle est necessaire au bon fonctionnement de Tresoria.")},
        {"Erreurs", "MontantBudgetTropLong", u8("Montant trop long : au plus 8 chiffres avant les decimales et 12 caracteres en tout.")},
        {"Erreurs", "MontantTropGrand", u8("Montant trop grand : au plus 8 chiffres avant les decimales.")},
        {"routines", "Categorie00", u8("Depense ordinaire")},
        {"routines", "Categorie01", u8("Argent liquide")},
        {"routines", "Categorie02", u8("Voiture")},
        {"routines", "Categorie03", u8("Micro Informatique")},
        {"routines", "Categorie04", u8("Maison")},
        {"routines", "Categorie05", u8("Virement Interne")},
        {"routines", "Categorie06", u8("Depense Extra")},
        {"routines", "Categorie07", u8("Operation rembours.")},
        {"routines", "Categorie08", u8("Operation Profes.")},
        {"routines", "Categorie09", u8("Vacances")},
        {"routines", "Categorie10", u8("Impots")},
        {"routines", "Libelle00", u8("Super Marche,Depense ordinaire,Carte, , ")},
        {"routines", "Libelle01", u8("Retrait personnel,Argent liquide,Carte,60, ")},
        {"routines", "Libelle02", u8("Restaurant,Depense Extra,Carte, , ")},
        {"routines", "Libelle03", u8("P.T.T ,Depense Ordinaire,Virement, , ")},
        {"routines", "Libelle04", u8("Gas-oil,Voiture,Carte, , ")},
        {"routines", "Libelle05", u8("CPAM,Operation rembours.,Virement, , ")},
        {"routines", "Libelle06", u8("Mutuelle,Operation rembours.,Virement, , ")},
        {"routines", "Libelle07", u8("Compte courant,Virement Interne,Virement, , ")},
        {"routines", "Libelle08", u8("Compte sur livret,Virement Interne,Virement, , ")},
        {"routines", "nature00", u8("Cheque")},
        {"routines", "nature01", u8("Cpte depot")},
        {"routines", "nature02", u8("Virement")},
        {"routines", "nature03", u8("Carte")},
        {"routines", "nature04", u8("Virt. Auto")},
        {"routines", "SansTitre", u8("Sans titre")},
        {"routines", "kLettresMois", u8("JFMAMJJASOND")},
        {"routines", "bOK", u8("OK")},
        {"routines", "PageN", QStringLiteral("Page ")},
        {"routines", "PagesImprimees", u8("Pages imprimées : %1 sur %2")},
        // The application's own texts.
        {"mApplication", "AideFenetreMenu",
         u8("Aucun compte ouvert.\nChoisissez « Nouveau » ou « Ouvrir... » dans le menu Fichier.")},
        {"mApplication", "TousLesFichiers", u8("Tous les fichiers (*)")},
        {"mApplication", "FichierIllisible", u8("Le fichier « %1 » n'a pu être ouvert en lecture (%2).")},
        {"mApplication", "AdresseNonLocale",
         u8("Le fichier « %1 » n'a pu être ouvert (ce n'est pas un fichier de cet ordinateur).")},
        {"mApplication", "Dossier", u8("Dossier")},
        {"mApplication", "Lecteur", u8("Lecteur")},
        {"mApplication", "Fichier", u8("Fichier")},
        {"mApplication", "FichierDeType", u8("Fichier %1")},
        {"mApplication", "Raccourci", u8("Raccourci")},
        {"mApplication", "Alias", u8("Alias")},
        {"mApplication", "OptionInconnue", u8("Option inconnue : %1")},
        {"mApplication", "AdresseAvecNul",
         u8("Le fichier « %1 » n'a pu être ouvert (son adresse contient un caractère nul, qu'aucun nom de fichier "
            "ne peut contenir).")},
        {"mApplication", "ProgrammeSansReponse",
         u8("Le Tresoria déjà lancé n'a pas répondu (il est occupé ou d'une autre version) : ce lancement s'ouvre "
            "dans un second Tresoria. Ne modifiez pas un même compte dans les deux.")},
        {"mApplication", "ProgrammeFinissant",
         u8("Le Tresoria déjà lancé se ferme et n'a pas encore fini : ce lancement s'ouvre dans un second "
            "Tresoria. Ne modifiez pas un même compte dans les deux.")},
        {"mApplication", "AutresRefus", u8("%1 autres fichiers n'ont pu être ouverts non plus (le premier : « %2 »).")},
        // The account and settings files' messages.
        {"mStockage", "LectureImpossible", u8("Le fichier « %1 » n'a pu être lu (%2).")},
        {"mStockage", "FichierIntrouvable", u8("fichier introuvable")},
        {"mStockage", "PasUnFichierOrdinaire", u8("ce n'est pas un fichier ordinaire")},
        {"mStockage", "FichierTropGrand", u8("plus de %1 Mo, bien trop pour un compte")},
        {"mStockage", "PasUnCompte", u8("Le fichier « %1 » n'est pas un compte : il ne peut être ouvert.")},
        {"mStockage", "PasUnCompteImportable",
         u8("Le fichier « %1 » n'est pas un compte. Pour en lire les opérations dans un compte ouvert, "
            "choisissez « Importer... » dans le menu Fichier.")},
        {"mStockage", "ReglagesIllisiblesConserves",
         u8("Le fichier de réglages illisible au démarrage est conservé tel quel.")},
        {"mStockage", "ReglagesEndommages",
         u8("Le fichier « %1 » ne contient pas de réglages : les réglages de départ le remplaceront, et il est "
            "conservé sous le nom « %2 ».")},
        {"mStockage", "ReglagesEndommagesConserves",
         u8("Le fichier « %1 » ne contient pas de réglages : les réglages de départ servent pour cette fois, et "
            "il est conservé tel quel.")},
        {"mStockage", "SuffixeEndommage", u8(" (endommagé)")},
        {"mStockage", "SuffixeEndommageN", u8(" (endommagé %1)")},
        {"mStockage", "EcritureImpossible", u8("Le fichier « %1 » n'a pu être enregistré (%2).")},
        {"mStockage", "EcritureImpossibleSansRaison", u8("Le fichier « %1 » n'a pu être enregistré.")},
        {"mStockage", "ReglagesNonEnregistres",
         u8("Les réglages n'ont pu être enregistrés dans le dossier « %1 » (%2).")},
        {"mStockage", "RaisonDisquePlein", u8("disque plein")},
        {"mStockage", "RaisonQuotaDepasse", u8("quota du disque dépassé")},
        {"mStockage", "RaisonFichierTropGrand", u8("fichier trop grand pour la limite de taille permise")},
        {"mStockage", "RaisonAccesRefuse", u8("accès refusé")},
        {"mStockage", "RaisonLectureSeule", u8("disque en lecture seule")},
        {"mStockage", "RaisonDossierIntrouvable", u8("dossier introuvable")},
        {"mStockage", "RaisonPasUnDossier", u8("un élément du chemin n'est pas un dossier")},
        {"mStockage", "RaisonNomTropLong", u8("nom trop long")},
        {"mStockage", "RaisonErreurDisque", u8("erreur d'entrée-sortie du disque")},
        {"mStockage", "RaisonTropDeFichiers", u8("trop de fichiers ouverts")},
        {"mStockage", "RaisonSysteme", u8("erreur du système n° %1")},
        {"mStockage", "RaisonModifieAilleurs", u8("modifié par un autre programme depuis son ouverture")},
        {"mStockage", "RaisonPlusLeFichierChoisi", u8("ce n'est plus le fichier que vous avez accepté de remplacer")},
        {"mStockage", "ChoixChangePendantQuestion", u8("Le fichier « %1 » a changé pendant que la question était posée : il n'a pas été remplacé. Validez de nouveau pour que la question porte sur ce qu'il est maintenant.")},
        {"mStockage", "SuffixeModifications", u8(" (modifications du %1)")},
        {"mStockage", "SuffixeModificationsN", u8(" (modifications du %1, %2)")},
        {"mStockage", "ModificationsConserveesA",
         u8("Les modifications du compte « %1 » sont conservées dans le fichier « %2 ».")},
        {"mStockage", "ModificationsConservees",
         u8("À la fin de la dernière session, le fichier « %1 » avait été modifié par un autre programme : il a "
            "été laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier "
            "« %2 ».")},
        {"mStockage", "ModificationsConserveesPlusieurs",
         u8("À la fin de la dernière session, des comptes n'ont pu être enregistrés : leurs fichiers ont été "
            "laissés tels quels, et vos modifications ont été conservées à part.")},
        {"mStockage", "ModificationsConserveesLigne", u8("Le compte « %1 » : dans le fichier « %2 ».")},
        {"mStockage", "ModificationsConserveesDisquePlein",
         u8("À la fin de la dernière session, le fichier « %1 » n'a pu être enregistré, faute de place sur le "
            "disque : il a été laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans "
            "le fichier « %2 ».")},
        {"mStockage", "ModificationsConserveesEcritureRefusee",
         u8("À la fin de la dernière session, le fichier « %1 » n'a pu être enregistré, l'écriture y étant "
            "refusée (%3) : il a été laissé tel quel, et vos modifications de ce compte ont été conservées à part, "
            "dans le fichier « %2 ».")},
        {"mStockage", "ModificationsConserveesPasUnFichier",
         u8("À la fin de la dernière session, le compte n'a pu être enregistré sous le nom « %1 », ce nom "
            "n'étant plus celui d'un fichier ordinaire (un dossier, par exemple) : ce qui le porte a été laissé tel "
            "quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».")},
        {"mStockage", "ModificationsConserveesRaison",
         u8("À la fin de la dernière session, le fichier « %1 » n'a pu être enregistré (%3) : il a été laissé "
            "tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».")},
        {"mStockage", "ModificationsConserveesSansRaison",
         u8("À la fin de la dernière session, le fichier « %1 » n'a pu être enregistré : il a été laissé tel "
            "quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».")},
        {"mStockage", "ModificationsConserveesLigneRaison", u8("Le compte « %1 » (%3) : dans le fichier « %2 ».")},
        {"mStockage", "ModificationsPerdues",
         u8("Les modifications du compte « %1 » n'ont pu être conservées nulle part : ni à côté de son fichier "
            "(%2), ni dans le dossier des réglages « %3 » (%4). Elles sont perdues.")},
        // The import and export commands' messages.
        {"mEchange", "ExportSurCompteOuvert",
         u8("Le fichier « %1 » est celui d'un compte ouvert : l'exportation ne peut le remplacer. "
            "Choisissez un autre nom.")},
        {"mEchange", "ImpressionSurCompteOuvert",
         u8("Le fichier « %1 » est celui d'un compte ouvert : l'impression ne peut le remplacer. "
            "Choisissez un autre nom.")},
        {"mEchange", "ExportSurReglages",
         u8("Le fichier « %1 » est celui des réglages : il ne peut être remplacé. Choisissez un autre nom.")},
        {"mEchange", "ExportFormatInconnu",
         u8("Le fichier « %1 » n'a pu être enregistré : seuls les fichiers .txt (séparés par des "
            "tabulations), .csv (séparés par des virgules) et .tra (compte) peuvent être exportés.")},
        {"mEchange", "LigneNonReconnue",
         u8("La ligne %1 du fichier n'est pas une opération : l'importation s'arrête à cette ligne.")},
        {"mEchange", "MontantHorsLimite",
         u8("La ligne %1 du fichier porte un montant au-delà de %2 : l'importation s'arrête à cette ligne.")},
        {"mEchange", "MontantIncorrect",
         u8("La ligne %1 du fichier porte une valeur numérique incorrecte : l'importation s'arrête à cette ligne.")},
        {"mEchange", "DateIncorrecte",
         u8("La ligne %1 du fichier porte la date « %2 », qui n'est pas un jour du calendrier de %3 à %4 : "
            "l'importation s'arrête à cette ligne.")},
        {"mEchange", "LigneSansDate",
         u8("La ligne %1 du fichier ne porte pas de date : l'importation s'arrête à cette ligne.")},
        {"mEchange", "TexteTropLong",
         u8("La ligne %1 du fichier porte un texte de plus de %2 Mo, plus qu'un compte ne peut garder : "
            "l'importation s'arrête à cette ligne.")},
        {"mEchange", "ImportFormatInconnu",
         u8("Le fichier « %1 » n'est pas un fichier d'échange : seuls les fichiers .txt (séparés par des "
            "tabulations) et .csv (séparés par des virgules) peuvent être importés.")},
    };
    // Returns a reference to the static list, which lives until the program ends, so callers may
    // keep it across test rows.
    return tous;
}
}

// Each slot ending in _data fills the table for the slot of the same name, and QtTest runs that
// slot once per row. The slots use no shared state apart from the translators they install and
// remove themselves.
class TestTextes : public QObject
{
    Q_OBJECT
private slots:
    // Spot checks made through the modules' own named functions rather than by key lookup, so
    // renaming one of these functions breaks the build, not just a row.
    void defauts_data();
    void defauts();
    void entetes();
    // Checks the two fixed-width lines of the statistics list by length and by the number of
    // filler characters.
    void lignesDeStatistiques();
    // Checks that an installed translation replaces exactly one key, and that a language passed to
    // a reader reaches the translator.
    void traductionGagne();
    // One row per expected text, named by its key, so a failure report names the key directly.
    void chaqueTexte_data();
    void chaqueTexte();
    // Checks that the catalogue holds no key without a row here, holds no two keys differing only
    // in case, and that lookup by key is case-sensitive.
    void aucuneCleSansLigne();
};

// Each row pairs what a module function returns with the French text it must return when no
// translation is installed.
void TestTextes::defauts_data()
{
    QTest::addColumn<QString>("obtenu");
    QTest::addColumn<QString>("attendu");
    // Row names follow the catalogue's "module.name" form, so a failing row points straight at its
    // key.
    QTest::newRow("mFenetre1.soldebanque") << mFenetre1::soldebanque() << "Solde Banque";
    QTest::newRow("mFenetre1.helpbModif") << mFenetre1::helpbModif()
                                          << QString::fromUtf8("Permet l'édition d'une opération sélectionnée.");
    QTest::newRow("mFenetre1.bDePointage") << mFenetre1::bDePointage() << "DePointage";
    QTest::newRow("mMenu.mApropos") << mMenu::mApropos() << "A propos de Tresoria...";
    QTest::newRow("mMenu.mSoldeBanque") << mMenu::mSoldeBanque() << "Solde Banque";
    QTest::newRow("mMenu.mFormatImpression") << mMenu::mFormatImpression() << "Format d'Impression...";
    QTest::newRow("mMenu.mExporterSelect") << mMenu::mExporterSelect() << "Exporter la selection";
    QTest::newRow("mSaisie.helpJour") << mSaisie::helpJour()
                                      << QString::fromUtf8("Utiliser les Flèches pour incrémenter");
    QTest::newRow("mSaisie.HelpMois") << mSaisie::HelpMois()
                                      << QString::fromUtf8("Utiliser les flèches pour incémenter.");
    // The expected value here is the other function's result, so the year and month hints must
    // keep the same wording, and changing one without the other fails.
    QTest::newRow("mSaisie.HelpAnnee") << mSaisie::HelpAnnee() << mSaisie::HelpMois();
    QTest::newRow("mSaisie.HelpcbBeep") << mSaisie::HelpcbBeep()
                                        << QString::fromUtf8("Vous serez avertis par un beep quand cette opération s'écrira.");
    QTest::newRow("mSaisie.Aujourdhui") << mSaisie::Aujourdhui() << "Aujourd'hui";
    QTest::newRow("mDialogs.bAnnuler") << mDialogs::bAnnuler() << "Annuler";
    QTest::newRow("mDialogs.efEnregistrerModif") << mDialogs::efEnregistrerModif()
                                                 << "Enregistrer les modifications avant de fermer";
    QTest::newRow("mDialogs.efVoulezVousSupprimer") << mDialogs::efVoulezVousSupprimer()
                                                    << "Voulez-vous supprimer une ou des operation(s)";
    // A single space, not an empty string; an empty default would fail this row.
    QTest::newRow("mDialogs.efTraducteur") << mDialogs::efTraducteur() << " ";
    QTest::newRow("mDialogs.EcrireAutos") << mDialogs::EcrireAutos()
                                          << QString::fromUtf8("Voulez-vous écrire les opérations automatiques ?");
    QTest::newRow("mDialogs.HelpFinListe") << mDialogs::HelpFinListe()
                                           << QString::fromUtf8("A l'ouverture d'un compte, la liste des operation sera positionnee à la fin.");
    QTest::newRow("Erreurs.erreur01") << Erreurs::erreur01() << "Les dates de debut et fin de recherche sont illogiques";
    QTest::newRow("Erreurs.erreur10") << Erreurs::erreur10() << "Valeur numerique incorrecte.";
    QTest::newRow("Erreurs.erreur11") << Erreurs::erreur11() << "L'enregistrement du fichier n'a pu se realiser.";
    QTest::newRow("Erreurs.erreur14") << Erreurs::erreur14()
                                      << "Cette ligne ne peut etre modifiee, elle est necessaire au bon fonctionnement de Tresoria.";
    QTest::newRow("routines.Categorie07") << routines::Categorie07() << "Operation rembours.";
    // Comma-separated fields, with a lone space for blank fields. The whole line is compared, so
    // both the number of fields and the blanks must stay as they are.
    QTest::newRow("routines.Libelle01") << routines::Libelle01() << "Retrait personnel,Argent liquide,Carte,60, ";
    QTest::newRow("routines.Libelle03") << routines::Libelle03() << "P.T.T ,Depense Ordinaire,Virement, , ";
    QTest::newRow("routines.nature00") << routines::nature00() << "Cheque";
    QTest::newRow("routines.SansTitre") << routines::SansTitre() << "Sans titre";
    QTest::newRow("routines.kLettresMois") << routines::kLettresMois() << "JFMAMJJASOND";
    // The trailing space is part of the expected text, so trimming the default fails this row.
    QTest::newRow("routines.PageN") << routines::PageN() << "Page ";
}

// Compares each row's result with its expectation.
void TestTextes::defauts()
{
    QFETCH(QString, obtenu);
    QFETCH(QString, attendu);
    QCOMPARE(obtenu, attendu);
}

// Headers are tab-separated columns, so splitting on a tab gives one string per column and the
// field count is the column count.
void TestTextes::entetes()
{
    const QString t = QStringLiteral("\t");
    QCOMPARE(mFenetre1::efentete().split(t),
             QStringList({"P", "Date", "type", "Description", QString::fromUtf8("Catégorie"),
                          QString::fromUtf8("Débit"), QString::fromUtf8("Crédit"), "Solde"}));
    // The budget header has 3 columns, the statistics header 5 and the statistics-by-type header
    // 3.
    QCOMPARE(mFenetre1::efentetebudget().split(t).size(), 3);
    QCOMPARE(mFenetre1::efEnteteStat().split(t).size(), 5);
    QCOMPARE(mFenetre1::efEnteteStatType().split(t).size(), 3);
    const QStringList auto8 = mDialogs::efenteteOpAutoMois().split(t);
    // Eight fields are expected: blank, Date, type, Description, blank, Débit, Crédit, Solde.
    QCOMPARE(auto8.size(), 8);
    QCOMPARE(auto8.at(0), QStringLiteral(" "));
    QCOMPARE(auto8.at(4), QStringLiteral(" "));
    QCOMPARE(auto8.last(), QStringLiteral("Solde")); // no tab at the end
    // The yearly header must be identical to the monthly one.
    QCOMPARE(mDialogs::efenteteOpAutoAnnuelles(), mDialogs::efenteteOpAutoMois());
    // A trailing tab means the last column has an empty heading: six columns, hence five tabs.
    QVERIFY(mDialogs::efEnteteLibellesPrefs().endsWith(QString::fromUtf8("Crédit\t")));
    QCOMPARE(mDialogs::efEnteteLibellesPrefs().count(t), 5);
    // The detail header is a single heading with no tab; the detail list's seven column titles
    // come from efColonnesDetailStat instead.
    QVERIFY(!mDialogs::efenteteDetailStat().contains(t));
    // The three contextual items of the account window are told apart by text.
    const QStringList contextuel{mFenetre1::bPointage(), mMenu::mModifier(), mFenetre1::bSupprimer()};
    // Each of the three texts must stay distinct from the other two, otherwise the items could no
    // longer be told apart.
    QCOMPARE(contextuel, QStringList({"Pointage", "Modifier", "Supprimer"}));
}

void TestTextes::lignesDeStatistiques()
{
    // "• Autres Codes " is 15 characters; 57 dashes bring the total to 72.
    const QString autres = mDialogs::AutresCodes();
    QCOMPARE(autres.size(), 72);
    QVERIFY(autres.startsWith(QString::fromUtf8("• Autres Codes ")));
    QCOMPARE(autres.count(QLatin1Char('-')), 57);
    const QString total = mDialogs::Total();
    // "••Total" is 7 characters, 35 pairs of " ." add 70 and a final space adds 1, giving 78.
    QCOMPARE(total.size(), 78);
    QVERIFY(total.startsWith(QString::fromUtf8("••Total .")));
    QVERIFY(total.endsWith(QStringLiteral(". ")));
    // Exactly 35 dots means the label itself contains none and the filler was neither lengthened
    // nor shortened.
    QCOMPARE(total.count(QLatin1Char('.')), 35);
}

void TestTextes::traductionGagne()
{
    // The key keeps the constant's case: a translation given for
    // "mFenetre1.soldebanque" does not answer "mMenu.mSoldeBanque".
    TraducteurEssai en("mFenetre1.soldebanque", "Bank balance");
    // Installed on the application, so every reader's lookup consults it until it is removed.
    QCoreApplication::installTranslator(&en);
    QCOMPARE(mFenetre1::soldebanque(), QStringLiteral("Bank balance"));
    // Same French default, different key: the translator for the mFenetre1 key must leave the menu
    // text untouched.
    QCOMPARE(mMenu::mSoldeBanque(), QStringLiteral("Solde Banque"));
    QCOMPARE(mFenetre1::SoldeInit(), QStringLiteral("Solde Init."));
    // Removed before en goes out of scope; afterwards the reader falls back to its default again.
    QCoreApplication::removeTranslator(&en);
    QCOMPARE(mFenetre1::soldebanque(), QStringLiteral("Solde Banque"));

    // A language is handed to the lookup unchanged.
    TraducteurEssai de("Erreurs.erreur02", "Falscher Tag", "de");
    QCoreApplication::installTranslator(&de);
    // The language is passed to the lookup as given, so the translator registered for "de"
    // answers.
    QCOMPARE(Erreurs::erreur02(QStringLiteral("de")), QStringLiteral("Falscher Tag"));
    // Without a language, the "de" translator does not answer and the default comes back.
    QCOMPARE(Erreurs::erreur02(), QStringLiteral("Jour incorrect"));
    QCoreApplication::removeTranslator(&de);
}

// The row name and the cle column both carry the key "module.name".
void TestTextes::chaqueTexte_data()
{
    QTest::addColumn<QByteArray>("cle");
    QTest::addColumn<QString>("attendu");
    for (const Attendu &a : textesAttendus()) {
        // Built the same way as the catalogue keys, with a '.' between module and name, keeping
        // the case of both.
        const QByteArray cle = QByteArray(a.module) + '.' + a.nom;
        QTest::newRow(cle.constData()) << cle << a.texte;
    }
}

void TestTextes::chaqueTexte()
{
    QFETCH(QByteArray, cle);
    QFETCH(QString, attendu);
    // Looks the key up in the catalogue and returns null when no module holds it; QVERIFY2 stops
    // the row before the null pointer would be used.
    const Textes::Constante *c = Textes::constante(cle.constData());
    QVERIFY2(c, "no module holds this key");
    // With no language and no translator installed, the reader returns its French default.
    QCOMPARE(c->lire(QString()), attendu);
    // Textes::defaut gives the default for a reader function, so it must agree with what the
    // reader itself returns.
    QCOMPARE(Textes::defaut(c->lire), attendu);
    // The reader asks for exactly this key, in this case.
    TraducteurEssai traduit(cle.constData(), QStringLiteral("[traduit]"));
    // This translator answers only this exact key with "[traduit]", so a reader that asks for
    // another key, or for this key in another case, gets no answer and returns its default.
    QCoreApplication::installTranslator(&traduit);
    const QString lu = c->lire(QString());
    // Removed before the comparison: a failing QCOMPARE returns from the slot at once, and the
    // local translator must not stay installed after it is destroyed.
    QCoreApplication::removeTranslator(&traduit);
    QCOMPARE(lu, QStringLiteral("[traduit]"));
}

void TestTextes::aucuneCleSansLigne()
{
    // The set of every key the expected list names, built the same way as in chaqueTexte_data.
    QSet<QByteArray> attendues;
    for (const Attendu &a : textesAttendus())
        attendues.insert(QByteArray(a.module) + '.' + a.nom);
    QStringList sansLigne;
    // Lower-cased keys seen so far, used to catch two catalogue keys that differ only in case.
    QSet<QString> enMinuscules;
    int nb = 0;
    for (const Textes::Constante &c : Textes::catalogue()) {
        ++nb;
        // A catalogue key with no row here is collected rather than failed at once, so one report
        // lists every missing row.
        if (!attendues.contains(c.cle))
            sansLigne << QString::fromLatin1(c.cle);
        // A translation file may be matched without regard to case.
        QVERIFY2(!enMinuscules.contains(QString::fromLatin1(c.cle).toLower()), c.cle);
        // Recorded only after the check above, so a key is compared only against earlier keys and
        // never against itself.
        enMinuscules.insert(QString::fromLatin1(c.cle).toLower());
    }
    // Fails with the list of keys that have no row, separated by spaces.
    QVERIFY2(sansLigne.isEmpty(), qPrintable(sansLigne.join(u' ')));
    // The catalogue keys are distinct (checked case-insensitively above) and each one is in
    // attendues, so equal counts mean the list names no key that the catalogue lacks.
    QCOMPARE(nb, attendues.size());
    // Lookup is case-sensitive: "mMenu.mFichier" exists, but this lower-case spelling must find
    // nothing.
    QVERIFY(!Textes::constante("mMenu.mfichier"));
    // With a null reader, defaut returns an empty text.
    QVERIFY(Textes::defaut(nullptr).isEmpty());
}

// Creates a QCoreApplication without a GUI; installTranslator needs the application object to
// exist.
QTEST_GUILESS_MAIN(TestTextes)
#include "test_textes.moc"
