/*
 * Makes an unmodified Return or Enter click the focused push button, through one application-wide
 * event filter, leaving default, auto-default, disabled, hidden or unfocused buttons to Qt.
 */
#include "clavier.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class RetourSurBouton : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *objet, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *touche = static_cast<QKeyEvent *>(e);
        // Keypad Enter carries KeypadModifier, masked out so it counts as unmodified.
        if ((touche->key() != Qt::Key_Return && touche->key() != Qt::Key_Enter)
            || (touche->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *bouton = qobject_cast<QPushButton *>(objet);
        // A button that takes Return itself (a sheet's) is left to do so.
        if (!bouton || bouton->autoDefault() || bouton->isDefault() || !bouton->hasFocus()
            || !bouton->isEnabled() || !bouton->isVisible())
            return false;
        bouton->click();
        // Consumed, so the window's default button does not also answer.
        return true;
    }
};

} // namespace

namespace Clavier {
void installeRetourSurBouton(QApplication *app)
{
    app->installEventFilter(new RetourSurBouton(app));
}
}
