/*
 * Runs the single preferences window, which edits the lists of natures and categories, the libellé
 * templates, display and print colours, list position and sounds. Controls are built at fixed
 * window coordinates and moved onto the tab pages by placeOnglet. Anchors recorded by suitBas let
 * setHauteur stretch the lists or move the buttons when the stored height differs from the design
 * height. Event_Open loads the stored settings into the controls and places the window. Selection,
 * typing and button handlers keep the list buttons enabled or disabled in step. ButtonOK_Action
 * gathers the controls through editionAffichee, writes them and saves the preferences. Colours are
 * written to the globals as soon as they are chosen.
 */
#include "preferences.h"
#include "placement.h"

#include "champsmontants.h"
#include "controlespreferences.h"
#include "erreurs.h"
#include "erreurwindow.h"
#include "interaction.h"
#include "mdialogs.h"
#include "menu.h"
#include "mfenetre1.h"
#include "msaisie.h"
#include "prefs.h"
#include "reglages.h"
#include "routines_textes.h"
#include "sons.h"
#include "typesfichiers.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QKeyEvent>

namespace {
// The QPointer becomes null once the window is deleted, and WA_DeleteOnClose deletes it on close,
// so the next instance() call builds a fresh window.
QPointer<Preferences> &instanceOuverte()
{
    static QPointer<Preferences> w;
    return w;
}

// The values follow the order of the titles handed to PanneauOnglets in CreateControls.
enum Page { PageNatures = 0, PageCategories, PageLibelles, PageDivers, PageSons };

QPushButton *bouton(QWidget *parent, const char *nom, const QString &texte,
                    const QString &aide = QString())
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(nom));
    if (!aide.isEmpty())
        b->setToolTip(aide);
    b->setText(texte);
    // Without autoDefault, a button that has the focus does not take Return. Only the buttons made
    // default below act on it.
    b->setAutoDefault(false);
    return b;
}

QLineEdit *champ(QWidget *parent, const char *nom)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    return e;
}

QLabel *etiquette(QWidget *parent, const char *nom, const QString &texte)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

QCheckBox *caseACocher(QWidget *parent, const char *nom, const QString &texte, const QString &aide)
{
    auto *c = new QCheckBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->setToolTip(aide);
    c->setText(texte);
    return c;
}

QRadioButton *radio(QWidget *parent, const char *nom, const QString &texte, const QString &aide)
{
    auto *r = new QRadioButton(parent);
    r->setObjectName(QString::fromLatin1(nom));
    r->setToolTip(aide);
    r->setText(texte);
    return r;
}

QComboBox *popup(QWidget *parent, const char *nom)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

// A template's amounts within the entry forms' ceiling, or the entry
// window's message on the preferences window and false: a template beyond
// it could never be entered, and would be stored as another number.
bool montantsDansLePlafond(const QLineEdit *debit, const QLineEdit *credit, QWidget *fenetre)
{
    // Debit is checked before credit. The first amount over the ceiling shows one message and
    // stops the check.
    for (const QLineEdit *montant : {debit, credit})
        if (!EditionReglages::montantModeleDansLePlafond(montant->text())) {
            AfficheErreur(Erreurs::MontantTropGrand(), fenetre);
            return false;
        }
    return true;
}

// The five headings of the templates list: the parts of the text cut at its tabs.
QStringList entetesLibelles()
{
    QStringList parts = mDialogs::efEnteteLibellesPrefs().split(QLatin1Char('\t'));
    // The list is padded with empty headings and cut to the column count. A text with three tabs
    // gives four parts, and one empty heading is added for the fifth column.
    while (parts.size() < EditionReglages::kNbColonnesModele)
        parts << QString();
    return parts.mid(0, EditionReglages::kNbColonnesModele);
}
}

Preferences *Preferences::instance()
{
    QPointer<Preferences> &w = instanceOuverte();
    // The order matters here: the menu handlers are registered first, then Event_Open fills the
    // controls and places the window.
    if (w.isNull()) {
        w = new Preferences;
        w->AddMenuHandlers();
        w->Event_Open();
    }
    return w;
}

bool Preferences::existe() { return !instanceOuverte().isNull(); }

Preferences::Preferences()
    // A title and a minimise box only: neither a close box nor a zoom box.
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                               | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Preferences"));
    setAttribute(Qt::WA_DeleteOnClose);
    Placement::garde(this);
    // Closing this window does not count toward ending the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(mDialogs::efPreferences());
    m_contenu = new QWidget(this);
    m_contenu->setObjectName(QStringLiteral("contenu"));
    setCentralWidget(m_contenu);
    Menu::installe(this);
    CreateControls();
    // Only the program changes the size (the stored frame): the window takes
    // its content's size and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_contenu->setFixedSize(kLargeur, kHauteur);
}

Preferences::~Preferences() = default;

void Preferences::placeOnglet(QWidget *w, int page, int left, int top, int width, int height)
{
    // The widget is reparented onto the page, and the window coordinates are turned into page
    // coordinates by subtracting origine. If origine is (9, 25), a control given at (160, 46)
    // lands at (151, 21) on the page.
    w->setParent(m_onglets->page(page));
    const QPoint o = m_onglets->origine();
    w->setGeometry(left - o.x(), top - o.y(), width, height);
}

void Preferences::suitBas(QWidget *w, bool grandit)
{
    // The geometry is captured now, at the design height. setHauteur measures every later change
    // from this frame.
    m_ancres.append({w, w->geometry(), grandit});
}

