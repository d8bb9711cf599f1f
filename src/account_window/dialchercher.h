#pragma once
// DialChercher: the search dialog, one for the whole program. It floats above
// the account windows, is bound to the last account window that opened it and
// is hidden (not closed) by OK. It goes when that window closes; it holds the
// window through a QPointer all the same.

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class Fenetre1;

class DialChercher : public QDialog {
    Q_OBJECT
public:
    // The open (possibly hidden) dialog, or a new one.
    static DialChercher *instance();
    // The dialog if one exists, without making one.
    static DialChercher *existant();

    QPointer<Fenetre1> pCompte;

    QLineEdit *FieldChercher() const { return m_FieldChercher; }
    QPushButton *PushButton1() const { return m_PushButton1; }
    QLabel *StaticText1() const { return m_StaticText1; }
    QLabel *StaticText2() const { return m_StaticText2; }

    void Get(Fenetre1 *compte);
    void PushButton1_Action();
    void Event_Activate();

    // The hint under the field, with the platform's key for "Chercher encore".
    static QString texteAide();

protected:
    bool event(QEvent *e) override;

private:
    explicit DialChercher(QWidget *parent = nullptr);
    void Layout();
    void CreateControls();
    void _CreateControls0();

    QLineEdit *m_FieldChercher = nullptr;
    QPushButton *m_PushButton1 = nullptr;
    QLabel *m_StaticText1 = nullptr;
    QLabel *m_StaticText2 = nullptr;
};
