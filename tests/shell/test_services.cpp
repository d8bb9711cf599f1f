#include "apropos.h"
#include "encre.h"
#include "enregistreur.h"
#include "erreurs.h"
#include "erreurwindow.h"
#include "feuilles.h"
#include "interaction.h"
#include "reglages.h"
#include "ressources.h"
#include "sons.h"
#include "texteaffiche.h"
#include "textecellule.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

class TestServices : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void joueSon_data();
    void joueSon();
    void sonAbsentResteMuet();
    void imageAbsenteRecherchee();
    void piggyBlancTransparent();
    void fichierSonDeDemarrage();
    void lecteurReel();

    void afficheErreur();
    void afficheErreurSilencieuse();
    void afficheErreurSurLEcran_data();
    void afficheErreurSurLEcran();
    void erreurRendLeClavier_data();
    void erreurRendLeClavier();
    void texteDeCellule_data();
    void texteDeCellule();
    void encreLisible_data();
    void encreLisible();

    void saveChangesSonneALaConstruction();
    void reponsesScriptees();
    void feuillePlacee_data();
    void feuillePlacee();
    void reponseRemiseAZero();
    void dialogueFichierAuFormatDuProgramme_data();
    void dialogueFichierAuFormatDuProgramme();
    void touches_data();
    void touches();

    void aproposSeFermeSeul();
    void aproposSeFermeAuClic();
    void aproposSansFond();

private:
    Enregistreur *m_sons = nullptr;
};

void TestServices::init()
{
    InitialiseReglages();
    gSons = QStringList{"---", "---", "---", "---", "---", "Basso", ""};
    Ressources::fixeDossier(QString());
    Interaction::videReponses();
    m_sons = new Enregistreur;
}

void TestServices::cleanup()
{
    delete m_sons;
    m_sons = nullptr;
    Interaction::videReponses();
    Ressources::fixeDossier(QString());
}

void TestServices::joueSon_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("attendu");
    QTest::newRow("Basso") << "Basso" << QStringList{"Basso.mp3"};
    QTest::newRow("lower case") << "basso" << QStringList{"Basso.mp3"};
    QTest::newRow("capitals") << "SUBMARINE" << QStringList{"Submarine.mp3"};
    QTest::newRow("Tink") << "Tink" << QStringList{"Tink.mp3"};
    QTest::newRow("silence") << "---" << QStringList{};
    QTest::newRow("blank in front") << " Basso" << QStringList{};
    QTest::newRow("file name") << "Basso.mp3" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("unknown") << "Gong" << QStringList{};
}

void TestServices::joueSon()
{
    QFETCH(QString, nom);
    QFETCH(QStringList, attendu);
    JoueSon(nom);
    QCOMPARE(m_sons->joues, attendu);
}

void TestServices::sonAbsentResteMuet()
{
    QTemporaryDir d;
    Ressources::fixeDossier(d.path());
    JoueSon("Blow");
    QVERIFY(m_sons->joues.isEmpty());
    // Put back while the program runs: still silent for the rest of the run.
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/../Resources/Blow.mp3",
                        d.filePath("Blow.mp3")));
    JoueSon("Blow");
    QVERIFY(m_sons->joues.isEmpty());
    // A file that is no mp3 does not open as a sound.
    QFile f(d.filePath("Tink.mp3"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a sound at all");
    f.close();
    JoueSon("Tink");
    QVERIFY(m_sons->joues.isEmpty());
    // Every one of the fourteen is there in the program's own resources.
    Ressources::fixeDossier(QString());
    for (const QString &n : Ressources::nomsDesSons())
        JoueSon(n);
    QCOMPARE(m_sons->joues.size(), 14);
}

void TestServices::imageAbsenteRecherchee()
{
    QTemporaryDir d;
    Ressources::fixeDossier(d.path());
    QVERIFY(Ressources::Piggy_small().isNull());
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/../Resources/Piggy_small.gif",
                        d.filePath("Piggy_small.gif")));
    QVERIFY(!Ressources::Piggy_small().isNull()); // looked for again at each use
    QFile::remove(d.filePath("Piggy_small.gif"));
    QVERIFY(!Ressources::Piggy_small().isNull()); // once loaded, kept

    // Without the icon the error sheet still shows its message.
    AfficheErreur(QStringLiteral("Sans icone"), nullptr);
    QCOMPARE(ErreurWindow::instance()->STerreur()->text(), QStringLiteral("Sans icone"));
    ErreurWindow::instance()->hide();
}