void Preferences::CreateControls()
{
    using namespace mDialogs;
    QWidget *c = m_contenu;

    m_ok = bouton(c, "ButtonOK", routines::bOK());
    m_ok->setGeometry(578, 411, 71, 20);

    m_onglets = new PanneauOnglets({efNatures(), efCategories(), efLibelles(), efDivers(), efSonorisation()}, c);
    m_onglets->setObjectName(QStringLiteral("TabPanel1"));
    m_onglets->setGeometry(8, 13, 674, 390);
    // This must come before any placeOnglet call, because origine depends on the stack geometry
    // that this call sets.
    m_onglets->setHauteur(390);

    // Page 0, natures.
    m_listTypes = new ListePreferences({efNatures()}, {164}, nullptr);
    m_listTypes->setObjectName(QStringLiteral("ListTypes"));
    placeOnglet(m_listTypes, PageNatures, 160, 46, 164, 287);
    m_editTypes = champ(nullptr, "EditTypes");
    placeOnglet(m_editTypes, PageNatures, 160, 339, 147, 22);
    m_butTypeNew = bouton(nullptr, "ButTypeNew", bCreer(), helpBcreerNature());
    placeOnglet(m_butTypeNew, PageNatures, 130, 373, 72, 20);
    m_butTypeDel = bouton(nullptr, "ButTypeDel", mFenetre1::bSupprimer(), helpbsupprimerPrefs());
    placeOnglet(m_butTypeDel, PageNatures, 216, 373, 85, 20);
    m_butTypeModif = bouton(nullptr, "ButTypeModif", bValidationModif(), helpBvalidation());
    placeOnglet(m_butTypeModif, PageNatures, 319, 373, 123, 20);

    // Page 1, categories.
    m_listCategories = new ListePreferences({efCategories()}, {342}, nullptr);
    m_listCategories->setObjectName(QStringLiteral("ListCategories"));
    placeOnglet(m_listCategories, PageCategories, 174, 46, 342, 287);
    m_editCategories = champ(nullptr, "EditCategories");
    placeOnglet(m_editCategories, PageCategories, 174, 339, 325, 22);
    m_butCatNew = bouton(nullptr, "ButCatNew", bCreer(), HelpBCreerCat());
    placeOnglet(m_butCatNew, PageCategories, 130, 373, 77, 20);
    m_butCatDel = bouton(nullptr, "ButCatDel", mFenetre1::bSupprimer(), helpbsupprimerPrefs());
    placeOnglet(m_butCatDel, PageCategories, 221, 373, 85, 20);
    m_butCatModif = bouton(nullptr, "ButCatModif", bValidationModif(), helpBvalidation());
    placeOnglet(m_butCatModif, PageCategories, 318, 373, 125, 20);

    // Page 2, libellé templates.
    m_listLibelles = new ListePreferences(entetesLibelles(), {240, 115, 115, 78, 78}, nullptr);
    m_listLibelles->setObjectName(QStringLiteral("ListLibelles"));
    placeOnglet(m_listLibelles, PageLibelles, 22, 56, 643, 277);
    m_editLibelles = champ(nullptr, "EditLibelles");
    placeOnglet(m_editLibelles, PageLibelles, 23, 338, 235, 25);
    m_menuCategories = popup(nullptr, "MenuCategories");
    placeOnglet(m_menuCategories, PageLibelles, 265, 338, 110, 25);
    m_menuTypes = popup(nullptr, "MenuTypes");
    placeOnglet(m_menuTypes, PageLibelles, 380, 338, 110, 25);
    m_editDebit = champ(nullptr, "EditDebit");
    placeOnglet(m_editDebit, PageLibelles, 493, 338, 75, 25);
    m_editCredit = champ(nullptr, "EditCredit");
    placeOnglet(m_editCredit, PageLibelles, 572, 338, 75, 25);
    gardeMontantEntier(m_editDebit);
    gardeMontantEntier(m_editCredit);
    m_butLibNew = bouton(nullptr, "ButLibNew", bCreer(), helpBcreerLibelle());
    placeOnglet(m_butLibNew, PageLibelles, 281, 373, 70, 22);
    m_butLibDel = bouton(nullptr, "ButLibDel", mFenetre1::bSupprimer(), helpbsupprimerPrefs());
    placeOnglet(m_butLibDel, PageLibelles, 364, 373, 85, 22);
    m_butLibModif = bouton(nullptr, "ButLibModif", bValidationModif(), helpBvalidation());
    placeOnglet(m_butLibModif, PageLibelles, 465, 374, 131, 20);

    // Page 3, display and printing.
    auto rectangle = [this](const char *nom, int left, int top) {
        auto *r = new RectangleCouleur(nullptr);
        r->setObjectName(QString::fromLatin1(nom));
        r->setToolTip(HelpSelectCouleur());
        placeOnglet(r, PageDivers, left, top, 41, 40);
        return r;
    };
    placeOnglet(etiquette(nullptr, "StaticText1", efCouleurLignesCredits()), PageDivers, 53, 57, 194, 20);
    m_rectCredit = rectangle("RectCredit", 251, 50);
    placeOnglet(etiquette(nullptr, "StaticText2", efCouleurLignesDebits()), PageDivers, 329, 59, 183, 20);
    m_rectDebit = rectangle("RectDebit", 527, 51);
    placeOnglet(etiquette(nullptr, "StaticText3", efCouleurLignesPaires()), PageDivers, 53, 112, 183, 20);
    m_rectPaires = rectangle("RectPaires", 251, 102);
    placeOnglet(etiquette(nullptr, "StaticText11", efCouleurLignesPointees()), PageDivers, 329, 112, 183, 20);
    m_rectPointees = rectangle("RectPointees", 527, 102);
    m_cbNoPrintColor = caseACocher(nullptr, "CbNoPrintColor", CbPrintColor(), helpNoPrintColorLines());
    placeOnglet(m_cbNoPrintColor, PageDivers, 53, 166, 355, 18);
    m_cbLignesHori = caseACocher(nullptr, "CbLignesHori", CbLignesHoriNom(), helpLignesHorizontales());
    placeOnglet(m_cbLignesHori, PageDivers, 53, 194, 355, 18);
    m_cbLignesVerti = caseACocher(nullptr, "CbLignesVerti", CbLignesVertiNom(), helpLignesVerticales());
    placeOnglet(m_cbLignesVerti, PageDivers, 53, 220, 492, 20);
    m_groupBox1 = new QGroupBox(gbPositionListe());
    m_groupBox1->setObjectName(QStringLiteral("GroupBox1"));
    placeOnglet(m_groupBox1, PageDivers, 53, 250, 522, 67);
    // Radio buttons take window coordinates made relative to the group box, whose corner was given
    // as (53, 250). For example, (58, 270) becomes (5, 20) inside the box.
    auto dansGroupe = [this](QRadioButton *r, int left, int top, int width) {
        r->setParent(m_groupBox1);
        r->setGeometry(left - 53, top - 250, width, 20);
    };
    m_rbDebutListe = radio(nullptr, "rbDebutListe", rbDebutListeNom(), HelpDebutListe());
    dansGroupe(m_rbDebutListe, 58, 270, 172);
    m_rbNonPointee = radio(nullptr, "rbNonPointee", rbNonPointeeNom(), HelpNonPointee());
    dansGroupe(m_rbNonPointee, 58, 292, 268);
    m_rbFinListe = radio(nullptr, "rbFinListe", rbFinListeNom(), HelpFinListe());
    dansGroupe(m_rbFinListe, 375, 270, 193);
    m_rbDateJour = radio(nullptr, "rbDateJour", rbDateJourNom(), HelpDateJour());
    dansGroupe(m_rbDateJour, 375, 291, 185);
    m_cbDateJour = caseACocher(nullptr, "CbDateJour", cbProposeDateJour(), helpProposerDateJour());
    placeOnglet(m_cbDateJour, PageDivers, 53, 323, 573, 20);
    m_cbSaveAuto = caseACocher(nullptr, "cbSaveAuto", cbSauvegardeAuto(), helpSauvegardeAuto());
    placeOnglet(m_cbSaveAuto, PageDivers, 53, 349, 573, 20);

    // Page 4, sounds: one line per event sound, then the start-up sound.
    const QString libellesSons[] = {efValidSaisie(), efOpenSaisie(), efModifOpe(), efSupOpe(),
                                    mSaisie::efPointage(), efAlerte()};
    static const char *const nomsEtiquettes[] = {"StaticText4", "StaticText5", "StaticText6",
                                                 "StaticText7", "StaticText8", "StaticText9"};
    for (int i = 0; i < 6; ++i) {
        // The six rows sit 32 pixels apart, at tops 65, 97, 129, 161, 193 and 225.
        const int top = 65 + 32 * i;
        placeOnglet(etiquette(nullptr, nomsEtiquettes[i], libellesSons[i]), PageSons, 36, top + 1,
                    211, 20);
        auto *s = popup(nullptr, "Son");
        // All six menus share one object name; the "index" property tells them apart.
        s->setProperty("index", i);
        s->addItems(EditionReglages::rangsSons());
        s->setCurrentIndex(0);
        placeOnglet(s, PageSons, 296, top, 288, 22);
        m_sons.append(s);
    }
    placeOnglet(etiquette(nullptr, "StaticText10", efMusiqueIntroNom()), PageSons, 36, 257, 248, 20);
    m_efMusiqueIntro = champ(nullptr, "efMusiqueIntro");
    m_efMusiqueIntro->setReadOnly(true);
    m_efMusiqueIntro->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    placeOnglet(m_efMusiqueIntro, PageSons, 296, 257, 288, 22);
    m_pushButton1 = bouton(nullptr, "PushButton1", bChoisir());
    placeOnglet(m_pushButton1, PageSons, 595, 257, 69, 22);

    m_annuler = bouton(c, "ButtonAnnuler", bAnnuler());
    m_annuler->setGeometry(399, 411, 100, 20);

    // Fixed properties.
    // Amounts stand on their decimal mark, whole whatever their length.
    auto *delegue = new DelegueMontant(m_listLibelles, DelegueMontant::Ancre::Marque, -15);
    m_listLibelles->setItemDelegateForColumn(EditionReglages::ColDebit, delegue);
    m_listLibelles->setItemDelegateForColumn(EditionReglages::ColCredit, delegue);
    m_listLibelles->headerItem()->setTextAlignment(EditionReglages::ColDebit, Qt::AlignCenter);
    m_listLibelles->headerItem()->setTextAlignment(EditionReglages::ColCredit, Qt::AlignCenter);
    // Each list page's Modify is its default button: Return in the page's
    // fields presses it. OK is not the default; Escape presses Annuler.
    for (QPushButton *b : {m_butTypeModif, m_butCatModif, m_butLibModif})
        b->setDefault(true);

    // What follows the bottom edge when the height changes.
    suitBas(m_onglets, true);
    for (QWidget *w : {static_cast<QWidget *>(m_listTypes), static_cast<QWidget *>(m_listCategories),
                       static_cast<QWidget *>(m_listLibelles)})
        suitBas(w, true);
    for (QWidget *w : std::initializer_list<QWidget *>{
             m_editTypes, m_butTypeNew, m_butTypeDel, m_butTypeModif, m_editCategories, m_butCatNew,
             m_butCatDel, m_butCatModif, m_editLibelles, m_menuCategories, m_menuTypes, m_editDebit,
             m_editCredit, m_butLibNew, m_butLibDel, m_butLibModif, m_ok, m_annuler})
        suitBas(w, false);

    // Keyboard order, page by page.
    setTabOrder(m_ok, m_onglets->barre());
    setTabOrder(m_onglets->barre(), m_annuler);
    setTabOrder(m_editTypes, m_butTypeNew);
    setTabOrder(m_butTypeNew, m_butTypeModif);
    setTabOrder(m_butTypeModif, m_butTypeDel);
    setTabOrder(m_butTypeDel, m_listTypes);
    setTabOrder(m_listCategories, m_editCategories);
    setTabOrder(m_editCategories, m_butCatNew);
    setTabOrder(m_butCatNew, m_butCatModif);
    setTabOrder(m_butCatModif, m_butCatDel);
    setTabOrder(m_editLibelles, m_listLibelles);
    setTabOrder(m_listLibelles, m_butLibNew);
    setTabOrder(m_butLibNew, m_butLibModif);
    setTabOrder(m_butLibModif, m_butLibDel);
    setTabOrder(m_butLibDel, m_menuCategories);
    setTabOrder(m_menuCategories, m_menuTypes);
    setTabOrder(m_menuTypes, m_editDebit);
    setTabOrder(m_editDebit, m_editCredit);
    setTabOrder(m_cbDateJour, m_cbSaveAuto);
    setTabOrder(m_cbSaveAuto, m_cbLignesVerti);
    setTabOrder(m_cbLignesVerti, m_cbLignesHori);
    setTabOrder(m_cbLignesHori, m_cbNoPrintColor);
    setTabOrder(m_cbNoPrintColor, m_rbDebutListe);
    setTabOrder(m_rbDebutListe, m_rbNonPointee);
    setTabOrder(m_rbNonPointee, m_rbFinListe);
    setTabOrder(m_rbFinListe, m_rbDateJour);
    for (int i = 0; i + 1 < m_sons.size(); ++i)
        setTabOrder(m_sons.at(i), m_sons.at(i + 1));
    // Safe to call last() here, because the loop above always adds six menus.
    setTabOrder(m_sons.last(), m_efMusiqueIntro);
    setTabOrder(m_efMusiqueIntro, m_pushButton1);

    // Handlers last, so that building raises none of them.
    connect(m_ok, &QPushButton::clicked, this, [this] { ButtonOK_Action(); });
    connect(m_onglets, &PanneauOnglets::changePage, this, [this] { TabPanel1_Change(); });
    connect(m_listCategories, &QTreeWidget::itemSelectionChanged, this, [this] { ListCategories_Change(); });
    connect(m_editCategories, &QLineEdit::textChanged, this, [this] { EditCategories_TextChange(); });
    connect(m_butCatNew, &QPushButton::clicked, this, [this] { ButCatNew_Action(); });
    connect(m_butCatModif, &QPushButton::clicked, this, [this] { ButCatModif_Action(); });
    connect(m_butCatDel, &QPushButton::clicked, this, [this] { ButCatDel_Action(); });
    connect(m_editTypes, &QLineEdit::textChanged, this, [this] { EditTypes_TextChange(); });
    connect(m_butTypeNew, &QPushButton::clicked, this, [this] { ButTypeNew_Action(); });
    connect(m_butTypeModif, &QPushButton::clicked, this, [this] { ButTypeModif_Action(); });
    connect(m_butTypeDel, &QPushButton::clicked, this, [this] { ButTypeDel_Action(); });
    connect(m_editLibelles, &QLineEdit::textChanged, this, [this] { EditLibelles_TextChange(); });
    connect(m_listLibelles, &QTreeWidget::itemSelectionChanged, this, [this] { ListLibelles_Change(); });
    connect(m_butLibNew, &QPushButton::clicked, this, [this] { ButLibNew_Action(); });
    connect(m_butLibModif, &QPushButton::clicked, this, [this] { ButLibModif_Action(); });
    connect(m_butLibDel, &QPushButton::clicked, this, [this] { ButLibDel_Action(); });
    connect(m_rectCredit, &RectangleCouleur::appuye, this, [this] { RectCredit_MouseDown(); });
    connect(m_rectDebit, &RectangleCouleur::appuye, this, [this] { RectDebit_MouseDown(); });
    // Focus on the amount fields is caught in eventFilter, since QLineEdit has no focus signal.
    m_editDebit->installEventFilter(this);
    m_editCredit->installEventFilter(this);
    connect(m_rectPaires, &RectangleCouleur::appuye, this, [this] { RectPaires_MouseDown(); });
    for (int i = 0; i < m_sons.size(); ++i)
        connect(m_sons.at(i), &QComboBox::currentIndexChanged, this, [this, i] { Son_Change(i); });
    connect(m_pushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(m_rectPointees, &RectangleCouleur::appuye, this, [this] { RectPointees_MouseDown(); });
    connect(m_listTypes, &QTreeWidget::itemSelectionChanged, this, [this] { ListTypes_Change(); });
    connect(m_annuler, &QPushButton::clicked, this, [this] { ButtonAnnuler_Action(); });

    // The default button of the page in front, for Return in its fields.
    auto parDefaut = [](QPushButton *b) {
        return [b] {
            if (b->isEnabled() && b->isVisible())
                b->click();
        };
    };
    connect(m_editTypes, &QLineEdit::returnPressed, this, parDefaut(m_butTypeModif));
    connect(m_editCategories, &QLineEdit::returnPressed, this, parDefaut(m_butCatModif));
    for (QLineEdit *e : {m_editLibelles, m_editDebit, m_editCredit})
        connect(e, &QLineEdit::returnPressed, this, parDefaut(m_butLibModif));
}

void Preferences::keyPressEvent(QKeyEvent *e)
{
    // The platform's cancel key presses Annuler.
    if (e->matches(QKeySequence::Cancel)) {
        m_annuler->click();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void Preferences::setHauteur(int h)
{
    // The height is clamped, then measured against kHauteur, because the anchors hold their
    // design-height frames. With h = kHauteur + 40, the lists grow 40 taller and the buttons move
    // 40 lower.
    h = qBound(kHauteurMin, h, kHauteurMax);
    const int delta = h - kHauteur;
    for (const Ancre &a : std::as_const(m_ancres)) {
        if (a.grandit)
            a.w->setGeometry(a.cadre.adjusted(0, 0, 0, delta));
        else
            a.w->setGeometry(a.cadre.translated(0, delta));
    }
    // The anchor has just resized the panel. This redoes the bar and stack layout inside it at the
    // new height.
    m_onglets->setHauteur(m_onglets->height());
    m_contenu->setFixedSize(kLargeur, h);
}

int Preferences::hauteur() const { return m_contenu->height(); }

// --- Life of the window ----------------------------------------------------------------

void Preferences::AddMenuHandlers()
{
    // FileFermer closes this window through _FileFermer_Action.
    m_menu.enregistre(QStringLiteral("FileFermer"), [this] { _FileFermer_Action(); });
    // This window works for no account: there is no page to set up and no
    // budget to open from here.
    m_menu.enregistreActivation([] {
        for (const char *nom : {"FilePrintSetup", "CalculBudget"})
            if (QAction *a = Menu::item(QLatin1String(nom)))
                a->setEnabled(false);
    });
}

void Preferences::Event_Open()
{
    using namespace EditionReglages;
    const Edition e = lit();
    for (const QString &c : e.categories)
        m_listCategories->ajouteLigne({c});
    for (const QString &n : e.natures)
        m_listTypes->ajouteLigne({n});
    for (const QStringList &l : e.libelles)
        m_listLibelles->ajouteLigne(l);
    // Every list button starts disabled. Later selections or typing in a field enable them.
    for (QPushButton *b : {m_butTypeNew, m_butTypeModif, m_butTypeDel, m_butLibNew, m_butLibModif,
                           m_butLibDel, m_butCatNew, m_butCatModif, m_butCatDel})
        b->setEnabled(false);
    m_rectCredit->setCouleur(gCouleurCredit);
    m_rectDebit->setCouleur(gCouleurDebit);
    m_rbDebutListe->setChecked(e.position == Position::Debut);
    m_rbNonPointee->setChecked(e.position == Position::NonPointee);
    m_rbDateJour->setChecked(e.position == Position::DateJour);
    m_rbFinListe->setChecked(e.position == Position::Fin);
    m_cbDateJour->setChecked(e.proposeDateJour);
    m_cbSaveAuto->setChecked(e.sauvegardeAuto);
    // This fills the category and nature menus from the lists loaded above, so it must come after
    // them.
    TabPanel1_Change();
    m_cbLignesHori->setChecked(e.lignesHorizontales);
    m_cbLignesVerti->setChecked(e.lignesVerticales);
    m_cbNoPrintColor->setChecked(e.nePasImprimerCouleurs);
    m_rectPaires->setCouleur(gCouleurPaires);
    m_rectPointees->setCouleur(gCouleurPointees);

    // The flag stops Son_Change from playing each sound while the menus are set from the stored
    // values.
    pInitialisation = true;
    for (int i = 0; i < m_sons.size(); ++i)
        m_sons.at(i)->setCurrentIndex(e.sons.value(i, 0));
    m_efMusiqueIntro->setText(e.musiqueIntro);
    pInitialisation = false;

    // The stored frame, kept on the screen it was on (or the main one).
    const int barre = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    // The stored top-left corner picks the screen. screenAt gives null when that corner lies on no
    // screen.
    QScreen *ecran = QGuiApplication::screenAt(QPoint(gPrefsLeft, gPrefsTop));
    if (!ecran)
        ecran = QGuiApplication::primaryScreen();
    QRect zone = ecran ? ecran->availableGeometry() : QRect();
    // The window's own area lies inside its frame: the title bar must stay on
    // the screen above it, and OK and Annuler at its bottom.
    if (!zone.isNull()) {
        const QMargins cadre = Placement::margesDuCadre(this);
        zone = zone.marginsRemoved(QMargins(0, cadre.top(), 0, cadre.bottom()));
        // A height stored on a taller screen would put OK out of reach; the
        // designed height stays the least, whatever the screen.
        setHauteur(qMin(gPrefsHeight, zone.height() - barre));
    } else {
        setHauteur(gPrefsHeight);
    }
    const QRect r = cadreOuverture(gPrefsTop, gPrefsLeft, kLargeur, hauteur() + barre, 0, zone);
    setGeometry(r);
}

void Preferences::Event_Close() { memoriseCadre(); }

void Preferences::memoriseCadre()
{
    // geometry() excludes the window frame. The width and height come from the content, without
    // the menu bar, which matches how Event_Open adds the bar back.
    const QRect g = geometry();
    gPrefsTop = g.top();
    gPrefsLeft = g.left();
    gPrefsWidth = m_contenu->width();
    gPrefsHeight = m_contenu->height();
}

// Quitting writes the settings before it closes the windows still open, so
// the frame is kept up to date while the window is shown as well.
void Preferences::moveEvent(QMoveEvent *e)
{
    QMainWindow::moveEvent(e);
    // Skipped while the window is hidden, so the moves and resizes made while building and placing
    // it do not overwrite the stored frame.
    if (isVisible())
        memoriseCadre();
}

void Preferences::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    if (isVisible())
        memoriseCadre();
}

void Preferences::closeEvent(QCloseEvent *e)
{
    // The window has no close box. A window manager that draws one whatever
    // the hints say (as it draws a zoom box that does nothing) gets no answer
    // from it either; OK, Annuler, the cancel key and Fermer close the window.
    if (e->spontaneous()) {
        e->ignore();
        return;
    }
    // The frame is recorded once, even if a close event arrives more than once.
    if (!m_fermeFaite) {
        m_fermeFaite = true;
        Event_Close();
    }
    QMainWindow::closeEvent(e);
}

bool Preferences::_FileFermer_Action()
{
    close();
    return false;
}

void Preferences::ButtonAnnuler_Action() { close(); }

void Preferences::TabPanel1_Change()
{
    // Both menus are rebuilt from their lists at each page change, so natures and categories
    // edited on their own pages show up in the template menus.
    remplitPopup(m_menuCategories, m_listCategories);
    remplitPopup(m_menuTypes, m_listTypes);
}

void Preferences::remplitPopup(QComboBox *popup, const ListePreferences *liste)
{
    popup->clear();
    // Row 0 is a blank entry standing for "none". Index -1 leaves nothing shown until a row is
    // picked.
    popup->addItem(QStringLiteral(" "));
    popup->addItems(liste->colonne0());
    popup->setCurrentIndex(-1);
}

EditionReglages::Edition Preferences::editionAffichee() const
{
    using namespace EditionReglages;
    Edition e;
    e.natures = m_listTypes->colonne0();
    e.categories = m_listCategories->colonne0();
    for (int r = 0; r < m_listLibelles->nbLignes(); ++r)
        e.libelles << m_listLibelles->ligne(r);
    // The first checked button wins, in this order. With none checked, the result is
    // Position::Fin.
    e.position = m_rbDebutListe->isChecked()    ? Position::Debut
                 : m_rbNonPointee->isChecked() ? Position::NonPointee
                 : m_rbDateJour->isChecked()   ? Position::DateJour
                                               : Position::Fin;
    e.proposeDateJour = m_cbDateJour->isChecked();
    e.sauvegardeAuto = m_cbSaveAuto->isChecked();
    e.lignesHorizontales = m_cbLignesHori->isChecked();
    e.lignesVerticales = m_cbLignesVerti->isChecked();
    e.nePasImprimerCouleurs = m_cbNoPrintColor->isChecked();
    for (QComboBox *s : m_sons)
        e.sons << s->currentIndex();
    e.musiqueIntro = m_efMusiqueIntro->text();
    return e;
}

void Preferences::ButtonOK_Action()
{
    // The settings are written first, then the validation sound plays. After that the window
    // closes, the other windows are redrawn with the new settings, and the preferences are saved.
    EditionReglages::ecrit(editionAffichee());
    JoueSon(gSons.value(SonValidation));
    close();
    redessineFenetres();
    // Written now, frame included, and not only at quit: a session ended
    // by a signal or a lost display keeps them too.
    // The message belongs to no window: this one goes once closed, and its
    // sheets with it.
    if (const QString echec = Prefs::messageEchec(Prefs::SavePrefs()); !echec.isEmpty())
        AfficheErreur(echec, nullptr);
}

// --- Lists of natures and categories ---------------------------------------------------

void Preferences::selectionListeSimple(ListePreferences *liste, QLineEdit *edit,
                                       QPushButton *nouveau, QPushButton *modif,
                                       QPushButton *suppr)
{
    // One selected row fills the field and enables Modify. Any other count clears the field and
    // disables New and Modify. Delete is enabled whenever at least one row is selected. New is
    // otherwise enabled by the field's textChanged handler, which setText triggers.
    const QList<int> sel = liste->lignesSelectionnees();
    if (sel.size() == 1) {
        edit->setText(liste->cellule(sel.first(), 0));
        modif->setEnabled(true);
    } else {
        edit->clear();
        modif->setEnabled(false);
        nouveau->setEnabled(false);
    }
    if (sel.isEmpty()) {
        suppr->setEnabled(false);
        nouveau->setEnabled(false);
    } else {
        suppr->setEnabled(true);
    }
}

void Preferences::ListTypes_Change()
{
    selectionListeSimple(m_listTypes, m_editTypes, m_butTypeNew, m_butTypeModif, m_butTypeDel);
}

void Preferences::ListCategories_Change()
{
    selectionListeSimple(m_listCategories, m_editCategories, m_butCatNew, m_butCatModif, m_butCatDel);
}

// New is enabled only while the field holds text.
void Preferences::EditTypes_TextChange() { m_butTypeNew->setEnabled(!m_editTypes->text().isEmpty()); }
void Preferences::EditCategories_TextChange()
{
    m_butCatNew->setEnabled(!m_editCategories->text().isEmpty());
}
void Preferences::EditLibelles_TextChange()
{
    m_butLibNew->setEnabled(!m_editLibelles->text().isEmpty());
}

void Preferences::nouveauSimple(ListePreferences *liste, QLineEdit *edit)
{
    // An empty field adds nothing; a click sent through the code could still arrive with the
    // button disabled.
    if (edit->text().isEmpty())
        return;
    liste->ajouteLigne({EditionReglages::texteDeListe(edit->text())});
    // The row picked before no longer shows in the emptied field: left
    // selected, Modify would write that empty field into it.
    liste->deselectionne();
    edit->clear();
}

void Preferences::ButTypeNew_Action() { nouveauSimple(m_listTypes, m_editTypes); }
void Preferences::ButCatNew_Action() { nouveauSimple(m_listCategories, m_editCategories); }

void Preferences::ButCatModif_Action()
{
    const QList<int> sel = m_listCategories->lignesSelectionnees();
    if (sel.isEmpty())
        return;
    // Modify is enabled only with a single row selected, so the first entry is normally that row.
    m_listCategories->setCellule(sel.first(), 0, EditionReglages::texteDeListe(m_editCategories->text()));
    m_editCategories->clear();
    m_listCategories->deselectionne();
}

void Preferences::ButTypeModif_Action()
{
    const QList<int> sel = m_listTypes->lignesSelectionnees();
    if (sel.isEmpty())
        return;
    const int r = sel.first();
    // A nature the check refuses keeps its text. erreur14 is shown and the field is left as typed.
    if (EditionReglages::natureNonModifiable(m_listTypes->cellule(r, 0))) {
        AfficheErreur(Erreurs::erreur14(), this);
        return;
    }
    m_listTypes->setCellule(r, 0, EditionReglages::texteDeListe(m_editTypes->text()));
    m_editTypes->clear();
    m_listTypes->deselectionne();
}

void Preferences::supprimeLignes(ListePreferences *liste, const QList<QStringList> &gardees)
{
    // Deletion works by rebuilding the list from the rows kept, which also leaves no row selected
    // or current.
    liste->remplace(gardees);
}

void Preferences::ButCatDel_Action()
{
    const QList<int> sel = m_listCategories->lignesSelectionnees();
    QList<QStringList> gardees;
    // The scan uses the selection taken before the rebuild, so the row numbers still match the
    // rows. The kept rows stay in their order.
    for (int r = 0; r < m_listCategories->nbLignes(); ++r)
        if (!sel.contains(r))
            gardees << m_listCategories->ligne(r);
    supprimeLignes(m_listCategories, gardees);
    m_editCategories->clear();
    // Recomputes the field and buttons for the rebuilt list, where nothing is selected, so Delete
    // and Modify end up disabled.
    ListCategories_Change();
}

void Preferences::ButTypeDel_Action()
{
    const QStringList natures = m_listTypes->colonne0();
    const EditionReglages::Suppression s =
        EditionReglages::supprimeNatures(natures, m_listTypes->lignesSelectionnees());
    // One message is shown for each refused nature. Refused natures are left out of gardees only
    // if supprimeNatures leaves them out.
    for (int i = 0; i < s.refusees.size(); ++i)
        AfficheErreur(Erreurs::erreur13(), this);
    QList<QStringList> gardees;
    for (const QString &n : s.gardees)
        gardees << QStringList{n};
    supprimeLignes(m_listTypes, gardees);
    m_editTypes->clear();
    ListTypes_Change();
}

// --- Libellé templates ---------------------------------------------------------------------

void Preferences::ListLibelles_Change()
{
    const QList<int> sel = m_listLibelles->lignesSelectionnees();
    if (sel.size() == 1) {
        const int r = sel.first();
        m_editLibelles->setText(m_listLibelles->cellule(r, EditionReglages::ColLibelle));
        // The nature and category menus are matched by name, ignoring case, through
        // choisitDansPopup.
        SelType(m_listLibelles->cellule(r, EditionReglages::ColNature));
        SelCategorie(m_listLibelles->cellule(r, EditionReglages::ColCategorie));
        m_editDebit->setText(m_listLibelles->cellule(r, EditionReglages::ColDebit));
        m_editCredit->setText(m_listLibelles->cellule(r, EditionReglages::ColCredit));
        m_butLibModif->setEnabled(true);
    } else {
        m_editLibelles->clear();
        // Row 0 is the blank "none" entry. An empty menu gets -1.
        m_menuCategories->setCurrentIndex(m_menuCategories->count() > 0 ? 0 : -1);
        m_menuTypes->setCurrentIndex(m_menuTypes->count() > 0 ? 0 : -1);
        m_editDebit->clear();
        m_editCredit->clear();
        m_butLibModif->setEnabled(false);
        // Like selectionListeSimple, New is disabled unless exactly one row is selected; typing or
        // focusing an amount field enables it again.
        m_butLibNew->setEnabled(false);
    }
    if (sel.isEmpty()) {
        m_butLibDel->setEnabled(false);
        m_butLibNew->setEnabled(false);
    } else {
        m_butLibDel->setEnabled(true);
    }
}

void Preferences::choisitDansPopup(QComboBox *popup, const ListePreferences *liste,
                                   const QString &texte)
{
    int i = -1;
    // The first case-insensitive match wins. With list rows "A" and "B", the text "b" gives i = 1,
    // rang 2, and the "B" row of the menu. No match gives rang 0, the blank row.
    for (int r = 0; r < liste->nbLignes(); ++r)
        if (liste->cellule(r, 0).compare(texte, Qt::CaseInsensitive) == 0) {
            i = r;
            break;
        }
    // Row i + 1 of the popup is row i of its list, the blank row standing for
    // "none"; a popup not rebuilt since its list changed may be shorter.
    const int rang = i + 1;
    popup->setCurrentIndex(rang < popup->count() ? rang : -1);
}

void Preferences::SelType(const QString &nature) { choisitDansPopup(m_menuTypes, m_listTypes, nature); }
void Preferences::SelCategorie(const QString &categorie)
{
    choisitDansPopup(m_menuCategories, m_listCategories, categorie);
}

// Focusing either amount enables New even with an empty label; ButLibNew_Action still refuses an
// empty label.
void Preferences::EditDebit_GotFocus() { m_butLibNew->setEnabled(true); }
void Preferences::EditCredit_GotFocus() { m_butLibNew->setEnabled(true); }

bool Preferences::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (o == m_editDebit)
            EditDebit_GotFocus();
        else if (o == m_editCredit)
            EditCredit_GotFocus();
    }
    // The event goes on to the base filter, so the field still receives its focus normally.
    return QMainWindow::eventFilter(o, e);
}

