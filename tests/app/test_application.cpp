#include "apropos.h"
#include "capplication.h"
#include "disque.h"
#include "compte.h"
#include "enregistreur.h"
#include "etapes.h"
#include "erreurwindow.h"
#include "fichiercompte.h"
#include "fenetre1.h"
#include "feuilles.h"
#include "horloge.h"
#include "impression.h"
#include "instanceunique.h"
#include "interaction.h"
#include "lignes.h"
#include "mechange.h"
#include "menu.h"
#include "messages.h"
#include "prefs.h"
#include "reglages.h"
#include "stockage.h"
#include "tenue.h"
#include "wSaisie.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

// The program's whole start and end, driven headless with the application
// object of the program itself.
class TestApplication : public QObject
{
    Q_OBJECT
public:
    explicit TestApplication(const QString &config) : m_config(config) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void demarrage();
    void impressionGardeeAvantToutCompte();
    void sonDeDemarrage();
    void nouveau();
    void itemsDeLApplicationToujoursActifs();
    void ouvrirFichierIllisible();
    void ouvrirFichierTropGrand_data();
    void ouvrirFichierTropGrand();
    void ouvrirFichierDeZeros_data();
    void ouvrirFichierDeZeros();
    void ouvrirAnnule();
    void ouvrirDejaOuvert();
    void placesGardees_data();
    void placesGardees();
    void ligneDeCommande();
    void instanceUnique();
    void canalPrive();
    void dossierDuCanalFaitEnMemeTemps_data();
    void dossierDuCanalFaitEnMemeTemps();
    void nomTenuParUnProgrammeVivant();
    void lancementPendantUnAutre();
    void remiseSansReponse_data();
    void remiseSansReponse();
    void demandeNonConfirmee();
    void connexionsMuettesLaissees();
    void remisePendantLaFin();
    void fermeeEnLaissantLeCanal();
    void silenceApresLaPromesse();
    void remiseAUnProgrammeOccupe();
    void beaucoupDeNomsCourts();
    void grandesDemandesEnsemble();
    void secondLancement();
    void lancementsSimultanes_data();
    void lancementsSimultanes();
    void quitterSansLesMessagesDesFenetresFermees();
    void demandesRepetees_data();
    void demandesRepetees();
    void quitterAnnulePuisQuitter(); // last: the application ends

private:
    static void fermeComptes();
    QString m_config;
    Enregistreur *m_sons = nullptr;
};

void TestApplication::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    apropos::fixeDelai(100);
    App()->demarre({});
    QTRY_VERIFY(App()->fenetreMenu()->isVisible());
}

void TestApplication::init()
{
    Interaction::videReponses();
    m_sons = new Enregistreur;
}

void TestApplication::cleanup()
{
    delete m_sons;
    m_sons = nullptr;
    Interaction::videReponses();
    Horloge::fixe(QDate());
}

void TestApplication::fermeComptes()
{
    for (Fenetre1 *f : Capplication::fenetresCompte()) {
        f->compte()->bmodif = false;
        f->close();
    }
    QTRY_VERIFY(Capplication::fenetresCompte().isEmpty());
}

void TestApplication::demarrage()
{
    // First run, no settings file: the first-run defaults are in place.
    QCOMPARE(gNbCategories, 11);
    QCOMPARE(gSons.value(SonAlerte), QStringLiteral("---"));
    // The about window came up and closed itself; the menu window stays,
    // and no account was opened.
    QTRY_VERIFY(!apropos::existe());
    QVERIFY(App()->fenetreMenu()->isVisible());
    QVERIFY(Capplication::fenetresCompte().isEmpty());
    QVERIFY(App()->fenetreMenu()->menuBar()->findChild<QMenu *>("Fichier"));
    QVERIFY(!App()->quitteEnCours());
    // The about item shows it again.
    QVERIFY(Menu::choisit("apropostresoria", App()->fenetreMenu()));
    QVERIFY(apropos::existe());
    QTRY_VERIFY(!apropos::existe());
}

// The printouts' guard is there from the start, not from the first account
// window: a printout made before any keeps off the settings file.
void TestApplication::impressionGardeeAvantToutCompte()
{
    QVERIFY(Capplication::fenetresCompte().isEmpty());
    const QString reglages = Prefs::cheminConfiguration();
    QVERIFY(QDir().mkpath(QFileInfo(reglages).absolutePath()));
    QFile f(reglages);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Prefs::ecrisPrefs());
    f.close();
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray avant = f.readAll();
    f.close();
    QPrinter p;
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(reglages);
    const Impression::Fin fin = Impression::ImprimeRapport(&p, QStringLiteral("Essai"), nullptr, [](Impression::Surface &g) {
        Impression::EntetePage(g, QStringLiteral("Essai"));
    });
    QCOMPARE(fin, Impression::Fin::Echouee);
    QCOMPARE(Interaction::erreursAffichees(),
             QStringList{mEchange::ExportSurReglages().arg(QStringLiteral("Tresoria prefs"))});
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), avant);
    f.close();
    QFile::remove(reglages);
    ErreurWindow::instance()->hide();
}

void TestApplication::sonDeDemarrage()
{
    // The start-up sound is a file path stored in the settings.
    const QString hero = QCoreApplication::applicationDirPath() + "/../Resources/Hero.mp3";
    const QStringList sons = gSons;
    gSons[SonDemarrage] = hero;
    QFile f(Prefs::cheminConfiguration());
    QVERIFY(QDir().mkpath(QFileInfo(f).absolutePath()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Prefs::ecrisPrefs());
    f.close();
    gSons = sons;
    App()->Event_Open();
    QCOMPARE(gSons.value(SonDemarrage), hero);
    QCOMPARE(m_sons->joues, QStringList{"Hero.mp3"});
    QFile::remove(Prefs::cheminConfiguration());
    gSons[SonDemarrage] = QStringLiteral("---");
}

void TestApplication::nouveau()
{
    Horloge::fixe(QDate(2027, 1, 5));
    QVERIFY(Menu::choisit("FileNew", App()->fenetreMenu()));
    QCOMPARE(Capplication::fenetresCompte().size(), 1);
    Fenetre1 *w = Capplication::fenetresCompte().first();
    QCOMPARE(w->windowTitle(), QStringLiteral("Sans titre"));
    QVERIFY(w->myFile.isEmpty());
    QCOMPARE(w->geometry().x(), 10);
    QCOMPARE(w->geometry().y(), 50);
    QCOMPARE(w->centralWidget()->height(), 300);
    QCOMPARE(w->width(), 747);
    Compte *c = w->compte();
    QCOMPARE(c->FieldSoldeInit(), QStringLiteral("123456,78"));
    QCOMPARE(c->FieldSoldeBanque(), QStringLiteral("123456,78"));
    QCOMPARE(c->numerocheque, QStringLiteral("123456"));
    QCOMPARE(c->joursaisie, QStringLiteral("5"));
    QCOMPARE(c->moissaisie, QStringLiteral("1"));
    QCOMPARE(c->anneesaisie, QStringLiteral("2027"));
    QCOMPARE(c->gDateAuto, 202700); // January: month 00 stands for last December
    QCOMPARE(c->TriListOperation, 1);
    QVERIFY(!c->bmodif);
    QCOMPARE(c->SaisieLeft, 650);
    QCOMPARE(c->SaisieAutoMensTop, 50);
    QCOMPARE(gSaisieAutoAnneeLeft, 650);
    QCOMPARE(gSaisieAutoAnneeTop, 50);
    QCOMPARE(gStatJourDebut + "/" + gStatMoisDebut + "/" + gStatAnneeDebut, QStringLiteral("5/1/2027"));
    QCOMPARE(gStatJourFin + "/" + gStatMoisFin + "/" + gStatAnneeFin, QStringLiteral("5/1/2027"));
    QVERIFY(m_sons->joues.isEmpty());
    // The account window carries the menu bar now: the menu window goes.
    QTRY_VERIFY(!App()->fenetreMenu()->isVisible());

    // Closing the last account window brings the menu window back.
    fermeComptes();
    QTRY_VERIFY(App()->fenetreMenu()->isVisible());
}

void TestApplication::itemsDeLApplicationToujoursActifs()
{
    Fenetre1 *w = App()->NewDoc();
    QMainWindow autre;
    for (QWidget *devant : {static_cast<QWidget *>(w), static_cast<QWidget *>(&autre),
                            static_cast<QWidget *>(App()->fenetreMenu()), static_cast<QWidget *>(nullptr)}) {
        Menu::metAJour(devant);
        for (QAction *a : {Menu::FileOuvrir(), Menu::FileNew(), Menu::OptPrefs(),
                           Menu::apropostresoria(), Menu::FileQuit()})
            QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    }
    // With no account in front, the account's own items are off.
    Menu::metAJour(App()->fenetreMenu());
    QVERIFY(!Menu::FileSave()->isEnabled());
    QVERIFY(Menu::item("CalculBudget")->isEnabled()); // AutoEnable, handled by nobody
    QVERIFY(!Menu::choisit("CalculBudget", App()->fenetreMenu()));

    // Preferences: the window comes up (a stand-in until its own arrives).
    QVERIFY(Menu::choisit("OptPrefs", App()->fenetreMenu()));
    QWidget *prefs = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("Preferences") && t->isVisible())
            prefs = t;
    QVERIFY(prefs);
    prefs->close();
    fermeComptes();
}

