/*
 * Gives every described item one shared QAction, owned by a single Menu parented to the
 * application, and builds the per-window bars from those actions. Windows, and the application
 * with a null owner, keep their handlers and enabling steps in Inscrit records. metAJour resets
 * each item from its autoEnable flag, then runs the application's step, then the steps along the
 * chain from the served window to the front one. choisit and the actions' triggered signals route
 * a choice through the same chain, then to the application. sert links a floating window to the
 * window it serves and gives it the actions that carry shortcuts. The application-wide event
 * filter and focus changes keep enabling current.
 */
#include "menu.h"
#include "mmenu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {
using E = Menu::Element;

// Whether a modal window (a sheet on w, or an application-modal one) holds w:
// w then cannot be in front, so a floating window may not act for it either
// (a save started from there while w's save question is open would nest).
bool bloquee(const QWidget *w)
{
    // A visible modal window other than w holds w in two cases. An application-modal window holds
    // every window. A window-modal one holds w when one of its ancestors belongs to w's window.
    const QList<QWidget *> fenetres = QApplication::topLevelWidgets();
    for (const QWidget *t : fenetres) {
        if (t == w || !t->isVisible() || !t->isModal())
            continue;
        if (t->windowModality() == Qt::ApplicationModal)
            return true;
        for (const QWidget *p = t->parentWidget(); p; p = p->parentWidget())
            if (p->window() == w)
                return true;
    }
    return false;
}
}

const QList<Menu::Element> &Menu::description()
{
    // Order matters: construitBarre files each item under the last Entree before it. autoEnable is
    // the state each item is reset to before any step runs. Entries whose texte is nullptr get an
    // empty caption and show no menu in the bar.
    static const QList<Element> d{
        {"Tresoria", nullptr, Entree, nullptr, "", false},
        {"Fichier", nullptr, Entree, mMenu::mFichier, "", false},
        {"FileNew", "Fichier", Simple, mMenu::mNouveau, "Cmd+N", false},
        {"FileOuvrir", "Fichier", Simple, mMenu::mOuvrir, "Cmd+O", false},
        {"FileFermer", "Fichier", Simple, mMenu::mFermer, "Cmd+W", true},
        {"UntitledSeparator", "Fichier", Separateur, nullptr, "", true},
        {"FileImport", "Fichier", Simple, mMenu::mImporter, "", false},
        {"FileExporter", "Fichier", Simple, mMenu::mExporter, "", false},
        {"FileSave", "Fichier", Simple, mMenu::mSauvegarder, "Cmd+S", false},
        {"SaveAs", "Fichier", Simple, mMenu::mSauvegarderSous, "", false},
        {"UntitledItem1", "Fichier", Separateur, nullptr, "", true},
        {"FilePrintSetup", "Fichier", Simple, mMenu::mFormatImpression, "", true},
        {"FilePrint", "Fichier", Simple, mMenu::mImprimer, "Cmd+P", false},
        {"FilePrintSelect", "Fichier", Simple, mMenu::mImprimerSelect, "", false},
        {"FileQuit", "Fichier", Quitter, mMenu::mQuitter, "Cmd+Q", true},
        {"UntitledMenu8", "Fichier", Vide, nullptr, "", true},
        {"Edition", nullptr, Entree, mMenu::mEdition, "", false},
        {"EditUndo", "Edition", Simple, mMenu::mAnnuler, "Cmd+Z", false},
        {"UntitledMenu4", "Edition", Separateur, nullptr, "", false},
        {"EditCut", "Edition", Simple, mMenu::mCouper, "Cmd+X", false},
        {"EditCopy", "Edition", Simple, mMenu::mCopier, "Cmd+C", false},
        {"EditPaste", "Edition", Simple, mMenu::mColler, "Cmd+V", false},
        {"EditClear", "Edition", Simple, mMenu::mEffacer, "", false},
        {"UntitledMenu3", "Edition", Separateur, nullptr, "", false},
        {"EditionChercher", "Edition", Simple, mMenu::mChercher, "Cmd+F", false},
        {"EditionChercherencore", "Edition", Simple, mMenu::mChercherEncore, "Cmd+G", false},
        {"UntitledMenu7", "Edition", Vide, nullptr, "", false},
        {"Calcul", nullptr, Entree, mMenu::mCalcul, "", false},
        {"CalculSoldeBanque", "Calcul", Simple, mMenu::mSoldeBanque, "", false},
        {"CalculSoldes", "Calcul", Simple, mMenu::mSoldeProgressif, "", false},
        {"UntitledMenu1", "Calcul", Separateur, nullptr, "", false},
        {"CalculBudget", "Calcul", Simple, mMenu::mBudget, "", true},
        {"CalculStatistiques", "Calcul", Simple, mMenu::mStatistiques, "", false},
        {"UntitledMenu6", "Calcul", Vide, nullptr, "", false},
        {"Options", nullptr, Entree, mMenu::mOptions, "", false},
        {"OpAutoMois", "Options", Simple, mMenu::mOperationsAutoMensuelles, "", false},
        {"OpAutoAnnee", "Options", Simple, mMenu::mOperationsAutoAnnuelles, "", false},
        {"OptPrefs", "Options", Reglages, mMenu::mPreferences, "", false},
        {"UntitledMenu5", "Options", Vide, nullptr, "", false},
        {"apropostresoria", "Options", APropos, mMenu::mApropos, "", false},
        {"UntitledMenu2", "Options", APropos, nullptr, "", false},
        {"UntitledMenu0", nullptr, Entree, nullptr, "", false},
    };
    return d;
}