QStringList Preferences::ligneModeleEditee()
{
    using namespace EditionReglages;
    QStringList l;
    l << texteDeListe(m_editLibelles->text()) << texteDeListe(m_menuCategories->currentText())
      << texteDeListe(m_menuTypes->currentText());
    for (QLineEdit *montant : {m_editDebit, m_editCredit}) {
        bool refuse = false;
        // An amount that montantModele refuses only beeps. Whatever text it returns still goes
        // into the row.
        l << montantModele(montant->text(), &refuse);
        if (refuse)
            Interaction::bip();
    }
    return l;
}

void Preferences::ButLibNew_Action()
{
    // Both amounts are checked before anything is added, so a refused template leaves the list and
    // the fields as they were.
    if (m_editLibelles->text().isEmpty() || !montantsDansLePlafond(m_editDebit, m_editCredit, this))
        return;
    m_listLibelles->ajouteLigne(ligneModeleEditee());
    // As for the natures: Modify must not blank the template picked before.
    m_listLibelles->deselectionne();
    m_editLibelles->clear();
    m_editDebit->clear();
    m_editCredit->clear();
    m_menuCategories->setCurrentIndex(-1);
    m_menuTypes->setCurrentIndex(-1);
}

void Preferences::ButLibModif_Action()
{
    const QList<int> sel = m_listLibelles->lignesSelectionnees();
    if (sel.isEmpty() || !montantsDansLePlafond(m_editDebit, m_editCredit, this))
        return;
    const int r = sel.first();
    const QStringList l = ligneModeleEditee();
    // Cell c receives item c of the edited row: label, category, nature, debit, then credit.
    for (int c = 0; c < l.size(); ++c)
        m_listLibelles->setCellule(r, c, l.at(c));
    m_editLibelles->clear();
    m_editDebit->clear();
    m_editCredit->clear();
    m_menuCategories->setCurrentIndex(-1);
    m_menuTypes->setCurrentIndex(-1);
    m_listLibelles->deselectionne();
}

