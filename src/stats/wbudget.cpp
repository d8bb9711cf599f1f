#include "wbudget.h"
#include "champsmontants.h"
#include "placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QWindow>

#include "compte.h"
#include "detailalignement.h"
#include "encre.h"
#include "erreurs.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "mdialogs.h"
#include "menu.h"
#include "mfenetre1.h"
#include "msaisie.h"
#include "reglages.h"
#include "ressources.h"
#include "routines.h"
#include "routines_textes.h"

namespace {

QPointer<WBudget> &unique()
{
    static QPointer<WBudget> w;
    return w;
}

// Content area of the window as it is built (points).
constexpr int kLargeur = 650;
constexpr int kHauteur = 606;
// Distances from the strip's top (fields, button, graph) and from the
// bottom edge (graph's end, labels, totals, OK and Annuler).
constexpr int kChamps = 14;
constexpr int kBouton = 43;
constexpr int kGraphe = 75;
constexpr int kFinGraphe = 80;
// The least content height, for a screen too short for the designed one:
// the list and the graph each at their least height, the fields between
// them, the totals, OK and Annuler below.
constexpr int kHauteurPlancher = 5 + WBudget::kHauteurMinimale + kGraphe + WBudget::kHauteurMinimale + kFinGraphe;

} // namespace

// ---- Strip ---------------------------------------------------------------------------

BandeBudget::BandeBudget(WBudget *fenetre, QWidget *parent) : QWidget(parent), m_fenetre(fenetre)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::SplitVCursor);
    setAttribute(Qt::WA_Hover);
}

void BandeBudget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPixmap poignee = Ressources::poignee();
    if (!poignee.isNull())
        p.drawTiledPixmap(rect(), poignee);
}

void BandeBudget::mousePressEvent(QMouseEvent *e)
{
    m_enfoncee = e->button() == Qt::LeftButton
                 && m_fenetre->Canvas1_MouseDown(int(e->position().x()), int(e->position().y()));
}

void BandeBudget::mouseMoveEvent(QMouseEvent *e)
{
    if (m_enfoncee && (e->buttons() & Qt::LeftButton))
        m_fenetre->Canvas1_MouseDrag(int(e->position().x()), int(e->position().y()));
}

void BandeBudget::enterEvent(QEnterEvent *)
{
    m_fenetre->Canvas1_MouseEnter();
}

// ---- Graph canvas ------------------------------------------------------------------------

GrapheBudget::GrapheBudget(WBudget *fenetre, QWidget *parent) : QWidget(parent), m_fenetre(fenetre)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void GrapheBudget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Stretched over the canvas, as on the statistics window's chart: tiled,
    // its 400 x 300 picture showed its seams.
    const QPixmap papier = Ressources::Papier_hell();
    if (!papier.isNull())
        p.drawPixmap(rect(), papier);
    m_fenetre->graphique_Paint(p);
}

// ---- Window ------------------------------------------------------------------------------

WBudget *WBudget::instance()
{
    QPointer<WBudget> &w = unique();
    if (w.isNull()) {
        w = new WBudget;
        w->show();
    }
    return w;
}

WBudget *WBudget::existante() { return unique().data(); }

WBudget::WBudget()
{
    Placement::garde(this);
    Layout();
    CreateControls();
    AddMenuHandlers();
}

WBudget::~WBudget() = default;

void WBudget::Layout()
{
    setObjectName(QStringLiteral("WBudget"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(mFenetre1::Budget());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint);
    auto *centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("contenu"));
    // Laid out at its designed size until the window shows at its own.
    centre->resize(kLargeur, kHauteur);
    setCentralWidget(centre);
    Menu::installe(this);
    // The content area is 650 wide, from 606 to 32000 high (less on a
    // screen too short for it, see tientSurLEcran); the menu bar comes on
    // top of it.
    const int barre = hauteurBarre();
    setMinimumSize(kLargeur, kHauteur + barre);
    setMaximumSize(kLargeur, 32000 + barre);
    resize(kLargeur, kHauteur + barre);
}

int WBudget::hauteurBarre() const { return menuBar() ? menuBar()->sizeHint().height() : 0; }

