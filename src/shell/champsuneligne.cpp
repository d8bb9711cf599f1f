#include "champsuneligne.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {

bool finDeLigne(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

bool aUneFinDeLigne(const QString &texte) { return std::any_of(texte.begin(), texte.end(), finDeLigne); }

// Qt's own paste is a step of its own in the field's undo, but an insert()
// joins the characters typed just before it: one Ctrl+Z would take them
// away with the paste. Moving the cursor closes the step being typed, as
// Qt's paste does; the cursor and the selection are then put back as they
// were.
void separeAnnulation(QLineEdit *champ)
{
    const int curseur = champ->cursorPosition();
    const bool selection = champ->hasSelectedText();
    const int debut = champ->selectionStart();
    const int longueur = int(champ->selectedText().size());
    if (curseur > 0)
        champ->setCursorPosition(curseur - 1);
    else if (curseur < champ->text().size())
        champ->setCursorPosition(curseur + 1);
    champ->setCursorPosition(curseur);
    if (selection) {
        // The cursor stays at the end of the selection it stood at.
        if (curseur == debut)
            champ->setSelection(debut + longueur, -longueur);
        else
            champ->setSelection(debut, longueur);
    }
}

// Pastes that clipboard's text as one line, as Qt's own paste does (over the
// selection, through the field's validator and maximum length, with
// textEdited). False, and nothing done, for a text that is one line already:
// Qt pastes it itself.
bool colleUneLigne(QLineEdit *champ, QClipboard::Mode mode)
{
    const QString texte = QGuiApplication::clipboard()->text(mode);
    if (!aUneFinDeLigne(texte))
        return false;
    // The middle button pastes at the place clicked, not over the selection.
    if (mode == QClipboard::Selection)
        champ->deselect();
    separeAnnulation(champ);
    champ->insert(ChampsUneLigne::texteColle(texte));
    separeAnnulation(champ);
    return true;
}

class CollageSurUneLigne : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::KeyPress:
            return auClavier(objet, static_cast<QKeyEvent *>(e));
        case QEvent::MouseButtonRelease:
            return auBoutonDuMilieu(objet, static_cast<QMouseEvent *>(e));
        case QEvent::Drop:
            return deposee(objet, static_cast<QDropEvent *>(e));
        case QEvent::Show:
            menuDuChamp(objet);
            return false;
        default:
            return false;
        }
    }

private:
    static bool auClavier(QObject *objet, QKeyEvent *e)
    {
        if (!e->matches(QKeySequence::Paste))
            return false;
        auto *champ = qobject_cast<QLineEdit *>(objet);
        // An editable list has the focus for its field and hands it the
        // keys directly, past this filter.
        if (auto *liste = qobject_cast<QComboBox *>(objet); liste && liste->isEditable())
            champ = liste->lineEdit();
        return champ && !champ->isReadOnly() && colleUneLigne(champ, QClipboard::Clipboard);
    }

    // On X11 the middle button pastes the selection where it is released.
    static bool auBoutonDuMilieu(QObject *objet, QMouseEvent *e)
    {
        auto *champ = qobject_cast<QLineEdit *>(objet);
        if (!champ || e->button() != Qt::MiddleButton || champ->isReadOnly()
            || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        return colleUneLigne(champ, QClipboard::Selection);
    }

    // The field takes the drop as always (its place under the mouse, a move
    // within itself), given the text as one line.
    static bool deposee(QObject *objet, QDropEvent *e)
    {
        auto *champ = qobject_cast<QLineEdit *>(objet);
        if (!champ || champ->isReadOnly() || !e->mimeData())
            return false;
        const QString texte = e->mimeData()->text();
        if (!aUneFinDeLigne(texte))
            return false;
        QMimeData uneLigne;
        uneLigne.setText(ChampsUneLigne::texteColle(texte));
        QDropEvent copie(e->position(), e->possibleActions(), &uneLigne, e->buttons(), e->modifiers());
        copie.setDropAction(e->dropAction());
        QCoreApplication::sendEvent(champ, &copie);
        e->setDropAction(copie.dropAction());
        e->setAccepted(copie.isAccepted());
        return true;
    }

    // The field's own menu, as it opens: its "Coller" pastes one line.
    static void menuDuChamp(QObject *objet)
    {
        auto *menu = qobject_cast<QMenu *>(objet);
        auto *champ = menu ? qobject_cast<QLineEdit *>(menu->parentWidget()) : nullptr;
        if (!champ)
            return;
        // Qt ties "Coller" to the field's paste by either form of connection
        // across its versions.
        for (QAction *a : menu->actions())
            if (QObject::disconnect(a, &QAction::triggered, champ, &QLineEdit::paste)
                || QObject::disconnect(a, SIGNAL(triggered()), champ, SLOT(paste())))
                QObject::connect(a, &QAction::triggered, champ, [champ] {
                    if (!colleUneLigne(champ, QClipboard::Clipboard))
                        champ->paste();
                });
    }
};

} // namespace

namespace ChampsUneLigne {

QString texteColle(const QString &texte)
{
    const auto debut = std::find_if_not(texte.begin(), texte.end(), finDeLigne);
    const auto fin = std::find_if(debut, texte.end(), finDeLigne);
    return QString(debut, fin - debut);
}

void installe(QApplication *app) { app->installEventFilter(new CollageSurUneLigne(app)); }

}
