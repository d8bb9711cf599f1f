#pragma once
// Exchange files of operations (Qt Core only): tab-separated (".txt") and
// comma-separated (".csv") text, one operation a line in ten fields, no
// header:
//   tick mark, day, month, year, nature (or cheque number), libellé,
//   category, debit, credit, running balance.
// TXT: each field followed by a tab. CSV: each field between double quotes
// and followed by a comma; a double quote inside a field is doubled.
// Amounts are written "-####0.00" with the locale's decimal mark.
// Files are written in the Mac OS Roman encoding, lines ended by LF. A file
// read is UTF-8 when it starts with the UTF-8 byte-order mark; Mac OS Roman
// when its first line ends with a lone CR; otherwise UTF-8 when it is valid
// UTF-8 holding a byte above 127, and Mac OS Roman when it is not. An export
// whose bytes would read as UTF-8 is written with lines ended by a lone CR:
// every export reads back as it was written.
//
// Row ranges (PlageLignes) are 1-based pairs (first, last): last >= 1 means
// rows first..last; last < 1 means the first -last selected rows found from
// row first on.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include "disque.h"
#include "saisie.h"

class Compte;
class ModeleOperations;
class QIODevice;

namespace Echange {

// The format a file name asks for, by its last four characters (case ignored).
enum class Format { Inconnu, TXT, CSV, Compte };
Format FormatDuNom(const QString &nomFichier);

// The rows (0-based, list order) a PlageLignes pair designates.
QList<int> LignesDePlage(const ModeleOperations &liste, qint32 premiere, qint32 derniere);
// The pair the commands use: the selected rows when two or more are
// selected, otherwise the whole list.
struct PlageLignes { qint32 premiere = 1; qint32 derniere = 0; };
PlageLignes PlageDesCommandes(const ModeleOperations &liste);

// The lines of an export, encoded, each ended by "\n". Reads the list only.
QByteArray LignesTXT(const ModeleOperations &liste, const QList<int> &lignes);
QByteArray LignesCSV(const ModeleOperations &liste, const QList<int> &lignes);
// The tick marks "x" of the rows exported become "X" (ticked earlier).
void MarqueExportees(ModeleOperations &liste, const QList<int> &lignes);

// Writers: write the rows of the range to t, then turn their "x" marks into
// "X". False when t refused a byte (the marks are then left as they were).
bool ExporterTXT(QIODevice &t, ModeleOperations &liste, qint32 premiere, qint32 derniere);
bool ExporterCSV(QIODevice &t, ModeleOperations &liste, qint32 premiere, qint32 derniere);

// Readers: append one row per line of the text, up to the end, up to the
// first amount refused by the ledger's amount check, up to the first debit
// or credit beyond ±kPlafondImport cents (the running balance, a sum, may
// be larger), up to the first line that is no operation (a day, month or
// year field holding anything but digits and blanks, or a tick mark of more
// than one character), up to the first line with no date at all (day, month
// and year fields empty or blank), up to the first date that is no day of the calendar
// within the years an entry takes (Saisie::estJourDuCalendrier; each field
// digits with blanks around them at most), or up to the first nature, libellé or category longer than an account file's
// field (LecteurLignes::kOctetsMaxChamp bytes of UTF-8).
// Lines of nothing but blanks and tabs are skipped, and so is a DOS
// end-of-file mark (0x1A) alone on the file's last line. The row of the refused
// line is not kept. Rows that break the list's date order make it count as
// sorted on another column (TriListOperation 0). The rows stay at the end,
// in the file's order; every row's running balance becomes the one a date
// sort would give it (the file's balance field is not kept) and the bank
// balance counts the ticked ones.
// The largest debit or credit taken in: ±99 999 999,99, the amounts every
// window and table shows whole.
constexpr qint64 kPlafondImport = Saisie::kPlafondCentimes;
struct ResultatImport {
    int lignesAjoutees = 0;
    bool montantRefuse = false;
    bool montantHorsLimite = false;
    bool ligneNonReconnue = false;
    bool texteTropLong = false;
    bool dateIncorrecte = false;
    bool dateAbsente = false;
    int numeroLigneRefusee = 0; // 1-based line of the file, when refused
    QString dateRefusee;        // that line's date, as the file gives it
};
ResultatImport ImporterTXT(Compte &compte, const QByteArray &octets);
ResultatImport ImporterCSV(Compte &compte, const QByteArray &octets);
// The same from a device read to its end. Bytes are read as a file is
// (ImporteFichier): more than kTailleMaxImport of them add nothing (a
// device's bytes past that are never read).
ResultatImport ImporterTXT(QIODevice &t, Compte &compte);
ResultatImport ImporterCSV(QIODevice &t, Compte &compte);

// The CSV field that begins at `position` (characters counted from 1); leaves
// position where the next field begins. A quoted field ends at its closing
// quote (a doubled quote inside it is one quote) and the character after it
// is skipped; an unquoted field ends at its first comma.
QString ExtraireChamp(QStringView ligne, qint32 &position);

// Whole-file commands, without dialogs. Import: reads the file by its
// ending (".txt" or ".csv") and marks the account modified, also when the
// ending is not known (then nothing is read). A path that is no regular
// file (a FIFO, a device, a folder), or a file over 256 MiB, is refused
// (Lecture) before a byte is read and leaves the account as it was.
enum class Erreur { Aucune, FormatInconnu, Lecture, Ecriture, MontantRefuse, MontantHorsLimite, LigneNonReconnue, TexteTropLong,
                    DateIncorrecte, DateAbsente };
struct ResultatFichier {
    Erreur erreur = Erreur::Aucune;
    ResultatImport import;
    // Why a file could not be read (Lecture) or written (Ecriture), in
    // French, when the system or the ceiling says why.
    QString raison;
};
// The largest exchange file read: the ceiling of account files.
constexpr qint64 kTailleMaxImport = Disque::kTailleMaxLue;
ResultatFichier ImporteFichier(Compte &compte, const QString &chemin);
// Export to ".txt" or ".csv": nothing is touched for any other ending; the
// file is replaced atomically, so a failed write leaves an earlier file whole.
// `choix`: the file the user agreed to replace (Disque::Remplacement).
ResultatFichier ExporteFichier(ModeleOperations &liste, const QString &chemin, qint32 premiere,
                               qint32 derniere, const Disque::Choix &choix = {});

} // namespace Echange