QKeySequence Menu::raccourci(const char *texte)
{
    const QString t = QString::fromLatin1(texte);
    // Only "Cmd+" followed by exactly one character gives a shortcut; "" gives an empty sequence.
    // "Cmd+n" is uppercased to 'N', whose code is Qt::Key_N.
    if (!t.startsWith(QLatin1String("Cmd+")) || t.size() != 5)
        return QKeySequence();
    // Qt's Ctrl is the command key on macOS and Control elsewhere.
    return QKeySequence(QKeyCombination(Qt::CTRL, Qt::Key(t.at(4).toUpper().unicode())));
}

namespace {
QPointer<Menu> &leMenu()
{
    // A QPointer, so that once the Menu goes with its parent application this reads null.
    // instance() would then build a new Menu, and retire checks here to avoid doing that.
    static QPointer<Menu> m;
    return m;
}
} // namespace

Menu *Menu::instance()
{
    if (leMenu().isNull())
        leMenu() = new Menu;
    return leMenu();
}

// The parent may be null when no application object exists yet; the Menu is then never deleted by
// Qt.
Menu::Menu()
    : QObject(QCoreApplication::instance())
{
    for (const Element &e : description()) {
        const QString nom = QString::fromLatin1(e.nom);
        QString texte;
        if (e.genre == Separateur)
            texte = QStringLiteral("-");
        else if (e.texte)
            texte = e.texte(QString());
        // A separator keeps no text: the menu would print its "-" beside the line.
        auto *a = new QAction(e.genre == Separateur ? QString() : texte, this);
        a->setObjectName(nom);
        if (e.genre == Separateur)
            a->setSeparator(true);
        a->setShortcut(raccourci(e.raccourci));
        // A window shortcut fires only while a window holding the action is active. sert therefore
        // adds these actions to floating windows, which have no bar.
        a->setShortcutContext(Qt::WindowShortcut);
        switch (e.genre) {
        case APropos: a->setMenuRole(QAction::AboutRole); break;
        case Reglages: a->setMenuRole(QAction::PreferencesRole); break;
        case Quitter: a->setMenuRole(QAction::QuitRole); break;
        default: a->setMenuRole(QAction::NoRole); break;
        }
        // Placeholders and the second about item have no text: never shown.
        if (e.genre != Entree && e.genre != Separateur && texte.isEmpty())
            a->setVisible(false);
        // Entries only open menus: they get no trigger connection and are not switched by
        // autoEnable.
        if (e.genre != Entree) {
            a->setEnabled(e.autoEnable);
            connect(a, &QAction::triggered, this, [this, nom] { declenche(nom); });
        }
        m_actions.insert(nom, a);
    }
    // Without an application object there is neither the shortcut refresh nor the focus refresh.
    if (qApp) {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [] { Menu::metAJour(); });
    }
}

// The pointer points into the static list, so it stays valid for the program's life.
const Menu::Element *Menu::element(const QString &nom)
{
    for (const Element &e : description())
        if (nom == QLatin1String(e.nom))
            return &e;
    return nullptr;
}

// Builds the Menu on first use.
QAction *Menu::item(const QString &nom) { return instance()->m_actions.value(nom); }

QStringList Menu::nomsDesItems()
{
    QStringList l;
    for (const Element &e : description())
        if (e.genre != Entree)
            l << QString::fromLatin1(e.nom);
    return l;
}

