#pragma once
// WStatResult: the statistics window. One at most: the accessor returns the
// open one or makes one; closing it destroys it. Two tabs: the category table
// with, under a splitter bar, the pie chart of the debits or of the credits
// and the "Detail" button; and the nature table.
//
//   WStatResult *w = WStatResult::instance();
//   w->Get(fenetre);   // computes the account for the stored period
//   w->show();
//
// The computation itself is the ledger's (CalculeStatistiques); the window's
// tables keep its rows, sums in cents, and show them in display form. It holds its account window
// through a QPointer: once that window has closed, Save, Print and Detail do
// nothing.
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "menu.h"
#include "statistiques.h"

class DessinStat;
class Fenetre1;
class QGroupBox;
class QPainter;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TableStat;
class ZoneStat;
namespace Impression {
class Surface;
}

class WStatResult : public QMainWindow
{
    Q_OBJECT
public:
    static WStatResult *instance();
    // The open window, without making one.
    static WStatResult *existant();
    ~WStatResult() override;

    // Where the amounts' decimal marks stand, from their column's right
    // edge: room for two decimals of the tables' narrow font.
    static constexpr int kDecalageMontants = -16;

    // ---- Results of the last computation ---------------------------------------
    qint32 indexDebut = 0;          // first row (1-based) of the period in the account list
    qint32 indexFin = 0;            // last row
    QPointer<Fenetre1> pCompte;     // the account shown
    double TotalDebit = 0;
    double TotalCredit = 0;
    qint32 yy = 0;                  // where the splitter bar was grabbed
    // The window's printer, made at its first print: each print after it
    // starts from the settings and the file name chosen at the one before,
    // until the window computes another account's statistics.
    QPrinter *PageSetup();

    // ---- Controls (objectName = the accessor's name) -----------------------------
    QTabWidget *TabPanel2() const { return m_onglets; }
    QWidget *Canvas1() const;
    QWidget *Graphique() const;
    QRadioButton *RadioBtnDebit() const { return m_radioDebit; }
    QGroupBox *GroupBox1() const { return m_groupe; }
    QRadioButton *RadioBtnCredit() const { return m_radioCredit; }
    QPushButton *BtnDetail() const { return m_detail; }
    QTableView *ListResultat() const { return m_listeCategories; }
    QTableView *ListResultatType() const { return m_listeNatures; }
    TableStat *tableCategories() const { return m_categories; }
    TableStat *tableNatures() const { return m_natures; }

    // ---- Computation --------------------------------------------------------------
    void Get(Fenetre1 *compte);

    // ---- Pie charts, on any surface ----------------------------------------------------
    void DrawGraphDebit(DessinStat &g, int x, int y) const;
    void DrawGraphCredit(DessinStat &g, int x, int y) const;
    // `meneurs`: the legend is the "Autres Codes" row's, a leader row.
    void DrawArc(DessinStat &g, int x, int y, double s, const QString &legende, double a, int i,
                 const QColor &couleur, bool meneurs = false) const;
    // The same on a painter (the chart canvas).
    void DrawGraphDebit(QPainter &g, int x, int y) const;
    void DrawGraphCredit(QPainter &g, int x, int y) const;
    // The hue of slice i among nbCategories categories, 0..1.
    static double Teinte(int i, int nbCategories);
    // The colour of a slice's legend: the slice's hue, dark enough to read
    // on white as pure red does, and kContrasteLegende to 1 apart from `fond`
    // (the darkest colour under the legends).
    static QColor CouleurLegende(const QColor &tranche, const QColor &fond = QColor(255, 255, 255));
    static constexpr double kContrasteLegende = 3.0;