void WBudget::tientSurLEcran()
{
    // On a screen shorter than the designed window (a small laptop, a large
    // font) the graph gives up its height first, then the list, so that the
    // whole frame, OK and Annuler included, stays on the screen.
    const QPoint ici = m_placeConnue ? m_place : frameGeometry().center();
    const int barre = hauteurBarre();
    Placement::hauteurTenue(this, ici, kHauteur + barre, kHauteurPlancher + barre);
}

void WBudget::setVisible(bool visible)
{
    if (visible && !isVisible())
        tientSurLEcran();
    QMainWindow::setVisible(visible);
}

void WBudget::CreateControls() { _CreateControls0(); }

void WBudget::_CreateControls0()
{
    QWidget *c = centralWidget();

    m_modele = new QStandardItemModel(0, 3, this);
    m_modele->setHorizontalHeaderLabels(mFenetre1::efentetebudget().split(QLatin1Char('\t')));
    m_liste = new QTableView(c);
    m_liste->setObjectName(QStringLiteral("ListCategories"));
    m_liste->setModel(m_modele);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_liste->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_liste->setSortingEnabled(false);
    m_liste->setDragEnabled(false);
    m_liste->setWordWrap(false);
    m_liste->setShowGrid(true);
    m_liste->setGridStyle(Qt::DotLine);
    m_liste->verticalHeader()->hide();
    m_liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_liste->verticalHeader()->setDefaultSectionSize(m_liste->fontMetrics().height() + 4);
    m_liste->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_liste->horizontalHeader()->setSectionsClickable(false);
    m_liste->horizontalHeader()->setHighlightSections(false);
    // No row looks current until the user selects one.
    m_liste->setItemDelegate(DelegueDecimalStat::colonneTexte(m_liste));
    // The rows keep the amounts as stored, which is what is saved and what
    // the fields start from; the list shows them as every other amount is
    // shown: "1,234" stored under a comma locale reads 1.23 under a point
    // locale, never 1,234.
    for (int col : {1, 2}) {
        auto *delegue = new DelegueDecimalStat(-20, m_liste);
        delegue->affichage = &Budget::montantAffiche;
        m_liste->setItemDelegateForColumn(col, delegue);
    }

    auto champ = [c](const char *nom, bool lectureSeule, Qt::Alignment a) {
        auto *e = new QLineEdit(c);
        e->setObjectName(QLatin1String(nom));
        e->setReadOnly(lectureSeule);
        e->setAlignment(a | Qt::AlignVCenter);
        return e;
    };
    m_efCategorie = champ("efCategorie", true, Qt::AlignLeft);
    m_efCategorie->setFocusPolicy(Qt::ClickFocus);
    m_efMensuel = champ("efMensuel", false, Qt::AlignLeft);
    m_efAnnuel = champ("efAnnuel", false, Qt::AlignLeft);

    m_modif = new QPushButton(mDialogs::bValidationModif(), c);
    m_modif->setObjectName(QStringLiteral("ButBudgetModif"));
    QFont douze = m_modif->font();
    douze.setPixelSize(12);
    m_modif->setFont(douze);
    m_modif->setEnabled(false);
    m_ok = new QPushButton(routines::bOK(), c);
    m_ok->setObjectName(QStringLiteral("PushButton1"));
    m_annuler = new QPushButton(mDialogs::bAnnuler(), c);
    m_annuler->setObjectName(QStringLiteral("PushButton2"));
    for (QPushButton *b : {m_modif, m_ok, m_annuler})
        b->setAutoDefault(false);

    auto label = [c](const char *nom, const QString &t) {
        auto *l = new QLabel(t, c);
        l->setObjectName(QLatin1String(nom));
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        return l;
    };
    m_label1 = label("Label1", QStringLiteral("Total over the last 12 months"));
    m_label2 = label("Label2", mSaisie::efDebit());
    m_label3 = label("Label3", mSaisie::efCredit());
    m_tfDebit = champ("TFdebit", true, Qt::AlignRight);
    m_tfCredit = champ("TFcredit", true, Qt::AlignRight);
    for (QLineEdit *e : {m_tfDebit, m_tfCredit}) {
        e->setFocusPolicy(Qt::NoFocus);
        // Twelve months of a large account can pass what one amount holds.
        gardeMontantEntier(e);
    }

    m_bande = new BandeBudget(this, c);
    m_bande->setObjectName(QStringLiteral("Canvas1"));
    m_graphique = new GrapheBudget(this, c);
    m_graphique->setObjectName(QStringLiteral("graphique"));

    // Focus order: the list, the amounts, the buttons.
    setTabOrder(m_liste, m_efMensuel);
    setTabOrder(m_efMensuel, m_efAnnuel);
    setTabOrder(m_efAnnuel, m_modif);
    setTabOrder(m_modif, m_ok);
    setTabOrder(m_ok, m_annuler);

    place();

    connect(m_liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ListCategories_Change(); });
    connect(m_modif, &QPushButton::clicked, this, [this] { ButBudgetModif_Action(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(m_annuler, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    // Return in an amount validates the category being edited.
    for (QLineEdit *e : {m_efMensuel, m_efAnnuel})
        connect(e, &QLineEdit::returnPressed, this, [this] {
            if (m_modif->isEnabled())
                ButBudgetModif_Action();
        });
}

void WBudget::place()
{
    QWidget *c = centralWidget();
    const int h = qMax(c->height(), kHauteurPlancher);
    // The strip stays where both the list and the graph keep a usable height.
    const int hautMax = h - kFinGraphe - kGraphe - kHauteurMinimale;
    m_hautBande = qBound(5 + kHauteurMinimale, m_hautBande, hautMax);
    const int t = m_hautBande;
    m_liste->setGeometry(5, 5, 640, t - 5);
    m_liste->setColumnWidth(0, 640 * 3 / 5 - 2);
    m_liste->setColumnWidth(1, 640 / 5);
    m_liste->setColumnWidth(2, 640 / 5);
    m_bande->setGeometry(5, t, 640, 10);
    m_efCategorie->setGeometry(31, t + kChamps, 337, 22);
    m_efMensuel->setGeometry(388, t + kChamps, 100, 22);
    m_efAnnuel->setGeometry(511, t + kChamps, 100, 22);
    m_modif->setGeometry(480, t + kBouton, 131, 20);
    m_graphique->setGeometry(5, t + kGraphe, 640, h - (t + kGraphe) - kFinGraphe);
    m_label1->setGeometry(9, h - 68, 255, 20);
    m_label2->setGeometry(31, h - 40, 50, 20);
    m_label3->setGeometry(214, h - 40, 50, 20);
    m_tfDebit->setGeometry(80, h - 41, 100, 22);
    m_tfCredit->setGeometry(259, h - 41, 100, 22);
    m_ok->setGeometry(527, h - 27, 100, 20);
    m_annuler->setGeometry(399, h - 28, 100, 20);
    // Whatever the window's size, the fields and the button stay above the
    // strip and receive the mouse.
    for (QWidget *w : {static_cast<QWidget *>(m_efCategorie), static_cast<QWidget *>(m_efMensuel),
                       static_cast<QWidget *>(m_efAnnuel), static_cast<QWidget *>(m_modif)})
        w->raise();
}

void WBudget::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    place();
}

void WBudget::AddMenuHandlers()
{
    m_menu.enregistre(QStringLiteral("FileFermer"), [this] { _FileFermer_Action(); });
    // Nothing of this window prints, and Budget from here would prepare it
    // again for its account, dropping what OK has not written yet.
    m_menu.enregistreActivation([] {
        for (const char *nom : {"FilePrintSetup", "CalculBudget"})
            if (QAction *a = Menu::item(QLatin1String(nom)))
                a->setEnabled(false);
    });
}

bool WBudget::_FileFermer_Action()
{
    close();
    return false;
}

void WBudget::hideEvent(QHideEvent *e)
{
    QMainWindow::hideEvent(e);
    if (!e->spontaneous()) {
        m_place = geometry().topLeft();
        m_placeConnue = true;
    }
}

void WBudget::showEvent(QShowEvent *e)
{
    // Shown again (OK and Annuler only hide it): where the user left it. A
    // window the program never placed is placed anew by the window manager
    // at each showing.
    // QWidget::move() to the place it already holds does nothing, and leaves
    // the window without a position of its own.
    if (m_placeConnue && !e->spontaneous() && windowHandle())
        windowHandle()->setPosition(m_place);
    QMainWindow::showEvent(e);
}

void WBudget::keyPressEvent(QKeyEvent *e)
{
    // The platform's cancel key presses Annuler, as in the other windows
    // with one.
    if (e->matches(QKeySequence::Cancel)) {
        m_annuler->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void WBudget::changeEvent(QEvent *e)
{
    QMainWindow::changeEvent(e);
    // No zoom: the window asks for no maximise button, but some window
    // managers (openbox) draw one on every titled window; it does nothing.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized))
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void WBudget::closeEvent(QCloseEvent *e)
{
    Event_Close();
    QMainWindow::closeEvent(e);
}

QString WBudget::texte(int row, int col) const
{
    const QStandardItem *i = m_modele->item(row, col);
    return i ? i->text() : QString();
}

QString WBudget::montantDuChamp(const QLineEdit *champ, int col, bool *refuse) const
{
    // The file reads a stored amount whatever the locale; cleaned again
    // under other marks than those it was typed with, "1,234" typed where
    // the comma is the decimal mark would become 1 234.
    const QString tape = champ->text();
    const int r = ListIndex();
    if (r >= 0 && tape == texte(r, col) && !tape.trimmed().isEmpty()) {
        if (refuse)
            *refuse = false;
        return tape;
    }
    return Budget::montantSaisi(tape, refuse);
}

int WBudget::ListIndex() const
{
    const QModelIndexList rows = m_liste->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void WBudget::setListIndex(int row)
{
    if (row < 0 || row >= m_modele->rowCount()) {
        m_liste->selectionModel()->clearSelection();
        m_liste->selectionModel()->clearCurrentIndex();
        return;
    }
    m_liste->selectionModel()->setCurrentIndex(
        m_modele->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void WBudget::compteFerme()
{
    // The account is going: nothing may reach it any more, and nothing of it
    // stays on show. The list stays as it is; OK will only hide it.
    pCompte = nullptr;
    m_tfDebit->clear();
    m_tfCredit->clear();
    m_chiffres = Budget::Chiffres();
    m_graphique->update();
}

void WBudget::Init(Fenetre1 *compte)
{
    if (m_fermeture)
        disconnect(m_fermeture);
    pCompte = compte;
    if (compte)
        m_fermeture = connect(compte, &Fenetre1::fermee, this, [this] { compteFerme(); });

    m_modele->removeRows(0, m_modele->rowCount());
    const int nb = qBound(0, gNbCategories, int(gCategories.size()));
    m_modele->setRowCount(nb);
    for (int i = 0; i < nb; ++i) {
        m_modele->setItem(i, 0, new QStandardItem(gCategories.at(i)));
        m_modele->setItem(i, 1, new QStandardItem(QString()));
        m_modele->setItem(i, 2, new QStandardItem(QString()));
    }
    if (Compte *c = compte ? compte->compte() : nullptr) {
        const int nbLignes = qBound(0, c->NbBudget, int(c->ListeBudget.size()));
        for (int i = 0; i < nbLignes; ++i) {
            const Budget::LigneBudget l = Budget::litLigne(c->ListeBudget.at(i));
            // Every row of that name takes the amounts; a later line for the
            // same category replaces an earlier one.
            for (int j = 0; j < nb; ++j) {
                if (l.categorie.compare(texte(j, 0), Qt::CaseInsensitive) == 0) {
                    m_modele->item(j, 1)->setText(l.mensuel);
                    m_modele->item(j, 2)->setText(l.annuel);
                }
            }
        }
    }
    setListIndex(-1);
    m_efCategorie->clear();
    m_efMensuel->clear();
    m_efAnnuel->clear();
    m_modif->setEnabled(false);

    const QDate aujourdhui = Horloge::aujourdhui();
    m_mois = Budget::tableMois(aujourdhui);
    cleDateDebut = Budget::cleDebut(aujourdhui);
    m_chiffres = Budget::Chiffres();
}

void WBudget::ListCategories_Change()
{
    const int r = ListIndex();
    if (r >= 0) {
        m_efCategorie->setText(texte(r, 0));
        m_efMensuel->setText(texte(r, 1));
        m_efAnnuel->setText(texte(r, 2));
        m_modif->setEnabled(true);
        if (pCompte) {
            LecturedataGraphe(m_efCategorie->text());
            m_tfCredit->setText(FormatMontantCentimes(m_chiffres.creditTotal));
            m_tfDebit->setText(FormatMontantCentimes(m_chiffres.debitTotal));
        } else {
            // No account: no figures, rather than the last category's curves
            // under this category's objective.
            m_chiffres = Budget::Chiffres();
            m_tfCredit->clear();
            m_tfDebit->clear();
        }
    } else {
        m_efCategorie->clear();
        m_efMensuel->clear();
        m_efAnnuel->clear();
        m_modif->setEnabled(false);
        m_tfCredit->clear();
        m_tfDebit->clear();
    }
    m_graphique->repaint();
}

void WBudget::LecturedataGraphe(const QString &categorie)
{
    if (!pCompte)
        return;
    m_chiffres = Budget::calcule(pCompte->compte()->ListOperation, categorie, m_mois);
}

void WBudget::ButBudgetModif_Action()
{
    const int r = ListIndex();
    if (r < 0)
        return;
    // An amount longer than the field shows is kept nowhere: the row keeps
    // its amounts and the user his typing, to shorten it.
    if (Budget::montantTropLong(m_efMensuel->text()) || Budget::montantTropLong(m_efAnnuel->text())) {
        AfficheErreur(Erreurs::MontantBudgetTropLong(), this);
        return;
    }
    for (const auto &[champ, col] : {std::pair{m_efMensuel, 1}, std::pair{m_efAnnuel, 2}}) {
        bool refuse = false;
        const QString m = montantDuChamp(champ, col, &refuse);
        if (refuse)
            Interaction::bip();
        m_modele->item(r, col)->setText(m);
    }
    m_efCategorie->clear();
    m_efMensuel->clear();
    m_efAnnuel->clear();
    setListIndex(-1);
}

void WBudget::PushButton1_Action()
{
    Compte *c = pCompte ? pCompte->compte() : nullptr;
    if (c) {
        QStringList lignes;
        for (int r = 0; r < m_modele->rowCount(); ++r) {
            const QString m = texte(r, 1);
            const QString a = texte(r, 2);
            if (!m.isEmpty() || !a.isEmpty())
                lignes.append(Budget::ecritLigne(texte(r, 0), m, a));
        }
        while (c->ListeBudget.size() < lignes.size())
            c->ListeBudget.append(QString());
        for (int k = 0; k < lignes.size(); ++k)
            c->ListeBudget[k] = lignes.at(k);
        c->NbBudget = int(lignes.size());
        c->bmodif = true;
    }
    hide();
}

void WBudget::PushButton2_Action() { hide(); }

bool WBudget::Canvas1_MouseDown(int, int y)
{
    yy = y;
    return true;
}

void WBudget::Canvas1_MouseDrag(int, int y)
{
    // The strip follows the pointer, within the bounds that place() keeps.
    m_hautBande = m_hautBande + y - yy;
    place();
}

void WBudget::Canvas1_MouseEnter() { m_bande->setCursor(Qt::SplitVCursor); }

void WBudget::graphique_Paint(QPainter &g) { DrawGraphe(g); }

namespace {

// The paper's mean colour, on which the graph's texts must read; white when
// the picture is missing.
QColor couleurPapier()
{
    static const QColor couleur = [] {
        const QImage im = Ressources::Papier_hell().toImage().convertToFormat(QImage::Format_RGB32);
        if (im.isNull())
            return QColor(255, 255, 255);
        qint64 r = 0, v = 0, b = 0;
        for (int y = 0; y < im.height(); ++y) {
            const auto *ligne = reinterpret_cast<const QRgb *>(im.constScanLine(y));
            for (int x = 0; x < im.width(); ++x) {
                r += qRed(ligne[x]);
                v += qGreen(ligne[x]);
                b += qBlue(ligne[x]);
            }
        }
        const qint64 n = qint64(im.width()) * im.height();
        return QColor(int(r / n), int(v / n), int(b / n));
    }();
    return couleur;
}

} // namespace

void WBudget::DrawGraphe(QPainter &g)
{
    const int w = m_graphique->width();
    const int h = m_graphique->height();
    const double objectif = Budget::objectif(montantDuChamp(m_efMensuel, 1), montantDuChamp(m_efAnnuel, 2));
    const Budget::Graphe geo = Budget::geometrie(m_chiffres, w, h, objectif);
    if (!geo.dessinable)
        return;
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    const int z = geo.zeroY;
    const bool courbes = geo.echelle != 0;
    // A legend or a figure in a shade of its curve's colour that reads on
    // the paper: the pure green (and, where the paper is darker, the red)
    // could hardly be told from it.
    const auto ecrit = [&g](int x, int y, const QString &texte) {
        g.save();
        g.setPen(Encre::lisible(g.pen().color(), couleurPapier(), 4.5));
        g.drawText(x, y, texte);
        g.restore();
    };

    // Axes with their arrow heads.
    g.setPen(QColor(0, 0, 0));
    g.drawLine(20, z, w - 20, z);
    g.drawLine(w - 30, z + 5, w - 20, z);
    g.drawLine(w - 30, z - 5, w - 20, z);
    g.drawLine(30, h - 10, 30, 10);
    g.drawLine(25, 20, 30, 10);
    g.drawLine(35, 20, 30, 10);

    // Objective.
    g.setPen(QColor(255, 0, 0));
    if (courbes) {
        g.drawLine(20, geo.yObjectif, w - 20, geo.yObjectif);
        ecrit(1, geo.yObjectif, FormatMasque(objectif, QStringLiteral("##0")));
    }
    g.drawLine(50, 8, 60, 8);
    ecrit(65, 13, QStringLiteral("Objective"));

    // Monthly balance and the month labels, rotated up to the right.
    const QColor bleu(0, 0, 255);
    g.setPen(bleu);
    if (courbes)
        for (int k = 1; k < Budget::kNbMois; ++k)
            g.drawLine(geo.x[k - 1], geo.ySolde[k - 1], geo.x[k], geo.ySolde[k]);
    g.drawLine(200, 8, 210, 8);
    ecrit(220, 13, QStringLiteral("Monthly balance"));
    {
        QFont petite = g.font();
        petite.setPixelSize(9);
        g.save();
        g.setFont(petite);
        g.setPen(QColor(0, 0, 0));
        const QFontMetrics fm(petite);
        for (int k = 0; k < Budget::kNbMois; ++k) {
            g.save();
            g.translate(geo.x[k], h - 20);
            g.rotate(-45.0);
            // The label ends on its month's point and rises towards it from
            // the bottom margin.
            const QString t = Budget::etiquetteMois(m_mois[k]);
            g.drawText(-fm.horizontalAdvance(t) / 2, fm.ascent() / 2, t);
            g.restore();
        }
        g.restore();
    }

    // Progressive average.
    g.setPen(QColor(0, 255, 0));
    if (courbes)
        for (int k = 1; k < Budget::kNbMois; ++k)
            g.drawLine(geo.x[k - 1], geo.yMoyenne[k - 1], geo.x[k], geo.yMoyenne[k]);
    g.drawLine(400, 8, 410, 8);
    ecrit(420, 13, QStringLiteral("Progressive average"));
    g.restore();
}

void OuvreBudget(Fenetre1 *fenetre)
{
    WBudget *w = WBudget::instance();
    w->Init(fenetre);
    w = WBudget::instance();
    w->show();
    w->raise();
    w->activateWindow();
}

void installeFenetreBudget()
{
    Fenetre1::services().budget = &OuvreBudget;
}
