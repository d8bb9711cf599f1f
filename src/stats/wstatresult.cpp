#include "wstatresult.h"
#include "placement.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include <cmath>

#include "compte.h"
#include "dessinstat.h"
#include "detailalignement.h"
#include "encre.h"
#include "erreurs.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "mdialogs.h"
#include "menu.h"
#include "mfenetre1.h"
#include "msaisie.h"
#include "polices.h"
#include "reglages.h"
#include "ressources.h"
#include "routines.h"
#include "tablestat.h"
#include "texteaffiche.h"
#include "zonestat.h"

namespace {

QPointer<WStatResult> &fenetre()
{
    static QPointer<WStatResult> f;
    return f;
}

QFont policeSysteme(int px)
{
    QFont f = QApplication::font();
    f.setPixelSize(px);
    return f;
}

// Full turn and outline step of the pie, as the chart has always used them.
constexpr double kTour = 6.283185308;
constexpr double kPas = 0.017453292522222223;
constexpr int kRayon = 100;

QTableView *nouvelleListe(QWidget *parent, const char *nom, TableStat *modele)
{
    auto *v = new QTableView(parent);
    v->setObjectName(QLatin1String(nom));
    v->setModel(modele);
    // "Courrier" 12 on the desktop the window was drawn for. Here the fixed
    // family at 11 pixels, narrowed to 80%, keeps the widest amount,
    // "-99 999 999,99", whole on its decimal mark in the 15% amount columns
    // with the scroll bar shown, and "Debit Budget" whole beside its sort
    // arrow; at 12 pixels full width every sum from 100 000,00 up lost its
    // first digits.
    v->setFont(policeFixe(11, 80));
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setWordWrap(false);
    v->setTextElideMode(Qt::ElideNone);
    v->setDragEnabled(false);
    v->setShowGrid(true);
    v->setGridStyle(Qt::DotLine);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(QFontMetrics(v->font()).height() + 4);
    QHeaderView *h = v->horizontalHeader();
    // The headings in the list's face too: the desktop's own font left
    // "Debit Budget" no room beside its sort arrow.
    h->setFont(v->font());
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setSortIndicatorShown(false);
    // Stripes: white, every even row in the settings' colour, the (first)
    // selected row without a fill. Every selected row keeps the selection's
    // own look, so that the user sees every row that Copy takes. Amounts
    // stand on their decimal mark.
    auto fond = [v](int row) { return WStatResult::CellBackgroundPaint(v, row); };
    auto *texte = DelegueDecimalStat::colonneTexte(v);
    texte->fond = fond;
    v->setItemDelegate(texte);
    for (int c = 1; c < modele->columnCount(); ++c) {
        auto *montant = new DelegueDecimalStat(WStatResult::kDecalageMontants, v);
        montant->fond = fond;
        v->setItemDelegateForColumn(c, montant);
    }
    return v;
}

// The message of a double-click on a row that has no detail (fixed text).
const char *const kPasDeDetail = "The details of this line is not available";

} // namespace

// ---- Accessor, construction ----------------------------------------------------------

WStatResult *WStatResult::instance()
{
    if (!fenetre()) {
        fenetre() = new WStatResult;
        fenetre()->Event_Open();
    }
    return fenetre();
}

WStatResult *WStatResult::existant() { return fenetre(); }

WStatResult::WStatResult()
{
    setObjectName(QStringLiteral("WStatResult"));
    setAttribute(Qt::WA_DeleteOnClose);
    Placement::garde(this);
    Layout();
    CreateControls();
    Menu::installe(this);
    // Only the height can change: 660 wide, 505 to 32000 high, with the menu
    // bar on top. Bounds on the content area alone are not the window's: the
    // window manager let the window widen past 660.
    const int barre = menuBar() ? menuBar()->sizeHint().height() : 0;
    setMinimumSize(660, 505 + barre);
    setMaximumSize(660, 32000 + barre);
    resize(660, 505 + barre);
    AddMenuHandlers();
}