void TestApplication::ouvrirFichierIllisible()
{
    QTemporaryDir d;
    const QString absent = d.filePath("absent.tra");
    Interaction::pousseReponse(absent);
    QVERIFY(Menu::choisit("FileOuvrir", App()->fenetreMenu()));
    QCOMPARE(Interaction::questionsPosees(), QStringList{"Ouvrir..."});
    // The file dialogs' types are French too.
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Dossier"));
    QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File"), QStringLiteral("Fichier %1"));
    // Accounts first, and every file for accounts that lost their extension.
    QVERIFY(Capplication::filtreOuvrir().startsWith(QStringLiteral("Document (*.tra)")));
    QVERIFY(Capplication::filtreOuvrir().endsWith(QStringLiteral(";;Tous les fichiers (*)")));
    // A clear message, no empty window left behind, and the program goes on.
    QCOMPARE(Interaction::erreursAffichees().size(), 1);
    // Said in French, with the reason as the system gives it.
    QCOMPARE(Interaction::erreursAffichees().first(),
             QStringLiteral("Le fichier « absent.tra » n'a pu être ouvert en lecture (fichier introuvable)."));
    QVERIFY(ErreurWindow::instance()->isVisible());
    ErreurWindow::instance()->PushButton1()->click();
    QTest::qWait(10);
    QVERIFY(Capplication::fenetresCompte().isEmpty());
    QVERIFY(App()->fenetreMenu()->isVisible());

    // A folder is no account either.
    QCOMPARE(App()->Event_OpenDocument(d.path()), nullptr);
    QCOMPARE(Interaction::erreursAffichees().size(), 2);
    QVERIFY(Interaction::erreursAffichees().last().endsWith(
        QStringLiteral("n'a pu être ouvert en lecture (ce n'est pas un fichier ordinaire).")));
    ErreurWindow::instance()->hide();
    QVERIFY(Capplication::fenetresCompte().isEmpty());
}

namespace {
// The bytes this process has read so far, every thread and file counted.
qint64 octetsLus()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &ligne : io.readAll().split('\n'))
        if (ligne.startsWith("rchar:"))
            return ligne.mid(6).trimmed().toLongLong();
    return -1;
}

// A file of `taille` bytes, `debut` then zero bytes: sparse, it costs no disk.
bool fichierCreux(const QString &chemin, const QByteArray &debut, qint64 taille)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(debut) == debut.size() && f.resize(taille);
}
} // namespace

// A file far larger than any account is refused at once, by the Open item
// as when a second launch hands it over: its name and why are said, no
// window is left, and not a byte of it is read.
void TestApplication::ouvrirFichierTropGrand_data()
{
    QTest::addColumn<bool>("parLeMenu");
    QTest::newRow("Ouvrir...") << true;
    QTest::newRow("second lancement") << false;
}

void TestApplication::ouvrirFichierTropGrand()
{
    QFETCH(bool, parLeMenu);
    QTemporaryDir d;
    const QString chemin = d.filePath("enorme.tra");
    QVERIFY(fichierCreux(chemin, "-350\n0\n\n5\n", Disque::kTailleMaxLue + 1));
    const qint64 avant = octetsLus();
    QVERIFY(avant >= 0);
    if (parLeMenu) {
        Interaction::pousseReponse(chemin);
        QVERIFY(Menu::choisit("FileOuvrir", App()->fenetreMenu()));
    } else {
        App()->ouvreDocuments({chemin});
    }
    const qint64 lus = octetsLus() - avant;
    QVERIFY2(lus < (qint64(1) << 20), qPrintable(QString::number(lus)));
    QCOMPARE(Interaction::erreursAffichees().size(), 1);
    const QString message = Interaction::erreursAffichees().first();
    QVERIFY2(message.contains(QStringLiteral("« enorme.tra »")) && message.contains(QStringLiteral("256 Mo")),
             qPrintable(message));
    // A later launch's refusal comes once the event loop has put its
    // accounts' questions.
    QTRY_VERIFY(ErreurWindow::instance()->isVisible());
    ErreurWindow::instance()->PushButton1()->click();
    QVERIFY(Capplication::fenetresCompte().isEmpty());
    QTRY_VERIFY(App()->fenetreMenu()->isVisible());
}

// Zero bytes behind the start of an account, where a line of it would
// begin: the account opens with what could be read, and none of its texts
// holds more of that line than the reading's bound on a field.
void TestApplication::ouvrirFichierDeZeros_data()
{
    QTest::addColumn<QByteArray>("debut");
    QTest::newRow("dans une opération") << QByteArray("-350\n0\n20,60,80,120,100,70,70,0,\n5\n");
    QTest::newRow("au jour de saisie") << QByteArray("-350\n0\n\n0\n0.00\n0.00\n");
}

void TestApplication::ouvrirFichierDeZeros()
{
    QFETCH(QByteArray, debut);
    QTemporaryDir d;
    const QString chemin = d.filePath("zeros.tra");
    QVERIFY(fichierCreux(chemin, debut, qint64(64) << 20));
    Fenetre1 *w = App()->Event_OpenDocument(chemin);
    QVERIFY(w);
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    const Compte &c = *w->compte();
    QStringList textes{c.largeursColonnes, c.FieldSoldeInit(), c.FieldSoldeBanque(), c.joursaisie,
                       c.moissaisie, c.anneesaisie, c.numerocheque};
    for (int r = 0; r < c.ListOperation.nbLignes(); ++r)
        for (int k = 0; k < 5; ++k)
            textes << c.ListOperation.cellule(r, k);
    for (const QString &t : std::as_const(textes))
        QVERIFY2(t.size() <= LecteurLignes::kOctetsMaxChamp, qPrintable(QString::number(t.size())));
    fermeComptes();
}

