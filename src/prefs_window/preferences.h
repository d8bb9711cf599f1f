#pragma once
// The preferences window: one for the whole program, reached through
// Preferences::instance() (the open window, or a new one filled from the
// settings values). It edits copies: OK writes them back all at once, any
// other closing drops them. The four row colours are the exception: a colour
// confirmed in the picker is written at once and stays.
//
// Five pages: Natures, Categories, Libelles (each a list with its editor and
// the buttons New, Modify, Delete), Divers (colours, grid lines, printing,
// list position, proposed date, autosave) and Sonorisation (event sounds and
// the start-up sound). The rules live in the ledger (editionreglages.h); the
// window shows them.
#include <QList>
#include <QMargins>
#include <QMainWindow>
#include <QPointer>

#include "editionreglages.h"
#include "menu.h"

class ListePreferences;
class PanneauOnglets;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RectangleCouleur;

class Preferences : public QMainWindow
{
    Q_OBJECT
public:
    // The open window, or a new one (built, its menu handlers registered and
    // filled from the settings values; not shown).
    static Preferences *instance();
    static bool existe();
    ~Preferences() override;

    // Content size when built, and the limits of its height.
    static constexpr int kLargeur = 690;
    static constexpr int kHauteur = 442;
    static constexpr int kHauteurMin = 440;
    static constexpr int kHauteurMax = 32000;

    bool pInitialisation = false;

    // --- Controls ------------------------------------------------------------------
    QPushButton *ButtonOK() const { return m_ok; }
    QPushButton *ButtonAnnuler() const { return m_annuler; }
    PanneauOnglets *TabPanel1() const { return m_onglets; }
    ListePreferences *ListTypes() const { return m_listTypes; }
    ListePreferences *ListCategories() const { return m_listCategories; }
    ListePreferences *ListLibelles() const { return m_listLibelles; }
    QLineEdit *EditTypes() const { return m_editTypes; }
    QLineEdit *EditCategories() const { return m_editCategories; }
    QLineEdit *EditLibelles() const { return m_editLibelles; }
    QLineEdit *EditDebit() const { return m_editDebit; }
    QLineEdit *EditCredit() const { return m_editCredit; }
    QComboBox *MenuCategories() const { return m_menuCategories; }
    QComboBox *MenuTypes() const { return m_menuTypes; }
    QPushButton *ButTypeNew() const { return m_butTypeNew; }
    QPushButton *ButTypeModif() const { return m_butTypeModif; }
    QPushButton *ButTypeDel() const { return m_butTypeDel; }
    QPushButton *ButCatNew() const { return m_butCatNew; }
    QPushButton *ButCatModif() const { return m_butCatModif; }
    QPushButton *ButCatDel() const { return m_butCatDel; }
    QPushButton *ButLibNew() const { return m_butLibNew; }
    QPushButton *ButLibModif() const { return m_butLibModif; }
    QPushButton *ButLibDel() const { return m_butLibDel; }
    RectangleCouleur *RectCredit() const { return m_rectCredit; }
    RectangleCouleur *RectDebit() const { return m_rectDebit; }
    RectangleCouleur *RectPaires() const { return m_rectPaires; }
    RectangleCouleur *RectPointees() const { return m_rectPointees; }
    QCheckBox *CbNoPrintColor() const { return m_cbNoPrintColor; }
    QCheckBox *CbLignesHori() const { return m_cbLignesHori; }
    QCheckBox *CbLignesVerti() const { return m_cbLignesVerti; }
    QCheckBox *CbDateJour() const { return m_cbDateJour; }
    QCheckBox *cbSaveAuto() const { return m_cbSaveAuto; }
    QGroupBox *GroupBox1() const { return m_groupBox1; }
    QRadioButton *rbDebutListe() const { return m_rbDebutListe; }
    QRadioButton *rbNonPointee() const { return m_rbNonPointee; }
    QRadioButton *rbDateJour() const { return m_rbDateJour; }
    QRadioButton *rbFinListe() const { return m_rbFinListe; }
    // Sound popups 0 to 5 (nullptr outside).
    QComboBox *Son(int i) const { return i >= 0 && i < m_sons.size() ? m_sons.at(i) : nullptr; }
    QLineEdit *efMusiqueIntro() const { return m_efMusiqueIntro; }
    QPushButton *PushButton1() const { return m_pushButton1; }

    // --- Window events and handlers --------------------------------------------------
    void AddMenuHandlers();
    void Event_Open();
    void Event_Close();
    bool _FileFermer_Action();
    void TabPanel1_Change();
    void ButtonOK_Action();
    void ButtonAnnuler_Action();

