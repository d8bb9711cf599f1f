/*
 * Tests for the shared menu layer: the fixed item table (names, captions, shortcuts, AutoEnable),
 * the bar built from it, the routing of a chosen item to a window's handler or the application's,
 * and the per-window enabling steps run by metAJour. Handlers and enabling steps are registered
 * against a window, or against nullptr for the application, and are kept by Menu between calls.
 * cleanup hands nullptr to Menu::retire after every test function. The later tests drive real
 * windows and key presses to check that shortcuts follow the active window, including from
 * floating tool windows bound to a window with sert.
 */
#include "menu.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QtTest>

class TestMenu : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void items_data();
    void items();
    void entreesEtOrdre();
    void roles();
    void routage();
    void activation();
    void barrePartagee();
    void raccourciSuitLaFenetre();
    void raccourciDepuisUneFenetreFlottante_data();
    void raccourciDepuisUneFenetreFlottante();
};

// QtTest calls this after every test function; it passes nullptr, the same window key the tests
// use for application-level registrations.
void TestMenu::cleanup()
{
    Menu::retire(nullptr);
}

// Rows follow the table order: a caption of "-" marks a separator and an empty caption a
// placeholder entry; the last column is the item's AutoEnable flag.
void TestMenu::items_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QKeySequence>("raccourci");
    QTest::addColumn<bool>("autoEnable");
    const QKeySequence aucun;
    // Qt::CTRL is the Command key on macOS, so these are the platform's usual shortcuts.
    auto c = [](Qt::Key k) { return QKeySequence(QKeyCombination(Qt::CTRL, k)); };
    QTest::newRow("FileNew") << "FileNew" << "Nouveau" << c(Qt::Key_N) << false;
    QTest::newRow("FileOuvrir") << "FileOuvrir" << "Ouvrir..." << c(Qt::Key_O) << false;
    QTest::newRow("FileFermer") << "FileFermer" << "Fermer" << c(Qt::Key_W) << true;
    QTest::newRow("UntitledSeparator") << "UntitledSeparator" << "-" << aucun << true;
    QTest::newRow("FileImport") << "FileImport" << "Importer..." << aucun << false;
    QTest::newRow("FileExporter") << "FileExporter" << "Exporter..." << aucun << false;
    QTest::newRow("FileSave") << "FileSave" << "Sauvegarder" << c(Qt::Key_S) << false;
    QTest::newRow("SaveAs") << "SaveAs" << "Sauvegarder Sous..." << aucun << false;
    QTest::newRow("UntitledItem1") << "UntitledItem1" << "-" << aucun << true;
    QTest::newRow("FilePrintSetup") << "FilePrintSetup" << "Format d'Impression..." << aucun << true;
    QTest::newRow("FilePrint") << "FilePrint" << "Imprimer..." << c(Qt::Key_P) << false;
    QTest::newRow("FilePrintSelect") << "FilePrintSelect" << "Imprimer la selection" << aucun << false;
    QTest::newRow("FileQuit") << "FileQuit" << "Quitter" << c(Qt::Key_Q) << true;
    QTest::newRow("UntitledMenu8") << "UntitledMenu8" << "" << aucun << true;
    QTest::newRow("EditUndo") << "EditUndo" << "Annuler" << c(Qt::Key_Z) << false;
    QTest::newRow("UntitledMenu4") << "UntitledMenu4" << "-" << aucun << false;
    QTest::newRow("EditCut") << "EditCut" << "Couper" << c(Qt::Key_X) << false;
    QTest::newRow("EditCopy") << "EditCopy" << "Copier" << c(Qt::Key_C) << false;
    QTest::newRow("EditPaste") << "EditPaste" << "Coller" << c(Qt::Key_V) << false;
    QTest::newRow("EditClear") << "EditClear" << "Effacer" << aucun << false;
    QTest::newRow("UntitledMenu3") << "UntitledMenu3" << "-" << aucun << false;
    QTest::newRow("EditionChercher") << "EditionChercher" << "Chercher..." << c(Qt::Key_F) << false;
    QTest::newRow("EditionChercherencore") << "EditionChercherencore" << "Chercher encore" << c(Qt::Key_G) << false;
    QTest::newRow("UntitledMenu7") << "UntitledMenu7" << "" << aucun << false;
    QTest::newRow("CalculSoldeBanque") << "CalculSoldeBanque" << "Solde Banque" << aucun << false;
    QTest::newRow("CalculSoldes") << "CalculSoldes" << "Solde Progressif" << aucun << false;
    QTest::newRow("UntitledMenu1") << "UntitledMenu1" << "-" << aucun << false;
    QTest::newRow("CalculBudget") << "CalculBudget" << "Budget" << aucun << true;
    QTest::newRow("CalculStatistiques") << "CalculStatistiques" << "Statistiques" << aucun << false;
    QTest::newRow("UntitledMenu6") << "UntitledMenu6" << "" << aucun << false;
    QTest::newRow("OpAutoMois") << "OpAutoMois" << "Operations Auto mensuelles" << aucun << false;
    QTest::newRow("OpAutoAnnee") << "OpAutoAnnee" << "Operations Auto Annuelles" << aucun << false;
    QTest::newRow("OptPrefs") << "OptPrefs" << "Preferences..." << aucun << false;
    QTest::newRow("UntitledMenu5") << "UntitledMenu5" << "" << aucun << false;
    QTest::newRow("apropostresoria") << "apropostresoria" << "A propos de Tresoria..." << aucun << false;
    QTest::newRow("UntitledMenu2") << "UntitledMenu2" << "" << aucun << false;
}

