#pragma once
// The error display.
//
//   AfficheErreur(Erreurs::erreur02(), this);   // alert sound, then the sheet
//
// Returns at once; the sheet stays over the parent window until OK (or
// Escape), which give the keyboard back to that window. A message given
// while another is up waits for it to be read, then comes up over its own
// window: no message takes the place of one not yet read. Only a message
// about a window the person is in, while the sheet up belongs to another
// window and is not being read, comes first; the other comes back after
// it. Every message given is also kept in Interaction::erreursAffichees()
// so that tests can check which error came up.
#include <QDialog>
#include <QList>
#include <QPointer>

#include <functional>

class QHideEvent;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;

// `parent`: the window the message is about, whose sheet it is (window
// modal); null for a message about no window, which holds every window
// until it is read (application modal).
void AfficheErreur(const QString &message, QWidget *parent);
// A dialog that showed the sheet over itself (a name it refuses) hands it
// back before it goes, so that the run's one sheet does not go with it;
// messages still waiting for it go to the window under it.
void RendErreur(QWidget *dialogue);

// While one lives, messages wait instead of coming up: the files of one
// launch are all opened (an account's own questions asked) before what was
// refused is said, so that no window opened after a message comes in front
// of it. Those it held come up, one after the other, once the last one is
// gone and the questions its accounts ask from the event loop are up.
class ErreursRetenues
{
public:
    ErreursRetenues();
    ~ErreursRetenues();
    ErreursRetenues(const ErreursRetenues &) = delete;
    ErreursRetenues &operator=(const ErreursRetenues &) = delete;
    static bool enCours();
    // The window in front once the files are opened: a held message about no
    // window is placed over it and gives the keyboard back to it.
    void devant(QWidget *fenetre);
};

// The one error sheet of the run; built at the first error, hidden (never
// closed) by OK, shown again with the next message.
class ErreurWindow : public QDialog
{
    Q_OBJECT
public:
    static ErreurWindow *instance();
    static bool existe();
    // Calls `action` once no message is up or waiting any more (at once when
    // none is).
    static void quandToutLu(std::function<void()> action);
    // Takes every message down, those waiting included (the program ends).
    static void retireTout();
    // Takes down the messages about `fenetre`, closed by the quit, up or
    // waiting: none comes up later over the questions of the windows the
    // quit closes next. The others wait until reprend().
    static void retireMessagesDe(QWidget *fenetre);
    // The next message waiting comes up (a quit given up).
    static void reprend();

    void Initialisation(const QString &message);
    QPushButton *PushButton1() const { return m_ok; }
    QLabel *STerreur() const { return m_message; }
    QLabel *Canvas1() const { return m_icone; }
    void PushButton1_Action();

protected:
    void reject() override; // Escape, window close
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objet, QEvent *e) override;

private:
    friend void AfficheErreur(const QString &, QWidget *);
    friend void RendErreur(QWidget *);
    friend class ErreursRetenues;
    ErreurWindow();
    ~ErreurWindow() override;
    struct Message {
        QString texte;
        QPointer<QWidget> fenetre; // the window it is about; null: none
        // About no window: where the keyboard goes back to once it is read.
        QPointer<QWidget> retour;
        bool entendu = false; // its alert sounded already
    };
    // Brings `m` up over its window (in front of every window when it has
    // none, or its window is gone or hidden).
    void montre(const Message &m);
    // The message read: the next one comes up, or the sheet goes.
    void lu(bool parEchappement);
    void suivante();
    // The window sized for its text on the screen of `sur`: taller and
    // wider as the text wants, never beyond the screen's available area,
    // where the text scrolls instead.
    void dimensionne(QWidget *sur);
    // Page Up, Page Down, Home and End (and the arrows, which OK does not
    // use) scroll a text taller than its window.
    bool defileAuClavier(const QKeyEvent *e);
    void rendLeClavier();
    void suitFenetre(QWidget *fenetre);
    // No message up any more: the next waiting one comes up, else those
    // waiting for every message to be read are called.
    static void apresMessage();
    static QList<Message> &attente();
    QPushButton *m_ok;
    QScrollArea *m_defile; // holds m_message
    QLabel *m_message;
    QLabel *m_icone;
    Message m_courant;
    // Where the keyboard goes back to after a message about no window.
    QPointer<QWidget> m_retour;
    QPointer<QWidget> m_suivie; // the window the sheet is over, watched
    // A window of the sheet's window (its entry window) where the person was
    // typing when the message came: the keyboard goes back there.
    QPointer<QWidget> m_rendA;
    bool m_leve = false;        // a message is up, not read yet
    bool m_changement = false;  // hidden to come up elsewhere, not taken down
};
