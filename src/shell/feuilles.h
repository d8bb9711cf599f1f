#pragma once
// The confirmation sheets, one shared instance each.
//
//   JoueAlerte();                                     // the caller's alert sound
//   if (SaveChanges::demande(this) == "Save") ...      // "Save", "NoSave", "Cancel"
//   if (Suppression::demande(this) == "Delete") ...    // "Delete", "Cancel"
//
// demande() empties ButtonPressed, shows the sheet window-modal over the
// parent's window through Interaction::montreFeuille (tests queue the answer
// with Interaction::pousseReponse("Save")), and returns the answer, also left
// in ButtonPressed. Each showing starts with the focus on the default button
// (Save, Supprimer): Return presses the button that has the focus, Escape and
// the window manager's close answer "Cancel".
// The questions are recorded as "SaveChanges" / "Suppression".
// One sheet is up at a time (Interaction::montreFeuille): asked for while
// another is up, over any window, demande() leaves that one where it is and
// returns "Cancel" without asking; a caller whose request must not be lost
// lets it wait its turn first (Interaction::attendsSonTour).
// A window's own sheets are made of the same parts (Feuilles below).
#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>
#include <Qt>

class QLabel;
class QPushButton;
class QWidget;

namespace Feuilles {
// The window flags every sheet is made with.
Qt::WindowFlags drapeaux();
// A sheet's name, its title until it is shown over a window, its font (the
// layouts were drawn for a 12-pixel system font) and its fixed size.
void prepare(QDialog *feuille, const char *nom, QSize taille);
// The question's text, wrapped, named "StaticText1".
QLabel *question(QWidget *parent, const QString &texte, const QRect &r);
// The warning picture at the sheet's top left, named "Canvas1".
QLabel *iconeAttention(QWidget *parent);
// A button that Return presses while it has the focus.
QPushButton *bouton(QWidget *parent, const char *nom, const QString &texte, const QRect &r);
// Puts the shared sheet over the parent's window, then asks, through
// Interaction::montreFeuille under `nomQuestion`, starting on `defaut`.
// `bouton` is the sheet's own ButtonPressed, which its buttons set: emptied
// first, then left holding the answer ("Cancel" when none was given).
// Without a parent the question holds the whole application; it still
// stands over `dessus` and takes `titre`, the name of the account it asks
// about.
QString pose(QDialog *feuille, QString &bouton, QWidget *parent, const QString &nomQuestion, QPushButton *defaut,
             QWidget *dessus = nullptr, const QString &titre = QString());
} // namespace Feuilles

class SaveChanges : public QDialog
{
    Q_OBJECT
public:
    // The shared instance; building it plays the alert sound once (Event_Open).
    static SaveChanges *instance();
    static QString demande(QWidget *parent);

    QString ButtonPressed;

    QLabel *StaticText1() const { return m_question; }
    QPushButton *Save() const { return m_save; }
    QPushButton *Cancel() const { return m_cancel; }
    QLabel *Canvas1() const { return m_icone; }
    QPushButton *NoSave() const { return m_noSave; }

    void Save_Action();
    void Cancel_Action();
    void NoSave_Action();
    void Event_Open();

protected:
    void reject() override; // Escape, window close
private:
    SaveChanges();
    QLabel *m_question;
    QPushButton *m_save;
    QPushButton *m_cancel;
    QLabel *m_icone;
    QPushButton *m_noSave;
};

class Suppression : public QDialog
{
    Q_OBJECT
public:
    static Suppression *instance();
    // parent null: application-modal, attached to no window.
    static QString demande(QWidget *parent);
    // Application-modal, attached to no window, yet shown over `dessus` and
    // titled `titre` (the name of the account the question is about).
    static QString demandeAuDessus(QWidget *dessus, const QString &titre);

    QString ButtonPressed;

    QLabel *Canvas1() const { return m_icone; }
    QLabel *StaticText1() const { return m_question; }
    QPushButton *Cancel() const { return m_cancel; }
    QPushButton *Save() const { return m_save; }

    void Cancel_Action();
    void Save_Action();

protected:
    void reject() override;
private:
    Suppression();
    QLabel *m_icone;
    QLabel *m_question;
    QPushButton *m_cancel;
    QPushButton *m_save;
};
