#include "fenetre1.h"

#include "compte.h"
#include "dialchercher.h"
#include "erreurs.h"
#include "interaction.h"
#include "largeurs.h"
#include "menu.h"
#include "mfenetre1.h"
#include "mmenu.h"
#include "opsauto.h"
#include "ressources.h"
#include "reglages.h"
#include "routines.h"
#include "routines_textes.h"
#include "servicesfenetre.h"
#include "stockage.h"
#include "typesfichiers.h"
#include "horloge.h"
#include "textes.h"
#include "wSaisie.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

namespace {


// The fonts the window was drawn with do not exist here: "System" is the
// desktop's own font, "Courrier" and "Monaco" a fixed-width family found by
// Qt's font matching. Sizes are in pixels, as the layout is.
QFont policeSysteme(int px = 0)
{
    QFont f = QApplication::font();
    if (px > 0)
        f.setPixelSize(px);
    return f;
}

QFont policeFixe(int px)
{
    QFont f;
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Courier"),
                   QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("Monospace")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(px);
    return f;
}

std::function<qint64()> &horlogeTicks()
{
    static std::function<qint64()> h;
    return h;
}

// Draws the operation list's rows: background colours for unselected rows,
// red text for rows ticked since the account was opened, amounts on the
// right, and the grid lines of the settings.
class DelegueOperations : public QStyledItemDelegate {
public:
    explicit DelegueOperations(Fenetre1 *f) : QStyledItemDelegate(f), m_f(f) {}
    bool lignesH = false;
    bool lignesV = false;

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        const int row = index.row();
        if (!(o->state & QStyle::State_Selected)) {
            const int fond = m_f->ListOperation_CellBackgroundPaint(row);
            if (fond >= 0)
                o->backgroundBrush = QColor::fromRgb(QRgb(0xFF000000u | quint32(fond)));
            const int texte = m_f->ListOperation_CellTextPaint(row);
            if (texte >= 0)
                o->palette.setColor(QPalette::Text, QColor::fromRgb(QRgb(0xFF000000u | quint32(texte))));
        }
        const int col = index.column();
        if (col >= 5 && col <= 7)
            o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        else
            o->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o = option;
        const int col = index.column();
        if (col >= 5 && col <= 7)
            o.rect.adjust(0, 0, -4, 0);
        QStyledItemDelegate::paint(p, o, index);
        if (lignesH || lignesV) {
            p->save();
            QPen pen(QColor(160, 160, 160));
            pen.setStyle(Qt::DotLine);
            p->setPen(pen);
            const QRect r = option.rect;
            if (lignesH)
                p->drawLine(r.bottomLeft(), r.bottomRight());
            if (lignesV)
                p->drawLine(r.topRight(), r.bottomRight());
            p->restore();
        }
    }

private:
    Fenetre1 *m_f;
};

} // namespace

const char *const Fenetre1::kLargeursDefaut = "2%,10%,8%,1*,10%,10%,10%,10%,0";

qint64 Fenetre1::Ticks()
{
    if (horlogeTicks())
        return horlogeTicks()();
    static QElapsedTimer t;
    if (!t.isValid())
        t.start();
    return t.elapsed() * 60 / 1000 + 1000;   // never near 0, the value at creation
}

void Fenetre1::installeTicks(std::function<qint64()> horloge) { horlogeTicks() = std::move(horloge); }

Fenetre1::Fenetre1(QWidget *parent)
    : QMainWindow(parent), m_compte(new Compte(this)), myFile(m_compte->myFile),
      gLastSearch(m_compte->gLastSearch), indexRecherche(m_compte->indexRecherche),
      TicksFieldInit(m_compte->TicksFieldInit), bModifSoldeInit(m_compte->bModifSoldeInit)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    AddMenuHandlers();
    // The designed size is the content's; the menu bar comes on top of it.
    resize(747, 308 + hauteurMenu());
    Event_Open();
}

int Fenetre1::hauteurMenu() const
{
    return menuBar() && !menuBar()->isNativeMenuBar() ? menuBar()->sizeHint().height() : 0;
}

Fenetre1::~Fenetre1()
{
    // The entry window goes first, while the account it writes into is whole.
    delete myWsaisie.data();
    delete m_pageSetup;
}

void Fenetre1::Layout()
{
    setWindowTitle(routines::SansTitre());
    setObjectName(QStringLiteral("Fenetre1"));
    auto *contenu = new QWidget(this);
    contenu->setObjectName(QStringLiteral("contenu"));
    contenu->setAutoFillBackground(true);
    QPalette pal = contenu->palette();
    pal.setColor(QPalette::Window, Qt::white);
    contenu->setPalette(pal);
    contenu->setMinimumSize(625, 300);
    setCentralWidget(contenu);
    contenu->installEventFilter(this);
    setMaximumSize(32000, 32000);
}

void Fenetre1::CreateControls() { _CreateControls0(); }