QMenuBar *Menu::construitBarre(QWidget *parent)
{
    Menu *m = instance();
    auto *barre = new QMenuBar(parent);
    barre->setObjectName(QStringLiteral("Menu"));
    QMenu *courant = nullptr;
    for (const Element &e : description()) {
        QAction *a = m->m_actions.value(QString::fromLatin1(e.nom));
        if (e.genre == Entree) {
            // Reset before the check, so the items of an entry without text are not added to the
            // previous menu.
            courant = nullptr;
            // The two entries without text show nothing on this desktop.
            if (a->text().isEmpty())
                continue;
            courant = barre->addMenu(a->text());
            courant->setObjectName(QString::fromLatin1(e.nom));
            // The refresh is for the window of this bar, not for whatever window happens to be
            // active.
            connect(courant, &QMenu::aboutToShow, m, [barre] { Menu::metAJour(barre->window()); });
            continue;
        }
        if (courant)
            courant->addAction(a);
    }
    return barre;
}

QMenuBar *Menu::installe(QWidget *fenetre)
{
    if (auto *mw = qobject_cast<QMainWindow *>(fenetre)) {
        QMenuBar *b = construitBarre(mw);
        mw->setMenuBar(b);
        return b;
    }
    // Without a layout, the bar is only a child widget of the window.
    QMenuBar *b = construitBarre(fenetre);
    if (fenetre && fenetre->layout())
        fenetre->layout()->setMenuBar(b);
    return b;
}

// Only the records are owned here; the actions are QObject children and Qt deletes them.
Menu::~Menu() { qDeleteAll(m_inscrits); }

Menu::Inscrit *Menu::inscrit(QObject *proprietaire, bool creer)
{
    // First drops the records of destroyed owners (their QPointer reads null). The application's
    // record is kept, since its owner is null by design.
    for (int i = m_inscrits.size() - 1; i >= 0; --i) {
        Inscrit *x = m_inscrits.at(i);
        if (!x->application && x->proprietaire.isNull()) {
            m_inscrits.removeAt(i);
            delete x;
        }
    }
    for (Inscrit *x : std::as_const(m_inscrits))
        if (proprietaire ? (!x->application && x->proprietaire == proprietaire) : x->application)
            return x;
    if (!creer)
        return nullptr;
    auto *x = new Inscrit{proprietaire, proprietaire == nullptr, {}, {}, {}};
    m_inscrits.append(x);
    return x;
}

void Menu::enregistre(QObject *proprietaire, const QString &nom, Gestionnaire g)
{
    instance()->inscrit(proprietaire, true)->gestionnaires.insert(nom, std::move(g));
}

void Menu::enregistreActivation(QObject *proprietaire, std::function<void()> etape)
{
    instance()->inscrit(proprietaire, true)->activation = std::move(etape);
}

void Menu::retire(QObject *proprietaire)
{
    // A window going after the application has nothing to leave, and must
    // not make a menu again.
    Menu *m = leMenu();
    if (!m)
        return;
    // Goes backwards so removeAt does not skip the record after one that was removed.
    for (int i = m->m_inscrits.size() - 1; i >= 0; --i) {
        Inscrit *x = m->m_inscrits.at(i);
        if (proprietaire ? (!x->application && x->proprietaire == proprietaire) : x->application) {
            m->m_inscrits.removeAt(i);
            delete x;
        }
    }
}

bool Menu::aUnGestionnaire(QObject *proprietaire, const QString &nom)
{
    Inscrit *x = instance()->inscrit(proprietaire, false);
    return x && x->gestionnaires.contains(nom);
}

QWidget *Menu::premierPlan() { return QApplication::activeWindow(); }

void Menu::metAJour() { metAJour(premierPlan()); }

void Menu::metAJour(QWidget *fenetre)
{
    Menu *m = instance();
    // A step that triggers another refresh, for example by closing a window and moving the focus,
    // returns here at once instead of recursing.
    if (m->m_miseAJourEnCours)
        return;
    m->m_miseAJourEnCours = true;
    for (const Element &e : description())
        if (e.genre != Entree)
            m->m_actions.value(QString::fromLatin1(e.nom))->setEnabled(e.autoEnable);
    // Copies: a step may register or close windows.
    if (Inscrit *app = m->inscrit(nullptr, false)) {
        // Copied so that the step survives if its record is deleted while it runs.
        auto etape = app->activation;
        if (etape)
            etape();
    }
    // The window worked for first, the floating window in front last: its own
    // step has the last word.
    const QList<QObject *> c = m->chaine(fenetre);
    for (auto it = c.crbegin(); it != c.crend(); ++it) {
        if (Inscrit *w = m->inscrit(*it, false)) {
            auto etape = w->activation;
            if (etape)
                etape();
        }
    }
    m->m_miseAJourEnCours = false;
}

bool Menu::choisit(const QString &nom) { return choisit(nom, premierPlan()); }

