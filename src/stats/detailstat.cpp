#include "detailstat.h"
#include "placement.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QColor>
#include <QHeaderView>
#include <QMenuBar>
#include <QPrinter>
#include <QResizeEvent>
#include <QTableView>
#include <algorithm>
#include <numeric>

#include "budget.h"
#include "compte.h"
#include "detailalignement.h"
#include "encre.h"
#include "formescellules.h"
#include "fenetre1.h"
#include "impression.h"
#include "largeurs.h"
#include "mdialogs.h"
#include "menu.h"
#include "modeles.h"
#include "polices.h"
#include "reglages.h"
#include "routines.h"
#include "wstatresult.h"

namespace {

QPointer<DetailStat> &unique()
{
    static QPointer<DetailStat> w;
    return w;
}

const QString kPuce = QString(QChar(0x2022));

constexpr int kLargeur = 747;
constexpr int kHauteur = 297;

// "Monaco" 12 on the desktop the window was drawn for. Here the lists' fixed
// face at 10 pixels, narrowed to 80% (the account list's size), keeps the
// widest amount, "-99 999 999,99", whole on its decimal mark in the 11%
// debit, credit and balance columns with the scroll bar shown; at 12 pixels
// full width every amount from 100 000,00 up lost its last digits.
QFont policeListe() { return policeFixe(10, 80); }

// The seven headings. The stored heading text may hold them (a translation
// does); its French default is one field only, which would head the tick
// column alone.
QString entetesDetail()
{
    const QString t = mDialogs::efenteteDetailStat();
    if (t.count(QLatin1Char('\t')) >= ModeleDetail::kNbColonnes - 1)
        return t;
    return mDialogs::efColonnesDetailStat();
}

ModeleDetail::Textes ligneMarque(const QString &date, const QString &libelle, const QString &debit,
                                 const QString &credit)
{
    ModeleDetail::Textes t;
    t[0] = QStringLiteral(" ");
    t[1] = date;
    t[3] = libelle;
    t[4] = debit;
    t[5] = credit;
    return t;
}

// Each channel of the background darkened by the complement of the other
// colour, held within 0..255 when both are dark.
quint32 melange(quint32 fond, quint32 couleur)
{
    auto canal = [&](int decalage) {
        const int v = int((fond >> decalage) & 0xFF) + int((couleur >> decalage) & 0xFF) - 255;
        return quint32(qBound(0, v, 255)) << decalage;
    };
    return canal(16) | canal(8) | canal(0);
}

} // namespace

// ---- Model -----------------------------------------------------------------------------

ModeleDetail::ModeleDetail(QObject *parent) : QAbstractTableModel(parent) {}

int ModeleDetail::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : nbLignes();
}

int ModeleDetail::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kNbColonnes;
}

QVariant ModeleDetail::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= nbLignes())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellule(index.row(), index.column());
    case Qt::BackgroundRole:
        return QColor(QRgb(couleurFond(index.row())));
    case Qt::ForegroundRole:
        // The row paints its own colour: its text may not take the theme's.
        return Encre::sur(QColor(QRgb(couleurFond(index.row()))));
    default:
        return {};
    }
}

QVariant ModeleDetail::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole)
        return m_entetes.value(section);
    return {};
}

void ModeleDetail::setEntetes(const QStringList &entetes)
{
    m_entetes = entetes;
    emit headerDataChanged(Qt::Horizontal, 0, kNbColonnes - 1);
}

QString ModeleDetail::cellule(int row, int col) const
{
    if (row < 0 || row >= nbLignes() || col < 0 || col >= kNbColonnes)
        return QString();
    const Ligne &l = m_lignes[size_t(row)];
    if (col == 6)
        return l.marque ? QString() : Montant::deCentimes(l.solde).affichage(m_marquesSolde);
    if (l.propres >= 0)
        return m_propres[size_t(l.propres)][size_t(col)];
    switch (col) {
    case 0:
        // An empty tick cell shows as the blank the list starts each row with.
        return l.coche == 0 ? FormesCellules::marqueTexte(1) : FormesCellules::marqueTexte(l.coche);
    case 1:
        return FormesCellules::texteDate(l.cle);
    case 2:
        return TableOperations::estNombre(l.nature) ? FormesCellules::texteNombre(l.nature)
                                                     : m_textes[l.nature];
    case 3:
        return m_textes[l.libelle];
    case 4:
        return Montant::deCentimes(l.debit).affichage(m_marques);
    default:
        return Montant::deCentimes(l.credit).affichage(m_marques);
    }
}

