#pragma once
// Fenetre1: the account window. One per open account; it owns the account's
// state (a Compte) and shows its operation list.
//
// Who does what:
//  - Everything that is pure account state lives in the ledger's Compte and is
//    reached through compte(): EcritOperation, RemplaceOperation, Classement,
//    CalIndex, CalcSolde, CalcSoldeBanque, TriParDateUp/Down, Chercher,
//    InitlbIndex, CalIndexDebut/Fin, and the properties bmodif,
//    TriListOperation, gDateAuto, numerocheque, joursaisie..., LbIndex,
//    SaisieLeft..., NbBudget, ListeBudget, the operation model ListOperation and
//    the automatic-operation models FieldOpAutoMois / FieldOpAutoAnnee.
//    Callers use compte()->... for those; the window does not duplicate them.
//  - The window keeps what needs a window: the controls, the selection,
//    ticking / modifying / deleting the selection (PointageOperations,
//    ModifOperation, SupOperations: sounds, sheets, button captions), the
//    search flow (doSearch, SearchOn), saving and reading through storage
//    (Lecture, Enregistre, EnregistreSous, SaveOperation), the autosave timer,
//    the close question, the menus and the contextual menu.
//
// Selection: the view's selection is the account's selection. ListIndex() is
// the first selected row (-1 when none), SelCount() the number of selected rows.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QTableView;
class QTimer;
class QWidget;
class Compte;
class wSaisie;