void TestServices::piggyBlancTransparent()
{
    const QImage piggy = Ressources::Piggy_small().toImage();
    QVERIFY(!piggy.isNull());
    QCOMPARE(piggy.pixelColor(0, 0).alpha(), 0); // white corner drawn as transparent
    const QImage info = Ressources::TRS_Info2().toImage();
    QCOMPARE(info.size(), QSize(400, 300));
    QCOMPARE(info.pixelColor(399, 299).alpha(), 255);
    QVERIFY(!Ressources::Papier_hell().isNull());
    QVERIFY(!Ressources::poignee().isNull());
}

void TestServices::fichierSonDeDemarrage()
{
    JoueFichierSon(QCoreApplication::applicationDirPath() + "/../Resources/Hero.mp3");
    JoueFichierSon(QString());
    JoueFichierSon(QStringLiteral("---"));
    JoueFichierSon(QStringLiteral("/no/such/file.mp3"));
    QCOMPARE(m_sons->joues, QStringList{"Hero.mp3"});
}

void TestServices::lecteurReel()
{
    // The program's own player, on a machine that may have no audio device:
    // it neither blocks nor crashes, whatever the file.
    LecteurMultimedia lecteur;
    // The media libraries come with the player's module, found beside the
    // programs (not linked to them).
    QVERIFY(lecteur.disponible());
    lecteur.joue(QCoreApplication::applicationDirPath() + "/../Resources/Pop.mp3");
    lecteur.joue(QCoreApplication::applicationDirPath() + "/../Resources/Pop.mp3");
    lecteur.joue(QCoreApplication::applicationDirPath() + "/../Resources/Glass.mp3");
    lecteur.joue(QStringLiteral("/no/such/sound.mp3"));
    QTest::qWait(300);
}

void TestServices::afficheErreur()
{
    QWidget fenetre;
    fenetre.resize(600, 400);
    fenetre.show();
    AfficheErreur(Erreurs::erreur02(), &fenetre);
    QCOMPARE(m_sons->joues, QStringList{"Basso.mp3"});
    ErreurWindow *w = ErreurWindow::instance();
    QVERIFY(w->isVisible());
    QCOMPARE(w->parentWidget(), &fenetre);
    QCOMPARE(w->windowModality(), Qt::WindowModal);
    QCOMPARE(w->STerreur()->text(), QStringLiteral("Jour incorrect"));
    QCOMPARE(w->PushButton1()->text(), QStringLiteral("OK"));
    QVERIFY(w->PushButton1()->isDefault());

    // A second error before OK waits for the first to be read; OK brings it
    // up on the one sheet, with its alert.
    AfficheErreur(Erreurs::erreur13(), &fenetre);
    QCOMPARE(m_sons->joues.size(), 1);
    QCOMPARE(w->STerreur()->text(), QStringLiteral("Jour incorrect"));
    QCOMPARE(Interaction::erreursAffichees(), QStringList({Erreurs::erreur02(), Erreurs::erreur13()}));
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(ErreurWindow::instance(), w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->STerreur()->text(), Erreurs::erreur13());
    QCOMPARE(m_sons->joues.size(), 2);

    // Return presses OK, which hides the sheet without closing it.
    QTest::keyClick(w, Qt::Key_Return);
    QVERIFY(!w->isVisible());
    QCOMPARE(ErreurWindow::instance(), w);
    QCOMPARE(w->STerreur()->text(), Erreurs::erreur13()); // kept until the next error
}

void TestServices::afficheErreurSurLEcran_data()
{
    QTest::addColumn<QRect>("fenetre"); // negative x: from the right edge
    QTest::newRow("contre le bord gauche") << QRect(0, 60, 428, 289);
    QTest::newRow("contre le bord droit") << QRect(-428, 60, 428, 289);
    QTest::newRow("en bas") << QRect(100, -100, 600, 300);
}

