#pragma once
#include <QString>
#include <QStringList>

// Program-wide settings, one set shared by every open account.
// Colours are 0xRRGGBB. A list goes with a count: only its leading `count`
// entries are in use. The settings file (storage) reads and writes them; the
// preferences window edits them; every window reads them at each use.

extern QStringList gCategories;   // 11 entries at start-up
extern qint32 gNbCategories;
extern QStringList gLibelles;     // 15 entries; each "libellé\tcatégorie\tnature\tdébit\tcrédit"
extern qint32 gNbLibelles;
extern QStringList gNatures;      // 11 entries
extern qint32 gNbNatures;
extern quint32 gCouleurDebit;
extern quint32 gCouleurCredit;
extern quint32 gCouleurPaires;
extern quint32 gCouleurPointees;
extern quint32 gCouleurTextePointe; // red for the whole run, never stored
extern QStringList gSons;         // 7 slots, see SonSlot
extern bool gSauvegardeAuto;
extern bool gLignesHorizontales;
extern bool gLignesVerticales;
extern bool gProposeDateJour;
extern qint32 gPositionListe;     // 0, 100, 1000 or 2147483647
extern bool gNePasImprimerCouleurs;
extern qint32 gPrefsTop;
extern qint32 gPrefsLeft;
extern qint32 gPrefsWidth;
extern qint32 gPrefsHeight;
// Statistics period (PeriodeStat), carried by every account file.
extern QString gStatJourDebut;
extern QString gStatMoisDebut;
extern QString gStatAnneeDebut;
extern QString gStatJourFin;
extern QString gStatMoisFin;
extern QString gStatAnneeFin;
// Position of the yearly automatic-operation form, carried by account files.
extern qint32 gSaisieAutoAnneeLeft;
extern qint32 gSaisieAutoAnneeTop;

// Slots of gSons.
enum SonSlot {
    SonValidation = 0,    // entry validated
    SonNouvelleSaisie = 1,// entry form opened for a new operation
    SonModification = 2,  // operation opened for modification
    SonSuppression = 3,   // deletion done
    SonPointage = 4,      // tick marks changed
    SonAlerte = 5,        // alert
    SonDemarrage = 6      // path of the start-up sound file
};

inline constexpr quint32 kBlanc = 0xFFFFFF;
inline constexpr quint32 kRougePointe = 0xFF0000;

// Start-up state: lists of empty entries with counts 0, the preferences
// window's frame 50/20/679/349, the red of ticked text, everything else 0.
void InitialiseReglages();
// First-run values, used when no settings file exists: categories,
// templates (commas turned into tabs) and natures from the localised
// defaults, white colours, switches off, list at the top, every sound "---".
// The preferences frame, the ticked text colour, the statistics period and
// the yearly form's position are left as they are.
void InstalleReglagesParDefaut();

// The built-in default texts (localised, French default).
QString CategorieParDefaut(int i); // 0..10
QString LibelleParDefaut(int i);   // 0..8, as stored: fields joined by commas
QString NatureParDefaut(int i);    // 0..4
inline constexpr int kNbCategoriesParDefaut = 11;
inline constexpr int kNbLibellesParDefaut = 9;
inline constexpr int kNbNaturesParDefaut = 5;