class Fenetre1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Fenetre1(QWidget *parent = nullptr);
    ~Fenetre1() override;

    // ---- The account ---------------------------------------------------------
    Compte *compte() const { return m_compte; }

    // ---- Window-side document state -------------------------------------------
    QString myFile;                 // the account's file; empty while untitled
    QPointer<wSaisie> myWsaisie;    // this account's entry window, null until first use
    qint64 TicksFieldInit = 0;      // time (1/60 s) of the last click in FieldSoldeInit
    bool bModifSoldeInit = false;   // initial balance edited: the next key recomputes
    QString gLastSearch;            // last text searched in this account
    int indexRecherche = 0;         // row where the next search starts
    QPrinter *PageSetup();          // the window's printer set-up (made on first use)

    // ---- Controls (objectName = the accessor's name) ---------------------------
    QTableView *ListOperation() const;
    QTableView *FieldOpAutoMois() const;   // hidden; shows compte()'s monthly model
    QLabel *StaticText1() const;
    QPushButton *Boutonsaisie() const;
    QPushButton *ButtonModif() const;
    QLabel *StaticText2() const;
    QPushButton *ButtonSup() const;
    QLineEdit *FieldSoldeBanque() const;
    QLabel *StaticText3() const;
    QPushButton *ButtonPointage() const;
    QTableView *FieldOpAutoAnnee() const;  // hidden; shows compte()'s yearly model
    QPushButton *ButtonChercher() const;
    QTimer *Timer1() const;
    QPushButton *BoutonPrint() const;
    QLabel *Canvas1() const;
    QLineEdit *FieldSoldeInit() const;

    // ---- Selection of ListOperation --------------------------------------------
    int ListIndex() const;          // first selected row, -1 when none
    int SelCount() const;
    bool Selected(int row) const;
    QList<int> lignesSelectionnees() const;   // ascending
    void setListIndex(int row);     // selects that row only (-1 clears)
    void selectionneLignes(const QList<int> &rows);

    // ---- Column widths text ("2%,10%,8%,1*,10%,10%,10%,10%,0") -----------------
    QString ColumnWidths() const;
    void setColumnWidths(const QString &texte);
    static const char *const kLargeursDefaut;

    // ---- Files (through storage) -----------------------------------------------
    // Fills this fresh window from an account file; false (with the error shown
    // by the caller) when the file cannot be read.
    bool Lecture(const QString &chemin);
    // Values of a new, untitled account.
    void NewDoc();
    // Each returns true only when the account was really written.
    bool Enregistre(bool b = false);
    bool EnregistreSous();
    // Writes the account file format for the rows first..last (row-range
    // convention of printing and export) into chemin. Does not clear bmodif
    // unless chemin is the account's own file.
    bool SaveOperation(const QString &chemin, int premiere, int derniere, bool b = false);
    // Writes the automatic operations that have fallen due.
    void AjouteOpAuto();

    // ---- Commands on the selection ---------------------------------------------
    void PointageOperations();
    void ModifOperation();
    void SupOperations();
    void doSearch();
    void SearchOn();
    void ouvreSaisie();             // creates (first use), binds and shows myWsaisie

    // Printing, import, export, statistics and budget belong to later
    // subsystems; they plug in here. Unset: the command does nothing.
    struct Services {
        std::function<void(Fenetre1 *, int, int)> imprimer;   // Print(first, last)
        std::function<void(Fenetre1 *)> formatImpression;     // PrintSetup()
        std::function<void(Fenetre1 *)> importer;
        std::function<void(Fenetre1 *)> exporter;
        std::function<void(Fenetre1 *)> statistiques;         // DialStat on this window
        std::function<void(Fenetre1 *)> budget;               // WBudget on this window
        std::function<void(Fenetre1 *)> opAutoMois;           // WAutoMois on this window
        std::function<void(Fenetre1 *)> opAutoAnnee;          // WAutoAnnee on this window
    };
    static Services &services();
    void Print(int premiere, int derniere);
    void PrintSetup();

    // ---- Autosave ---------------------------------------------------------------
    void setIntervalleSauvegarde(int ms);   // 30000 by default

    // ---- Window events -------------------------------------------------------------
    void Event_Open();
    void Event_Activate();
    bool Event_CancelClose(bool appQuitting);   // true keeps the window open
    void Event_Close();
    void Event_Deactivate() {}
    void Event_Minimize();
    bool Event_KeyDown(const QString &key);
    void Event_Maximize();
    void Event_EnableMenuItems();
    bool Event_ConstructContextualMenu(QMenu *base, int x, int y);
    bool Event_ContextualMenuAction(QAction *item);
    void AddMenuHandlers();

    // ---- List events -------------------------------------------------------------
    bool ListOperation_CompareRows(int row1, int row2, int column, int &result) const;
    bool ListOperation_HeaderPressed(int column);
    void ListOperation_DoubleClick();
    void ListOperation_Change();
    // Colours the list draws a row with (0xRRGGBB); -1 = the list's own.
    int ListOperation_CellBackgroundPaint(int row) const;
    int ListOperation_CellTextPaint(int row) const;

    // ---- Buttons, timer, initial-balance field ------------------------------------
    void Boutonsaisie_Action();
    void ButtonModif_Action();
    void ButtonSup_Action();
    void ButtonPointage_Action();
    void ButtonChercher_Action();
    void BoutonPrint_Action();
    void Timer1_Action();
    bool FieldSoldeInit_MouseDown(int x, int y);
    bool FieldSoldeInit_KeyDown(const QString &key);
    void FieldSoldeInit_LostFocus();

    // ---- Menu handlers (each returns false: never marks the choice handled) -------
    bool _FileSave_Action();
    bool _FileImport_Action();
    bool _CalculSoldeBanque_Action();
    bool _SaveAs_Action();
    bool _CalculSoldes_Action();
    bool _OpAutoMois_Action();
    bool _OpAutoAnnee_Action();
    bool _EditionChercherencore_Action();
    bool _EditionChercher_Action();
    bool _CalculStatistiques_Action();
    bool _FileExporter_Action();
    bool _FilePrint_Action();
    bool _FilePrintSelect_Action();
    bool _FileFermer_Action();
    bool _FilePrintSetup_Action();
    bool _CalculBudget_Action();
    bool _EditClear_Action();

    // ---- Menu-item accessors (found by name in this window's menu bar) -------------
    QAction *itemMenu(const QString &nom) const;

signals:
    // Emitted when the window really closes (after the close question).
    void fermee(Fenetre1 *fenetre);

protected:
    void closeEvent(QCloseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void synchroniseSoldes();

    Compte *m_compte = nullptr;
    QPrinter *m_pageSetup = nullptr;
    bool m_fermetureAcceptee = false;
};