void TestServices::afficheErreurSurLEcran()
{
    QFETCH(QRect, fenetre);
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    if (fenetre.x() < 0)
        fenetre.moveLeft(zone.right() + 1 + fenetre.x());
    if (fenetre.y() < 0)
        fenetre.moveTop(zone.bottom() + 1 + fenetre.y() + 10);
    QWidget f;
    f.setGeometry(fenetre);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    AfficheErreur(Erreurs::erreur02(), &f);
    ErreurWindow *w = ErreurWindow::instance();
    QVERIFY(w->isVisible());
    QVERIFY2(zone.contains(w->frameGeometry()),
             qPrintable(QStringLiteral("%1,%2").arg(w->x()).arg(w->y())));
    w->hide();
}

// The message is about the window whose OK was refused: closed, it gives
// the keyboard back to that window, not to the one behind it.
void TestServices::erreurRendLeClavier_data()
{
    QTest::addColumn<int>("touche"); // 0: a click on OK
    QTest::newRow("OK") << 0;
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestServices::erreurRendLeClavier()
{
    QFETCH(int, touche);
    QWidget derriere;
    derriere.setGeometry(50, 50, 500, 300);
    derriere.show();
    QWidget refusee;
    refusee.setGeometry(120, 120, 400, 260);
    new QLineEdit(&refusee);
    auto *autre = new QLineEdit(&refusee);
    autre->move(0, 40);
    refusee.show();
    QVERIFY(QTest::qWaitForWindowExposed(&refusee));
    refusee.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &refusee);
    autre->setFocus();
    autre->setText(QStringLiteral("32"));
    AfficheErreur(Erreurs::erreur02(), &refusee);
    ErreurWindow *w = ErreurWindow::instance();
    QTRY_COMPARE(QApplication::activeWindow(), w);
    if (touche)
        QTest::keyClick(w->windowHandle(), Qt::Key(touche));
    else
        QTest::mouseClick(w->PushButton1(), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), &refusee);
    QCOMPARE(QApplication::focusWidget(), autre);
    QCOMPARE(autre->text(), QStringLiteral("32"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    QCOMPARE(autre->text(), QStringLiteral("321"));
}

// A colour that must read on a background keeps its hue: a darker shade on
// a light background, a lighter tint on a dark one, and itself when it
// already reads; the ratio is reached in the whole levels painted.
void TestServices::encreLisible_data()
{
    QTest::addColumn<QColor>("voulue");
    QTest::addColumn<QColor>("fond");
    QTest::addColumn<double>("rapport");
    QTest::addColumn<int>("sens"); // -1 darker, 0 the same, 1 lighter
    QTest::newRow("rouge sur blanc") << QColor(255, 0, 0) << QColor(255, 255, 255) << 3.0 << 0;
    QTest::newRow("rouge sur rose") << QColor(255, 0, 0) << QColor(255, 128, 128) << 4.0 << -1;
    QTest::newRow("rouge sur gris moyen") << QColor(255, 0, 0) << QColor(128, 128, 128) << 4.0 << -1;
    QTest::newRow("rouge sur vert fonce") << QColor(255, 0, 0) << QColor(0, 68, 0) << 4.0 << 1;
    QTest::newRow("rouge sur bleu nuit") << QColor(255, 0, 0) << QColor(32, 32, 80) << 4.5 << 1;
    QTest::newRow("rouge fonce sur noir") << QColor(100, 0, 0) << QColor(0, 0, 0) << 4.5 << 1;
    QTest::newRow("jaune sur blanc") << QColor(230, 230, 0) << QColor(255, 255, 255) << 4.0 << -1;
}

void TestServices::encreLisible()
{
    QFETCH(QColor, voulue);
    QFETCH(QColor, fond);
    QFETCH(double, rapport);
    QFETCH(int, sens);
    const QColor c = Encre::lisible(voulue, fond, rapport);
    QVERIFY2(Encre::contraste(QColor(c.rgb()), fond) >= rapport, qPrintable(c.name()));
    if (sens == 0) {
        QCOMPARE(c, voulue);
        return;
    }
    QCOMPARE(Encre::luminance(c) > Encre::luminance(voulue), sens > 0);
    QVERIFY2(std::abs(c.hsvHueF() - voulue.hsvHueF()) < 0.01, qPrintable(c.name()));
}

void TestServices::texteDeCellule_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("visible");
    const qsizetype n = TexteAffiche::kLongueurMax;
    QTest::newRow("court") << QStringLiteral("Loyer") << QStringLiteral("Loyer");
    QTest::newRow("a la limite") << QString(n, u'a') << QString(n, u'a');
    QTest::newRow("long") << QString(n * 1000, u'a') << QString(n, u'a');
    // A character outside the basic plane is never cut in half.
    const QString g = QString::fromUtf8("\xF0\x9D\x84\x9E");
    QTest::newRow("paire coupee") << QString(n - 1, u'a') + g + g << QString(n - 1, u'a');
    QTest::newRow("paire entiere") << QString(n - 2, u'a') + g + g << QString(n - 2, u'a') + g;
}

