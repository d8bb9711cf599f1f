#pragma once

class QFileDialog;
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QObject;
class QWidget;

// Everything the program asks of a person or of the machine outside goes
// through here, so that tests can steer it: the answers of sheets and file
// dialogs, the sound player and the system beep.
namespace Interaction {

// --- Scripted answers -------------------------------------------------------
// While answers are queued, every sheet, question and file dialog takes the
// next one instead of waiting for a person (a file dialog takes a path, ""
// meaning cancelled; a sheet takes its button's answer text, e.g. "Save").
void pousseReponse(const QString &reponse);
bool reponseEnAttente();
QString reponseSuivante();  // the next answer, left in the queue ("" for none)
QString prendReponse();
// The next answer, noted in questionsPosees() as given to `question` (for a
// window that asks nothing but can be answered, such as a progress window).
QString prendReponsePour(const QString &question);
void videReponses();
// Every question asked while answers were scripted, in order (for tests).
QStringList questionsPosees();

// Shows a window-modal sheet and returns what the caller's dialog reports
// through `lireReponse` once it is closed; with a scripted answer the sheet is
// never shown. `question` names the sheet for questionsPosees().
// One sheet is up at a time: a sheet's exec() inside another's would hold
// the first answer until the second is given, and the first window could
// not close, delete or write when its question is answered. Asked for while
// another is up, a sheet is not shown: the one up comes forward, the beep
// sounds, and "" comes back (no answer: the caller does nothing). Callers
// whose request must not be lost wait their turn (attendsSonTour).
QString montreFeuille(QDialog *feuille, const QString &question,
                      const std::function<QString()> &lireReponse);
// The sheet up, waiting for its answer; nullptr when none is.
QDialog *feuilleEnCours();
// Whether a question asked for now must wait its turn: a sheet is up. Then
// `demande` is kept and run once no sheet is up any more (the one up
// answered and its answer acted upon, a file dialog that answer opened
// closed too), in the order asked, unless `demandeur` is gone by then; the
// sheet up comes forward, so that the key that asked shows what it waits
// for. False (nothing kept): the caller asks at once. A request of a
// `genre` its requester already has waiting is not kept again: the one
// waiting stands for it (still true).
bool attendsSonTour(QObject *demandeur, std::function<void()> demande, const QString &genre = QString());
// Gives a sheet its window's title and a place at the top of that window,
// kept inside the window's frame and the screen (montreFeuille does it).
// With `dessus`, a sheet attached to no window gets the place over that
// widget's window, and keeps its title.
void placeFeuille(QDialog *feuille, QWidget *dessus = nullptr);

// Column headings and dates of a file dialog's detail view fit their columns.
void prepareDialogueFichier(QFileDialog *dialogue);
// File dialogs. Return "" when cancelled. `dossier`: the folder the open
// dialog shows first ("": Qt's choice, the working folder at first).
QString fichierAOuvrir(QWidget *parent, const QString &titre, const QString &filtre,
                       const QString &dossier = QString());
// `suffixe`: added by the dialog to a name typed without an extension.
// Without one, a name ending with one of the filter's endings (in any case,
// of any type) keeps it whatever type is shown; any other name gets the
// first ending of the type shown. Return in the name field and the button
// give the same file. A file `refus` gives a message for (naming it) is not
// taken: the message comes up over the dialog, which stays open on that
// name, in its folder, for another, until one is taken or the dialog is
// cancelled; the question whether to replace a file is never asked of a
// file refused. A scripted answer is handed back as it is: the caller
// refuses it with the same message.
// `releve`, where given, takes what the file chosen is: as the dialog is
// about to ask whether to replace it (`repondu` false), then as the user
// has answered, before anything else runs (true; a scripted answer is the
// user's answer, taken so alone). A message it gives at the answer (the
// file changed while the question was up) comes up over the dialog, which
// stays open on that name, as for `refus`.
QString fichierAEnregistrer(QWidget *parent, const QString &titre,
                            const QString &nomPropose, const QString &filtre,
                            const QString &suffixe = QString(),
                            const std::function<QString(const QString &)> &refus = {},
                            const std::function<QString(const QString &chemin, bool repondu)> &releve = {});

// --- Errors shown -------------------------------------------------------------
// Every message given to AfficheErreur, in order (for tests); emptied by
// videReponses().
void noteErreur(const QString &message);
QStringList erreursAffichees();

// --- Sounds -----------------------------------------------------------------
class LecteurSon {
public:
    virtual ~LecteurSon() = default;
    // Plays an mp3 file by its absolute path without waiting for its end.
    virtual void joue(const QString &chemin) = 0;
};
// Installs a player (the program's own, or a test's recorder). Not owned.
void installeLecteurSon(LecteurSon *lecteur);
LecteurSon *lecteurSon();

// --- System beep --------------------------------------------------------------
void bip();
void installeBip(std::function<void()> f); // empty function: the real beep
}