void TestMenu::items()
{
    QFETCH(QString, nom);
    QFETCH(QString, texte);
    QFETCH(QKeySequence, raccourci);
    QFETCH(bool, autoEnable);
    // Items are looked up by the name given as data, which must also be the action's objectName.
    QAction *a = Menu::item(nom);
    QVERIFY(a);
    QCOMPARE(a->objectName(), nom);
    // A separator has no caption to compare, only its separator flag.
    if (texte == QLatin1String("-"))
        QVERIFY(a->isSeparator());
    else
        QCOMPARE(a->text(), texte);
    QCOMPARE(a->shortcut(), raccourci);
    QCOMPARE(Menu::element(nom)->autoEnable, autoEnable);
    // With no window and no application step, AutoEnable alone decides.
    // (Qt keeps hidden actions, the placeholders, disabled.)
    Menu::metAJour(nullptr);
    if (a->isVisible())
        QCOMPARE(a->isEnabled(), autoEnable);
}

// Only elements of genre Entree are menu headings; the rest are items.
void TestMenu::entreesEtOrdre()
{
    QStringList entrees;
    for (const Menu::Element &e : Menu::description())
        if (e.genre == Menu::Entree)
            entrees << QString::fromLatin1(e.nom);
    QCOMPARE(entrees, QStringList({"Tresoria", "Fichier", "Edition", "Calcul", "Options", "UntitledMenu0"}));
    // 14 Fichier items, 10 Edition, 6 Calcul and 6 Options, the 36 rows of items_data.
    QCOMPARE(Menu::nomsDesItems().size(), 14 + 10 + 6 + 6);

    // The bar shows the four entries that have a text, items in table order.
    std::unique_ptr<QMenuBar> barre(Menu::construitBarre());
    QStringList titres;
    for (QAction *a : barre->actions())
        titres << a->text();
    QCOMPARE(titres, QStringList({"Fichier", "Edition", "Calcul", "Options"}));
    // Index 0 is Fichier because the titles above come in table order; in it FileNew is item 0 and
    // FileQuit item 12, with UntitledMenu8 last at 13.
    QMenu *fichier = barre->actions().at(0)->menu();
    QCOMPARE(fichier->actions().size(), 14);
    QCOMPARE(fichier->actions().first(), Menu::FileNew());
    QCOMPARE(fichier->actions().at(12), Menu::FileQuit());
    QMenu *options = barre->actions().at(3)->menu();
    // Options holds OpAutoMois, OpAutoAnnee, OptPrefs, UntitledMenu5, apropostresoria,
    // UntitledMenu2, so index 4 is the about item.
    QCOMPARE(options->actions().at(4), Menu::apropostresoria());
    QVERIFY(!Menu::item("UntitledMenu2")->isVisible()); // placeholders never shown
}

void TestMenu::roles()
{
    // These roles let Qt move About, Preferences and Quit into the application menu on macOS;
    // other items keep NoRole.
    QCOMPARE(Menu::apropostresoria()->menuRole(), QAction::AboutRole);
    QCOMPARE(Menu::OptPrefs()->menuRole(), QAction::PreferencesRole);
    QCOMPARE(Menu::FileQuit()->menuRole(), QAction::QuitRole);
    QCOMPARE(Menu::FileNew()->menuRole(), QAction::NoRole);
    // The named accessors return the very action found by name, not a copy.
    QCOMPARE(Menu::OpAutoMois(), Menu::item("OpAutoMois"));
    QCOMPARE(Menu::EditCopy(), Menu::item("EditCopy"));
    QCOMPARE(Menu::FilePrint(), Menu::item("FilePrint"));
    QCOMPARE(Menu::FileSave(), Menu::item("FileSave"));
    QCOMPARE(Menu::FileOuvrir(), Menu::item("FileOuvrir"));
    QCOMPARE(Menu::OpAutoAnnee(), Menu::item("OpAutoAnnee"));
    QVERIFY(!Menu::item("NoSuchItem"));
}

