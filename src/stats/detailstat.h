#pragma once
// DetailStat: the detail of one category over the statistics period. One
// window for the whole program; the statistics window fills it (Get) for an
// account, its range of rows and a category, then shows it.
//
//   DetailStat *d = DetailStat::instance();
//   d->Get(fenetre, premiere, derniere, categorie);   // rows 1-based, both included
//   d->show();
//
// The list holds the operations of the category dated inside the period,
// then a separator row and a total row; column 6 is the category's own
// running balance from the top. The user sorts it by any column, saves the
// account and prints the list. The window holds its account window through
// a QPointer: once that window has closed, Save does nothing and Print still
// prints the list.
#include <QAbstractTableModel>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <vector>

#include "grandsblocs.h"
#include "menu.h"
#include "montant.h"

class Fenetre1;
class ModeleOperations;
class QPagedPaintDevice;
class QPrinter;
class QTableView;

namespace Impression {
class Surface;
}

// The rows of the detail list, seven text columns:
// 0 tick mark, 1 date, 2 nature, 3 libellé, 4 debit, 5 credit, 6 balance.
// An operation row holds the numbers of its operation and references to
// the texts it was filled with (a category may list a third of a large
// account): its cells' texts are made when asked for, so a view makes only
// those of the rows on screen. The list keeps what it was filled with when
// the account changes afterwards.
class ModeleDetail : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kNbColonnes = 7;
    using Textes = std::array<QString, kNbColonnes>;
    struct Ligne {
        qint64 debit = 0;      // cents, as column 4 reads
        qint64 credit = 0;     // cents, as column 5 reads
        qint64 solde = 0;      // cents, as column 6 reads
        qint32 cle = 0;        // date key (operation rows)
        qint32 ligneCompte = -1; // row of the account list filled from (0-based); -1 marker rows
        quint32 nature = 0;    // reference into the list's texts, or a number (TableOperations::estNombre)
        quint32 libelle = 0;   // reference into the list's texts
        qint32 propres = -1;   // index of the row's own texts (marker rows, odd cells), -1 none
        quint8 coche = 0;      // tick mark code of the account's table
        bool marque = false;   // separator or total row
    };

    explicit ModeleDetail(QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    int nbLignes() const { return int(m_lignes.size()); }
    QString cellule(int row, int col) const;
    const Ligne &ligne(int row) const { return m_lignes.at(size_t(row)); }
    void setEntetes(const QStringList &entetes);
    // The rows of the account list given (0-based, in that order), then the
    // marker rows with their texts (their amounts read from them).
    void remplit(const ModeleOperations *ops, const QList<int> &lignes, const QList<Textes> &marqueurs);
    // The running balance of every operation row from the top.
    void CalCumul();
    // Orders the rows by a column in a direction (1 / -1), stably.
    void trie(int col, int direction);
    // Cell background, 0xRRGGBB: debit or credit colour of the settings,
    // darkened on rows 0, 2, 4 ... by the complement of the even-row colour.
    quint32 couleurFond(int row) const;

private:
    // Which distinct text a row's cell holds (for the text sorts).
    std::vector<int> idsTextes(int col, QStringList &textes) const;

    // A large account's detail has many rows: they live in large pages.
    using Lignes = std::vector<Ligne, AllocateurGrandsBlocs<Ligne>>;
    Lignes m_lignes;
    std::vector<QString> m_textes;   // the texts the rows refer to, each once
    std::vector<Textes> m_propres;
    Marques m_marques;               // of the debit and credit cells
    Marques m_marquesSolde;          // of the balances, as of the last CalCumul
    QStringList m_entetes;
};

class DetailStat : public QMainWindow
{
    Q_OBJECT
public:
    static DetailStat *instance();
    static DetailStat *existant();   // null when none
    ~DetailStat() override;

    // ---- Properties ----------------------------------------------------------
    QPointer<Fenetre1> pCompte;
    qint32 indexdebut = 0;
    qint32 indexFin = 0;
    // The page set-up of this window's prints (made on first use).
    QPrinter *PageSetup();

    QTableView *ListOpSel() const { return m_liste; }
    ModeleDetail *lignes() const { return m_modele; }
    // The list's column widths and heading texts, as the print reads them.
    static const char *const kLargeurs;
    // Where the amounts' decimal marks stand, from their column's right edge.
    static constexpr int kDecalageMontants = -14;
    QString entetes() const { return m_entetes; }

    // ---- Operations ---------------------------------------------------------------
    // Fills the window: the rows premiere..derniere (1-based, both included)
    // of the account's list that belong to the category and lie inside the
    // statistics period (gStat*), rows past the end of the list never read.
    void Get(Fenetre1 *compte, qint32 premiere, qint32 derniere, const QString &categorie);
    void CalCumul();
    bool ListOpSel_HeaderPressed(int column);
    // The direction the list holds for a column (1 ascending, -1 descending).
    int directionTri(int column) const { return m_directions.at(column); }
    int colonneTriee() const { return m_colonneTriee; }

    void AddMenuHandlers();
    void Event_EnableMenuItems();
    bool _FilePrint_Action();
    bool _FilePrintSetup_Action();
    bool _FileFermer_Action();
    bool _FileSave_Action();

    // ---- Printing ------------------------------------------------------------------
    void PrintSetup();
    void Print();
    // The report on a device already set up (a printer or a PDF writer);
    // false when it could not be printed (erreur11 shown) or was cancelled.
    bool imprimeSur(QPagedPaintDevice *appareil);
    void PrintEntetePage(Impression::Surface &g);
    void PrintEnteteTableau(Impression::Surface &g);
    void PrintOperations(Impression::Surface &g);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    DetailStat();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void appliqueLargeurs();
    void compteFerme();
    QList<int> largeursImprimees(Impression::Surface &g) const;

    ModeleDetail *m_modele = nullptr;
    QTableView *m_liste = nullptr;
    QPrinter *m_pageSetup = nullptr;
    QString m_pdfPropose;           // the PDF file last offered to m_pageSetup
    QString m_entetes;
    // The account's file, kept for the print once its window has closed.
    QString m_fichierCompte;
    QMetaObject::Connection m_fermeture;
    std::array<int, ModeleDetail::kNbColonnes> m_directions{};
    int m_colonneTriee = -1;
    Menu::Inscription m_menu{this}; // last: the first to go
};

// Opens the detail window: Get, then show in front.
void OuvreDetail(Fenetre1 *fenetre, int premiere, int derniere, const QString &categorie);
// Hands OuvreDetail to the statistics window's Detail; called once at start-up.
void installeFenetreDetail();
