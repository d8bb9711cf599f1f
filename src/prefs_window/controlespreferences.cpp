/*
 * Builds the controls the preferences window needs beyond stock Qt. These are a tab panel whose
 * bar drives a stack of blank pages, a list of fixed text columns that reorders rows by dragging,
 * a colour square that reports left presses, and a colour chooser. The panel works out its layout
 * in setHauteur: the bar is centred on the top edge of the framed stack, and origine then gives
 * where page contents begin in the parent's coordinates. Call setHauteur before origine is used.
 * Colours travel as 24-bit RGB values, with any top byte dropped.
 */
#include "controlespreferences.h"

#include "interaction.h"
#include "routines.h"

#include <QColorDialog>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>

// --- PanneauOnglets ---------------------------------------------------------------

PanneauOnglets::PanneauOnglets(const QStringList &titres, QWidget *parent)
    : QWidget(parent)
    , m_barre(new QTabBar(this))
    , m_pile(new QStackedWidget(this))
{
    m_barre->setObjectName(QStringLiteral("TabPanel1_barre"));
    m_barre->setExpanding(false);
    m_barre->setDrawBase(false);
    for (const QString &t : titres) {
        m_barre->addTab(t);
        auto *p = new QWidget;
        // Pages are named by their index: count() is read before the page is added, so the names
        // run page0, page1, and so on.
        p->setObjectName(QStringLiteral("TabPanel1_page%1").arg(m_pile->count()));
        m_pile->addWidget(p);
    }
    m_pile->setFrameShape(QFrame::StyledPanel);
    m_barre->setCurrentIndex(0);
    m_pile->setCurrentIndex(0);
    // Only now: building the panel is no change of page.
    connect(m_barre, &QTabBar::currentChanged, this, [this](int i) {
        m_pile->setCurrentIndex(i);
        // The stack is switched before the signal goes out, so a listener already sees the new
        // page.
        emit changePage(i);
    });
}

int PanneauOnglets::nbPages() const { return m_pile->count(); }
QWidget *PanneauOnglets::page(int i) const { return m_pile->widget(i); }
int PanneauOnglets::currentIndex() const { return m_barre->currentIndex(); }
void PanneauOnglets::setCurrentIndex(int i) { m_barre->setCurrentIndex(i); }

void PanneauOnglets::setHauteur(int h)
{
    resize(width(), h);
    const QSize b = m_barre->sizeHint();
    // The tabs stand centred on the top edge of the framed pages.
    m_barre->setGeometry(qMax(0, (width() - b.width()) / 2), 0, qMin(b.width(), width()), b.height());
    // The stack starts half a bar lower, so the tabs straddle its frame. A 24-high bar puts the
    // stack at y 12 with height h - 12, which qMax holds at no less than 0.
    const int haut = b.height() / 2;
    m_pile->setGeometry(0, haut, width(), qMax(0, h - haut));
    // The stack is built after the bar and would otherwise be drawn over it.
    m_barre->raise();
}

QPoint PanneauOnglets::origine() const
{
    // This sums the panel's place in its parent, the stack's place in the panel and the stack's
    // frame inset. Moving the stack, which only setHauteur does, changes the result.
    return pos() + m_pile->pos() + m_pile->contentsRect().topLeft();
}

// --- ListePreferences -------------------------------------------------------------

ListePreferences::ListePreferences(const QStringList &entetes, const QList<int> &largeurs,
                                   QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(int(entetes.size()));
    setHeaderLabels(entetes);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setSortingEnabled(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(false);
    // A single column stretches to fill the list. With several columns, each keeps exactly the
    // width it was given.
    header()->setStretchLastSection(largeurs.size() <= 1);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    for (int i = 0; i < largeurs.size(); ++i)
        setColumnWidth(i, largeurs.at(i));
    setItemDelegate(new DelegueCellule(this));
    // Rows take drops between them only: a row dropped on another must not
    // become its child.
    invisibleRootItem()->setFlags(invisibleRootItem()->flags() | Qt::ItemIsDropEnabled);
}

QString ListePreferences::cellule(int row, int col) const
{
    const QTreeWidgetItem *it = topLevelItem(row);
    // A row past the end reads as an empty string.
    return it ? it->text(col) : QString();
}

void ListePreferences::setCellule(int row, int col, const QString &texte)
{
    // A row past the end is ignored.
    if (QTreeWidgetItem *it = topLevelItem(row))
        it->setText(col, texte);
}

void ListePreferences::ajouteLigne(const QStringList &cellules)
{
    auto *it = new QTreeWidgetItem;
    // No item carries ItemIsDropEnabled, so only the root takes drops, and a dragged row lands
    // between rows.
    it->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled
                 | Qt::ItemNeverHasChildren);
    for (int c = 0; c < columnCount(); ++c)
        it->setText(c, cellules.value(c));
    addTopLevelItem(it);
}

