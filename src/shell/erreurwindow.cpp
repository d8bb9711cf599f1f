#include "erreurwindow.h"
#include "placement.h"
#include "interaction.h"
#include "ressources.h"
#include "routines_textes.h"
#include "sons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QMargins>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QTextBoundaryFinder>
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

// What takes the keyboard in the place of `fenetre`: a question up over it
// (its own sheet, or one holding every window), and one over that one.
// Given to the window itself, the keys would go to a window the question
// holds, which takes none: Escape would no longer answer the question.
QWidget *devantDe(QWidget *fenetre, const QWidget *sauf)
{
    for (int tour = 0; tour < 8; ++tour) {
        QWidget *dessus = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w == sauf || w == fenetre || !w->isVisible() || w->isAncestorOf(fenetre))
                continue;
            const bool sienne = w->windowModality() == Qt::WindowModal && w->parentWidget()
                                && w->parentWidget()->window() == fenetre;
            if (sienne || (w->windowModality() == Qt::ApplicationModal && !dessus))
                dessus = w;
            if (sienne)
                break;
        }
        if (!dessus)
            return fenetre;
        fenetre = dessus;
    }
    return fenetre;
}

// A window held by a message or a question never keeps the keyboard: given
// it all the same (the window manager handing the focus on as the about
// window closes, a click on the window), the keys would be dropped, and
// Escape or Return would answer nothing. What holds it takes it instead.
void gardeLeClavierDevant()
{
    static bool installe = false;
    if (installe || !qApp)
        return;
    installe = true;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, qApp, [](QWindow *active) {
        if (!active)
            return;
        QWidget *fenetre = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() == active)
                fenetre = w;
        if (!fenetre)
            return;
        // The message up holds its window and that window's own windows (a
        // question there, shown before it), or every window.
        QWidget *devant = fenetre;
        if (ErreurWindow::existe() && ErreurWindow::instance()->isVisible() && fenetre != ErreurWindow::instance()) {
            QWidget *message = ErreurWindow::instance();
            QWidget *sous = message->parentWidget() ? message->parentWidget()->window() : nullptr;
            if (!sous || fenetre == sous || (fenetre->parentWidget() && fenetre->parentWidget()->window() == sous))
                devant = message;
        }
        if (devant == fenetre && fenetre->windowModality() == Qt::NonModal)
            devant = devantDe(fenetre, nullptr);
        if (devant == fenetre)
            return;
        QTimer::singleShot(0, devant, [devant, f = QPointer<QWidget>(fenetre)] {
            if (!devant->isVisible() || !f || QGuiApplication::focusWindow() != f->windowHandle())
                return;
            if (QWindow *w = devant->windowHandle())
                w->requestActivate();
        });
    });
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
    // Once the questions the launch's accounts put from the event loop
    // (their automatic operations) are up: those held then come in front
    // of them, never behind.
    // Held until then: a message given meanwhile comes after them.
    QCoreApplication *app = QCoreApplication::instance();
    if (retenues() == 1 && app && !QCoreApplication::closingDown()) {
        QTimer::singleShot(0, app, [] {
            if (--retenues() == 0)
                ErreurWindow::apresMessage();
        });
        return;
    }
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

void ErreurWindow::retireMessagesDe(QWidget *fenetre)
{
    if (!fenetre)
        return;
    fenetre = fenetre->window();
    attente().removeIf([fenetre](const Message &m) { return m.fenetre == fenetre; });
    if (!existe())
        return;
    ErreurWindow *w = instance();
    if (!w->m_leve || (w->m_courant.fenetre != fenetre && w->parentWidget() != fenetre))
        return;
    // Taken down quietly: the sheet hidden with its window would otherwise
    // come back in front of every window, and those waiting would go too.
    w->m_changement = true;
    w->hide();
    if (w->parentWidget())
        w->setParent(nullptr, w->windowFlags());
    w->m_changement = false;
    w->m_leve = false;
    w->suitFenetre(nullptr);
}

void ErreurWindow::reprend() { apresMessage(); }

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
    // Given while the person types in a window of its window's own (its
    // entry window): the keyboard goes back there once it is read.
    QWidget *actif = QApplication::activeWindow();
    m_rendA = fenetre && actif && actif != this && actif != fenetre && actif->parentWidget()
                      && actif->parentWidget()->window() == fenetre
                  ? actif
                  : nullptr;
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
        suite->m_rendA = m_rendA;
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
    // Sized for the screen it comes up on.
    dimensionne(dessus && dessus->isVisible() ? dessus : this);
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
    // OK keeps the arrows for itself, doing nothing with them.
    if (objet == m_ok && e->type() == QEvent::KeyPress && defileAuClavier(static_cast<QKeyEvent *>(e)))
        return true;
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
// The message's size as the window was drawn: room for four lines.
constexpr int kHauteurMessage = 68;
constexpr int kLargeurMessage = 354;