void ModeleDetail::remplit(const ModeleOperations *ops, const QList<int> &lignes,
                           const QList<Textes> &marqueurs)
{
    beginResetModel();
    m_lignes.clear();
    m_textes.clear();
    m_propres.clear();
    // Fresh memory costs a fault per small page: from a few hundred
    // kilobytes on, the rows take a whole large page.
    size_t place = size_t(lignes.size() + marqueurs.size());
    if (place * sizeof(Ligne) >= GrandsBlocs::kSeuil / 8)
        place = std::max(place, GrandsBlocs::kSeuil / sizeof(Ligne) + 1);
    m_lignes.reserve(place);
    if (ops) {
        const TableOperations &T = ops->table();
        m_marques = T.marques();
        // The texts the rows refer to, each taken once: a table sized by
        // the account's distinct texts gives each its place in ours.
        std::vector<quint32> ici(T.textes().size(), 0);
        m_textes.push_back(QString());
        const auto reference = [&](quint32 ref) {
            if (ref == 0)
                return quint32(0);
            quint32 &p = ici[ref];
            if (p == 0) {
                p = quint32(m_textes.size());
                m_textes.push_back(T.textes()[ref]);
            }
            return p;
        };
        // Cells whose text is kept aside in the account (damaged files, odd
        // marks): the row keeps all its texts, as the account shows them.
        const auto cellulesCopiees = [](const TableOperations::Ligne &o) {
            if (!TableOperations::aDesCellulesACote(o))
                return false;
            using C = ModeleOperations;
            for (int col : {C::ColPointage, C::ColDate, C::ColNature, C::ColDescription, C::ColDebit, C::ColCredit})
                if (TableOperations::estACote(o, col))
                    return true;
            return false;
        };
        for (int r : lignes) {
            const int t = ops->indexTable(r);
            const TableOperations::Ligne &o = T.at(t);
            Ligne l;
            l.ligneCompte = r;
            l.cle = o.cle;
            l.debit = o.debit;
            l.credit = o.credit;
            l.coche = o.marque;
            if (cellulesCopiees(o)) {
                Textes c;
                for (int k = 0; k < 4; ++k)
                    c[size_t(k)] = T.texte(t, k);
                if (c[0].isEmpty())
                    c[0] = QStringLiteral(" ");
                c[4] = T.texte(t, ModeleOperations::ColDebit);
                c[5] = T.texte(t, ModeleOperations::ColCredit);
                l.propres = int(m_propres.size());
                m_propres.push_back(std::move(c));
            } else {
                l.nature = TableOperations::estNombre(o.nature) ? o.nature : reference(o.nature);
                l.libelle = reference(o.libelle);
            }
            m_lignes.push_back(l);
        }
    }
    for (const Textes &c : marqueurs) {
        Ligne l;
        l.marque = true;
        // Read back as any amount cell is, whatever they hold.
        l.debit = CDblMontantCentimes(c[4]);
        l.credit = CDblMontantCentimes(c[5]);
        l.propres = int(m_propres.size());
        m_propres.push_back(c);
        m_lignes.push_back(l);
    }
    endResetModel();
}

void ModeleDetail::CalCumul()
{
    m_marquesSolde = Marques::courantes();
    qint64 solde = 0;
    for (Ligne &l : m_lignes) {
        if (l.marque)
            continue;
        solde = SoldeApres(solde, l.debit, l.credit);
        l.solde = solde;
    }
    if (!m_lignes.empty())
        emit dataChanged(index(0, 6), index(nbLignes() - 1, 6), {Qt::DisplayRole});
}

