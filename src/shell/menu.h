#pragma once
// The shared menu bar.
//
// One description of every item, keyed by item name. Each item is ONE QAction
// shared by all the bars, so enabling it or changing its caption is seen in
// every window. Each window shows its own QMenuBar built from it:
//
//   Menu::installe(this);                                 // in the window's constructor
//   m_menu.enregistre("FileSave", [this] { Enregistre(); });
//   m_menu.enregistreActivation([] { Menu::FileSave()->setEnabled(true); });
//
// The application registers with a null owner. A chosen item (menu or
// shortcut) goes to the handler that the frontmost window registered under its
// name, else to the application's, else nowhere. Enabling is brought up to date
// before a menu opens, when the active window changes and before a shortcut is
// matched: first the AutoEnable rule (AutoEnable items on, the others off),
// then the application's step, then the frontmost window's. A window whose
// state changes may call Menu::metAJour() itself. Registrations end when their
// owner is destroyed. Tests: Menu::choisit("FileNew", window).
//
// A window registers through a Menu::Inscription held as its last member
// (see there), so that it leaves the menu before the rest of it goes:
//
//   Menu::Inscription m_menu{this};                      // last member
//   m_menu.enregistre("FileSave", [this] { Enregistre(); });
//
// A floating window (an entry window, a search dialog, a form) has no bar of
// its own but works for another window. Menu::sert(floating, window) names
// that window: while the floating window is in front, the shortcuts fire there
// and the menu enables and routes as if that window were in front. The
// floating window's own registrations come first; "FileFermer" closes the
// floating window itself, as its close box does.
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class Menu : public QObject
{
    Q_OBJECT
public:
    enum Genre {
        Entree,     // top-level entry
        Simple,     // plain item
        Separateur, // "-"
        Vide,       // placeholder: exists by name, never shown
        APropos,    // about item (QAction::AboutRole)
        Reglages,   // preferences item (QAction::PreferencesRole)
        Quitter     // quit item (QAction::QuitRole)
    };
    struct Element {
        const char *nom;
        const char *entree;                     // top-level entry of an item; nullptr for an entry
        Genre genre;
        QString (*texte)(const QString &langue); // caption; nullptr: empty ("-" for a separator)
        const char *raccourci;                  // "Cmd+N" or ""
        bool autoEnable;
    };
    // Entries and items in order: each entry is followed by its items.
    static const QList<Element> &description();

    static Menu *instance();    // builds the shared actions on first use
    ~Menu() override;

    // Shared action of an item or entry, by name; nullptr for an unknown name.
    static QAction *item(const QString &nom);
    // The description line of a name; nullptr for an unknown name.
    static const Element *element(const QString &nom);
    // Every item name, in order (entries excluded).
    static QStringList nomsDesItems();
    // "Cmd+N" -> Ctrl+N.
    static QKeySequence raccourci(const char *texte);

    // A new bar with the shared items. installe() gives it to the window:
    // QMainWindow::setMenuBar, else the layout's menu bar, else a child at the top.
    static QMenuBar *construitBarre(QWidget *parent = nullptr);
    static QMenuBar *installe(QWidget *fenetre);

    using Gestionnaire = std::function<void()>;
    // proprietaire: the window (top-level widget) or nullptr for the application.
    // A window's handlers go through its Inscription instead.
    static void enregistre(QObject *proprietaire, const QString &nom, Gestionnaire g);
    static void enregistreActivation(QObject *proprietaire, std::function<void()> etape);
    static void retire(QObject *proprietaire);

    // A window's registrations, for as long as the window is whole. Held as
    // the window's last member, it is the first of it to go, and takes the
    // window out of the menu then: the rest going (a focused button, a
    // message over the window) moves the focus, which refreshes the menu,
    // and the menu must no longer run the window's handlers and steps, which
    // reach into what is half destroyed.
    class Inscription
    {
    public:
        explicit Inscription(QObject *proprietaire) : m_proprietaire(proprietaire) {}
        ~Inscription() { Menu::retire(m_proprietaire); }
        Inscription(const Inscription &) = delete;
        Inscription &operator=(const Inscription &) = delete;
        void enregistre(const QString &nom, Gestionnaire g) { Menu::enregistre(m_proprietaire, nom, std::move(g)); }
        void enregistreActivation(std::function<void()> etape)
        {
            Menu::enregistreActivation(m_proprietaire, std::move(etape));
        }

    private:
        QObject *m_proprietaire;
    };

    // flottante works for servie (null: for no window any more). Adds the
    // shared actions to flottante, so that their shortcuts fire while it is
    // active. May be called again at each new binding.
    static void sert(QWidget *flottante, QWidget *servie);
    // The window flottante works for; null when none.
    static QWidget *servie(QWidget *flottante);

    // The window in front (QApplication::activeWindow()).
    static QWidget *premierPlan();
    // Brings every item's enabled state up to date for that window in front.
    static void metAJour(QWidget *fenetre);
    static void metAJour();
    // Routes a choice as the menu would: brings enabling up to date, then runs
    // the handler if the item is enabled. True when a handler ran.
    static bool choisit(const QString &nom, QWidget *fenetre);
    static bool choisit(const QString &nom);
    // Whether a handler is registered for that name by that owner.
    static bool aUnGestionnaire(QObject *proprietaire, const QString &nom);

    // The ten item accessors.
    static QAction *apropostresoria();
    static QAction *OptPrefs();
    static QAction *OpAutoAnnee();
    static QAction *OpAutoMois();
    static QAction *EditCopy();
    static QAction *FileQuit();
    static QAction *FilePrint();
    static QAction *FileSave();
    static QAction *FileOuvrir();
    static QAction *FileNew();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Menu();
    void declenche(const QString &nom);
    struct Inscrit {
        QPointer<QObject> proprietaire;
        bool application;
        QHash<QString, Gestionnaire> gestionnaires;
        std::function<void()> activation;
        QPointer<QWidget> servie;
    };
    Inscrit *inscrit(QObject *proprietaire, bool creer);
    // The front window, then the windows it works for, in that order.
    QList<QObject *> chaine(QWidget *fenetre);
    Gestionnaire gestionnaire(QWidget *fenetre, const QString &nom);
    QList<Inscrit *> m_inscrits;
    QHash<QString, QAction *> m_actions;
    bool m_miseAJourEnCours = false;
};
