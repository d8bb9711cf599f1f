#pragma once

class QApplication;
class QString;

// Fields of one line (every line edit, an editable list's own field, those
// of Qt's dialogs too) take a pasted or dropped text as one line.
namespace ChampsUneLigne {
// What such a field receives of a pasted text: its first line, the line ends
// before it skipped. A spreadsheet copies a cell with its line end ("12⏎"),
// which the field would keep, show as a blank and refuse as an amount. Only
// the first line, rather than the lines joined by blanks: a column of cells
// "12⏎34⏎" joined would read as the amount 1 234, a figure nobody copied.
QString texteColle(const QString &texte);

// Installed once, by the application, which owns it; later windows are
// covered too. It takes Ctrl+V and Shift+Insert, the field's own menu's
// "Coller", the middle button's paste of the X selection and a text dropped
// on the field. A text without a line end is pasted by Qt as always.
void installe(QApplication *app);
}