// Where a message's lines may end. A unit is kept on one line when it fits
// one; a longer one is broken between its pieces. A file's name in
// guillemets (« /a/b/c.tra ») is one unit whose pieces end at its slashes,
// never at the first one, nor at its spaces: a path is read whole, and its
// guillemets stay with it. A space between units goes with the break.
struct Unite {
    QStringList morceaux;
};

bool ponctuationSeule(const QString &mot)
{
    return !mot.isEmpty() && std::all_of(mot.cbegin(), mot.cend(), [](QChar c) {
        return c == u':' || c == u';' || c == u'!' || c == u'?' || c == u'»' || c == u'.' || c == u',';
    });
}

QList<Unite> unites(const QString &paragraphe)
{
    QList<Unite> l;
    const QStringList mots = paragraphe.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < mots.size(); ++i) {
        const QString &mot = mots.at(i);
        // French punctuation after its space (" :", " »") stays with the
        // word before it.
        if (ponctuationSeule(mot) && !l.isEmpty()) {
            l.last().morceaux.last() += u' ' + mot;
            continue;
        }
        qsizetype fin = -1;
        if (mot == QStringLiteral("«"))
            for (qsizetype k = i + 1; k < mots.size() && fin < 0; ++k)
                if (mots.at(k).startsWith(u'»'))
                    fin = k;
        if (fin < 0) {
            l.append(Unite{{mot}});
            continue;
        }
        // The name, its guillemets and what follows the closing one.
        const QString nom = mots.mid(i, fin - i + 1).join(u' ');
        Unite u;
        const qsizetype debut = 2; // after "« "
        qsizetype depuis = 0;
        for (qsizetype c = debut + 1; c < nom.size(); ++c)
            if (nom.at(c - 1) == u'/' && c - 1 > debut && c < nom.size() - 1) {
                u.morceaux << nom.mid(depuis, c - depuis);
                depuis = c;
            }
        u.morceaux << nom.mid(depuis);
        l.append(u);
        i = fin;
    }
    return l;
}

// `mot` in the pieces a line may end between: its characters, except that
// an opening "« " goes with the character after it and a closing " »" (its
// punctuation with it) with the one before it.
QStringList insecables(const QString &mot)
{
    const qsizetype ouvre = mot.startsWith(QStringLiteral("« ")) ? 2 : 0;
    qsizetype ferme = mot.size();
    if (const qsizetype espace = mot.lastIndexOf(u' '); espace > ouvre && ponctuationSeule(mot.mid(espace + 1)))
        ferme = espace;
    QStringList l;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, mot);
    qsizetype de = 0;
    for (qsizetype a = graphemes.toNextBoundary(); a > 0 && a < mot.size(); a = graphemes.toNextBoundary()) {
        if (a <= ouvre || a >= ferme)
            continue;
        l << mot.mid(de, a - de);
        de = a;
    }
    l << mot.mid(de);
    return l;
}

// The message shown in lines that fit the width, every piece of it whole
// where it fits a line (the window is made wide enough for its widest
// piece, see largeurVoulue): a piece wider than the screen allows is cut
// between two characters as a last resort, never clipped.
QStringList lignesDuMessage(const QString &texte, const QFontMetrics &fm, int largeur)
{
    QStringList lignes;
    const auto tient = [&fm, largeur](const QString &s) { return fm.horizontalAdvance(s) <= largeur; };
    for (const QString &paragraphe : texte.split(u'\n')) {
        QString ligne;
        const auto pose = [&](const QString &morceau, const QString &avant) {
            if (tient(ligne + avant + morceau)) {
                ligne += avant + morceau;
                return;
            }
            if (!ligne.isEmpty())
                lignes << std::exchange(ligne, QString());
            if (tient(morceau)) {
                ligne = morceau;
                return;
            }
            // Wider than the screen allows: at its own spaces, then between
            // two characters. A guillemet stays with the name it opens or
            // closes, and French punctuation after its space with what it
            // follows: the name breaks inside itself, never away from them.
            QStringList mots;
            for (const QString &mot : morceau.split(u' ', Qt::SkipEmptyParts)) {
                if (!mots.isEmpty() && (mots.last() == QStringLiteral("«") || ponctuationSeule(mot)))
                    mots.last() += u' ' + mot;
                else
                    mots << mot;
            }
            for (qsizetype k = 0; k < mots.size(); ++k) {
                const QString &mot = mots.at(k);
                if (k > 0 && tient(ligne + u' ' + mot)) {
                    ligne += u' ' + mot;
                    continue;
                }
                if (!ligne.isEmpty())
                    lignes << std::exchange(ligne, QString());
                // Each line the most of its pieces that fit, found by halves:
                // one piece at a time, each measured with the line before
                // it, took seconds for paths of kilobytes.
                QList<qsizetype> fins;
                for (const QString &g : insecables(mot))
                    fins << (fins.isEmpty() ? 0 : fins.last()) + g.size();
                qsizetype de = 0; // in `mot`
                for (qsizetype i = 0; i < fins.size();) {
                    qsizetype bas = i, haut = fins.size();
                    while (bas < haut) {
                        const qsizetype milieu = (bas + haut + 1) / 2;
                        if (tient(ligne + mot.mid(de, fins.at(milieu - 1) - de)))
                            bas = milieu;
                        else
                            haut = milieu - 1;
                    }
                    if (bas == i && !ligne.isEmpty()) {
                        lignes << std::exchange(ligne, QString());
                        continue;
                    }
                    // A piece wider than a line alone: on a line of its own.
                    bas = qMax(bas, i + 1);
                    ligne += mot.mid(de, fins.at(bas - 1) - de);
                    de = fins.at(bas - 1);
                    i = bas;
                    if (i < fins.size())
                        lignes << std::exchange(ligne, QString());
                }
            }
        };
        for (const Unite &u : unites(paragraphe)) {
            const QString avant = ligne.isEmpty() ? QString() : QStringLiteral(" ");
            const QString entiere = u.morceaux.join(QString());
            if (tient(ligne + avant + entiere) || tient(entiere)) {
                pose(entiere, avant);
                continue;
            }
            for (qsizetype m = 0; m < u.morceaux.size(); ++m)
                pose(u.morceaux.at(m), m == 0 && !ligne.isEmpty() ? QStringLiteral(" ") : QString());
        }
        lignes << ligne;
    }
    return lignes;
}

