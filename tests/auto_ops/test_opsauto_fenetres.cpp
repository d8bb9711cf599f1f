// The list windows, their forms and the question sheet of automatic operations.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "champs.h"
#include "textesdessines.h"
#include "compte.h"
#include "fleches.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "mfenetre1.h"
#include "mmenu.h"
#include "oligne.h"
#include "opsauto.h"
#include "opsautofenetres.h"
#include "reglages.h"
#include "routines.h"

namespace {

// Records the base name of every sound the windows and forms play, in order: QFileInfo::baseName
// drops the directory and everything from the first dot on. Tests then compare the list with names
// such as "Basso" or "Glass" taken from gSons.
class Enregistreur : public Interaction::LecteurSon
{
public:
    void joue(const QString &chemin) override { sons << QFileInfo(chemin).baseName(); }
    // Cleared in init before each test, so every comparison sees only the sounds of the current
    // test.
    QStringList sons;
};

// Appends one monthly row to the account. ajouteLigne returns the index of the new row, and
// setLigne then fills its eight cells: pointage, day, nature, libellé, category, debit of 500,00,
// an empty credit and an empty column 7. The day is passed through as given, so callers use two
// digits to match what the form stores.
void ajouteMensuelle(Compte &c, const QString &jour, const QString &libelle)
{
    const int r = c.FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
    c.FieldOpAutoMois.setLigne(r, {QStringLiteral(" "), jour, QStringLiteral("Virement"), libelle,
                                   QStringLiteral("Loyer"), QStringLiteral("500,00"), QString(), QString()});
}

// Appends one yearly row with nine cells. Column 1 gets the day followed by twelve placeholder
// characters, which the yearly window rebuilds from the month codes in column 8 (see
// annuelleChargement). Column 7 holds "garde", which the window does not copy in, so it comes back
// empty after a copy back. Column 0, the sound mark, is left empty.
void ajouteAnnuelle(Compte &c, const QString &jour, const QString &codes, const QString &libelle)
{
    const int r = c.FieldOpAutoAnnee.ajouteLigne(QStringLiteral(" "));
    c.FieldOpAutoAnnee.setLigne(r, {QString(), jour + QStringLiteral(" xxxxxxxxxxxx"), QStringLiteral("Cheque"),
                                    libelle, QStringLiteral("Impots"), QStringLiteral("80,00"), QString(),
                                    QStringLiteral("garde"), codes});
}

// Gathers one column of every row, top to bottom. It works on the account's own tables and on a
// window's list model alike, so a test can compare the two orders.
QStringList colonne(const ModeleOpAuto &m, int col)
{
    QStringList r;
    for (int i = 0; i < m.nbLignes(); ++i)
        r << m.cellule(i, col);
    return r;
}

// Builds an operation to hand to the windows: a blank pointage, nature "Carte", category "Loyer"
// and a debit of 1,00. mois stays empty for monthly operations; yearly ones pass their month codes
// there, e.g. "0107".
oLigne record(const QString &jour, const QString &libelle, const QString &mois = QString())
{
    oLigne r;
    r.pointage = QStringLiteral(" ");
    r.jour = jour;
    r.mois = mois;
    r.nature = QStringLiteral("Carte");
    r.description = libelle;
    r.code = QStringLiteral("Loyer");
    r.debit = QStringLiteral("1,00");
    return r;
}

// The first category of the settings, for forms that need a valid one.
QString categorie0() { return gCategories.value(0); }

} // namespace

