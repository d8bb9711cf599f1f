#pragma once
// The settings file "Tresoria prefs": read once at start-up (ReadPrefs, from
// the application's opening) and written when the preferences' OK is
// pressed and at quit (SavePrefs). It lives beside the program when a file
// of that name is there, otherwise in the user's configuration folder,
// where the first writing makes it.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <utility>

#include "stockage.h"

namespace Prefs {

inline const char *const kNomFichier = "Tresoria prefs";
inline constexpr int kGeneration = 310;

// Beside the program (its own folder, never the current directory); empty
// when there is no application object.
QString cheminProgramme();
// In the user's configuration folder ($XDG_CONFIG_HOME/Tresoria/, or
// ~/.config/Tresoria/ when it is unset, empty or relative).
QString cheminConfiguration();
// Where reading and writing go: beside the program when a file is there.
QString chemin();
// True when `fichier` is a settings file, beside the program or in the
// configuration folder, however it is reached (Disque::memeFichier):
// nothing but SavePrefs writes it.
bool estFichierReglages(const QString &fichier);

enum class Lecture {
    Lu,          // read from the file
    ParDefaut,   // no file: the first-run defaults were installed
    Illisible,   // a file exists but could not be read: defaults for this
                 // run, and the file will not be replaced at quit
    Endommage    // a file holds no settings (not one the program wrote):
                 // the first-run defaults; the file is kept beside under a
                 // name of its own, and replaced at quit
};

// Reads the settings file into the settings values, or installs the
// first-run defaults. zoneDisponible is the main screen's available area,
// which the preferences window's saved frame is brought back into (a null
// rectangle keeps it as stored).
Lecture ReadPrefs(const QRect &zoneDisponible = {});
// What the start-up must tell the user of the file ReadPrefs read, in
// French (a file that holds no settings, naming it and where it was kept);
// empty when there is nothing to say.
QString messageLecture();
// Reads the lines of a settings file of any generation into the settings
// values. Never fails; missing lines read as empty text or 0.
void LecturePrefs(const QByteArray &octets, const QRect &zoneDisponible = {});

// The settings values as a file of the current generation (UTF-8, LF).
QByteArray ecrisPrefs();
// Writes the settings file atomically. Refuses (and writes nothing) when
// the file found at start-up could not be read.
Stockage::ResultatEcriture SavePrefs();
// What to tell the user of a SavePrefs that failed: the folder it could not
// be written in and why (or why the file was kept as it was).
QString messageEchec(const Stockage::ResultatEcriture &r);

// An account whose changes a session's end kept in a file apart (see
// Stockage::enregistreAPart): its file, the file kept, and why its own
// file was not written, with the reason the save gave (French).
struct APart
{
    QString compte;
    QString garde;
    Stockage::Cause cause = Stockage::Cause::Inconnue;
    QString raison;
    bool operator==(const APart &) const = default;
};
// Records one, for the next launch to say so: a record beside the settings
// file. False when the record could not be written.
bool retiensAPart(const APart &aPart);
// What the record holds, each account and file kept once: the record is
// gone after it is read. Empty when there is none. A record an earlier
// version wrote tells no cause (Cause::Inconnue).
QList<APart> reprendAPart();
// The record's path.
QString cheminAPart();

} // namespace Prefs
