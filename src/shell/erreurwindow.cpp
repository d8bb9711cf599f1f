#include "erreurwindow.h"
#include "placement.h"
#include "interaction.h"
#include "ressources.h"
#include "routines_textes.h"
#include "sons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QHideEvent>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {
QPointer<ErreurWindow> &partage()
{
    static QPointer<ErreurWindow> w;
    return w;
}

int &retenues()
{
    static int n = 0;
    return n;
}

std::vector<std::function<void()>> &quandLu()
{
    static std::vector<std::function<void()>> l;
    return l;
}
} // namespace

void AfficheErreur(const QString &message, QWidget *parent)
{
    Interaction::noteErreur(message);
    ErreurWindow *w = ErreurWindow::instance();
    ErreurWindow::Message m{message, parent ? parent->window() : nullptr, nullptr};
    // Asked over the sheet itself (it was the window in front): the window
    // under it is meant.
    if (m.fenetre == w) {
        m.fenetre = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        m.retour = w->m_retour;
    }
    if (!m.fenetre && !m.retour) {
        QWidget *actif = QApplication::activeWindow();
        m.retour = actif == w ? w->m_retour.data() : actif;
    }
    QList<ErreurWindow::Message> &attente = ErreurWindow::attente();
    if (retenues() == 0 && !w->m_leve) {
        w->montre(m);
        return;
    }
    // Said already and not read yet: once is enough.
    const auto meme = [&m](const ErreurWindow::Message &a) { return a.texte == m.texte && a.fenetre == m.fenetre; };
    if ((w->m_leve && meme(w->m_courant)) || std::any_of(attente.cbegin(), attente.cend(), meme))
        return;
    // About another window while the one up is a window's sheet that the
    // person is not reading, the keyboard neither on it nor on its window
    // (working in another window, a name refused in its file dialog): it
    // comes up at once, where it is looked for, and the other comes back
    // once it is read.
    QWidget *dessous = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    QWidget *actif = QApplication::activeWindow();
    if (retenues() == 0 && w->m_leve && dessous && m.fenetre && m.fenetre != dessous && m.fenetre->isVisible()
        && actif != w && actif != dessous) {
        attente.prepend(w->m_courant);
        w->montre(m);
        return;
    }
    attente.append(m);
}

void RendErreur(QWidget *dialogue)
{
    // Those waiting for the dialog go to the window under it.
    QWidget *dessous = dialogue->parentWidget() ? dialogue->parentWidget()->window() : nullptr;
    for (ErreurWindow::Message &m : ErreurWindow::attente())
        if (m.fenetre == dialogue)
            m.fenetre = dessous;
    if (!ErreurWindow::existe() || ErreurWindow::instance()->parentWidget() != dialogue)
        return;
    // Belonging to no window until the next message (as at its creation):
    // the dialog's own window may be going too.
    ErreurWindow *w = ErreurWindow::instance();
    w->m_changement = true;
    w->hide();
    w->setParent(nullptr, w->windowFlags());
    w->m_changement = false;
    w->m_leve = false;
    w->suitFenetre(nullptr);
    QTimer::singleShot(0, w, [] { ErreurWindow::apresMessage(); });
}

ErreursRetenues::ErreursRetenues() { ++retenues(); }

bool ErreursRetenues::enCours() { return retenues() > 0; }

ErreursRetenues::~ErreursRetenues()
{
    if (--retenues() == 0)
        ErreurWindow::apresMessage();
}

void ErreursRetenues::devant(QWidget *fenetre)
{
    for (ErreurWindow::Message &m : ErreurWindow::attente())
        if (!m.fenetre)
            m.retour = fenetre;
}

QList<ErreurWindow::Message> &ErreurWindow::attente()
{
    static QList<Message> l;
    return l;
}

void ErreurWindow::apresMessage()
{
    if (retenues() > 0 || (existe() && instance()->m_leve))
        return;
    if (!attente().isEmpty()) {
        instance()->suivante();
        return;
    }
    for (std::function<void()> &action : std::exchange(quandLu(), {}))
        action();
}

void ErreurWindow::quandToutLu(std::function<void()> action)
{
    quandLu().push_back(std::move(action));
    apresMessage();
}

void ErreurWindow::retireTout()
{
    attente().clear();
    if (existe() && instance()->isVisible())
        instance()->hide();
    if (existe())
        instance()->m_leve = false;
}

