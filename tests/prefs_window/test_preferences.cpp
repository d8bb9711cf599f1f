/*
 * Drives the preferences window the way a user and the rest of the program would. Each test sets
 * the global settings, opens the single Preferences window through ouvre(), acts on its named
 * controls, then checks both the widgets and the globals written back. Sounds and beeps go to
 * installable hooks so previews and refusals can be counted. Dialogs take their answers from
 * Interaction's queue of replies. init() reinstalls the default settings before every test, and
 * cleanup() closes every visible top-level window and requires that no Preferences instance is
 * left, so each test starts from a fresh window.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTreeView>
#include <QWindow>

#include "champs.h"
#include "controlespreferences.h"
#include "erreurwindow.h"
#include "interaction.h"
#include "menu.h"
#include "preferences.h"
#include "reglages.h"
#include "ressources.h"
#include "routines.h"
#include "textesdessines.h"

namespace {
// Records the sounds played instead of playing them: the file names, in order.
class Enregistreur : public Interaction::LecteurSon
{
public:
    // Keeps only the file name, so checks compare against names such as "Glass.mp3" whatever
    // folder the played path points into.
    void joue(const QString &chemin) override { joues << QFileInfo(chemin).fileName(); }
    // Cleared by init() before each test and grown by one on every call, so a repeated name shows
    // that a sound played twice.
    QStringList joues;
};

// Expected error texts, compared exactly with Interaction::erreursAffichees(): kErreur13 follows a
// refused deletion of a protected row, kErreur14 a refused modification.
const QString kErreur13 =
    QStringLiteral("Cette ligne ne peut etre supprimee, elle est necessaire au bon fonctionnement de Tresoria.");
// Expected when a template amount goes past the ceiling, whether the amount comes through New or
// through Modify.
const QString kTropGrand = QStringLiteral("Montant trop grand : au plus 8 chiffres avant les decimales.");
const QString kErreur14 =
    QStringLiteral("Cette ligne ne peut etre modifiee, elle est necessaire au bon fonctionnement de Tresoria.");

// Reads one column of every row, top to bottom; column 0, the default, is the name column, so the
// result compares directly with a slice of gNatures or gCategories.
QStringList textes(const ListePreferences *l, int col = 0)
{
    QStringList t;
    for (int r = 0; r < l->nbLignes(); ++r)
        t << l->cellule(r, col);
    return t;
}

// Lists a combo box's entries in order, leading blank entry included, so a test checks both which
// rows are offered and where they sit.
QStringList rangs(const QComboBox *c)
{
    QStringList t;
    for (int i = 0; i < c->count(); ++i)
        t << c->itemText(i);
    return t;
}

// Enabled state of one page's New, Modify and Delete buttons; the defaulted == lets QCOMPARE check
// all three at once.
struct Boutons {
    bool nouveau, modif, suppr;
    bool operator==(const Boutons &) const = default;
};
// Reads the buttons in the same order as the fields of Boutons, so a literal such as {false,
// false, true} means that only Delete is enabled.
Boutons etat(QPushButton *n, QPushButton *m, QPushButton *s)
{
    return {n->isEnabled(), m->isEnabled(), s->isEnabled()};
}
// Overload that QCOMPARE finds by argument-dependent lookup for Boutons, so a failed comparison
// prints the three flags as text.
char *toString(const Boutons &b)
{
    return QTest::toString(QStringLiteral("new %1 modify %2 delete %3")
                               .arg(b.nouveau).arg(b.modif).arg(b.suppr));
}
}

// Counts paint events reaching the object it is installed on. A test zeroes n, acts, then waits
// for n to grow, which proves that a repaint reached that widget.
class CompteurPeintures : public QObject
{
public:
    int n = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++n;
        // Returning false lets every paint go through, so counting changes nothing that is drawn.
        return false;
    }
};

// The private slots are run by QTEST_MAIN. m_sons and m_bips are installed as the sound and beep
// hooks for the whole run.
class TestPreferences : public QObject
{
    Q_OBJECT
    Enregistreur m_sons;
    // Raised by the installed beep hook; template tests compare it with the number of amounts that
    // could not be read.
    int m_bips = 0;

    // Shows the window and returns it. While the window exists instance() hands back the same
    // object, which accesseurRendLaMemeFenetre checks. Tests call ouvre() again after a close to
    // see what the next opening reads from the settings.
    Preferences *ouvre()
    {
        Preferences *p = Preferences::instance();
        p->show();
        return p;
    }

private slots:
    // Runs once. French becomes the default locale, so amounts show with a comma, and sounds and
    // beeps are routed to this object's recorders.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Interaction::installeLecteurSon(&m_sons);
        Interaction::installeBip([this] { ++m_bips; });
    }
    // Takes the hooks out, since they point at this object's members, before the object goes away.
    void cleanupTestCase()
    {
        Interaction::installeLecteurSon(nullptr);
        Interaction::installeBip({});
    }
    // Runs before every test. The defaults are reinstalled and the queued replies emptied, so a
    // reply left unused by one test cannot answer a dialog in the next.
    void init()
    {
        InitialiseReglages();
        InstalleReglagesParDefaut();
        Interaction::videReponses();
        m_sons.joues.clear();
        m_bips = 0;
    }
    void cleanup()
    {
        // Closing every visible top-level window covers the preferences window and any error
        // window a test left open. Flushing DeferredDelete lets existe() report whether the
        // preferences instance was really destroyed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Preferences::existe());
        // Some tests switch to the US locale; French is put back for the next test.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    // --- Opening --------------------------------------------------------------------------

    void ouvertureMontreLesReglages()
    {
        // A template is stored as tab-separated libellé, category, nature, debit and credit.
        // Storage uses a point for decimals, and the list shows the same amount with the French
        // comma, as the comparison below expects.
        gLibelles[1] = QStringLiteral("Retrait personnel\tArgent liquide\tCarte\t60.00\t ");
        gLignesHorizontales = true;
        gSauvegardeAuto = true;
        // Given this stored position, the window is expected to open with rbDateJour checked, as
        // the radio checks below require.
        gPositionListe = 1000;
        gCouleurPaires = 0x336699;
        // Seven entries: the first six feed the Son combo boxes and the seventh is the intro music
        // path. Lower-case "glass" shows as "Glass", while "Gong", the empty entry and "---" all
        // show as "---".
        gSons = QStringList{"glass", "Gong", "", "---", "Tink", "Basso", "/tmp/intro.mp3"};
        Preferences *p = ouvre();

        // The window opens on the first tab, and each list shows the first gNb* entries of its
        // global.
        QCOMPARE(p->TabPanel1()->currentIndex(), 0);
        QCOMPARE(textes(p->ListTypes()), gNatures.mid(0, gNbNatures));
        QCOMPARE(textes(p->ListCategories()), gCategories.mid(0, gNbCategories));
        QCOMPARE(p->ListLibelles()->nbLignes(), gNbLibelles);
        QCOMPARE(p->ListLibelles()->ligne(1),
                 QStringList({"Retrait personnel", "Argent liquide", "Carte", "60,00", " "}));
        // With nothing selected and every field empty, all nine New, Modify and Delete buttons
        // start disabled; the object name in the message tells which one failed.
        for (QPushButton *b : {p->ButTypeNew(), p->ButTypeModif(), p->ButTypeDel(), p->ButCatNew(),
                               p->ButCatModif(), p->ButCatDel(), p->ButLibNew(), p->ButLibModif(),
                               p->ButLibDel()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(p->CbLignesHori()->isChecked() && !p->CbLignesVerti()->isChecked());
        QVERIFY(p->cbSaveAuto()->isChecked() && !p->CbDateJour()->isChecked());
        QVERIFY(p->rbDateJour()->isChecked() && !p->rbDebutListe()->isChecked());
        // The colour is compared as a quint32, hence the unsigned literal.
        QCOMPARE(p->RectPaires()->couleur(), 0x336699u);
        QStringList choisis;
        for (int i = 0; i < 6; ++i)
            choisis << p->Son(i)->currentText();
        QCOMPARE(choisis, QStringList({"Glass", "---", "---", "---", "Tink", "Basso"}));
        QCOMPARE(p->efMusiqueIntro()->text(), QStringLiteral("/tmp/intro.mp3"));
        // Choosing the rows from the settings is no preview.
        QVERIFY(m_sons.joues.isEmpty());
        QVERIFY(!p->pInitialisation);
        // The popups of the templates page: the blank row, then the lists; none chosen.
        QCOMPARE(rangs(p->MenuTypes()), QStringList{" "} + gNatures.mid(0, gNbNatures));
        QCOMPARE(p->MenuTypes()->currentIndex(), -1);
    }

    void controlesNommes()
    {
        // Every control must be reachable by object name, which the findChild lookups in other
        // tests rely on; a missing name is printed in the failure.
        Preferences *p = ouvre();
        for (const char *nom :
             {"ButtonOK", "ButtonAnnuler", "TabPanel1", "ListTypes", "EditTypes", "ButTypeNew",
              "ButTypeModif", "ButTypeDel", "ListCategories", "EditCategories", "ButCatNew",
              "ButCatModif", "ButCatDel", "ListLibelles", "EditLibelles", "MenuCategories",
              "MenuTypes", "EditDebit", "EditCredit", "ButLibNew", "ButLibModif", "ButLibDel",
              "RectCredit", "RectDebit", "RectPaires", "RectPointees", "CbNoPrintColor",
              "CbLignesHori", "CbLignesVerti", "CbDateJour", "cbSaveAuto", "GroupBox1",
              "rbDebutListe", "rbNonPointee", "rbFinListe", "rbDateJour", "efMusiqueIntro",
              "PushButton1", "StaticText1", "StaticText11"})
            QVERIFY2(p->findChild<QWidget *>(QLatin1String(nom)), nom);
        // The six sound boxes share the object name Son, so they are counted instead of being
        // looked up one by one.
        QCOMPARE(p->findChildren<QComboBox *>(QStringLiteral("Son")).size(), 6);
        QCOMPARE(p->windowTitle(), QStringLiteral("Preferences"));
        QStringList onglets;
        for (int i = 0; i < p->TabPanel1()->barre()->count(); ++i)
            onglets << p->TabPanel1()->barre()->tabText(i);
        QCOMPARE(onglets, QStringList({"Natures", "Categories", "Libelles", "Divers", "Sonorisation"}));
        // Column 4 of the templates list is the credit column, and its header keeps the accent.
        QCOMPARE(p->ListLibelles()->headerItem()->text(4), QStringLiteral("Crédit"));
        QVERIFY(p->efMusiqueIntro()->isReadOnly());
        // OK is not the default button, so Return in a field is left to the page's own button; the
        // templates tests press Modify that way.
        QVERIFY(!p->ButtonOK()->isDefault());
    }

    void accesseurRendLaMemeFenetre()
    {
        Preferences *p = ouvre();
        p->EditCategories()->setText(QStringLiteral("Vacances"));
        // Calling the slot directly bypasses the button's enabled state. The category is appended,
        // and instance() still returns the window already open.
        p->ButCatNew_Action();
        QCOMPARE(Preferences::instance(), p);
        QCOMPARE(textes(p->ListCategories()).last(), QStringLiteral("Vacances"));
    }

    // --- OK and the other ways of closing ---------------------------------------------------

    void okEcritLesReglages()
    {
        // Set before opening so the window reads it. With rbNonPointee chosen below, OK is
        // expected to store 100.
        gPositionListe = 999;
        // The first sound starts as "---", so choosing Glass below is a real change.
        gSons[0] = QStringLiteral("---");
        Preferences *p = ouvre();
        p->EditTypes()->setText(QStringLiteral("Prelevement"));
        p->ButTypeNew_Action();
        // Deleting rows 0 and 1 drops the first two categories, so after OK the list should equal
        // gCategories from index 2 on.
        p->ListCategories()->selectionneLignes({0, 1});
        p->ButCatDel_Action();
        p->CbDateJour()->setChecked(true);
        p->CbNoPrintColor()->setChecked(true);
        p->rbNonPointee()->setChecked(true);
        // Choosing an entry plays its preview at once, but gSons is left untouched until OK.
        p->Son(0)->setCurrentIndex(6); // Glass: its preview plays
        QCOMPARE(m_sons.joues, QStringList{"Glass.mp3"});
        QCOMPARE(gSons.at(0), QStringLiteral("---"));
        // Taken before OK, while the globals still hold the old categories.
        const QStringList categories = gCategories.mid(2, gNbCategories - 2);

        // A real click goes through the button's signal, as a user's click would.
        QTest::mouseClick(p->ButtonOK(), Qt::LeftButton);
        // The window is either destroyed or at least hidden, since its deletion may still be
        // pending.
        QVERIFY(!Preferences::existe() || !p->isVisible());
        // The defaults hold five natures, so adding Prelevement gives six; both the count and the
        // list are written.
        QCOMPARE(gNbNatures, 6);
        QCOMPARE(gNatures.size(), 6);
        QCOMPARE(gNatures.last(), QStringLiteral("Prelevement"));
        QCOMPARE(gCategories, categories);
        QVERIFY(gProposeDateJour && gNePasImprimerCouleurs);
        QCOMPARE(gPositionListe, 100);
        QCOMPARE(gSons.at(0), QStringLiteral("Glass"));
        // The newly set validation sound answers OK.
        QCOMPARE(m_sons.joues, QStringList({"Glass.mp3", "Glass.mp3"}));
        // The built-in templates come back in the storage form.
        QCOMPARE(gLibelles.at(1), QStringLiteral("Retrait personnel\tArgent liquide\tCarte\t60.00\t "));
    }

    // "Creer" clicked, then the next tab: its list shows no current-row
    // frame on a row nobody picked.
    void creerPuisOngletSuivant_data()
    {
        // The page where Creer is pressed; the test then clicks the tab that follows it.
        QTest::addColumn<int>("page");
        QTest::newRow("natures, puis categories") << 0;
        QTest::newRow("categories, puis libelles") << 1;
    }
    void creerPuisOngletSuivant()
    {
        QFETCH(int, page);
        Preferences *p = ouvre();
        // Real clicks and typing need the window exposed and active, so focus and tab changes
        // happen as they would for a user.
        QVERIFY(QTest::qWaitForWindowExposed(p));
        p->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), p);
        QTabBar *barre = p->TabPanel1()->barre();
        // Clicks the centre of the tab to reach the page under test, through the tab bar rather
        // than setCurrentIndex.
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(page).center());
        QLineEdit *champ = page == 0 ? p->EditTypes() : p->EditCategories();
        QPushButton *creer = page == 0 ? p->ButTypeNew() : p->ButCatNew();
        // The cast gives both branches of the conditional the same pointer type.
        ListePreferences *suivante = page == 0 ? p->ListCategories() : static_cast<ListePreferences *>(p->ListLibelles());
        QTest::mouseClick(champ, Qt::LeftButton);
        QTest::keyClicks(champ, QStringLiteral("Nouveau"));
        QTest::mouseClick(creer, Qt::LeftButton);
        // After Creer, the next tab is clicked; its list must show neither a current index nor a
        // selection.
        QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(page + 1).center());
        QCOMPARE(p->TabPanel1()->currentIndex(), page + 1);
        QVERIFY(!suivante->currentIndex().isValid());
        QVERIFY(suivante->selectedItems().isEmpty());
    }

    void fermerSansOk_data()
    {
        // Each row names one way of leaving without OK: the Annuler button, the File menu's
        // Fermer, Escape in a field, or close().
        QTest::addColumn<QString>("comment");
        QTest::newRow("Annuler") << "Annuler";
        QTest::newRow("File Close") << "Fermer";
        QTest::newRow("Escape") << "Echap";
        QTest::newRow("window closed") << "close";
    }
    void fermerSansOk()
    {
        QFETCH(QString, comment);
        // The window opens at 440 instead, and closing stores that height in place of the one read
        // here.
        gPrefsHeight = 349; // below the minimum
        const QStringList categories = gCategories;
        const QStringList sons = gSons;
        Preferences *p = ouvre();
        QCOMPARE(p->hauteur(), 440);
        p->EditCategories()->setText(QStringLiteral("Vacances"));
        p->ButCatNew_Action();
        p->cbSaveAuto()->setChecked(true);
        // Index 14 is Tink, whose preview is the only sound expected to play in this test.
        p->Son(3)->setCurrentIndex(14);
        // Moving to another page and back must leave the sound choice as it was.
        p->TabPanel1()->setCurrentIndex(3);
        p->TabPanel1()->setCurrentIndex(4);
        QCOMPARE(p->Son(3)->currentText(), QStringLiteral("Tink")); // survives a visit elsewhere
        // Queued reply for the colour dialog that RectDebit_MouseDown opens.
        Interaction::pousseReponse(QStringLiteral("#00ff00"));
        p->RectDebit_MouseDown();
        // The colour reaches its global at once, unlike the lists and sounds, which wait for OK.
        QCOMPARE(gCouleurDebit, 0x00FF00u);

        if (comment == QLatin1String("Annuler"))
            QTest::mouseClick(p->ButtonAnnuler(), Qt::LeftButton);
        else if (comment == QLatin1String("Fermer"))
            QVERIFY(Menu::choisit(QStringLiteral("FileFermer"), p));
        else if (comment == QLatin1String("Echap")) {
            // Escape is sent from the categories field while its own page is showing.
            p->TabPanel1()->setCurrentIndex(1);
            QTest::keyClick(p->EditCategories(), Qt::Key_Escape);
        }
        else
            p->close();
        // Flushes the deferred deletion so existe() reflects the close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Preferences::existe());
        QCOMPARE(gCategories, categories);
        QCOMPARE(gSons, sons);
        // The auto-save box ticked above is dropped; the global keeps its default.
        QVERIFY(!gSauvegardeAuto);
        // The colour chosen stays; the frame is stored however the window closes.
        QCOMPARE(gCouleurDebit, 0x00FF00u);
        QCOMPARE(gPrefsHeight, 440);
        QCOMPARE(gPrefsWidth, Preferences::kLargeur);
        // Only the preview played.
        QCOMPARE(m_sons.joues, QStringList{"Tink.mp3"});
        // The next opening starts again from the settings.
        QCOMPARE(textes(ouvre()->ListCategories()), categories.mid(0, gNbCategories));
    }

    void hauteurStockee()
    {
        // Taller than the minimum, so the stored height is used as it is, and the lists, the tab
        // panel and the buttons grow or move with it.
        gPrefsHeight = 542;
        Preferences *p = ouvre();
        QCOMPARE(p->hauteur(), 542);
        QCOMPARE(p->ListTypes()->height(), 387);
        QCOMPARE(p->ListLibelles()->height(), 377);
        QCOMPARE(p->TabPanel1()->height(), 490);
        QCOMPARE(p->ButtonOK()->geometry(), QRect(578, 511, 71, 20));
        // Geometry inside the tab panel is relative to its page, so the page origin is added
        // before comparing with window coordinates.
        const QPoint o = p->TabPanel1()->origine();
        QCOMPARE(p->EditTypes()->geometry().translated(o), QRect(160, 439, 147, 22));
        QCOMPARE(p->ListLibelles()->geometry().topLeft() + o, QPoint(22, 56));
        QCOMPARE(p->CbDateJour()->geometry().translated(o).top(), 323); // the Divers page stays
        p->close();
        // Closing stores the height unchanged.
        QCOMPARE(gPrefsHeight, 542);
    }

    // A height stored on a taller screen: the window, OK and Annuler stay on
    // this one; never below the designed height.
    void hauteurBorneeALEcran_data()
    {
        // Heights stored from another screen: two taller than this screen, one under the minimum.
        QTest::addColumn<int>("stockee");
        QTest::newRow("taller than the screen") << 2000;
        QTest::newRow("far taller") << 32000;
        QTest::newRow("below the least") << 300;
    }
    void hauteurBorneeALEcran()
    {
        QFETCH(int, stockee);
        QScreen *ecran = QGuiApplication::primaryScreen();
        QVERIFY(ecran);
        const QRect zone = ecran->availableGeometry();
        // The frame is placed just inside the available area, so only the height decides whether
        // the window fits.
        gPrefsTop = zone.top() + 50;
        gPrefsLeft = zone.left() + 10;
        gPrefsHeight = stockee;
        Preferences *p = ouvre();
        // Whatever was stored, the height never drops below kHauteurMin.
        QVERIFY(p->hauteur() >= Preferences::kHauteurMin);
        if (stockee < Preferences::kHauteurMin) {
            QCOMPARE(p->hauteur(), Preferences::kHauteurMin);
        } else {
            QVERIFY(p->hauteur() < stockee);
            // The failure message prints the window's frame to show how far it overflowed.
            QVERIFY2(zone.contains(p->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                .arg(p->geometry().x()).arg(p->geometry().y()).arg(p->geometry().width()).arg(p->geometry().height())));
            for (QPushButton *b : {p->ButtonOK(), p->ButtonAnnuler()})
                QVERIFY(zone.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())));
            // The screen's height is used, not given away.
            QVERIFY(p->hauteur() > zone.height() - 100);
        }
        // The clamped height, not the stored one, is what closing writes back.
        const int h = p->hauteur();
        p->close();
        QCOMPARE(gPrefsHeight, h);
    }

    // The frame has a title and a minimise box, no close box and no zoom box;
    // a close box drawn by the window manager all the same closes nothing.
    void cadreSansFermeture()
    {
        Preferences *p = ouvre();
        // The flags keep the minimise hint and have neither the close hint nor the maximise hint.
        const Qt::WindowFlags f = p->windowFlags();
        QVERIFY(f & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(f & (Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(QTest::qWaitForWindowExposed(p));
        // As the window manager asks: to the platform window, from outside.
        QCloseEvent demande;
        // The event is sent to the QWindow rather than the widget, as a window manager's request
        // would arrive, and the window must refuse it.
        QCoreApplication::sendEvent(p->windowHandle(), &demande);
        QVERIFY(!demande.isAccepted());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(Preferences::existe());
        QVERIFY(p->isVisible());
        // Annuler remains the way out; its deletion is deferred, hence the flush.
        p->ButtonAnnuler_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Preferences::existe());
    }

    // This window works for no account: the account's page set-up and budget
    // are off while it is in front; Fermer closes it.
    void menuSansCompte()
    {
        Preferences *p = ouvre();
        // Menus are refreshed with the preferences window in front before the account-only items
        // are checked.
        Menu::metAJour(p);
        QVERIFY(!Menu::item(QStringLiteral("FilePrintSetup"))->isEnabled());
        QVERIFY(!Menu::item(QStringLiteral("CalculBudget"))->isEnabled());
        // Fermer chosen for this window must be handled and close it.
        QVERIFY(Menu::choisit(QStringLiteral("FileFermer"), p));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Preferences::existe());
    }

    // The settings are written at quit before the windows still open close:
    // the frame of an open window is already in them.
    void cadreSuiviFenetreOuverte()
    {
        Preferences *p = ouvre();
        // Moving the open window updates gPrefsLeft and gPrefsTop without closing it; QTRY waits
        // for the move to come through the event loop.
        p->setGeometry(QRect(QPoint(61, 72), p->geometry().size()));
        QTRY_COMPARE(gPrefsLeft, 61);
        QCOMPARE(gPrefsTop, 72);
        // The height is still the 440 the window opened with after init() reset the settings.
        QCOMPARE(gPrefsHeight, 440);
    }

    // A frame stored outside the screen opens where it can be seen.
    void cadreHorsEcran()
    {
        QScreen *ecran = QGuiApplication::primaryScreen();
        QVERIFY(ecran);
        const QRect zone = ecran->availableGeometry();
        // Left is beyond the right edge and top is above the area, so both coordinates must be
        // brought back.
        gPrefsLeft = zone.right() + 500;
        gPrefsTop = zone.top() - 300;
        Preferences *p = ouvre();
        QVERIFY(zone.contains(p->geometry().topLeft()));
        QVERIFY(p->geometry().left() >= zone.left());
        // The right edge fits unless the window is wider than the area, in which case it must
        // start at the left edge.
        QVERIFY(p->geometry().right() <= zone.right() || p->geometry().left() == zone.left());
    }

    // --- Natures and categories -----------------------------------------------------------

    // After "Creer" no row is left selected nor framed as the current one,
    // and a text of millions of letters is laid out only as far as a cell
    // can show it.
    void creerNeLaissePasDeLigneCourante_data()
    {
        QTest::addColumn<QString>("liste");
        QTest::newRow("natures") << QStringLiteral("ListTypes");
        QTest::newRow("categories") << QStringLiteral("ListCategories");
        QTest::newRow("libelles") << QStringLiteral("ListLibelles");
    }

    void creerNeLaissePasDeLigneCourante()
    {
        QFETCH(QString, liste);
        Preferences *p = ouvre();
        // Looked up by the object name given in the data row.
        auto *l = p->findChild<ListePreferences *>(liste);
        QVERIFY(l);
        QVERIFY(l->nbLignes() > 0);
        const QRect cellule = l->visualRect(l->model()->index(0, 0));
        // A real click both selects row 0 and makes it current, which is the state Creer has to
        // clear.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, cellule.center());
        QCOMPARE(l->lignesSelectionnees(), QList<int>{0});
        QVERIFY(l->currentIndex().isValid());

        // As long as a field takes.
        const QString long_(p->EditTypes()->maxLength(), QLatin1Char('m'));
        if (liste == QLatin1String("ListTypes")) {
            p->EditTypes()->setText(long_);
            p->ButTypeNew_Action();
        } else if (liste == QLatin1String("ListCategories")) {
            p->EditCategories()->setText(long_);
            p->ButCatNew_Action();
        } else {
            p->EditLibelles()->setText(long_);
            p->ButLibNew_Action();
        }
        QVERIFY(l->lignesSelectionnees().isEmpty());
        QVERIFY(!l->currentIndex().isValid());

        const int derniere = l->nbLignes() - 1;
        // The cell keeps every character of the long text.
        QCOMPARE(l->cellule(derniere, 0).size(), long_.size()); // stored whole
        const QModelIndex i = l->model()->index(derniere, 0);
        QStyleOptionViewItem o;
        o.initFrom(l);
        // The delegate's size hint stays under 20000, so the long cell is not laid out at full
        // width.
        QVERIFY(l->itemDelegateForIndex(i)->sizeHint(o, i).width() < 20000);
    }

    void naturesProtegees()
    {
        // Four natures, with Cheque first and Virt. Auto last, so each protection can be tried.
        gNatures = QStringList{"Cheque", "Carte", "Virement", "Virt. Auto"};
        gNbNatures = 4;
        Preferences *p = ouvre();
        ListePreferences *l = p->ListTypes();

        // Delete with Cheque among the rows: it stays, with one message.
        l->selectionneLignes({0, 1, 2});
        // Several rows selected: only Delete is enabled.
        QCOMPARE(etat(p->ButTypeNew(), p->ButTypeModif(), p->ButTypeDel()), (Boutons{false, false, true}));
        // Rows 0 to 2 are Cheque, Carte and Virement. Carte and Virement go, Cheque stays, and
        // kErreur13 is shown once for the whole deletion.
        p->ButTypeDel_Action();
        QCOMPARE(textes(l), QStringList({"Cheque", "Virt. Auto"}));
        QCOMPARE(Interaction::erreursAffichees(), QStringList{kErreur13});
        QVERIFY(l->lignesSelectionnees().isEmpty());
        QCOMPARE(etat(p->ButTypeNew(), p->ButTypeModif(), p->ButTypeDel()), (Boutons{false, false, false}));

        // Modify on Cheque: refused, and the row, field and selection stay.
        l->selectionneLignes({0});
        p->EditTypes()->setText(QStringLiteral("Cheques"));
        // Renaming Cheque is refused with kErreur14, and the row, the field text and the selection
        // stay as they were.
        p->ButTypeModif_Action();
        QCOMPARE(Interaction::erreursAffichees().last(), kErreur14);
        QCOMPARE(textes(l), QStringList({"Cheque", "Virt. Auto"}));
        QCOMPARE(p->EditTypes()->text(), QStringLiteral("Cheques"));
        QCOMPARE(l->lignesSelectionnees(), QList<int>{0});

        // The automatic transfer may be renamed, and then deleted.
        l->selectionneLignes({1});
        // Virt. Auto is not protected: it can be renamed, and its new name deleted.
        p->EditTypes()->setText(QStringLiteral("Prelevement"));
        p->ButTypeModif_Action();
        QCOMPARE(textes(l), QStringList({"Cheque", "Prelevement"}));
        l->selectionneLignes({1});
        p->ButTypeDel_Action();
        QCOMPARE(textes(l), QStringList{"Cheque"});

        // A cheque typed in capitals is protected too; a duplicate is allowed.
        p->EditTypes()->setText(QStringLiteral("CHEQUE"));
        p->ButTypeNew_Action();
        QCOMPARE(textes(l), QStringList({"Cheque", "CHEQUE"}));
        l->selectionneLignes({1});
        // Only the errors raised from here on are compared.
        const int avant = int(Interaction::erreursAffichees().size());
        p->ButTypeModif_Action();
        p->ButTypeDel_Action();
        QCOMPARE(Interaction::erreursAffichees().mid(avant), QStringList({kErreur14, kErreur13}));
        QCOMPARE(textes(l), QStringList({"Cheque", "CHEQUE"}));
        // Hides the error window that the refusals showed.
        ErreurWindow::instance()->hide();
    }

    void boutonsSuiventSelectionEtTexte()
    {
        Preferences *p = ouvre();
        p->TabPanel1()->setCurrentIndex(1);
        ListePreferences *l = p->ListCategories();
        const QStringList avant = textes(l);
        // One selected row copies its text into the field and enables all three buttons.
        l->selectionneLignes({1});
        QCOMPARE(p->EditCategories()->text(), avant.at(1));
        QCOMPARE(etat(p->ButCatNew(), p->ButCatModif(), p->ButCatDel()), (Boutons{true, true, true}));

        // Two rows: the field empties, only Delete; typing enables New, which
        // appends and leaves both rows selected.
        l->selectionneLignes({1, 2});
        QVERIFY(p->EditCategories()->text().isEmpty());
        QCOMPARE(etat(p->ButCatNew(), p->ButCatModif(), p->ButCatDel()), (Boutons{false, false, true}));
        // Real typing fires the field's change handling, which direct setText calls elsewhere in
        // this test do not need.
        QTest::keyClicks(p->EditCategories(), QStringLiteral("Sante"));
        QVERIFY(p->ButCatNew()->isEnabled());
        QTest::mouseClick(p->ButCatNew(), Qt::LeftButton);
        QCOMPARE(textes(l), avant + QStringList{"Sante"});
        QVERIFY(l->lignesSelectionnees().isEmpty()); // see creerNeGardeAucuneLigne
        QVERIFY(!p->ButCatNew()->isEnabled());
        p->ButCatNew_Action(); // empty field: nothing
        QCOMPARE(l->nbLignes(), avant.size() + 1);

        // Modify: the row takes the field, then nothing is selected.
        l->selectionneLignes({0});
        // The tab becomes a space in the cell, since stored lines use tabs to separate their
        // fields.
        p->EditCategories()->setText(QStringLiteral("Loyer\tcharges"));
        p->ButCatModif_Action();
        QCOMPARE(l->cellule(0, 0), QStringLiteral("Loyer charges"));
        QVERIFY(p->EditCategories()->text().isEmpty());
        QVERIFY(l->lignesSelectionnees().isEmpty());
        QCOMPARE(etat(p->ButCatNew(), p->ButCatModif(), p->ButCatDel()), (Boutons{false, false, false}));
        // Modify with nothing selected changes nothing.
        p->EditCategories()->setText(QStringLiteral("X"));
        p->ButCatModif_Action();
        QCOMPARE(l->cellule(0, 0), QStringLiteral("Loyer charges"));
    }

    // After Creer nothing stays picked: Modify would otherwise write the
    // emptied fields into the row picked before.
    void creerNeGardeAucuneLigne_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("natures") << 0;
        QTest::newRow("categories") << 1;
        QTest::newRow("templates") << 2;
    }
    void creerNeGardeAucuneLigne()
    {
        QFETCH(int, page);
        Preferences *p = ouvre();
        p->TabPanel1()->setCurrentIndex(page);
        // Picks the list, field and buttons of the page under test.
        ListePreferences *l = page == 0 ? p->ListTypes() : page == 1 ? p->ListCategories() : p->ListLibelles();
        QLineEdit *champ = page == 0 ? p->EditTypes() : page == 1 ? p->EditCategories() : p->EditLibelles();
        QPushButton *nouveau = page == 0 ? p->ButTypeNew() : page == 1 ? p->ButCatNew() : p->ButLibNew();
        QPushButton *modif = page == 0 ? p->ButTypeModif() : page == 1 ? p->ButCatModif() : p->ButLibModif();
        QPushButton *suppr = page == 0 ? p->ButTypeDel() : page == 1 ? p->ButCatDel() : p->ButLibDel();
        // Every row is kept from before Creer, to check that neither Return nor Modify changes any
        // of them afterwards.
        QList<QStringList> avant;
        for (int r = 0; r < l->nbLignes(); ++r)
            avant << l->ligne(r);
        l->selectionneLignes({1});
        QVERIFY(modif->isEnabled());
        // The field's text is replaced by "Nouveau" while row 1 is still selected.
        champ->selectAll();
        QTest::keyClicks(champ, QStringLiteral("Nouveau"));
        QTest::mouseClick(nouveau, Qt::LeftButton);
        QCOMPARE(l->nbLignes(), avant.size() + 1);
        QCOMPARE(l->cellule(l->nbLignes() - 1, 0), QStringLiteral("Nouveau"));
        QVERIFY(l->lignesSelectionnees().isEmpty());
        QCOMPARE(etat(nouveau, modif, suppr), (Boutons{false, false, false}));
        // Return in the emptied field presses the disabled Modify: nothing.
        QTest::keyClick(champ, Qt::Key_Return);
        // A disabled button emits nothing on click(), so this is a second check that Modify cannot
        // act.
        modif->click();
        for (int r = 0; r < avant.size(); ++r)
            QCOMPARE(l->ligne(r), avant.at(r));
        QCOMPARE(l->nbLignes(), avant.size() + 1);
        // Picking a row enables Modify again.
        l->selectionneLignes({0});
        QVERIFY(modif->isEnabled());
    }

    void categorieOfferteApresChangementDOnglet()
    {
        const QStringList categories = gCategories;
        Preferences *p = ouvre();
        p->EditCategories()->setText(QStringLiteral("Jardinage"));
        p->ButCatNew_Action();
        // A new category reaches the templates' category popup only when the page changes, not at
        // once.
        QVERIFY(!rangs(p->MenuCategories()).contains(QStringLiteral("Jardinage")));
        p->TabPanel1()->setCurrentIndex(2);
        QCOMPARE(rangs(p->MenuCategories()).first(), QStringLiteral(" "));
        QCOMPARE(rangs(p->MenuCategories()).last(), QStringLiteral("Jardinage"));
        QCOMPARE(p->MenuCategories()->currentIndex(), -1);
        // Annuler discards the new category, leaving gCategories as it was.
        p->ButtonAnnuler_Action();
        QCOMPARE(gCategories, categories);
    }

    // --- Libellé templates ---------------------------------------------------------------

    void selectionDUnModele_data()
    {
        QTest::addColumn<QString>("modele");
        QTest::addColumn<QString>("categorie");
        QTest::addColumn<QString>("nature");
        // Rows: an exact match, the same names in another case, a category and nature in neither
        // list, and a template with no tab. Unmatched popups show the blank entry.
        QTest::newRow("known") << "Essence\tVoiture\tCarte\t45.00\t " << "Voiture" << "Carte";
        QTest::newRow("case differs") << "Essence\tvoiture\tcarte\t \t " << "Voiture" << "Carte";
        QTest::newRow("gone") << "Essence\tBateau\tTroc\t \t " << " " << " ";
        QTest::newRow("no tab") << "Essence" << " " << " ";
    }
    void selectionDUnModele()
    {
        QFETCH(QString, modele);
        QFETCH(QString, categorie);
        QFETCH(QString, nature);
        // Two categories differ only in case, so the test can check which one gets chosen.
        gCategories = QStringList{"Loyer", "Voiture", "VOITURE"};
        gNbCategories = 3;
        gLibelles = QStringList{modele};
        gNbLibelles = 1;
        Preferences *p = ouvre();
        p->TabPanel1()->setCurrentIndex(2);
        p->ListLibelles()->selectionneLignes({0});
        QCOMPARE(p->EditLibelles()->text(), QStringLiteral("Essence"));
        QCOMPARE(p->MenuCategories()->currentText(), categorie);
        QCOMPARE(p->MenuTypes()->currentText(), nature);
        if (categorie == QLatin1String("Voiture"))
            QCOMPARE(p->MenuCategories()->currentIndex(), 2); // the first of the two
        // The debit field shows the list cell unchanged.
        QCOMPARE(p->EditDebit()->text(), p->ListLibelles()->cellule(0, 3));
        QCOMPARE(etat(p->ButLibNew(), p->ButLibModif(), p->ButLibDel()), (Boutons{true, true, true}));
    }

    void nouveauModele_data()
    {
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("celluleDebit");
        QTest::addColumn<QString>("celluleCredit");
        QTest::addColumn<int>("bips");
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QString>("rouvert"); // the debit shown at the next opening
        // Columns: typed debit and credit, the cells shown, the beeps heard, the stored debit and
        // credit, and the debit shown at the next opening. Unreadable text beeps; "abc" is shown
        // blank, while "12x" and "1,2,3" keep their text in the cell but are stored as read, 12.00
        // and 1.20.
        QTest::newRow("comma") << "12,5" << "" << "12,5" << " " << 0 << "12.50\t " << "12,50";
        QTest::newRow("point before cents") << "12.50" << "0" << "12,50" << " " << 0 << "12.50\t " << "12,50";
        QTest::newRow("space") << " " << "3" << " " << "3" << 0 << " \t3.00" << " ";
        QTest::newRow("letters read as 0") << "abc" << "" << " " << " " << 1 << " \t " << " ";
        QTest::newRow("two refused") << "12x" << "1,2,3" << "12x" << "1,2,3" << 2 << "12.00\t1.20" << "12,00";
        // Under the US locale the comma in "1,234.5" groups thousands; the cell drops it, and
        // reopening shows the amount grouped again.
        QTest::newRow("point locale") << "1,234.5" << "" << "1234.5" << " " << 0 << "1234.50\t " << "1,234.50";
    }
    void nouveauModele()
    {
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QString, celluleDebit);
        QFETCH(QString, celluleCredit);
        QFETCH(int, bips);
        QFETCH(QString, stocke);
        QFETCH(QString, rouvert);
        // Only this row switches the locale; cleanup() puts French back.
        if (QByteArray(QTest::currentDataTag()) == "point locale")
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        Preferences *p = ouvre();
        p->TabPanel1()->setCurrentIndex(2);
        const int n = p->ListLibelles()->nbLignes();
        // Index 0 of each popup is the blank, so category index 1 is gCategories.at(0) and nature
        // index 4 is gNatures.at(3).
        p->MenuCategories()->setCurrentIndex(1);
        p->MenuTypes()->setCurrentIndex(4);
        p->EditLibelles()->setText(QStringLiteral("Pharmacie"));
        p->EditDebit()->setText(debit);
        p->EditCredit()->setText(credit);
        p->ButLibNew_Action();
        QCOMPARE(m_bips, bips);
        QCOMPARE(p->ListLibelles()->nbLignes(), n + 1);
        QCOMPARE(p->ListLibelles()->ligne(n),
                 QStringList({"Pharmacie", gCategories.at(0), gNatures.at(3), celluleDebit, celluleCredit}));
        QVERIFY(p->EditLibelles()->text().isEmpty() && p->EditDebit()->text().isEmpty());
        QCOMPARE(p->MenuCategories()->currentIndex(), -1);
        QCOMPARE(p->MenuTypes()->currentIndex(), -1);
        // OK writes the templates back in storage form: point decimals with two places, and a
        // space for an empty amount.
        p->ButtonOK_Action();
        QCOMPARE(gNbLibelles, n + 1);
        QCOMPARE(gLibelles.at(n),
                 QStringLiteral("Pharmacie\t%1\t%2\t%3").arg(gCategories.at(0), gNatures.at(3), stocke));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The reopened window formats the stored amount for the current locale.
        QCOMPARE(ouvre()->ListLibelles()->cellule(n, 3), rouvert);
    }

    // Every template amount shows whole in the list, sign first, whatever
    // its length: the ceiling either way, and what an older settings file
    // holds beyond it.
    void montantsDesModelesEntiers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("comma") << "fr_FR";
        QTest::newRow("point") << "en_US";
    }
    void montantsDesModelesEntiers()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        // The first template holds the ceiling on both sides, the second amounts beyond it, the
        // third a small amount.
        gLibelles = QStringList{QStringLiteral("Plafond\tLoyer\tCarte\t99999999.99\t-99999999.99"),
                                QStringLiteral("Ancien\tLoyer\tCarte\t123456789.00\t-92233720368547758.07"),
                                QStringLiteral("Petit\tLoyer\tCarte\t0.05\t ")};
        gNbLibelles = 3;
        Preferences *p = ouvre();
        p->TabPanel1()->setCurrentIndex(2);
        QVERIFY(QTest::qWaitForWindowExposed(p));
        // Rendering the viewport into ReleveTextes gives the texts drawn through textes() and the
        // ones drawn cut short through coupes().
        ReleveTextes releve;
        p->ListLibelles()->viewport()->render(&releve);
        const QString textes = releve.textes().join(QString());
        QVERIFY2(releve.coupes().isEmpty(), qPrintable(releve.coupes().join(QStringLiteral(" | "))));
        // No ellipsis character may appear, so no amount was elided.
        QVERIFY2(!textes.contains(QChar(0x2026)), qPrintable(textes));
        // Amounts in cents; each must appear whole in the drawn texts, formatted as
        // FormatMontantCentimes formats it.
        for (const qint64 c : {qint64(9999999999), qint64(-9999999999), qint64(12345678900),
                               qint64(-9223372036854775807), qint64(5)})
            QVERIFY2(textes.contains(FormatMontantCentimes(c)), qPrintable(FormatMontantCentimes(c) + " / " + textes));
        // The fields show a picked template's figures whole too.
        p->ListLibelles()->selectionneLignes({0});
        QVERIFY(montreToutLeTexte(p->EditDebit()));
        QVERIFY(montreToutLeTexte(p->EditCredit()));
        // A screenshot is saved only when TRESORIA_CAPTURES names a folder.
        if (!qEnvironmentVariableIsEmpty("TRESORIA_CAPTURES"))
            p->grab().save(qEnvironmentVariable("TRESORIA_CAPTURES") + QStringLiteral("/modeles-%1.png").arg(locale));
    }

    // A template amount beyond the entry window's ceiling is refused with
    // that window's message, by New and by Modify, with a click or Return:
    // the list and the fields stay as they were, and nothing else is
    // stored. The ceiling itself is taken.
    void montantDesModelesAuPlafond_data()
    {
        QTest::addColumn<bool>("modifier");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("stocke"); // empty: refused
        // An empty stocke means refused; otherwise it holds the stored debit and credit,
        // tab-separated.
        QTest::newRow("new, twenty digits") << false << "12345678901234567890" << "" << "";
        QTest::newRow("new, one cent over") << false << "" << "100000000" << "";
        QTest::newRow("new, grouped, negative") << false << "-100 000 000,00" << "" << "";
        QTest::newRow("new, refused text over") << false << "999999999x" << "" << "";
        QTest::newRow("new, ceiling") << false << "99 999 999,99" << "-99999999,99" << "99999999.99\t-99999999.99";
        QTest::newRow("modify, twenty digits") << true << "" << "12345678901234567890" << "";
        QTest::newRow("modify, ceiling") << true << "-99999999.99" << "" << "-99999999.99\t ";
        QTest::newRow("point locale, over") << false << "100,000,000.00" << "" << "";
        QTest::newRow("point locale, ceiling") << true << "" << "99,999,999.99" << " \t99999999.99";
    }
    void montantDesModelesAuPlafond()
    {
        QFETCH(bool, modifier);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QString, stocke);
        if (QByteArray(QTest::currentDataTag()).startsWith("point locale"))
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QStringList avant = gLibelles.mid(0, gNbLibelles);
        Preferences *p = ouvre();
        // The window must be active so the typed keys and Tab reach the fields.
        p->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(p));
        p->TabPanel1()->setCurrentIndex(2);
        ListePreferences *l = p->ListLibelles();
        const int n = l->nbLignes();
        QVERIFY(n > 0);
        const QStringList ligne0 = l->ligne(0);
        // Modify needs a selected row; New works without one.
        if (modifier)
            l->selectionneLignes({0});
        p->EditLibelles()->setText(QStringLiteral("Epargne"));
        p->EditDebit()->clear();
        p->EditCredit()->clear();
        p->EditDebit()->setFocus();
        QTest::keyClicks(p->EditDebit(), debit);
        // Tab moves the focus to the credit field, which is checked before typing there.
        QTest::keyClick(p->EditDebit(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), p->EditCredit());
        QTest::keyClicks(p->EditCredit(), credit);
        const qsizetype erreurs = Interaction::erreursAffichees().size();
        if (modifier) {
            // Return in the credit field presses Modify.
            QTest::keyClick(p->EditCredit(), Qt::Key_Return);
        } else {
            QVERIFY(p->ButLibNew()->isEnabled());
            QTest::mouseClick(p->ButLibNew(), Qt::LeftButton);
        }
        // Refused: one kTropGrand message, list and fields unchanged, and after OK nothing named
        // Epargne in the settings.
        if (stocke.isEmpty()) {
            QCOMPARE(Interaction::erreursAffichees().mid(erreurs), QStringList{kTropGrand});
            QCOMPARE(l->nbLignes(), n);
            QCOMPARE(l->ligne(0), ligne0);
            QCOMPARE(p->EditDebit()->text(), debit);
            QCOMPARE(p->EditCredit()->text(), credit);
            QCOMPARE(p->EditLibelles()->text(), QStringLiteral("Epargne"));
            ErreurWindow::instance()->hide();
            p->ButtonOK_Action();
            QCOMPARE(gLibelles.size(), avant.size());
            QVERIFY(!gLibelles.join(QLatin1Char('\n')).contains(QStringLiteral("Epargne")));
            return;
        }
        QCOMPARE(Interaction::erreursAffichees().size(), erreurs);
        QCOMPARE(m_bips, 0);
        // New appends at row n, while Modify rewrites row 0.
        const int r = modifier ? 0 : n;
        QCOMPARE(l->nbLignes(), modifier ? n : n + 1);
        QCOMPARE(l->cellule(r, 0), QStringLiteral("Epargne"));
        p->ButtonOK_Action();
        // section from index 3 keeps everything from the fourth field on, which is the debit and
        // the credit.
        QCOMPARE(gLibelles.at(r).section(QLatin1Char('\t'), 3), stocke);
    }

    void nouveauModeleSansPopupChoisi()
    {
        Preferences *p = ouvre();
        p->TabPanel1()->setCurrentIndex(2);
        // Focus on an amount enables New even with no libellé; New then adds nothing.
        p->EditDebit_GotFocus();
        QVERIFY(p->ButLibNew()->isEnabled());
        // Counted after the empty New above, which must leave it unchanged.
        const int n = p->ListLibelles()->nbLignes();
        p->ButLibNew_Action();
        QCOMPARE(p->ListLibelles()->nbLignes(), n);
        // Right after a change of page the popups have no row: empty fields.
        p->EditLibelles()->setText(QStringLiteral("Cadeau"));
        p->ButLibNew_Action();
        // The category and nature come out as empty strings, not the blank entry, while the
        // amounts show a space.
        QCOMPARE(p->ListLibelles()->ligne(n), QStringList({"Cadeau", "", "", " ", " "}));
    }

    void modifierEtSupprimerDesModeles()
    {
        Preferences *p = ouvre();
        p->TabPanel1()->setCurrentIndex(2);
        ListePreferences *l = p->ListLibelles();
        const int n = l->nbLignes();
        l->selectionneLignes({0});
        p->EditLibelles()->setText(QStringLiteral("Courses"));
        // The grouping space is dropped: "1 234,5" is shown as "1234,5".
        p->EditDebit()->setText(QStringLiteral("1 234,5"));
        // Index 0 is the blank nature, shown as a space.
        p->MenuTypes()->setCurrentIndex(0);
        p->ButLibModif_Action();
        QCOMPARE(l->cellule(0, 0), QStringLiteral("Courses"));
        QCOMPARE(l->cellule(0, 2), QStringLiteral(" "));
        QCOMPARE(l->cellule(0, 3), QStringLiteral("1234,5"));
        QVERIFY(l->lignesSelectionnees().isEmpty());
        QVERIFY(p->EditLibelles()->text().isEmpty() && p->EditDebit()->text().isEmpty());
        // After Modify the category popup rests on its blank entry, unlike after New or Delete,
        // where it has none.
        QCOMPARE(p->MenuCategories()->currentIndex(), 0);
        QCOMPARE(etat(p->ButLibNew(), p->ButLibModif(), p->ButLibDel()), (Boutons{false, false, false}));

        // Rows 0 and 2 are deleted, so row 1 moves to the top.
        l->selectionneLignes({0, 2});
        QCOMPARE(etat(p->ButLibNew(), p->ButLibModif(), p->ButLibDel()), (Boutons{false, false, true}));
        const QStringList gardee = l->ligne(1);
        p->ButLibDel_Action();
        QCOMPARE(l->nbLignes(), n - 2);
        QCOMPARE(l->ligne(0), gardee);
        QCOMPARE(p->MenuTypes()->currentIndex(), -1);
        QCOMPARE(etat(p->ButLibNew(), p->ButLibModif(), p->ButLibDel()), (Boutons{false, false, false}));

        // Emptied, the list is stored with a count of 0.
        QList<int> toutes;
        for (int r = 0; r < l->nbLignes(); ++r)
            toutes << r;
        l->selectionneLignes(toutes);
        p->ButLibDel_Action();
        p->ButtonOK_Action();
        QCOMPARE(gNbLibelles, 0);
    }

    // --- Colours and sounds ---------------------------------------------------------------

    void couleurs_data()
    {
        QTest::addColumn<QString>("rectangle");
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<quint32>("couleur");
        QTest::newRow("credit chosen") << "RectCredit" << "#ff8000" << 0xFF8000u;
        QTest::newRow("debit chosen") << "RectDebit" << "#102030" << 0x102030u;
        QTest::newRow("even chosen") << "RectPaires" << "#eeeeee" << 0xEEEEEEu;
        QTest::newRow("ticked chosen") << "RectPointees" << "#00ff00" << 0x00FF00u;
        // An empty reply cancels the dialog; both the rectangle and its setting keep the colour
        // they started with.
        QTest::newRow("ticked cancelled") << "RectPointees" << "" << 0xFFFFFFu;
    }
    void couleurs()
    {
        QFETCH(QString, rectangle);
        QFETCH(QString, reponse);
        QFETCH(quint32, couleur);
        Preferences *p = ouvre();
        p->TabPanel1()->setCurrentIndex(3);
        auto *r = p->findChild<RectangleCouleur *>(rectangle);
        QVERIFY(r);
        Interaction::pousseReponse(reponse);
        // A press opens the colour dialog, which takes the queued reply.
        QTest::mousePress(r, Qt::LeftButton);
        // The reply must have been used up by the dialog.
        QVERIFY(!Interaction::reponseEnAttente());
        QCOMPARE(r->couleur(), couleur);
        // Picks the global that matches the rectangle; the chosen colour is written to it at once.
        const quint32 reglage = rectangle == QLatin1String("RectCredit")  ? gCouleurCredit
                                : rectangle == QLatin1String("RectDebit") ? gCouleurDebit
                                : rectangle == QLatin1String("RectPaires") ? gCouleurPaires
                                                                           : gCouleurPointees;
        QCOMPARE(reglage, couleur);
        Interaction::pousseReponse(QString());
        // A cancelled choice makes the handler return false.
        QVERIFY(!p->RectCredit_MouseDown());
    }

    // The lists of the other open windows read the colours when they draw:
    // a chosen colour, and OK, must make them draw again, viewports included.
    void listesOuvertesRedessinees()
    {
        // An unrelated window with a tree view, whose viewport paints are counted.
        QMainWindow compte;
        auto *liste = new QTreeView;
        QStandardItemModel modele(3, 2);
        liste->setModel(&modele);
        compte.setCentralWidget(liste);
        compte.show();
        QVERIFY(QTest::qWaitForWindowExposed(&compte));
        CompteurPeintures peintures;
        liste->viewport()->installEventFilter(&peintures);

        Preferences *p = ouvre();
        // Lets the paints from the opening go through before counting starts.
        QCoreApplication::processEvents();
        peintures.n = 0;
        Interaction::pousseReponse(QStringLiteral("#ffff80"));
        p->RectPaires_MouseDown();
        // QTRY waits for the repaint to come through the event loop.
        QTRY_VERIFY(peintures.n > 0);

        peintures.n = 0;
        p->ButtonOK_Action();
        QTRY_VERIFY(peintures.n > 0);
    }

    void apercuDesSons()
    {
        Preferences *p = ouvre();
        // Index 14 plays Tink, index 0 plays nothing, and index 1 plays Basso.
        p->Son(4)->setCurrentIndex(14);
        p->Son(4)->setCurrentIndex(0);
        p->Son(5)->setCurrentIndex(1);
        QCOMPARE(m_sons.joues, QStringList({"Tink.mp3", "Basso.mp3"}));
        // Previews leave gSons alone until OK.
        QCOMPARE(gSons.at(4), QStringLiteral("---"));
    }

    void sonDeDemarrage()
    {
        // The test needs the Pop.mp3 resource on disk.
        const QString mp3 = Ressources::dossier() + QStringLiteral("/Pop.mp3");
        QVERIFY(QFileInfo::exists(mp3));
        gSons[6] = QStringLiteral("/ancien.mp3");
        Preferences *p = ouvre();
        p->TabPanel1()->setCurrentIndex(4);

        // Queued reply for the file dialog that PushButton1 opens; its question text is checked
        // below.
        Interaction::pousseReponse(mp3);
        QTest::mouseClick(p->PushButton1(), Qt::LeftButton);
        QCOMPARE(p->efMusiqueIntro()->text(), mp3);
        QCOMPARE(m_sons.joues, QStringList{"Pop.mp3"});
        QCOMPARE(Interaction::questionsPosees(), QStringList{"Selectionnez le fichier .mp3 a jouer"});

        // Not a sound: the path is kept, nothing plays.
        const QString image = Ressources::dossier() + QStringLiteral("/poignee.jpg");
        Interaction::pousseReponse(image);
        p->PushButton1_Action();
        QCOMPARE(p->efMusiqueIntro()->text(), image);
        QCOMPARE(m_sons.joues.size(), 1);

        // Cancelled: no start-up sound any more, once OK is pressed.
        Interaction::pousseReponse(QString());
        p->PushButton1_Action();
        QVERIFY(p->efMusiqueIntro()->text().isEmpty());
        // Cancelling empties only the field; gSons keeps the old path until OK.
        QCOMPARE(gSons.at(6), QStringLiteral("/ancien.mp3"));
        p->ButtonOK_Action();
        QVERIFY(gSons.at(6).isEmpty());
    }
};

// Creates the application the widgets need and runs every private slot in order.
QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