void Preferences::ButLibDel_Action()
{
    const QList<int> sel = m_listLibelles->lignesSelectionnees();
    QList<QStringList> gardees;
    for (int r = 0; r < m_listLibelles->nbLignes(); ++r)
        if (!sel.contains(r))
            gardees << m_listLibelles->ligne(r);
    supprimeLignes(m_listLibelles, gardees);
    m_editLibelles->clear();
    m_editDebit->clear();
    m_editCredit->clear();
    m_menuCategories->setCurrentIndex(-1);
    m_menuTypes->setCurrentIndex(-1);
    // After the rebuild no row is selected and the fields are empty, so all three template buttons
    // are disabled.
    for (QPushButton *b : {m_butLibNew, m_butLibModif, m_butLibDel})
        b->setEnabled(false);
}

// --- Colours and sounds --------------------------------------------------------------------

bool Preferences::choisitCouleur(RectangleCouleur *rect, quint32 &reglage, const QString &invite)
{
    // The global setting itself is passed in, so a confirmed colour takes effect at once and is
    // not held back until OK. The square and the open windows are redrawn to show it.
    if (ChoisitCouleur(reglage, invite, this)) {
        rect->setCouleur(reglage);
        redessineFenetres();
    }
    // The result is false whether or not a colour was chosen.
    return false;
}