void TestMenu::routage()
{
    QStringList appels;
    // nullptr as the window registers an application-level handler.
    Menu::enregistre(nullptr, "FileNew", [&] { appels << "app FileNew"; });
    Menu::enregistre(nullptr, "FileSave", [&] { appels << "app FileSave"; });
    // This step enables FileNew and FileSave, both AutoEnable false, so they can run; EditUndo,
    // left disabled, shows a disabled item running nothing.
    Menu::enregistreActivation(nullptr, [] {
        Menu::FileNew()->setEnabled(true);
        Menu::FileSave()->setEnabled(true);
    });
    // compte is on the heap so it can be deleted partway through; autre has no handler of its own.
    auto *compte = new QMainWindow;
    QMainWindow autre;
    Menu::enregistre(compte, "FileSave", [&] { appels << "window FileSave"; });

    // The frontmost window's handler first, else the application's.
    QVERIFY(Menu::choisit("FileSave", compte));
    QVERIFY(Menu::choisit("FileSave", &autre));
    QVERIFY(Menu::choisit("FileNew", compte));
    // An item nobody handles: nothing happens.
    QVERIFY(!Menu::choisit("FileFermer", compte));
    // A disabled item runs nothing.
    QVERIFY(!Menu::choisit("EditUndo", compte));
    QCOMPARE(appels, QStringList({"window FileSave", "app FileSave", "app FileNew"}));

    // A window's registrations end with it.
    delete compte;
    appels.clear();
    QVERIFY(Menu::choisit("FileSave", nullptr));
    QCOMPARE(appels, QStringList({"app FileSave"}));
}

void TestMenu::activation()
{
    // The application step applies whatever window is in front; each window step adds to it.
    Menu::enregistreActivation(nullptr, [] { Menu::FileNew()->setEnabled(true); });
    QMainWindow liste;
    Menu::enregistreActivation(&liste, [] {
        Menu::FileSave()->setEnabled(true);
        Menu::OpAutoMois()->setEnabled(false);
    });
    QMainWindow compte;
    Menu::enregistreActivation(&compte, [] { Menu::OpAutoMois()->setEnabled(true); });

    // With liste in front: FileNew from the application step, FileSave and OpAutoMois from liste's
    // step, CalculBudget from AutoEnable, EditCopy left off.
    Menu::metAJour(&liste);
    QVERIFY(Menu::FileNew()->isEnabled());
    QVERIFY(Menu::FileSave()->isEnabled());
    QVERIFY(!Menu::OpAutoMois()->isEnabled());
    QVERIFY(Menu::item("CalculBudget")->isEnabled()); // AutoEnable
    QVERIFY(!Menu::EditCopy()->isEnabled());

    // Another window in front: the first one's enabling no longer holds.
    Menu::metAJour(&compte);
    QVERIFY(!Menu::FileSave()->isEnabled());
    QVERIFY(Menu::OpAutoMois()->isEnabled());
    QVERIFY(Menu::FileNew()->isEnabled());
}

void TestMenu::barrePartagee()
{
    QMainWindow a, b;
    // Each window gets its own bar object, but every bar shows the same QAction per item.
    QMenuBar *ba = Menu::installe(&a);
    QMenuBar *bb = Menu::installe(&b);
    QCOMPARE(a.menuBar(), ba);
    QVERIFY(ba != bb);
    // One action per item: a caption set for one window is seen in all.
    Menu::item("FileExporter")->setText("Exporter la selection");
    // Index 5 of Fichier is FileExporter, found through the menu's object name in the second
    // window's bar.
    QCOMPARE(bb->findChild<QMenu *>("Fichier")->actions().at(5)->text(), QStringLiteral("Exporter la selection"));
    Menu::item("FileExporter")->setText("Exporter...");
    // Widgets without QMainWindow get the bar in their layout.
    QWidget w;
    // A plain widget has no menuBar(), so the bar must land in its layout's menu bar slot.
    auto *l = new QVBoxLayout(&w);
    QMenuBar *bw = Menu::installe(&w);
    QCOMPARE(l->menuBar(), bw);
}

void TestMenu::raccourciSuitLaFenetre()
{
    int sauvegardes = 0;
    QMainWindow w;
    Menu::installe(&w);
    bool modifiable = false;
    Menu::enregistre(&w, "FileSave", [&] { ++sauvegardes; });
    // The step reads modifiable by reference, so the value at key-press time decides whether
    // Ctrl+S saves.
    Menu::enregistreActivation(&w, [&] { Menu::FileSave()->setEnabled(modifiable); });
    w.show();
    w.activateWindow();
    // Shortcuts reach only the active window, so the first key is sent once it is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(sauvegardes, 0);
    // The window's state changes; the shortcut follows at the next key.
    modifiable = true;
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(sauvegardes, 1);
}

