#pragma once
// The account window's own sheet, made as the shell's sheets are (feuilles.h):
//
//   if (FichierModifie::demande(this, nom) == "Replace") ...  // "Replace", "Cancel"
//
// Recorded as the question "FichierModifie" (tests queue the answer with
// Interaction::pousseReponse("Replace")). It starts on "Annuler": Return
// alone keeps the other program's file; Escape and the window manager's
// close answer "Cancel".
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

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
