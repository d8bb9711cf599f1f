// Fenetre1: building the window, its controls and their placement, and the
// window's own events. The other parts of the class live in
// fenetre1_liste.cpp (the operation list), fenetre1_fichier.cpp (reading,
// saving, autosave, closing), fenetre1_commandes.cpp (commands, search,
// buttons), fenetre1_menus.cpp (menus) and fenetre1_soldes.cpp (balances).
#include "fenetre1.h"
#include "interaction.h"
#include "placement.h"

#include "champsmontants.h"
#include "compte.h"
#include "delegueoperations.h"
#include "menu.h"
#include "mfenetre1.h"
#include "polices.h"
#include "ressources.h"
#include "reglages.h"
#include "routines_textes.h"
#include "servicesfenetre.h"
#include "wSaisie.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

namespace {

// The fonts the window was drawn with do not exist here: "System" is the
// desktop's own font (the fixed-width one is policeFixe). Sizes are in
// pixels, as the layout is.
QFont policeSysteme(int px = 0)
{
    QFont f = QApplication::font();
    if (px > 0)
        f.setPixelSize(px);
    return f;
}

std::function<qint64()> &horlogeTicks()
{
    static std::function<qint64()> h;
    return h;
}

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
    Placement::garde(this);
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
    // What is written straight on the white (the labels) in black: a dark
    // theme's light text would vanish there.
    pal.setColor(QPalette::WindowText, Qt::black);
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
    auto *liste = m_ListOperation = new QTableView(c);
    liste->setObjectName(QStringLiteral("ListOperation"));
    liste->setModel(&m_compte->ListOperation);
    liste->setGeometry(0, 93, 747, 202);
    // "Courrier" 12 on the desktop the window was drawn for. Here the fixed
    // family at 10 pixels, narrowed to 80%, keeps the widest amount,
    // "-9 999 999,99", whole in the designed 10% amount columns (and a date
    // in the date column), given the cell margins of Qt's styles; 11 pixels
    // at full width clipped every amount from 100 000,00 up.
    liste->setFont(policeFixe(10, 80));
    liste->setColumnHidden(8, true);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control: walking its cells would
    // move the selected row, on which "Modif." and "Supprimer" act.
    liste->setTabKeyNavigation(false);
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
    m_delegue = new DelegueOperations(this);
    liste->setItemDelegate(m_delegue);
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
    connect(&m_compte->ListOperation, &ModeleOperations::triChange, this, [this] { indicateurTri(); });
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
    m_FieldOpAutoMois = vueCachee("FieldOpAutoMois", &m_compte->FieldOpAutoMois, QRect(4, 114, 567, 70));

    // 3.
    auto *st1 = m_StaticText1 = etiquette("StaticText1", mFenetre1::efListeOperations(),
                                          QRect(13, 13, 180, 16), 14, Qt::AlignLeft);
    QPalette p1 = st1->palette();
    p1.setColor(QPalette::WindowText, QColor(128, 0, 64));
    st1->setPalette(p1);

    // 4-7.
    m_Boutonsaisie = bouton("Boutonsaisie", mFenetre1::bSaisie(),
                            mFenetre1::helpBSaisie(),
                            QRect(4, 53, 96, 20), true);
    m_Boutonsaisie->setFont(policeSysteme());
    m_ButtonModif = bouton("ButtonModif", mFenetre1::bModifNom(),
                           mFenetre1::helpbModif(),
                           QRect(106, 53, 80, 20), false);
    m_StaticText2 = etiquette("StaticText2", mFenetre1::SoldeInit(), QRect(515, 56, 105, 16), 12,
                              Qt::AlignHCenter);
    m_ButtonSup = bouton("ButtonSup", mFenetre1::bSupprimer(),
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
        gardeMontantEntier(e);
        return e;
    };
    m_FieldSoldeBanque = champ("FieldSoldeBanque", QRect(460, 10, 90, 22), Qt::AlignRight,
                               mFenetre1::helpSoldeBanque());
    m_StaticText3 = etiquette("StaticText3", mFenetre1::soldebanque(), QRect(363, 13, 90, 16), 12,
                              Qt::AlignLeft);
    m_ButtonPointage = bouton("ButtonPointage", mFenetre1::bPointage(),
                              mFenetre1::helpbPointage(),
                              QRect(280, 53, 150, 20), false);

