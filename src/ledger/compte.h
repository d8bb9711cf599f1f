#pragma once
// The state of one account (one document), without any window.
//
// How the rest of the program uses it:
//  - The account window owns one Compte and shows `ListOperation` in a
//    QTableView as it is (no proxy: row order is the data; hide column 8).
//    It mirrors the model's selection (ModeleOperations::setSelection /
//    selectionModifiee) and routes header clicks to the model's sort(),
//    which runs ListOperation_HeaderPressed here.
//  - Entry forms build an oLigne and call EcritOperation (new operation) or
//    RemplaceOperation(id, ...) with the id of the edited row taken when the
//    form was loaded (ListOperation.idLigne(row)), then CalcSolde and
//    CalcSoldeBanque.
//  - Storage fills the rows cell by cell (or ajouteLignes), the two
//    automatic-operation lists, the document properties below, the balance
//    fields and the stored window bounds, and reads them all back to save.
//  - Things that need a window are signals or hooks: sounds (sonDemande),
//    the delete confirmation (questionSuppression), the entry window
//    (modificationDemandee), the tick button's caption
//    (captionPointageModifiee), the list's scroll position (scrollPosition,
//    nbLignesVisibles).
// Amounts in the cells are display-form texts; balances are summed in
// whole cents.

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "indexlibelles.h"
#include "modeles.h"
#include "oligne.h"

class Compte;

// The account's "modified" flag (bmodif): read as a bool; every write goes
// through Compte::setModifie, which tells the windows (modifieChange).
class DrapeauModif
{
public:
    operator bool() const { return m_valeur; }
    DrapeauModif &operator=(bool valeur);
    DrapeauModif(const DrapeauModif &) = delete;

private:
    friend class Compte;
    explicit DrapeauModif(Compte *compte) : m_compte(compte) {}
    Compte *m_compte;
    bool m_valeur = false;
};

class Compte : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString FieldSoldeInit READ FieldSoldeInit WRITE setFieldSoldeInit NOTIFY FieldSoldeInitChanged)
    Q_PROPERTY(QString FieldSoldeBanque READ FieldSoldeBanque WRITE setFieldSoldeBanque NOTIFY FieldSoldeBanqueChanged)