// The message's text, drawn in the lines above, each centred. text() is the
// message as given.
class TexteMessage : public QLabel
{
public:
    using QLabel::QLabel;

    // The width the message is drawn in: the drawn one, or that of its
    // widest piece, up to `plafond`.
    int largeurVoulue(int plafond) const
    {
        int large = kLargeurMessage;
        for (const QString &paragraphe : text().split(u'\n'))
            for (const Unite &u : unites(paragraphe))
                for (const QString &m : u.morceaux)
                    large = qMax(large, fontMetrics().horizontalAdvance(m) + 1);
        return qMin(large, qMax(kLargeurMessage, plafond));
    }
    int heightForWidth(int largeur) const override
    {
        return int(lignes(largeur).size()) * fontMetrics().lineSpacing();
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        const QStringList &l = lignes(width());
        const int pas = fontMetrics().lineSpacing();
        int y = qMax(0, (height() - int(l.size()) * pas) / 2);
        // Only the lines in view: a scrolled text of hundreds of lines.
        for (const QString &ligne : l) {
            if (y + pas > e->rect().top() && y <= e->rect().bottom())
                style()->drawItemText(&p, QRect(0, y, width(), pas), Qt::AlignHCenter | Qt::AlignTop, palette(),
                                      isEnabled(), ligne, foregroundRole());
            y += pas;
        }
    }

private:
    // Laid out once for a text, a font and a width (each paint of a long
    // text being scrolled would lay it out again); two widths kept, as the
    // window is sized without a scroll bar, then with one.
    const QStringList &lignes(int largeur) const
    {
        if (text() != m_texte || font() != m_police) {
            m_parLargeur.clear();
            m_texte = text();
            m_police = font();
        }
        if (!m_parLargeur.contains(largeur)) {
            if (m_parLargeur.size() >= 2)
                m_parLargeur.clear();
            m_parLargeur.insert(largeur, lignesDuMessage(text(), fontMetrics(), largeur));
        }
        return *m_parLargeur.constFind(largeur);
    }
    mutable QHash<int, QStringList> m_parLargeur;
    mutable QString m_texte;
    mutable QFont m_police;
};
} // namespace

ErreurWindow::ErreurWindow()
    : QDialog(nullptr, Qt::Sheet | Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ErreurWindow"));
    setWindowTitle(QString());
    gardeLeClavierDevant();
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

    // The text in a view of its own, scrolled when the screen cannot hold
    // it whole; drawn as before where it can, no frame, no bar.
    m_defile = new QScrollArea(this);
    m_defile->setObjectName(QStringLiteral("DefilementMessage"));
    m_defile->setFrameShape(QFrame::NoFrame);
    m_defile->setFocusPolicy(Qt::NoFocus);
    m_defile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_defile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_defile->setWidgetResizable(false);
    m_defile->setGeometry(74, 34, kLargeurMessage, kHauteurMessage);
    m_message = new TexteMessage(QStringLiteral("Erreur"));
    m_message->setObjectName(QStringLiteral("STerreur"));
    m_message->setGeometry(0, 0, kLargeurMessage, kHauteurMessage);
    m_defile->setWidget(m_message);
    m_defile->viewport()->setAutoFillBackground(false);
    m_message->setAlignment(Qt::AlignCenter);
    // A file's name is shown as it is spelled, never as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::NoTextInteraction);
    // On the theme's own background, in the theme's text colour: black would
    // vanish under a dark theme.
    m_message->setStyleSheet(QStringLiteral("background: transparent;"));
    m_message->setAutoFillBackground(false);

    m_icone = new QLabel(this);
    m_icone->setObjectName(QStringLiteral("Canvas1"));
    m_icone->setGeometry(7, 12, 55, 53);
    m_icone->setFocusPolicy(Qt::NoFocus);
    m_icone->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_icone->setPixmap(Ressources::Piggy_small());

    m_ok->installEventFilter(this);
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
    m_defile->verticalScrollBar()->setValue(0);
    dimensionne(parentWidget() ? parentWidget() : this);
}

