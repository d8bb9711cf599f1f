// The period sheet: the years and days its popups offer, what OK stores and
// shows, Annuler, Save, and the account window's command that opens it.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "compte.h"
#include "dialstat.h"
#include "erreurwindow.h"
#include "fenetre1.h"
#include "interaction.h"
#include "menu.h"
#include "reglages.h"
#include "tablestat.h"
#include "wstatresult.h"

namespace {

// Builds an operation from a "dd/mm/yyyy" string by position: left(2), mid(3, 2) and right(4), so
// "02/06/2008" gives day "02", month "06" and year "2008". It always uses nature Carte and
// category Divers, with a 10,00 debit unless another is given, and writes the operation into the
// window's account.
void ajoute(Fenetre1 *f, const QString &date, const QString &debit = QStringLiteral("10,00"))
{
    oLigne l;
    l.jour = date.left(2);
    l.mois = date.mid(3, 2);
    l.annee = date.right(4);
    l.nature = QStringLiteral("Carte");
    l.code = QStringLiteral("Divers");
    l.debit = debit;
    f->compte()->EcritOperation(l);
}

// Sets the six global period strings that Get reads into the popups and that OK writes back. They
// are in start day, month, year order, then the same for the end.
void periode(const char *jd, const char *md, const char *ad, const char *jf, const char *mf, const char *af)
{
    gStatJourDebut = QString::fromLatin1(jd);
    gStatMoisDebut = QString::fromLatin1(md);
    gStatAnneeDebut = QString::fromLatin1(ad);
    gStatJourFin = QString::fromLatin1(jf);
    gStatMoisFin = QString::fromLatin1(mf);
    gStatAnneeFin = QString::fromLatin1(af);
}

// Item texts in popup order, so a whole popup can be compared against an expected QStringList.
QStringList lignes(const QComboBox *c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i)
        r << c->itemText(i);
    return r;
}

// Same order as periode() takes them, so a stored period can be compared against one list.
QStringList periodeStockee()
{
    return {gStatJourDebut, gStatMoisDebut, gStatAnneeDebut, gStatJourFin, gStatMoisFin, gStatAnneeFin};
}

} // namespace

// Each test gets a fresh account window with one 10,00 debit in each of 2007, 2008 and 2009,
// sorted by ascending date, and works on the single sheet reached through d().
class TestDialStat : public QObject
{
    Q_OBJECT
    QPointer<Fenetre1> f;
    // Holds the file written by the Save test; the directory goes when the test object is
    // destroyed.
    QTemporaryDir dossier;