void Preferences::redessineFenetres()
{
    // Lists read the colours and grid lines each time they draw: drawing the
    // open windows again shows the new settings without waiting for the
    // windows to be uncovered.
    // Updating a window alone leaves the item views' viewports as they were
    // painted: each widget of the window is asked to draw again.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Hidden windows are skipped, and so is this one.
        if (w == this || !w->isVisible())
            continue;
        w->update();
        // Each child is updated too, so item-view viewports repaint with the new colours and grid
        // lines.
        for (QWidget *enfant : w->findChildren<QWidget *>())
            enfant->update();
    }
}

bool Preferences::RectCredit_MouseDown()
{
    return choisitCouleur(m_rectCredit, gCouleurCredit, mDialogs::ChoisirCouleurCredit());
}
bool Preferences::RectDebit_MouseDown()
{
    return choisitCouleur(m_rectDebit, gCouleurDebit, mDialogs::ChoisirCouleurDebit());
}
bool Preferences::RectPaires_MouseDown()
{
    return choisitCouleur(m_rectPaires, gCouleurPaires, mDialogs::ChoisirCouleurPaires());
}
bool Preferences::RectPointees_MouseDown()
{
    return choisitCouleur(m_rectPointees, gCouleurPointees, mDialogs::ChoisirCouleurPointees());
}

void Preferences::Son_Change(int index)
{
    // Set only while Event_Open restores the menus.
    if (pInitialisation)
        return;
    // The sound plays only when Son gives a menu for this index.
    if (QComboBox *s = Son(index))
        JoueSon(s->currentText());
}

void Preferences::PushButton1_Action()
{
    const QString chemin = Interaction::fichierAOuvrir(this, mDialogs::efTitreSelectSon(),
                                                       FileTypes::filtre(QString::fromLatin1(FileTypes::Sons)));
    // A cancelled file choice, or any empty path, clears the start-up sound as well.
    if (chemin.isEmpty()) {
        m_efMusiqueIntro->clear();
        return;
    }
    // The path is stored absolute, and the sound plays from the path now in the field.
    m_efMusiqueIntro->setText(QFileInfo(chemin).absoluteFilePath());
    JoueFichierSon(m_efMusiqueIntro->text());
}