void Fenetre1::_CreateControls0()
{
    QWidget *c = centralWidget();
    auto bouton = [&](const char *nom, const QString &titre, const QString &aide, QRect g, bool actif) {
        auto *b = new QPushButton(titre, c);
        b->setObjectName(QLatin1String(nom));
        b->setToolTip(aide);
        b->setGeometry(g);
        b->setEnabled(actif);
        b->setFont(policeSysteme(12));
        b->setAutoDefault(false);
        // A click leaves the keyboard focus where it was, as on the desktop
        // the window was designed for.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    auto etiquette = [&](const char *nom, const QString &texte, QRect g, int px, Qt::Alignment a) {
        auto *l = new QLabel(texte, c);
        l->setObjectName(QLatin1String(nom));
        l->setGeometry(g);
        l->setFont(policeSysteme(px));
        l->setAlignment(a | Qt::AlignVCenter);
        return l;
    };
    auto vueCachee = [&](const char *nom, QAbstractItemModel *m, QRect g) {
        auto *v = new QTableView(c);
        v->setObjectName(QLatin1String(nom));
        v->setModel(m);
        v->setGeometry(g);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->horizontalHeader()->hide();
        v->hide();   // holds data only: never shown, takes no clicks
        return v;
    };

    // 1. The operation list.
    auto *liste = new QTableView(c);
    liste->setObjectName(QStringLiteral("ListOperation"));
    liste->setModel(&m_compte->ListOperation);
    liste->setGeometry(0, 93, 747, 202);
    // "Courrier" 12 on the desktop the window was drawn for. Here the fixed
    // family at 10 pixels, narrowed to 80%, keeps the widest amount,
    // "-9 999 999,99", whole in the designed 10% amount columns (and a date
    // in the date column), given the cell margins of Qt's styles; 11 pixels
    // at full width clipped every amount from 100 000,00 up.
    QFont police = policeFixe(10);
    police.setStretch(80);
    liste->setFont(police);
    liste->setColumnHidden(8, true);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    liste->setDragEnabled(false);
    liste->setShowGrid(false);
    liste->setWordWrap(false);
    liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    liste->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    liste->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    liste->setSortingEnabled(false);
    liste->verticalHeader()->hide();
    liste->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    liste->verticalHeader()->setDefaultSectionSize(QFontMetrics(liste->font()).height() + 4);
    liste->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    liste->horizontalHeader()->setSectionsClickable(true);
    liste->horizontalHeader()->setSectionsMovable(false);
    liste->horizontalHeader()->setHighlightSections(false);
    liste->horizontalHeader()->setStretchLastSection(false);
    liste->horizontalHeader()->setMinimumSectionSize(0);
    liste->horizontalHeader()->setFont(policeSysteme(12));
    liste->setItemDelegate(new DelegueOperations(this));
    liste->setContextMenuPolicy(Qt::DefaultContextMenu);
    liste->viewport()->installEventFilter(this);
    liste->installEventFilter(this);
    // The headings come from the model (mFenetre1.efentete).
    connect(liste->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        // The list's own header behaviour: a second click on the sorted
        // column turns its direction round.
        auto &m = m_compte->ListOperation;
        if (m.colonneTriee() == col)
            m.setDirectionTri(col, m.directionTri(col) < 0 ? 1 : -1);
        ListOperation_HeaderPressed(col);
    });
    connect(liste->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int taille) { largeurGlissee(col, taille); });
    connect(liste, &QTableView::doubleClicked, this, [this] { ListOperation_DoubleClick(); });
    connect(liste->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionVueVersCompte(); });
    connect(&m_compte->ListOperation, &ModeleOperations::selectionModifiee, this,
            [this] { selectionCompteVersVue(); });
    connect(&m_compte->ListOperation, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int premier, int dernier) {
                // A new operation is brought into view (not the rows of a reading).
                if (m_lectureEnCours)
                    return;
                if (premier == dernier)
                    ListOperation()->scrollTo(m_compte->ListOperation.index(premier, 1));
                ListOperation_Change();
            });
    connect(&m_compte->ListOperation, &QAbstractItemModel::layoutChanged, this,
            [this] { indicateurTri(); });
    connect(&m_compte->ListOperation, &QAbstractItemModel::rowsRemoved, this,
            [this] { ListOperation_Change(); });
    connect(&m_compte->ListOperation, &QAbstractItemModel::modelReset, this,
            [this] { ListOperation_Change(); });
    connect(liste->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (m_compte->scrollPosition() != v)
            m_compte->setScrollPosition(v);
    });
    connect(m_compte, &Compte::scrollPositionChanged, this, [this](qint32 r) {
        QScrollBar *b = ListOperation()->verticalScrollBar();
        // Past the last row means the end of the list.
        b->setValue(qMin(qMax(0, r), b->maximum() > 0 ? b->maximum() : qMax(0, r)));
    });

    // 2. Hidden list of the monthly automatic operations.
    vueCachee("FieldOpAutoMois", &m_compte->FieldOpAutoMois, QRect(4, 114, 567, 70));

    // 3.
    auto *st1 = etiquette("StaticText1", mFenetre1::efListeOperations(),
                          QRect(13, 13, 180, 16), 14, Qt::AlignLeft);
    QPalette p1 = st1->palette();
    p1.setColor(QPalette::WindowText, QColor(128, 0, 64));
    st1->setPalette(p1);

    // 4-7.
    bouton("Boutonsaisie", mFenetre1::bSaisie(),
           mFenetre1::helpBSaisie(),
           QRect(4, 53, 96, 20), true)->setFont(policeSysteme());
    bouton("ButtonModif", mFenetre1::bModifNom(),
           mFenetre1::helpbModif(),
           QRect(106, 53, 80, 20), false);
    etiquette("StaticText2", mFenetre1::SoldeInit(), QRect(515, 56, 105, 16), 12,
              Qt::AlignHCenter);
    bouton("ButtonSup", mFenetre1::bSupprimer(),
           mFenetre1::helpbSupprimer(),
           QRect(192, 53, 83, 20), false);

    // 8. Bank balance.
    auto champ = [&](const char *nom, QRect g, Qt::Alignment a, const QString &aide) {
        auto *e = new QLineEdit(c);
        e->setObjectName(QLatin1String(nom));
        e->setGeometry(g);
        e->setFont(policeFixe(12));
        e->setReadOnly(true);
        e->setAlignment(a | Qt::AlignVCenter);
        e->setToolTip(aide);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        e->setPalette(p);
        return e;
    };
    champ("FieldSoldeBanque", QRect(460, 10, 90, 22), Qt::AlignRight,
          mFenetre1::helpSoldeBanque());
    etiquette("StaticText3", mFenetre1::soldebanque(), QRect(363, 13, 90, 16), 12,
              Qt::AlignLeft);
    bouton("ButtonPointage", mFenetre1::bPointage(),
           mFenetre1::helpbPointage(),
           QRect(280, 53, 150, 20), false);

    // 11. Hidden list of the yearly automatic operations.
    vueCachee("FieldOpAutoAnnee", &m_compte->FieldOpAutoAnnee, QRect(7, 227, 608, 70));

    bouton("ButtonChercher", mFenetre1::bChercher(),
           mFenetre1::helpbChercher(),
           QRect(436, 53, 77, 20), true);

    // 13. Autosave timer, running from creation.
    auto *timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(30000);
    timer->setSingleShot(false);
    connect(timer, &QTimer::timeout, this, &Fenetre1::Timer1_Action);
    timer->start();

    bouton("BoutonPrint", mFenetre1::bPrint(),
           mFenetre1::HelpbPrint(),
           QRect(176, 14, 169, 20), true)->setFont(policeSysteme());

    // 15. The piggy bank.
    auto *canvas = new QLabel(c);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    canvas->setGeometry(683, 7, 55, 45);
    canvas->setFocusPolicy(Qt::NoFocus);
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas->setPixmap(imagePiggy());

    // 16. Initial balance.
    auto *init = champ("FieldSoldeInit", QRect(515, 72, 100, 20), Qt::AlignHCenter,
                       mFenetre1::HelpSoldeInit());
    init->installEventFilter(this);

    connect(Boutonsaisie(), &QPushButton::clicked, this, &Fenetre1::Boutonsaisie_Action);
    connect(ButtonModif(), &QPushButton::clicked, this, &Fenetre1::ButtonModif_Action);
    connect(ButtonSup(), &QPushButton::clicked, this, &Fenetre1::ButtonSup_Action);
    connect(ButtonPointage(), &QPushButton::clicked, this, &Fenetre1::ButtonPointage_Action);
    connect(ButtonChercher(), &QPushButton::clicked, this, &Fenetre1::ButtonChercher_Action);
    connect(BoutonPrint(), &QPushButton::clicked, this, &Fenetre1::BoutonPrint_Action);

    // The account's balances and the sounds and captions its commands ask for.
    connect(m_compte, &Compte::FieldSoldeInitChanged, this, [this](const QString &t) {
        if (FieldSoldeInit()->text() != t)
            FieldSoldeInit()->setText(t);
    });
    connect(m_compte, &Compte::FieldSoldeBanqueChanged, this, [this](const QString &t) {
        if (FieldSoldeBanque()->text() != t)
            FieldSoldeBanque()->setText(t);
    });
    connect(m_compte, &Compte::sonDemande, this, [](int slot) { ServicesFenetre::joueSon(slot); });
    connect(m_compte, &Compte::captionPointageModifiee, this,
            [this](const QString &t) { ButtonPointage()->setText(t); });
    connect(m_compte, &Compte::modificationDemandee, this, [this](int row) {
        if (myWsaisie)
            myWsaisie->Get(row);
    });
    m_compte->questionSuppression = [this] { return ServicesFenetre::questionSupprimer(this); };
    m_compte->enregistrement = [this] { return Enregistre(false); };

    appliqueLargeurs();
}