void ErreurWindow::dimensionne(QWidget *sur)
{
    // A long message (a file's whole path, two of them) makes the window
    // taller, never cut: the drawn size is the least it takes. A name wider
    // than a line (a long one without spaces, a path's folder) makes it
    // wider, as far as the screen allows. Taller than the screen's available
    // area holds with the frame, the text scrolls: the window, OK with it,
    // stays on the screen (a path shortened to fit could no longer be found).
    QScreen *ecran = sur->screen() ? sur->screen() : QGuiApplication::primaryScreen();
    const QRect zone = ecran ? ecran->availableGeometry() : QRect();
    const QMargins cadre = Placement::margesDuCadre(this);
    const int bords = 502 - kLargeurMessage;
    auto *texte = static_cast<TexteMessage *>(m_message);
    const auto largeurPour = [&](int barre) {
        return texte->largeurVoulue(zone.isEmpty() ? kLargeurMessage : zone.width() - bords - 40 - barre);
    };
    int barre = 0;
    int largeur = largeurPour(barre);
    int hauteur = qMax(kHauteurMessage, texte->heightForWidth(largeur));
    // The most the text may take for the window, OK and the frame to fit.
    const int plafond =
        zone.isEmpty() ? hauteur : zone.height() - cadre.top() - cadre.bottom() - (144 - kHauteurMessage);
    if (hauteur > plafond) {
        barre = m_defile->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_defile);
        largeur = largeurPour(barre);
        hauteur = qMax(kHauteurMessage, texte->heightForWidth(largeur));
    }
    const int visible = qMin(hauteur, qMax(plafond, 2 * texte->fontMetrics().lineSpacing()));
    m_defile->setVerticalScrollBarPolicy(barre > 0 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_message->resize(largeur, hauteur);
    m_defile->setGeometry(74, 34, largeur + barre, visible);
    const int plus = visible - kHauteurMessage;
    const int large = largeur + barre - kLargeurMessage;
    m_ok->move(413 + large, 109 + plus);
    setFixedSize(502 + large, 144 + plus);
}

bool ErreurWindow::defileAuClavier(const QKeyEvent *e)
{
    QScrollBar *barre = m_defile->verticalScrollBar();
    if (m_defile->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOn
        || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_PageUp: barre->triggerAction(QAbstractSlider::SliderPageStepSub); return true;
    case Qt::Key_PageDown: barre->triggerAction(QAbstractSlider::SliderPageStepAdd); return true;
    case Qt::Key_Up: barre->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Down: barre->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Home: barre->triggerAction(QAbstractSlider::SliderToMinimum); return true;
    case Qt::Key_End: barre->triggerAction(QAbstractSlider::SliderToMaximum); return true;
    default: return false;
    }
}

void ErreurWindow::keyPressEvent(QKeyEvent *e)
{
    if (defileAuClavier(e))
        return;
    QDialog::keyPressEvent(e);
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
    // Where the person was typing when it came: the window's own entry
    // window.
    if (m_rendA && m_rendA->isVisible() && fenetre && m_rendA->parentWidget()
        && m_rendA->parentWidget()->window() == fenetre)
        fenetre = m_rendA;
    if (!fenetre || !fenetre->isVisible())
        return;
    fenetre->raise();
    auto demande = [this](QWidget *f) {
        // A question up over the window takes the keyboard in its place.
        QWidget *cible = devantDe(f, this);
        if (cible != f)
            cible->raise();
        if (QWindow *w = cible->windowHandle())
            w->requestActivate();
        else
            cible->activateWindow();
    };
    demande(fenetre);
    // Once more when the message is down, for a manager that gave the focus
    // elsewhere meanwhile; not over a message come up since.
    QTimer::singleShot(0, fenetre, [f = QPointer<QWidget>(fenetre), demande] {
        if (f && f->isVisible() && !(existe() && instance()->m_leve))
            demande(f);
    });
}
