#pragma once
// The application object: start-up and shut-down around the event loop, the
// commands that need no account window (Nouveau, Ouvrir..., Preferences...,
// the about item, Quitter) and the opening of accounts.
//
//   Capplication app(argc, argv);      // in main (or a test's main)
//   app.demarre(files);                // queued: settings, sounds, windows, files
//   return app.exec();
//
// Linux has no global menu bar: while no account window is open, a small
// menu window (fenetreMenu()) carries the shared bar; closing it quits like
// "Quitter". Files handed over on the command line or by a second launch are
// open-document requests (Event_OpenDocument).
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ErreursRetenues;
class Fenetre1;
class InstanceUnique;
class LecteurMultimedia;
class QMainWindow;
class QUrl;

class Capplication : public QApplication
{
    Q_OBJECT
public:
    Capplication(int &argc, char **argv);
    ~Capplication() override;

    // Start-up after the object exists: menu handlers, then, from the event
    // loop, Event_Open, the about window (default window), the menu window,
    // and the files handed over.
    void AddMenuHandlers();
    void demarre(const QStringList &documents = {});
    // The files named on the command line (absolute paths), from the
    // arguments Qt left: "--" ends the options, and an argument naming a
    // file that exists is that file whatever its first character, and an
    // address is read by cheminDeLArgument. Any other argument beginning
    // with '-' is an option the program does not know, added to
    // `inconnues` when given.
    static QStringList documentsDeLaLigneDeCommande(const QStringList &arguments,
                                                    QStringList *inconnues = nullptr);
    // The file an argument names, as an absolute path: the file of that
    // name when there is one, else the one a "file:" address names; the
    // address of another place is kept as it is (estAdresseDistante).
    static QString cheminDeLArgument(const QString &argument);
    // Whether a document handed over is an address this program cannot open.
    static bool estAdresseDistante(const QString &document);
    // The bytes of the path a "file:" address of this computer names (no
    // host, or "localhost"), decoded; empty for any other address.
    static QByteArray nomDeLAdresseLocale(const QUrl &adresse);
    // Whether an argument before "--" that looks like an option is a file
    // all the same: it names one that exists ("-compte.tra").
    static bool optionQuiEstUnFichier(const QString &argument);

    // A message for the user once the launch's windows are up, after any
    // message of its files; before start-up only (demarre).
    void ditAuDemarrage(const QString &message) { m_messagesDemarrage << message; }
    // The channel later launches hand their files through: told when the
    // program starts to end.
    void installeCanal(InstanceUnique *canal) { m_canal = canal; }
    InstanceUnique *canal() const { return m_canal; }
    // Beyond this many files of a launch refused, one message says how
    // many more were, and names the first of them.
    static constexpr int kRefusMontres = 5;

    // ---- Application events ---------------------------------------------------
    void Event_Open();
    // Opens an account file in a new window; "" does nothing. A file already
    // open brings its window to the front. A file that cannot be read shows
    // the error display and leaves no window. Returns the window, or nullptr.
    Fenetre1 *Event_OpenDocument(const QString &chemin);
    // Files handed over by a later launch; none brings the program forward.
    // They open a few at a time between the other events, so that a
    // launch of many files does not hold the windows; the refusals come
    // once all are tried.
    void ouvreDocuments(const QStringList &chemins);
    // A file from the command line or a later launch; an address of another
    // place is reported as a file that cannot be opened. Returns the
    // window holding it, or nullptr.
    Fenetre1 *ouvreDocument(const QString &document);
    void Event_NewDocument() {}
    void Event_EnableMenuItems();
    void Event_Close();

    // ---- Menu handlers ------------------------------------------------------------
    bool _FileOuvrir_Action();
    bool _FileNew_Action();
    bool _OptPrefs_Action();
    bool _apropostresoria_Action();

    void FichierOuvrir();
    Fenetre1 *NewDoc();
    void EditPreferences();
    void ReadPrefs();
    // Writes the settings; what to tell the user when they could not be
    // (empty when written).
    QString SavePrefs();

    // Closes every account window (each may ask and cancel), then Event_Close
    // and the end of the event loop. False when a window cancelled the quit,
    // or a later launch handed files over meanwhile: those stay open.
    bool Quitte();
    bool quitteEnCours() const { return m_quitEnCours; }
    // The quit of a session that ends (a signal, the display gone): nothing
    // is asked or shown; the settings are written, each account the
    // autosave would write is written, the others are left as they are,
    // and the event loop ends with `statut`.
    void finSansQuestion(int statut);
    // The sound back end still being set up on its thread (the first
    // seconds of a launch): the end of the program does not wait for it.
    bool sonEnPreparation() const;

    // The account windows open, in the order of the top-level widgets.
    static QList<Fenetre1 *> fenetresCompte();
    // File types of the Open dialog: accounts, then every file.
    static QString filtreOuvrir();
    QMainWindow *fenetreMenu();
    // Shows the menu window when no account window is open, hides it otherwise.
    void verifieFenetreMenu();

    // The preferences window comes with its own subsystem; until it is
    // installed, a placeholder window stands in. The function returns the
    // single instance (the open window, or a new one).
    static void installeFenetrePreferences(std::function<QWidget *()> accesseur);

private:
    // The menu window brought up to date first (shown when no account
    // window is open), for a message that goes over it.
    QMainWindow *fenetreMenuAJour();
    // The account window in front (the last opened), else the menu window.
    QWidget *fenetreDevant();
    // The window a refusal to open a file goes over: none during a launch.
    QWidget *fenetreDesRefus();
    void suitFenetre(Fenetre1 *w);
    // What the launch and the start must tell the user (a launch that
    // could not hand its files over, the settings file read, changes the
    // last session's end kept apart), said one after the other once the
    // launch's windows are up (after any message of its files).
    void ditMessagesDemarrage();
    // A file of a launch refused: said, or only counted beyond the first
    // few (kRefusMontres) of the launch.
    void refuse(const QString &message, const QString &document);
    void commenceRefus();
    void finitRefus();
    // One slice of the files handed over, then the next in turn.
    void ouvreTranche();
    struct {
        bool actif = false;
        int montres = 0;
        int autres = 0;
        QString premier;        // the first not said, as named to the user
        QString premierMessage; // its own message, when it is the only one
    } m_refus;
    // Files handed over not yet all opened: the first's next is m_suivant.
    QList<QStringList> m_lots;
    qsizetype m_suivant = 0;
    QPointer<Fenetre1> m_derniereDuLot;
    std::unique_ptr<ErreursRetenues> m_retenuesDuLot;
    InstanceUnique *m_canal = nullptr;
    bool m_recuPendantQuit = false; // a launch's files came during the quit
    QStringList m_messagesDemarrage;
    QPointer<QMainWindow> m_fenetreMenu;
    QPointer<QWidget> m_ouvertDepuis; // the window "Ouvrir..." was chosen in
    LecteurMultimedia *m_lecteur = nullptr;
    bool m_quitEnCours = false;
    bool m_fermeFaite = false;
    bool m_finSansQuestion = false;
    QString m_echecReglages; // why the settings could not be written at the end
};

// The running application object.
Capplication *App();