void WStatResult::setVisible(bool visible)
{
    // On a screen shorter than the designed window (a small laptop, a large
    // font) the chart gives up its height, so that the whole frame stays on
    // the screen; the lists keep a few rows.
    if (visible && !isVisible()) {
        constexpr int kPlancher = 505 - 334 + 100; // a chart 100 high
        const int barre = menuBar() ? menuBar()->sizeHint().height() : 0;
        m_centre->setMinimumHeight(kPlancher);
        const int tenue = Placement::hauteurTenue(this, frameGeometry().center(), 505 + barre, kPlancher + barre);
        m_centre->setMinimumHeight(tenue - barre);
    }
    QMainWindow::setVisible(visible);
}

WStatResult::~WStatResult() = default;

QWidget *WStatResult::Canvas1() const { return m_barre; }
QWidget *WStatResult::Graphique() const { return m_graphique; }

void WStatResult::Layout()
{
    setWindowTitle(mDialogs::TitreStatistiques());
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    m_centre = new QWidget(this);
    m_centre->setObjectName(QStringLiteral("contenu"));
    // Only the height can change: 660 wide, 505 to 32000 high.
    m_centre->setMinimumSize(660, 505);
    m_centre->setMaximumSize(660, 32000);
    setCentralWidget(m_centre);
    resize(660, 505);
}

void WStatResult::CreateControls() { _CreateControls0(); }

void WStatResult::_CreateControls0()
{
    // The controls stand in window coordinates on the content area, over the
    // tab panel; the tab shown decides which are visible.
    m_onglets = new QTabWidget(m_centre);
    m_onglets->setObjectName(QStringLiteral("TabPanel2"));
    m_onglets->setGeometry(14, 11, 626, 474);
    m_onglets->addTab(new QWidget, mFenetre1::Tabcategorie());
    m_onglets->addTab(new QWidget, mFenetre1::TabType());
    m_onglets->setCurrentIndex(0);
    connect(m_onglets, &QTabWidget::currentChanged, this, [this](int i) { ongletChange(i); });

    m_barre = new ZoneStat(m_centre);
    m_barre->setObjectName(QStringLiteral("Canvas1"));
    m_barre->setGeometry(20, 131, 614, 10);
    m_barre->fond = Ressources::poignee();
    m_barre->etire = true;
    m_barre->setFocusPolicy(Qt::NoFocus);
    m_barre->setMouseTracking(false);
    m_barre->appui = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
    m_barre->glisse = [this](int x, int y) { Canvas1_MouseDrag(x, y); };
    m_barre->entree = [this] { Canvas1_MouseEnter(); };

    m_graphique = new ZoneStat(m_centre);
    m_graphique->setObjectName(QStringLiteral("Graphique"));
    m_graphique->setGeometry(20, 141, 614, 334);
    m_graphique->fond = Ressources::Papier_hell();
    m_graphique->etire = true;
    m_graphique->setFocusPolicy(Qt::NoFocus);
    m_graphique->peint = [this](QPainter &g) { Graphique_Paint(g); };
    // The captions standing on the light paper (the chart's choice, its
    // group's title) in black: a dark theme's light text would vanish there.
    {
        QPalette p = m_graphique->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        m_graphique->setPalette(p);
    }

    const QFont systeme12 = policeSysteme(12);
    m_radioDebit = new QRadioButton(mSaisie::efDebit(), m_graphique);
    m_radioDebit->setObjectName(QStringLiteral("RadioBtnDebit"));
    m_radioDebit->setAutoExclusive(false);
    m_radioDebit->setFont(systeme12);
    m_radioDebit->setChecked(true);
    connect(m_radioDebit, &QRadioButton::clicked, this, [this] { RadioBtnDebit_Action(); });

    m_groupe = new QGroupBox(mDialogs::efChoixGraphique(), m_graphique);
    m_groupe->setObjectName(QStringLiteral("GroupBox1"));
    m_groupe->setFont(systeme12);
    m_groupe->setGeometry(271 - 20, 0, 185, 42);

    m_radioCredit = new QRadioButton(mSaisie::efCredit(), m_groupe);
    m_radioCredit->setObjectName(QStringLiteral("RadioBtnCredit"));
    m_radioCredit->setAutoExclusive(false);
    m_radioCredit->setFont(systeme12);
    m_radioCredit->setChecked(false);
    m_radioCredit->setGeometry(365 - 271, 158 - 141, 82, 20);
    connect(m_radioCredit, &QRadioButton::clicked, this, [this] { RadioBtnCredit_Action(); });
    // The debit button lies inside the group box's area but belongs to the
    // chart; it stays above the box.
    m_radioDebit->setGeometry(278 - 20, 158 - 141, 75, 20);
    m_radioDebit->raise();

    m_detail = new QPushButton(QStringLiteral("Detail"), m_graphique);
    m_detail->setObjectName(QStringLiteral("BtnDetail"));
    m_detail->setGeometry(64 - 20, 149 - 141, 69, 20);
    m_detail->setFont(systeme12);
    m_detail->setAutoDefault(false);
    m_detail->setEnabled(false);
    connect(m_detail, &QPushButton::clicked, this, [this] { BtnDetail_Action(); });

    m_categories = new TableStat(mFenetre1::efEnteteStat(), 4, this);
    m_listeCategories = nouvelleListe(m_centre, "ListResultat", m_categories);
    m_listeCategories->setGeometry(20, 41, 614, 90);
    connect(m_listeCategories, &QTableView::doubleClicked, this, [this] { ListResultat_DoubleClick(); });
    connect(m_listeCategories->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ListResultat_Change(); });
    connect(m_listeCategories->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { ListResultat_HeaderPressed(c); });

    m_natures = new TableStat(mFenetre1::efEnteteStatType(), 3, this);
    m_listeNatures = nouvelleListe(m_centre, "ListResultatType", m_natures);
    m_listeNatures->setGeometry(20, 48, 614, 431);
    m_listeNatures->hide();
    connect(m_listeNatures, &QTableView::doubleClicked, this, [this] { ListResultatType_DoubleClick(); });
    connect(m_listeNatures->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ListResultatType_Change(); });
    connect(m_listeNatures->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { ListResultatType_HeaderPressed(c); });

    // The columns follow the list's visible width (its scroll bar comes and
    // goes with the rows).
    for (QTableView *v : {m_listeCategories, m_listeNatures}) {
        v->viewport()->installEventFilter(this);
        appliqueLargeurs(v);
    }
}

