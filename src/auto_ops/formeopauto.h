#pragma once
// What the monthly (SaisieAutoMois) and yearly (SaisieAutoAnnee) entry forms
// share: the day with its arrows, the libellé and its templates, the nature
// and category popups, the amounts, and the account and row the form was
// opened for.
//
// A form writes only into the list window, the account and the row it was
// loaded for: when that window is bound to another account, when its
// account closes, or when the rows are renumbered (a deletion, a move) while
// the form edits a row, the form hides and its OK writes nothing.
#include <QDialog>
#include <QPointer>

#include "compte.h"
#include "saisie.h"

class FenetreListeOpAuto;
class Compte;
class oLigne;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class UpDownArrows;

class FormeOpAuto : public QDialog
{
    Q_OBJECT
public:
    // pNumOp: row being changed, -1 for a new operation.
    int pNumOp = -1;

    QLineEdit *FieldJour() const { return m_jour; }
    QLineEdit *FieldLibelle() const { return m_libelle; }
    QLineEdit *FieldDebit() const { return m_debit; }
    QLineEdit *FieldCredit() const { return m_credit; }
    QLineEdit *FieldMois() const { return m_mois; }
    QLineEdit *FieldAnnee() const { return m_annee; }
    QLabel *StaticText1() const { return m_st1; }
    UpDownArrows *ArrowsJour() const { return m_fleches; }
    QPushButton *PushButton1() const { return m_ok; }
    QComboBox *MenuLibelle() const { return m_menuLibelle; }
    QFrame *Line1() const { return m_line1; }
    QComboBox *MenuCategorie() const { return m_menuCategorie; }
    QFrame *Line2() const { return m_line2; }
    QLabel *StaticText5() const { return m_st5; }
    QLabel *StaticText6() const { return m_st6; }
    QComboBox *MenuType() const { return m_menuType; }
    QPushButton *PushButton2() const { return m_aujourdhui; }

    void ArrowsJour_Up() { JourUp(); }
    void ArrowsJour_Down() { JourDown(); }
    virtual void PushButton1_Action() = 0;
    void MenuLibelle_Change();
    virtual void PushButton2_Action() = 0;
    void JourUp();
    void JourDown();
    void SelCategorie(const QString &s);
    void SelNature(const QString &s);
    void SelType(const QString &s);

    // Whether OK may still write into the list window and row it was loaded for.
    bool cibleValide() const;

protected:
    FormeOpAuto();
    // Fills the three popups from the settings lists as they stand.
    void remplitMenus();
    // Remembers the list window, the account and the row numbering of a Get.
    void suitCible(FenetreListeOpAuto *liste, int index);
    FenetreListeOpAuto *liste() const { return m_cible.data(); }
    // Checks 5 to 9 of OK, from the libellé to the credit, in that order; the
    // first refused shows its message on the form and answers false.
    bool verifieLibelleCategorieMontants(QString &description, QString &code, QString &debit,
                                         QString &credit);
    // The day check of OK; on success the field shows two digits.
    bool verifieJour(QString &jour);
    QString natureChoisie() const;
    // Shows the record's day, month, year, nature, libellé, category and amounts.
    void afficheLigne(const oLigne &ligne);
    // After OK has handed the operation over: the list goes back into the
    // account, the validation sound plays and the form hides.
    void termine();

    QLineEdit *m_jour = nullptr;
    QLineEdit *m_libelle = nullptr;
    QLineEdit *m_debit = nullptr;
    QLineEdit *m_credit = nullptr;
    QLineEdit *m_mois = nullptr;
    QLineEdit *m_annee = nullptr;
    QLabel *m_st1 = nullptr;
    UpDownArrows *m_fleches = nullptr;
    QPushButton *m_ok = nullptr;
    QComboBox *m_menuLibelle = nullptr;
    QFrame *m_line1 = nullptr;
    QComboBox *m_menuCategorie = nullptr;
    QFrame *m_line2 = nullptr;
    QLabel *m_st5 = nullptr;
    QLabel *m_st6 = nullptr;
    QComboBox *m_menuType = nullptr;
    QPushButton *m_aujourdhui = nullptr;

    // Helpers for building the controls.
    // Sizes in the layouts are pixels, and so is the type's (12).
    static void policeDeLaForme(QWidget *w);
    QLineEdit *champ(const char *nom, int x, int y, int l, int h, const QString &aide);
    // An amount field: its figure is shown whole, sign first.
    QLineEdit *champMontant(const char *nom, int x, int y, int l, int h, const QString &aide);
    QLabel *etiquette(const char *nom, const QString &texte, int x, int y, int l, int h,
                      Qt::Alignment alignement);
    QComboBox *menu(const char *nom, int x, int y, int l, int h, const QString &aide);
    QFrame *ligne(const char *nom, int x1, int y, int x2);
    void fleches(int x, int y);
    void boutonOK(int x, int y);
    void boutonAujourdhui(int x, int y);

private:
    // A control's name, place and type, for the helpers above.
    template <class W>
    static W *place(W *w, const char *nom, int x, int y, int l, int h);

    QPointer<FenetreListeOpAuto> m_cible;
    Saisie::MontantDeModele m_debitModele;   // what the templates put in the debit
    Saisie::MontantDeModele m_creditModele;
    QPointer<Compte> m_compte;
    int m_generationCompte = -1;
    int m_generationLignes = -1;
    QMetaObject::Connection m_suivi;
};