void TestServices::texteDeCellule()
{
    QFETCH(QString, texte);
    QFETCH(QString, visible);
    QCOMPARE(TexteAffiche::borne(texte), visible);
    // The list painter lays out the same start, whatever the line breaks.
    DelegueCellule d;
    QCOMPARE(d.displayText(texte, QLocale()), visible);
}

void TestServices::afficheErreurSilencieuse()
{
    gSons[SonAlerte] = QStringLiteral("---");
    AfficheErreur(Erreurs::erreur06(), nullptr);
    QVERIFY(m_sons->joues.isEmpty());
    QVERIFY(ErreurWindow::instance()->isVisible());
    ErreurWindow::instance()->PushButton1()->click();
    QVERIFY(!ErreurWindow::instance()->isVisible());
}

void TestServices::saveChangesSonneALaConstruction()
{
    // Built on first use: its opening step plays the alert once.
    QVERIFY(m_sons->joues.isEmpty());
    QWidget fenetre;
    Interaction::pousseReponse("NoSave");
    QCOMPARE(SaveChanges::demande(&fenetre), QStringLiteral("NoSave"));
    QCOMPARE(m_sons->joues, QStringList{"Basso.mp3"});
    Interaction::pousseReponse("Save");
    QCOMPARE(SaveChanges::demande(&fenetre), QStringLiteral("Save"));
    QCOMPARE(m_sons->joues.size(), 1); // not again
    SaveChanges *s = SaveChanges::instance();
    QCOMPARE(s->Save()->text(), QStringLiteral("Enregistrer"));
    QCOMPARE(s->NoSave()->text(), QStringLiteral("Ne pas enregistrer"));
    QCOMPARE(s->Cancel()->text(), QStringLiteral("Annuler"));
    QCOMPARE(s->StaticText1()->text(), QStringLiteral("Enregistrer les modifications avant de fermer"));
    // Left to right: "Ne pas enregistrer", "Annuler", "Enregistrer".
    QVERIFY(s->NoSave()->x() < s->Cancel()->x() && s->Cancel()->x() < s->Save()->x());
}

void TestServices::reponsesScriptees()
{
    QWidget fenetre;
    Interaction::pousseReponse("Delete");
    Interaction::pousseReponse("Cancel");
    QCOMPARE(Suppression::demande(&fenetre), QStringLiteral("Delete"));
    QCOMPARE(Suppression::instance()->ButtonPressed, QStringLiteral("Delete"));
    QCOMPARE(Suppression::demande(nullptr), QStringLiteral("Cancel"));
    QCOMPARE(Interaction::questionsPosees(), QStringList({"Suppression", "Suppression"}));
    Suppression *s = Suppression::instance();
    QCOMPARE(s->Save()->text(), QStringLiteral("Supprimer"));
    QCOMPARE(s->StaticText1()->text(), QStringLiteral("Voulez-vous supprimer une ou des operation(s)"));
}

void TestServices::dialogueFichierAuFormatDuProgramme_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("taille");
    QTest::newRow("comma") << QLocale(QLocale::French, QLocale::France) << "2,50 Kio";
    QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << "2.50 Kio";
}