QPixmap Fenetre1::imagePiggy() { return Ressources::Piggy_small(); }

QPrinter *Fenetre1::PageSetup()
{
    if (!m_pageSetup)
        m_pageSetup = new QPrinter;
    return m_pageSetup;
}

#define ACCES(Type, Nom) \
    Type *Fenetre1::Nom() const { return findChild<Type *>(QStringLiteral(#Nom)); }
ACCES(QTableView, ListOperation)
ACCES(QTableView, FieldOpAutoMois)
ACCES(QLabel, StaticText1)
ACCES(QPushButton, Boutonsaisie)
ACCES(QPushButton, ButtonModif)
ACCES(QLabel, StaticText2)
ACCES(QPushButton, ButtonSup)
ACCES(QLineEdit, FieldSoldeBanque)
ACCES(QLabel, StaticText3)
ACCES(QPushButton, ButtonPointage)
ACCES(QTableView, FieldOpAutoAnnee)
ACCES(QPushButton, ButtonChercher)
ACCES(QTimer, Timer1)
ACCES(QPushButton, BoutonPrint)
ACCES(QLabel, Canvas1)
ACCES(QLineEdit, FieldSoldeInit)
#undef ACCES

// ---- Selection ------------------------------------------------------------------

int Fenetre1::ListIndex() const { return m_compte->ListOperation.indexSelectionne(); }
int Fenetre1::SelCount() const { return m_compte->ListOperation.nbSelectionnees(); }
bool Fenetre1::Selected(int row) const { return m_compte->ListOperation.estSelectionnee(row); }
QList<int> Fenetre1::lignesSelectionnees() const { return m_compte->ListOperation.lignesSelectionnees(); }
void Fenetre1::setListIndex(int row) { m_compte->ListOperation.selectionneSeulement(row); }
void Fenetre1::selectionneLignes(const QList<int> &rows) { m_compte->ListOperation.setSelection(rows); }

void Fenetre1::selectionVueVersCompte()
{
    if (m_synchroSelection)
        return;
    m_synchroSelection = true;
    QList<int> rows;
    const QModelIndexList l = ListOperation()->selectionModel()->selectedRows();
    rows.reserve(l.size());
    for (const QModelIndex &i : l)
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    m_compte->ListOperation.setSelection(rows);
    m_synchroSelection = false;
    ListOperation_Change();
}

void Fenetre1::selectionCompteVersVue()
{
    if (!m_synchroSelection) {
        m_synchroSelection = true;
        auto &m = m_compte->ListOperation;
        QItemSelection sel;
        const QList<int> rows = m.lignesSelectionnees();
        const int derniereCol = m.columnCount() - 1;
        for (int i = 0; i < rows.size();) {
            int j = i;
            while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
                ++j;
            sel.select(m.index(rows[i], 0), m.index(rows[j], derniereCol));
            i = j + 1;
        }
        QItemSelectionModel *sm = ListOperation()->selectionModel();
        sm->select(sel, QItemSelectionModel::ClearAndSelect);
        if (!rows.isEmpty())
            sm->setCurrentIndex(m.index(rows.first(), 1), QItemSelectionModel::NoUpdate);
        m_synchroSelection = false;
    }
    ListOperation_Change();
}

// ---- Column widths ----------------------------------------------------------------

QString Fenetre1::ColumnWidths() const { return m_compte->largeursColonnes; }

void Fenetre1::setColumnWidths(const QString &texte)
{
    // A text that is none of the three forms keeps the designed widths.
    m_compte->largeursColonnes = LargeursColonnes::lit(texte) ? texte : QString::fromLatin1(kLargeursDefaut);
    appliqueLargeurs();
}

void Fenetre1::appliqueLargeurs()
{
    QTableView *v = ListOperation();
    if (!v)
        return;
    const auto l = LargeursColonnes::lit(m_compte->largeursColonnes);
    const int total = v->viewport()->width();
    const QList<int> px = LargeursColonnes::calcule(l.value_or(QList<LargeursColonnes::Largeur>{}), 8, total);
    m_largeursEnCours = true;
    for (int c = 0; c < 8; ++c)
        v->setColumnWidth(c, px.at(c));
    v->setColumnHidden(8, true);
    m_largeursEnCours = false;
}

void Fenetre1::largeurGlissee(int col, int taille)
{
    if (m_largeursEnCours || col < 0 || col >= 8)
        return;
    auto l = LargeursColonnes::lit(m_compte->largeursColonnes).value_or(QList<LargeursColonnes::Largeur>{});
    while (l.size() < 9)
        l << LargeursColonnes::Largeur{LargeursColonnes::Largeur::Part, 1};
    l[col] = LargeursColonnes::ajuste(l.at(col), taille, ListOperation()->viewport()->width());
    m_compte->largeursColonnes = LargeursColonnes::ecrit(l);
    // The share column takes up what the dragged column gave or took.
    QTimer::singleShot(0, this, [this] { appliqueLargeurs(); });
}

// ---- Files ------------------------------------------------------------------------

void Fenetre1::copieFenetreVersCompte()
{
    const QRect g = geometry();
    m_compte->fenetreLeft = g.left();
    m_compte->fenetreTop = g.top();
    // The content's size, from the window's own (its layout may not have run yet).
    m_compte->fenetreWidth = g.width();
    m_compte->fenetreHeight = g.height() - hauteurMenu();
}

void Fenetre1::copieCompteVersFenetre()
{
    setColumnWidths(m_compte->largeursColonnes);
    const int hMenu = hauteurMenu();
    setGeometry(m_compte->fenetreLeft, m_compte->fenetreTop, qMax(625, m_compte->fenetreWidth),
                qMax(300, m_compte->fenetreHeight) + hMenu);
    FieldSoldeInit()->setText(m_compte->FieldSoldeInit());
    FieldSoldeBanque()->setText(m_compte->FieldSoldeBanque());
}

bool Fenetre1::Lecture(const QString &chemin)
{
    messageLecture.clear();
    Stockage::OptionsLecture options;
    if (QScreen *ecran = QGuiApplication::primaryScreen())
        options.zoneDisponible = ecran->availableGeometry();
    options.demandeOpAutos = [this, &chemin] {
        // The question is asked on the window, which must be up by then; it
        // does not hold up the rest of the reading. The window shows at its
        // own place and with its own name from the start.
        copieCompteVersFenetre();
        setWindowTitle(QFileInfo(chemin).fileName());
        show();
        if (services().questionOpAutos)
            services().questionOpAutos(this);
    };
    int ligneVoulue = -1;
    options.positionneListe = [&ligneVoulue](int r) { ligneVoulue = r; };

    m_lectureEnCours = true;
    const Stockage::ResultatLecture r = Stockage::lisCompte(chemin, *m_compte, options);
    m_lectureEnCours = false;
    if (!r.ok()) {
        messageLecture = r.message;
        return false;
    }
    copieCompteVersFenetre();
    myFile = chemin;
    setWindowTitle(QFileInfo(chemin).fileName());
    show();
    if (ligneVoulue >= 0)
        positionneListe(ligneVoulue);
    ListOperation_Change();
    return true;
}

void Fenetre1::positionneListe(int r)
{
    // Row r (counted from 1) in the middle of the rows the list shows.
    QTableView *v = ListOperation();
    v->doItemsLayout();
    const int h = v->verticalHeader()->defaultSectionSize();
    const int visibles = h > 0 ? v->viewport()->height() / h : 0;
    const qint64 s = qMax<qint64>(0, qint64(r) - visibles / 2);
    m_compte->setScrollPosition(qint32(qMin<qint64>(s, std::numeric_limits<qint32>::max())));
}

void Fenetre1::NewDoc()
{
    // A new, untitled account.
    m_compte->valeursNouveauCompte(Horloge::aujourdhui());
    myFile.clear();
    setWindowTitle(routines::SansTitre());
    const int hMenu = hauteurMenu();
    setGeometry(10, 50, 747, 300 + hMenu);
    synchroniseSoldes();
}

bool Fenetre1::confirmeSoldeInitEnCours()
{
    QLineEdit *e = FieldSoldeInit();
    if (!e || e->isReadOnly())
        return true;
    verrouilleSoldeInit();
    if (!valideSoldeInit())
        return false;
    m_compte->CalcSolde();
    m_compte->CalcSoldeBanque();
    bModifSoldeInit = false;
    return true;
}

bool Fenetre1::Enregistre(bool)
{
    // The autosave writes what was confirmed and leaves a field being typed in alone.
    if (!m_autosaveEnCours && !confirmeSoldeInitEnCours())
        return false;
    if (myFile.isEmpty())
        return EnregistreSous();
    copieFenetreVersCompte();
    // The autosave writes on a thread of its own: the window never waits
    // for the disk. A write that fails there comes back with its message.
    QPointer<Fenetre1> moi(this);
    const auto echecDiffere = [moi](const Stockage::ResultatEcriture &) {
        if (!moi || (moi->m_erreurAutosave && moi->m_erreurAutosave->isVisible()))
            return;
        moi->m_erreurAutosave = ServicesFenetre::afficheErreur(
            Erreurs::erreur11(), moi);
    };
    const Stockage::ResultatEcriture r = m_autosaveEnCours
                                             ? Stockage::enregistreCompteEnFond(myFile, *m_compte, echecDiffere)
                                             : Stockage::enregistreCompte(myFile, *m_compte);
    if (!r.ok()) {
        // At the autosave's ticks the error comes up once, not again while
        // its sheet is still there.
        const bool dejaAffichee = m_autosaveEnCours && m_erreurAutosave && m_erreurAutosave->isVisible();
        if (!dejaAffichee) {
            QWidget *feuille = ServicesFenetre::afficheErreur(
                Erreurs::erreur11(), this);
            if (m_autosaveEnCours)
                m_erreurAutosave = feuille;
        }
        return false;
    }
    m_erreurAutosave = nullptr;
    return true;
}

Fenetre1 *Fenetre1::fenetreDuFichier(const QString &chemin)
{
    auto nom = [](const QString &c) {
        const QFileInfo f(c);
        const QString canonique = f.canonicalFilePath();
        return canonique.isEmpty() ? f.absoluteFilePath() : canonique;
    };
    const QString voulu = nom(chemin);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *f = qobject_cast<Fenetre1 *>(w);
        if (f && !f->myFile.isEmpty() && nom(f->myFile) == voulu)
            return f;
    }
    return nullptr;
}

bool Fenetre1::EnregistreSous()
{
    if (!confirmeSoldeInitEnCours())
        return false;
    // The title only changes once a file is written: the ".tra" goes to
    // the suggested name alone.
    QString propose = windowTitle();
    if (!propose.endsWith(QLatin1String(".tra"), Qt::CaseInsensitive))
        propose += QStringLiteral(".tra");
    QString chemin = Interaction::fichierAEnregistrer(
        this, mMenu::mSauvegarderSous(), propose,
        FileTypes::filtre(QString::fromLatin1(FileTypes::Document)), QStringLiteral("tra"));
    if (chemin.isEmpty())
        return false;
    // A plain name gets the account extension, so that the Open dialog and
    // the desktop know the file.
    if (QFileInfo(chemin).suffix().isEmpty())
        chemin += QStringLiteral(".tra");
    // One file, one window: two windows saving one file would overwrite
    // each other's changes at every save and autosave.
    if (Fenetre1 *autre = fenetreDuFichier(chemin); autre && autre != this) {
        ServicesFenetre::afficheErreur(
            mFenetre1::FichierDejaOuvert()
                .arg(QFileInfo(chemin).fileName()),
            this);
        return false;
    }
    copieFenetreVersCompte();
    const Stockage::ResultatEcriture r = Stockage::enregistreCompte(chemin, *m_compte);
    if (!r.ok()) {
        ServicesFenetre::afficheErreur(Erreurs::erreur11(),
                                       this);
        return false;
    }
    myFile = chemin;
    setWindowTitle(QFileInfo(chemin).fileName());
    return true;
}

bool Fenetre1::SaveOperation(const QString &chemin, int premiere, int derniere, bool)
{
    copieFenetreVersCompte();
    const bool toutLeCompte = derniere >= 1 && premiere == 1 && derniere == m_compte->ListOperation.nbLignes();
    if (toutLeCompte && !myFile.isEmpty() && QFileInfo(chemin) == QFileInfo(myFile))
        return Stockage::enregistreCompte(chemin, *m_compte).ok();
    return Stockage::exporteCompte(chemin, *m_compte, premiere, derniere).ok();
}

void Fenetre1::AjouteOpAuto() { ::AjouteOpAuto(*m_compte); }

// ---- Commands on the selection -------------------------------------------------------

void Fenetre1::PointageOperations() { m_compte->PointageOperations(); }

void Fenetre1::ModifOperation()
{
    if (!myWsaisie)
        ouvreSaisie();
    m_compte->ModifOperation();
}

void Fenetre1::SupOperations()
{
    m_compte->SupOperations();
    ListOperation_Change();
}

void Fenetre1::ouvreSaisie()
{
    if (!myWsaisie) {
        myWsaisie = new wSaisie(this);
        myWsaisie->Set(this);
    }
    myWsaisie->show();
    myWsaisie->raise();
    myWsaisie->activateWindow();
}

// ---- Search ------------------------------------------------------------------------

void Fenetre1::doSearch()
{
    const int li = ListIndex();
    indexRecherche = li >= 0 ? li : 0;
    DialChercher *d = DialChercher::instance();
    d->show();
    d->raise();
    d->activateWindow();
    d->Get(this);
}

void Fenetre1::SearchOn()
{
    if (gLastSearch.isEmpty())
        return;
    const int r = m_compte->Chercher(gLastSearch);
    if (r < 0) {
        Interaction::bip();
        return;
    }
    setListIndex(r);
    ListOperation()->scrollTo(m_compte->ListOperation.index(r, 1));
    indexRecherche = r + 1;
}

// ---- Later subsystems ----------------------------------------------------------------

Fenetre1::Services &Fenetre1::services()
{
    static Services s;
    return s;
}

void Fenetre1::Print(int premiere, int derniere)
{
    if (services().imprimer)
        services().imprimer(this, premiere, derniere);
}

void Fenetre1::PrintSetup()
{
    if (services().formatImpression)
        services().formatImpression(this);
}

void Fenetre1::setIntervalleSauvegarde(int ms) { Timer1()->start(ms); }

// ---- Window events ---------------------------------------------------------------------

void Fenetre1::Event_Open()
{
    PageSetup();
    // Debit, credit and balance are aligned on the right (the delegate).
}

void Fenetre1::Event_Activate()
{
    auto *d = static_cast<DelegueOperations *>(ListOperation()->itemDelegate());
    if (d->lignesH != gLignesHorizontales || d->lignesV != gLignesVerticales) {
        d->lignesH = gLignesHorizontales;
        d->lignesV = gLignesVerticales;
        ListOperation()->viewport()->update();
    }
}

bool Fenetre1::Event_CancelClose(bool appQuitting)
{
    Q_UNUSED(appQuitting); // the question is the same when the program quits
    if (myWsaisie) {
        myWsaisie->close();
        myWsaisie = nullptr;
    }
    // A refused initial balance keeps the window open with its message.
    if (!confirmeSoldeInitEnCours())
        return true;
    // An autosave still being written settles first: a failed one leaves
    // the changes to save.
    Stockage::attendsEcritures(m_compte);
    if (!m_compte->bmodif)
        return false;
    ServicesFenetre::joueSon(SonAlerte);
    // While the question is up the autosave keeps still: "Ne pas enregistrer"
    // must not find the changes already written by a tick.
    m_questionFermeture = true;
    const QString r = ServicesFenetre::questionEnregistrer(this);
    m_questionFermeture = false;
    if (r == QLatin1String("Save")) {
        // Only a written account lets the window close (and the quit go on).
        const bool ecrit = myFile.isEmpty() ? EnregistreSous() : Enregistre(false);
        return !ecrit;
    }
    if (r == QLatin1String("Cancel"))
        return true;
    return false;
}

void Fenetre1::Event_Close()
{
    if (myWsaisie) {
        myWsaisie->close();
        myWsaisie = nullptr;
    }
    // Windows that keep this account (the search dialog) hold it through a
    // QPointer and let go of it by themselves.
    m_timerArrete = true;
    Timer1()->stop();
}

void Fenetre1::Event_Minimize()
{
    if (myWsaisie)
        myWsaisie->hide();
}

bool Fenetre1::Event_KeyDown(const QString &)
{
    if (bModifSoldeInit) {
        m_compte->CalcSolde();
        m_compte->CalcSoldeBanque();
        bModifSoldeInit = false;
    }
    return false;
}

void Fenetre1::Event_Maximize() { setColumnWidths(QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%")); }

void Fenetre1::Event_EnableMenuItems()
{
    auto active = [this](const QString &nom, bool oui) {
        if (QAction *a = itemMenu(nom))
            a->setEnabled(oui);
    };
    for (const char *nom : {"FileImport", "FileExporter", "FileSave", "FilePrint", "FilePrintSetup",
                            "SaveAs", "CalculSoldeBanque", "CalculSoldes", "OpAutoMois", "OpAutoAnnee",
                            "EditClear", "EditionChercher", "EditionChercherencore"})
        active(QLatin1String(nom), true);
    if (m_compte->ListOperation.nbLignes() > 1)
        active(QStringLiteral("CalculStatistiques"), true);
    const bool plusieurs = SelCount() > 1;
    active(QStringLiteral("FilePrintSelect"), plusieurs);
    if (QAction *a = FileExporter())
        a->setText(plusieurs ? mMenu::mExporterSelect()
                             : mMenu::mExporter());
}

bool Fenetre1::Event_ConstructContextualMenu(QMenu *base, int, int)
{
    base->addAction(mFenetre1::bPointage());
    base->addAction(mMenu::mModifier());
    base->addAction(mFenetre1::bSupprimer());
    return true;
}

bool Fenetre1::Event_ContextualMenuAction(QAction *item)
{
    if (!item)
        return false;
    const QString t = item->text();
    auto egal = [&](const QString &s) { return t.compare(s, Qt::CaseInsensitive) == 0; };
    if (egal(mFenetre1::bPointage())) {
        PointageOperations();
    } else if (egal(mMenu::mModifier())) {
        ouvreSaisie();
        ModifOperation();
    } else if (egal(mFenetre1::bSupprimer())) {
        SupOperations();
    }
    return false;
}

void Fenetre1::AddMenuHandlers()
{
    Menu::installe(this);
    const QList<QPair<const char *, bool (Fenetre1::*)()>> gestionnaires = {
        {"FileSave", &Fenetre1::_FileSave_Action},
        {"FileImport", &Fenetre1::_FileImport_Action},
        {"CalculSoldeBanque", &Fenetre1::_CalculSoldeBanque_Action},
        {"SaveAs", &Fenetre1::_SaveAs_Action},
        {"CalculSoldes", &Fenetre1::_CalculSoldes_Action},
        {"OpAutoMois", &Fenetre1::_OpAutoMois_Action},
        {"OpAutoAnnee", &Fenetre1::_OpAutoAnnee_Action},
        {"EditionChercherencore", &Fenetre1::_EditionChercherencore_Action},
        {"EditionChercher", &Fenetre1::_EditionChercher_Action},
        {"CalculStatistiques", &Fenetre1::_CalculStatistiques_Action},
        {"FileExporter", &Fenetre1::_FileExporter_Action},
        {"FilePrint", &Fenetre1::_FilePrint_Action},
        {"FilePrintSelect", &Fenetre1::_FilePrintSelect_Action},
        {"FileFermer", &Fenetre1::_FileFermer_Action},
        {"FilePrintSetup", &Fenetre1::_FilePrintSetup_Action},
        {"CalculBudget", &Fenetre1::_CalculBudget_Action},
        {"EditClear", &Fenetre1::_EditClear_Action},
    };
    for (const auto &[nom, methode] : gestionnaires) {
        auto m = methode;
        Menu::enregistre(this, QLatin1String(nom), [this, m] { (this->*m)(); });
    }
    Menu::enregistreActivation(this, [this] { Event_EnableMenuItems(); });
}

// ---- List events ------------------------------------------------------------------------

bool Fenetre1::ListOperation_CompareRows(int row1, int row2, int column, int &result) const
{
    return m_compte->ListOperation_CompareRows(row1, row2, column, result);
}

bool Fenetre1::ListOperation_HeaderPressed(int column)
{
    m_compte->ListOperation_HeaderPressed(column);
    indicateurTri();
    return true;
}

void Fenetre1::indicateurTri()
{
    // The heading shows the column the list was last sorted on, whoever sorted it.
    const auto &m = m_compte->ListOperation;
    const int col = m.colonneTriee();
    QHeaderView *h = ListOperation()->horizontalHeader();
    h->setSortIndicatorShown(col >= 0);
    if (col >= 0)
        h->setSortIndicator(col, m.directionTri(col) < 0 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void Fenetre1::ListOperation_DoubleClick()
{
    const int r = ListIndex();
    if (r < 0)
        return;
    const bool pointee = m_compte->basculePointage(r);
    ButtonPointage()->setText(pointee ? mFenetre1::bDePointage()
                                      : mFenetre1::bPointage());
    ServicesFenetre::joueSon(SonPointage);
}

void Fenetre1::ListOperation_Change()
{
    const int li = ListIndex();
    const bool une = li >= 0;
    ButtonModif()->setEnabled(une);
    ButtonSup()->setEnabled(une);
    ButtonPointage()->setEnabled(une);
    if (!une)
        ButtonPointage()->setText(mFenetre1::bPointage());
    else
        ButtonPointage()->setText(m_compte->ListOperation.estPointee(li)
                                      ? mFenetre1::bDePointage()
                                      : mFenetre1::bPointage());
    BoutonPrint()->setText(SelCount() >= 2 ? mFenetre1::bPrintSelection()
                                           : mFenetre1::bPrint());
}

int Fenetre1::ListOperation_CellBackgroundPaint(int row) const { return m_compte->couleurFondLigne(row); }
int Fenetre1::ListOperation_CellTextPaint(int row) const { return m_compte->couleurTexteLigne(row); }

// ---- Buttons, timer, initial balance ---------------------------------------------------

void Fenetre1::Boutonsaisie_Action()
{
    ServicesFenetre::joueSon(SonNouvelleSaisie);
    ouvreSaisie();
    myWsaisie->Get(-1);
}

void Fenetre1::ButtonModif_Action()
{
    ouvreSaisie();
    ModifOperation();
}

void Fenetre1::ButtonSup_Action() { SupOperations(); }
void Fenetre1::ButtonPointage_Action() { PointageOperations(); }
void Fenetre1::ButtonChercher_Action() { doSearch(); }

void Fenetre1::BoutonPrint_Action()
{
    if (SelCount() < 2)
        Print(1, m_compte->ListOperation.nbLignes());
    else
        Print(ListIndex() + 1, -SelCount());
}

void Fenetre1::Timer1_Action()
{
    // Only an account with a file and with changes is written: a file opened
    // by mistake is never rewritten unasked.
    if (m_timerArrete || m_questionFermeture || myFile.isEmpty() || !gSauvegardeAuto || !m_compte->bmodif)
        return;
    m_autosaveEnCours = true;
    Enregistre(true);
    m_autosaveEnCours = false;
}

bool Fenetre1::FieldSoldeInit_MouseDown(int, int)
{
    const qint64 maintenant = Ticks();
    if (maintenant - TicksFieldInit <= 20) {
        QLineEdit *e = FieldSoldeInit();
        if (e->isReadOnly())
            m_soldeInitAvant = e->text();
        e->setReadOnly(false);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0, 0));
        e->setPalette(p);
        Interaction::bip();
    }
    TicksFieldInit = qint32(maintenant);
    return false;
}

bool Fenetre1::FieldSoldeInit_KeyDown(const QString &key)
{
    if (key == QString(QChar(13)) || key == QString(QChar(3))) {
        const bool etaitOuvert = !FieldSoldeInit()->isReadOnly();
        verrouilleSoldeInit();
        if (etaitOuvert && valideSoldeInit())
            bModifSoldeInit = true;
    }
    return false;
}

void Fenetre1::FieldSoldeInit_LostFocus()
{
    const bool etaitOuvert = !FieldSoldeInit()->isReadOnly();
    verrouilleSoldeInit();
    if (etaitOuvert)
        valideSoldeInit();
}

void Fenetre1::verrouilleSoldeInit()
{
    QLineEdit *e = FieldSoldeInit();
    e->setReadOnly(true);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Qt::white);
    e->setPalette(p);
    e->deselect();
}

bool Fenetre1::valideSoldeInit()
{
    QLineEdit *e = FieldSoldeInit();
    QString local;
    if (!m_compte->saisitSoldeInit(e->text(), &local)) {
        e->setText(m_soldeInitAvant);
        ServicesFenetre::afficheErreur(Erreurs::erreur10(), this);
        return false;
    }
    e->setText(local);
    m_soldeInitAvant = local;
    return true;
}

// ---- Menu handlers ---------------------------------------------------------------------

bool Fenetre1::_FileSave_Action()
{
    Enregistre(false);
    return false;
}

bool Fenetre1::_FileImport_Action()
{
    if (services().importer)
        services().importer(this);
    return false;
}

bool Fenetre1::_CalculSoldeBanque_Action()
{
    m_compte->CalcSoldeBanque();
    return false;
}

bool Fenetre1::_SaveAs_Action()
{
    EnregistreSous();
    return false;
}

bool Fenetre1::_CalculSoldes_Action()
{
    m_compte->CalcSolde();
    return false;
}

bool Fenetre1::_OpAutoMois_Action()
{
    if (services().opAutoMois)
        services().opAutoMois(this);
    m_compte->bmodif = true;
    return false;
}

bool Fenetre1::_OpAutoAnnee_Action()
{
    if (services().opAutoAnnee)
        services().opAutoAnnee(this);
    m_compte->bmodif = true;
    return false;
}

bool Fenetre1::_EditionChercherencore_Action()
{
    SearchOn();
    return false;
}

bool Fenetre1::_EditionChercher_Action()
{
    doSearch();
    return false;
}

bool Fenetre1::_CalculStatistiques_Action()
{
    if (m_compte->ListOperation.nbLignes() == 0)
        return false;
    if (m_compte->TriListOperation < 0)
        m_compte->TriParDateDown();
    else
        m_compte->TriParDateUp();
    if (services().statistiques)
        services().statistiques(this);
    return false;
}

bool Fenetre1::_FileExporter_Action()
{
    if (services().exporter)
        services().exporter(this);
    return false;
}

bool Fenetre1::_FilePrint_Action()
{
    Print(1, m_compte->ListOperation.nbLignes());
    return false;
}

bool Fenetre1::_FilePrintSelect_Action()
{
    BoutonPrint_Action();
    return false;
}

bool Fenetre1::_FileFermer_Action()
{
    close();
    return false;
}

bool Fenetre1::_FilePrintSetup_Action()
{
    PrintSetup();
    return false;
}

bool Fenetre1::_CalculBudget_Action()
{
    if (services().budget)
        services().budget(this);
    return false;
}

bool Fenetre1::_EditClear_Action()
{
    SupOperations();
    return false;
}

QAction *Fenetre1::itemMenu(const QString &nom) const { return Menu::item(nom); }

// ---- Qt events ---------------------------------------------------------------------------

void Fenetre1::closeEvent(QCloseEvent *e)
{
    if (Event_CancelClose(m_appQuitte)) {
        e->ignore();
        return;
    }
    Event_Close();
    e->accept();
    m_compte->ferme();
    emit fermee(this);
}

void Fenetre1::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activate();
        else
            Event_Deactivate();
    } else if (e->type() == QEvent::WindowStateChange) {
        auto *ev = static_cast<QWindowStateChangeEvent *>(e);
        if ((windowState() & Qt::WindowMinimized) && !(ev->oldState() & Qt::WindowMinimized))
            Event_Minimize();
        if ((windowState() & Qt::WindowMaximized) && !(ev->oldState() & Qt::WindowMaximized))
            Event_Maximize();
    }
    QMainWindow::changeEvent(e);
}

void Fenetre1::keyPressEvent(QKeyEvent *e)
{
    Event_KeyDown(e->text());
    QMainWindow::keyPressEvent(e);
}

void Fenetre1::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu menu(this);
    if (!Event_ConstructContextualMenu(&menu, e->pos().x(), e->pos().y()))
        return;
    if (QAction *choix = menu.exec(e->globalPos()))
        Event_ContextualMenuAction(choix);
}

