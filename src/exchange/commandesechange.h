#pragma once
// The account window's import, export and printing commands. The window's
// menu items and print button call them through Fenetre1::services();
// installeEchange() puts them there (once, at start-up).

#include <QString>

class Fenetre1;

void installeEchange();

namespace Echange {
// "Importer..." (FileImport): open dialog, then the reader chosen by the
// file's ending; the account counts as modified afterwards. Both dialogs
// open beside the account (in the home folder for an untitled one), or in
// the folder this window's last import, or export, was answered in.
void FileImport(Fenetre1 *fenetre);
// The import's stop at a line whose debit or credit is beyond the ceiling,
// the ceiling written with the current locale's marks.
QString messageMontantHorsLimite(qint64 ligne);
// The import's stop at a line holding a text longer than an account file
// reads back whole.
QString messageTexteTropLong(qint64 ligne);
// The import's stop at a line whose date is no day of the calendar within
// the years an entry takes; `date` as the file gives it.
QString messageDateIncorrecte(qint64 ligne, const QString &date);
// "Exporter..." / "Exporter la selection" (FileExporter): save dialog on the
// window's title (a name typed without an ending gets the chosen type's),
// then the writer chosen by the file's ending. The file of an open account
// is refused with a message, but for the whole list written as an account
// file over this window's own file (a save).
void FileExporter(Fenetre1 *fenetre);
void Print(Fenetre1 *fenetre, int premiere, int derniere);
void PrintSetup(Fenetre1 *fenetre);
}