std::vector<int> ModeleDetail::idsTextes(int col, QStringList &textes) const
{
    // Texts met through a reference are found by it; the others (numbers,
    // own texts, tick marks) by their text.
    std::vector<int> parRef(col == 0 ? 0 : m_textes.size(), -1);
    QHash<QString, int> parTexte;
    const auto id = [&](const QString &t) {
        auto it = parTexte.constFind(t);
        if (it == parTexte.constEnd()) {
            it = parTexte.insert(t, int(textes.size()));
            textes.append(t);
        }
        return it.value();
    };
    std::vector<int> ids(m_lignes.size());
    for (size_t i = 0; i < m_lignes.size(); ++i) {
        const Ligne &l = m_lignes[i];
        const quint32 ref = col == 2 ? l.nature : l.libelle;
        if (col == 0 || l.propres >= 0 || TableOperations::estNombre(ref)) {
            ids[i] = id(cellule(int(i), col));
            continue;
        }
        int &k = parRef[ref];
        if (k < 0)
            k = id(m_textes[ref]);
        ids[i] = k;
    }
    return ids;
}

void ModeleDetail::trie(int col, int direction)
{
    if (col < 0 || col >= kNbColonnes)
        return;
    const int n = nbLignes();
    std::vector<int> ordre(n);
    std::iota(ordre.begin(), ordre.end(), 0);
    auto avant = [&](auto &&plusPetit) {
        // A descending sort is the ascending order read backwards; rows that
        // compare equal keep their order either way.
        if (direction >= 0)
            std::stable_sort(ordre.begin(), ordre.end(), plusPetit);
        else
            std::stable_sort(ordre.begin(), ordre.end(), [&](int a, int b) { return plusPetit(b, a); });
    };
    if (col == 1) {
        // Operations by date, the marker rows after them ("•" before "• ").
        avant([this](int a, int b) {
            const Ligne &x = m_lignes[size_t(a)];
            const Ligne &y = m_lignes[size_t(b)];
            if (x.marque != y.marque)
                return y.marque;
            if (x.marque)
                return cellule(a, 1).compare(cellule(b, 1)) < 0;
            return x.cle < y.cle;
        });
    } else if (col >= 4) {
        auto montant = [col](const Ligne &l) {
            return col == 4 ? l.debit : col == 5 ? l.credit : l.solde;
        };
        avant([&](int a, int b) { return montant(m_lignes[size_t(a)]) < montant(m_lignes[size_t(b)]); });
    } else {
        // Each distinct text collated once; texts that collate alike share
        // a rank, so the sort stays stable.
        QStringList textes;
        const std::vector<int> ids = idsTextes(col, textes);
        std::vector<int> rangTexte(size_t(textes.size()));
        {
            const OrdreTextes o = ordonneTextes(textes);
            for (size_t i = 0; i < o.ordre.size(); ++i)
                rangTexte[size_t(o.ordre[i])] =
                    (i > 0 && o.cles[size_t(o.ordre[i])].compare(o.cles[size_t(o.ordre[i - 1])]) == 0)
                        ? rangTexte[size_t(o.ordre[i - 1])]
                        : int(i);
        }
        std::vector<int> rangs(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            rangs[size_t(i)] = rangTexte[size_t(ids[size_t(i)])];
        avant([&](int a, int b) { return rangs[size_t(a)] < rangs[size_t(b)]; });
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> nouvelle(n);
    Lignes triees;
    triees.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        nouvelle[size_t(ordre[size_t(i)])] = i;
        triees.push_back(m_lignes[size_t(ordre[size_t(i)])]);
    }
    m_lignes = std::move(triees);
    const QModelIndexList anciens = persistentIndexList();
    QModelIndexList nouveaux;
    nouveaux.reserve(anciens.size());
    for (const QModelIndex &i : anciens)
        nouveaux.append(i.row() < n ? index(nouvelle[size_t(i.row())], i.column()) : QModelIndex());
    changePersistentIndexList(anciens, nouveaux);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

quint32 ModeleDetail::couleurFond(int row) const
{
    const Ligne &l = m_lignes[size_t(row)];
    quint32 fond = kBlanc;
    if (l.debit != 0 && l.credit == 0)
        fond = gCouleurDebit & 0xFFFFFF;
    else if (l.debit == 0 && l.credit != 0)
        fond = gCouleurCredit & 0xFFFFFF;
    if (row % 2 == 0)
        fond = melange(fond, gCouleurPaires);
    return fond;
}

// ---- Window ------------------------------------------------------------------------------

const char *const DetailStat::kLargeurs = "2%,10%,9%,1*,11%,11%,11%";

DetailStat *DetailStat::instance()
{
    QPointer<DetailStat> &w = unique();
    if (w.isNull())
        w = new DetailStat;
    return w;
}

DetailStat *DetailStat::existant() { return unique().data(); }

DetailStat::DetailStat()
{
    m_directions.fill(1);
    Layout();
    CreateControls();
    AddMenuHandlers();
    Placement::garde(this);
}

DetailStat::~DetailStat() { delete m_pageSetup; }

void DetailStat::Layout()
{
    setObjectName(QStringLiteral("DetailStat"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(mDialogs::TitreDetailStat());
    auto *centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("contenu"));
    setCentralWidget(centre);
    Menu::installe(this);
    const int barre = menuBar() ? menuBar()->sizeHint().height() : 0;
    setMinimumSize(64, 64 + barre);
    setMaximumSize(32000, 32000);
    resize(kLargeur, kHauteur + barre);
}

void DetailStat::CreateControls() { _CreateControls0(); }

void DetailStat::_CreateControls0()
{
    m_entetes = entetesDetail();
    m_modele = new ModeleDetail(this);
    m_modele->setEntetes(m_entetes.split(QLatin1Char('\t')));
    m_liste = new QTableView(centralWidget());
    m_liste->setObjectName(QStringLiteral("ListOpSel"));
    m_liste->setModel(m_modele);
    m_liste->setFont(policeListe());
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_liste->setShowGrid(false);
    m_liste->setWordWrap(false);
    m_liste->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_liste->verticalHeader()->hide();
    m_liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_liste->verticalHeader()->setDefaultSectionSize(QFontMetrics(policeListe()).height() + 4);
    QHeaderView *entete = m_liste->horizontalHeader();
    entete->setSectionResizeMode(QHeaderView::Interactive);
    entete->setSectionsClickable(true);
    entete->setSortIndicatorShown(false);
    entete->setHighlightSections(false);
    // The tick column is narrower than the style's least section.
    entete->setMinimumSectionSize(4);
    // No cell looks current until the user selects a row; the amounts stand
    // on their decimal mark, with room for two decimals of the narrow face.
    m_liste->setItemDelegate(DelegueDecimalStat::colonneTexte(m_liste));
    for (int c = 4; c <= 6; ++c)
        m_liste->setItemDelegateForColumn(c, new DelegueDecimalStat(kDecalageMontants, m_liste));
    // A press on a heading sorts: the column already sorted turns its
    // direction round, another one sorts ascending first.
    connect(entete, &QHeaderView::sectionClicked, this, [this](int col) {
        if (col == m_colonneTriee)
            m_directions[col] = -m_directions[col];
        ListOpSel_HeaderPressed(col);
    });
    m_liste->setGeometry(0, -1, kLargeur, 284);
    centralWidget()->installEventFilter(this);
    m_liste->viewport()->installEventFilter(this);
    appliqueLargeurs();
}

void DetailStat::appliqueLargeurs()
{
    const int total = m_liste->viewport()->width();
    const auto l = LargeursColonnes::lit(QString::fromLatin1(kLargeurs));
    QList<int> px = LargeursColonnes::calcule(l.value_or(QList<LargeursColonnes::Largeur>{}),
                                              ModeleDetail::kNbColonnes, total);
    // A whole date, with the cell's margins, takes what it needs from the
    // libellé, which has the width to spare.
    const int date = QFontMetrics(m_liste->font()).horizontalAdvance(QStringLiteral("00/00/0000")) + 10;
    if (px.size() > 3 && px.at(1) < date) {
        const int pris = qMin(date - px.at(1), qMax(0, px.at(3) - 40));
        px[1] += pris;
        px[3] -= pris;
    }
    for (int i = 0; i < px.size(); ++i)
        m_liste->setColumnWidth(i, px.at(i));
}

bool DetailStat::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Resize) {
        if (o == centralWidget()) {
            // The list is fixed to the four edges and leaves the window's
            // bottom strip free.
            QWidget *c = centralWidget();
            m_liste->setGeometry(0, -1, c->width(), qMax(0, c->height() - (kHauteur - 284)));
        } else if (o == m_liste->viewport()) {
            appliqueLargeurs();
        }
    }
    return QMainWindow::eventFilter(o, e);
}

void DetailStat::compteFerme()
{
    if (pCompte)
        m_fichierCompte = pCompte->myFile;
    pCompte = nullptr;
}

void DetailStat::Get(Fenetre1 *compte, qint32 premiere, qint32 derniere, const QString &categorie)
{
    setWindowTitle(categorie);
    if (m_fermeture)
        disconnect(m_fermeture);
    pCompte = compte;
    m_fichierCompte = compte ? compte->myFile : QString();
    if (compte)
        m_fermeture = connect(compte, &Fenetre1::fermee, this, [this] { compteFerme(); });
    indexdebut = premiere;
    indexFin = derniere;

    const ModeleOperations *ops = compte ? &compte->compte()->ListOperation : nullptr;
    Detail::Selection s;
    if (ops)
        s = Detail::selectionne(*ops, premiere, derniere, categorie,
                                Detail::cleDePeriode(gStatJourDebut, gStatMoisDebut, gStatAnneeDebut),
                                Detail::cleDePeriode(gStatJourFin, gStatMoisFin, gStatAnneeFin));
    m_modele->remplit(ops, s.lignes,
                      {ligneMarque(kPuce, QString(), QStringLiteral("---------"), QStringLiteral("---------")),
                       ligneMarque(kPuce + QLatin1Char(' '), QStringLiteral("Total"), FormatMontantCentimes(s.debit),
                                   FormatMontantCentimes(s.credit))});
    m_colonneTriee = -1;
    m_directions.fill(1);
    m_liste->horizontalHeader()->setSortIndicatorShown(false);
    CalCumul();
}

void DetailStat::CalCumul() { m_modele->CalCumul(); }

bool DetailStat::ListOpSel_HeaderPressed(int column)
{
    if (column < 0 || column >= ModeleDetail::kNbColonnes)
        return true;
    m_colonneTriee = column;
    const int sens = m_directions.at(column);
    m_modele->trie(column, sens);
    QHeaderView *entete = m_liste->horizontalHeader();
    entete->setSortIndicatorShown(true);
    entete->setSortIndicator(column, sens > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (column == 1 && sens > 0)
        CalCumul();
    return true;
}

QPrinter *DetailStat::PageSetup()
{
    // Made on first use rather than at opening: asking the system for its
    // printers is slow and opening the window must not wait for it.
    if (!m_pageSetup)
        m_pageSetup = new QPrinter(QPrinter::HighResolution);
    return m_pageSetup;
}

// ---- Menus ----------------------------------------------------------------------------------

void DetailStat::AddMenuHandlers()
{
    m_menu.enregistre(QStringLiteral("FilePrint"), [this] { _FilePrint_Action(); });
    m_menu.enregistre(QStringLiteral("FilePrintSetup"), [this] { _FilePrintSetup_Action(); });
    m_menu.enregistre(QStringLiteral("FileFermer"), [this] { _FileFermer_Action(); });
    m_menu.enregistre(QStringLiteral("FileSave"), [this] { _FileSave_Action(); });
    // The budget is the account's: it opens for the account window this
    // detail was taken from, as that window's own command does.
    m_menu.enregistre(QStringLiteral("CalculBudget"), [this] {
        if (pCompte)
            pCompte->_CalculBudget_Action();
    });
    m_menu.enregistreActivation([this] { Event_EnableMenuItems(); });
}

void DetailStat::Event_EnableMenuItems()
{
    if (QAction *a = Menu::FilePrint())
        a->setEnabled(true);
    // Nothing to save, and no budget to open, once the account window has closed.
    for (const char *nom : {"FileSave", "CalculBudget"})
        if (QAction *a = Menu::item(QLatin1String(nom)))
            a->setEnabled(!pCompte.isNull());
}

bool DetailStat::_FilePrint_Action()
{
    Print();
    return false;
}

bool DetailStat::_FilePrintSetup_Action()
{
    PrintSetup();
    return false;
}

bool DetailStat::_FileFermer_Action()
{
    close();
    return false;
}

bool DetailStat::_FileSave_Action()
{
    if (pCompte)
        pCompte->Enregistre(false);
    return false;
}

// ---- Printing ---------------------------------------------------------------------------------

void DetailStat::PrintSetup() { Impression::DemandeFormat(PageSetup()); }

void DetailStat::Print()
{
    // The list holds all it prints: once its account window has closed, the
    // print goes on, its file still proposed beside the account.
    if (!Impression::DemandeImpression(PageSetup(), this,
                                       Impression::pdfPropose(pCompte ? pCompte->myFile : m_fichierCompte,
                                                              windowTitle()),
                                       &m_pdfPropose))
        return;
    imprimeSur(PageSetup());
}

namespace {
// The widths of the detail being printed (see largeursImprimees).
QList<int> largeursDuDetail;
}

QList<int> DetailStat::largeursImprimees(Impression::Surface &g) const
{
    QList<int> l = Impression::LargeursColonnes(QString::fromLatin1(kLargeurs), ModeleDetail::kNbColonnes, g.W());
    // Dates, natures and amounts stand whole in their columns, clear of the
    // rules and of each other: a column too narrow for its widest text takes
    // the room from the libellé column.
    const int n = m_modele->nbLignes();
    const QList<int> colonnes{1, 4, 5, 6, 2};
    QList<double> besoins;
    for (int c : colonnes)
        besoins << g.largeurMax([&](qint64 r) { return m_modele->cellule(int(r), c); }, n);
    Impression::ElargitColonnes(l, colonnes, besoins, 3, g.W() / 8);
    return l;
}

bool DetailStat::imprimeSur(QPagedPaintDevice *appareil)
{
    const auto fin = Impression::ImprimeRapport(appareil, windowTitle(), this, [&](Impression::Surface &g) {
        g.page = 1;
        g.ligne = 1;
        largeursDuDetail = largeursImprimees(g);
        g.setPagesAFaire(Impression::PagesDuTableau(g, 4, m_modele->nbLignes()));
        PrintEntetePage(g);
        PrintEnteteTableau(g);
        PrintOperations(g);
        largeursDuDetail.clear();
    });
    return fin == Impression::Fin::Faite;
}

void DetailStat::PrintEntetePage(Impression::Surface &g) { Impression::EntetePage(g, windowTitle()); }

void DetailStat::PrintEnteteTableau(Impression::Surface &g)
{
    Impression::EnteteTableau(g, m_entetes, largeursDuDetail.isEmpty() ? largeursImprimees(g) : largeursDuDetail);
}

void DetailStat::PrintOperations(Impression::Surface &g)
{
    const int n = m_modele->nbLignes();
    if (n == 0)
        return;
    const QList<int> l = largeursDuDetail.isEmpty() ? largeursImprimees(g) : largeursDuDetail;
    const int TH = g.TH();
    for (int r = 0; r < n; ++r) {
        Impression::SautDePageSiBesoin(g, [&] {
            PrintEntetePage(g);
            PrintEnteteTableau(g);
        });
        if (g.arrete())
            break;
        const int ligne = g.ligne;
        g.ligne += 1;
        if (!g.enPlage())
            continue;
        const ModeleDetail::Ligne &d = m_modele->ligne(r);
        const quint32 fond = Impression::CouleurLigne(r + 1, d.debit != 0, d.credit != 0, false);
        const int haut = (ligne - 1) * TH + 4;
        const int bas = ligne * TH + 4;
        // Bands, then texts, then rules: no rule is hidden. White needs no band.
        // The cells' bands abut (each from x + 1, w wide): one rectangle.
        if (fond != Impression::kBlanc) {
            g.setCouleur(fond);
            g.rectanglePlein(16, haut, std::accumulate(l.begin(), l.end(), 0), TH);
        }
        // Figures 3 points inside their cell, clear of the rule; no rule
        // through a libellé that runs on over an empty cell.
        const QList<bool> sousUnTexte =
            Impression::TextesCellules(g, l, ModeleDetail::kNbColonnes, 4, 3, ligne * TH,
                                       [&](int c) { return m_modele->cellule(r, c); });
        g.trait(15, haut, 15, bas);
        int x = 15;
        for (int c = 0; c < ModeleDetail::kNbColonnes; ++c) {
            x += l.value(c);
            if (!sousUnTexte.value(c))
                g.trait(x, haut, x, bas);
        }
        if (r == n - 1)
            g.trait(15, bas, g.W() - 10, bas);
    }
}

// ---- Opening -------------------------------------------------------------------------------------

void OuvreDetail(Fenetre1 *fenetre, int premiere, int derniere, const QString &categorie)
{
    DetailStat *d = DetailStat::instance();
    d->Get(fenetre, premiere, derniere, categorie);
    d = DetailStat::instance();
    d->show();
    d->raise();
    d->activateWindow();
}

void installeFenetreDetail()
{
    WStatResult::ouvreDetail() = &OuvreDetail;
}
