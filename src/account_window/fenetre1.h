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
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "disque.h"
#include "menu.h"
#include "stockage.h"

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
class DelegueOperations;
class wSaisie;

class Fenetre1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Fenetre1(QWidget *parent = nullptr);
    ~Fenetre1() override;

    // ---- The account ---------------------------------------------------------
    Compte *compte() const { return m_compte; }

private:
    Compte *m_compte;               // owned (child object); declared before the references below

public:
    // ---- Window-side document state -------------------------------------------
    // The first five are the account's own values (compte()->...), named here as
    // the window's properties for the callers that know them so.
    QString &myFile;                // the account's file; empty while untitled
    QString &gLastSearch;           // last text searched in this account
    qint32 &indexRecherche;         // row where the next search starts
    qint32 &TicksFieldInit;         // time (1/60 s) of the last click in FieldSoldeInit
    bool &bModifSoldeInit;          // initial balance edited: the next key recomputes
    QPointer<wSaisie> myWsaisie;    // this account's entry window, null until first use
    QPrinter *PageSetup();          // the window's printer set-up (made on first use)
    QString pdfPropose;             // the PDF file last offered to PageSetup() (Impression::DemandeImpression)
    QString dossierImport;          // folder of the file last imported here ("": beside the account)
    QString dossierExport;          // folder of the file last exported from here ("": beside the account)

    // Ticks (1/60 s) of the program's clock; tests may install their own.
    static qint64 Ticks();
    static void installeTicks(std::function<qint64()> horloge);

    // ---- Controls (objectName = the accessor's name; set once when built) --------
    QTableView *ListOperation() const { return m_ListOperation; }
    QTableView *FieldOpAutoMois() const { return m_FieldOpAutoMois; }    // hidden; shows compte()'s monthly model
    QLabel *StaticText1() const { return m_StaticText1; }
    QPushButton *Boutonsaisie() const { return m_Boutonsaisie; }
    QPushButton *ButtonModif() const { return m_ButtonModif; }
    QLabel *StaticText2() const { return m_StaticText2; }
    QPushButton *ButtonSup() const { return m_ButtonSup; }
    QLineEdit *FieldSoldeBanque() const { return m_FieldSoldeBanque; }
    QLabel *StaticText3() const { return m_StaticText3; }
    QPushButton *ButtonPointage() const { return m_ButtonPointage; }
    QTableView *FieldOpAutoAnnee() const { return m_FieldOpAutoAnnee; }  // hidden; shows compte()'s yearly model
    QPushButton *ButtonChercher() const { return m_ButtonChercher; }
    QTimer *Timer1() const { return m_Timer1; }
    QPushButton *BoutonPrint() const { return m_BoutonPrint; }
    QLabel *Canvas1() const { return m_Canvas1; }
    QLineEdit *FieldSoldeInit() const { return m_FieldSoldeInit; }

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
    QString messageLecture;         // why the last Lecture failed (French)
    // Values of a new, untitled account.
    void NewDoc();
    // Each returns true only when the account was really written (the
    // window waits for the disk: closing with "Enregistrer").
    bool Enregistre(bool b = false);
    bool EnregistreSous();
    // The same without the window waiting (the menu commands): true when
    // the save is on its way. A write that fails later shows its message
    // and leaves the account modified; a save as names the window once its
    // file is written.
    bool EnregistreEnFond();
    bool EnregistreSousEnFond();
    // The account window that holds this file, if any, however the path
    // reaches it (Disque::memeFichier): its own file, or the one a save as
    // is writing. Every opening and every guard against replacing an open
    // account's file asks this one question.
    static Fenetre1 *fenetreDuFichier(const QString &chemin);
    // Writes the account file format for the rows first..last (row-range
    // convention of printing and export) into chemin. Does not clear bmodif
    // unless the whole list goes to the account's own file, by whatever
    // name: that is a save, after which the name given names the saved file.
    // A write that fails gives its reason in *raison, when asked for.
    // `choix`: the file the user agreed to replace (Disque::Remplacement).
    bool SaveOperation(const QString &chemin, int premiere, int derniere, bool b = false, QString *raison = nullptr,
                       const Disque::Choix &choix = {});
    // At a session's end that asks nothing: the account written as the
    // autosave would write it (autosave on, a file, changes), once a save
    // still being written has settled; otherwise left as it is. What to say
    // when the write failed (the file and why), empty otherwise.
    QString enregistreSansQuestion();
    // Writes the automatic operations that have fallen due.
    void AjouteOpAuto();

    // ---- Commands on the selection ---------------------------------------------
    void PointageOperations();
    void ModifOperation();
    void SupOperations();
    void doSearch();
    void SearchOn();
    void ouvreSaisie();             // creates (first use), binds and shows myWsaisie

    // The windows of the subsystems above this one (automatic operations,
    // printing, import, export, statistics, budget) plug in here: the
    // application fills the registry once at start-up (see the app's
    // installeFenetres), so this library never links them. Unset: the
    // command does nothing.
    struct Services {
        std::function<void(Fenetre1 *, int, int)> imprimer;   // Print(first, last)
        std::function<void(Fenetre1 *)> formatImpression;     // PrintSetup()
        std::function<void(Fenetre1 *)> importer;
        std::function<void(Fenetre1 *)> exporter;
        std::function<void(Fenetre1 *)> statistiques;         // DialStat on this window
        std::function<void(Fenetre1 *)> budget;               // WBudget on this window
        std::function<void(Fenetre1 *)> opAutoMois;           // WAutoMois on this window
        std::function<void(Fenetre1 *)> opAutoAnnee;          // WAutoAnnee on this window
        std::function<void(Fenetre1 *)> questionOpAutos;      // EcritOpAutosDial on this window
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
    QAction *UntitledMenu0() const { return itemMenu(QStringLiteral("UntitledMenu0")); }
    QAction *Options() const { return itemMenu(QStringLiteral("Options")); }
    QAction *UntitledMenu2() const { return itemMenu(QStringLiteral("UntitledMenu2")); }
    QAction *apropostresoria() const { return itemMenu(QStringLiteral("apropostresoria")); }
    QAction *UntitledMenu5() const { return itemMenu(QStringLiteral("UntitledMenu5")); }
    QAction *OptPrefs() const { return itemMenu(QStringLiteral("OptPrefs")); }
    QAction *OpAutoAnnee() const { return itemMenu(QStringLiteral("OpAutoAnnee")); }
    QAction *OpAutoMois() const { return itemMenu(QStringLiteral("OpAutoMois")); }
    QAction *Calcul() const { return itemMenu(QStringLiteral("Calcul")); }
    QAction *UntitledMenu6() const { return itemMenu(QStringLiteral("UntitledMenu6")); }
    QAction *CalculStatistiques() const { return itemMenu(QStringLiteral("CalculStatistiques")); }
    QAction *CalculBudget() const { return itemMenu(QStringLiteral("CalculBudget")); }
    QAction *UntitledMenu1() const { return itemMenu(QStringLiteral("UntitledMenu1")); }
    QAction *CalculSoldes() const { return itemMenu(QStringLiteral("CalculSoldes")); }
    QAction *CalculSoldeBanque() const { return itemMenu(QStringLiteral("CalculSoldeBanque")); }
    QAction *Edition() const { return itemMenu(QStringLiteral("Edition")); }
    QAction *UntitledMenu7() const { return itemMenu(QStringLiteral("UntitledMenu7")); }
    QAction *EditionChercherencore() const { return itemMenu(QStringLiteral("EditionChercherencore")); }
    QAction *EditionChercher() const { return itemMenu(QStringLiteral("EditionChercher")); }
    QAction *UntitledMenu3() const { return itemMenu(QStringLiteral("UntitledMenu3")); }
    QAction *EditClear() const { return itemMenu(QStringLiteral("EditClear")); }
    QAction *EditPaste() const { return itemMenu(QStringLiteral("EditPaste")); }
    QAction *EditCopy() const { return itemMenu(QStringLiteral("EditCopy")); }
    QAction *EditCut() const { return itemMenu(QStringLiteral("EditCut")); }
    QAction *UntitledMenu4() const { return itemMenu(QStringLiteral("UntitledMenu4")); }
    QAction *EditUndo() const { return itemMenu(QStringLiteral("EditUndo")); }
    QAction *Fichier() const { return itemMenu(QStringLiteral("Fichier")); }
    QAction *UntitledMenu8() const { return itemMenu(QStringLiteral("UntitledMenu8")); }
    QAction *FileQuit() const { return itemMenu(QStringLiteral("FileQuit")); }
    QAction *FilePrintSelect() const { return itemMenu(QStringLiteral("FilePrintSelect")); }
    QAction *FilePrint() const { return itemMenu(QStringLiteral("FilePrint")); }
    QAction *FilePrintSetup() const { return itemMenu(QStringLiteral("FilePrintSetup")); }
    QAction *UntitledItem1() const { return itemMenu(QStringLiteral("UntitledItem1")); }
    QAction *SaveAs() const { return itemMenu(QStringLiteral("SaveAs")); }
    QAction *FileSave() const { return itemMenu(QStringLiteral("FileSave")); }
    QAction *FileExporter() const { return itemMenu(QStringLiteral("FileExporter")); }
    QAction *FileImport() const { return itemMenu(QStringLiteral("FileImport")); }
    QAction *UntitledSeparator() const { return itemMenu(QStringLiteral("UntitledSeparator")); }
    QAction *FileFermer() const { return itemMenu(QStringLiteral("FileFermer")); }
    QAction *FileOuvrir() const { return itemMenu(QStringLiteral("FileOuvrir")); }
    QAction *FileNew() const { return itemMenu(QStringLiteral("FileNew")); }
    QAction *Tresoria() const { return itemMenu(QStringLiteral("Tresoria")); }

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
    static QPixmap imagePiggy();
    void selectionVueVersCompte();
    void selectionCompteVersVue();
    void appliqueLargeurs();
    void largeurGlissee(int col, int taille);
    void copieFenetreVersCompte();
    // The window's bounds as the account stores them (the content's size
    // at least the window's least).
    QRect bornesDuCompte() const;
    void copieCompteVersFenetre();
    bool enregistre(bool enFond);
    // "" when cancelled or refused; *choix: the file the user agreed to
    // replace, or nothing there.
    QString choisitCheminSous(Disque::Choix *choix);
    void nommeFichier(const QString &chemin, const Disque::Empreinte &ecrite);
    // The account's file as this window last read or wrote it.
    void retiensFichier(const QString &chemin, const Disque::Empreinte &e);
    // Before a save replaces the account's file (myFile): another
    // program's file found there since (`change`), or the file the save
    // expects to replace (`attendue`, checked again as the new file takes
    // the name). A file gone since is written again. Without `relire`, a
    // file whose bytes alone could tell a change is not read here: the
    // writing thread reads it as it looks at the file for the last time.
    // What the written file carries (`acces`) is what the window's file
    // carried when it read or last wrote it, whatever file is expected.
    struct AvantEcriture
    {
        bool change = false;
        std::optional<Disque::Empreinte> attendue;
        std::shared_ptr<const Disque::Acces> acces;
    };
    AvantEcriture avantEcriture(bool relire) const;
    // Whether a save the user asked for may replace the file: asked when
    // another program changed it.
    bool remplacementAccepte(const AvantEcriture &a);
    // The one way the account replaces its own file (myFile), whoever asks:
    // the window's own writes waited for (not in the background), the file
    // checked (avantEcriture), the user asked or, with `demander` false,
    // another program's file left as it is; then the write, expecting the
    // file found, and the file written remembered as the window's. In the
    // background (`enFond`) the write goes on its way; `echecEnFond` hears
    // of one that fails there.
    enum class Aboutissement {
        Ecrite,   // written, or on its way
        Laissee,  // another program's file kept: the user said so, or was not asked
        Echec     // the write failed (the reason in `resultat`)
    };
    struct Sauvegarde
    {
        Aboutissement fin = Aboutissement::Echec;
        Stockage::ResultatEcriture resultat;
    };
    Sauvegarde sauvegardeSurLeFichier(bool enFond, bool demander,
                                      std::function<void(const Stockage::ResultatEcriture &)> echecEnFond = {});
    // The background write of a save onto chemin (myFile). Another
    // program's file that its writing thread finds in the way is left as
    // it is; where the user asked for the save (`demander`), the question
    // is then asked (apresRefus), otherwise `echec` hears of it as of any
    // failure.
    Stockage::ResultatEcriture ecritEnFond(const QString &chemin, const std::optional<Disque::Empreinte> &attendue,
                                           std::shared_ptr<const Disque::Acces> acces, bool demander,
                                           std::function<void(const Stockage::ResultatEcriture &)> echec);
    void apresRefus(const QString &chemin, const Disque::Empreinte &trouvee, quint64 vues,
                    std::function<void(const Stockage::ResultatEcriture &)> echec);
    void verrouilleSoldeInit();
    bool valideSoldeInit();
    // An initial balance typed but not confirmed is confirmed (true) or
    // refused with its message (false) before the account is saved or closed.
    bool confirmeSoldeInitEnCours();
    void placeControles();
    void positionneListe(int r);
    int hauteurMenu() const;
    void indicateurTri();

    // The controls, made once by _CreateControls0 and owned by the window.
    QTableView *m_ListOperation = nullptr;
    QTableView *m_FieldOpAutoMois = nullptr;
    QLabel *m_StaticText1 = nullptr;
    QPushButton *m_Boutonsaisie = nullptr;
    QPushButton *m_ButtonModif = nullptr;
    QLabel *m_StaticText2 = nullptr;
    QPushButton *m_ButtonSup = nullptr;
    QLineEdit *m_FieldSoldeBanque = nullptr;
    QLabel *m_StaticText3 = nullptr;
    QPushButton *m_ButtonPointage = nullptr;
    QTableView *m_FieldOpAutoAnnee = nullptr;
    QPushButton *m_ButtonChercher = nullptr;
    QTimer *m_Timer1 = nullptr;
    QPushButton *m_BoutonPrint = nullptr;
    QLabel *m_Canvas1 = nullptr;
    QLineEdit *m_FieldSoldeInit = nullptr;
    DelegueOperations *m_delegue = nullptr;   // ListOperation's row painter

    QPrinter *m_pageSetup = nullptr;
    // The autosave has told a failure since the last save that ended well:
    // its next failures retry without a word.
    bool m_echecDit = false;
    // That failure, told while the person types in the entry window: it
    // waits for the entry to be written or the entry window to be left, so
    // that it takes none of the keys typed.
    QString m_echecRetenu;
    void ditEchecRetenu();
    QString m_cheminSous;                 // the file a save as is writing, until it is written
    // The account's file as it was when this window last read or wrote it,
    // and the name it was taken for: a save that would replace another
    // file asks first.
    Disque::Empreinte m_empreinte;
    QString m_empreinteDe;
    // What that file carried then, for a save of it (null where not known).
    std::shared_ptr<const Disque::Acces> accesRetenu() const;
    // Counts what the window learned of its file: a state retained, a
    // question about another program's file answered.
    quint64 m_vuesDuFichier = 0;
    bool m_questionRemplacement = false;
    QString m_soldeInitAvant;             // initial balance before the current edit
    bool m_lectureEnCours = false;
    bool m_synchroSelection = false;
    bool m_largeursEnCours = false;
    bool m_timerArrete = false;
    bool m_autosaveEnCours = false;
    bool m_appQuitte = false;
    bool m_questionFermeture = false;
    quint64 m_questionsFermeture = 0;     // close questions asked so far
    bool m_fermee = false;                // closed, waiting to be destroyed
    Menu::Inscription m_menu{this};       // last: the first to go
};
