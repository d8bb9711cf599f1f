/*
 * Holds the program-wide settings as globals and gives them their values. A static object in this
 * file calls InitialiseReglages before main, so every window finds the lists already sized.
 * InstalleReglagesParDefaut later fills the first-run values: it grows the lists where needed and
 * takes the texts from the localised default functions. The settings file then overwrites whatever
 * it stores.
 */
#include "reglages.h"

#include "routines.h"
#include "routines_textes.h"

QStringList gCategories;
qint32 gNbCategories = 0;
QStringList gLibelles;
qint32 gNbLibelles = 0;
QStringList gNatures;
qint32 gNbNatures = 0;
quint32 gCouleurDebit = 0;
quint32 gCouleurCredit = 0;
quint32 gCouleurPaires = 0;
quint32 gCouleurPointees = 0;
quint32 gCouleurTextePointe = kRougePointe;
QStringList gSons;
bool gSauvegardeAuto = false;
bool gLignesHorizontales = false;
bool gLignesVerticales = false;
bool gProposeDateJour = false;
qint32 gPositionListe = 0;
bool gNePasImprimerCouleurs = false;
qint32 gPrefsTop = 50;
qint32 gPrefsLeft = 20;
qint32 gPrefsWidth = 679;
qint32 gPrefsHeight = 349;
QString gStatJourDebut;
QString gStatMoisDebut;
QString gStatAnneeDebut;
QString gStatJourFin;
QString gStatMoisFin;
QString gStatAnneeFin;
qint32 gSaisieAutoAnneeLeft = 0;
qint32 gSaisieAutoAnneeTop = 0;

namespace {
// A list of n empty texts, so that windows can index the slots before any are filled.
QStringList videsDe(int n)
{
    QStringList l;
    l.reserve(n);
    for (int i = 0; i < n; ++i)
        l.append(QString());
    return l;
}

// The lists must exist before main() runs, as every window reads them.
struct DemarrageReglages {
    // Defined after the globals in the same file, so they are constructed before this constructor
    // assigns them.
    DemarrageReglages() { InitialiseReglages(); }
} demarrageReglages;
}

void InitialiseReglages()
{
    // Slots are sized 11, 15, 11 and 7 while every count is 0, meaning no entry is in use yet.
    gCategories = videsDe(11);
    gNbCategories = 0;
    gLibelles = videsDe(15);
    gNbLibelles = 0;
    gNatures = videsDe(11);
    gNbNatures = 0;
    gCouleurDebit = 0;
    gCouleurCredit = 0;
    gCouleurPaires = 0;
    gCouleurPointees = 0;
    gCouleurTextePointe = kRougePointe;
    gSons = videsDe(7);
    gSauvegardeAuto = false;
    gLignesHorizontales = false;
    gLignesVerticales = false;
    gProposeDateJour = false;
    gPositionListe = 0;
    gNePasImprimerCouleurs = false;
    gPrefsTop = 50;
    gPrefsLeft = 20;
    gPrefsWidth = 679;
    gPrefsHeight = 349;
    gStatJourDebut.clear();
    gStatMoisDebut.clear();
    gStatAnneeDebut.clear();
    gStatJourFin.clear();
    gStatMoisFin.clear();
    gStatAnneeFin.clear();
    gSaisieAutoAnneeLeft = 0;
    gSaisieAutoAnneeTop = 0;
}

QString CategorieParDefaut(int i)
{
    // One localised text function per default category. Each is called with an empty QString.
    static QString (*const textes[kNbCategoriesParDefaut])(const QString &) = {
        routines::Categorie00, routines::Categorie01, routines::Categorie02, routines::Categorie03,
        routines::Categorie04, routines::Categorie05, routines::Categorie06, routines::Categorie07,
        routines::Categorie08, routines::Categorie09, routines::Categorie10};
    // An index outside 0..10 gives an empty text rather than reading past the table.
    if (i < 0 || i >= kNbCategoriesParDefaut)
        return QString();
    return textes[i](QString());
}

QString LibelleParDefaut(int i)
{
    static QString (*const textes[kNbLibellesParDefaut])(const QString &) = {
        routines::Libelle00, routines::Libelle01, routines::Libelle02, routines::Libelle03, routines::Libelle04,
        routines::Libelle05, routines::Libelle06, routines::Libelle07, routines::Libelle08};
    if (i < 0 || i >= kNbLibellesParDefaut)
        return QString();
    return textes[i](QString());
}

QString NatureParDefaut(int i)
{
    static QString (*const textes[kNbNaturesParDefaut])(const QString &) = {
        routines::nature00, routines::nature01, routines::nature02, routines::nature03, routines::nature04};
    if (i < 0 || i >= kNbNaturesParDefaut)
        return QString();
    return textes[i](QString());
}

namespace {
void assureTaille(QStringList &l, int n)
{
    // Only grows the list; entries already beyond n are kept.
    while (l.size() < n)
        l.append(QString());
}
}

void InstalleReglagesParDefaut()
{
    assureTaille(gCategories, kNbCategoriesParDefaut);
    // All eleven category slots come into use.
    gNbCategories = kNbCategoriesParDefaut;
    for (int i = 0; i < kNbCategoriesParDefaut; ++i)
        gCategories[i] = CategorieParDefaut(i);

    assureTaille(gLibelles, kNbLibellesParDefaut);
    // Only 9 of the 15 template slots come into use; the others stay as they were.
    gNbLibelles = kNbLibellesParDefaut;
    for (int i = 0; i < kNbLibellesParDefaut; ++i) {
        QString modele = LibelleParDefaut(i);
        // Each template is stored with commas as its field separator and used with tabs.
        VirgulesEnTabs(modele);
        gLibelles[i] = modele;
    }

    assureTaille(gNatures, kNbNaturesParDefaut);
    // Five of the eleven nature slots come into use.
    gNbNatures = kNbNaturesParDefaut;
    for (int i = 0; i < kNbNaturesParDefaut; ++i)
        gNatures[i] = NatureParDefaut(i);

    gCouleurCredit = kBlanc;
    gCouleurDebit = kBlanc;
    gPositionListe = 0;
    gProposeDateJour = false;
    gSauvegardeAuto = false;
    gLignesHorizontales = false;
    gLignesVerticales = false;
    gNePasImprimerCouleurs = false;
    gCouleurPaires = kBlanc;
    gCouleurPointees = kBlanc;
    assureTaille(gSons, 7);
    // All seven sound slots, including the start-up path, are set to "---".
    for (int i = 0; i < 7; ++i)
        gSons[i] = QStringLiteral("---");
}