public:
    explicit Compte(QObject *parent = nullptr);
    ~Compte() override;

    // --- lists --------------------------------------------------------------
    ModeleOperations ListOperation;   // 9 columns, column 8 NumOrdre (hidden)
    ModeleOpAuto FieldOpAutoMois;     // monthly automatic operations, 8 columns
    ModeleOpAuto FieldOpAutoAnnee;    // yearly automatic operations, 9 columns

    // --- balance fields -----------------------------------------------------
    QString FieldSoldeInit() const { return soldeInit_; }   // amount text (local form)
    void setFieldSoldeInit(const QString &texte);
    QString FieldSoldeBanque() const { return soldeBanque_; } // display form
    void setFieldSoldeBanque(const QString &texte);

    // --- document properties (initial values of a new window) --------------
    QString myFile;                 // the account's file path; "" while untitled
    DrapeauModif bmodif{this};      // changed since it was read or saved
    bool modifie() const { return bmodif; }
    void setModifie(bool modifie);
    // Counts the changes (every setModifie(true), also while already set),
    // so that a save made from an earlier state leaves bmodif set.
    quint64 nbChangements() const { return nbChangements_; }
    QString gLastSearch;
    qint32 indexRecherche = 0;
    qint32 TriListOperation = 0;    // 1 ascending date, -1 descending, 0 other column
    qint32 gDateAuto = 0;
    QString numerocheque;
    QString moissaisie;
    QString joursaisie;
    QString anneesaisie;
    qint32 NbBudget = 0;
    QStringList ListeBudget{QString(), QString(), QString(), QString(), QString(), QString()};
    // The libellés of the list, each once whatever its letter case, in the
    // locale's order; after InitlbIndex it is made the first time it is read.
    const IndexLibelles &indexLibelles() const;
    // The same as strings (a copy of each libellé).
    QStringList LbIndex() const { return indexLibelles().liste(); }
    // Whether indexLibelles() answers without waiting for the index being made on
    // other threads: false while it is still to be made there (or not begun).
    // indexLibellesPret() says when it becomes true.
    bool lbIndexPret() const;
    void setLbIndex(const QStringList &index);
    // Makes the index pending since InitlbIndex on the application's threads,
    // from the order of the table's texts made there (see
    // ModeleOperations::prepareTris); once it is made, the account takes it
    // on its own thread and emits indexLibellesPret().
    void prepareLbIndex();
    qint32 SaisieLeft = 100;
    qint32 SaisieTop = 100;
    qint32 SaisieAutoMensLeft = 50;
    qint32 SaisieAutoMensTop = 50;
    qint32 TicksFieldInit = 0;
    bool bModifSoldeInit = false;

    // What the account file keeps of its window, so that storage can read
    // and write it without one (the window copies them in and out).
    qint32 fenetreLeft = 10;
    qint32 fenetreTop = 50;
    qint32 fenetreWidth = 747;
    qint32 fenetreHeight = 308;
    QString largeursColonnes = QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0");
    // The places of the windows (the bounds above, then the entry forms'
    // corners, in the file's order) as the file gave them and as reading
    // brought them onto this screen. A place nobody moved from where
    // reading put it is written back as the file gave it: opening and
    // saving an account moves none of its windows.
    struct PlacesLues
    {
        bool lues = false;
        std::array<qint32, 10> fichier{};
        std::array<qint32, 10> ecran{};
    };
    PlacesLues placesLues;

    // The list's scroll position (index of the first visible row) and how
    // many rows it shows; the window keeps both up to date.
    qint32 scrollPosition() const { return scrollPosition_; }
    void setScrollPosition(qint32 row);
    qint32 nbLignesVisibles = 308 / 16;

    // --- insertion in date order ---------------------------------------------
    // Returns the index of the new row.
    int EcritOperation(oLigne &ligne);
    // Replaces the operation known by `id` (ListOperation.idLigne). When that
    // operation no longer exists nothing is written and the result is false.
    bool RemplaceOperation(quint64 id, oLigne &ligne);
    qint32 CalIndex(const QString &jour, const QString &mois, const QString &annee);
    qint32 CalIndexUp(const QString &jour, const QString &mois, const QString &annee) const;
    qint32 CalindexDown(const QString &jour, const QString &mois, const QString &annee) const;
    void Classement(qint32 pos, const oLigne &ligne);

    // --- sorts and balances ------------------------------------------------------
    void TriParDateUp();
    void TriParDateDown();
    void CalcSolde();
    void CalcSoldeBanque();
    // Rows were appended where they must stay (an import): the running
    // balances a date sort would write, and the bank balance, with no row
    // moved. `sens` is the direction of the list's date order before
    // (TriListOperation), when the new rows broke it.
    void soldesSurPlace(int sens);
    void SoldeBlanc();
    // The list's header handler and row comparison. result is 1 when row1
    // goes after row2 in ascending order, else -1; returns false for the
    // text columns, which the list orders by text.
    // `sansAttendre`: a click on the heading, which never waits for the
    // order of the texts being made (see ModeleOperations::trie).
    bool ListOperation_HeaderPressed(int column, bool sansAttendre = false);
    bool ListOperation_CompareRows(int row1, int row2, int column, int &result) const;
    qint64 soldeInitCentimes() const;

    // --- ticking, editing, deleting --------------------------------------------
    void PointageOperations();
    void ModifOperation();
    void SupOperations();
    // Answers the delete question with the sheet's button ("Delete" or
    // "Cancel"). Unset, the deletion goes ahead without asking.
    std::function<QString()> questionSuppression;

    // --- rules the windows apply ----------------------------------------------------
    // The values of a new, untitled account on that day: the placeholder
    // balances and cheque number, today as the proposed date, the automatic
    // operations due from next month, the forms' places, the date sort; not
    // modified.
    void valeursNouveauCompte(const QDate &aujourdhui);
    // Ticks the row when it is unticked, unticks it otherwise, recomputes the
    // bank balance and marks the account modified. Returns whether the row
    // is ticked now (false, and nothing done, for a row out of range).
    bool basculePointage(int row);
    // The colours the list draws a row with (0xRRGGBB), from the settings:
    // debit or credit, even rows and ticked rows blended in; -1 = the list's own.
    int couleurFondLigne(int row) const;
    int couleurTexteLigne(int row) const;
    // The initial balance as typed: false when it is no amount (nothing
    // changes). Otherwise it becomes the account's in the local form (the
    // locale's decimal mark, no grouping; "" stays ""), a change marks the
    // account modified, and `local` receives that form.
    bool saisitSoldeInit(const QString &texte, QString *local = nullptr);
    // Puts a libellé at its place in LbIndex (the locale's order, letter case
    // ignored). Returns its row, or -1 when the index already holds it. An
    // index still being made is not waited for: the libellé goes into it
    // once it is made, and -1 is returned.
    int ajouteAuLbIndex(const QString &libelle);
    // The index's spelling of a libellé it holds in another letter case; the
    // libellé itself otherwise, and while the index is still being made.
    QString orthographeConnue(const QString &libelle) const;
    // An operation the entry window has checked, written: as a new one when
    // `id` is 0, otherwise in place of the operation known by `id`; then the
    // running and bank balances, the libellé index and the next cheque number
    // follow. `numero` is the cheque-number field without its separators:
    // after a new cheque the next number is one more, after another new
    // operation it is that number as it stands; a modification leaves it.
    struct EcritureSaisie {
        bool ecrite = false;     // false: the operation to replace is gone, nothing changed
        int rangLibelle = -1;    // the libellé's new row in LbIndex; -1 when already there
    };
    EcritureSaisie enregistreSaisie(oLigne &ligne, quint64 id, bool cheque, const QString &numero);
    // The running and bank balances follow an initial balance the household
    // has confirmed; nothing is left pending (bModifSoldeInit).
    void appliqueSoldeInit();
    // The entry window was moved there by the household: its place is kept
    // with the account, which is thereby modified.
    void deplaceSaisie(qint32 left, qint32 top);
    // Sorts by date again, in the direction of the last date sort (descending
    // when TriListOperation is -1, ascending otherwise).
    void TriParDateDansSonSens();
    // The next row holding gLastSearch from indexRecherche on (see Chercher);
    // a hit moves indexRecherche just past it. -1 when nothing is found or
    // nothing is searched.
    qint32 chercheSuivant();

    // --- after reading a file ------------------------------------------------------
    // What the account does with itself once a file's rows, lists and
    // properties are in, in this order: today proposed as the entry date
    // (gProposeDateJour); the date sort in the stored direction with its
    // running balances, the account then unmodified; the row the list should
    // show; the due automatic operations (OpsAuto::VerifieOpAutos, which calls
    // `demandeOpAutos` when the household must be asked and must not wait for
    // the answer); the old category codes when `codesCategories` (files
    // older than 2.80); the libellé index. Without `selonLeJour`, today
    // brings nothing: neither the entry date nor the due operations.
    // Returns that row (1-based, by gPositionListe; it may lie past the last
    // row), taken before the due operations are written; none for an empty
    // list.
    std::optional<int> termineLecture(bool codesCategories,
                                      const std::function<void()> &demandeOpAutos = {},
                                      bool selonLeJour = true);
    // Without a window: the scroll position that puts row `ligne` (1-based)
    // in the middle of the nbLignesVisibles rows, at least 0.
    void placeListeSur(int ligne);

    // --- the document around the account -----------------------------------------
    // Saves the account where its window saves it (the window's Save); other
    // windows bound to the account (the automatic-operation lists) save
    // through it. Unset: nothing is saved. True when the file was written.
    std::function<bool()> enregistrement;
    // The window holding the account closes: windows bound to it let go.
    void ferme() { emit fermeture(); }

    // --- libellé index, search, period bounds -------------------------------------
    void InitlbIndex();
    qint32 Chercher(const QString &texte) const;
    qint32 CalIndexDebut(const QString &jour, const QString &mois, const QString &annee);
    qint32 CalIndexFin(const QString &jour, const QString &mois, const QString &annee);

