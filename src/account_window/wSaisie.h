#pragma once
// wSaisie: the entry window of one account. Each account window has at most
// one, made on first use and kept in Fenetre1::myWsaisie. It floats above the
// account window, stays open between entries, and writes through the account
// (Fenetre1::compte()).
//
// Order of use by the account window: construct, Set(window), show(), Get(row)
// (-1 for a new operation).

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include "saisie.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Compte;
class Fenetre1;
class UpDownArrows;

class wSaisie : public QWidget {
    Q_OBJECT
public:
    // parent: the account window the entry window floats above (may be null).
    explicit wSaisie(QWidget *parent = nullptr);
    ~wSaisie() override;

    // ---- Properties -------------------------------------------------------------
    QPointer<Fenetre1> pCompte;      // the account window; null until Set
    int pNumOp = -1;                 // row being modified when it was loaded; -1: new
    QString PointageSave;            // tick mark of the row when it was loaded
    int NbreJoursDuMoisSaisie = 31;  // length of the month shown in the fields
    // The operation being modified, as the ledger knows it whatever happens to
    // the list meanwhile (sorts, insertions, deletions). 0 while the form holds
    // a new operation.
    quint64 pIdOp = 0;

    // ---- Operations other windows call ---------------------------------------------
    void Set(Fenetre1 *compte);
    void Get(int index);

    // ---- Controls, in creation order (objectName = the accessor's name) ----------------
    QLineEdit *FieldJour() const { return m_FieldJour; }
    QLabel *StaticText1() const { return m_StaticText1; }
    QLineEdit *FieldMois() const { return m_FieldMois; }
    QLabel *StaticText2() const { return m_StaticText2; }
    QLineEdit *FieldAnnee() const { return m_FieldAnnee; }
    QLabel *StaticText3() const { return m_StaticText3; }
    QLabel *StaticText4() const { return m_StaticText4; }
    QFrame *Line1() const { return m_Line1; }
    QFrame *Line2() const { return m_Line2; }
    QLineEdit *FieldDebit() const { return m_FieldDebit; }
    QLabel *StaticText5() const { return m_StaticText5; }
    QLabel *StaticText6() const { return m_StaticText6; }
    QLineEdit *FieldCredit() const { return m_FieldCredit; }
    QLineEdit *FieldPointage() const { return m_FieldPointage; }
    UpDownArrows *ArrowsJour() const { return m_ArrowsJour; }
    UpDownArrows *ArrowsMois() const { return m_ArrowsMois; }
    UpDownArrows *ArrowsAnnee() const { return m_ArrowsAnnee; }
    QComboBox *MenuType() const { return m_MenuType; }
    QLineEdit *FieldCheque() const { return m_FieldCheque; }
    QComboBox *MenuCategorie() const { return m_MenuCategorie; }
    QComboBox *MenuLibelle() const { return m_MenuLibelle; }
    QPushButton *BouttonOK() const { return m_BouttonOK; }
    QPushButton *PushButtonToday() const { return m_PushButtonToday; }
    QCheckBox *CBpointage() const { return m_CBpointage; }
    QComboBox *FieldLibelle() const { return m_FieldLibelle; }
    QPushButton *EcritOpMens() const { return m_EcritOpMens; }

    // ---- Handlers ---------------------------------------------------------------------
    void FieldJour_LostFocus();
    void FieldMois_TextChange();
    void FieldMois_LostFocus();
    void FieldAnnee_TextChange();
    void ArrowsJour_Up() { JourUp(); }
    void ArrowsJour_Down() { JourDown(); }
    void ArrowsMois_Up() { MoisUp(); }
    void ArrowsMois_Down() { MoisDown(); }
    void ArrowsAnnee_Up() { AnneeUp(); }
    void ArrowsAnnee_Down() { AnneeDown(); }
    void MenuLibelle_Change();
    void BouttonOK_Action();
    void PushButtonToday_Action();
    void CBpointage_Action();
    void EcritOpMens_Action();
    // The Alt key stands for the other system's Option key.
    bool EcritOpMens_MouseWheel(int x, int y, int deltaX, int deltaY);
    void EcritOpMens_MouseMove(int x, int y, bool touchesAlt);

    // ---- Window events --------------------------------------------------------------
    void Event_Moved();
    void Event_Close();
    void Event_Open();

    // ---- Methods ------------------------------------------------------------------------
    void JourDown();
    void JourUp();
    void MoisDown();
    void AnneeUp();
    void AnneeDown();
    void SelCategorie(const QString &texte);
    void SelNature(const QString &texte);
    void SelType(const QString &texte);
    void SetBtOpeAutos();
    void SelNatureCheque();
    void NbreJoursSaisie();
    void MoisUp();
    void CorrectJour();

    // Texts of the selected popup rows ("" when none is selected).
    QString natureChoisie() const;
    QString categorieChoisie() const;

signals:
    // After an operation was written or replaced by OK (for views that follow).
    void operationEcrite();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void ecritChamp(QLineEdit *champ, const QString &texte, int curseur);
    void apresDateChargee();
    void rafraichitListeLibelles();
    void videChamps(const Compte *c);
    // A libellé the account has just put at row `rang` of its index (-1: none)
    // joins the completion's list.
    void montreLibelleAjoute(int rang);
    Compte *compte() const;

    QLineEdit *m_FieldJour = nullptr;
    QLabel *m_StaticText1 = nullptr;
    QLineEdit *m_FieldMois = nullptr;
    QLabel *m_StaticText2 = nullptr;
    QLineEdit *m_FieldAnnee = nullptr;
    QLabel *m_StaticText3 = nullptr;
    QLabel *m_StaticText4 = nullptr;
    QFrame *m_Line1 = nullptr;
    QFrame *m_Line2 = nullptr;
    QLineEdit *m_FieldDebit = nullptr;
    QLabel *m_StaticText5 = nullptr;
    QLabel *m_StaticText6 = nullptr;
    QLineEdit *m_FieldCredit = nullptr;
    QLineEdit *m_FieldPointage = nullptr;
    UpDownArrows *m_ArrowsJour = nullptr;
    UpDownArrows *m_ArrowsMois = nullptr;
    UpDownArrows *m_ArrowsAnnee = nullptr;
    QComboBox *m_MenuType = nullptr;
    QLineEdit *m_FieldCheque = nullptr;
    QComboBox *m_MenuCategorie = nullptr;
    QComboBox *m_MenuLibelle = nullptr;
    QPushButton *m_BouttonOK = nullptr;
    QPushButton *m_PushButtonToday = nullptr;
    QCheckBox *m_CBpointage = nullptr;
    QComboBox *m_FieldLibelle = nullptr;
    QPushButton *m_EcritOpMens = nullptr;

    Saisie::MontantDeModele m_debitModele;   // what the templates put in FieldDebit
    Saisie::MontantDeModele m_creditModele;
    bool m_placement = false;  // the program is placing the window: not a user move
    // While the account's libellé index is still being made on other threads,
    // the list is filled when the account says it is ready.
    QMetaObject::Connection m_attenteLibelles;
    bool m_fermee = false;
};