void TestServices::dialogueFichierAuFormatDuProgramme()
{
    // The tests run under the C system locale: Qt would write its dates and
    // units in English.
    QFETCH(QLocale, locale);
    QFETCH(QString, taille);
    struct RemetLaLocale {
        QLocale avant;
        ~RemetLaLocale() { QLocale::setDefault(avant); }
    } garde;
    QLocale::setDefault(locale);
    QTemporaryDir d;
    QFile f(d.filePath("compte.tra"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2560, 'x'));
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30)), QFileDevice::FileModificationTime));
    f.close();

    QFileDialog dialogue(nullptr, "Ouvrir", d.path(), "*.tra");
    Interaction::prepareDialogueFichier(&dialogue);
    auto *fichiers = dialogue.findChild<QFileSystemModel *>();
    QVERIFY(fichiers && dialogue.proxyModel());
    const QModelIndex source = fichiers->index(f.fileName());
    const auto vu = [&](int col) {
        return dialogue.proxyModel()->mapFromSource(source.siblingAtColumn(col)).data().toString();
    };
    QTRY_COMPARE(vu(3), QStringLiteral("05/03/2024 14:30"));
    QCOMPARE(vu(1), taille);
    QCOMPARE(vu(0), QStringLiteral("compte.tra"));
    // Shown at its first size, every column is whole: no sideways scrolling
    // to read a date.
    dialogue.show();
    auto *vue = dialogue.findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(vue);
    QTRY_VERIFY(vue->header()->sectionSize(3) >= vue->fontMetrics().horizontalAdvance(vu(3)));
    QTRY_COMPARE(vue->horizontalScrollBar()->maximum(), 0);
}

void TestServices::reponseRemiseAZero()
{
    // A stale "Delete" must never answer a later question: a sheet closed
    // without a button (here, hidden from outside) answers "Cancel".
    QWidget fenetre;
    fenetre.show();
    Interaction::pousseReponse("Delete");
    QCOMPARE(Suppression::demande(&fenetre), QStringLiteral("Delete"));
    QTimer::singleShot(0, [] { Suppression::instance()->hide(); });
    QCOMPARE(Suppression::demande(&fenetre), QStringLiteral("Cancel"));
    QCOMPARE(Suppression::instance()->ButtonPressed, QStringLiteral("Cancel"));
}

// Keys reach the sheet as a person's do, through its window to the button
// that has the focus. Return presses that button (the desktop's way), and
// each showing starts on the default button, whatever the last one left.
void TestServices::touches_data()
{
    QTest::addColumn<bool>("enregistrer");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("touche");
    QTest::addColumn<QString>("attendu");
    QTest::newRow("SaveChanges Return") << true << 0 << int(Qt::Key_Return) << "Save";
    QTest::newRow("SaveChanges Enter") << true << 0 << int(Qt::Key_Enter) << "Save";
    QTest::newRow("SaveChanges Escape") << true << 0 << int(Qt::Key_Escape) << "Cancel";
    QTest::newRow("SaveChanges close") << true << 0 << 0 << "Cancel";
    QTest::newRow("SaveChanges Tab Return") << true << 1 << int(Qt::Key_Return) << "NoSave";
    QTest::newRow("SaveChanges Tab Tab Return") << true << 2 << int(Qt::Key_Return) << "Cancel";
    QTest::newRow("SaveChanges Tab Escape") << true << 1 << int(Qt::Key_Escape) << "Cancel";
    QTest::newRow("Suppression Return") << false << 0 << int(Qt::Key_Return) << "Delete";
    QTest::newRow("Suppression Escape") << false << 0 << int(Qt::Key_Escape) << "Cancel";
    QTest::newRow("Suppression close") << false << 0 << 0 << "Cancel";
    QTest::newRow("Suppression Tab Return") << false << 1 << int(Qt::Key_Return) << "Cancel";
    QTest::newRow("Suppression Tab Tab Return") << false << 2 << int(Qt::Key_Return) << "Delete";
}