void TestApplication::ouvrirAnnule()
{
    Interaction::pousseReponse(QString());
    QVERIFY(Menu::choisit("FileOuvrir", App()->fenetreMenu()));
    QVERIFY(Capplication::fenetresCompte().isEmpty());
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    QCOMPARE(App()->Event_OpenDocument(QString()), nullptr);
}

void TestApplication::ouvrirDejaOuvert()
{
    // An account written by the program itself.
    QTemporaryDir d;
    const QString chemin = d.filePath("courant.tra");
    Fenetre1 *neuf = App()->NewDoc();
    Interaction::pousseReponse(chemin);
    QVERIFY(neuf->EnregistreSous());
    QVERIFY(QFile::exists(chemin));
    fermeComptes();

    Fenetre1 *w = App()->Event_OpenDocument(chemin);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("courant.tra"));
    QCOMPARE(QFileInfo(w->myFile).canonicalFilePath(), QFileInfo(chemin).canonicalFilePath());
    QCOMPARE(w->compte()->FieldSoldeInit(), QStringLiteral("123456,78"));
    QTRY_VERIFY(!App()->fenetreMenu()->isVisible());
    // Asked again, by the desktop or by the Open item, under another spelling
    // of its path: the same window comes to the front, no second one.
    QCOMPARE(App()->Event_OpenDocument(d.path() + "/./courant.tra"), w);
    Interaction::pousseReponse(chemin);
    QVERIFY(Menu::choisit("FileOuvrir", w));
    QCOMPARE(Capplication::fenetresCompte().size(), 1);
    // Handed over by a second launch: still the one window.
    App()->ouvreDocuments({chemin});
    App()->ouvreDocuments({});
    QCOMPARE(Capplication::fenetresCompte().size(), 1);
    fermeComptes();
    QTRY_VERIFY(App()->fenetreMenu()->isVisible());
}

// However an account is opened (at launch, before any other window is
// framed; by "Ouvrir..."; handed over by a second launch), its window opens
// at one place, wholly on the screen, and saving it unmoved, its entry
// window opened and closed unmoved, writes back the places it was read with.
void TestApplication::placesGardees_data()
{
    QTest::addColumn<QRect>("bornes");
    QTest::addColumn<QPoint>("saisie");
    QTest::newRow("ordinaire") << QRect(40, 30, 700, 400) << QPoint(0, 0);
    QTest::newRow("dans le coin") << QRect(0, 0, 650, 320) << QPoint(-20, 5);
    QTest::newRow("plus large que l'ecran") << QRect(0, 60, 2400, 330) << QPoint(120, 90);
    QTest::newRow("d'un plus grand ecran") << QRect(2500, 1400, 900, 700) << QPoint(3000, 2000);
}

void TestApplication::placesGardees()
{
    QFETCH(QRect, bornes);
    QFETCH(QPoint, saisie);
    QTemporaryDir d;
    const QString chemin = d.filePath("places.tra");
    Fenetre1 *neuf = App()->NewDoc();
    Interaction::pousseReponse(chemin);
    QVERIFY(neuf->EnregistreSous());
    Stockage::attendsEcritures();
    fermeComptes();
    auto etat = [&chemin] {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? FichierCompte::lis(f.readAll()) : EtatCompte();
    };
    auto places = [](const EtatCompte &e) {
        return QList<int>{e.left, e.top, e.width, e.height, e.saisieLeft, e.saisieTop,
                          e.saisieAutoMensLeft, e.saisieAutoMensTop, e.saisieAutoAnneeLeft, e.saisieAutoAnneeTop};
    };
    EtatCompte e = etat();
    e.left = bornes.x();
    e.top = bornes.y();
    e.width = bornes.width();
    e.height = bornes.height();
    e.saisieLeft = saisie.x();
    e.saisieTop = saisie.y();
    e.saisieAutoMensLeft = saisie.x() + 7;
    e.saisieAutoMensTop = saisie.y() - 9;
    e.saisieAutoAnneeLeft = saisie.y();
    e.saisieAutoAnneeTop = saisie.x();
    const QList<int> ecrites = places(e);
    QVERIFY(Stockage::ecritFichier(chemin, FichierCompte::ecris(e)).ok());

    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    QList<QRect> cadres;
    for (const char *chemin_ : {"lancement", "Ouvrir...", "second lancement"}) {
        const QByteArray par(chemin_);
        if (par == "lancement") {
            App()->fenetreMenu()->hide();
            App()->ouvreDocuments({chemin});
        } else if (par == "Ouvrir...") {
            Interaction::pousseReponse(chemin);
            QVERIFY(Menu::choisit("FileOuvrir", App()->fenetreMenu()));
        } else {
            App()->ouvreDocuments({chemin});
        }
        QTRY_COMPARE(Capplication::fenetresCompte().size(), 1);
        Fenetre1 *w = Capplication::fenetresCompte().constFirst();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTRY_VERIFY2(zone.contains(w->frameGeometry()), par.constData());
        QTest::qWait(50); // any later move by the placement
        cadres << w->frameGeometry();
        if (par == "Ouvrir...") {
            QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
            QPointer<wSaisie> s = w->myWsaisie.data();
            QVERIFY(s);
            QVERIFY(QTest::qWaitForWindowExposed(s));
            QVERIFY(zone.contains(s->frameGeometry()));
            s->close();
            QTRY_VERIFY(!s);
        }
        w->compte()->bmodif = true;
        QVERIFY(Menu::choisit("FileSave", w));
        Stockage::attendsEcritures();
        QCOMPARE(places(etat()), ecrites);
        fermeComptes();
        QTRY_VERIFY(App()->fenetreMenu()->isVisible());
    }
    QCOMPARE(cadres.at(1), cadres.at(0));
    QCOMPARE(cadres.at(2), cadres.at(0));
}

void TestApplication::ligneDeCommande()
{
    const QStringList docs = Capplication::documentsDeLaLigneDeCommande(
        {"/usr/bin/tresoria", "compte.tra", "/tmp/b.tra", ""});
    QCOMPARE(docs, QStringList({QDir::current().absoluteFilePath("compte.tra"), "/tmp/b.tra"}));
}

void TestApplication::instanceUnique()
{
    const QString nom = QStringLiteral("tresoria-test-%1").arg(QCoreApplication::applicationPid());
    InstanceUnique seule(nom);
    // Nobody runs yet: nothing is handed over.
    QVERIFY(!seule.transmet({"/tmp/x.tra"}, 200));
    QVERIFY(seule.ecoute());
    QStringList recus;
    int demandes = 0;
    connect(&seule, &InstanceUnique::documentsRecus, this, [&](const QStringList &d) {
        recus << d;
        ++demandes;
    });
    bool transmis = false;
    std::thread second([&] {
        InstanceUnique autre(nom);
        transmis = autre.transmet({"/tmp/a b.tra", QString::fromUtf8("/tmp/\u00e9t\u00e9.tra")}, 3000);
    });
    QTRY_COMPARE(demandes, 1);
    second.join();
    QVERIFY(transmis);
    QCOMPARE(recus, QStringList({"/tmp/a b.tra", QString::fromUtf8("/tmp/\u00e9t\u00e9.tra")}));
    // A launch without files only asks to be brought forward.
    std::thread troisieme([&] { InstanceUnique(nom).transmet({}, 3000); });
    QTRY_COMPARE(demandes, 2);
    troisieme.join();
    QCOMPARE(recus.size(), 2);
}

