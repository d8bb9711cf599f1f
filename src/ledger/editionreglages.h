#pragma once
// The rules behind the preferences window, kept apart from any screen: what
// the window shows of the settings values when it opens, what its OK writes
// back (with the normalisations a stored value that no control can show goes
// through), the two protected natures, the libellé template format and the
// rule for the amounts typed for a template.
//
//   EditionReglages::Edition e = EditionReglages::lit();   // opening
//   ... the window edits e through its controls ...
//   EditionReglages::ecrit(e);                              // OK
//
// The four row colours are not part of an edition: the colour pickers write
// them the moment a colour is chosen.
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace EditionReglages {

// --- Sounds -------------------------------------------------------------------
// The rows of every sound popup: "---" (silence), then the fourteen sounds.
const QStringList &rangsSons();
// The row showing a stored name: the first equal ignoring case, 0 ("---")
// when none is (an empty name included).
int rangSon(const QString &nom);

// --- List position on opening ---------------------------------------------------
enum class Position { Debut, NonPointee, DateJour, Fin };
// Below 10 (negatives too): the start; 100 and 1000 their own; anything else the end.
Position positionAffichee(qint32 valeur);
qint32 valeurPosition(Position p); // 0, 100, 1000, 2147483647

// --- Natures that the program needs ------------------------------------------
// The cheque nature (routines.nature00) and the automatic transfer
// (routines.nature04), by text, case ignored.
bool natureNonSupprimable(const QString &nature);
// Only the cheque nature.
bool natureNonModifiable(const QString &nature);

// --- Texts entering a list ----------------------------------------------------
// Templates are stored as tab-separated fields in a line-based file: a tab,
// carriage return or line feed in any text of a list would shift or split
// them, so each becomes a space.
QString texteDeListe(const QString &s);

// --- Libellé templates -------------------------------------------------------
enum ColonneModele { ColLibelle = 0, ColCategorie, ColNature, ColDebit, ColCredit, kNbColonnesModele };
// A stored template ("libellé\tcatégorie\tnature\tdébit\tcrédit") as the five
// cells of the list: missing fields empty; each amount " " when it reads as 0,
// otherwise in the display form.
QStringList cellulesModele(const QString &entree);
// The five cells back into a stored template: an amount cell of exactly " "
// stays " ", any other is read with the locale's marks and written in the
// storage form ("12,5" -> "12.50"). Missing cells are empty.
QString entreeModele(const QStringList &cellules);
// An amount typed for a template, as its cell will hold it: the amount check
// cleans it when it accepts it; a refused text stays as typed (refuse set,
// the caller beeps) and still goes into the cell; a text that reads as 0
// becomes " ". Tabs and line breaks become spaces first.
QString montantModele(const QString &saisi, bool *refuse = nullptr);
// Whether a template amount, read as OK will store it (a refused text as far
// as it reads), lies within the entry forms' ceiling (Saisie::kPlafondCentimes):
// a template beyond it could never be entered.
bool montantModeleDansLePlafond(const QString &saisi);

// --- Deleting rows with protected natures --------------------------------------
// The rows that stay when the selected rows of a list of natures are deleted,
// in order, and the protected selected rows (each refused with its message).
struct Suppression {
    QStringList gardees;
    QList<int> refusees;
};
Suppression supprimeNatures(const QStringList &natures, const QList<int> &selection);

// --- The whole edition ---------------------------------------------------------
struct Edition {
    QStringList natures;
    QStringList categories;
    QList<QStringList> libelles;   // five cells each (see cellulesModele)
    Position position = Position::Debut;
    bool nePasImprimerCouleurs = false;
    bool lignesHorizontales = false;
    bool lignesVerticales = false;
    bool proposeDateJour = false;
    bool sauvegardeAuto = false;
    QList<int> sons;               // six rows of rangsSons()
    QString musiqueIntro;          // path of the start-up sound
};
// The settings values as the window shows them. Only the first count entries
// of each list are read, and only those that exist.
Edition lit();
// OK: writes the edition back into the settings values (lists resized to their
// new counts, templates in the stored form, the list position and the sounds
// as their controls show them). The colours and the window's frame are left alone.
void ecrit(const Edition &e);

// --- The window's frame ------------------------------------------------------------
// Where the window opens: the stored frame, at least hauteurMin high, moved
// inside the available area when it would stand partly or wholly outside it
// (a null area leaves it where it is). The width is left as stored.
QRect cadreOuverture(qint32 top, qint32 left, qint32 width, qint32 height, int hauteurMin,
                     const QRect &zone);

} // namespace EditionReglages