void TestMenu::raccourciDepuisUneFenetreFlottante_data()
{
    QTest::addColumn<int>("touche");
    QTest::addColumn<bool>("enfant");  // floats above its window as its child
    QTest::addColumn<bool>("liee");    // names the window it works for
    QTest::addColumn<QStringList>("attendu");
    QTest::addColumn<bool>("fermee");  // the floating window closed
    QTest::addColumn<bool>("feuille"); // the window has a sheet open

    // Row traces: Ctrl+W fires no handler because compte's step never enables FileFermer, yet the
    // floating window still closes; Ctrl+P is enabled by no step; unbound, only the application's
    // Ctrl+N runs.
    const QStringList sauve{"compte FileSave"};
    QTest::newRow("Ctrl+S saves the account") << int(Qt::Key_S) << false << true << sauve << false << false;
    QTest::newRow("Ctrl+S, child of its window: once") << int(Qt::Key_S) << true << true << sauve << false << false;
    QTest::newRow("Ctrl+F searches the account") << int(Qt::Key_F) << false << true
                                                 << QStringList{"compte EditionChercher"} << false << false;
    QTest::newRow("Ctrl+N is the application's") << int(Qt::Key_N) << false << true
                                                 << QStringList{"app FileNew"} << false << false;
    QTest::newRow("Ctrl+W closes the floating window") << int(Qt::Key_W) << false << true
                                                       << QStringList() << true << false;
    QTest::newRow("Ctrl+W, child: not its window") << int(Qt::Key_W) << true << true << QStringList()
                                                   << true << false;
    QTest::newRow("Ctrl+P: nobody enables it") << int(Qt::Key_P) << false << true << QStringList()
                                               << false << false;
    QTest::newRow("bound to no window: Ctrl+S") << int(Qt::Key_S) << false << false << QStringList()
                                                << false << false;
    QTest::newRow("bound to no window: Ctrl+N") << int(Qt::Key_N) << false << false
                                                << QStringList{"app FileNew"} << false << false;
    // The window cannot be in front: neither can the floating window act for it.
    QTest::newRow("window under a sheet: Ctrl+S") << int(Qt::Key_S) << false << true << QStringList()
                                                 << false << true;
}

void TestMenu::raccourciDepuisUneFenetreFlottante()
{
    QFETCH(int, touche);
    QFETCH(bool, enfant);
    QFETCH(bool, liee);
    QFETCH(QStringList, attendu);
    QFETCH(bool, fermee);
    QFETCH(bool, feuille);

    QStringList appels;
    Menu::enregistre(nullptr, "FileNew", [&] { appels << "app FileNew"; });
    Menu::enregistreActivation(nullptr, [] { Menu::FileNew()->setEnabled(true); });
    QMainWindow compte;
    Menu::installe(&compte);
    // nom points to a string literal, so capturing the pointer by value stays valid for every
    // later call.
    for (const char *nom : {"FileSave", "EditionChercher", "FileFermer"})
        Menu::enregistre(&compte, nom, [&appels, nom] { appels << QStringLiteral("compte ") + nom; });
    Menu::enregistreActivation(&compte, [] {
        Menu::FileSave()->setEnabled(true);
        Menu::item("EditionChercher")->setEnabled(true);
    });
    compte.show();
    QVERIFY(QTest::qWaitForWindowExposed(&compte));

    // A window-modal dialog blocks compte only while shown, which is the sheet case.
    QDialog question(&compte);
    question.setWindowModality(Qt::WindowModal);
    if (feuille)
        question.show();

    // QPointer turns null once WA_DeleteOnClose deletes the widget, which the Ctrl+W rows check.
    QPointer<QWidget> flottante = new QWidget(enfant ? &compte : nullptr, Qt::Tool);
    flottante->setAttribute(Qt::WA_DeleteOnClose);
    // sert binds the floating window to compte, or to no window, and servie must read back the
    // same binding.
    Menu::sert(flottante, liee ? &compte : nullptr);
    QCOMPARE(Menu::servie(flottante), liee ? &compte : nullptr);
    flottante->show();
    flottante->activateWindow();
    // Not qWaitForWindowActive: a tool window counts as active while its
    // parent is.
    QTRY_COMPARE(QApplication::activeWindow(), flottante.data());

    QTest::keyClick(flottante, Qt::Key(touche), Qt::ControlModifier);
    // Each key must run exactly the expected handlers, once each, in order; a child tool window
    // must not trigger them twice.
    QCOMPARE(appels, attendu);
    if (fermee)
        QTRY_VERIFY(!flottante);
    else
        QVERIFY(flottante && flottante->isVisible());
    QVERIFY(compte.isVisible());
    // When the window already closed itself the pointer is null and this delete does nothing.
    delete flottante;
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