void WStatResult::Event_Open()
{
    // Amount columns are aligned on their decimal mark by their delegates;
    // nothing else is done before the tables are filled.
}

void WStatResult::ongletChange(int onglet)
{
    const bool categories = onglet == 0;
    m_listeCategories->setVisible(categories);
    m_barre->setVisible(categories);
    m_graphique->setVisible(categories);
    m_listeNatures->setVisible(!categories);
}

// Column widths "1*,15%,15%(,15%)": each amount column 15 % of the list, the
// name column the rest.
void WStatResult::appliqueLargeurs(QTableView *liste)
{
    const int largeur = liste->viewport()->width();
    const int n = liste->model()->columnCount();
    const int montant = int(largeur * 15 / 100);
    QHeaderView *h = liste->horizontalHeader();
    for (int c = 1; c < n; ++c)
        h->resizeSection(c, montant);
    h->resizeSection(0, qMax(0, largeur - montant * (n - 1)));
}

bool WStatResult::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Expose && o == windowHandle() && m_refusEnAttente && windowHandle()->isExposed()) {
        windowHandle()->removeEventFilter(this);
        // Once the window system has delivered what came with the mapping
        // (the frame and the place the window manager chose).
        QTimer::singleShot(0, this, [this] { afficheRefus(); });
    }
    if (e->type() == QEvent::Resize) {
        for (QTableView *v : {m_listeCategories, m_listeNatures})
            if (v && o == v->viewport())
                appliqueLargeurs(v);
    }
    return QMainWindow::eventFilter(o, e);
}

// ---- Layout when resized, splitter ----------------------------------------------------

void WStatResult::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    Event_Resized();
}

void WStatResult::Event_Resized()
{
    if (!m_centre)
        return;
    // The tab panel and the nature table follow the bottom edge; the chart
    // ends where the tab panel does.
    const int h = m_centre->height();
    m_onglets->setGeometry(14, 11, 626, qMax(0, h - 31));
    m_listeNatures->setGeometry(20, 48, 614, qMax(0, h - 74));
    placeGraphique();
}

