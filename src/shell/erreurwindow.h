#pragma once
// The error display.
//
//   AfficheErreur(Erreurs::erreur02(), this);   // alert sound, then the sheet
//
// Returns at once; the sheet stays over the parent window until OK (or
// Escape), which give the keyboard back to that window. Every message shown
// is also kept in Interaction::erreursAffichees() so that tests can check
// which error came up.
#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;

void AfficheErreur(const QString &message, QWidget *parent);
// A dialog that showed the sheet over itself (a name it refuses) hands it
// back before it goes, so that the run's one sheet does not go with it.
void RendErreur(QWidget *dialogue);

// The one error sheet of the run; built at the first error, hidden (never
// closed) by OK, shown again with the next message.
class ErreurWindow : public QDialog
{
    Q_OBJECT
public:
    static ErreurWindow *instance();
    static bool existe();

    void Initialisation(const QString &message);
    QPushButton *PushButton1() const { return m_ok; }
    QLabel *STerreur() const { return m_message; }
    QLabel *Canvas1() const { return m_icone; }
    void PushButton1_Action();

protected:
    void reject() override; // Escape, window close

private:
    ErreurWindow();
    void rendLeClavier();
    QPushButton *m_ok;
    QLabel *m_message;
    QLabel *m_icone;
};