    // 11. Hidden list of the yearly automatic operations.
    m_FieldOpAutoAnnee = vueCachee("FieldOpAutoAnnee", &m_compte->FieldOpAutoAnnee, QRect(7, 227, 608, 70));

    m_ButtonChercher = bouton("ButtonChercher", mFenetre1::bChercher(),
                              mFenetre1::helpbChercher(),
                              QRect(436, 53, 77, 20), true);

    // 13. Autosave timer, running from creation.
    auto *timer = m_Timer1 = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(30000);
    timer->setSingleShot(false);
    connect(timer, &QTimer::timeout, this, &Fenetre1::Timer1_Action);
    timer->start();

    m_BoutonPrint = bouton("BoutonPrint", mFenetre1::bPrint(),
                           mFenetre1::HelpbPrint(),
                           QRect(176, 14, 169, 20), true);
    m_BoutonPrint->setFont(policeSysteme());

    // 15. The piggy bank.
    auto *canvas = m_Canvas1 = new QLabel(c);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    canvas->setGeometry(683, 7, 55, 45);
    canvas->setFocusPolicy(Qt::NoFocus);
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas->setPixmap(imagePiggy());

    // 16. Initial balance.
    auto *init = m_FieldSoldeInit = champ("FieldSoldeInit", QRect(515, 72, 100, 20), Qt::AlignHCenter,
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
    m_compte->questionSuppression = [this] {
        // Another window's question up: this one is asked once that one is
        // answered, about the rows selected then; nothing goes meanwhile.
        if (Interaction::attendsSonTour(
                this,
                [this] {
                    if (!m_fermee)
                        SupOperations();
                },
                QStringLiteral("suppression")))
            return QStringLiteral("Cancel");
        return ServicesFenetre::questionSupprimer(this);
    };
    m_compte->enregistrement = [this] { return EnregistreEnFond(); };

    appliqueLargeurs();
}

QPixmap Fenetre1::imagePiggy() { return Ressources::Piggy_small(); }

QPrinter *Fenetre1::PageSetup()
{
    if (!m_pageSetup)
        m_pageSetup = new QPrinter;
    return m_pageSetup;
}

// ---- Window events ---------------------------------------------------------------------

void Fenetre1::Event_Open()
{
    // The page set-up is made at the first print or page set-up command
    // (PageSetup()), not here: making it asks the print server, which every
    // opening would wait for.
    // Debit, credit and balance are aligned on the right (the delegate).
}

void Fenetre1::Event_Activate()
{
    DelegueOperations *d = m_delegue;
    if (d->lignesH != gLignesHorizontales || d->lignesV != gLignesVerticales) {
        d->lignesH = gLignesHorizontales;
        d->lignesV = gLignesVerticales;
        ListOperation()->viewport()->update();
    }
}

void Fenetre1::Event_Minimize()
{
    if (myWsaisie)
        myWsaisie->hide();
}

void Fenetre1::Event_Maximize() { setColumnWidths(QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%")); }

// ---- Qt events ---------------------------------------------------------------------------

void Fenetre1::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange) {
        // Back in the account window from its entry window: a failure held
        // while the entry was typed is told.
        if (isActiveWindow() && !m_echecRetenu.isEmpty())
            QTimer::singleShot(0, this, [this] { ditEchecRetenu(); });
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
    } else if (e->type() == QEvent::Hide && !m_echecRetenu.isEmpty() && qobject_cast<wSaisie *>(o)
               && o == myWsaisie.data()) {
        // (Looked at as a wSaisie only while it still is one: it hides as
        // it is destroyed too.)
        // The entry window put away: the entry is over.
        QTimer::singleShot(0, this, [this] { ditEchecRetenu(); });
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
