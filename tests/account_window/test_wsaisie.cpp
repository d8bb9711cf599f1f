// The entry window, driven as a user drives it: typing into its fields,
// clicking its arrows and buttons, choosing in its popups.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStringListModel>
#include <QScreen>
#include <QtTest>

#include "champs.h"
#include "compte.h"
#include "fenetre1.h"
#include "fleches.h"
#include "horloge.h"
#include "interaction.h"
#include "oligne.h"
#include "opsauto.h"
#include "reglages.h"
#include "ressources.h"
#include "routines.h"
#include "wSaisie.h"

namespace {

// Records every sound played (by file name without its folder).
class Enregistreur : public Interaction::LecteurSon {
public:
    // Keeps only the name without folder or last suffix, so a path ending in "Glass.mp3" is
    // recorded as "Glass", the form the tests look for.
    void joue(const QString &chemin) override { joues << QFileInfo(chemin).completeBaseName(); }
    QStringList joues;
};

// Rebuilt before every test, because several tests shrink or edit these global lists and the entry
// window reads them when it is built. Each count is taken from its list's size so the two start in
// step, though tests may later set them apart.
void installeReglages()
{
    gNatures = {QStringLiteral("Cheque"), QStringLiteral("Cpte depot"), QStringLiteral("Virement"),
                QStringLiteral("Carte"), QStringLiteral("Virt. Auto")};
    gNbNatures = int(gNatures.size());
    gCategories = {QStringLiteral("Alimentation"), QStringLiteral("Argent liquide"),
                   QStringLiteral("Logement"), QStringLiteral("Salaire"), QStringLiteral("Divers")};
    gNbCategories = int(gCategories.size());
    // Each template is tab-separated: label, category, nature, debit, credit. There is a debit
    // template, a credit-only one, one with no tab, and one whose category and nature match
    // nothing and whose amounts are "0.00" and a blank.
    gLibelles = {QStringLiteral("Retrait personnel\tArgent liquide\tCarte\t60\t "),
                 QStringLiteral("Loyer\tLogement\tVirement\t650.00\t "),
                 QStringLiteral("Paie\tSalaire\tVirement\t \t2000.50"),
                 QStringLiteral("Sans tabulation"),
                 QStringLiteral("Nulle\tInconnue\tAucune\t0.00\t ")};
    gNbLibelles = int(gLibelles.size());
    // One distinct sound per slot, so that each event can be told apart.
    gSons = {QStringLiteral("Glass"), QStringLiteral("Pop"), QStringLiteral("Ping"),
             QStringLiteral("Tink"), QStringLiteral("Morse"), QStringLiteral("Basso"),
             QStringLiteral("---")};
}

// Splits "dd/mm/yyyy" by position: "29/02/2012" gives day "29", month "02", year "2012". The date
// must therefore be zero-padded. For a cheque row the nature argument carries the cheque number
// itself, as chargeUneLigne shows.
oLigne operation(const QString &date, const QString &nature, const QString &libelle,
                 const QString &debit, const QString &credit = QString(),
                 const QString &pointage = QString(), const QString &categorie = QStringLiteral("Divers"))
{
    oLigne l;
    l.jour = date.left(2);
    l.mois = date.mid(3, 2);
    l.annee = date.right(4);
    l.pointage = pointage;
    l.nature = nature;
    l.description = libelle;
    l.code = categorie;
    l.debit = debit;
    l.credit = credit;
    return l;
}

// Takes the row by value and hands it to the account, which decides where it goes in the sorted
// list.
void ecrit(Compte &c, oLigne l) { c.EcritOperation(l); }

// Per ecritUneOperation, the eight cells are mark, date, nature, label, category, debit, credit
// and running balance. The bare column numbers 0 to 7 used below follow this order.
QStringList cellules(const Compte &c, int row) { return c.ListOperation.ligne(row).mid(0, 8); }

} // namespace

// Qt Test calls initTestCase once, then init, one test function and cleanup for each private slot.
// Each "_data" slot feeds its rows to the slot of the same name, which runs once per row.
class TestWSaisie : public QObject {
    Q_OBJECT

    Fenetre1 *f = nullptr;
    wSaisie *s = nullptr;
    // Installed as the sound player in initTestCase and emptied in init, so each test sees only
    // its own sounds.
    Enregistreur sons;
    // Holds placeholder sound files for the whole run. Ressources is pointed at this folder, so
    // the folder must outlive every test.
    QTemporaryDir sonsFactices;
    // Counts calls to the beep hook installed in initTestCase. It is reset in init.
    int bips = 0;

    Compte *c() const { return f->compte(); }

    // A user choice in a popup.
    void choisit(QComboBox *menu, const QString &texte)
    {
        // findText matches the whole text with case sensitivity by default. A missing entry fails
        // the check with the text as message. QVERIFY2 returns only from this helper, not from the
        // calling test.
        const int i = menu->findText(texte);
        QVERIFY2(i >= 0, qPrintable(texte));
        menu->setCurrentIndex(i);
        // QComboBox emits activated only on user interaction, not on setCurrentIndex. It is
        // emitted here by hand so that handlers tied to a user's choice run.
        emit menu->activated(i);
    }

    // Gives focus, then selects everything, so the typed keys replace whatever the editable combo
    // held. The keys go to the inner line edit, where text-change and completion handling happen.
    void tapeLibelle(const QString &texte)
    {
        s->FieldLibelle()->setFocus(Qt::TabFocusReason);
        s->FieldLibelle()->lineEdit()->selectAll();
        QTest::keyClicks(s->FieldLibelle()->lineEdit(), texte);
    }

    // setText sends no keystrokes, so no correction runs while the date is set. NbreJoursSaisie is
    // then called by hand; the arrow and button tests start from the state it leaves.
    void date(const QString &j, const QString &m, const QString &a)
    {
        s->FieldJour()->setText(j);
        s->FieldMois()->setText(m);
        s->FieldAnnee()->setText(a);
        s->NbreJoursSaisie();
    }
    // Joins the three fields as shown, with no padding, so "07/08/2023" and "7/8/2023" are
    // different results.
    QString dateAffichee() const
    {
        return s->FieldJour()->text() + '/' + s->FieldMois()->text() + '/' + s->FieldAnnee()->text();
    }

    // A valid new operation in the form (the caller changes what it tests).
    void remplitValide()
    {
        // Typed as keystrokes in the French locale, with a comma decimal. The credit is cleared so
        // that only a debit is given. Each erreurs row then spoils one part of this form.
        tape(s->FieldJour(), QStringLiteral("5"));
        tape(s->FieldMois(), QStringLiteral("3"));
        tape(s->FieldAnnee(), QStringLiteral("2024"));
        choisit(s->MenuType(), QStringLiteral("Virement"));
        tapeLibelle(QStringLiteral("Courses"));
        choisit(s->MenuCategorie(), QStringLiteral("Alimentation"));
        tape(s->FieldDebit(), QStringLiteral("12,50"));
        s->FieldCredit()->clear();
    }