void ErreurWindow::montre(const Message &m)
{
    m_courant = m;
    m_leve = true;
    // Once for each message, even when it comes back after another.
    if (!m.entendu)
        JoueAlerte();
    m_courant.entendu = true;
    Initialisation(m.texte);
    // A window hidden since (the menu window once an account opened) holds
    // no sheet: the message comes in front of every window instead.
    QWidget *fenetre = m.fenetre && m.fenetre->isVisible() ? m.fenetre.data() : nullptr;
    m_retour = fenetre ? nullptr : m.retour.data();
    if (!fenetre && !m_retour && m.fenetre) {
        QWidget *actif = QApplication::activeWindow();
        m_retour = actif == this ? nullptr : actif;
    }
    const bool ailleurs =
        parentWidget() != fenetre || windowModality() != (fenetre ? Qt::WindowModal : Qt::ApplicationModal);
    if (ailleurs && isVisible()) {
        // Taken from one window to another while up: a sheet of its own
        // there. The same one hidden and shown again would keep the
        // keyboard, as far as the system knows, without the program
        // knowing it has it.
        auto *suite = new ErreurWindow;
        partage() = suite;
        suite->m_retour = m_retour;
        m_changement = true;
        m_leve = false;
        suitFenetre(nullptr);
        hide();
        deleteLater();
        suite->montre(m_courant);
        return;
    }
    if (ailleurs) {
        m_changement = true;
        if (parentWidget() != fenetre)
            setParent(fenetre, windowFlags());
        m_changement = false;
    }
    suitFenetre(fenetre);
    setWindowModality(fenetre ? Qt::WindowModal : Qt::ApplicationModal);
    // From one modal kind to the other the widget does not tell its system
    // window, which would go on holding every window after a message about
    // no window.
    if (QWindow *w = windowHandle())
        w->setModality(windowModality());
    QWidget *dessus = fenetre ? fenetre : m_retour.data();
    if (dessus && dessus->isVisible()) {
        const QRect r = dessus->frameGeometry();
        Placement::deplace(this, QPoint(r.x() + (r.width() - width()) / 2, r.y() + 30));
    }
    show();
    raise();
    activateWindow();
}

void ErreurWindow::suivante()
{
    const Message m = attente().takeFirst();
    montre(m);
}

void ErreurWindow::suitFenetre(QWidget *fenetre)
{
    if (m_suivie == fenetre)
        return;
    if (m_suivie)
        m_suivie->removeEventFilter(this);
    m_suivie = fenetre;
    if (fenetre)
        fenetre->installEventFilter(this);
}

bool ErreurWindow::eventFilter(QObject *objet, QEvent *e)
{
    // The window under the sheet hidden by the program while its message is
    // unread: the message comes up again in front of every window.
    if (objet == m_suivie && e->type() == QEvent::Hide && !e->spontaneous() && m_leve) {
        QTimer::singleShot(0, this, [this, f = m_suivie] {
            if (m_leve && f && !f->isVisible() && parentWidget() == f) {
                const Message m = m_courant;
                montre(m);
            }
        });
    }
    return QDialog::eventFilter(objet, e);
}

ErreurWindow::~ErreurWindow()
{
    // Gone with the window it was over: the messages waiting still come up.
    if (!attente().isEmpty() || !quandLu().empty())
        if (QCoreApplication *app = QCoreApplication::instance(); app && !QCoreApplication::closingDown())
            QTimer::singleShot(0, app, [] { apresMessage(); });
}

bool ErreurWindow::existe() { return !partage().isNull(); }

ErreurWindow *ErreurWindow::instance()
{
    if (partage().isNull())
        partage() = new ErreurWindow;
    return partage();
}

namespace {
// The message's height as the window was drawn: room for four lines.
constexpr int kHauteurMessage = 68;
} // namespace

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
    m_message->setGeometry(74, 34, 354, kHauteurMessage);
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
    // A long message (a file's whole path, two of them) makes the window
    // taller, never cut: the drawn size is the least it takes.
    const int hauteur = qMax(kHauteurMessage, m_message->heightForWidth(m_message->width()));
    const int plus = hauteur - kHauteurMessage;
    m_message->setGeometry(74, 34, 354, hauteur);
    m_ok->move(413, 109 + plus);
    setFixedSize(502, 144 + plus);
}

void ErreurWindow::PushButton1_Action() { lu(false); }

void ErreurWindow::reject() { lu(true); }

void ErreurWindow::lu(bool parEchappement)
{
    if (!attente().isEmpty() && retenues() == 0) {
        suivante();
        return;
    }
    rendLeClavier();
    // Those held come up when the launch holding them is over.
    m_changement = !attente().isEmpty();
    m_leve = false;
    if (parEchappement)
        QDialog::reject();
    else
        hide();
    m_changement = false;
}

void ErreurWindow::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    // Hidden with its window, or by the window manager: still to be read.
    if (m_changement || e->spontaneous() || !testAttribute(Qt::WA_WState_Hidden))
        return;
    // Taken down by the program (the quit, a test): those waiting go too.
    attente().clear();
    m_leve = false;
    suitFenetre(nullptr);
    QTimer::singleShot(0, this, [] { apresMessage(); });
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
    QWidget *fenetre = parentWidget() ? parentWidget()->window() : m_retour.data();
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
    // elsewhere meanwhile; not over a message come up since.
    QTimer::singleShot(0, fenetre, [f = QPointer<QWidget>(fenetre), demande] {
        if (f && f->isVisible() && !(existe() && instance()->m_leve))
            demande(f);
    });
}
