#pragma once
// Where a window opens: wholly on the available area of its screen (title
// bar, OK and Annuler within reach), at its own place whenever that fits.
//
//   Placement::garde(this);              // in the window's building: each
//                                        // showing lands on the screen
//   Placement::deplace(this, {650, 50}); // a window with a place of its own
//
// A window left to the window manager's placement is moved only when that
// placement puts part of it off the screen.
#include <QMargins>
#include <QPoint>
#include <QRect>

class QMoveEvent;
class QWidget;

namespace Placement {

// `cadre` moved the least so that it lies wholly inside `zone`; one larger
// than the zone keeps its top left corner at the zone's.
QRect dansZone(const QRect &cadre, const QRect &zone);
// The available area of the screen holding `point` (the main screen's when no
// screen does).
QRect zoneDisponible(const QPoint &point);
// The thickness of the frame the window manager puts around `fenetre`: its
// own once shown, else that of another framed window of the program, else a
// title bar of the style's height.
QMargins margesDuCadre(const QWidget *fenetre);
// Whether margesDuCadre() knows them rather than guesses them.
bool margesConnues(const QWidget *fenetre);
// The window placed by its frame, kept on the screen: the frame's top left
// corner at `coin` when the whole frame fits there, otherwise moved the least
// (dansZone); a resizable window taller or wider than the screen is
// shortened or narrowed, down to its minimum size. Answers the frame's
// corner chosen.
QPoint deplace(QWidget *fenetre, const QPoint &coin);
// Before a resizable window designed `hauteur` high (menu bar included) is
// shown where `ici` lies: its least height, and its height when taller, made
// what that screen's available area holds with the frame, never less than
// `plancher`. Answers the least height.
int hauteurTenue(QWidget *fenetre, const QPoint &ici, int hauteur, int plancher);
// Whether the move `e` (null: none in particular) leaves the window
// elsewhere than where deplace() last put it: moved by the user, or never
// placed by the program. The window manager's answers to the program's own
// placement are no such move, nor is a place read before the frame is known.
bool deplaceeParLUtilisateur(QWidget *fenetre, const QMoveEvent *e);
// Whether the window is shown with the frame the window manager gave it, so
// that pos() is its frame's corner (before, it is its content's).
bool cadreConnu(const QWidget *fenetre);
// Where the content of a window asked at `contenu` ends once ramene() has
// kept its frame on the screen: `contenu` itself when the frame fits.
QRect ouverture(const QWidget *fenetre, const QRect &contenu);
// deplace() from where the window is now, when part of it is off the
// screen. Nothing while its frame could only be guessed: garde() does it
// once the frame is known.
void ramene(QWidget *fenetre);
// From now on every showing of `fenetre` ends wholly on the screen.
void garde(QWidget *fenetre);
// From now on, whenever `fenetre` (a dialog) is shown or grows (a part of it
// unfolded: the print dialog's options), a frame that passes the screen's
// available area is brought back onto it, its buttons within reach.
void tientEnGrandissant(QWidget *fenetre);

} // namespace Placement
