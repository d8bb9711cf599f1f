#pragma once

class QApplication;

// The keyboard as on the Linux desktop, in every window of the program.
namespace Clavier {
// Return and Enter press the push button that has the keyboard focus. A
// window's own default (the entry window's OK, a form's OK) still answers
// Return typed in its fields, but a person who has moved to "Aujourd'hui"
// with Tab and presses Return means that button, not the default one.
// Installed once, by the application, which owns it; later windows are
// covered too.
void installeRetourSurBouton(QApplication *app);
}