    void ListTypes_Change();
    void ListCategories_Change();
    void ListLibelles_Change();
    void EditTypes_TextChange();
    void EditCategories_TextChange();
    void EditLibelles_TextChange();
    void ButTypeNew_Action();
    void ButTypeModif_Action();
    void ButTypeDel_Action();
    void ButCatNew_Action();
    void ButCatModif_Action();
    void ButCatDel_Action();
    void ButLibNew_Action();
    void ButLibModif_Action();
    void ButLibDel_Action();
    void EditDebit_GotFocus();
    void EditCredit_GotFocus();
    void SelType(const QString &nature);
    void SelCategorie(const QString &categorie);

    bool RectCredit_MouseDown();
    bool RectDebit_MouseDown();
    bool RectPaires_MouseDown();
    bool RectPointees_MouseDown();
    void Son_Change(int index);
    void PushButton1_Action();

    // The content height, between its limits; what lies under the lists
    // follows the bottom edge.
    void setHauteur(int h);
    int hauteur() const;

protected:
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void moveEvent(QMoveEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    Preferences();
    void CreateControls();
    void placeOnglet(QWidget *w, int page, int left, int top, int width, int height);
    void suitBas(QWidget *w, bool grandit);
    void selectionListeSimple(ListePreferences *liste, QLineEdit *edit, QPushButton *nouveau,
                              QPushButton *modif, QPushButton *suppr);
    void nouveauSimple(ListePreferences *liste, QLineEdit *edit);
    void supprimeLignes(ListePreferences *liste, const QList<QStringList> &gardees);
    static void remplitPopup(QComboBox *popup, const ListePreferences *liste);
    static void choisitDansPopup(QComboBox *popup, const ListePreferences *liste, const QString &texte);
    QStringList ligneModeleEditee();
    bool choisitCouleur(RectangleCouleur *rect, quint32 &reglage, const QString &invite);
    EditionReglages::Edition editionAffichee() const;
    void memoriseCadre();
    void redessineFenetres();

    QWidget *m_contenu = nullptr;
    PanneauOnglets *m_onglets = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_annuler = nullptr;
    ListePreferences *m_listTypes = nullptr;
    ListePreferences *m_listCategories = nullptr;
    ListePreferences *m_listLibelles = nullptr;
    QLineEdit *m_editTypes = nullptr;
    QLineEdit *m_editCategories = nullptr;
    QLineEdit *m_editLibelles = nullptr;
    QLineEdit *m_editDebit = nullptr;
    QLineEdit *m_editCredit = nullptr;
    QComboBox *m_menuCategories = nullptr;
    QComboBox *m_menuTypes = nullptr;
    QPushButton *m_butTypeNew = nullptr;
    QPushButton *m_butTypeModif = nullptr;
    QPushButton *m_butTypeDel = nullptr;
    QPushButton *m_butCatNew = nullptr;
    QPushButton *m_butCatModif = nullptr;
    QPushButton *m_butCatDel = nullptr;
    QPushButton *m_butLibNew = nullptr;
    QPushButton *m_butLibModif = nullptr;
    QPushButton *m_butLibDel = nullptr;
    RectangleCouleur *m_rectCredit = nullptr;
    RectangleCouleur *m_rectDebit = nullptr;
    RectangleCouleur *m_rectPaires = nullptr;
    RectangleCouleur *m_rectPointees = nullptr;
    QCheckBox *m_cbNoPrintColor = nullptr;
    QCheckBox *m_cbLignesHori = nullptr;
    QCheckBox *m_cbLignesVerti = nullptr;
    QCheckBox *m_cbDateJour = nullptr;
    QCheckBox *m_cbSaveAuto = nullptr;
    QGroupBox *m_groupBox1 = nullptr;
    QRadioButton *m_rbDebutListe = nullptr;
    QRadioButton *m_rbNonPointee = nullptr;
    QRadioButton *m_rbDateJour = nullptr;
    QRadioButton *m_rbFinListe = nullptr;
    QList<QComboBox *> m_sons;
    QLineEdit *m_efMusiqueIntro = nullptr;
    QPushButton *m_pushButton1 = nullptr;

    // Controls that follow the bottom edge: their frame at the built height,
    // and whether they grow (lists, panel) or move down (the rest).
    struct Ancre {
        QWidget *w;
        QRect cadre;
        bool grandit;
    };
    QList<Ancre> m_ancres;
    bool m_fermeFaite = false;
    Menu::Inscription m_menu{this}; // last: the first to go
};