bool Menu::choisit(const QString &nom, QWidget *fenetre)
{
    Menu *m = instance();
    QAction *a = m->m_actions.value(nom);
    // element() is non-null whenever an action exists, because every action is built from a
    // description line.
    if (!a || element(nom)->genre == Entree)
        return false;
    // Unlike declenche, this refreshes first, so a disabled item refuses the choice as the menu
    // would.
    metAJour(fenetre);
    if (!a->isEnabled())
        return false;
    Gestionnaire g = m->gestionnaire(fenetre, nom);
    if (!g)
        return false;
    g();
    return true;
}

void Menu::declenche(const QString &nom)
{
    // The action is already known enabled: route without recomputing first,
    // so that a choice made from an open menu is not lost.
    if (Gestionnaire g = gestionnaire(premierPlan(), nom))
        g();
}

// Example: a form F serves a list window L, and L serves nothing, so the chain is [F, L]. A served
// window held by a modal window is left out, so the floating window then acts only for itself.
QList<QObject *> Menu::chaine(QWidget *fenetre)
{
    QList<QObject *> c;
    QWidget *w = fenetre ? fenetre->window() : nullptr;
    // A short chain: a form works for a list window, which works for nobody.
    // The bound also ends a loop made by mistake.
    while (w && !c.contains(w) && c.size() < 4) {
        c.append(w);
        Inscrit *x = inscrit(w, false);
        // servie is a QPointer, so a destroyed served window ends the chain.
        w = x && x->servie ? x->servie->window() : nullptr;
        if (w && bloquee(w))
            break;
    }
    return c;
}

Menu::Gestionnaire Menu::gestionnaire(QWidget *fenetre, const QString &nom)
{
    // Copies: a handler may register or close windows.
    for (QObject *w : chaine(fenetre))
        if (Inscrit *x = inscrit(w, false); x && x->gestionnaires.contains(nom))
            return x->gestionnaires.value(nom);
    if (Inscrit *app = inscrit(nullptr, false))
        return app->gestionnaires.value(nom);
    // An empty function means nobody takes the item.
    return {};
}

void Menu::sert(QWidget *flottante, QWidget *servie)
{
    if (!flottante)
        return;
    Menu *m = instance();
    Inscrit *x = m->inscrit(flottante, true);
    // A null servie unlinks the floating window, and its chain then holds only itself.
    x->servie = servie;
    // The floating window in front is what "Fermer" closes, never the window
    // behind it that it works for.
    if (!x->gestionnaires.contains(QStringLiteral("FileFermer"))) {
        QPointer<QWidget> f(flottante);
        x->gestionnaires.insert(QStringLiteral("FileFermer"), [f] {
            if (f)
                f->close();
        });
    }
    // One action is one shortcut whatever the number of windows holding it,
    // so adding them here makes no key ambiguous.
    const QList<QAction *> tenues = flottante->actions();
    for (const Element &e : description()) {
        QAction *a = m->m_actions.value(QString::fromLatin1(e.nom));
        // Only actions with a shortcut are added, and those already held are skipped, so repeated
        // calls add nothing twice.
        if (a && !a->shortcut().isEmpty() && !tenues.contains(a))
            flottante->addAction(a);
    }
    // A window not yet in front is refreshed later, by the focus change that brings it forward.
    if (flottante->isActiveWindow())
        metAJour(flottante);
}

QWidget *Menu::servie(QWidget *flottante)
{
    Inscrit *x = flottante ? instance()->inscrit(flottante, false) : nullptr;
    return x ? x->servie.data() : nullptr;
}

bool Menu::eventFilter(QObject *o, QEvent *e)
{
    // Before a key sequence is matched against the shortcuts, so that a
    // shortcut follows the state of the window in front.
    if (e->type() == QEvent::ShortcutOverride && o->isWidgetType()) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->modifiers() & Qt::ControlModifier)
            metAJour();
    }
    // The event is never consumed, so matching goes on as usual.
    return QObject::eventFilter(o, e);
}

// Each accessor goes through item(), so calling one builds the Menu if needed.
QAction *Menu::apropostresoria() { return item(QStringLiteral("apropostresoria")); }
QAction *Menu::OptPrefs() { return item(QStringLiteral("OptPrefs")); }
QAction *Menu::OpAutoAnnee() { return item(QStringLiteral("OpAutoAnnee")); }
QAction *Menu::OpAutoMois() { return item(QStringLiteral("OpAutoMois")); }
QAction *Menu::EditCopy() { return item(QStringLiteral("EditCopy")); }
QAction *Menu::FileQuit() { return item(QStringLiteral("FileQuit")); }
QAction *Menu::FilePrint() { return item(QStringLiteral("FilePrint")); }
QAction *Menu::FileSave() { return item(QStringLiteral("FileSave")); }
QAction *Menu::FileOuvrir() { return item(QStringLiteral("FileOuvrir")); }
QAction *Menu::FileNew() { return item(QStringLiteral("FileNew")); }