    // A real mouse click, so the OK button's click handling runs as it does for a user.
    void ok() { QTest::mouseClick(s->BouttonOK(), Qt::LeftButton); }

private slots:
    void initTestCase()
    {
        // Amounts are typed and expected in French form: a comma decimal and, above a thousand,
        // the narrow no-break space U+202F that QLocale uses for grouping.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The Today button and the expected dates below depend on this fixed day of 5 March 2024.
        Horloge::fixe(QDate(2024, 3, 5));
        Interaction::installeLecteurSon(&sons);
        // The lambda captures this, and bips lives as long as the test object, which outlives
        // every window.
        Interaction::installeBip([this] { ++bips; });
        // Sound files the player can find (their content is never decoded).
        QVERIFY(sonsFactices.isValid());
        // One file per sound name, with the ".mp3" suffix, so that every lookup by name finds a
        // file.
        for (const QString &nom : Ressources::nomsDesSons()) {
            QFile f(sonsFactices.filePath(nom + QStringLiteral(".mp3")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("ID3");
        }
        // Set only after all the files are written.
        Ressources::fixeDossier(sonsFactices.path());
    }

    void init()
    {
        // Set again here because localeAPoint switches to a US locale during its run.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        installeReglages();
        // Clears the errors and answers recorded by Interaction, so erreursAffichees lists only
        // this test's messages.
        Interaction::videReponses();
        sons.joues.clear();
        bips = 0;
        // Sets up a fresh main window and account for each test. The account is filled before the
        // entry window is built: it gets a balance of 1000,00, next cheque 123456, proposed date
        // 5/3/2024 and a window place of 650,50.
        f = new Fenetre1;
        Compte &cc = *c();
        cc.TriListOperation = 1;
        cc.setFieldSoldeInit(QStringLiteral("1000,00"));
        cc.numerocheque = QStringLiteral("123456");
        cc.joursaisie = QStringLiteral("5");
        cc.moissaisie = QStringLiteral("3");
        cc.anneesaisie = QStringLiteral("2024");
        // A year-month number: boutonOpeAutos shows that with 202403 only a later month enables
        // the monthly button.
        cc.gDateAuto = 202402;
        cc.SaisieLeft = 650;
        cc.SaisieTop = 50;
        // Starts unmodified so that tests can tell whether an action marked the account changed.
        cc.bmodif = false;
        // Parented to the main window, so deleting that window in cleanup deletes this one too.
        // myWsaisie is the main window's handle on it, which deplacerEtFermer expects to be null
        // after close.
        s = new wSaisie(f);
        s->Set(f);
        f->myWsaisie = s;
        s->show();
        s->activateWindow();
        // Waits until the window is active, so focus changes and key clicks reach its widgets.
        QVERIFY(QTest::qWaitForWindowActive(s));
        // Get(-1) loads a blank form for a new operation; nouvelleOperation checks what that form
        // holds.
        s->Get(-1);
    }

    void cleanup()
    {
        delete f; // takes its entry window with it
        f = nullptr;
        // Cleared as well, since the entry window died with its parent.
        s = nullptr;
    }

    // ---- Layout -----------------------------------------------------------------

    void controles_data()
    {
        // Geometry is relative to the parent widget. The text column is checked only for labels
        // and buttons, and is empty for every other row. Tool tips are compared exactly as stored.
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("aide");
        QTest::newRow("FieldJour") << "FieldJour" << QRect(13, 31, 27, 22) << "" << "Utiliser les Flèches pour incrémenter";
        QTest::newRow("StaticText1") << "StaticText1" << QRect(6, 10, 53, 16) << "Jour" << "";
        QTest::newRow("FieldMois") << "FieldMois" << QRect(70, 31, 27, 22) << "" << "Utiliser les flèches pour incémenter.";
        QTest::newRow("StaticText2") << "StaticText2" << QRect(59, 10, 57, 16) << "Mois" << "";
        QTest::newRow("FieldAnnee") << "FieldAnnee" << QRect(127, 31, 48, 22) << "" << "Utiliser les flèches pour incémenter.";
        QTest::newRow("StaticText3") << "StaticText3" << QRect(127, 10, 68, 16) << "Annee" << "";
        QTest::newRow("StaticText4") << "StaticText4" << QRect(221, 66, 67, 14) << "N cheque" << "";
        QTest::newRow("FieldDebit") << "FieldDebit" << QRect(308, 139, 80, 25) << "" << "Indiquez ici la valeur du debit.";
        QTest::newRow("StaticText5") << "StaticText5" << QRect(245, 142, 60, 16) << "Debit" << "";
        QTest::newRow("StaticText6") << "StaticText6" << QRect(245, 179, 60, 16) << "Credit" << "";
        QTest::newRow("FieldCredit") << "FieldCredit" << QRect(308, 176, 80, 25) << "" << "Indiquez ici la valeur du credit.";
        QTest::newRow("FieldPointage") << "FieldPointage" << QRect(6, 238, 80, 22) << "" << "";
        QTest::newRow("ArrowsJour") << "ArrowsJour" << QRect(41, 29, 13, 23) << "" << "";
        QTest::newRow("ArrowsMois") << "ArrowsMois" << QRect(98, 30, 13, 23) << "" << "";
        QTest::newRow("ArrowsAnnee") << "ArrowsAnnee" << QRect(176, 30, 13, 23) << "" << "";
        QTest::newRow("MenuType") << "MenuType" << QRect(216, 29, 186, 25) << "" << "Selectionnez la ligne que vous souhaitez...";
        QTest::newRow("FieldCheque") << "FieldCheque" << QRect(300, 62, 93, 25) << "" << "Numero du prochain cheque.";
        QTest::newRow("MenuCategorie") << "MenuCategorie" << QRect(221, 95, 189, 25) << "" << "Selectionnez l'item que vous souhaitez...";
        QTest::newRow("MenuLibelle") << "MenuLibelle" << QRect(12, 127, 195, 25) << "" << "Selectionnez l'item que vous souhaitez...";
        QTest::newRow("BouttonOK") << "BouttonOK" << QRect(336, 238, 71, 20) << "OK" << "";
        QTest::newRow("PushButtonToday") << "PushButtonToday" << QRect(41, 61, 117, 20) << "Aujourd'hui" << "";
        QTest::newRow("CBpointage") << "CBpointage" << QRect(40, 173, 100, 20) << "Pointage" << "";
        QTest::newRow("FieldLibelle") << "FieldLibelle" << QRect(10, 93, 197, 22) << "" << "";
        QTest::newRow("EcritOpMens") << "EcritOpMens" << QRect(16, 239, 304, 20) << "Ecriture des operations automatiques du mois" << "Les operations autos mensuelles et annuelles...";
    }
    void controles()
    {
        QFETCH(QString, nom);
        QFETCH(QRect, place);
        QFETCH(QString, texte);
        QFETCH(QString, aide);
        // findChild searches all descendants by objectName, so each control needs its objectName
        // set to the row's name.
        auto *w = s->findChild<QWidget *>(nom);
        QVERIFY(w);
        QCOMPARE(w->geometry(), place);
        QCOMPARE(w->toolTip(), aide);
        if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), texte);
        // CBpointage, OK, Today and the monthly-operations button are all QAbstractButton
        // subclasses, so all four must have TabFocus.
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            QCOMPARE(b->text(), texte);
            // A click leaves the focus in the field being edited.
            QCOMPARE(b->focusPolicy(), Qt::TabFocus);
        }
        // The arrows take no focus even from Tab, which is why they are missing from the keyboard
        // order in fenetre.
        if (qobject_cast<UpDownArrows *>(w))
            QCOMPARE(w->focusPolicy(), Qt::NoFocus);
    }

    void fenetre()
    {
        // The window is a fixed 422 by 289 tool window. The pointage field is hidden and disabled,
        // so the mark is set only through the tick box.
        QCOMPARE(s->windowTitle(), QStringLiteral("Saisie / Modifications"));
        QCOMPARE(s->size(), QSize(422, 289));
        QVERIFY(s->windowFlags().testFlag(Qt::Tool));
        QVERIFY(!s->FieldPointage()->isVisible());
        QVERIFY(!s->FieldPointage()->isEnabled());
        QVERIFY(s->FieldLibelle()->isEditable());
        // Keyboard order.
        const QList<QWidget *> attendu = {s->FieldJour(), s->FieldMois(), s->FieldAnnee(),
                                          s->FieldLibelle(), s->FieldDebit(), s->FieldCredit(),
                                          s->CBpointage(), s->FieldCheque(), s->MenuType(),
                                          s->PushButtonToday(), s->MenuLibelle(),
                                          s->MenuCategorie(), s->BouttonOK(), s->EcritOpMens()};
        // Starts at the day field and presses Tab thirteen times. After each press the focused
        // widget must be the next entry in the expected list.
        s->FieldJour()->setFocus(Qt::TabFocusReason);
        for (int i = 1; i < attendu.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *w = QApplication::focusWidget();
            // An editable QComboBox passes focus to its child QLineEdit. Focus on that child is
            // therefore counted as focus on the label combo.
            if (w && w->parentWidget() == s->FieldLibelle())
                w = s->FieldLibelle();
            QCOMPARE(w, attendu.at(i));
        }
    }

    void popupsRemplisALaConstruction()
    {
        // The popups are filled at build time from the settings. The labels popup shows only the
        // text before the first tab, and shows a line with no tab whole.
        QCOMPARE(s->MenuType()->count(), 5);
        QCOMPARE(s->MenuCategorie()->count(), 5);
        QCOMPARE(s->MenuLibelle()->count(), 5);
        QCOMPARE(s->MenuLibelle()->itemText(0), QStringLiteral("Retrait personnel"));
        QCOMPARE(s->MenuLibelle()->itemText(3), QStringLiteral("Sans tabulation"));
        QCOMPARE(s->MenuType()->currentIndex(), -1);
        // An empty list leaves its popup without rows; lists changed later
        // reach only a window built afterwards.
        gNbCategories = 0;
        gNatures[0] = QStringLiteral("Chèque modifié");
        // A local window with the same parent. It is destroyed at the end of this scope and
        // removes itself from its parent's children.
        wSaisie autre(f);
        QCOMPARE(autre.MenuCategorie()->count(), 0);
        QCOMPARE(autre.MenuType()->itemText(0), QStringLiteral("Chèque modifié"));
        QCOMPARE(s->MenuCategorie()->count(), 5);
        QCOMPARE(s->MenuType()->itemText(0), QStringLiteral("Cheque"));
    }

    // ---- Dates --------------------------------------------------------------------

    void fleches_data()
    {
        // Dates are written as d/m/y without padding, and several steps are separated by spaces.
        // The rows cover month and year rollover, leap years (1900 is not a leap year, 2000 is),
        // an empty day, day clamping on month moves, months outside 1..12, and years with no
        // limit.
        QTest::addColumn<QString>("depart");   // d/m/y as typed
        QTest::addColumn<QString>("actions");  // J+ J- M+ M- A+ A-
        QTest::addColumn<QString>("attendu");
        QTest::newRow("jour+ fin janvier") << "31/1/2011" << "J+" << "1/2/2011";
        QTest::newRow("jour+ fin d'année") << "31/12/2011" << "J+" << "1/1/2012";
        QTest::newRow("jour- bissextile") << "1/3/2012" << "J-" << "29/2/2012";
        QTest::newRow("jour- non bissextile") << "1/3/2011" << "J-" << "28/2/2011";
        QTest::newRow("jour- 1900") << "1/3/1900" << "J-" << "28/2/1900";
        QTest::newRow("jour- 2000") << "1/3/2000" << "J-" << "29/2/2000";
        QTest::newRow("jour- nouvel an") << "1/1/2012" << "J-" << "31/12/2011";
        // An empty day stepped down goes to the last day of the month before, as from the 1st.
        QTest::newRow("jour- vide") << "/3/2012" << "J-" << "29/2/2012";
        QTest::newRow("mois+ décembre") << "10/12/2011" << "M+" << "10/1/2012";
        QTest::newRow("mois- janvier") << "10/1/2012" << "M-" << "10/12/2011";
        // The day is clamped to the new month's length: 31 May moved forward one month gives 30
        // June.
        QTest::newRow("mois+ 31 mai") << "31/5/2011" << "M+" << "30/6/2011";
        QTest::newRow("mois- 31 mars") << "31/3/2011" << "M-" << "28/2/2011";
        QTest::newRow("année+ 29 février") << "29/2/2012" << "A+" << "28/2/2013";
        QTest::newRow("année- 29 février") << "29/2/2012" << "A-" << "28/2/2011";
        // Month 15 moved up gives January of the next year, but moved down gives only 14.
        QTest::newRow("mois 15 +") << "10/15/2011" << "M+" << "10/1/2012";
        QTest::newRow("mois 15 -") << "10/15/2011" << "M-" << "10/14/2011";
        QTest::newRow("mois 0 +") << "10/0/2011" << "M+" << "10/1/2011";
        QTest::newRow("mois 0 -") << "10/0/2011" << "M-" << "10/12/2010";
        // Two presses take year 1 to -1: no lower limit stops the year arrows.
        QTest::newRow("année sans borne bas") << "10/6/1" << "A- A-" << "10/6/-1";
        QTest::newRow("année sans borne haut") << "10/6/9999" << "A+" << "10/6/10000";
    }
    void fleches()
    {
        QFETCH(QString, depart);
        QFETCH(QString, actions);
        QFETCH(QString, attendu);
        const QStringList p = depart.split('/');
        date(p[0], p[1], p[2]);
        for (const QString &a : actions.split(' ')) {
            // The first letter picks the arrow: J for day, M for month, anything else for year.
            UpDownArrows *fl = a[0] == 'J' ? s->ArrowsJour() : a[0] == 'M' ? s->ArrowsMois() : s->ArrowsAnnee();
            const int h = fl->height();
            // Clicks 3 px from the top for up and 3 px from the bottom for down. For a 23 px
            // arrow, down is clicked at y = 20.
            QTest::mouseClick(fl, Qt::LeftButton, {}, QPoint(6, a[1] == '+' ? 3 : h - 3));
        }
        QCOMPARE(dateAffichee(), attendu);
    }

    void flechesNePrennentPasLeFocus()
    {
        // Day 45 is above any month's length. It is set without keystrokes, so nothing clamps it
        // first.
        date("45", "3", "2011");
        s->FieldJour()->setFocus(Qt::TabFocusReason);
        // With the focus still in the day field, 45 steps down to 44...
        QTest::mouseClick(s->ArrowsJour(), Qt::LeftButton, {}, QPoint(6, 20));
        QCOMPARE(s->FieldJour()->text(), QStringLiteral("44"));
        QCOMPARE(QApplication::focusWidget(), s->FieldJour());
        // ...and up moves to the first day of the next month.
        QTest::mouseClick(s->ArrowsJour(), Qt::LeftButton, {}, QPoint(6, 3));
        // March 2011 has 31 days, so stepping up from 44 rolls to the first day of the next month
        // rather than to 45.
        QCOMPARE(dateAffichee(), QStringLiteral("1/4/2011"));
        // A click on a button does not take the focus either.
        s->FieldJour()->setText("45");
        // Tests the Today button with the focus still in the day field, relying on the TabFocus
        // policy checked in controles.
        QTest::mouseClick(s->PushButtonToday(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), s->FieldJour());
    }

    void corrections()
    {
        // Retyping the year of 29/2/2012: the first digit already makes a
        // common year, and the day stays 28.
        date("29", "2", "2012");
        tape(s->FieldAnnee(), QStringLiteral("2012"));
        QCOMPARE(s->FieldJour()->text(), QStringLiteral("28"));
        // A month typed as 13 lowers no day while typed, becomes 12 on leaving.
        date("31", "1", "2012");
        // While "13" is typed the day stays 31. The month is corrected only when the focus leaves
        // the field.
        tape(s->FieldMois(), QStringLiteral("13"));
        QCOMPARE(s->FieldJour()->text(), QStringLiteral("31"));
        QTest::keyClick(s->FieldMois(), Qt::Key_Tab);
        QCOMPARE(s->FieldMois()->text(), QStringLiteral("12"));
        // A month of 0 becomes 1; an empty day becomes 1 on leaving.
        tape(s->FieldMois(), QStringLiteral("0"));
        QTest::keyClick(s->FieldMois(), Qt::Key_Tab);
        QCOMPARE(s->FieldMois()->text(), QStringLiteral("1"));
        tape(s->FieldJour(), QString());
        QTest::keyClick(s->FieldJour(), Qt::Key_Tab);
        QCOMPARE(s->FieldJour()->text(), QStringLiteral("1"));
        // A day typed as 45 becomes the month's length on leaving.
        tape(s->FieldMois(), QStringLiteral("4"));
        // April 2012 has 30 days, so a day of 45 becomes 30 when the field is left.
        tape(s->FieldJour(), QStringLiteral("45"));
        QTest::keyClick(s->FieldJour(), Qt::Key_Tab);
        QCOMPARE(s->FieldJour()->text(), QStringLiteral("30"));
        // The length limits typing, not what the program writes.
        tape(s->FieldAnnee(), QStringLiteral("123456"));
        // The fleches rows write "10000" through the arrows, so this four-character limit bounds
        // only typed keys.
        QCOMPARE(s->FieldAnnee()->text(), QStringLiteral("1234"));
    }

    void aujourdhui()
    {
        date("31", "1", "2023");
        QTest::mouseClick(s->PushButtonToday(), Qt::LeftButton);
        // Today is shown without padding, from the fixed clock.
        QCOMPARE(dateAffichee(), QStringLiteral("5/3/2024"));
        // The day arrows follow the month now shown (March: 31 days).
        date("30", "3", "2024");
        // The clock moves to 29 February 2024, a leap year, so the month length becomes 29 and no
        // longer 31.
        Horloge::fixe(QDate(2024, 2, 29));
        QTest::mouseClick(s->PushButtonToday(), Qt::LeftButton);
        QCOMPARE(dateAffichee(), QStringLiteral("29/2/2024"));
        QCOMPARE(s->NbreJoursDuMoisSaisie, 29);
        // Set back to 5 March 2024, the day the other tests expect.
        Horloge::fixe(QDate(2024, 3, 5));
    }

    // ---- Loading ----------------------------------------------------------------------

    void nouvelleOperation()
    {
        // The account's proposed date is shown as stored, so the padded "07" and "08" stay padded
        // in the form.
        c()->joursaisie = QStringLiteral("07");
        c()->moissaisie = QStringLiteral("08");
        c()->anneesaisie = QStringLiteral("2023");
        s->FieldDebit()->setText("3");
        s->CBpointage()->setChecked(true);
        s->Get(-1);
        QCOMPARE(dateAffichee(), QStringLiteral("07/08/2023"));
        // A new form carries a blank mark, not an empty one; unticking in the pointage test leaves
        // it empty instead.
        QCOMPARE(s->FieldPointage()->text(), QStringLiteral(" "));
        QCOMPARE(s->MenuType()->currentIndex(), -1);
        QCOMPARE(s->MenuCategorie()->currentIndex(), -1);
        // The cheque field shows the account's next number even though no nature is chosen.
        QCOMPARE(s->FieldCheque()->text(), QStringLiteral("123456"));
        QVERIFY(s->FieldLibelle()->currentText().isEmpty());
        QVERIFY(s->FieldDebit()->text().isEmpty());
        QVERIFY(!s->CBpointage()->isChecked());
        QCOMPARE(s->pNumOp, -1);
        QCOMPARE(QApplication::focusWidget(), s->FieldJour());
        // Focus is on the day field with its text selected, so the first key typed replaces it.
        QCOMPARE(s->FieldJour()->selectedText(), QStringLiteral("07"));
    }

    void chargeUneLigne_data()
    {
        // Marks X and x tick the box, while blank and empty do not. A numeric nature selects
        // Cheque and shows itself as the number. "virement" matches "Virement", so the nature
        // match ignores case. An unknown nature selects nothing, and the field keeps the account's
        // 123456.
        QTest::addColumn<QString>("pointage");
        QTest::addColumn<QString>("nature");
        QTest::addColumn<bool>("coche");
        QTest::addColumn<int>("natureChoisie");
        QTest::addColumn<QString>("cheque");
        QTest::newRow("X, cheque") << "X" << "0001234" << true << 0 << "0001234";
        QTest::newRow("x, nature connue") << "x" << "Carte" << true << 3 << "123456";
        QTest::newRow("blanc") << " " << "virement" << false << 2 << "123456";
        QTest::newRow("vide, inconnue") << "" << "Prélèvement" << false << -1 << "123456";
    }
    void chargeUneLigne()
    {
        QFETCH(QString, pointage);
        QFETCH(QString, nature);
        QFETCH(bool, coche);
        QFETCH(int, natureChoisie);
        QFETCH(QString, cheque);
        // The category is stored in lower case but expected shown as "Logement", so category
        // matching ignores case too.
        ecrit(*c(), operation("29/02/2012", nature, "Loyer", "1 234,50", "", pointage, "logement"));
        s->Get(0);
        QCOMPARE(s->pNumOp, 0);
        // The loaded mark is kept exactly, which lets marqueDePointage write back X instead of x.
        QCOMPARE(s->PointageSave, pointage);
        QCOMPARE(s->CBpointage()->isChecked(), coche);
        // Loading corrects no day: 29/02/2012 stays 29.
        QCOMPARE(dateAffichee(), QStringLiteral("29/02/2012"));
        QCOMPARE(s->MenuType()->currentIndex(), natureChoisie);
        QCOMPARE(s->FieldCheque()->text(), cheque);
        QCOMPARE(s->FieldLibelle()->currentText(), QStringLiteral("Loyer"));
        QCOMPARE(s->MenuCategorie()->currentText(), QStringLiteral("Logement"));
        // The debit is shown as stored, with an ordinary space, and is not reformatted on loading.
        QCOMPARE(s->FieldDebit()->text(), QStringLiteral("1 234,50"));
        // The month length comes from the loaded date: February 2012 has 29 days.
        QCOMPARE(s->NbreJoursDuMoisSaisie, 29);
    }

    void chequeSansNatureCheque()
    {
        // Removes "Cheque" from the natures before a new window is built, so that window has no
        // cheque entry to select.
        gNatures.removeFirst();
        gNbNatures = int(gNatures.size());
        wSaisie autre(f);
        autre.Set(f);
        ecrit(*c(), operation("01/02/2012", "77", "X", "1,00"));
        autre.Get(0);
        QCOMPARE(autre.MenuType()->currentIndex(), -1);
        // The number still goes into the cheque field although no nature matches it.
        QCOMPARE(autre.FieldCheque()->text(), QStringLiteral("77"));
    }

    void modeles()
    {
        // The example template, the debit empty, the credit holding 12.
        s->FieldCredit()->setText("12");
        // The template sets the label, category and nature, and formats its debit "60" as "60,00".
        // Its credit is a blank, so the 12 typed earlier stays. Carte is not Cheque, so the cheque
        // number stays too.
        choisit(s->MenuLibelle(), QStringLiteral("Retrait personnel"));
        QCOMPARE(s->FieldLibelle()->currentText(), QStringLiteral("Retrait personnel"));
        QCOMPARE(s->MenuCategorie()->currentText(), QStringLiteral("Argent liquide"));
        QCOMPARE(s->MenuType()->currentText(), QStringLiteral("Carte"));
        QCOMPARE(s->FieldDebit()->text(), QStringLiteral("60,00"));
        QCOMPARE(s->FieldCredit()->text(), QStringLiteral("12"));
        QCOMPARE(s->FieldCheque()->text(), QStringLiteral("123456"));
        // Unknown category and nature select nothing; 0.00 and " " fill nothing.
        s->FieldDebit()->clear();
        s->FieldCredit()->clear();
        // Unknown category and nature set both popups to no selection.
        choisit(s->MenuLibelle(), QStringLiteral("Nulle"));
        QCOMPARE(s->MenuCategorie()->currentIndex(), -1);
        QCOMPARE(s->MenuType()->currentIndex(), -1);
        QVERIFY(s->FieldDebit()->text().isEmpty());
        QVERIFY(s->FieldCredit()->text().isEmpty());
        choisit(s->MenuLibelle(), QStringLiteral("Sans tabulation"));
        QCOMPARE(s->FieldLibelle()->currentText(), QStringLiteral("Sans tabulation"));
    }

    // The templates browsed with the arrow keys, each one chosen as it is
    // passed ("D" Down, "U" Up; "7": the user types 70 into the debit).
    void modelesParcourusAuClavier_data()
    {
        // Going down from no selection, each Down key loads the next template. A value a template
        // put in is replaced by the next template's value, or removed when that template has none.
        // A debit the user typed stays and is reformatted, so "12" becomes "12,00". Paie's credit
        // uses the grouping character of French QLocale.
        QTest::addColumn<QString>("debitTape");
        QTest::addColumn<QString>("touches");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        const QString paie = QStringLiteral("2 000,50").replace(' ', QChar(0x202F));
        QTest::newRow("par Retrait et Loyer jusqu'à Paie") << "" << "DDD" << "Paie" << "" << paie;
        QTest::newRow("de Paie revenu à Loyer") << "" << "DDDU" << "Loyer" << "650,00" << "";
        QTest::newRow("débit tapé avant") << "12" << "DDD" << "Paie" << "12,00" << paie;
        QTest::newRow("débit tapé sur celui de Retrait") << "" << "D7DD" << "Paie" << "70,00" << paie;
    }
    void modelesParcourusAuClavier()
    {
        QFETCH(QString, debitTape);
        QFETCH(QString, touches);
        QFETCH(QString, libelle);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        if (!debitTape.isEmpty())
            tape(s->FieldDebit(), debitTape);
        QComboBox *menu = s->MenuLibelle();
        menu->setFocus(Qt::TabFocusReason);
        QVERIFY(menu->hasFocus());
        for (QChar t : touches) {
            if (t == u'7') {
                tape(s->FieldDebit(), QStringLiteral("70"));
                // Typing the debit takes the focus away, so it is put back on the popup for the
                // remaining arrow keys.
                menu->setFocus(Qt::TabFocusReason);
            } else {
                QTest::keyClick(menu, t == u'D' ? Qt::Key_Down : Qt::Key_Up);
            }
        }
        // The popup list must stay closed: the arrow keys act on the closed combo.
        QVERIFY(!menu->view()->isVisible());
        QCOMPARE(menu->currentText(), libelle);
        ok();
        // An empty error list means OK accepted the form. The single written row then shows which
        // template's values were kept.
        QCOMPARE(Interaction::erreursAffichees(), QStringList{});
        QCOMPARE(c()->ListOperation.nbLignes(), 1);
        QCOMPARE(c()->ListOperation.cellule(0, ModeleOperations::ColDescription), libelle);
        QCOMPARE(c()->ListOperation.cellule(0, ModeleOperations::ColDebit), debit);
        QCOMPARE(c()->ListOperation.cellule(0, ModeleOperations::ColCredit), credit);
    }

    void modelesApresChangementDesReglages()
    {
        // The settings lose entries after the window was built: each row
        // still stands for the template and the category it showed.
        gLibelles = {QStringLiteral("Autre\tDivers\tCarte\t1.00\t ")};
        // After the change, gLibelles has one entry and gCategories lacks "Salaire". Yet choosing
        // row 2, Paie, still fills Paie's label, category and credit.
        gNbLibelles = 1;
        gCategories = {QStringLiteral("Divers")};
        gNbCategories = 1;
        choisit(s->MenuLibelle(), QStringLiteral("Paie"));
        QCOMPARE(s->FieldLibelle()->currentText(), QStringLiteral("Paie"));
        QCOMPARE(s->MenuCategorie()->currentText(), QStringLiteral("Salaire"));
        QCOMPARE(s->FieldCredit()->text(), QStringLiteral("2 000,50").replace(' ', QChar(0x202F)));
    }

    void pointage()
    {
        QTest::mouseClick(s->CBpointage(), Qt::LeftButton);
        // Ticking writes "x" into the hidden field, and unticking empties it.
        QCOMPARE(s->FieldPointage()->text(), QStringLiteral("x"));
        QTest::mouseClick(s->CBpointage(), Qt::LeftButton);
        QVERIFY(s->FieldPointage()->text().isEmpty());
    }

    // ---- OK: the checks in their order ----------------------------------------------------

    void erreurs_data()
    {
        // Each row spoils one part of a valid form, and its message must be the only error shown.
        // dateProposee shows how far the checks got: month, year, day, nature, label, category,
        // amounts, cheque. Each part that passed is stored back padded. For example, 30/2 stores
        // month "02" but keeps day "5", and later refusals store "05/03/2024".
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("dateProposee"); // the account's after the refusal
        const QString trop = QStringLiteral("Montant trop grand : au plus 8 chiffres avant les decimales.");
        QTest::newRow("mois 13") << "mois" << "13" << "Mois incorrect" << "5/3/2024";
        QTest::newRow("mois 0") << "mois" << "0" << "Mois incorrect" << "5/3/2024";
        QTest::newRow("année 1899") << "annee" << "1899" << "Annee incorrecte" << "5/03/2024";
        QTest::newRow("année 2101") << "annee" << "2101" << "Annee incorrecte" << "5/03/2024";
        QTest::newRow("jour 0") << "jour" << "0" << "Jour incorrect" << "5/03/2024";
        QTest::newRow("30 février 2024") << "jour+mois" << "30/2" << "Jour incorrect" << "5/02/2024";
        QTest::newRow("29 février 2023") << "date" << "29/2/2023" << "Jour incorrect" << "5/02/2023";
        QTest::newRow("29 février 1900") << "date" << "29/2/1900" << "Jour incorrect" << "5/02/1900";
        QTest::newRow("sans nature") << "nature" << "" << "Aucune nature selectionnee" << "05/03/2024";
        QTest::newRow("libellé vide") << "libelle" << "" << "Le libelle est vide" << "05/03/2024";
        QTest::newRow("sans catégorie") << "categorie" << "" << "Selectionner une categorie" << "05/03/2024";
        // A blank debit with an empty credit counts as both empty.
        QTest::newRow("montants vides") << "montants" << " /" << "Zones debit et credit vides" << "05/03/2024";
        QTest::newRow("débit 12a") << "montants" << "12a/" << "Valeur numerique incorrecte." << "05/03/2024";
        QTest::newRow("crédit 1-2") << "montants" << "3/1-2" << "Valeur numerique incorrecte." << "05/03/2024";
        // 100000000 has nine digits before the decimals, one more than the limit in the message.
        QTest::newRow("débit au-delà du plafond") << "montants" << "100000000/" << trop << "05/03/2024";
        QTest::newRow("crédit de vingt chiffres") << "montants" << "/12345678901234567890" << trop << "05/03/2024";
        QTest::newRow("débit de seize chiffres") << "montants" << "1234567890123456,78/" << trop << "05/03/2024";
        // The cheque number is checked only when the nature is Cheque, which erreurs selects for
        // these rows.
        QTest::newRow("chèque vide") << "cheque" << "" << "Valeur numerique incorrecte." << "05/03/2024";
        QTest::newRow("chèque non numérique") << "cheque" << "A12" << "Valeur numerique incorrecte." << "05/03/2024";
    }
    void erreurs()
    {
        QFETCH(QString, champ);
        QFETCH(QString, valeur);
        QFETCH(QString, message);
        QFETCH(QString, dateProposee);
        remplitValide();
        if (champ == "mois")
            s->FieldMois()->setText(valeur);
        else if (champ == "annee")
            s->FieldAnnee()->setText(valeur);
        else if (champ == "jour")
            s->FieldJour()->setText(valeur);
        else if (champ == "jour+mois") {
            s->FieldJour()->setText(valeur.section('/', 0, 0));
            s->FieldMois()->setText(valeur.section('/', 1, 1));
        } else if (champ == "date") {
            const QStringList p = valeur.split('/');
            date(p[0], p[1], p[2]);
        } else if (champ == "nature")
            s->MenuType()->setCurrentIndex(-1);
        else if (champ == "libelle")
            s->FieldLibelle()->setEditText(QString());
        else if (champ == "categorie")
            s->MenuCategorie()->setCurrentIndex(-1);
        else if (champ == "montants") {
            s->FieldDebit()->setText(valeur.section('/', 0, 0));
            s->FieldCredit()->setText(valeur.section('/', 1, 1));
        } else if (champ == "cheque") {
            // Cheque is chosen before the number is set, so the value under test is the one OK
            // reads.
            choisit(s->MenuType(), QStringLiteral("Cheque"));
            s->FieldCheque()->setText(valeur);
        }
        // Saved before OK to show that a refusal changes neither the next cheque number nor the
        // label index.
        const QString numero = c()->numerocheque;
        const QStringList index = c()->LbIndex();
        ok();
        QCOMPARE(Interaction::erreursAffichees(), QStringList{message});
        // A refusal plays Basso and never Glass, the sound of an accepted entry.
        QVERIFY(sons.joues.contains(QStringLiteral("Basso")));
        QVERIFY(!sons.joues.contains(QStringLiteral("Glass")));
        QCOMPARE(c()->ListOperation.nbLignes(), 0);
        QCOMPARE(c()->numerocheque, numero);
        QCOMPARE(c()->LbIndex(), index);
        QCOMPARE(c()->joursaisie + '/' + c()->moissaisie + '/' + c()->anneesaisie, dateProposee);
        QCOMPARE(s->pNumOp, -1);
        QVERIFY(!c()->bmodif);
    }

    void unBlancDansUnMontantEstVide()
    {
        remplitValide();
        // A blank debit is taken as empty, so the credit of 7 alone makes the entry valid and is
        // written "7,00".
        s->FieldDebit()->setText(" ");
        s->FieldCredit()->setText("7");
        ok();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QVERIFY(s->FieldDebit()->text().isEmpty());
        QCOMPARE(c()->ListOperation.cellule(0, 5), QString());
        QCOMPARE(c()->ListOperation.cellule(0, 6), QStringLiteral("7,00"));
    }

    void localeAPoint()
    {
        // Under the US locale "1,234.5" is read as 1234.5 and written back with US grouping as
        // "1,234.50". The month "3.5" is stored as "03".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        remplitValide();
        s->FieldMois()->setText("3.5"); // a fraction is dropped
        tape(s->FieldDebit(), QStringLiteral("1,234.5"));
        ok();
        // Restored right after OK, and init sets it again for the next test.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QCOMPARE(c()->ListOperation.cellule(0, 1), QStringLiteral("05/03/2024"));
        QCOMPARE(c()->ListOperation.cellule(0, 5), QStringLiteral("1,234.50"));
    }

    // The ceiling is taken as typed, and the balances go on moving from it.
    void plafondEcritTelQuel()
    {
        // FormatMontantCentimes takes cents. The credit -99 999 999,99 has exactly eight digits,
        // so it is accepted. The balance is 1000,00 plus the credit: 100000 - 9999999999 =
        // -9999899999 cents.
        remplitValide();
        s->FieldDebit()->clear();
        tape(s->FieldCredit(), QStringLiteral("-99999999,99"));
        ok();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QCOMPARE(c()->ListOperation.cellule(0, 6), FormatMontantCentimes(-9999999999));
        QCOMPARE(c()->ListOperation.cellule(0, 7), FormatMontantCentimes(-9999899999));
        remplitValide();
        s->FieldDebit()->clear();
        // Typed with ordinary spaces, which are accepted. The balance goes beyond the limit
        // unchecked: -9999899999 - 9999999999 = -19999899998.
        tape(s->FieldCredit(), QStringLiteral("-99 999 999,99"));
        ok();
        QCOMPARE(c()->ListOperation.cellule(1, 7), FormatMontantCentimes(-19999899998));
    }

    // An amount field shows its figure whole, sign first, as typed and as
    // loaded by "Modif."; one larger than the ceiling (from a file) shows
    // its start.
    void montantsEntiers_data()
    {
        // Amounts are in cents, so -999999999 is -9 999 999,99. -23884401492 has nine digits
        // before the decimals, above the typing limit. That is why only its start is checked, and
        // it is not retyped.
        QTest::addColumn<qint64>("debit");
        QTest::addColumn<qint64>("credit");
        QTest::addColumn<bool>("entier");
        QTest::newRow("crédit -9 999 999,99") << qint64(0) << qint64(-999999999) << true;
        QTest::newRow("crédit -99 999 999,99") << qint64(0) << qint64(-9999999999) << true;
        QTest::newRow("débit 99 999 999,99") << qint64(9999999999) << qint64(0) << true;
        QTest::newRow("débit -99 999 999,99") << qint64(-9999999999) << qint64(0) << true;
        QTest::newRow("crédit du fichier") << qint64(0) << qint64(-23884401492) << false;
    }
    void montantsEntiers()
    {
        QFETCH(qint64, debit);
        QFETCH(qint64, credit);
        QFETCH(bool, entier);
        ecrit(*c(), operation("05/03/2024", "Carte", "Grosse", FormatMontantCentimes(debit),
                              FormatMontantCentimes(credit)));
        s->Get(0);
        // The nonzero side picks the field: the debit when it is set, otherwise the credit.
        QLineEdit *champ = debit != 0 ? s->FieldDebit() : s->FieldCredit();
        QCOMPARE(champ->text(), FormatMontantCentimes(debit != 0 ? debit : credit));
        QVERIFY(montreLeDebut(champ));
        if (!entier)
            return;
        QVERIFY(montreToutLeTexte(champ));
        // A blank form first, then the same figure retyped with ordinary spaces, since a user
        // types those and not U+202F.
        s->Get(-1);
        tape(champ, FormatMontantCentimes(debit != 0 ? debit : credit).replace(QChar(0x202F), u' '));
        QVERIFY(montreToutLeTexte(champ));
    }

    void debitNulEcritSansMontant()
    {
        remplitValide();
        // "0" passes the empty-amount check, but is written as no amount in either column.
        s->FieldDebit()->setText("0");
        ok();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QCOMPARE(c()->ListOperation.nbLignes(), 1);
        QCOMPARE(c()->ListOperation.cellule(0, 5), QString());
        QCOMPARE(c()->ListOperation.cellule(0, 6), QString());
    }

    // ---- OK: writing ---------------------------------------------------------------------------

    void ecritUneOperation()
    {
        remplitValide();
        s->FieldLibelle()->setEditText(QStringLiteral("Courses"));
        // 1000,00 - 1234,50 gives the expected balance of -234,50. The unticked new row gets a
        // blank mark.
        tape(s->FieldDebit(), QStringLiteral("1234,5"));
        tape(s->FieldJour(), QStringLiteral("5"));
        ok();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QCOMPARE(c()->ListOperation.nbLignes(), 1);
        QStringList attendu = {" ", "05/03/2024", "Virement", "Courses", "Alimentation",
                               QStringLiteral("1 234,50").replace(' ', QChar(0x202F)), "",
                               QStringLiteral("-234,50")};
        QCOMPARE(cellules(*c(), 0), attendu);
        QVERIFY(c()->bmodif);
        // The bank balance stays 1000,00 because an unticked row does not count in it.
        QCOMPARE(c()->FieldSoldeBanque(), QStringLiteral("1 000,00").replace(' ', QChar(0x202F)));
        // The form is ready for the next entry: date and nature kept.
        QCOMPARE(dateAffichee(), QStringLiteral("05/03/2024"));
        QCOMPARE(s->MenuType()->currentText(), QStringLiteral("Virement"));
        QVERIFY(s->FieldLibelle()->currentText().isEmpty());
        QCOMPARE(s->MenuCategorie()->currentIndex(), -1);
        QCOMPARE(s->MenuLibelle()->currentIndex(), -1);
        QVERIFY(s->FieldDebit()->text().isEmpty());
        QVERIFY(s->isVisible());
        // The account's proposed date is stored padded after a successful OK.
        QCOMPARE(c()->joursaisie + '/' + c()->moissaisie + '/' + c()->anneesaisie, QStringLiteral("05/03/2024"));
        QCOMPARE(sons.joues, QStringList{QStringLiteral("Glass")});
        // A ticked operation counts in the bank balance.
        tapeLibelle(QStringLiteral("Remboursement"));
        choisit(s->MenuCategorie(), QStringLiteral("Divers"));
        tape(s->FieldCredit(), QStringLiteral("100"));
        QTest::mouseClick(s->CBpointage(), Qt::LeftButton);
        ok();
        QCOMPARE(c()->ListOperation.cellule(1, 0), QStringLiteral("x"));
        // The ticked credit of 100 raises the bank balance from 1000,00 to 1100,00. The box is
        // unticked again for the next entry.
        QCOMPARE(c()->FieldSoldeBanque(), QStringLiteral("1 100,00").replace(' ', QChar(0x202F)));
        QVERIFY(!s->CBpointage()->isChecked());
    }

    void returnValide()
    {
        remplitValide();
        tapeLibelle(QStringLiteral("Par entree"));
        // Return in the label's line edit acts as OK, and so does Return in the debit field below.
        // Each adds one row.
        QTest::keyClick(s->FieldLibelle()->lineEdit(), Qt::Key_Return);
        QCOMPARE(c()->ListOperation.nbLignes(), 1);
        QCOMPARE(c()->ListOperation.cellule(0, 3), QStringLiteral("Par entree"));
        remplitValide();
        QTest::keyClick(s->FieldDebit(), Qt::Key_Return);
        QCOMPARE(c()->ListOperation.nbLignes(), 2);
    }

    void numeroDeCheque_data()
    {
        // For a cheque, the row holds the number as typed, and the next number is that number plus
        // one, padded to seven digits: "77" gives "0000078". For a transfer, the row holds the
        // nature name, and the stored next number is only padded: "0123456". With a tab, the row
        // shows a space, and the next number follows from the leading "12".
        QTest::addColumn<QString>("nature");
        QTest::addColumn<QString>("saisi");       // FieldCheque before OK
        QTest::addColumn<QString>("ecrit");       // column 2 of the row
        QTest::addColumn<QString>("prochain");    // the account's next number
        QTest::addColumn<QString>("affiche");     // FieldCheque after OK
        QTest::newRow("chèque") << "Cheque" << "0001234" << "0001234" << "0001235" << "0001235";
        QTest::newRow("chèque 77") << "Cheque" << "77" << "77" << "0000078" << "0000078";
        QTest::newRow("virement") << "Virement" << "123456" << "Virement" << "0123456" << "123456";
        QTest::newRow("chèque avec tabulation") << "Cheque" << "12\t3" << "12 3" << "0000013" << "0000013";
    }
    void numeroDeCheque()
    {
        QFETCH(QString, nature);
        QFETCH(QString, saisi);
        QFETCH(QString, ecrit);
        QFETCH(QString, prochain);
        QFETCH(QString, affiche);
        remplitValide();
        choisit(s->MenuType(), nature);
        s->FieldCheque()->setText(saisi);
        ok();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QCOMPARE(c()->ListOperation.cellule(0, 2), ecrit);
        QCOMPARE(c()->numerocheque, prochain);
        QCOMPARE(s->FieldCheque()->text(), affiche);
    }

    void modifierUnChequeGardeLeNumero()
    {
        // An existing cheque row numbered 0000500, while the account's next number is 0000600.
        ecrit(*c(), operation("01/03/2024", "0000500", "Garage", "80,00"));
        c()->numerocheque = QStringLiteral("0000600");
        s->Get(0);
        QCOMPARE(s->FieldCheque()->text(), QStringLiteral("0000500"));
        tape(s->FieldDebit(), QStringLiteral("90"));
        choisit(s->MenuCategorie(), QStringLiteral("Divers"));
        ok();
        // Still one row: the loaded operation is replaced, not added.
        QCOMPARE(c()->ListOperation.nbLignes(), 1);
        QCOMPARE(c()->ListOperation.cellule(0, 5), QStringLiteral("90,00"));
        // Modifying a cheque does not advance the account's number. The form then offers 0000600
        // for the next new entry.
        QCOMPARE(c()->numerocheque, QStringLiteral("0000600"));
        QCOMPARE(s->FieldCheque()->text(), QStringLiteral("0000600"));
        QCOMPARE(s->pNumOp, -1);
    }

    void marqueDePointage_data()
    {
        // A loaded mark is kept as long as the box ends ticked, so X unticked and ticked again
        // stays X. One click on X empties it. A blank stays blank, and a blank ticked becomes x.
        QTest::addColumn<QString>("avant");
        QTest::addColumn<QString>("clics");   // clicks on the tick box
        QTest::addColumn<QString>("apres");
        QTest::newRow("X gardé") << "X" << "" << "X";
        QTest::newRow("X décoché recoché") << "X" << "2" << "X";
        QTest::newRow("x gardé") << "x" << "" << "x";
        QTest::newRow("X décoché") << "X" << "1" << "";
        QTest::newRow("blanc") << " " << "" << " ";
        QTest::newRow("blanc coché") << " " << "1" << "x";
    }
    void marqueDePointage()
    {
        QFETCH(QString, avant);
        QFETCH(QString, clics);
        QFETCH(QString, apres);
        ecrit(*c(), operation("01/03/2024", "Carte", "Pain", "1,00", "", avant));
        s->Get(0);
        for (int i = 0; i < clics.toInt(); ++i)
            QTest::mouseClick(s->CBpointage(), Qt::LeftButton);
        ok();
        QCOMPARE(c()->ListOperation.cellule(0, 0), apres);
        // A new operation ticked afterwards is "x", whatever was modified before.
        remplitValide();
        QTest::mouseClick(s->CBpointage(), Qt::LeftButton);
        ok();
        // Both rows are dated March 2024 and the list is sorted, so the new row is found by its
        // label instead of by position.
        const int r = c()->ListOperation.cellule(0, 3) == QLatin1String("Courses") ? 0 : 1;
        QCOMPARE(c()->ListOperation.cellule(r, 0), QStringLiteral("x"));
    }

    void indexDesLibelles()
    {
        // The label index starts empty for a new account.
        QVERIFY(c()->LbIndex().isEmpty());
        remplitValide();
        tapeLibelle(QStringLiteral("Zinc"));
        ok();
        remplitValide();
        tapeLibelle(QStringLiteral("Abeille"));
        ok();
        remplitValide();
        // "zinc" matches "Zinc" without regard to case, so no entry is added. The row below is
        // written with the index's spelling.
        tapeLibelle(QStringLiteral("zinc")); // already there, whatever its case
        ok();
        // In the locale's order, as the account sorts it.
        remplitValide();
        s->FieldLibelle()->setEditText(QStringLiteral("Éclair"));
        ok();
        // Sorted by the locale's collation, which puts "Éclair" between Abeille and Zinc. Plain
        // character-code order would put it after Zinc.
        QCOMPARE(c()->LbIndex(), (QStringList{"Abeille", "Éclair", "Zinc"}));
        // Every element is offered, the smallest one included.
        auto *m = s->FieldLibelle()->model();
        // The label combo's model holds the whole index, three entries, with the first one
        // included.
        QCOMPARE(m->rowCount(), 3);
        QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("Abeille"));
        // The combo box completes from them.
        remplitValide();
        s->FieldLibelle()->setFocus(Qt::TabFocusReason);
        s->FieldLibelle()->lineEdit()->clear();
        QTest::keyClicks(s->FieldLibelle()->lineEdit(), QStringLiteral("abe"));
        // Inline completion keeps the case typed; OK finds it in the index all the same.
        QCOMPARE(s->FieldLibelle()->currentText(), QStringLiteral("abeille"));
        // ... and writes the index's spelling, not a second one.
        ok();
        QStringList libelles;
        for (int r = 0; r < c()->ListOperation.nbLignes(); ++r)
            libelles << c()->ListOperation.cellule(r, 3);
        // The completed "abeille" and the typed "zinc" were both written in the index's spelling,
        // giving two of each.
        QCOMPARE(libelles.count(QStringLiteral("Abeille")), 2);
        QCOMPARE(libelles.count(QStringLiteral("Zinc")), 2);
        QVERIFY(!libelles.contains(QStringLiteral("abeille")));
        QCOMPARE(c()->LbIndex(), (QStringList{"Abeille", "Éclair", "Zinc"}));
    }

    void setOffreToutLIndex()
    {
        // An index the account rebuilt meanwhile reaches the open window.
        c()->setLbIndex({QStringLiteral("Nouveau")});
        // Get(-1) reloads the label list from the account's current index, so the open window sees
        // the rebuilt index.
        s->Get(-1);
        QCOMPARE(s->FieldLibelle()->count(), 1);

        c()->setLbIndex({QStringLiteral("A"), QStringLiteral("B")});
        wSaisie autre(f);
        autre.Set(f);
        // A window built and linked afterwards shows the index as the account holds it.
        QCOMPARE(autre.FieldLibelle()->count(), 2);
        QCOMPARE(autre.FieldLibelle()->itemText(0), QStringLiteral("A"));
    }

    void separateursDansLeLibelle()
    {
        remplitValide();
        s->FieldLibelle()->setEditText(QStringLiteral("Une\tdeux\r\ntrois"));
        ok();
        // The tab, the carriage return and the line feed each become one space, so "\r\n" leaves
        // two spaces. The index stores the cleaned label.
        QCOMPARE(c()->ListOperation.cellule(0, 3), QStringLiteral("Une deux  trois"));
        QCOMPARE(c()->LbIndex(), QStringList{QStringLiteral("Une deux  trois")});
    }

    // ---- The operation being modified, whatever happens to the list --------------------------

    void modificationApresTriEtInsertion()
    {
        // The window edits "Premier", which is first loaded from row 0.
        ecrit(*c(), operation("01/03/2024", "Carte", "Premier", "1,00"));
        ecrit(*c(), operation("02/03/2024", "Carte", "Second", "2,00"));
        s->Get(0); // "Premier"
        // Meanwhile: a descending sort and an operation inserted before it.
        c()->TriParDateDown();
        ecrit(*c(), operation("03/03/2024", "Carte", "Troisième", "3,00"));
        tape(s->FieldDebit(), QStringLiteral("10"));
        choisit(s->MenuCategorie(), QStringLiteral("Divers"));
        // After the descending sort and the insertion, "Premier" sits in row 2. OK must update it
        // there, so its debit becomes 10,00 while row 0 keeps 3,00.
        ok();
        QCOMPARE(c()->ListOperation.nbLignes(), 3);
        QStringList libelles;
        QStringList debits;
        for (int r = 0; r < 3; ++r) {
            libelles << c()->ListOperation.cellule(r, 3);
            debits << c()->ListOperation.cellule(r, 5);
        }
        QCOMPARE(libelles, (QStringList{"Troisième", "Second", "Premier"}));
        QCOMPARE(debits, (QStringList{"3,00", "2,00", "10,00"}));
    }

    void modificationDUneOperationSupprimee()
    {
        ecrit(*c(), operation("01/03/2024", "Carte", "Premier", "1,00"));
        ecrit(*c(), operation("02/03/2024", "Carte", "Second", "2,00"));
        s->Get(0);
        c()->ListOperation.supprimeLigne(0);
        // Cleared after the deletion, so the check below sees only what OK does.
        c()->bmodif = false;
        tape(s->FieldDebit(), QStringLiteral("10"));
        choisit(s->MenuCategorie(), QStringLiteral("Divers"));
        ok();
        // OK on a deleted operation beeps once, writes nothing and plays no Glass. It leaves the
        // account unmodified and returns the form to new-operation mode.
        QCOMPARE(bips, 1);
        QCOMPARE(c()->ListOperation.nbLignes(), 1);
        QCOMPARE(c()->ListOperation.cellule(0, 3), QStringLiteral("Second"));
        QCOMPARE(c()->ListOperation.cellule(0, 5), QStringLiteral("2,00"));
        QVERIFY(!c()->bmodif);
        QVERIFY(!sons.joues.contains(QStringLiteral("Glass")));
        QCOMPARE(s->pNumOp, -1);
        QVERIFY(s->PointageSave.isEmpty());
        // The next OK enters what the form holds as a new operation.
        ok();
        QCOMPARE(c()->ListOperation.nbLignes(), 2);
    }

    // ---- One month's automatic operations -------------------------------------------------------

    void boutonOpeAutos_data()
    {
        // With gDateAuto at 202403, only a month after March 2024 enables the button. April 2024
        // does; March 2024 and December 2023 do not. The state is checked after both the month and
        // the year are typed.
        QTest::addColumn<QString>("mois");
        QTest::addColumn<QString>("annee");
        QTest::addColumn<bool>("actif");
        QTest::newRow("avril 2024") << "4" << "2024" << true;
        QTest::newRow("mars 2024") << "3" << "2024" << false;
        QTest::newRow("décembre 2023") << "12" << "2023" << false;
    }
    void boutonOpeAutos()
    {
        QFETCH(QString, mois);
        QFETCH(QString, annee);
        QFETCH(bool, actif);
        c()->gDateAuto = 202403;
        tape(s->FieldMois(), mois);
        tape(s->FieldAnnee(), annee);
        QCOMPARE(s->EcritOpMens()->isEnabled(), actif);
    }

    void boutonOpeAutosSuitLesFleches()
    {
        c()->gDateAuto = 202403;
        date("10", "3", "2024");
        // date() sends no keystrokes, so the button state is updated by hand before the arrows are
        // used.
        s->SetBtOpeAutos();
        QVERIFY(!s->EcritOpMens()->isEnabled());
        // The up arrow moves to April, after gDateAuto, so the button turns on. The down arrow
        // moves back to March and turns it off.
        QTest::mouseClick(s->ArrowsMois(), Qt::LeftButton, {}, QPoint(6, 3));
        QVERIFY(s->EcritOpMens()->isEnabled());
        // Alt (the other system's Option key) with a move enables it on a
        // month already written; a move without Alt withdraws that.
        QTest::mouseClick(s->ArrowsMois(), Qt::LeftButton, {}, QPoint(6, 20));
        QVERIFY(!s->EcritOpMens()->isEnabled());
        QMouseEvent alt(QEvent::MouseMove, QPointF(12, 10), s->EcritOpMens()->mapToGlobal(QPointF(12, 10)),
                        Qt::NoButton, Qt::NoButton, Qt::AltModifier);
        QApplication::sendEvent(s->EcritOpMens(), &alt);
        QVERIFY(s->EcritOpMens()->isEnabled());
        QMouseEvent sans(QEvent::MouseMove, QPointF(14, 10), s->EcritOpMens()->mapToGlobal(QPointF(14, 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(s->EcritOpMens(), &sans);
        QVERIFY(!s->EcritOpMens()->isEnabled());
        // The test expects a wheel event with no modifier to enable the button as well.
        QWheelEvent roue(QPointF(10, 10), s->EcritOpMens()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s->EcritOpMens(), &roue);
        QVERIFY(s->EcritOpMens()->isEnabled());
    }

    void ecritLesOperationsDuMois()
    {
        Compte &cc = *c();
        cc.gDateAuto = 202403;
        // ajouteLigne returns the new row's index, which setLigne then fills. Annual rows carry a
        // month mask in their ninth cell.
        int r = cc.FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
        cc.FieldOpAutoMois.setLigne(r, {" ", "31", "Virt. Auto", "Loyer", "Logement", "650,00", "", ""});
        r = cc.FieldOpAutoAnnee.ajouteLigne(QString());
        cc.FieldOpAutoAnnee.setLigne(r, {"", OpsAuto::ColonneJourMasque("15", "0406"), "Cheque", "Impôts",
                                         "Divers", "100,00", "", "", "0406"});
        r = cc.FieldOpAutoAnnee.ajouteLigne(QString());
        cc.FieldOpAutoAnnee.setLigne(r, {"", OpsAuto::ColonneJourMasque("20", "05"), "Cheque", "Assurance",
                                         "Divers", "50,00", "", "", "05"});
        // The row masked "0406" is written for June, and the row masked "05" is not.
        date("2", "6", "2024"); // June: only June is written, not April nor May
        s->SetBtOpeAutos();
        QVERIFY(s->EcritOpMens()->isEnabled());
        QTest::mouseClick(s->EcritOpMens(), Qt::LeftButton);
        QCOMPARE(cc.ListOperation.nbLignes(), 2);
        // The monthly row's day 31 becomes 30 in June. The rows are sorted by date: 15/06 first,
        // then 30/06.
        QCOMPARE(cc.ListOperation.cellule(0, 1), QStringLiteral("15/06/2024"));
        QCOMPARE(cc.ListOperation.cellule(1, 1), QStringLiteral("30/06/2024"));
        // 1000,00 - 100,00 - 650,00 leaves 250,00 after the second row.
        QCOMPARE(cc.ListOperation.cellule(1, 7), QStringLiteral("250,00"));
        QCOMPARE(cc.gDateAuto, 202406);
        QCOMPARE(cc.moissaisie, QStringLiteral("6"));
        QCOMPARE(cc.anneesaisie, QStringLiteral("2024"));
        QVERIFY(cc.bmodif);
        QVERIFY(!s->EcritOpMens()->isEnabled());
        // Writing the month's operations plays no sound.
        QVERIFY(sons.joues.isEmpty());
        // A month before gDateAuto moves it back.
        date("2", "1", "2024");
        // Enabled by hand, since January 2024 is before gDateAuto and the button would stay off.
        s->EcritOpMens()->setEnabled(true);
        QTest::mouseClick(s->EcritOpMens(), Qt::LeftButton);
        QCOMPARE(cc.gDateAuto, 202401);
        // Only the monthly row applies in January, so one row is added to the two already there.
        QCOMPARE(cc.ListOperation.nbLignes(), 3);
    }

    void opeAutosListesVides()
    {
        c()->gDateAuto = 202403;
        date("2", "4", "2024");
        // Called directly, so the button's enabled state plays no part.
        s->EcritOpMens_Action();
        QCOMPARE(c()->ListOperation.nbLignes(), 0);
        QVERIFY(!c()->bmodif);
        // With both lists empty, nothing is written and the account stays unmodified. gDateAuto
        // and the proposed month still move to April 2024.
        QCOMPARE(c()->gDateAuto, 202404);
        QCOMPARE(c()->moissaisie, QStringLiteral("4"));
    }

    void opeAutosErreurs_data()
    {
        QTest::addColumn<QString>("mois");
        QTest::addColumn<QString>("annee");
        QTest::addColumn<QString>("message");
        QTest::newRow("mois 13") << "13" << "2024" << "Mois incorrect";
        QTest::newRow("mois 0") << "0" << "2024" << "Mois incorrect";
        QTest::newRow("année 1899") << "4" << "1899" << "Annee incorrecte";
        QTest::newRow("année 2101") << "4" << "2101" << "Annee incorrecte";
    }
    void opeAutosErreurs()
    {
        QFETCH(QString, mois);
        QFETCH(QString, annee);
        QFETCH(QString, message);
        c()->gDateAuto = 202403;
        date("1", mois, annee);
        // A month or year out of range shows its message and changes neither gDateAuto nor the
        // proposed month.
        s->EcritOpMens_Action();
        QCOMPARE(Interaction::erreursAffichees(), QStringList{message});
        QCOMPARE(c()->gDateAuto, 202403);
        QCOMPARE(c()->moissaisie, QStringLiteral("3"));
    }

    // ---- Window events --------------------------------------------------------------------------

    void deplacerEtFermer()
    {
        // A new account's place, 650 from the left, is kept as far as the
        // screen allows: the whole window stays on it.
        const QRect zone = s->screen()->availableGeometry();
        // The whole frame must stay inside the screen's available area.
        QVERIFY(zone.contains(s->frameGeometry()));
        // The exact place is checked only when it fits. For example, a 430-wide frame on a screen
        // from 0 to 1279 fits, since 650 + 430 = 1080 ≤ 1280. Otherwise the window may be pushed
        // left, while the top stays 50.
        if (650 + s->frameGeometry().width() <= zone.right() + 1)
            QCOMPARE(s->pos(), QPoint(650, 50));
        QCOMPARE(s->y(), 50);
        // The account keeps its own place, even where the screen imposed
        // another.
        QCOMPARE(QPoint(c()->SaisieLeft, c()->SaisieTop), QPoint(650, 50));
        QVERIFY(!c()->bmodif); // placing the window is no move
        // Move events arrive through the event loop, so QTRY waits for the account to record the
        // new place.
        s->move(300, 200);
        QTRY_VERIFY(c()->bmodif);
        QCOMPARE(c()->SaisieLeft, 300);
        QCOMPARE(c()->SaisieTop, 200);
        c()->bmodif = false;
        s->move(310, 210);
        QTRY_COMPARE(c()->SaisieLeft, 310);
        c()->bmodif = false;
        // QPointer becomes null once the window is deleted, which lets the test wait for a
        // deletion that happens after close returns.
        QPointer<wSaisie> garde(s);
        s->close();
        // Closing neither marks the account changed nor moves its stored place.
        QVERIFY(!c()->bmodif);
        QCOMPARE(c()->SaisieLeft, 310);
        QVERIFY(f->myWsaisie.isNull());
        QTRY_VERIFY(garde.isNull());
        // Cleared so that no dangling pointer is left once the window is gone.
        s = nullptr;
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot. The .moc include supplies the
// meta-object code for this Q_OBJECT class, which is defined in a .cpp file.
QTEST_MAIN(TestWSaisie)
#include "test_wsaisie.moc"