// The channel sits in a folder no other user can enter: the runtime folder
// when it is truly private, else a private folder of our own.
void TestApplication::canalPrive()
{
    const QByteArray avant = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir base;
    const QString prive = base.filePath("run");
    QVERIFY(QDir().mkdir(prive));
    QFile::setPermissions(prive, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString ouvert = base.filePath("ouvert");
    QVERIFY(QDir().mkdir(ouvert));
    QFile::setPermissions(ouvert, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    const QString autrui = base.filePath("autrui");
    QVERIFY(QDir().mkdir(autrui));
    QFile::setPermissions(autrui, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const bool chownPossible = ::chown(QFile::encodeName(autrui).constData(), 54321, 54321) == 0;

    auto dossierDuCanal = [](const QString &runtime) {
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        return QFileInfo(InstanceUnique::nomParDefaut()).absolutePath();
    };
    QCOMPARE(dossierDuCanal(prive), prive);
    const QString repli = QDir::tempPath() + "/tresoria-" + QString::number(::getuid());
    QCOMPARE(dossierDuCanal(QString()), repli);
    QCOMPARE(dossierDuCanal(ouvert), repli);
    if (chownPossible)
        QCOMPARE(dossierDuCanal(autrui), repli);
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(repli).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::getuid());
    QCOMPARE(st.st_mode & 0777, mode_t(0700));
    // The folder handed over is never changed.
    QVERIFY(QFileInfo(ouvert).permission(QFileDevice::WriteOther));

    // Served from there, and found there by a second launch.
    qputenv("XDG_RUNTIME_DIR", prive.toUtf8());
    InstanceUnique serveur;
    QVERIFY(serveur.ecoute());
    QVERIFY(QFileInfo::exists(InstanceUnique::nomParDefaut()));
    bool transmis = false;
    std::thread second([&] { transmis = InstanceUnique().transmet({"/tmp/a.tra"}, 3000); });
    QStringList recus;
    connect(&serveur, &InstanceUnique::documentsRecus, this, [&](const QStringList &d) { recus = d; });
    QTRY_COMPARE(recus, QStringList{"/tmp/a.tra"});
    second.join();
    QVERIFY(transmis);
    if (avant.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", avant);
}

void TestApplication::dossierDuCanalFaitEnMemeTemps_data()
{
    QTest::addColumn<bool>("nomTemporairePris");
    QTest::newRow("dossier temporaire") << false;
    QTest::newRow("nom du dossier temporaire pris, dossier du cache") << true;
}

// Launches at the same moment that find no folder for the channel yet (the
// first launch after a reboot) all get the same one: whichever makes it,
// the others take it as a folder found there, not as someone else's.
void TestApplication::dossierDuCanalFaitEnMemeTemps()
{
    QFETCH(bool, nomTemporairePris);
    const QByteArray runtimeAvant = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray tmpAvant = qgetenv("TMPDIR");
    const QByteArray cacheAvant = qgetenv("XDG_CACHE_HOME");
    const auto remise = qScopeGuard([&] {
        for (const auto &[nom, valeur] : {std::pair{"XDG_RUNTIME_DIR", runtimeAvant}, std::pair{"TMPDIR", tmpAvant},
                                          std::pair{"XDG_CACHE_HOME", cacheAvant}}) {
            if (valeur.isNull())
                qunsetenv(nom);
            else
                qputenv(nom, valeur);
        }
    });
    qunsetenv("XDG_RUNTIME_DIR");
    QTemporaryDir base;
    QVERIFY(QDir(base.path()).mkdir("ailleurs"));
    const QString uid = QString::number(::getuid());

    // Threads stand for the launches: they meet between one's look at the
    // folder and its mkdir far more often than processes do.
    constexpr int kLancements = 4;
    QString echec;
    for (int tour = 0; tour < 50 && echec.isEmpty(); ++tour) {
        const QString tmp = base.filePath(QStringLiteral("tmp%1").arg(tour));
        const QString cache = base.filePath(QStringLiteral("cache%1").arg(tour));
        QVERIFY(QDir().mkdir(tmp));
        if (nomTemporairePris)
            QVERIFY(QFile::link(base.filePath("ailleurs"), tmp + "/tresoria-" + uid));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const QString attendu = nomTemporairePris ? cache + "/tresoria" : tmp + "/tresoria-" + uid;

        std::array<QString, kLancements> noms;
        std::atomic<int> prets{0};
        std::vector<std::thread> lancements;
        for (int k = 0; k < kLancements; ++k)
            lancements.emplace_back([&, k] {
                ++prets;
                while (prets.load() < kLancements)
                    std::this_thread::yield();
                noms[size_t(k)] = InstanceUnique::nomParDefaut();
            });
        for (std::thread &l : lancements)
            l.join();
        for (const QString &nom : noms)
            if (QFileInfo(nom).path() != attendu)
                echec = QStringLiteral("tour %1 : « %2 » au lieu d'un canal dans %3").arg(tour).arg(nom, attendu);
    }
    QVERIFY2(echec.isEmpty(), qPrintable(echec));
    QVERIFY(QDir(base.filePath("ailleurs")).isEmpty());
}

// A name a live program answers on is never taken from it; a name nobody
// answers on (a program that ended badly) is.
void TestApplication::nomTenuParUnProgrammeVivant()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    InstanceUnique premier(nom);
    QVERIFY(premier.ecoute());
    {
        InstanceUnique intrus(nom);
        QVERIFY(!intrus.ecoute());
    }
    QStringList recus;
    connect(&premier, &InstanceUnique::documentsRecus, this, [&](const QStringList &d) { recus = d; });
    bool transmis = false;
    std::thread second([&] { transmis = InstanceUnique(nom).transmet({"/tmp/b.tra"}, 3000); });
    QTRY_COMPARE(recus, QStringList{"/tmp/b.tra"});
    second.join();
    QVERIFY(transmis);

    // A socket left behind: bound, never listened on, never removed.
    const QString reste = dossier.filePath("reste");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const QByteArray r = QFile::encodeName(reste);
    qstrncpy(adresse.sun_path, r.constData(), sizeof adresse.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(reste));
    InstanceUnique repreneur(reste);
    QVERIFY(repreneur.ecoute());
}

// A launch that finds nobody serving while another launch is deciding (it
// holds the lock beside the channel) waits for it, then hands its files to
// the program that launch became, instead of running as a second one.
void TestApplication::lancementPendantUnAutre()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    const int verrou = ::open(QFile::encodeName(nom + ".verrou").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(verrou >= 0);
    QCOMPARE(::flock(verrou, LOCK_EX), 0);

    std::atomic<int> role{-1};
    std::thread second([&] { role = InstanceUnique(nom).demarre({"/tmp/c.tra"}); });
    QTest::qWait(100);
    QCOMPARE(role.load(), -1); // it waits for the launch that decides

    InstanceUnique premier(nom);
    QVERIFY(premier.ecoute());
    QStringList recus;
    connect(&premier, &InstanceUnique::documentsRecus, this, [&](const QStringList &d) { recus = d; });
    ::close(verrou);
    QTRY_COMPARE(recus, QStringList{"/tmp/c.tra"});
    second.join();
    QCOMPARE(role.load(), int(InstanceUnique::Transmis));
}

namespace {
// The request of a launch of the previous version, which did not say it
// read the answer: a mark, each name ended by a NUL, an empty name.
QByteArray demandeSimple(const QByteArrayList &noms)
{
    QByteArray octets("tresoria-documents-1", 21);
    for (const QByteArray &n : noms)
        octets += n + '\0';
    return octets + '\0';
}

// A peer's raw end of the channel `nom`, as any local program gets it; -1
// where it cannot connect.
int connecteBrut(const QString &nom)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    qstrncpy(adresse.sun_path, QFile::encodeName(nom).constData(), sizeof adresse.sun_path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

void TestApplication::remiseSansReponse_data()
{
    // What the program on the channel does with a launch's request; whether
    // the launch may take its files for handed over.
    QTest::addColumn<int>("conduite");
    QTest::addColumn<bool>("prise");
    QTest::newRow("lit et ne répond pas") << 0 << false;
    QTest::newRow("ferme aussitôt") << 1 << false;
    QTest::newRow("répond autre chose") << 2 << false;
    QTest::newRow("version précédente : « ok » une fois tout lu") << 3 << true;
    // After the launch's word in return: the issue said, or silence from a
    // program that never said it would say it (it took them).
    QTest::newRow("cette version : « ok-3 », puis « pris »") << 4 << true;
    QTest::newRow("version précédente : « ok », puis fermée sans issue") << 5 << true;
}

// A launch takes its files for handed over only once the running program
// answered that it read the whole request; a program of another version,
// or one that does not read its requests, leaves them to the launch.
void TestApplication::remiseSansReponse()
{
    QFETCH(int, conduite);
    QFETCH(bool, prise);
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    std::atomic<bool> pret{false};
    QByteArray recu;
    std::thread pair([&] {
        QLocalServer serveur;
        pret = serveur.listen(nom);
        if (!pret || !serveur.waitForNewConnection(10000))
            return;
        QLocalSocket *s = serveur.nextPendingConnection();
        if (conduite == 1) {
            s->abort();
            return;
        }
        while (!recu.endsWith(QByteArray(2, '\0')) && s->waitForReadyRead(10000))
            recu += s->readAll();
        if (conduite >= 2) {
            s->write(conduite == 2 ? "ko\n" : conduite == 4 ? "ok-3\n" : "ok\n");
            s->waitForBytesWritten(1000);
        }
        if (conduite >= 4) {
            QByteArray mot;
            while (!mot.endsWith('\n') && s->waitForReadyRead(10000))
                mot += s->readAll();
            if (conduite == 4) {
                s->write("pris\n");
                s->waitForBytesWritten(1000);
            }
            s->abort();
            return;
        }
        // Until the launch leaves.
        while (s->state() == QLocalSocket::ConnectedState && s->waitForReadyRead(10000))
            s->readAll();
    });
    const auto fin = qScopeGuard([&] {
        if (pair.joinable())
            pair.join();
    });
    QTRY_VERIFY(pret);
    const bool transmis = InstanceUnique(nom).transmet({"/tmp/a.tra"}, 1000);
    pair.join();
    QCOMPARE(transmis, prise);
    if (conduite != 1)
        QVERIFY(recu.contains(QByteArray("=confirme-1\0=confirme-2\0=confirme-3\0/tmp/a.tra\0\0", 48)));
}

// The running program opens a launch's files only on the launch's word that
// it read the answer: a launch that gave up waiting and opens its files
// itself leaves nothing behind it here. A launch of the previous version,
// which says no such word, has its files opened at once.
void TestApplication::demandeNonConfirmee()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    InstanceUnique serveur(nom);
    QVERIFY(serveur.ecoute());
    QList<QStringList> recus;
    connect(&serveur, &InstanceUnique::documentsRecus, this, [&](const QStringList &d) { recus << d; });

    // A launch as this version's are: it will say it read the answer.
    QByteArray engagee = demandeSimple({"=confirme-1", "/tmp/un.tra"});
    QLocalSocket lancement;
    lancement.connectToServer(nom);
    QVERIFY(lancement.waitForConnected(5000));
    lancement.write(engagee);
    QTRY_COMPARE(lancement.bytesAvailable(), qint64(3));
    QCOMPARE(lancement.readAll(), QByteArray("ok\n"));
    lancement.abort(); // gave up before reading it

    // One of the previous version, then one of this version that confirms.
    QLocalSocket precedente;
    precedente.connectToServer(nom);
    QVERIFY(precedente.waitForConnected(5000));
    precedente.write(demandeSimple({"/tmp/deux.tra"}));
    QTRY_COMPARE(recus, QList<QStringList>{{"/tmp/deux.tra"}});
    QByteArray reponse;
    QTRY_COMPARE(reponse += precedente.readAll(), QByteArray("ok\n"));
    bool transmis = false;
    std::thread suivant([&] { transmis = InstanceUnique(nom).transmet({"/tmp/trois.tra"}, 5000); });
    const auto fin = qScopeGuard([&] {
        if (suivant.joinable())
            suivant.join();
    });
    QTRY_COMPARE(recus.size(), 2);
    suivant.join();
    QVERIFY(transmis);
    QCOMPARE(recus, QList<QStringList>({{"/tmp/deux.tra"}, {"/tmp/trois.tra"}}));

    // One of the older form, a name a line and an empty line at the end,
    // sent in two pieces through the channel: answered, its files opened.
    QLocalSocket ancienne;
    ancienne.connectToServer(nom);
    QVERIFY(ancienne.waitForConnected(5000));
    ancienne.write("/tmp/vieux compte.tra\n/tm");
    QVERIFY(ancienne.waitForBytesWritten(5000));
    ancienne.write("p/autre.tra\n\n");
    QTRY_COMPARE(recus.size(), 3);
    QCOMPARE(recus.last(), QStringList({"/tmp/vieux compte.tra", "/tmp/autre.tra"}));
    reponse.clear();
    QTRY_COMPARE(reponse += ancienne.readAll(), QByteArray("ok\n"));
}

// A connection that sends nothing for some seconds is let go, with what it
// held of an unfinished request; a launch whose request came while this
// program was busy longer than that is served all the same.
void TestApplication::connexionsMuettesLaissees()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    InstanceUnique serveur(nom);
    QVERIFY(serveur.ecoute());
    QStringList recus;
    connect(&serveur, &InstanceUnique::documentsRecus, this, [&](const QStringList &d) { recus << d; });
    const auto connexions = [&serveur] { return serveur.connexions(); };

    QLocalSocket muette;
    QLocalSocket commencee;
    for (QLocalSocket *s : {&muette, &commencee}) {
        s->connectToServer(nom);
        QVERIFY(s->waitForConnected(5000));
    }
    commencee.write(QByteArray("tresoria-documents-1\0/tmp/commen", 32));
    QVERIFY(commencee.waitForBytesWritten(5000));
    QTRY_COMPARE(connexions(), 2);

    // A launch, its request's end held back until this program is busy.
    std::atomic<bool> suite{false};
    std::atomic<bool> connecte{false};
    bool transmis = false;
    std::thread lancement([&] {
        QLocalSocket s;
        s.connectToServer(nom);
        if (!s.waitForConnected(5000))
            return;
        s.write(demandeSimple({"/tmp/occupe.tra"}).first(25));
        s.waitForBytesWritten(5000);
        connecte = true;
        while (!suite)
            std::this_thread::yield();
        s.write(demandeSimple({"/tmp/occupe.tra"}).sliced(25));
        s.waitForBytesWritten(5000);
        transmis = s.waitForReadyRead(20000) && s.readAll() == "ok\n";
    });
    const auto fin = qScopeGuard([&] {
        suite = true;
        if (lancement.joinable())
            lancement.join();
    });
    QTRY_VERIFY(connecte.load());
    QTRY_COMPARE(connexions(), 3);
    suite = true;
    // Busy (an account being read) longer than a connection may stay mute.
    QThread::msleep(6000);
    QTRY_VERIFY_WITH_TIMEOUT(muette.state() == QLocalSocket::UnconnectedState, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(commencee.state() == QLocalSocket::UnconnectedState, 20000);
    lancement.join();
    QVERIFY(transmis);
    QTRY_COMPARE(recus, QStringList{"/tmp/occupe.tra"});
}

// Once the program starts to end, no launch is told its files were taken:
// one answered before has its files opened all the same (the end waits for
// them), one whose word in return comes after learns they were not, and
// every later one too, until the channel is let go and it serves.
void TestApplication::remisePendantLaFin()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    auto serveur = std::make_unique<InstanceUnique>(nom);
    QVERIFY(serveur->ecoute());
    QList<QStringList> recus;
    connect(serveur.get(), &InstanceUnique::documentsRecus, this, [&](const QStringList &d) { recus << d; });

    // Taken by the channel, not yet by the windows: the end waits.
    QCOMPARE(InstanceUnique(nom).remet({"/tmp/avant.tra"}), InstanceUnique::Remise::Prise);
    QVERIFY(!serveur->finit());
    QTRY_COMPARE(recus, QList<QStringList>{{"/tmp/avant.tra"}});

    // Answered, its word in return still to come as the program ends.
    QLocalSocket lancement;
    lancement.connectToServer(nom);
    QVERIFY(lancement.waitForConnected(5000));
    lancement.write(demandeSimple({"=confirme-1", "=confirme-2", "/tmp/entre.tra"}));
    QByteArray reponse;
    QTRY_COMPARE(reponse += lancement.readAll(), QByteArray("ok\n"));
    // Another, whose word in return has not come when the channel is let go.
    QLocalSocket enRetard;
    enRetard.connectToServer(nom);
    QVERIFY(enRetard.waitForConnected(5000));
    enRetard.write(demandeSimple({"=confirme-1", "=confirme-2", "/tmp/tard.tra"}));
    QByteArray reponseEnRetard;
    QTRY_COMPARE(reponseEnRetard += enRetard.readAll(), QByteArray("ok\n"));
    QVERIFY(serveur->finit());
    lancement.write("ouvre\n");
    reponse.clear();
    QTRY_COMPARE(reponse += lancement.readAll(), QByteArray("fin\n"));
    QCOMPARE(InstanceUnique(nom).remet({"/tmp/apres.tra"}), InstanceUnique::Remise::Fin);

    // A launch waits while the channel is held, then serves in its place.
    std::atomic<int> role{-1};
    std::thread suivant([&] { role = InstanceUnique(nom).demarre({"/tmp/apres.tra"}); });
    const auto fin = qScopeGuard([&] {
        if (suivant.joinable())
            suivant.join();
    });
    QTest::qWait(500);
    QCOMPARE(role.load(), -1);
    serveur.reset();
    suivant.join();
    QCOMPARE(role.load(), int(InstanceUnique::Serveur));
    QCOMPARE(recus, QList<QStringList>{{"/tmp/avant.tra"}});
    // Told that nothing was taken, not left to take its silence for "taken".
    QTRY_COMPARE(reponseEnRetard += enRetard.readAll(), QByteArray("ok\nfin\n"));
}

// A program that closes a launch's connection unanswered as it lets the
// channel go: the launch tries again and serves in its place, with no word
// of a program that did not answer.
void TestApplication::fermeeEnLaissantLeCanal()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    std::atomic<bool> pret{false};
    std::thread pair([&] {
        QLocalServer serveur;
        pret = serveur.listen(nom);
        if (!pret || !serveur.waitForNewConnection(10000))
            return;
        serveur.nextPendingConnection()->abort();
        serveur.close();
    });
    const auto fin = qScopeGuard([&] {
        if (pair.joinable())
            pair.join();
    });
    QTRY_VERIFY(pret);
    InstanceUnique lancement(nom);
    QCOMPARE(lancement.demarre({"/tmp/a.tra"}), InstanceUnique::Serveur);
    pair.join();
}

// A program of this version says, in place of "ok", that it will say
// whether it took the files: one that closes the connection after the
// launch's word in return without saying it died in that instant, and the
// launch, its files not taken, serves in its place and opens them, with no
// word of a program that did not answer.
void TestApplication::silenceApresLaPromesse()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    {
        InstanceUnique serveur(nom);
        QVERIFY(serveur.ecoute());
        QLocalSocket lancement;
        lancement.connectToServer(nom);
        QVERIFY(lancement.waitForConnected(5000));
        lancement.write(demandeSimple({"=confirme-1", "=confirme-2", "=confirme-3", "/tmp/a.tra"}));
        QByteArray reponse;
        QTRY_COMPARE(reponse += lancement.readAll(), QByteArray("ok-3\n"));
        lancement.write("ouvre\n");
        QTRY_COMPARE(reponse += lancement.readAll(), QByteArray("ok-3\npris\n"));
    }
    std::atomic<bool> pret{false};
    std::thread pair([&] {
        QLocalServer serveur;
        pret = serveur.listen(nom);
        if (!pret || !serveur.waitForNewConnection(10000))
            return;
        QLocalSocket *s = serveur.nextPendingConnection();
        QByteArray recu;
        while (!recu.endsWith(QByteArray(2, '\0')) && s->waitForReadyRead(10000))
            recu += s->readAll();
        s->write("ok-3\n");
        s->waitForBytesWritten(1000);
        QByteArray mot;
        while (!mot.endsWith('\n') && s->waitForReadyRead(10000))
            mot += s->readAll();
        // Dies there: the channel's socket left behind, nobody on it.
        s->abort();
        serveur.close();
    });
    const auto fin = qScopeGuard([&] {
        if (pair.joinable())
            pair.join();
    });
    QTRY_VERIFY(pret);
    InstanceUnique lancement(nom);
    QCOMPARE(lancement.demarre({"/tmp/a.tra"}), InstanceUnique::Serveur);
}

