#pragma once
// The confirmation sheets, one shared instance each.
//
//   JoueAlerte();                                     // the caller's alert sound
//   if (SaveChanges::demande(this) == "Save") ...      // "Save", "NoSave", "Cancel"
//   if (Suppression::demande(this) == "Delete") ...    // "Delete", "Cancel"
//   if (FichierModifie::demande(this, nom) == "Replace") ...  // "Replace", "Cancel"
//
// demande() empties ButtonPressed, shows the sheet window-modal over the
// parent's window through Interaction::montreFeuille (tests queue the answer
// with Interaction::pousseReponse("Save")), and returns the answer, also left
// in ButtonPressed. Each showing starts with the focus on the default button
// (Save, Supprimer): Return presses the button that has the focus, Escape and
// the window manager's close answer "Cancel".
// The questions are recorded as "SaveChanges" / "Suppression" /
// "FichierModifie". The last one starts on "Annuler": Return alone keeps
// the other program's file.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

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

// Before a save replaces an account file that another program changed since
// the window read or wrote it: replace it, or keep it and save nothing.
class FichierModifie : public QDialog
{
    Q_OBJECT
public:
    static FichierModifie *instance();
    // `nom`: the file's name, as the question gives it.
    static QString demande(QWidget *parent, const QString &nom);

    QString ButtonPressed;

    QLabel *StaticText1() const { return m_question; }
    QPushButton *Replace() const { return m_remplacer; }
    QPushButton *Cancel() const { return m_annuler; }

protected:
    void reject() override;
private:
    FichierModifie();
    QLabel *m_icone;
    QLabel *m_question;
    QPushButton *m_remplacer;
    QPushButton *m_annuler;
};