    // Every test goes through this same instance, and cleanup only hides the sheet. Popup contents
    // and focus left by one test are therefore what the next showing starts from, which some tests
    // rely on.
    DialStat *d() const { return DialStat::instance(); }

private slots:
    // Run once: the French locale is made the default before settings are created, then default
    // settings and the statistics are installed.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
        InstalleReglagesParDefaut();
        installeStatistiques();
    }

    void init()
    {
        // Queued replies and recorded errors from an earlier test are dropped so they are not read
        // here.
        Interaction::videReponses();
        f = new Fenetre1;
        // Ascending date order is set before the operations are written.
        f->compte()->TriListOperation = 1;
        for (const char *date : {"15/03/2007", "02/06/2008", "31/12/2009"})
            ajoute(f, QString::fromLatin1(date));
        // Cleared after the writes so that later checks on bmodif see only what the sheet itself
        // changed.
        f->compte()->bmodif = false;
        f->show();
    }

    void cleanup()
    {
        // The sheet is hidden, not deleted; the result window is deleted so that
        // WStatResult::existant() is null at the start of the next test.
        if (DialStat::existant())
            DialStat::existant()->hide();
        if (WStatResult::existant())
            delete WStatResult::existant();
        if (f) {
            // Unmodified before deletion, as in every place this file deletes an account window.
            f->compte()->bmodif = false;
            delete f;
        }
    }

    // tri below zero reverses the list before the sheet opens. The two stored years go into the
    // globals, annees is the expected content of both year popups, and the last two columns are
    // the years each popup should select.
    void annees_data()
    {
        QTest::addColumn<int>("tri");
        QTest::addColumn<QString>("debutStocke");
        QTest::addColumn<QString>("finStockee");
        QTest::addColumn<QStringList>("annees");
        QTest::addColumn<QString>("choixDebut");
        QTest::addColumn<QString>("choixFin");
        const QStringList de2007 = {"2007", "2008", "2009"};
        QTest::newRow("stored start inside") << 1 << "2008" << "2009" << de2007 << "2008" << "2009";
        QTest::newRow("descending list") << -1 << "2008" << "2009" << de2007 << "2008" << "2009";
        // A stored start of 2005, before the first operation's 2007, adds 2005 and 2006 in front
        // of the years of the operations.
        QTest::newRow("stored start earlier widens")
            << 1 << "2005" << "2009" << QStringList{"2005", "2006", "2007", "2008", "2009"} << "2005" << "2009";
        // Years the popups do not offer select the nearest one they do.
        QTest::newRow("stored end later than the operations") << 1 << "2008" << "2012" << de2007 << "2008" << "2009";
        // Empty stored years select the first year offered, 2007, in both popups.
        QTest::newRow("empty stored years") << 1 << "" << "" << de2007 << "2007" << "2007";
        // A start far below every year offered selects 2007, the nearest one.
        QTest::newRow("absurd stored start") << 1 << "-99999" << "2009" << de2007 << "2007" << "2009";
    }
    void annees()
    {
        // Day and month are fixed to 1/1 and 31/12 so only the stored years vary between rows.
        QFETCH(int, tri);
        QFETCH(QString, debutStocke);
        QFETCH(QString, finStockee);
        QFETCH(QStringList, annees);
        // The popups list the years ascending whichever way the operations are sorted.
        if (tri < 0)
            f->compte()->TriParDateDown();
        periode("1", "1", "", "31", "12", "");
        gStatAnneeDebut = debutStocke;
        gStatAnneeFin = finStockee;
        d()->ShowWithin(f);
        d()->Get(f);
        QCOMPARE(lignes(d()->PopAnneeDeb()), annees);
        QCOMPARE(lignes(d()->PopAnneeFin()), annees);
        QTEST(d()->PopAnneeDeb()->currentText(), "choixDebut");
        QTEST(d()->PopAnneeFin()->currentText(), "choixFin");
        QVERIFY(d()->isVisible());
        // Get keeps the window it was given as the sheet's account.
        QCOMPARE(d()->pcompte.data(), f.data());
    }

    // 2008 is a leap year, hence 29 days in its February and 28 in 2009's.
    void jours_data()
    {
        QTest::addColumn<QString>("annee");
        QTest::addColumn<int>("mois");
        QTest::addColumn<int>("nbJours");
        QTest::newRow("February 2008") << "2008" << 2 << 29;
        QTest::newRow("February 2009") << "2009" << 2 << 28;
        QTest::newRow("April") << "2009" << 4 << 30;
        QTest::newRow("December") << "2007" << 12 << 31;
    }
    void jours()
    {
        QFETCH(QString, annee);
        QFETCH(int, mois);
        QFETCH(int, nbJours);
        periode("15", "1", "2007", "31", "12", "2009");
        d()->ShowWithin(f);
        d()->Get(f);
        // Taken before the start date changes, to prove that only the start's day popup is
        // refilled.
        const QStringList finAvant = lignes(d()->PopJourFin());
        d()->PopAnneeDeb()->setCurrentText(annee);
        // The month popup's index 0 is January, hence mois - 1.
        d()->PopMoisDeb()->setCurrentIndex(mois - 1);
        QCOMPARE(d()->PopJourDeb()->count(), nbJours);
        QCOMPARE(d()->PopJourDeb()->itemText(nbJours - 1), QString::number(nbJours));
        // Day 15 keeps its number; the last date's days are left alone.
        QCOMPARE(d()->PopJourDeb()->currentText(), QStringLiteral("15"));
        QCOMPARE(lignes(d()->PopJourFin()), finAvant);
    }

    void jourAuDelaDuMois()
    {
        // Day 31 chosen, then April, then back: the popup always holds a day.
        periode("31", "1", "2007", "31", "12", "2009");
        d()->ShowWithin(f);
        d()->Get(f);
        QCOMPARE(d()->PopJourDeb()->currentText(), QStringLiteral("31"));
        // Index 3 is April: its 30 days cannot hold 31, so the selection moves to 30 rather than
        // leaving the popup empty.
        d()->PopMoisDeb()->setCurrentIndex(3);
        QCOMPARE(d()->PopJourDeb()->currentText(), QStringLiteral("30"));
        // A stored day past the month's end selects its last day.
        periode("31", "2", "2009", "40", "13", "2009");
        d()->Get(f);
        QCOMPARE(d()->PopJourDeb()->currentText(), QStringLiteral("28"));
        QCOMPARE(d()->PopMoisFin()->currentText(), QStringLiteral("12"));
        QCOMPARE(d()->PopJourFin()->currentText(), QStringLiteral("31"));
        // The OK action, called directly: it stores what the popups show, without leading zeros.
        d()->PushButton1_Action();
        QCOMPARE(periodeStockee(), (QStringList{"28", "2", "2009", "31", "12", "2009"}));
    }

    // The last use left February's 28 days in both lists: a stored 31 March
    // and 30 April open as such, and OK keeps them.
    void jourStockeApresUnMoisPlusCourt()
    {
        periode("28", "2", "2009", "28", "2", "2009");
        d()->ShowWithin(f);
        d()->Get(f);
        QCOMPARE(d()->PopJourDeb()->count(), 28);
        d()->hide();
        // The day lists must be refilled for March and April before the stored days are selected.
        // Against the 28 entries left from February, 31 and 30 could not be selected.
        periode("31", "3", "2008", "30", "4", "2009");
        d()->ShowWithin(f);
        d()->Get(f);
        QCOMPARE(d()->PopJourDeb()->count(), 31);
        QCOMPARE(d()->PopJourDeb()->currentText(), QStringLiteral("31"));
        QCOMPARE(d()->PopJourFin()->count(), 30);
        QCOMPARE(d()->PopJourFin()->currentText(), QStringLiteral("30"));
        d()->PushButton1_Action();
        QCOMPARE(periodeStockee(), (QStringList{"31", "3", "2008", "30", "4", "2009"}));
    }

    // A sheet: no title bar, so no close, minimise or maximise button under
    // any window manager, and a fixed size.
    void cadre()
    {
        d()->ShowWithin(f);
        const Qt::WindowFlags fl = d()->windowFlags();
        QVERIFY(fl & Qt::FramelessWindowHint);
        QVERIFY(!(fl & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Minimum and maximum both 322 by 239, so the sheet cannot be resized.
        QCOMPARE(d()->minimumSize(), QSize(322, 239));
        QCOMPARE(d()->maximumSize(), QSize(322, 239));
        // Window-modal: only the account window under the sheet is blocked.
        QCOMPARE(d()->windowModality(), Qt::WindowModal);
    }

    void okStockeEtMontre()
    {
        // Start day and month are stored with leading zeros here, and OK writes them back as "7"
        // and "3".
        periode("07", "03", "2007", "31", "12", "2009");
        d()->ShowWithin(f);
        d()->Get(f);
        // Index 5 is June and index 1 is day 2, so the end becomes 2/6/2008.
        d()->PopMoisFin()->setCurrentIndex(5);
        d()->PopJourFin()->setCurrentIndex(1);
        d()->PopAnneeFin()->setCurrentText(QStringLiteral("2008"));
        QTest::mouseClick(d()->PushButton1(), Qt::LeftButton);
        QCOMPARE(periodeStockee(), (QStringList{"7", "3", "2007", "2", "6", "2008"}));
        QVERIFY(!d()->isVisible());
        // OK changes only the period globals, not the account, so the account stays unmodified.
        QVERIFY(!f->compte()->bmodif);
        WStatResult *w = WStatResult::existant();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->pCompte.data(), f.data());
        // 15/03/2007 and 02/06/2008 are in the period.
        QCOMPARE(w->TotalDebit, 20.0);
    }

    void okPeriodeRefusee()
    {
        // The start, 2009, is after the end, 2008.
        periode("1", "1", "2009", "1", "1", "2008");
        d()->ShowWithin(f);
        d()->Get(f);
        d()->PushButton1_Action();
        // The period is stored as chosen even though it is refused.
        QCOMPARE(periodeStockee(), (QStringList{"1", "1", "2009", "1", "1", "2008"}));
        WStatResult *w = WStatResult::existant();
        QVERIFY(w && w->isVisible());
        // The result window still opens, with an empty category table.
        QCOMPARE(w->tableCategories()->nbLignes(), 0);
        // The error message appears only after events are processed, hence the polling comparison.
        QTRY_COMPARE(Interaction::erreursAffichees(),
                     QStringList{"Les dates de debut et fin de recherche sont illogiques"});
        QVERIFY(!d()->isVisible());
    }

    // Two accounts open, the statistics window shown for the first time and
    // placed by the window manager as it maps it: a refused period's message
    // opens over the statistics window where it stands, not over the other
    // account's window at the top left of the screen.
    void periodeRefuseeSurLaFenetreDesStatistiques()
    {
        // A second account with a new document, placed at the top left of the screen, where a
        // wrongly parented message would appear.
        QPointer<Fenetre1> autre = new Fenetre1;
        autre->NewDoc();
        autre->setGeometry(10, 50, 700, 400);
        autre->show();
        f->setGeometry(60, 150, 700, 400);
        // The window manager's placement of a new window.
        struct Gestionnaire : QObject {
            // Moves the statistics window to 130,40 on its Show event, the way a window manager
            // would place it. Returning false lets the event go on as usual.
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Show && o == WStatResult::existant())
                    static_cast<QWidget *>(o)->move(130, 40);
                return false;
            }
        } gestionnaire;
        // Installed on the whole application, because the result window does not exist yet when
        // the filter goes in.
        qApp->installEventFilter(&gestionnaire);
        periode("1", "1", "2009", "1", "1", "2008");
        // The account window's command opens the sheet over f.
        f->_CalculStatistiques_Action();
        // Without activation the Return key would not reach the sheet.
        QApplication::setActiveWindow(d());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(d()));
        // Return activates OK, since OK has focus when the sheet opens.
        QTest::keyClick(d()->windowHandle(), Qt::Key_Return);
        WStatResult *w = WStatResult::existant();
        QVERIFY(w && w->isVisible());
        QTRY_COMPARE(Interaction::erreursAffichees(),
                     QStringList{"Les dates de debut et fin de recherche sont illogiques"});
        // Removed before the message's position is read, so nothing moves the windows afterwards.
        qApp->removeEventFilter(&gestionnaire);
        QWidget *message = ErreurWindow::instance();
        QVERIFY(message->isVisible());
        QCOMPARE(message->parentWidget(), static_cast<QWidget *>(w));
        const QRect surLaFenetre = w->frameGeometry();
        const QRect place = message->frameGeometry();
        // Both top corners of the message must lie inside the statistics window's frame. On
        // failure both positions are printed.
        QVERIFY2(surLaFenetre.contains(place.topLeft()) && surLaFenetre.contains(place.topRight()),
                 qPrintable(QStringLiteral("message %1,%2 ; statistiques %3,%4")
                                .arg(place.x()).arg(place.y()).arg(surLaFenetre.x()).arg(surLaFenetre.y())));
        // The message must be centred horizontally on the statistics window, within 2 pixels.
        QVERIFY(qAbs(place.center().x() - surLaFenetre.center().x()) <= 2);
        autre->compte()->bmodif = false;
        delete autre;
    }

    void annuler()
    {
        periode("1", "2", "2008", "3", "4", "2009");
        d()->ShowWithin(f);
        d()->Get(f);
        // Day 10 and January are chosen before cancelling, to show that the edits are not kept.
        d()->PopJourDeb()->setCurrentIndex(9);
        d()->PopMoisFin()->setCurrentIndex(0);
        // Annuler stores nothing, and no result window is made.
        QTest::mouseClick(d()->PushButton2(), Qt::LeftButton);
        QVERIFY(!d()->isVisible());
        QCOMPARE(periodeStockee(), (QStringList{"1", "2", "2008", "3", "4", "2009"}));
        QVERIFY(!WStatResult::existant());
        d()->ShowWithin(f);
        d()->Get(f);
        // The reopened sheet shows the stored 1 and 4, not the abandoned 10 and January.
        QCOMPARE(d()->PopJourDeb()->currentText(), QStringLiteral("1"));
        QCOMPARE(d()->PopMoisFin()->currentText(), QStringLiteral("4"));
    }

    // Keys and clicks as a person's, through the account window's command:
    // however the last showing ended, the next one starts on OK, so that
    // Return alone accepts the period.
    void okParDefautAChaqueOuverture_data()
    {
        // One Tab moves focus from OK to Annuler.
        QTest::addColumn<int>("tabs");
        // A nonzero key is pressed on Annuler once it has focus.
        QTest::addColumn<int>("touche"); // 0: a click on Annuler
        QTest::newRow("clic sur Annuler") << 0 << 0;
        QTest::newRow("Tab puis Entrée") << 1 << int(Qt::Key_Return);
        QTest::newRow("Tab puis Échap") << 1 << int(Qt::Key_Escape);
    }
    void okParDefautAChaqueOuverture()
    {
        QFETCH(int, tabs);
        QFETCH(int, touche);
        periode("1", "1", "2007", "31", "12", "2009");
        // Opens the sheet through the command and makes it active so keys reach it.
        const auto ouvre = [this] {
            f->_CalculStatistiques_Action();
            QApplication::setActiveWindow(d());
        };
        ouvre();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(d()));
        // Focus starts on OK at the first opening.
        QCOMPARE(d()->focusWidget(), d()->PushButton1());
        for (int i = 0; i < tabs; ++i)
            QTest::keyClick(d()->windowHandle(), Qt::Key_Tab);
        if (touche) {
            QCOMPARE(d()->focusWidget(), d()->PushButton2());
            QTest::keyClick(d()->windowHandle(), Qt::Key(touche));
        } else {
            QTest::mouseClick(d()->PushButton2(), Qt::LeftButton);
        }
        // Each of the three ways out cancels: the sheet closes and no statistics are computed.
        QVERIFY(!d()->isVisible());
        QVERIFY(!WStatResult::existant());

        ouvre();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(d()));
        // After focus ended on Annuler, the next opening starts on OK again.
        QCOMPARE(d()->focusWidget(), d()->PushButton1());
        // Return alone now accepts and shows the results.
        QTest::keyClick(d()->windowHandle(), Qt::Key_Return);
        QVERIFY(!d()->isVisible());
        QVERIFY(WStatResult::existant() && WStatResult::existant()->isVisible());
    }

    void commandeDeLaFenetre()
    {
        // Sorted on another column, the list is sorted by ascending date
        // before the sheet opens.
        f->compte()->ListOperation.trie(ModeleOperations::ColCategorie, 1);
        f->compte()->TriListOperation = 0;
        periode("1", "1", "2007", "31", "12", "2009");
        f->_CalculStatistiques_Action();
        // The command set the flag back to 1, ascending date.
        QCOMPARE(f->compte()->TriListOperation, 1);
        QVERIFY(d()->isVisible());
        // The sheet is made a child of the account window it was opened from.
        QCOMPARE(d()->parentWidget(), static_cast<QWidget *>(f.data()));
        QCOMPARE(d()->pcompte.data(), f.data());
        QCOMPARE(lignes(d()->PopAnneeDeb()), (QStringList{"2007", "2008", "2009"}));
        // A screenshot for a person to look at, when asked for.
        if (!qEnvironmentVariableIsEmpty("TRESORIA_CAPTURES"))
            d()->grab().save(qEnvironmentVariable("TRESORIA_CAPTURES") + "/dialstat.png");
    }

    void enregistrer()
    {
        // Save writes to this path in the temporary folder.
        const QString chemin = dossier.filePath(QStringLiteral("stat.tra"));
        f->myFile = chemin;
        // Marked modified, so that clearing the flag shows that a save took place.
        f->compte()->bmodif = true;
        periode("1", "1", "2007", "31", "12", "2009");
        d()->ShowWithin(f);
        d()->Get(f);
        // Changes the start year in the popup only; OK is never pressed in this test.
        d()->PopAnneeDeb()->setCurrentText(QStringLiteral("2008"));
        // The sheet itself has a FileSave handler, and running it writes the account's file.
        QVERIFY(Menu::aUnGestionnaire(d(), QStringLiteral("FileSave")));
        QVERIFY(Menu::choisit(QStringLiteral("FileSave"), d()));
        QVERIFY(QFile::exists(chemin));
        QVERIFY(!f->compte()->bmodif);
        // The Save key on the sheet, which has no menu bar.
        f->compte()->bmodif = true;
        QApplication::setActiveWindow(d());
        // Ctrl+S on the active sheet saves without closing it.
        QTest::keyClick(d(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f->compte()->bmodif);
        QVERIFY(d()->isVisible());
        // Saved with the period as it was before the sheet opened.
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(fichier.readAll());
        // The file holds the stored 2007 start and no 2008 line, so the popup's unaccepted 2008
        // was not saved.
        QVERIFY(texte.contains(QStringLiteral("\n2007\n")));
        QVERIFY(!texte.contains(QStringLiteral("\n2008\n")));
    }

    void fenetreFermee()
    {
        periode("1", "1", "2007", "31", "12", "2009");
        d()->ShowWithin(f);
        d()->Get(f);
        // The sheet is hidden before its account window is deleted.
        d()->hide();
        delete f;
        // Shown again with no window; the sheet's account pointer is already null once f is
        // deleted.
        d()->ShowWithin(nullptr);
        // The account window is gone: OK stores the period and computes nothing.
        d()->PushButton1_Action();
        QVERIFY(!WStatResult::existant());
        // With no account to save, the sheet's Save reports failure.
        QVERIFY(!d()->_FileSave_Action());
    }
};

QTEST_MAIN(TestDialStat)
#include "test_dialstat.moc"