QStringList ListePreferences::ligne(int row) const
{
    QStringList l;
    for (int c = 0; c < columnCount(); ++c)
        l << cellule(row, c);
    return l;
}

QStringList ListePreferences::colonne0() const
{
    QStringList l;
    l.reserve(nbLignes());
    for (int r = 0; r < nbLignes(); ++r)
        l << cellule(r, 0);
    return l;
}

QList<int> ListePreferences::lignesSelectionnees() const
{
    QList<int> rows;
    // The scan runs in row order, which is what keeps the result ascending.
    for (int r = 0; r < nbLignes(); ++r)
        if (topLevelItem(r)->isSelected())
            rows << r;
    return rows;
}

void ListePreferences::selectionneLignes(const QList<int> &rows)
{
    QItemSelection s;
    for (int r : rows)
        if (r >= 0 && r < nbLignes()) {
            const QModelIndex i = model()->index(r, 0);
            s.select(i, i);
        }
    selectionModel()->select(s, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListePreferences::deselectionne()
{
    clearSelection();
    selectionModel()->clearCurrentIndex();
}

void ListePreferences::remplace(const QList<QStringList> &lignes)
{
    deselectionne();
    clear();
    for (const QStringList &l : lignes)
        ajouteLigne(l);
}

void ListePreferences::focusInEvent(QFocusEvent *e)
{
    // This must be read before the base handler runs, since that handler may make a row current.
    const bool aucune = !currentIndex().isValid();
    QTreeWidget::focusInEvent(e);
    // Qt frames the first row as current whenever the list takes the focus
    // without one. Only a person coming with Tab is shown where the arrow
    // keys will start; the focus handed on by a page change or by a button
    // greyed out after "Creer" frames no row nobody picked.
    const bool auClavier = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
    if (aucune && !auClavier && currentIndex().isValid())
        selectionModel()->clearCurrentIndex();
}

// --- RectangleCouleur -------------------------------------------------------------

RectangleCouleur::RectangleCouleur(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RectangleCouleur::setCouleur(quint32 rgb)
{
    // Only the low 24 bits are kept, as 0xRRGGBB.
    m_couleur = rgb & 0xFFFFFF;
    update();
}

void RectangleCouleur::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // fromRgb ignores the alpha byte, so the fill is always opaque.
    p.fillRect(rect(), QColor::fromRgb(QRgb(m_couleur)));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // Pulling the rectangle in by one pixel keeps the 1-pixel border inside the widget's area.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void RectangleCouleur::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit appuye();
    // Every press is accepted, right presses too, so none passes on to the parent page.
    e->accept();
}

// --- ChoisitCouleur -----------------------------------------------------------------

bool ChoisitCouleur(quint32 &couleur, const QString &invite, QWidget *parent)
{
    QColor choisie;
    // A pending scripted answer is used in place of the dialog. A text that is not a valid colour
    // name leaves choisie invalid, which cancels.
    if (Interaction::reponseEnAttente()) {
        const QString r = Interaction::prendReponse();
        if (QColor::isValidColorName(r))
            choisie = QColor::fromString(r);
    } else {
        QColorDialog d(QColor::fromRgb(QRgb(couleur)), parent);
        d.setWindowTitle(invite);
        d.setWindowModality(Qt::ApplicationModal);
        // A rejected dialog also leaves choisie invalid.
        if (d.exec() == QDialog::Accepted)
            choisie = d.selectedColor();
    }
    if (!choisie.isValid())
        return false;
    // The alpha byte is masked off, so couleur always holds 0xRRGGBB.
    couleur = choisie.rgb() & 0xFFFFFF;
    return true;
}
