#include "erreurwindow.h"
#include "placement.h"
#include "interaction.h"
#include "ressources.h"
#include "routines_textes.h"
#include "sons.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {
QPointer<ErreurWindow> &partage()
{
    static QPointer<ErreurWindow> w;
    return w;
}
}

void AfficheErreur(const QString &message, QWidget *parent)
{
    JoueAlerte();
    Interaction::noteErreur(message);
    ErreurWindow::instance()->Initialisation(message);
    ErreurWindow *w = ErreurWindow::instance();
    QWidget *fenetre = parent ? parent->window() : nullptr;
    // Asked over the sheet itself (it was the window in front): the window
    // under it is meant.
    if (fenetre == w)
        fenetre = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    if (w->parentWidget() != fenetre) {
        const bool visible = w->isVisible();
        if (visible)
            w->hide();
        w->setParent(fenetre, w->windowFlags());
    }
    w->setWindowModality(fenetre ? Qt::WindowModal : Qt::ApplicationModal);
    if (fenetre) {
        const QRect r = fenetre->frameGeometry();
        Placement::deplace(w, QPoint(r.x() + (r.width() - w->width()) / 2, r.y() + 30));
    }
    w->show();
    w->raise();
    w->activateWindow();
}

void RendErreur(QWidget *dialogue)
{
    if (!ErreurWindow::existe() || ErreurWindow::instance()->parentWidget() != dialogue)
        return;
    // Belonging to no window until the next message (as at its creation):
    // the dialog's own window may be going too.
    ErreurWindow *w = ErreurWindow::instance();
    w->hide();
    w->setParent(nullptr, w->windowFlags());
}

bool ErreurWindow::existe() { return !partage().isNull(); }

ErreurWindow *ErreurWindow::instance()
{
    if (partage().isNull())
        partage() = new ErreurWindow;
    return partage();
}

ErreurWindow::ErreurWindow()
    : QDialog(nullptr, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ErreurWindow"));
    setWindowTitle(QString());
    // The layout was drawn for a 12-pixel system font.
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(502, 144);
    setSizeGripEnabled(false);

    m_ok = new QPushButton(routines::bOK(), this);
    m_ok->setObjectName(QStringLiteral("PushButton1"));
    m_ok->setGeometry(413, 109, 69, 20);
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &ErreurWindow::PushButton1_Action);

    m_message = new QLabel(QStringLiteral("Erreur"), this);
    m_message->setObjectName(QStringLiteral("STerreur"));
    m_message->setGeometry(74, 34, 354, 68);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::NoTextInteraction);
    // On the theme's own background, in the theme's text colour: black would
    // vanish under a dark theme.
    m_message->setStyleSheet(QStringLiteral("background: transparent;"));

    m_icone = new QLabel(this);
    m_icone->setObjectName(QStringLiteral("Canvas1"));
    m_icone->setGeometry(7, 12, 55, 53);
    m_icone->setFocusPolicy(Qt::NoFocus);
    m_icone->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_icone->setPixmap(Ressources::Piggy_small());

    m_ok->setFocus();
}

void ErreurWindow::Initialisation(const QString &message)
{
    // A figure is never cut at a line's end: the spaces between its groups
    // of digits ("99 999 999,99" in a text, or in a translation of it) are
    // shown as no-break spaces.
    QString texte = message;
    for (qsizetype i = 1; i + 1 < texte.size(); ++i)
        if (texte.at(i) == u' ' && texte.at(i - 1).isDigit() && texte.at(i + 1).isDigit())
            texte[i] = QChar(0x202F);
    m_message->setText(texte);
}

void ErreurWindow::PushButton1_Action()
{
    rendLeClavier();
    hide();
}

void ErreurWindow::reject()
{
    rendLeClavier();
    QDialog::reject();
}

void ErreurWindow::rendLeClavier()
{
    // The message is about the window whose OK was refused: the keyboard
    // goes back to it, its fields as they were left, for the correction.
    // Left to the window manager, the window behind it would take the keys.
    // Asked while the message is still up, so that the manager, which takes
    // the request of the window in front, has nothing to hand on when it
    // goes; asked of the window itself, as QWidget::activateWindow() asks
    // nothing while the message still counts as that window's focus.
    QWidget *fenetre = parentWidget() ? parentWidget()->window() : nullptr;
    if (!fenetre || !fenetre->isVisible())
        return;
    fenetre->raise();
    auto demande = [](QWidget *f) {
        if (QWindow *w = f->windowHandle())
            w->requestActivate();
        else
            f->activateWindow();
    };
    demande(fenetre);
    // Once more when the message is down, for a manager that gave the focus
    // elsewhere meanwhile.
    QTimer::singleShot(0, fenetre, [f = QPointer<QWidget>(fenetre), demande] {
        if (f && f->isVisible())
            demande(f);
    });
}