void WStatResult::placeGraphique()
{
    const int haut = m_barre->y() + m_barre->height();
    m_graphique->setGeometry(m_graphique->x(), haut, m_graphique->width(),
                             qMax(0, m_onglets->height() - haut));
}

bool WStatResult::Canvas1_MouseDown(int, int y)
{
    yy = y;
    return true;
}

void WStatResult::Canvas1_MouseDrag(int, int y)
{
    // The table keeps at least a row under its heading, the chart a strip of
    // 20 pixels; within those the bar follows the mouse.
    const int hautListe = m_listeCategories->y();
    const int minimum = hautListe + 40;
    const int maximum = qMax(minimum, m_onglets->height() - m_barre->height() - 20);
    const int haut = qBound(minimum, m_barre->y() + y - yy, maximum);
    m_barre->move(m_barre->x(), haut);
    m_listeCategories->setGeometry(m_listeCategories->x(), hautListe, m_listeCategories->width(),
                                   haut - hautListe);
    placeGraphique();
}

void WStatResult::Canvas1_MouseEnter() { m_barre->setCursor(Qt::SplitVCursor); }

// ---- Computation ------------------------------------------------------------------------

void WStatResult::Get(Fenetre1 *compte)
{
    // The statistics of another account: the file named for the last one's
    // report (in its folder) is not proposed for this one.
    if (compte != pCompte)
        m_imprimante.reset();
    pCompte = compte;
    m_refusEnAttente = false;
    TotalDebit = 0;
    TotalCredit = 0;
    m_categories->vide();
    m_natures->vide();
    // The tables come back in their built order: no column shows as sorted.
    m_listeCategories->horizontalHeader()->setSortIndicatorShown(false);
    m_listeNatures->horizontalHeader()->setSortIndicatorShown(false);
    remplit(compte);
    // Whatever the outcome, the chart and "Detail" follow the tables: a
    // refused period leaves neither the last pie nor a button for a row that
    // is gone.
    m_graphique->update();
    ListResultat_Change();
}

void WStatResult::remplit(Fenetre1 *compte)
{
    if (!compte)
        return;
    const Statistiques s = CalculeStatistiques(*compte->compte(), PeriodeStatistiques::courante());
    indexDebut = s.indexDebut;
    indexFin = s.indexFin;
    if (s.periodeRefusee) {
        signaleRefus();
        return;
    }
    if (!s.acceptee)
        return;
    TotalDebit = double(s.totalDebit) / 100.0;
    TotalCredit = double(s.totalCredit) / 100.0;
    m_categories->remplace(s.categories);
    m_natures->remplace(s.natures);
}

void WStatResult::signaleRefus()
{
    // The message opens over this window where it stands. Shown for the first
    // time by this computation, the window is placed by the window manager
    // only as it maps it: a message placed before would open where the window
    // is not, over whatever is there (another account's window). It waits
    // until the window is on the screen.
    m_refusEnAttente = true;
    if (isVisible() && windowHandle() && windowHandle()->isExposed()) {
        afficheRefus();
        return;
    }
    create();
    windowHandle()->removeEventFilter(this);
    windowHandle()->installEventFilter(this);
    // A computation whose window is not shown after all says it at once.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            afficheRefus();
    });
}

void WStatResult::afficheRefus()
{
    // Not when a computation since has accepted its period.
    if (!m_refusEnAttente)
        return;
    m_refusEnAttente = false;
    if (windowHandle())
        windowHandle()->removeEventFilter(this);
    AfficheErreur(Erreurs::erreur01(), this);
}

// ---- Pie charts ------------------------------------------------------------------------------

double WStatResult::Teinte(int i, int nbCategories)
{
    const double n = double(nbCategories) + 1.0;
    double h;
    if (i % 2 != 0)
        h = ((double(i) / n + 0.1) / 2.0 + 0.5) * 9.0 / 10.0;
    else
        h = (double(i) / n) / 2.0 * 9.0 / 10.0;
    return qBound(0.0, h, 1.0);
}

void WStatResult::DrawGraphDebit(DessinStat &g, int x, int y) const { DrawGraph(g, x, y, 1, TotalDebit); }
void WStatResult::DrawGraphCredit(DessinStat &g, int x, int y) const { DrawGraph(g, x, y, 2, TotalCredit); }

