#pragma once
#include <QString>

class QWidget;

// What the account window asks of the application shell, in one place:
// event sounds by settings slot, the error display and the two questions.
namespace ServicesFenetre {
// Plays the event sound named in slot `slot` of gSons ("---": silence).
void joueSon(int slot);
// Shows `message` in the error sheet on `parent` (after the alert sound) and
// returns at once; the result is the sheet, which stays up until OK.
QWidget *afficheErreur(const QString &message, QWidget *parent);
// The save-changes question on `parent`: "Save", "NoSave" or "Cancel".
QString questionEnregistrer(QWidget *parent);
// Whether a save replaces the file `nom` that another program changed:
// "Replace" or "Cancel" (the default).
QString questionRemplacer(QWidget *parent, const QString &nom);
// The delete question on `parent`: "Delete" or "Cancel".
QString questionSupprimer(QWidget *parent);
}