// m_sons is installed once for the whole run in initTestCase and emptied before each test in init.
class TestOpsAutoFenetres : public QObject {
    Q_OBJECT
    Enregistreur m_sons;

private slots:
    // Sets the French locale so amounts use the comma, e.g. "500,00". Sets up the settings before
    // installing their defaults, then installs the sound recorder. The clock is fixed on 5 March
    // 2026, which is why "Aujourd'hui" gives the day 5 and a new yearly form has March ticked.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
        InstalleReglagesParDefaut();
        Interaction::installeLecteurSon(&m_sons);
        Horloge::fixe(QDate(2026, 3, 5));
    }
    // Resets the queued answers. The tests also expect questionsPosees and erreursAffichees to
    // start empty after this call. gSons is set to a known list so the played sounds can be
    // compared by name.
    void init()
    {
        Interaction::videReponses();
        gSons = QStringList{"Glass", "Pop", "Ping", "Frog", "Tink", "Basso", "---"};
        m_sons.sons.clear();
    }
    // Closing every visible top-level window and then flushing deferred deletes destroys the
    // shared list windows (mensuelleRemplaceEtFermeture shows a close deletes them). The next
    // test's instance() therefore starts fresh. The default settings are reinstalled because
    // several tests change gLibelles, gCategories, gNatures or the form positions.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        InstalleReglagesParDefaut();
    }

    // --- Monthly list: order, copy back, modified flag --------------------------------
    void mensuelleOrdre_data()
    {
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QString>("jour");
        QTest::addColumn<QStringList>("apres");
        // The new row is marked "*" in the expected list. With an equal day it goes in front of
        // the existing row: "15" is inserted before the old "15".
        QTest::newRow("meme jour: devant") << QStringList{"05", "15", "20"} << "15"
                                           << QStringList{"05", "15*", "15", "20"};
        QTest::newRow("entre deux") << QStringList{"05", "15", "20"} << "10"
                                    << QStringList{"05", "10*", "15", "20"};
        QTest::newRow("a la fin") << QStringList{"05", "15", "20"} << "25"
                                  << QStringList{"05", "15", "20", "25*"};
        // On an empty list the single-digit day "7" is stored padded to two digits, "07".
        QTest::newRow("liste vide, un chiffre") << QStringList{} << "7" << QStringList{"07*"};
    }
    // Binding the window to the account must not mark it modified. A single EcritOperation,
    // however, reaches the account's table at once and sets bmodif.
    void mensuelleOrdre()
    {
        QFETCH(QStringList, avant);
        QFETCH(QString, jour);
        QFETCH(QStringList, apres);
        Compte c;
        for (const QString &j : avant)
            ajouteMensuelle(c, j, j);
        WAutoMois *w = WAutoMois::instance();
        w->lieCompte(&c);
        QCOMPARE(w->lignes()->nbLignes(), avant.size());
        QVERIFY(!c.bmodif);
        oLigne r = record(jour, QStringLiteral("*"));
        w->EcritOperation(r);
        QStringList vus;
        // Each day gets a "*" suffix when its libellé is "*", so one comparison checks both where
        // the new row went and that no other row moved.
        for (int i = 0; i < c.FieldOpAutoMois.nbLignes(); ++i)
            vus << c.FieldOpAutoMois.cellule(i, 1)
                    + (c.FieldOpAutoMois.cellule(i, 3) == "*" ? "*" : "");
        QCOMPARE(vus, apres);
        QVERIFY(c.bmodif);
        // QList<QString>(n) is n empty strings, so column 7 must be empty on every row, the new
        // one included.
        QCOMPARE(colonne(c.FieldOpAutoMois, 7), QStringList(QList<QString>(apres.size())));
    }

    // Checks in-place replacement, sorted insertion into a list that is no longer sorted, drag
    // moves and the final copy back on close.
    void mensuelleRemplaceEtFermeture()
    {
        Compte c;
        for (const char *j : {"05", "15", "20"})
            ajouteMensuelle(c, j, j);
        WAutoMois *w = WAutoMois::instance();
        w->show();
        w->lieCompte(&c);
        oLigne r = record(QStringLiteral("25"), QStringLiteral("vingt-cinq"));
        // RemplaceOperation rewrites row 0 where it stands. Day 25 stays first instead of moving
        // to the end, and its nature becomes "Carte".
        w->RemplaceOperation(0, r);
        QCOMPARE(colonne(c.FieldOpAutoMois, 1), (QStringList{"25", "15", "20"}));
        QCOMPARE(colonne(c.FieldOpAutoMois, 2), (QStringList{"Carte", "Virement", "Virement"}));
        // A later addition searches the list as it stands.
        oLigne n = record(QStringLiteral("18"), QStringLiteral("dix-huit"));
        // With the list at 25, 15, 20, the new day 18 is expected between 15 and 20, not in front
        // of the 25 that now heads the list.
        w->EcritOperation(n);
        QCOMPARE(colonne(c.FieldOpAutoMois, 1), (QStringList{"25", "15", "18", "20"}));
        // Dragging the last row to the top reaches the account at once, modified.
        c.bmodif = false;
        // Row 3 (day 20) moves to the top, and the selection follows the moved row to index 0.
        w->DeplaceLigne(3, 0);
        QCOMPARE(colonne(c.FieldOpAutoMois, 1), (QStringList{"20", "25", "15", "18"}));
        QVERIFY(c.bmodif);
        QCOMPARE(w->ListIndex(), 0);
        // ... and so does a drop of the list's own drag data.
        QScopedPointer<QMimeData> donnees(w->lignes()->mimeData({w->lignes()->index(0, 0)}));
        QVERIFY(w->lignes()->canDropMimeData(donnees.data(), Qt::MoveAction, 4, 0, {}));
        w->lignes()->dropMimeData(donnees.data(), Qt::MoveAction, 4, 0, {});
        QCOMPARE(colonne(c.FieldOpAutoMois, 1), (QStringList{"25", "15", "18", "20"}));
        // Closing copies back; the account's rows stay whole.
        QPointer<WAutoMois> garde(w);
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!garde);
        // Four rows after the copy back: nothing was dropped or duplicated by the moves.
        QCOMPARE(c.FieldOpAutoMois.nbLignes(), 4);
    }

    // Checks that the delete and modify paths do nothing without a selection, and then the
    // question, the sounds and the account update around a deletion.
    void mensuelleSuppression()
    {
        Compte c;
        for (const char *j : {"05", "15", "20"})
            ajouteMensuelle(c, j, j);
        WAutoMois *w = WAutoMois::instance();
        w->lieCompte(&c);
        // No row selected: nothing, not even a sound or a question.
        QVERIFY(!w->ButtonSup()->isEnabled());
        // The actions are built from the same texts the menus use, and handed straight to the
        // window's menu handler.
        QAction supprimer(mFenetre1::bSupprimer());
        w->Event_ContextualMenuAction(&supprimer);
        QAction modifier(mMenu::mModifier());
        w->Event_ContextualMenuAction(&modifier);
        QVERIFY(Interaction::questionsPosees().isEmpty());
        QVERIFY(m_sons.sons.isEmpty());
        // existante() may return null when no monthly form was ever made, hence the test for null
        // before isVisible.
        QVERIFY(!SaisieAutoMois::existante() || !SaisieAutoMois::existante()->isVisible());

        // Selecting row 1 enables both the delete and the modify buttons.
        w->setListIndex(1);
        QVERIFY(w->ButtonSup()->isEnabled() && w->ButtonModif()->isEnabled());
        // The answer is queued before the call that asks. Cancel leaves the rows and bmodif
        // untouched, and only the "Basso" of the question is heard.
        Interaction::pousseReponse(QStringLiteral("Cancel"));
        w->ButtonSup_Action();
        QCOMPARE(Interaction::questionsPosees(), QStringList{"Suppression"});
        QCOMPARE(colonne(c.FieldOpAutoMois, 1), (QStringList{"05", "15", "20"}));
        QVERIFY(!c.bmodif);
        QCOMPARE(m_sons.sons, QStringList{"Basso"});
        // "Delete" removes day 15 from both the window's list and the account. The sounds are
        // "Basso" again for the question, then "Frog" once the row is gone.
        Interaction::pousseReponse(QStringLiteral("Delete"));
        w->Event_ContextualMenuAction(&supprimer);
        QCOMPARE(colonne(c.FieldOpAutoMois, 1), (QStringList{"05", "20"}));
        QCOMPARE(w->lignes()->nbLignes(), 2);
        QVERIFY(c.bmodif);
        QCOMPARE(m_sons.sons, (QStringList{"Basso", "Basso", "Frog"}));

        // With a row selected, the context menu is built and holds exactly "Modifier" then
        // "Supprimer".
        QMenu menu;
        QVERIFY(w->Event_ConstructContextualMenu(&menu));
        QCOMPARE(menu.actions().size(), 2);
        QCOMPARE(menu.actions().at(0)->text(), QStringLiteral("Modifier"));
        QCOMPARE(menu.actions().at(1)->text(), QStringLiteral("Supprimer"));
    }

    // The real question: it holds the whole application, and "Supprimer"
    // deletes the operation asked about, wherever it stands by then, or
    // nothing when it is gone.
    void mensuelleSuppressionParIdentite_data()
    {
        // Two cases: another row is inserted in front of the asked row, or the asked row itself is
        // removed while the question is open.
        QTest::addColumn<bool>("retireeEntreTemps");
        QTest::newRow("une ligne ajoutée devant") << false;
        QTest::newRow("l'opération retirée") << true;
    }
    // A zero-delay timer runs inside the question's own event loop. It changes the list while the
    // question is open, then answers it. The operation asked about is day 15 in row 1.
    void mensuelleSuppressionParIdentite()
    {
        QFETCH(bool, retireeEntreTemps);
        Compte c;
        for (const char *j : {"05", "15", "20"})
            ajouteMensuelle(c, j, j);
        WAutoMois *w = WAutoMois::instance();
        w->lieCompte(&c);
        w->show();
        w->setListIndex(1); // "15"
        Qt::WindowModality modalite = Qt::NonModal;
        bool repondu = false;
        QTimer::singleShot(0, this, [&] {
            // Without a modal widget the lambda returns without answering, repondu stays false and
            // the test fails on QVERIFY.
            QWidget *q = QApplication::activeModalWidget();
            if (!q)
                return;
            modalite = q->windowModality();
            ModeleListeOpAuto *m = w->lignes();
            if (retireeEntreTemps) {
                // Removes day 15 itself, so the answer must then delete nothing more and leave 05
                // and 20.
                m->supprimeLigne(1);
            } else {
                // Pushes day 15 down to row 2. The answer must still delete day 15, not whatever
                // now sits in row 1 (day 05).
                m->insereLigne(0, QStringLiteral(" "));
                m->setLigne(0, {QStringLiteral(" "), QStringLiteral("01"), QStringLiteral("Virement"),
                                QStringLiteral("01"), QStringLiteral("Loyer"), QStringLiteral("1,00"),
                                QString(), QString()});
            }
            // The deleting button is found by its object name "Save"; clicking it answers the
            // question.
            if (auto *b = q->findChild<QPushButton *>(QStringLiteral("Save"))) {
                b->click();
                repondu = true;
            }
        });
        w->ButtonSup_Action();
        QVERIFY(repondu);
        QCOMPARE(modalite, Qt::ApplicationModal);
        QCOMPARE(colonne(*w->lignes(), 1),
                 retireeEntreTemps ? QStringList({"05", "20"}) : QStringList({"01", "05", "20"}));
    }

    // The monthly list's question holds the whole application, yet stands
    // over the list, not over the account window, and bears the account's
    // name, never the stored "Sans titre". Escape answers "Annuler".
    void mensuelleSuppressionSurLaListe()
    {
        // The account window is a plain QWidget passed as lieCompte's second argument. Only its
        // title matters to the question, which must carry that title.
        Compte c;
        for (const char *j : {"05", "15"})
            ajouteMensuelle(c, j, j);
        QWidget compte;
        compte.setWindowTitle(QStringLiteral("Compte joint.tra"));
        compte.setGeometry(10, 30, 300, 150);
        compte.show();
        WAutoMois *w = WAutoMois::instance();
        w->lieCompte(&c, &compte);
        // The list window is placed clear of the account window, so finding the question's centre
        // inside the list's frame shows which window it stands over.
        w->setGeometry(280, 220, 500, 320);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->setListIndex(1);
        QString titre;
        QRect place;
        // The 50 ms delay lets the question be shown and placed before its title and frame are
        // read. Escape then dismisses it.
        QTimer::singleShot(50, this, [&] {
            QWidget *q = QApplication::activeModalWidget();
            if (!q)
                return;
            titre = q->windowTitle();
            place = q->frameGeometry();
            QTest::keyClick(q->windowHandle(), Qt::Key_Escape);
        });
        w->ButtonSup_Action();
        QCOMPARE(titre, QStringLiteral("Compte joint.tra"));
        // On failure the message gives the question's top-left corner.
        QVERIFY2(w->frameGeometry().contains(place.center()), qPrintable(QStringLiteral("%1,%2").arg(place.x()).arg(place.y())));
        // Escape is the cancel answer, so both rows remain.
        QCOMPARE(colonne(c.FieldOpAutoMois, 1), (QStringList{"05", "15"}));
        w->close();
    }

    // Both list windows' content is the designed size, the menu bar drawn above it.
    void listesALaTailleDessinee()
    {
        // qWaitForWindowExposed makes sure layout has run before the content sizes are read. The
        // monthly list is 36 pixels taller than the yearly one.
        Compte c;
        WAutoMois *m = WAutoMois::instance();
        m->lieCompte(&c);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        QCOMPARE(m->centralWidget()->size(), QSize(745, 378));
        WAutoAnnee *a = WAutoAnnee::instance();
        a->lieCompte(&c);
        a->show();
        QVERIFY(QTest::qWaitForWindowExposed(a));
        QCOMPARE(a->centralWidget()->size(), QSize(745, 342));
    }

    // "Saisie" and "Modif." bring the form in front with the cursor in its
    // first field, the second time as well (the form is already shown then).
    // The list lays out no more of a libellé than a cell can show.
    void formesPrennentLeClavier_data()
    {
        QTest::addColumn<bool>("annuelle");
        QTest::addColumn<bool>("modif");
        QTest::newRow("mensuelle, Saisie") << false << false;
        QTest::newRow("mensuelle, Modif.") << false << true;
        QTest::newRow("annuelle, Saisie") << true << false;
        QTest::newRow("annuelle, Modif.") << true << true;
    }

    void formesPrennentLeClavier()
    {
        QFETCH(bool, annuelle);
        QFETCH(bool, modif);
        Compte c;
        // A two-million-character libellé both tests the keyboard focus with a very long row and
        // makes measuring the whole string in the delegate noticeable.
        const QString long_(2000000, QLatin1Char('m'));
        if (annuelle)
            ajouteAnnuelle(c, QStringLiteral("5"), QStringLiteral("0612"), long_);
        else
            ajouteMensuelle(c, QStringLiteral("05"), long_);
        // The ternary needs one common type, so the yearly window is cast to the shared base class
        // FenetreListeOpAuto.
        FenetreListeOpAuto *w = annuelle ? static_cast<FenetreListeOpAuto *>(WAutoAnnee::instance())
                                         : WAutoMois::instance();
        w->show();
        w->lieCompte(&c);
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // Two rounds: in the second, the form is already visible and must still come to the front
        // with the focus on its day field.
        for (int fois = 0; fois < 2; ++fois) {
            w->activateWindow();
            // Activation goes through the window system and arrives later, so QTRY_COMPARE polls
            // until it takes effect.
            QTRY_COMPARE(QApplication::activeWindow(), w);
            w->setListIndex(0);
            if (modif)
                w->ButtonModif_Action();
            else
                w->Boutonsaisie_Action();
            FormeOpAuto *f = annuelle ? static_cast<FormeOpAuto *>(SaisieAutoAnnee::existante())
                                      : SaisieAutoMois::existante();
            QVERIFY(f && f->isVisible());
            QTRY_COMPARE(QApplication::activeWindow(), f);
            QCOMPARE(QApplication::focusWidget(), f->FieldJour());
        }

        // The model keeps the full libellé (two million characters), yet the delegate's size hint
        // stays under 20000 pixels. A cell is laid out from a limited part of its text.
        const QModelIndex i = w->ListOperation()->model()->index(0, 3);
        QCOMPARE(i.data().toString().size(), long_.size());
        QStyleOptionViewItem o;
        o.initFrom(w->ListOperation());
        QVERIFY(w->ListOperation()->itemDelegateForIndex(i)->sizeHint(o, i).width() < 20000);
        c.bmodif = false;
        w->close();
    }

    // --- Monthly form -------------------------------------------------------------------
    void formeMensuelleNouvelle()
    {
        // joursaisie gives the new form's default day, and SaisieAutoMensLeft/Top give its
        // position on screen.
        Compte c;
        c.joursaisie = QStringLiteral("9");
        c.moissaisie = QStringLiteral("3");
        c.anneesaisie = QStringLiteral("2026");
        c.SaisieAutoMensLeft = 300;
        c.SaisieAutoMensTop = 120;
        WAutoMois *w = WAutoMois::instance();
        w->show();
        w->lieCompte(&c);
        w->Boutonsaisie_Action();
        SaisieAutoMois *f = SaisieAutoMois::existante();
        QVERIFY(f && f->isVisible());
        // Opening the form plays "Pop". The new form has a blank pointage, nature "Virt. Auto" and
        // no category selected (-1).
        QCOMPARE(m_sons.sons, QStringList{"Pop"});
        QCOMPARE(f->FieldJour()->text(), QStringLiteral("9"));
        QCOMPARE(f->FieldPointage()->text(), QStringLiteral(" "));
        QCOMPARE(f->MenuType()->currentText(), QStringLiteral("Virt. Auto"));
        QCOMPARE(f->MenuCategorie()->currentIndex(), -1);
        QCOMPARE(f->pos(), QPoint(300, 120));
        // "Aujourd'hui" on the fifth.
        f->PushButton2_Action();
        QCOMPARE(f->FieldJour()->text(), QStringLiteral("5"));
        // A libellé of three spaces is accepted and stored as is; it is not taken for an empty
        // one.
        f->FieldLibelle()->setText(QStringLiteral("   "));
        f->MenuCategorie()->setCurrentIndex(0);
        // The debit uses the narrow no-break space (U+202F) as thousands separator. It is read as
        // 123450 cents and stored in display form.
        f->FieldDebit()->setText(QStringLiteral("1\u202F234,50"));
        f->PushButton1_Action();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QVERIFY(!f->isVisible());
        QCOMPARE(c.FieldOpAutoMois.nbLignes(), 1);
        // Stored cells: the day padded to "05", nature "Virt. Auto", the first category, the debit
        // in display form and an empty credit. "Glass" is played when the row is written.
        QCOMPARE(c.FieldOpAutoMois.ligne(0).mid(0, 7),
                 (QStringList{" ", "05", "Virt. Auto", "   ", categorie0(), FormatMontantCentimes(123450), ""}));
        QVERIFY(c.bmodif);
        QCOMPARE(m_sons.sons.last(), QStringLiteral("Glass"));
    }

    void formeMensuelleVerifications_data()
    {
        QTest::addColumn<QString>("jour");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<int>("categorie");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("erreur");
        QTest::addColumn<QString>("jourApres");
        // Days outside 1 to 31, and the empty day, are refused and left as typed. A day that
        // passes is padded, e.g. "7" to "07", even when a later check fails.
        QTest::newRow("jour 0") << "0" << "L" << 0 << "1" << "" << "Jour incorrect" << "0";
        QTest::newRow("jour vide") << "" << "L" << 0 << "1" << "" << "Jour incorrect" << "";
        QTest::newRow("jour 32") << "32" << "L" << 0 << "1" << "" << "Jour incorrect" << "32";
        // The checks run in order: day, libellé, category, then amounts. Only the first failure is
        // shown.
        QTest::newRow("libelle vide, jour complete") << "7" << "" << 0 << "1" << "" << "Le libelle est vide" << "07";
        QTest::newRow("pas de categorie") << "31" << "L" << -1 << "1" << "" << "Selectionner une categorie" << "31";
        QTest::newRow("montants vides") << "1" << "L" << 0 << "" << "" << "Zones debit et credit vides" << "01";
        QTest::newRow("debit refuse") << "1" << "L" << 0 << "1x" << "zz" << "Valeur numerique incorrecte." << "01";
        QTest::newRow("credit refuse") << "1" << "L" << 0 << "2,00" << "abc" << "Valeur numerique incorrecte." << "01";
        QTest::newRow("debit 0 accepte") << "1" << "L" << 0 << "0" << "" << "" << "01";
        // The ceiling is eight digits before the decimals: -99999999,99 passes and 100000000 is
        // refused.
        QTest::newRow("debit au plafond") << "1" << "L" << 0 << "-99999999,99" << "" << "" << "01";
        QTest::newRow("debit au-dela du plafond") << "1" << "L" << 0 << "100000000" << ""
                                                  << "Montant trop grand : au plus 8 chiffres avant les decimales."
                                                  << "01";
        // A twenty-digit credit gets the same "too large" message instead of being read as some
        // other number.
        QTest::newRow("credit de vingt chiffres") << "1" << "L" << 0 << "" << "12345678901234567890"
                                                  << "Montant trop grand : au plus 8 chiffres avant les decimales."
                                                  << "01";
        // A single space counts as a non-empty debit and passes. The stored value is whatever
        // CDblMontantCentimes makes of it, formatted.
        QTest::newRow("blancs non vides") << "1" << "L" << 0 << " " << "" << "" << "01";
    }
    // Each run opens a new-entry form and presses OK once. The row is added and the form hidden
    // only when no error is shown, and the debit field keeps exactly what was typed either way.
    void formeMensuelleVerifications()
    {
        QFETCH(QString, jour);
        QFETCH(QString, libelle);
        QFETCH(int, categorie);
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QString, erreur);
        QFETCH(QString, jourApres);
        Compte c;
        WAutoMois *w = WAutoMois::instance();
        w->lieCompte(&c);
        w->Boutonsaisie_Action();
        SaisieAutoMois *f = SaisieAutoMois::existante();
        f->FieldJour()->setText(jour);
        f->FieldLibelle()->setText(libelle);
        f->MenuCategorie()->setCurrentIndex(categorie);
        f->FieldDebit()->setText(debit);
        f->FieldCredit()->setText(credit);
        f->PushButton1_Action();
        QCOMPARE(Interaction::erreursAffichees(), erreur.isEmpty() ? QStringList() : QStringList{erreur});
        QCOMPARE(f->FieldJour()->text(), jourApres);
        QCOMPARE(f->FieldDebit()->text(), debit);
        QCOMPARE(c.FieldOpAutoMois.nbLignes(), erreur.isEmpty() ? 1 : 0);
        QCOMPARE(f->isVisible(), !erreur.isEmpty());
        if (erreur.isEmpty())
            QCOMPARE(c.FieldOpAutoMois.cellule(0, 5), FormatMontantCentimes(CDblMontantCentimes(debit)));
    }

    // The lists, at the size they open with, and the forms opened by
    // "Modif." show every figure whole, sign first, up to the ceiling, and
    // every nature the settings give whole.
    void montantsEntiers()
    {
        // -9999999999 cents is -99 999 999,99, the largest magnitude the form accepts. The second
        // monthly row uses a value one digit shorter to show mid-sized figures.
        Compte c;
        ajouteMensuelle(c, QStringLiteral("05"), QStringLiteral("Grosse"));
        c.FieldOpAutoMois.setCellule(0, 5, FormatMontantCentimes(-9999999999));
        c.FieldOpAutoMois.setCellule(0, 6, FormatMontantCentimes(9999999999));
        ajouteMensuelle(c, QStringLiteral("06"), QStringLiteral("Moyenne"));
        c.FieldOpAutoMois.setCellule(1, 5, FormatMontantCentimes(999999999));
        ajouteAnnuelle(c, QStringLiteral("5"), QStringLiteral("0612"), QStringLiteral("Annuelle"));
        // The yearly row gets nature "Virt. Auto", an empty debit and only a credit at the
        // ceiling.
        c.FieldOpAutoAnnee.setCellule(0, 2, QStringLiteral("Virt. Auto"));
        c.FieldOpAutoAnnee.setCellule(0, 5, QString());
        c.FieldOpAutoAnnee.setCellule(0, 6, FormatMontantCentimes(-9999999999));
        WAutoMois *m = WAutoMois::instance();
        m->lieCompte(&c);
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        WAutoAnnee *a = WAutoAnnee::instance();
        a->lieCompte(&c);
        a->show();
        QVERIFY(QTest::qWaitForWindowExposed(a));

        const QString mensuels = textesDeLaListe(m->ListOperation());
        // U+2026 is the ellipsis that eliding puts in a cut text. Its absence, together with each
        // formatted figure being present, shows the figures are drawn whole.
        QVERIFY2(!mensuels.contains(QChar(0x2026)), qPrintable(mensuels));
        for (const qint64 montant : {qint64(-9999999999), qint64(9999999999), qint64(999999999)})
            QVERIFY2(mensuels.contains(FormatMontantCentimes(montant)), qPrintable(mensuels));
        const QString annuels = textesDeLaListe(a->ListOperation());
        QVERIFY2(!annuels.contains(QChar(0x2026)), qPrintable(annuels));
        QVERIFY2(annuels.contains(QStringLiteral("Virt. Auto")), qPrintable(annuels));
        QVERIFY2(annuels.contains(FormatMontantCentimes(-9999999999)), qPrintable(annuels));

        // "Modif." on each list's first row opens the forms filled from that row, and their amount
        // fields must show the full figure.
        m->setListIndex(0);
        m->ButtonModif_Action();
        SaisieAutoMois *fm = SaisieAutoMois::existante();
        QVERIFY(fm);
        QCOMPARE(fm->FieldDebit()->text(), FormatMontantCentimes(-9999999999));
        QVERIFY(montreToutLeTexte(fm->FieldDebit()));
        QVERIFY(montreToutLeTexte(fm->FieldCredit()));
        a->setListIndex(0);
        a->ButtonModif_Action();
        SaisieAutoAnnee *fa = SaisieAutoAnnee::existante();
        QVERIFY(fa);
        QCOMPARE(fa->FieldCredit()->text(), FormatMontantCentimes(-9999999999));
        QVERIFY(montreToutLeTexte(fa->FieldCredit()));
    }

    void formeMensuelleModification()
    {
        Compte c;
        ajouteMensuelle(c, QStringLiteral("05"), QStringLiteral("Cinq"));
        ajouteMensuelle(c, QStringLiteral("15"), QStringLiteral("Quinze"));
        // The stored nature "carte" and category "maison" are lower case; the form still selects
        // "Carte" and "Maison".
        c.FieldOpAutoMois.setCellule(1, 2, QStringLiteral("carte"));
        c.FieldOpAutoMois.setCellule(1, 4, QStringLiteral("maison"));
        c.FieldOpAutoMois.setCellule(1, 5, FormatMontantCentimes(123456));
        WAutoMois *w = WAutoMois::instance();
        w->lieCompte(&c);
        w->setListIndex(1);
        w->ButtonModif_Action();
        SaisieAutoMois *f = SaisieAutoMois::existante();
        // pNumOp holds the row being edited, here 1.
        QCOMPARE(f->pNumOp, 1);
        QCOMPARE(f->FieldLibelle()->text(), QStringLiteral("Quinze"));
        QCOMPARE(f->MenuType()->currentText(), QStringLiteral("Carte"));
        QCOMPARE(f->MenuCategorie()->currentText(), QStringLiteral("Maison"));
        f->FieldJour()->setText(QStringLiteral("2"));
        f->PushButton1_Action();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        // Rewritten in place, the amount in display form again.
        QCOMPARE(colonne(c.FieldOpAutoMois, 1), (QStringList{"05", "02"}));
        // The edited row stays row 1 after its day became "02", and its amount, read back in, is
        // rewritten in the same display form.
        QCOMPARE(c.FieldOpAutoMois.cellule(1, 5), FormatMontantCentimes(123456));
    }

    void formeMensuelleFleches_data()
    {
        // Each row gives the day typed, then the text after one click up and after one click down.
        QTest::addColumn<QString>("jour");
        QTest::addColumn<QString>("haut");
        QTest::addColumn<QString>("bas");
        // Up from 31 wraps to 1, and down from 1 wraps to 31.
        QTest::newRow("31") << "31" << "1" << "30";
        QTest::newRow("1") << "1" << "2" << "31";
        // An empty day or 0 reads as no day: up gives 1, down gives 31.
        QTest::newRow("vide") << "" << "1" << "31";
        QTest::newRow("0") << "0" << "1" << "31";
        // Above 31, up wraps to 1 while down only subtracts one: 45 gives 44.
        QTest::newRow("45") << "45" << "1" << "44";
        // The arrows write the day unpadded: "05" gives "6" and "4".
        QTest::newRow("05") << "05" << "6" << "4";
    }
    void formeMensuelleFleches()
    {
        QFETCH(QString, jour);
        QFETCH(QString, haut);
        QFETCH(QString, bas);
        // Both forms share this behaviour through FormeOpAuto; instance() makes each form when it
        // does not exist yet.
        for (FormeOpAuto *f : {static_cast<FormeOpAuto *>(SaisieAutoMois::instance()),
                               static_cast<FormeOpAuto *>(SaisieAutoAnnee::instance())}) {
            f->FieldJour()->setText(jour);
            f->ArrowsJour()->clickUp();
            QCOMPARE(f->FieldJour()->text(), haut);
            f->FieldJour()->setText(jour);
            f->ArrowsJour()->clickDown();
            QCOMPARE(f->FieldJour()->text(), bas);
            // The arrows never take the focus, and the day field holds at most two characters.
            QCOMPARE(f->ArrowsJour()->focusPolicy(), Qt::NoFocus);
            QCOMPARE(f->FieldJour()->maxLength(), 2);
        }
    }

    void formeModeles()
    {
        // Each template is tab-separated: libellé, category, nature, debit, credit. "Prelevement
        // inconnu" is not among the natures, and the second template's debit is a lone space.
        gLibelles = QStringList{
            QStringLiteral("EDF\tMaison\tPrelevement inconnu\t45.00\t0.00"),
            QStringLiteral("Salaire\tSalaire\tVirement\t \t2000.00")};
        gNbLibelles = 2;
        // gNbCategories is kept in step with the list, since the settings carry both.
        gCategories << QStringLiteral("Salaire");
        gNbCategories = int(gCategories.size());
        // Popups are filled when the form is made.
        if (SaisieAutoMois *vieille = SaisieAutoMois::existante())
            delete vieille;
        Compte c;
        WAutoMois *w = WAutoMois::instance();
        w->lieCompte(&c);
        w->Boutonsaisie_Action();
        SaisieAutoMois *f = SaisieAutoMois::existante();
        QCOMPARE(f->MenuLibelle()->count(), 2);
        // A debit typed before choosing a template is kept: "10" stays instead of the template's
        // 45.00. The template's zero credit leaves the credit empty, and its unknown nature leaves
        // the nature unselected.
        f->FieldDebit()->setText(QStringLiteral("10"));
        f->MenuLibelle()->setCurrentIndex(0);
        f->MenuLibelle_Change();
        QCOMPARE(f->FieldLibelle()->text(), QStringLiteral("EDF"));
        QCOMPARE(f->FieldDebit()->text(), QStringLiteral("10"));
        QCOMPARE(f->FieldCredit()->text(), QString());
        QCOMPARE(f->MenuType()->currentIndex(), -1);
        QCOMPARE(f->MenuCategorie()->currentText(), QStringLiteral("Maison"));
        // With the debit cleared, the second template writes no debit (its debit is blank) and a
        // credit of 2000.00 shown as "2 000,00" in display form. Its nature "Virement" is
        // selected.
        f->FieldDebit()->clear();
        f->MenuLibelle()->setCurrentIndex(1);
        f->MenuLibelle_Change();
        QCOMPARE(f->FieldDebit()->text(), QString());
        QCOMPARE(f->FieldCredit()->text(), FormatMontantCentimes(200000));
        QCOMPARE(f->MenuType()->currentText(), QStringLiteral("Virement"));
        // Templates changed in the preferences since the popup was filled:
        // the popup's row no longer names a template, nothing is taken.
        gLibelles = QStringList{QStringLiteral("Autre\tDivers\tCarte\t1.00\t ")};
        gNbLibelles = 1;
        f->FieldLibelle()->clear();
        // Popup row 1 is beyond the single template now in the settings, so the form takes nothing
        // and the libellé stays empty.
        f->MenuLibelle()->setCurrentIndex(1);
        f->MenuLibelle_Change();
        QCOMPARE(f->FieldLibelle()->text(), QString());
        // OK with no nature stores an empty nature.
        f->FieldLibelle()->setText(QStringLiteral("EDF"));
        // The category "Maison" is still selected from the first template, so only the empty
        // nature is new here.
        f->MenuType()->setCurrentIndex(-1);
        f->FieldJour()->setText(QStringLiteral("3"));
        f->PushButton1_Action();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QCOMPARE(c.FieldOpAutoMois.cellule(0, 2), QString());
    }

    // Templates passed over with the arrow keys: the amounts written are
    // the last template's only.
    void formeModelesAuClavier()
    {
        // Unlike formeModeles, the amounts here come only from templates, never from typing.
        gLibelles = QStringList{
            QStringLiteral("EDF\tMaison\tVirement\t45.00\t0.00"),
            QStringLiteral("Salaire\tSalaire\tVirement\t \t2000.00")};
        gNbLibelles = 2;
        gCategories << QStringLiteral("Salaire");
        gNbCategories = int(gCategories.size());
        delete SaisieAutoMois::existante();
        Compte c;
        WAutoMois *w = WAutoMois::instance();
        w->lieCompte(&c);
        w->Boutonsaisie_Action();
        SaisieAutoMois *f = SaisieAutoMois::existante();
        f->FieldJour()->setText(QStringLiteral("3"));
        f->MenuLibelle()->setFocus(Qt::TabFocusReason);
        // The first Down moves the popup from no selection to row 0, and the change alone fills
        // the debit with 45,00.
        QTest::keyClick(f->MenuLibelle(), Qt::Key_Down);
        QCOMPARE(f->FieldDebit()->text(), FormatMontantCentimes(4500));
        // The second Down selects "Salaire". Its blank debit replaces the 45,00 that the earlier
        // template wrote, so the stored row has no debit and a credit of 2000,00.
        QTest::keyClick(f->MenuLibelle(), Qt::Key_Down);
        QCOMPARE(f->MenuLibelle()->currentText(), QStringLiteral("Salaire"));
        f->PushButton1_Action();
        QCOMPARE(Interaction::erreursAffichees(), QStringList{});
        QCOMPARE(c.FieldOpAutoMois.cellule(0, 5), QString());
        QCOMPARE(c.FieldOpAutoMois.cellule(0, 6), FormatMontantCentimes(200000));
        // Deleted so later tests make the form again with the default templates.
        delete SaisieAutoMois::existante();
    }

    void natureDeRepliSeulementSiElleExiste()
    {
        // The natures lack "Virt. Auto", so neither new form selects a nature. The forms are
        // deleted first because their popups are filled when they are made.
        gNatures = QStringList{"Cheque", "Carte"};
        gNbNatures = 2;
        delete SaisieAutoMois::existante();
        delete SaisieAutoAnnee::existante();
        Compte c;
        WAutoMois *w = WAutoMois::instance();
        w->lieCompte(&c);
        w->Boutonsaisie_Action();
        QCOMPARE(SaisieAutoMois::existante()->MenuType()->currentIndex(), -1);
        WAutoAnnee *a = WAutoAnnee::instance();
        a->lieCompte(&c);
        a->Boutonsaisie_Action();
        QCOMPARE(SaisieAutoAnnee::existante()->MenuType()->currentIndex(), -1);
        delete SaisieAutoMois::existante();
        delete SaisieAutoAnnee::existante();
    }

    // --- The form writes only where it was opened --------------------------------------
    void formeSuitSaCible()
    {
        // The form is tied to the account and the row it was opened on. These steps check when
        // that tie breaks and that a broken tie writes nothing.
        Compte c1, c2;
        ajouteMensuelle(c1, QStringLiteral("05"), QStringLiteral("A"));
        ajouteMensuelle(c1, QStringLiteral("15"), QStringLiteral("B"));
        ajouteMensuelle(c2, QStringLiteral("10"), QStringLiteral("Z"));
        WAutoMois *w = WAutoMois::instance();
        w->show();
        w->lieCompte(&c1);
        w->setListIndex(1);
        // ModifOperation opens the form on the selected row 1 (libellé "B"), and cibleValide
        // reports the tie as valid.
        w->ModifOperation();
        SaisieAutoMois *f = SaisieAutoMois::existante();
        QVERIFY(f->isVisible() && f->cibleValide());
        // The shared list window goes to another account: the form hides and writes nothing.
        w->lieCompte(&c2);
        QVERIFY(!f->isVisible());
        // Showing the form again and pressing OK after the window moved to c2 changes neither
        // account.
        f->show();
        f->MenuCategorie()->setCurrentIndex(0);
        f->PushButton1_Action();
        QCOMPARE(colonne(c2.FieldOpAutoMois, 3), QStringList{"Z"});
        QCOMPARE(colonne(c1.FieldOpAutoMois, 3), (QStringList{"A", "B"}));
        // Open on a row that is then moved: hidden as well.
        w->lieCompte(&c1);
        w->setListIndex(0);
        w->ModifOperation();
        QVERIFY(f->isVisible());
        // Moving the row being edited, even one place, hides the form and makes its target
        // invalid.
        w->DeplaceLigne(1, 0);
        QVERIFY(!f->isVisible());
        QVERIFY(!f->cibleValide());
        // A new operation survives a deletion in the same account.
        w->Boutonsaisie_Action();
        w->setListIndex(0);
        Interaction::pousseReponse(QStringLiteral("Delete"));
        w->SupOperations();
        QVERIFY(f->isVisible() && f->cibleValide());
    }

    void compteFerme()
    {
        // The account is made on the heap so it can be deleted while both windows and a form still
        // use it.
        auto *c = new Compte;
        ajouteMensuelle(*c, QStringLiteral("05"), QStringLiteral("A"));
        ajouteAnnuelle(*c, QStringLiteral("05"), QStringLiteral("01"), QStringLiteral("A"));
        QPointer<WAutoMois> m(WAutoMois::instance());
        QPointer<WAutoAnnee> a(WAutoAnnee::instance());
        m->show();
        a->show();
        m->lieCompte(c);
        a->lieCompte(c);
        m->setListIndex(0);
        m->ModifOperation();
        // After the account is deleted and the deferred deletes run, both QPointers must be null:
        // the windows closed and were destroyed. The form itself survives, hidden and with an
        // invalid target.
        delete c;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both windows let go of the account and closed; the form hid.
        QVERIFY(!m && !a);
        QVERIFY(!SaisieAutoMois::existante()->isVisible());
        QVERIFY(!SaisieAutoMois::existante()->cibleValide());
    }

    // --- Yearly list ----------------------------------------------------------------------
    void annuelleOrdre()
    {
        Compte c;
        WAutoAnnee *w = WAutoAnnee::instance();
        w->lieCompte(&c);
        // Days with month codes in the order given; "1" with "0107" is a January and July
        // operation, and "15/01" is added twice.
        const QList<std::pair<QString, QString>> ajouts{
            {"15", "06"}, {"15", "01"}, {"10", "03"}, {"1", "0107"}, {"28", "02"}, {"05", "03"}, {"15", "01"}};
        for (const auto &[jour, mois] : ajouts) {
            oLigne r = record(jour, jour + "/" + mois, mois);
            w->AjouteOperation(r);
        }
        // AjouteOperation changes only the window's list. The account's table stays empty until
        // CopyOpAuto.
        QCOMPARE(colonne(c.FieldOpAutoAnnee, 3), QStringList());
        w->CopyOpAuto();
        // Rows are ordered by first month, then by day, and both "15/01" are kept. Column 1 is
        // rebuilt as the padded day and twelve month positions: "01 J.....J....." marks January
        // and July.
        QCOMPARE(colonne(c.FieldOpAutoAnnee, 3),
                 (QStringList{"1/0107", "15/01", "15/01", "28/02", "05/03", "10/03", "15/06"}));
        QCOMPARE(c.FieldOpAutoAnnee.cellule(0, 1), QStringLiteral("01 J.....J....."));
        QCOMPARE(c.FieldOpAutoAnnee.cellule(0, 8), QStringLiteral("0107"));
        QCOMPARE(c.FieldOpAutoAnnee.cellule(0, 7), QString());
        QVERIFY(c.bmodif);
        // Changing 15 January into 20 November keeps its row until the next filling.
        oLigne r = record(QStringLiteral("20"), QStringLiteral("novembre"), QStringLiteral("11"));
        // Row 1, the first 15 January, becomes 20 November. Column 1 is redrawn with the N in the
        // eleventh position, yet the row keeps its place in the copy.
        w->EcritOperation(1, r);
        w->CopyOpAuto();
        QCOMPARE(c.FieldOpAutoAnnee.cellule(1, 3), QStringLiteral("novembre"));
        QCOMPARE(c.FieldOpAutoAnnee.cellule(1, 1), QStringLiteral("20 ..........N."));
        // Binding the account again rebuilds the list from it in order, so November moves to the
        // last of the seven rows.
        w->lieCompte(&c);
        QCOMPARE(w->lignes()->cellule(6, 3), QStringLiteral("novembre"));
    }

    void annuelleChargement()
    {
        Compte c;
        ajouteAnnuelle(c, QStringLiteral("5"), QStringLiteral("0612"), QStringLiteral("Juin"));
        ajouteAnnuelle(c, QStringLiteral("20"), QStringLiteral("0113"), QStringLiteral("Janvier"));
        // "0113" has 13, which is not a month, and "1399" has none. The first gives January only,
        // the second a row with no month at all.
        ajouteAnnuelle(c, QStringLiteral("01"), QStringLiteral("1399"), QStringLiteral("Aucun"));
        WAutoAnnee *w = WAutoAnnee::instance();
        w->show();
        w->lieCompte(&c);
        // Column 1 is rebuilt and the rows come in key order; the account takes it at the first copy back.
        QCOMPARE(colonne(*w->lignes(), 3), (QStringList{"Janvier", "Juin", "Aucun"}));
        // "0612" gives June and December, "05 .....J.....D", with the day "5" padded. A row with
        // no month sorts after all the others.
        QCOMPARE(colonne(*w->lignes(), 1), (QStringList{"20 J...........", "05 .....J.....D", "01 ............"}));
        QCOMPARE(colonne(c.FieldOpAutoAnnee, 3), (QStringList{"Juin", "Janvier", "Aucun"}));
        // Nothing is selected after binding, so "Modif." is off.
        QVERIFY(!w->ButtonModif()->isEnabled());
        w->close();
        QCOMPARE(colonne(c.FieldOpAutoAnnee, 3), (QStringList{"Janvier", "Juin", "Aucun"}));
        // Column 7 is not copied in, so it comes back empty.
        QCOMPARE(colonne(c.FieldOpAutoAnnee, 7), (QStringList{"", "", ""}));
    }

    void formeAnnuelle()
    {
        Compte c;
        // The new form takes its day, 12, from joursaisie. moissaisie 3 ticks March and nothing
        // else.
        c.joursaisie = QStringLiteral("12");
        c.moissaisie = QStringLiteral("3");
        c.anneesaisie = QStringLiteral("2026");
        ajouteAnnuelle(c, QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("Un"));
        ajouteAnnuelle(c, QStringLiteral("02"), QStringLiteral("02"), QStringLiteral("Deux"));
        ajouteAnnuelle(c, QStringLiteral("03"), QStringLiteral("03"), QStringLiteral("Trois"));
        // "Inconnue" is not in the categories, so editing this row later shows no category (-1).
        c.FieldOpAutoAnnee.setCellule(2, 4, QStringLiteral("Inconnue"));
        WAutoAnnee *w = WAutoAnnee::instance();
        w->show();
        w->lieCompte(&c);
        w->Boutonsaisie_Action();
        SaisieAutoAnnee *f = SaisieAutoAnnee::existante();
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->FieldJour()->text(), QStringLiteral("12"));
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(f->cb(m)->isChecked(), m == 3);
        QVERIFY(!f->cbBeep()->isChecked());
        QCOMPARE(f->MenuType()->currentText(), QStringLiteral("Virt. Auto"));
        // The first month's label is written out in full, December's is just its letter. cb03 and
        // StaticText16 are the same widgets as cb(3) and etiquetteMois(12).
        QCOMPARE(f->etiquetteMois(1)->text(), QStringLiteral("Janvier"));
        QCOMPARE(f->etiquetteMois(12)->text(), QStringLiteral("D"));
        QCOMPARE(f->cb03(), f->findChild<QCheckBox *>(QStringLiteral("cb03")));
        QCOMPARE(f->StaticText16(), f->etiquetteMois(12));
        // Ticking December after March gives 0312; the sound mark follows cbBeep.
        f->cb(12)->setChecked(true);
        f->cbBeep()->setChecked(true);
        f->FieldLibelle()->setText(QStringLiteral("Taxe"));
        f->MenuCategorie()->setCurrentIndex(0);
        f->FieldCredit()->setText(QStringLiteral("5"));
        f->PushButton1_Action();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QVERIFY(!f->isVisible());
        QCOMPARE(c.FieldOpAutoAnnee.nbLignes(), 4);
        // Column 0 gets the eighth-note mark because cbBeep is ticked. Column 1 reads "12
        // ..M........D", and the codes come out in month order, "0312", although December was
        // ticked after March.
        QCOMPARE(c.FieldOpAutoAnnee.ligne(3),
                 (QStringList{QString::fromUtf8("\u266A"), "12 ..M........D", "Virt. Auto", "Taxe", categorie0(),
                              "", "5,00", "", "0312"}));
        // Changing the third row leaves it third; cbBeep unticked empties the mark.
        w->setListIndex(2);
        w->ModifOperation();
        QCOMPARE(f->FieldLibelle()->text(), QStringLiteral("Trois"));
        QCOMPARE(f->MenuCategorie()->currentIndex(), -1);
        // With no month ticked, OK shows "Mois incorrect" and writes nothing.
        f->cb(3)->setChecked(false);
        f->PushButton1_Action();
        QCOMPARE(Interaction::erreursAffichees(), QStringList{"Mois incorrect"});
        // Once July is ticked, the month check passes and the category check fails next. The month
        // field then shows the codes, "07".
        f->cb(7)->setChecked(true);
        f->PushButton1_Action();
        QCOMPARE(Interaction::erreursAffichees(), (QStringList{"Mois incorrect", "Selectionner une categorie"}));
        QCOMPARE(f->FieldMois()->text(), QStringLiteral("07"));
        // With a known category the row is saved back into row 2: libellé "Trois", codes "07". Row
        // 2 was loaded with an empty sound mark, so cbBeep is unticked and column 0 stays empty.
        f->MenuCategorie()->setCurrentIndex(1);
        f->PushButton1_Action();
        QCOMPARE(c.FieldOpAutoAnnee.cellule(2, 3), QStringLiteral("Trois"));
        QCOMPARE(c.FieldOpAutoAnnee.cellule(2, 8), QStringLiteral("07"));
        QCOMPARE(c.FieldOpAutoAnnee.cellule(2, 0), QString());
        // "Aujourd'hui" puts the fifth, without touching the months.
        w->setListIndex(2);
        w->ModifOperation();
        f->PushButton2_Action();
        QCOMPARE(f->FieldJour()->text(), QStringLiteral("5"));
        QVERIFY(f->cb(7)->isChecked());
    }

    void formeAnnuelleMois_data()
    {
        // Codes are read in two-digit pairs. In "031" the trailing "1" is dropped, and a lone "3"
        // or an empty string ticks nothing.
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QList<int>>("coches");
        QTest::newRow("011012") << "011012" << QList<int>{1, 10, 12};
        QTest::newRow("031") << "031" << QList<int>{3};
        QTest::newRow("3") << "3" << QList<int>{};
        QTest::newRow("vide") << "" << QList<int>{};
        QTest::newRow("tous") << "010203040506070809101112" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }
    void formeAnnuelleMois()
    {
        QFETCH(QString, codes);
        QFETCH(QList<int>, coches);
        Compte c;
        WAutoAnnee *w = WAutoAnnee::instance();
        w->lieCompte(&c);
        SaisieAutoAnnee *f = SaisieAutoAnnee::instance();
        oLigne r = record(QStringLiteral("07"), QStringLiteral("x"), codes);
        // Get loads the record into the form with -1 in place of a row, and the month field shows
        // the codes exactly as given.
        f->Get(w, -1, r);
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(f->cb(m)->isChecked(), coches.contains(m));
        QCOMPARE(f->FieldMois()->text(), codes);
        // The day of 7 with no month: "Mois incorrect", the day then reads 07.
        if (coches.isEmpty()) {
            f->FieldJour()->setText(QStringLiteral("7"));
            f->PushButton1_Action();
            QCOMPARE(Interaction::erreursAffichees(), QStringList{"Mois incorrect"});
            QCOMPARE(f->FieldJour()->text(), QStringLiteral("07"));
        } else {
            f->MenuCategorie()->setCurrentIndex(0);
            f->PushButton1_Action();
            // Saving keeps only whole pairs: "031" is stored as "03", while the other codes are
            // stored unchanged.
            QCOMPARE(c.FieldOpAutoAnnee.cellule(0, 8), codes.size() == 3 ? QStringLiteral("03") : codes);
        }
    }

    void annuelleSuppressionSurLaFenetre()
    {
        Compte c;
        ajouteAnnuelle(c, QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("Un"));
        WAutoAnnee *w = WAutoAnnee::instance();
        w->lieCompte(&c);
        // Without a selection, SupOperations asks nothing and deletes nothing.
        w->SupOperations();
        QVERIFY(Interaction::questionsPosees().isEmpty());
        w->setListIndex(0);
        Interaction::pousseReponse(QStringLiteral("Cancel"));
        // Cancel keeps the row. Delete removes it from the account at once, and with no rows left
        // the delete button is off.
        w->SupOperations();
        QCOMPARE(c.FieldOpAutoAnnee.nbLignes(), 1);
        Interaction::pousseReponse(QStringLiteral("Delete"));
        w->SupOperations();
        QCOMPARE(c.FieldOpAutoAnnee.nbLignes(), 0);
        QVERIFY(!w->ButtonSup()->isEnabled());
    }

    // Each month's label reads whole over its box ("Janvier", not a cut
    // "Jar"), clear of its neighbours and of the day's field and arrows.
    void formeAnnuelleEtiquettesEntieres()
    {
        SaisieAutoAnnee *f = SaisieAutoAnnee::instance();
        // prises collects every rectangle already placed: the day field, its arrows, then each
        // label once checked. Each month's label must clear all of them.
        QList<QRect> prises{f->FieldJour()->geometry(), f->ArrowsJour()->geometry()};
        for (int m = 1; m <= 12; ++m) {
            QLabel *e = f->etiquetteMois(m);
            const QString t = e->text();
            QVERIFY(!t.isEmpty());
            // The text's width, from the label's font metrics, must fit inside the label's
            // contents rectangle, so nothing is cut off.
            QVERIFY2(QFontMetrics(e->font()).horizontalAdvance(t) <= e->contentsRect().width(), qPrintable(t));
            for (const QRect &r : prises)
                QVERIFY2(!r.intersects(e->geometry()), qPrintable(t));
            prises << e->geometry();
        }
        QVERIFY(f->etiquetteMois(1)->text().startsWith(QStringLiteral("Jan")));
        f->close();
    }

    // The monthly form opens where it was left, however often, and the
    // account keeps only where the user puts it: not where the window
    // manager first puts a form it is shown again.
    void formeMensuelleGardeSaPlace()
    {
        // The account holds the form's place, 300,120, which it must open at each of the three
        // rounds.
        Compte c;
        c.SaisieAutoMensLeft = 300;
        c.SaisieAutoMensTop = 120;
        WAutoMois *w = WAutoMois::instance();
        w->show();
        w->lieCompte(&c);
        for (int fois = 0; fois < 3; ++fois) {
            w->Boutonsaisie_Action();
            SaisieAutoMois *f = SaisieAutoMois::existante();
            QVERIFY(QTest::qWaitForWindowExposed(f));
            QTRY_COMPARE(f->frameGeometry().topLeft(), QPoint(300, 120));
            // The window manager's own placement of the form it maps.
            f->windowHandle()->setFramePosition(QPoint(40, 30 + fois));
            QTRY_COMPARE(f->frameGeometry().topLeft(), QPoint(40, 30 + fois));
            QCOMPARE(QPoint(c.SaisieAutoMensLeft, c.SaisieAutoMensTop), QPoint(300, 120));
            f->hide();
        }
        QVERIFY(!c.bmodif);
        w->Boutonsaisie_Action();
        SaisieAutoMois *f = SaisieAutoMois::existante();
        // A move made while the form is shown after the rounds is kept in the account at once, as
        // 260,170.
        f->move(260, 170);
        QCOMPARE(QPoint(c.SaisieAutoMensLeft, c.SaisieAutoMensTop), QPoint(260, 170));
        w->close();
    }

    // --- Menus and positions -------------------------------------------------------------------
    void menusEtPositions()
    {
        Compte c;
        c.SaisieAutoMensLeft = 200;
        c.SaisieAutoMensTop = 150;
        QPointer<WAutoMois> w(WAutoMois::instance());
        w->show();
        w->lieCompte(&c);
        // metAJour sets the menu items for the window in front. "Save" is on, and the item opening
        // the monthly list is off since that list is already in front.
        Menu::metAJour(w);
        QVERIFY(Menu::FileSave()->isEnabled());
        QVERIFY(!Menu::OpAutoMois()->isEnabled());
        // Items nothing here would answer are off.
        QVERIFY(!Menu::item(QStringLiteral("FilePrintSetup"))->isEnabled());
        QVERIFY(!Menu::item(QStringLiteral("CalculBudget"))->isEnabled());
        // aUnGestionnaire tells whether the window has a handler for the named item; both "Fermer"
        // and "Save" must have one.
        QVERIFY(Menu::aUnGestionnaire(w, QStringLiteral("FileFermer")));
        QVERIFY(Menu::aUnGestionnaire(w, QStringLiteral("FileSave")));
        // The monthly form keeps its place with the account, without marking it modified.
        w->Boutonsaisie_Action();
        SaisieAutoMois *f = SaisieAutoMois::existante();
        QCOMPARE(f->pos(), QPoint(200, 150));
        // Moving the monthly form writes its place into the account without marking it modified.
        f->move(260, 170);
        QCOMPARE(c.SaisieAutoMensLeft, 260);
        QCOMPARE(c.SaisieAutoMensTop, 170);
        QVERIFY(!c.bmodif);
        // The yearly form's place is the program's, taken when it is made.
        delete SaisieAutoAnnee::existante();
        gSaisieAutoAnneeLeft = 310;
        gSaisieAutoAnneeTop = 90;
        QPointer<WAutoAnnee> a(WAutoAnnee::instance());
        a->show();
        a->lieCompte(&c);
        Menu::metAJour(a);
        QVERIFY(!Menu::OpAutoAnnee()->isEnabled());
        a->Boutonsaisie_Action();
        SaisieAutoAnnee *fa = SaisieAutoAnnee::existante();
        QCOMPARE(fa->pos(), QPoint(310, 90));
        // The left edge is written at once; the top, 95, is checked only after closing, which
        // deletes the form (existante() turns null).
        fa->move(330, 95);
        QCOMPARE(gSaisieAutoAnneeLeft, 330);
        fa->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!SaisieAutoAnnee::existante());
        QCOMPARE(gSaisieAutoAnneeTop, 95);
        // "Fermer" closes the window in front, which copies back and hides its form.
        QVERIFY(f->isVisible());
        // "Fermer" closes and deletes the monthly list (the QPointer turns null), and its form,
        // still shown until then, is hidden.
        w->_FileFermer_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QVERIFY(!f->isVisible());
    }

    // --- The question sheet -----------------------------------------------------------------
    void feuilleQuestion_data()
    {
        // Each row gives the answer, the operation rows written and gDateAuto afterwards.
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<int>("dateAuto");
        // OK writes three rows and moves gDateAuto from 202512 to 202603. Cancel writes nothing
        // and leaves 202512.
        QTest::newRow("OK") << "OK" << 3 << 202603;
        QTest::newRow("Annuler") << "Cancel" << 0 << 202512;
    }
    void feuilleQuestion()
    {
        QFETCH(QString, reponse);
        QFETCH(int, lignes);
        QFETCH(int, dateAuto);
        Compte c;
        // Starting balance 1000,00 and one monthly rent of 500,00 on day 02.
        c.TriListOperation = 1;
        c.setFieldSoldeInit(QStringLiteral("1000,00"));
        c.gDateAuto = 202512;
        ajouteMensuelle(c, QStringLiteral("02"), QStringLiteral("Loyer"));
        EcritOpAutosDial *d = EcritOpAutosDial::instance();
        // VerifieOpAutos reports that a question is needed and hands the showing of the sheet to
        // the lambda. It returns before the sheet is answered.
        QCOMPARE(int(OpsAuto::VerifieOpAutos(c, [&] {
                     d->ShowWithin(nullptr);
                     d->GetCompte(&c);
                 })),
                 int(OpsAuto::Echeance::Question));
        // The reading is not held up: nothing asked or written yet.
        QVERIFY(Interaction::questionsPosees().isEmpty());
        QCOMPARE(c.ListOperation.nbLignes(), 0);
        // The answer is queued only after the call. QTRY_COMPARE spins the event loop until the
        // sheet has asked and consumed it.
        Interaction::pousseReponse(reponse);
        QTRY_COMPARE(Interaction::questionsPosees(), QStringList{"EcritOpAutosDial"});
        QCOMPARE(c.ListOperation.nbLignes(), lignes);
        QCOMPARE(c.gDateAuto, dateAuto);
        QCOMPARE(c.bmodif, lignes > 0);
        if (lignes)
            QCOMPARE(c.ListOperation.cellule(2, 7), FormatMontantCentimes(100000 - 3 * 50000));
        // The sheet's message text is checked and the sheet must be hidden again after answering.
        QCOMPARE(d->STerreur()->text(), QString::fromUtf8("Voulez-vous écrire les opérations automatiques ?"));
        QVERIFY(!d->isVisible());
    }

    // Two accounts' questions waiting behind another window's sheet: the one
    // whose window closes meanwhile is not asked, whether it was next or
    // behind the other, and the other's still comes.
    void feuilleQuestionFenetreFermee_data()
    {
        QTest::addColumn<int>("fermee");
        QTest::newRow("la premiere") << 0;
        QTest::newRow("la seconde") << 1;
    }
    void feuilleQuestionFenetreFermee()
    {
        QFETCH(int, fermee);
        // Called again so no answer or question from earlier remains in the queue.
        Interaction::videReponses();
        Compte a, b;
        Compte *comptes[2] = {&a, &b};
        QWidget fenetres[2];
        for (int k = 0; k < 2; ++k) {
            comptes[k]->TriListOperation = 1;
            comptes[k]->setFieldSoldeInit(QStringLiteral("1000,00"));
            comptes[k]->gDateAuto = 202512;
            ajouteMensuelle(*comptes[k], QStringLiteral("02"), QStringLiteral("Loyer"));
            fenetres[k].show();
        }
        QWidget ailleurs;
        ailleurs.show();
        // autre is the other window's sheet. Both accounts' questions are asked from inside its
        // loop and must wait until it ends.
        QDialog autre(&ailleurs);
        // From the other sheet's loop: both questions wait their turn, then
        // one window closes before the sheet is answered.
        QTimer::singleShot(0, &autre, [&] {
            for (int k = 0; k < 2; ++k)
                DemandeEcritureOpAutos(comptes[k], &fenetres[k]);
            QTimer::singleShot(0, &autre, [&] {
                comptes[fermee]->ferme();
                fenetres[fermee].close();
                Interaction::pousseReponse(QStringLiteral("OK"));
                Interaction::pousseReponse(QStringLiteral("OK"));
                autre.reject();
            });
        });
        // montreFeuille runs the other sheet; the timers above fire from its loop.
        Interaction::montreFeuille(&autre, QStringLiteral("Autre"), {});
        Compte *restant = comptes[1 - fermee];
        // The remaining account gets its three rows once its question has been answered.
        QTRY_COMPARE(restant->ListOperation.nbLignes(), 3);
        // Extra rounds of the event loop give a question for the closed account every chance to
        // appear before the checks.
        for (int tour = 0; tour < 50; ++tour)
            QCoreApplication::processEvents();
        // Only one question was posed, and the closed account has no rows and kept gDateAuto at
        // 202512.
        QCOMPARE(Interaction::questionsPosees(), QStringList{"EcritOpAutosDial"});
        QCOMPARE(comptes[fermee]->ListOperation.nbLignes(), 0);
        QCOMPARE(comptes[fermee]->gDateAuto, 202512);
        // Drops the second "OK", which no question used.
        Interaction::videReponses();
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestOpsAutoFenetres)
#include "test_opsauto_fenetres.moc"