// The running program's windows busy (a large account being read) longer
// than a launch waits: the launch is answered all the same, and its files
// are opened once the windows are free, never by the launch too.
void TestApplication::remiseAUnProgrammeOccupe()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    InstanceUnique serveur(nom);
    QVERIFY(serveur.ecoute());
    QStringList recus;
    connect(&serveur, &InstanceUnique::documentsRecus, this, [&](const QStringList &d) { recus << d; });
    std::atomic<int> remise{-1};
    std::thread lancement(
        [&] { remise = int(InstanceUnique(nom).remet({"/tmp/pendant.tra"}, 1500)); });
    const auto fin = qScopeGuard([&] {
        if (lancement.joinable())
            lancement.join();
    });
    QThread::msleep(3000);
    lancement.join();
    QCOMPARE(remise.load(), int(InstanceUnique::Remise::Prise));
    QVERIFY(recus.isEmpty());
    QTRY_COMPARE(recus, QStringList{"/tmp/pendant.tra"});
}

// A peer sending millions of short names in small writes (names a launch
// never sends, read and dropped one by one, then one that is taken): each
// piece is read once, and this program's windows keep answering (an
// event-loop probe whose bound is far above the reading of a piece, far
// below the reading of the whole again).
void TestApplication::beaucoupDeNomsCourts()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    InstanceUnique serveur(nom);
    QVERIFY(serveur.ecoute());
    QList<QStringList> recus;
    connect(&serveur, &InstanceUnique::documentsRecus, this, [&](const QStringList &d) { recus << d; });
    // Within what one request may hold.
    constexpr int kNoms = 1500000;
    QByteArray octets("tresoria-documents-1", 21);
    octets.reserve(octets.size() + 2 * kNoms + 16);
    for (int k = 0; k < kNoms; ++k)
        octets.append("a\0", 2);
    octets.append("/t/fin.tra\0\0", 12);

    const int fd = connecteBrut(nom);
    QVERIFY(fd >= 0);
    std::thread pair([&] {
        for (qsizetype fait = 0; fait < octets.size();) {
            const ssize_t n = ::write(fd, octets.constData() + fait, size_t(qMin<qsizetype>(512, octets.size() - fait)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            fait += n;
        }
    });
    const auto fin = qScopeGuard([&] {
        ::shutdown(fd, SHUT_RDWR);
        pair.join();
        ::close(fd);
    });
    // The windows' thread's own time between two turns of its loop.
    SondeTenue sonde(10);
    constexpr qint64 kTenueMax = qint64(2000) * 1000000;
    sonde.demarre();
    QTRY_VERIFY_WITH_TIMEOUT(!recus.isEmpty() || sonde.plusLongue() > kTenueMax, 300000);
    sonde.termine();
    QVERIFY2(sonde.plusLongue() <= kTenueMax,
             qPrintable(QStringLiteral("the windows froze for %1 ms").arg(sonde.plusLongue() / 1000000)));
    QCOMPARE(recus, QList<QStringList>{{"/t/fin.tra"}});
}

// Three launches of 3 MiB of names each, all answered before any says its
// word in return: the requests hold together what their launches sent,
// within the bound on them all, and all three are taken.
void TestApplication::grandesDemandesEnsemble()
{
    QTemporaryDir dossier;
    const QString nom = dossier.filePath("canal");
    InstanceUnique serveur(nom);
    QVERIFY(serveur.ecoute());
    QList<QStringList> recus;
    connect(&serveur, &InstanceUnique::documentsRecus, this, [&](const QStringList &d) { recus << d; });
    constexpr int kLancements = 3;
    std::array<QByteArray, kLancements> demandes;
    std::array<int, kLancements> nbNoms{};
    for (int l = 0; l < kLancements; ++l) {
        QByteArray &d = demandes[size_t(l)];
        d = QByteArray("tresoria-documents-1\0=confirme-1", 32) + '\0';
        while (d.size() < (qsizetype(3) << 20))
            d += "/home/utilisateur/Documents/Comptes/" + QByteArray::number(l) + "/compte-"
                 + QByteArray::number(nbNoms[size_t(l)]++) + ".tra" + '\0';
        d += '\0';
    }
    QVERIFY(kLancements * demandes[0].size() < InstanceUnique::kTailleDemandesMax);

    std::atomic<int> repondus{0}, accuses{0};
    std::vector<std::thread> lancements;
    for (const QByteArray &d : demandes)
        lancements.emplace_back([&] {
            const int fd = connecteBrut(nom);
            bool ok = fd >= 0;
            for (qsizetype fait = 0; ok && fait < d.size();) {
                const ssize_t n = ::send(fd, d.constData() + fait, size_t(d.size() - fait), MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR)
                    continue;
                ok = n > 0;
                fait += qMax<ssize_t>(n, 0);
            }
            char reponse[3] = {};
            ok = ok && ::recv(fd, reponse, 3, MSG_WAITALL) == 3 && QByteArrayView(reponse, 3) == "ok\n";
            accuses += ok;
            // Each says its word only once all were answered.
            ++repondus;
            while (repondus < kLancements)
                QThread::msleep(5);
            if (ok)
                ::send(fd, "ouvre\n", 6, MSG_NOSIGNAL);
            if (fd >= 0) {
                char c;
                while (::recv(fd, &c, 1, 0) > 0) {
                }
                ::close(fd);
            }
        });
    const auto fin = qScopeGuard([&] {
        for (std::thread &t : lancements)
            t.join();
    });
    QTRY_VERIFY_WITH_TIMEOUT(repondus == kLancements, 120000);
    QCOMPARE(accuses.load(), kLancements);
    QTRY_COMPARE_WITH_TIMEOUT(recus.size(), kLancements, 60000);
    QList<int> tailles;
    for (const QStringList &r : std::as_const(recus))
        tailles << int(r.size());
    std::sort(tailles.begin(), tailles.end());
    QList<int> attendues(nbNoms.begin(), nbNoms.end());
    std::sort(attendues.begin(), attendues.end());
    QCOMPARE(tailles, attendues);
}

void TestApplication::secondLancement()
{
    // The program itself, started twice by one user: the second hands over
    // and ends at once, the first runs on.
    QTemporaryDir maison;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", maison.path());
    env.insert("XDG_CONFIG_HOME", maison.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess premier;
    premier.setProcessEnvironment(env);
    premier.start(QStringLiteral(TRESORIA_EXE), {});
    QVERIFY(premier.waitForStarted());
    // The first one is ready once its channel answers.
    // Its channel is named after its home folder.
    const QByteArray maisonAvant = qgetenv("HOME");
    qputenv("HOME", maison.path().toLocal8Bit());
    const QString canal = InstanceUnique::nomParDefaut();
    qputenv("HOME", maisonAvant);
    QVERIFY(!canal.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(([&canal] {
                                 QLocalSocket essai;
                                 essai.connectToServer(canal);
                                 return essai.waitForConnected(100);
                             })(),
                             AttentesDeTest::kAttenteMs);
    QCOMPARE(premier.state(), QProcess::Running);
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(TRESORIA_EXE), {maison.filePath("inconnu.tra")});
    QVERIFY(second.waitForFinished(AttentesDeTest::kAttenteMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(premier.state(), QProcess::Running); // an unreadable file is no crash
    premier.kill();
    premier.waitForFinished();
}

void TestApplication::lancementsSimultanes_data()
{
    // Where the channel goes: the runtime folder, or the fallback folder
    // in the temporary folder, or (its name taken there) under the cache
    // folder; the fallback folders are gone before each pair, as after a
    // reboot, so that the two launches make them at the same moment.
    QTest::addColumn<int>("dossier");
    QTest::newRow("dossier d'exécution privé") << 0;
    QTest::newRow("sans dossier d'exécution, dossier temporaire") << 1;
    QTest::newRow("sans dossier d'exécution, nom du dossier temporaire pris") << 2;
}

// The program started twice at the same moment on one account, ten times
// over: each time one program serves and the other hands the account to it
// and ends. The one that served is then killed, leaving its channel behind
// for the next pair to take over.
void TestApplication::lancementsSimultanes()
{
    QFETCH(int, dossier);
    QTemporaryDir maison;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", maison.path());
    env.insert("XDG_CONFIG_HOME", maison.filePath("config"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString cache = maison.filePath("cache");
    const QString temporaire = maison.filePath("tmp/tresoria-" + QString::number(::getuid()));
    if (dossier == 0) {
        const QString run = maison.filePath("run");
        QVERIFY(QDir().mkdir(run));
        QVERIFY(QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        env.insert("XDG_RUNTIME_DIR", run);
    } else {
        env.remove("XDG_RUNTIME_DIR");
        QVERIFY(QDir(maison.path()).mkdir("tmp"));
        if (dossier == 2) {
            // The common temporary folder's name for us is taken (here by a
            // link to a folder of ours: still not a folder we may trust).
            QVERIFY(QDir(maison.path()).mkdir("ailleurs"));
            QVERIFY(QFile::link(maison.filePath("ailleurs"), temporaire));
        }
        env.insert("TMPDIR", maison.filePath("tmp"));
        env.insert("XDG_CACHE_HOME", cache);
    }
    const QString canal = dossier == 0 ? maison.filePath("run") : dossier == 1 ? temporaire : cache + "/tresoria";
    const QString chemin = maison.filePath("compte.tra");
    Compte c;
    QVERIFY(Stockage::enregistreCompte(chemin, c).ok());

    for (int paire = 0; paire < 10; ++paire) {
        if (dossier != 0)
            QVERIFY(QDir(canal).removeRecursively());
        QProcess a;
        QProcess b;
        for (QProcess *p : {&a, &b})
            p->setProcessEnvironment(env);
        a.start(QStringLiteral(TRESORIA_EXE), {chemin});
        b.start(QStringLiteral(TRESORIA_EXE), {chemin});
        QVERIFY(a.waitForStarted());
        QVERIFY(b.waitForStarted());
        // Generous: two programs starting at once on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning, 30000);
        QProcess &transmis = a.state() == QProcess::NotRunning ? a : b;
        QProcess &serveur = &transmis == &a ? b : a;
        QVERIFY2(transmis.exitStatus() == QProcess::NormalExit && transmis.exitCode() == 0,
                 qPrintable(QString::fromLocal8Bit(transmis.readAllStandardError())));
        QCOMPARE(serveur.state(), QProcess::Running);
        serveur.kill();
        QVERIFY(serveur.waitForFinished());
        // The channel went to a folder of the user's own, closed to others.
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(canal).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::getuid());
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
        QVERIFY(!QDir(canal).entryList(QDir::System).isEmpty());
    }
    if (dossier == 2)
        QVERIFY(QDir(maison.filePath("ailleurs")).isEmpty());
}

// "Quitter" closes a window whose messages are unread, then asks another
// window whether to save: the closed window's messages went with it, none
// comes in front of the question, which keeps the keyboard (Escape answers
// it), nor after it once the quit is given up.
void TestApplication::quitterSansLesMessagesDesFenetresFermees()
{
    fermeComptes();
    App()->NewDoc();
    App()->NewDoc();
    // In the order the quit closes them.
    const QList<Fenetre1 *> fenetres = Capplication::fenetresCompte();
    QCOMPARE(fenetres.size(), 2);
    Fenetre1 *fermee = fenetres.first();
    Fenetre1 *demande = fenetres.last();
    AfficheErreur(QStringLiteral("un"), fermee);
    AfficheErreur(QStringLiteral("deux"), fermee);
    QTRY_COMPARE(MessagesAEcran::textes(), QStringList{"un"});
    demande->compte()->bmodif = true;
    // Seen and done from the question's own loop.
    bool seule = false, clavier = false, echappe = false;
    Etapes etapes({
        [] { return SaveChanges::instance()->isVisible(); },
        // Time for a message to come up in front.
        [n = 0]() mutable { return ++n >= 10; },
        [&] {
            seule = MessagesAEcran::visibles().isEmpty();
            return true;
        },
        [&, n = 0]() mutable {
            clavier = QApplication::activeWindow() == SaveChanges::instance();
            return clavier || ++n > 250;
        },
        [] {
            if (QWindow *w = QGuiApplication::focusWindow())
                QTest::keyClick(w, Qt::Key_Escape);
            return true;
        },
        [&, n = 0]() mutable {
            echappe = !SaveChanges::instance()->isVisible();
            if (!echappe && ++n > 100)
                SaveChanges::instance()->Cancel()->click();
            return echappe || n > 100;
        },
    });
    QTimer::singleShot(0, App(), [] { App()->Quitte(); });
    QTRY_VERIFY_WITH_TIMEOUT(etapes.finies(), 30000);
    QVERIFY(seule);
    QVERIFY(clavier);
    QVERIFY(echappe);
    QTRY_VERIFY(!App()->quitteEnCours());
    QCOMPARE(Capplication::fenetresCompte(), QList<Fenetre1 *>{demande});
    QTest::qWait(200);
    QCOMPARE(MessagesAEcran::textes(), QStringList());
    fermeComptes();
}

// Requests made while another window's question is up wait their turn; one
// made again while it waits asks nothing more: "Fermer" twice, or "Quitter"
// then "Fermer" (the quit asks that window's question), ask it once. A quit
// asked for after "Fermer" still comes, and asks again.
void TestApplication::demandesRepetees_data()
{
    QTest::addColumn<QStringList>("demandes");
    QTest::addColumn<int>("questions");
    QTest::newRow("Fermer, Fermer") << QStringList{"Fermer", "Fermer"} << 1;
    QTest::newRow("Quitter, Fermer") << QStringList{"Quitter", "Fermer"} << 1;
    QTest::newRow("Quitter, Quitter") << QStringList{"Quitter", "Quitter"} << 1;
    QTest::newRow("Fermer, Quitter") << QStringList{"Fermer", "Quitter"} << 2;
}

void TestApplication::demandesRepetees()
{
    QFETCH(QStringList, demandes);
    QFETCH(int, questions);
    fermeComptes();
    QPointer<Fenetre1> w = App()->NewDoc();
    w->compte()->bmodif = true;
    // Another window's question, up.
    QWidget ailleurs;
    ailleurs.show();
    QDialog autre(&ailleurs);
    QTimer::singleShot(0, &autre, [&] {
        for (const QString &d : std::as_const(demandes)) {
            if (d == QLatin1String("Fermer"))
                QVERIFY(Menu::choisit(QStringLiteral("FileFermer"), w));
            else
                QVERIFY(!App()->Quitte());
        }
        // Each question asked is answered "Annuler": the window stays, and
        // so does the program.
        for (int k = 0; k < 3; ++k)
            Interaction::pousseReponse(QStringLiteral("Cancel"));
        autre.reject();
    });
    Interaction::montreFeuille(&autre, QStringLiteral("Autre"), {});
    QTRY_COMPARE(Interaction::questionsPosees().size(), questions);
    for (int tour = 0; tour < 50; ++tour)
        QCoreApplication::processEvents();
    QCOMPARE(Interaction::questionsPosees(), QStringList(questions, QStringLiteral("SaveChanges")));
    QVERIFY(w && w->isVisible());
    QVERIFY(!App()->quitteEnCours());
    fermeComptes();
}

void TestApplication::quitterAnnulePuisQuitter()
{
    QVERIFY(!QFile::exists(Prefs::cheminConfiguration()));
    Fenetre1 *w = App()->NewDoc();
    w->compte()->bmodif = true;
    // The person cancels in the save question: the quit stops, nothing written.
    Interaction::pousseReponse("Cancel");
    QVERIFY(Menu::choisit("FileQuit", w));
    QCOMPARE(Interaction::questionsPosees(), QStringList{"SaveChanges"});
    QVERIFY(!App()->quitteEnCours());
    QCOMPARE(Capplication::fenetresCompte().size(), 1);
    QVERIFY(!QFile::exists(Prefs::cheminConfiguration()));

    // "Enregistrer", then the save-as dialog cancelled: nothing was written,
    // so the window stays and the quit stops.
    Interaction::pousseReponse("Save");
    Interaction::pousseReponse(QString());
    QVERIFY(!App()->Quitte());
    QVERIFY(!App()->quitteEnCours());
    QCOMPARE(Capplication::fenetresCompte().size(), 1);
    QVERIFY(!QFile::exists(Prefs::cheminConfiguration()));

    // Not saving lets the window close.
    Interaction::pousseReponse("NoSave");
    QVERIFY(w->close());
    QTRY_VERIFY(Capplication::fenetresCompte().isEmpty());
    QTRY_VERIFY(App()->fenetreMenu()->isVisible());

    // Closing the menu window quits like "Quitter"; the settings are written
    // on the way out, the only time they are.
    gNbCategories = 3;
    App()->fenetreMenu()->close();
    QTRY_VERIFY(App()->quitteEnCours());
    QVERIFY(!App()->fenetreMenu()->isVisible());
    QFile f(Prefs::cheminConfiguration());
    QVERIFY(f.open(QIODevice::ReadOnly));
    gNbCategories = 0;
    Prefs::LecturePrefs(f.readAll());
    QCOMPARE(gNbCategories, 3);
}

int main(int argc, char **argv)
{
    // Settings go to a folder of the test's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    InitialiseReglages();
    Capplication app(argc, argv);
    TestApplication t(config.path());
    return QTest::qExec(&t, argc, argv);
}

#include "test_application.moc"