void WStatResult::DrawGraphDebit(QPainter &g, int x, int y) const
{
    DessinPeintre d(g);
    DrawGraphDebit(d, x, y);
}

void WStatResult::DrawGraphCredit(QPainter &g, int x, int y) const
{
    DessinPeintre d(g);
    DrawGraphCredit(d, x, y);
}

void WStatResult::DrawGraph(DessinStat &g, int x, int y, int colonne, double total) const
{
    // Shares of a total that is zero or negative mean nothing: no pie. Rows
    // at zero or below get no slice; the slices never pass one turn.
    if (!(total > 0.0))
        return;
    int i = 0;
    double a = 0.0;
    const int n = m_categories->nbLignes();
    for (int r = 0; r < n; ++r) {
        const qint64 centimes = m_categories->centimes(r, colonne);
        if (centimes <= 0 || m_categories->genre(r) == TableStat::Total)
            continue;
        const double v = double(centimes) / 100.0;
        // The legend line holds a few dozen characters: a name of millions
        // (a damaged settings file) is not laid out whole at every paint.
        const QString nom = TexteAffiche::borne(m_categories->cellule(r, 0));
        const QColor couleur = QColor::fromHsvF(float(Teinte(i, gNbCategories)), 1.0f, 1.0f);
        const double part = v / total;
        const QString legende = FormatMasque(part, QStringLiteral("#00.0 %")) + QStringLiteral(" - ") + nom;
        double s = v * kTour / total;
        s = qBound(0.0, s, qMax(0.0, kTour - a));
        DrawArc(g, x, y, s, legende, a, i, couleur, m_categories->genre(r) == TableStat::AutresCodes);
        a += s;
        ++i;
    }
}

void WStatResult::DrawArc(DessinStat &g, int x, int y, double s, const QString &legende, double a, int i,
                          const QColor &couleur, bool meneurs) const
{
    const QColor avant = g.couleur();
    // At most one full turn of outline steps, whatever the share.
    const double pas = s / kPas;
    const int n = pas >= 1.0 ? int(qMin(pas, 360.0)) : 0;
    if (n >= 1) {
        QPolygon poly;
        poly.reserve(n + 3);
        poly << QPoint(x, y);
        for (int k = 0; k <= n; ++k) {
            const double t = a + s * double(k) / double(n);
            poly << QPoint(x + int(kRayon * std::cos(t)), y + int(kRayon * std::sin(t)));
        }
        poly << QPoint(x, y);
        g.setCouleur(couleur);
        g.polygone(poly, true);
        g.polygone(poly, false);
    }
    // The legend in a darker shade of its slice's hue: pale hues (yellow,
    // light green, cyan) could hardly be read on the chart's backdrop or on
    // paper.
    if (n >= 1)
        g.setCouleur(CouleurLegende(couleur, g.fond()));
    g.texte(x + 150, y - 80 + 15 * i, legende, meneurs);
    g.setCouleur(avant);
}

QColor WStatResult::CouleurLegende(const QColor &tranche, const QColor &fond)
{
    // No legend lighter than the pure red of the first slice, which reads on
    // white at about 4 to 1: the hue kept, its value lowered as far as needed.
    // On a darker backdrop, darker still until it stands 3 to 1 apart.
    const QColor blanc(255, 255, 255);
    const QColor surBlanc = Encre::lisible(tranche, blanc, Encre::contraste(QColor(255, 0, 0), blanc) - 1e-9);
    return Encre::lisible(surBlanc, fond, kContrasteLegende);
}

namespace {
// The darkest colour of the chart's paper, which the legends must read on
// wherever they fall (its mottles go down to a mid grey); white when the
// picture is missing.
QColor papierLePlusSombre()
{
    static QColor sombre;
    if (sombre.isValid())
        return sombre;
    const QImage im = Ressources::Papier_hell().toImage().convertToFormat(QImage::Format_RGB32);
    if (im.isNull())
        return QColor(255, 255, 255);
    QSet<QRgb> couleurs;
    for (int y = 0; y < im.height(); ++y) {
        const auto *ligne = reinterpret_cast<const QRgb *>(im.constScanLine(y));
        for (int x = 0; x < im.width(); ++x)
            couleurs.insert(ligne[x] | 0xFF000000u);
    }
    sombre = QColor(255, 255, 255);
    for (QRgb c : std::as_const(couleurs))
        if (Encre::luminance(QColor(c)) < Encre::luminance(sombre))
            sombre = QColor(c);
    return sombre;
}
} // namespace