signals:
    void FieldSoldeInitChanged(const QString &texte);
    // bmodif changed.
    void modifieChange(bool modifie);
    void FieldSoldeBanqueChanged(const QString &texte);
    // Play the event sound of this gSons slot (the window calls JoueSon).
    void sonDemande(int slot);
    // ModifOperation: load this row (-1: a blank form) in the entry window.
    void modificationDemandee(int row);
    // The tick button's new caption after PointageOperations.
    void captionPointageModifiee(const QString &caption);
    void scrollPositionChanged(qint32 row);
    // The account's window has closed (see ferme()); the object may live on
    // until the window is deleted, but nothing may change it any more.
    void fermeture();
    // The libellé index made on other threads is the account's now.
    void indexLibellesPret();

private:
    int ecritAvecId(oLigne &ligne, quint64 id);
    void classementAvecId(qint32 pos, const oLigne &ligne, quint64 id);

    void faisLbIndex() const;
    void installeLbIndex(IndexLibelles index) const;
    // Puts `libelle` at its place in `index`: its row, or -1 when the index
    // holds it already (in any letter case).
    static int insereDansLbIndex(IndexLibelles &index, const QString &libelle);
    // The index being made is no longer wanted: it stops where it is, and
    // nothing waits for it.
    void abandonneLbIndex();
    struct IndexEnCours;
    // What was made on other threads for `enCours`, taken when it is still
    // the index being made.
    void recoisLbIndex(const std::shared_ptr<IndexEnCours> &enCours);

    QString soldeInit_;
    QString soldeBanque_;
    mutable IndexLibelles lbIndex_;
    // InitlbIndex's distinct libellés, by their references in the table,
    // until the index is made from them; the index being made from them;
    // libellés written meanwhile, put in it once it is made.
    mutable std::shared_ptr<const std::vector<quint32>> lbRefs_;
    mutable bool lbAFaire_ = false;
    mutable std::shared_ptr<IndexEnCours> lbEnCours_;
    mutable QStringList lbAjouts_;
    qint32 scrollPosition_ = 0;
    quint64 nbChangements_ = 0;
};

// A new account's statistics period: from today to today.
void PeriodeStatistiquesDuJour(const QDate &aujourdhui);

// Category codes of files older than 2.80 become the first category of
// gCategories with the same two first letters (case ignored), in the
// operation list and both automatic lists; the category column of the list
// gets a fixed width of 72. Does not mark the account modified.
void UtiliserLibelleCategories(Compte &compte);
// The category that a code stands for, or the code itself when none matches.
QString categoriePourCode(const QString &code);
// Widths text with the category column fixed at 72 and no ninth field.
QString largeursCategorie72(const QString &largeurs);
