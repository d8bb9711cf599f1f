#pragma once
// What a line edit shows of its text, seen from outside: the place of its
// cursor at each end of the text, as the field lays it out when painted.
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QVariant>

// Types `texte` over the field's whole text, as a person does from the
// keyboard (the field given the focus, its text selected); an empty text
// erases it.
inline void tape(QLineEdit *champ, const QString &texte)
{
    champ->setFocus(Qt::TabFocusReason);
    champ->selectAll();
    if (texte.isEmpty())
        QTest::keyClick(champ, Qt::Key_Backspace);
    else
        QTest::keyClicks(champ, texte);
}

inline int xDuCurseur(QLineEdit *champ, int position)
{
    champ->setCursorPosition(position);
    champ->grab(); // the field scrolls its text as it paints
    return champ->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

// Whether the field shows its whole text: its start does not move when the
// cursor goes to its end, so nothing scrolled out of sight.
inline bool montreToutLeTexte(QLineEdit *champ)
{
    const int garde = champ->cursorPosition();
    const int debut = xDuCurseur(champ, 0);
    const int fin = xDuCurseur(champ, int(champ->text().size()));
    xDuCurseur(champ, garde);
    const int largeur = QFontMetrics(champ->font()).horizontalAdvance(champ->text());
    return qAbs(fin - debut - largeur) <= 1;
}

// Whether the field, as it stands, shows the start of its text: the sign
// and the leading digits of a figure wider than itself.
inline bool montreLeDebut(QLineEdit *champ)
{
    champ->grab();
    if (champ->cursorPosition() == 0)
        return true;
    return montreToutLeTexte(champ);
}