void WStatResult::Graphique_Paint(QPainter &g)
{
    DessinPeintre d(g, papierLePlusSombre());
    if (m_radioDebit->isChecked())
        DrawGraphDebit(d, 120, 140);
    else
        DrawGraphCredit(d, 120, 140);
}

void WStatResult::RadioBtnDebit_Action()
{
    m_radioDebit->setChecked(true);
    m_radioCredit->setChecked(false);
    m_graphique->update();
}

void WStatResult::RadioBtnCredit_Action()
{
    m_radioDebit->setChecked(false);
    m_radioCredit->setChecked(true);
    m_graphique->update();
}

// ---- Lists -----------------------------------------------------------------------------------

int WStatResult::premiereSelection(const QTableView *liste) const
{
    if (!liste || !liste->selectionModel())
        return -1;
    int premiere = -1;
    for (const QModelIndex &ix : liste->selectionModel()->selectedRows())
        if (premiere < 0 || ix.row() < premiere)
            premiere = ix.row();
    if (premiere >= liste->model()->rowCount())
        return -1;
    return premiere;
}

int WStatResult::CellBackgroundPaint(const QTableView *liste, int row)
{
    if (!liste || !liste->model() || row < 0 || row >= liste->model()->rowCount())
        return -1;
    int selection = -1;
    if (liste->selectionModel())
        for (const QModelIndex &ix : liste->selectionModel()->selectedRows())
            if (selection < 0 || ix.row() < selection)
                selection = ix.row();
    if (row == selection)
        return -1;
    return row % 2 == 0 ? int(gCouleurPaires & 0xFFFFFF) : int(kBlanc);
}

void WStatResult::ListResultat_Change()
{
    m_detail->setEnabled(premiereSelection(m_listeCategories) >= 0);
    m_listeCategories->viewport()->update();
    m_listeNatures->viewport()->update();
}

bool WStatResult::ListResultat_CompareRows(int row1, int row2, int column, int &result) const
{
    return m_categories->CompareRows(row1, row2, column, result);
}

bool WStatResult::ListResultatType_CompareRows(int row1, int row2, int column, int &result) const
{
    return m_natures->CompareRows(row1, row2, column, result);
}

