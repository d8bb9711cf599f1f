#pragma once
// WBudget: the budget window. One for the whole program, prepared for one
// account at a time by Init. It lists every category of the settings with
// the account's monthly and annual budget, lets the user change one
// category's amounts at a time (ButBudgetModif) and writes the whole budget
// back into the account on OK. For the selected category it shows the debit
// and credit totals since the first day of the same month a year earlier and
// a graph of the thirteen months up to the current one (figures: budget.h).
//
// The window holds its account window through a QPointer: once that window
// has closed, OK only hides and a selection shows no totals.
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include "budget.h"
#include "menu.h"

class Fenetre1;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QStandardItemModel;
class QTableView;

class WBudget;

// The splitter strip between the list and the graph.
class BandeBudget : public QWidget
{
    Q_OBJECT
public:
    explicit BandeBudget(WBudget *fenetre, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;

private:
    WBudget *m_fenetre;
    bool m_enfoncee = false;
};

// The graph's canvas: its backdrop picture, then the window's drawing.
class GrapheBudget : public QWidget
{
    Q_OBJECT
public:
    explicit GrapheBudget(WBudget *fenetre, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    WBudget *m_fenetre;
};

class WBudget : public QMainWindow
{
    Q_OBJECT
public:
    // The accessor: the window (shown or hidden), or a new one, shown.
    static WBudget *instance();
    static WBudget *existante();   // null when none
    ~WBudget() override;

    // ---- Properties ----------------------------------------------------------
    QPointer<Fenetre1> pCompte;
    // First day of the month a year before the current one, as a date key:
    // the totals and the graph take the operations dated on or after it.
    qint32 cleDateDebut = 0;
    qint32 yy = 0;                 // pointer's height in the strip at the mouse down
    const std::array<Budget::Mois, Budget::kNbMois> &mois() const { return m_mois; }
    const Budget::Chiffres &chiffres() const { return m_chiffres; }

    // ---- Controls (object names are these names) ------------------------------
    QTableView *ListCategories() const { return m_liste; }
    QStandardItemModel *lignes() const { return m_modele; }
    QLineEdit *efCategorie() const { return m_efCategorie; }
    QLineEdit *efMensuel() const { return m_efMensuel; }
    QLineEdit *efAnnuel() const { return m_efAnnuel; }
    QPushButton *ButBudgetModif() const { return m_modif; }
    QPushButton *PushButton1() const { return m_ok; }
    QPushButton *PushButton2() const { return m_annuler; }
    QLabel *Label1() const { return m_label1; }
    QLabel *Label2() const { return m_label2; }
    QLabel *Label3() const { return m_label3; }
    QLineEdit *TFdebit() const { return m_tfDebit; }
    QLineEdit *TFcredit() const { return m_tfCredit; }
    QWidget *Canvas1() const { return m_bande; }
    QWidget *graphique() const { return m_graphique; }

    // ---- Operations ---------------------------------------------------------------
    // Prepares the window for that account; the caller shows it.
    void Init(Fenetre1 *compte);
    void ListCategories_Change();
    void ButBudgetModif_Action();
    void PushButton1_Action();     // OK
    void PushButton2_Action();     // Annuler
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_MouseEnter();
    void graphique_Paint(QPainter &g);
    // Totals and sums per month of one category, in one walk of the account.
    void LecturedataGraphe(const QString &categorie);
    // Draws the whole graph at the canvas's current size.
    void DrawGraphe(QPainter &g);
    void AddMenuHandlers();
    void Event_Close() {}
    bool _FileFermer_Action();

    // Row of the list selected, -1 when none.
    int ListIndex() const;
    void setListIndex(int row);
    // Top of the splitter strip in the content area.
    int hautBande() const { return m_hautBande; }
    // Least height the list and the graph keep when the strip is dragged.
    static constexpr int kHauteurMinimale = 60;
    // Each showing first fits the window to its screen (tientSurLEcran).
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void changeEvent(QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    int hauteurBarre() const;
    // The least height kept to what the screen leaves, before each showing.
    void tientSurLEcran();
    WBudget();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void place();
    void compteFerme();
    QString texte(int row, int col) const;
    // The amount a field of the selected row stands for: the row's text as
    // the file holds it when left as it was, the typing cleaned otherwise.
    QString montantDuChamp(const QLineEdit *champ, int col, bool *refuse = nullptr) const;

    QStandardItemModel *m_modele = nullptr;
    QTableView *m_liste = nullptr;
    QLineEdit *m_efCategorie = nullptr;
    QLineEdit *m_efMensuel = nullptr;
    QLineEdit *m_efAnnuel = nullptr;
    QPushButton *m_modif = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_annuler = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    QLabel *m_label3 = nullptr;
    QLineEdit *m_tfDebit = nullptr;
    QLineEdit *m_tfCredit = nullptr;
    BandeBudget *m_bande = nullptr;
    GrapheBudget *m_graphique = nullptr;
    QMetaObject::Connection m_fermeture;

    int m_hautBande = 331;
    QPoint m_place;
    bool m_placeConnue = false;
    std::array<Budget::Mois, Budget::kNbMois> m_mois{};
    Budget::Chiffres m_chiffres;
    Menu::Inscription m_menu{this}; // last: the first to go
};

// Opens the budget window on an account window: Init, then show in front.
void OuvreBudget(Fenetre1 *fenetre);
// Hands OuvreBudget to the account window's Budget command; the program
// calls it once at start-up.
void installeFenetreBudget();