    // ---- Window events and handlers ---------------------------------------------------
    void Event_Open();
    void Event_Resized();
    bool Canvas1_MouseDown(int x, int y);
    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_MouseEnter();
    void Graphique_Paint(QPainter &g);
    void RadioBtnDebit_Action();
    void RadioBtnCredit_Action();
    void BtnDetail_Action();
    void ListResultat_DoubleClick();
    void ListResultatType_DoubleClick();
    void ListResultat_Change();
    void ListResultatType_Change() { ListResultat_Change(); }
    bool ListResultat_HeaderPressed(int column);
    bool ListResultatType_HeaderPressed(int column);
    // Background of a row: 0xRRGGBB, or -1 for none (the selected row).
    static int CellBackgroundPaint(const QTableView *liste, int row);
    int ListResultat_CellBackgroundPaint(int row) const { return CellBackgroundPaint(m_listeCategories, row); }
    int ListResultatType_CellBackgroundPaint(int row) const { return CellBackgroundPaint(m_listeNatures, row); }
    // Before a sort: nothing stops it.
    bool ListResultat_SortColumn(int) const { return false; }
    bool ListResultatType_SortColumn(int) const { return false; }
    // Debit and credit compare as numbers (result 1: row1 after row2, else
    // -1); false leaves the other columns to the text order.
    bool ListResultat_CompareRows(int row1, int row2, int column, int &result) const;
    bool ListResultatType_CompareRows(int row1, int row2, int column, int &result) const;

    // The detail of the selected category for the period: the account window,
    // the rows (1-based, inside the account's list as it is now) and the
    // category. False when there is nothing to show: no row selected, a row
    // that is no category, the account window closed.
    bool DetailDemande(Fenetre1 *&fenetre, int &premiere, int &derniere, QString &categorie) const;
    // Opens the detail window of the selected category (DetailStat).
    void Detail_Action();
    // The detail window, handed in by its own unit: (account window, first
    // row, last row, category). Unset: Detail does nothing.
    static std::function<void(Fenetre1 *, int, int, const QString &)> &ouvreDetail();

    // ---- Menus ---------------------------------------------------------------------------
    void AddMenuHandlers();
    void Event_EnableMenuItems();
    // The text copied: the selected rows of the category table in its
    // current order, total row excepted, "category\tdebit\tcredit\r" each.
    QString texteCopie() const;
    bool _EditCopy_Action();
    bool _FileFermer_Action();
    bool _FileSave_Action();
    bool _FilePrint_Action();

    // ---- Printing ------------------------------------------------------------------------
    // The print dialog, then the report of the visible tab, on the window's
    // printer (PageSetup), or on the one given (tests direct it to a PDF
    // file).
    void Print(QPrinter *imprimante = nullptr);
    void PrintEntetePage(Impression::Surface &g);
    void PrintEnteteTableau(Impression::Surface &g);
    void PrintCategories(Impression::Surface &g);
    void PrintGraph(Impression::Surface &g);
    void PrintEnteteTabType(Impression::Surface &g);
    void PrintType(Impression::Surface &g);

    // Each showing first keeps the window's height to what its screen holds.
    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    WStatResult();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void remplit(Fenetre1 *compte);
    void signaleRefus();
    void afficheRefus(); // the refused period's message, if still awaited
    void DrawGraph(DessinStat &g, int x, int y, int colonne, double total) const;
    void PrintTable(Impression::Surface &g, const TableStat &t, bool categories);
    void ongletChange(int onglet);
    void appliqueLargeurs(QTableView *liste);
    int premiereSelection(const QTableView *liste) const;
    bool estCategorie(const QString &t) const;
    void placeGraphique();

    QWidget *m_centre = nullptr;
    QTabWidget *m_onglets = nullptr;
    ZoneStat *m_barre = nullptr;
    ZoneStat *m_graphique = nullptr;
    QRadioButton *m_radioDebit = nullptr;
    QGroupBox *m_groupe = nullptr;
    QRadioButton *m_radioCredit = nullptr;
    QPushButton *m_detail = nullptr;
    QTableView *m_listeCategories = nullptr;
    QTableView *m_listeNatures = nullptr;
    TableStat *m_categories = nullptr;
    TableStat *m_natures = nullptr;
    // A refused period's message waits for the window to be on the screen.
    bool m_refusEnAttente = false;
    std::unique_ptr<QPrinter> m_imprimante; // PageSetup()
    QString m_pdfPropose;           // the PDF file last offered to the printer
    Menu::Inscription m_menu{this}; // last: the first to go
};