bool Fenetre1::eventFilter(QObject *o, QEvent *e)
{
    QLineEdit *init = FieldSoldeInit();
    if (o == init && init) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *m = static_cast<QMouseEvent *>(e);
            FieldSoldeInit_MouseDown(int(m->position().x()), int(m->position().y()));
            break;
        }
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(e);
            QString t = k->text();
            if (k->key() == Qt::Key_Return)
                t = QString(QChar(13));
            else if (k->key() == Qt::Key_Enter)
                t = QString(QChar(3));
            FieldSoldeInit_KeyDown(t);
            // The balances follow the new initial balance at once.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                Event_KeyDown(t);
            break;
        }
        case QEvent::FocusOut: {
            // Only a real leave of the field locks it: a menu or its own
            // context menu opening, or another window coming forward, is none.
            const auto raison = static_cast<QFocusEvent *>(e)->reason();
            if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason)
                FieldSoldeInit_LostFocus();
            break;
        }
        default:
            break;
        }
    } else if (o == centralWidget() && e->type() == QEvent::Resize) {
        placeControles();
    } else if (ListOperation() && o == ListOperation()->viewport() && e->type() == QEvent::Resize) {
        appliqueLargeurs();
        const int h = ListOperation()->verticalHeader()->defaultSectionSize();
        m_compte->nbLignesVisibles = h > 0 ? ListOperation()->viewport()->height() / h : 0;
    } else if (ListOperation() && o == ListOperation() && e->type() == QEvent::KeyPress) {
        Event_KeyDown(static_cast<QKeyEvent *>(e)->text());
    }
    return QMainWindow::eventFilter(o, e);
}

void Fenetre1::placeControles()
{
    // The list keeps its distance to all four edges, the piggy bank to the
    // right edge; everything else stays where it was placed.
    QWidget *c = centralWidget();
    const int w = c->width(), h = c->height();
    if (QTableView *v = ListOperation())
        v->setGeometry(0, 93, w, qMax(0, h - 93 - 13));
    if (QLabel *p = Canvas1())
        p->move(w - 747 + 683, 7);
}

void Fenetre1::synchroniseSoldes()
{
    FieldSoldeInit()->setText(m_compte->FieldSoldeInit());
    FieldSoldeBanque()->setText(m_compte->FieldSoldeBanque());
}
