#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class Compte;

// Automatic operations of an account: the layout of the rows of its two hidden
// lists (Compte::FieldOpAutoMois, Compte::FieldOpAutoAnnee), writing the
// operations of a month into the account, catching up to the current month,
// and the rule that decides, when an account is read, what is due.
//
// Every function here works on the account's state only (Qt Core); the
// windows and the question sheet live in tresoria_auto_ops.

// A row of the monthly list: every cell is text.
namespace LigneOpAutoMois {
enum Colonne {
    Marque = 0,   // " " in every row made through the monthly list window
    Jour = 1,     // day of the month, two digits
    Nature = 2,
    Libelle = 3,
    Categorie = 4,
    Debit = 5,    // amount display form, empty when none
    Credit = 6,
    Solde = 7,    // never filled
    NbColonnes = 8
};
}

// A row of the yearly list: every cell is text.
namespace LigneOpAutoAnnee {
enum Colonne {
    Marque = 0,      // OpsAuto::MarqueBip() when "Blow" plays at its writing, else ""
    JourMasque = 1,  // "15 J..A..J..O..": the day, a space, then the month mask
    Nature = 2,
    Libelle = 3,
    Categorie = 4,
    Debit = 5,
    Credit = 6,
    Libre = 7,       // kept in the file, nothing acts on it
    CodesMois = 8,   // chosen months, two digits each, ascending: "010407"
    NbColonnes = 9
};
}

namespace OpsAuto {

// "♪" (U+266A): column 0 of a yearly row whose writing plays "Blow".
QString MarqueBip();

// The twelve characters of the month mask: the m-th initial of
// routines.kLettresMois ("JFMAMJJASOND") for each month m named in the codes,
// "." for the others. Codes are read two characters at a time; numbers
// outside 1..12 mark nothing.
QString MasqueMois(const QString &codesMois);

// Column 1 of a yearly row: the first two characters of the day, a space, the mask.
QString ColonneJourMasque(const QString &jour, const QString &codesMois);

// The month codes ("01".."12") found in codesMois, two characters at a time
// from its start, in the order they stand (a lone last character is its own piece).
QStringList PiecesCodesMois(const QString &codesMois);

// The whole number a cell or field holds (read as routines' Val reads it,
// blanks around it ignored): days, month codes, years.
int entierDe(const QString &texte);

// year*100 + month: the form of gDateAuto.
inline int AnneeMois(const QDate &jour) { return jour.year() * 100 + jour.month(); }

// --- The due rule -------------------------------------------------------------

enum class Echeance {
    Rien,      // nothing due (or gDateAuto at or after today's month)
    UnMois,    // exactly one month due: written at once, without asking
    Question   // two months or more: the user is asked first (EcritOpAutosDial)
};

// The comparison of the year-and-twelfths of today's month with gDateAuto
// (a month part 00 counts as December of the year before).
Echeance EcheancePour(int gDateAuto, const QDate &aujourdhui);

// A gDateAuto is plausible when its year lies in 1900..2100 and its month part
// in 00..12. Catching up from anything else could write thousands of months.
bool DateAutoPlausible(int gDateAuto);

// gDateAuto itself when plausible, otherwise the month before today's
// (year*100 + month - 1, 00 in January), as for a new account.
int DateAutoCorrigee(int gDateAuto, const QDate &aujourdhui);

// The due check of reading an account, to be run whatever the number of
// operations the account holds. Does nothing when both automatic lists are
// empty. Otherwise replaces an implausible gDateAuto (see DateAutoCorrigee),
// then, with today from Horloge::aujourdhui():
//  - one month due: AjouteOpAuto then CalcSolde, at once;
//  - two months or more: calls `demande` (the caller shows EcritOpAutosDial
//    on the account window) and writes nothing itself;
//  - otherwise nothing.
// Returns what was found.
Echeance VerifieOpAutos(Compte &compte, const std::function<void()> &demande = {});

// The "Blow" sound that announces a flagged yearly operation. The application
// installs the shell's player at start-up; unset, nothing plays.
void installeSonBlow(std::function<void()> joueur);
void joueSonBlow();

} // namespace OpsAuto

// --- Writing automatic operations into the account -----------------------------
// mois: 1..12 as text, with or without its leading zero; annee: four digits.

// Every monthly row as an operation of that month (a day past the month's end
// is lowered to its last day). Does not recompute the running balance.
void EcritOpAutoMois(Compte &compte, const QString &mois, const QString &annee);

// Every yearly row whose month codes hold that month, dated with the code's two
// digits; "Blow" plays just before each flagged row is written. Then CalcSolde.
void EcritOpAutoAnnee(Compte &compte, const QString &mois, const QString &annee);

// The entry window's "this month's automatic operations": the monthly then the
// yearly rows of that month are written, that month is proposed for the next
// entry, and gDateAuto becomes it (an earlier month included).
void EcritOpAutosDuMois(Compte &compte, const QString &mois, const QString &annee);

// Whether the entry window offers that for the month it shows: only for a
// month after gDateAuto (mois 1..12 as read from its field).
bool OpAutosAProposer(const Compte &compte, qint64 mois, qint64 annee);

// Catches up every month after gDateAuto up to and including today's month
// (yearly rows before monthly ones within a month) and advances gDateAuto to
// it; never moves it back. An implausible gDateAuto is first replaced (see
// OpsAuto::DateAutoCorrigee). The callers recompute the running balance.
void AjouteOpAuto(Compte &compte);