bool WStatResult::ListResultat_HeaderPressed(int column)
{
    TableStat *t = m_categories;
    // Pressing the sorted column again turns its direction round.
    const int direction = t->colonneTriee() == column ? -t->directionTri() : 1;
    t->trie(column, direction);
    m_listeCategories->horizontalHeader()->setSortIndicatorShown(true);
    m_listeCategories->horizontalHeader()->setSortIndicator(
        column, direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    return true;
}

bool WStatResult::ListResultatType_HeaderPressed(int column)
{
    TableStat *t = m_natures;
    const int direction = t->colonneTriee() == column ? -t->directionTri() : 1;
    t->trie(column, direction);
    m_listeNatures->horizontalHeader()->setSortIndicatorShown(true);
    m_listeNatures->horizontalHeader()->setSortIndicator(
        column, direction > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    return true;
}

bool WStatResult::estCategorie(const QString &t) const
{
    const int n = qMin(int(gNbCategories), int(gCategories.size()));
    for (int j = 0; j < n; ++j)
        if (t.compare(gCategories.at(j), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// ---- Detail ----------------------------------------------------------------------------------

std::function<void(Fenetre1 *, int, int, const QString &)> &WStatResult::ouvreDetail()
{
    static std::function<void(Fenetre1 *, int, int, const QString &)> f;
    return f;
}

bool WStatResult::DetailDemande(Fenetre1 *&compte, int &premiere, int &derniere, QString &categorie) const
{
    const int row = premiereSelection(m_listeCategories);
    if (row < 0 || !pCompte)
        return false;
    const QString t = m_categories->cellule(row, 0);
    if (m_categories->genre(row) != TableStat::Categorie || !estCategorie(t))
        return false;
    // Operations entered or deleted since the computation may have shortened
    // the list: the range never reaches past its end.
    const int n = pCompte->compte()->ListOperation.nbLignes();
    premiere = qMax(1, int(indexDebut));
    derniere = qMin(int(indexFin), n);
    compte = pCompte;
    categorie = t;
    return true;
}

void WStatResult::Detail_Action()
{
    Fenetre1 *compte = nullptr;
    int premiere = 0;
    int derniere = 0;
    QString categorie;
    if (!DetailDemande(compte, premiere, derniere, categorie))
        return;
    if (ouvreDetail())
        ouvreDetail()(compte, premiere, derniere, categorie);
}

void WStatResult::BtnDetail_Action()
{
    const int row = premiereSelection(m_listeCategories);
    if (row < 0)
        return;
    const QString t = m_categories->cellule(row, 0);
    if (m_categories->genre(row) == TableStat::Categorie && estCategorie(t))
        Detail_Action();
    else
        AfficheErreur(Erreurs::erreur09(), this);
}

void WStatResult::ListResultat_DoubleClick()
{
    const int row = premiereSelection(m_listeCategories);
    if (row < 0)
        return;
    if (m_categories->genre(row) == TableStat::Total)
        return;
    if (m_categories->genre(row) == TableStat::Categorie && estCategorie(m_categories->cellule(row, 0))) {
        Detail_Action();
        return;
    }
    AfficheErreur(QString::fromLatin1(kPasDeDetail), this);
}

// The detail exists per category only: a double-click on the nature table
// does what it does on the category table's selected row.
void WStatResult::ListResultatType_DoubleClick() { ListResultat_DoubleClick(); }

// ---- Menus -----------------------------------------------------------------------------------

void WStatResult::AddMenuHandlers()
{
    m_menu.enregistre(QStringLiteral("EditCopy"), [this] { _EditCopy_Action(); });
    m_menu.enregistre(QStringLiteral("FileFermer"), [this] { _FileFermer_Action(); });
    m_menu.enregistre(QStringLiteral("FileSave"), [this] { _FileSave_Action(); });
    m_menu.enregistre(QStringLiteral("FilePrint"), [this] { _FilePrint_Action(); });
    // The budget is the account's: it opens for the account window these
    // statistics were computed on, as that window's own command does.
    m_menu.enregistre(QStringLiteral("CalculBudget"), [this] {
        if (pCompte)
            pCompte->_CalculBudget_Action();
    });
    m_menu.enregistreActivation([this] { Event_EnableMenuItems(); });
}

void WStatResult::Event_EnableMenuItems()
{
    if (QAction *a = Menu::EditCopy())
        a->setEnabled(true);
    // Saving, printing and the budget need the account; once its window has
    // closed they would do nothing.
    for (const char *nom : {"FileSave", "FilePrint", "CalculBudget"})
        if (QAction *a = Menu::item(QLatin1String(nom)))
            a->setEnabled(!pCompte.isNull());
    // Each print starts from the default page: there is no page set-up here
    // for the item to change.
    if (QAction *a = Menu::item(QStringLiteral("FilePrintSetup")))
        a->setEnabled(false);
}

QString WStatResult::texteCopie() const
{
    QString texte;
    const QItemSelectionModel *sel = m_listeCategories->selectionModel();
    const int n = m_categories->nbLignes();
    for (int r = 0; r < n; ++r) {
        if (!sel->isRowSelected(r, {}) || m_categories->genre(r) == TableStat::Total)
            continue;
        texte += m_categories->cellule(r, 0) + QLatin1Char('\t') + m_categories->cellule(r, 1)
                 + QLatin1Char('\t') + m_categories->cellule(r, 2) + QLatin1Char('\r');
    }
    return texte;
}

bool WStatResult::_EditCopy_Action()
{
    QApplication::clipboard()->setText(texteCopie());
    return false;
}

bool WStatResult::_FileFermer_Action()
{
    close();
    return false;
}

bool WStatResult::_FileSave_Action()
{
    if (pCompte)
        pCompte->Enregistre(false);
    return false;
}

bool WStatResult::_FilePrint_Action()
{
    Print();
    return true;
}