void TestServices::touches()
{
    QFETCH(bool, enregistrer);
    QFETCH(int, tabs);
    QFETCH(int, touche);
    QFETCH(QString, attendu);
    QWidget fenetre;
    fenetre.resize(500, 300);
    fenetre.show();
    QDialog *d = enregistrer ? static_cast<QDialog *>(SaveChanges::instance())
                             : static_cast<QDialog *>(Suppression::instance());
    auto demande = [&] { return enregistrer ? SaveChanges::demande(&fenetre) : Suppression::demande(&fenetre); };
    // The person at the keyboard, once the sheet is up.
    auto tape = [d](int tabs, int touche) {
        QTimer::singleShot(50, d, [d, tabs, touche] {
            QVERIFY(d->isVisible());
            QVERIFY(d->windowHandle());
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(d->windowHandle(), Qt::Key_Tab);
            if (touche)
                QTest::keyClick(d->windowHandle(), Qt::Key(touche));
            else
                d->close();
        });
    };
    tape(tabs, touche);
    QCOMPARE(demande(), attendu);
    QVERIFY(!d->isVisible());
    // The next question, Return alone: the default answer again.
    tape(0, Qt::Key_Return);
    QCOMPARE(demande(), enregistrer ? QStringLiteral("Save") : QStringLiteral("Delete"));
}

void TestServices::aproposSeFermeSeul()
{
    apropos::fixeDelai(150);
    QPointer<apropos> a = apropos::instance();
    a->show();
    QCOMPARE(a->windowTitle(), QStringLiteral("Gestion"));
    QCOMPARE(a->size(), QSize(400, 300));
    QCOMPARE(a->StaticText2()->text(), QStringLiteral("Programme de gestion de compte bancaire."));
    QCOMPARE(a->StaticText5()->text(), QStringLiteral("Auteur"));
    QCOMPARE(a->StaticText1()->text(), QStringLiteral("v3.6.2"));
    QVERIFY(a->StaticText3()->text().contains("C++") && a->StaticText3()->text().contains("Qt"));
    QVERIFY(a->Timer1()->isSingleShot());
    // Asked again while open: the same window, the timer not restarted.
    QCOMPARE(apropos::instance(), a.data());
    QTRY_VERIFY_WITH_TIMEOUT(a.isNull(), AttentesDeTest::kAttenteMs);
    QVERIFY(!apropos::existe());
    apropos::fixeDelai(2000);
    QPointer<apropos> b = apropos::instance();
    QCOMPARE(b->Timer1()->interval(), 2000);
    b->close();
    QTRY_VERIFY(b.isNull());
}

void TestServices::aproposSeFermeAuClic()
{
    QPointer<apropos> a = apropos::instance();
    a->show();
    QVERIFY(QTest::qWaitForWindowExposed(a));
    // On a label as on the background.
    QTest::mouseClick(a, Qt::LeftButton, {}, a->StaticText6()->geometry().center());
    QTRY_VERIFY(a.isNull());
}

void TestServices::aproposSansFond()
{
    QTemporaryDir d;
    Ressources::fixeDossier(d.path());
    QPointer<apropos> a = apropos::instance();
    a->show();
    QVERIFY(QTest::qWaitForWindowExposed(a));
    QVERIFY(!a->grab().isNull()); // drawn with no backdrop, no crash
    a->close();
    QTRY_VERIFY(a.isNull());
}

// A sheet carries its window's name and stays inside its window and the screen.
void TestServices::feuillePlacee_data()
{
    QTest::addColumn<QRect>("fenetre");
    QTest::newRow("au milieu") << QRect(100, 100, 600, 350);
    QTest::newRow("contre le bord droit") << QRect(-1, 60, 480, 300); // x set from the screen
}

void TestServices::feuillePlacee()
{
    QFETCH(QRect, fenetre);
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    if (fenetre.x() < 0)
        fenetre.moveLeft(zone.right() - 300);
    QWidget f;
    f.setWindowTitle(QStringLiteral("compte.tra"));
    f.setGeometry(fenetre);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QDialog d(&f, Qt::Sheet | Qt::Dialog);
    d.setWindowTitle(QStringLiteral("Sans titre"));
    d.setFixedSize(418, 142);
    Interaction::placeFeuille(&d);
    QCOMPARE(d.windowTitle(), QStringLiteral("compte.tra"));
    const QRect place(d.pos(), d.size());
    QVERIFY2(zone.contains(place), qPrintable(QStringLiteral("%1,%2").arg(place.x()).arg(place.y())));
    if (f.frameGeometry().right() <= zone.right())
        QVERIFY(f.frameGeometry().contains(place));
    else
        QVERIFY(place.left() >= f.frameGeometry().left() - place.width());
}

QTEST_MAIN(TestServices)
#include "test_services.moc"
