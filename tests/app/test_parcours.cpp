// A household's year with the program, from the first start to the last quit,
// driven through the application object as a person would: menus, buttons,
// the entry window's fields, the questions and the file dialogs (answered by
// script). Each step builds on the one before, in order.
#include "champs.h"
#include "capplication.h"
#include "compte.h"
#include "dialchercher.h"
#include "enregistreur.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "modeles.h"
#include "opsautofenetres.h"
#include "prefs.h"
#include "reglages.h"
#include "routines.h"
#include "stockage.h"
#include "wSaisie.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList lignes(const Compte *c)
{
    QStringList l;
    for (int r = 0; r < c->ListOperation.nbLignes(); ++r)
        l << c->ListOperation.ligne(r).mid(0, 8).join(QLatin1Char('|'));
    return l;
}

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void choisit(QComboBox *menu, const QString &texte)
{
    const int i = menu->findText(texte);
    QVERIFY2(i >= 0, qPrintable(texte));
    menu->setCurrentIndex(i);
    emit menu->activated(i);
}

} // namespace

class TestParcours : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dossier;
    QString m_chemin;
    QStringList m_lignesEnregistrees;
    Enregistreur *m_sons = nullptr;
    int m_bips = 0;

    QString chemin() const { return m_chemin; }
    static Fenetre1 *seuleFenetre()
    {
        const QList<Fenetre1 *> f = Capplication::fenetresCompte();
        return f.size() == 1 ? f.first() : nullptr;
    }
    static void fermeTout()
    {
        for (Fenetre1 *f : Capplication::fenetresCompte()) {
            f->compte()->bmodif = false;
            f->close();
        }
        QTRY_VERIFY(Capplication::fenetresCompte().isEmpty());
    }

    // One operation typed into the entry window, then OK.
    void saisit(wSaisie *s, const QString &jour, const QString &mois, const QString &annee,
                const QString &nature, const QString &libelle, const QString &categorie,
                const QString &debit, const QString &credit, bool pointe = false)
    {
        tape(s->FieldJour(), jour);
        tape(s->FieldMois(), mois);
        tape(s->FieldAnnee(), annee);
        choisit(s->MenuType(), nature);
        s->FieldLibelle()->setFocus(Qt::TabFocusReason);
        s->FieldLibelle()->lineEdit()->selectAll();
        // Accented letters come through the input method, not as key codes.
        if (libelle.toLatin1() == libelle.toUtf8())
            QTest::keyClicks(s->FieldLibelle()->lineEdit(), libelle);
        else
            s->FieldLibelle()->lineEdit()->insert(libelle);
        choisit(s->MenuCategorie(), categorie);
        tape(s->FieldDebit(), debit);
        tape(s->FieldCredit(), credit);
        if (pointe != s->CBpointage()->isChecked())
            QTest::mouseClick(s->CBpointage(), Qt::LeftButton);
        QTest::mouseClick(s->BouttonOK(), Qt::LeftButton);
    }

    // Closes through the File menu and waits until the window is gone.
    static void ferme(Fenetre1 *w)
    {
        QPointer<Fenetre1> p(w);
        QVERIFY(Menu::choisit("FileFermer", w));
        QTRY_VERIFY(Capplication::fenetresCompte().isEmpty());
        QTRY_VERIFY(!p);
    }

    // Opens the account file through the Open item, as a person would.
    Fenetre1 *ouvre(const QString &puis = QString())
    {
        Interaction::pousseReponse(chemin());
        if (!puis.isEmpty())
            Interaction::pousseReponse(puis);
        QWidget *devant = seuleFenetre() ? static_cast<QWidget *>(seuleFenetre())
                                         : static_cast<QWidget *>(App()->fenetreMenu());
        Menu::choisit("FileOuvrir", devant);
        return Capplication::fenetresCompte().isEmpty() ? nullptr : Capplication::fenetresCompte().last();
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void textesDeQtEnFrancais();
    void nouveauCompteEtSaisies();
    void pointageEtRecherche();
    void enregistrerSousEtFermer();
    void reouverture();
    void operationsAutomatiques();
    void reouvertureDesMoisPlusTard();
    void suppressionEtSauvegardeAuto();
    void questionDeFermeture();
    void triDescendant();
    void deuxComptes();
    void accentsEtMoisEnAvance();
    void triParLibelle();
    void positionsDesFenetres();
    void deuxComptesAvecQuestion();
    void quitterEtRelire(); // last: the application ends
};

void TestParcours::initTestCase()
{
    QVERIFY(m_dossier.isValid());
    m_chemin = m_dossier.filePath(QStringLiteral("Compte joint.tra"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Interaction::installeBip([this] { ++m_bips; });
    App()->demarre({});
    QTRY_VERIFY(App()->fenetreMenu()->isVisible());
}

void TestParcours::init()
{
    // A warning from Qt is a fault of ours (a failing connection...), except
    // what the headless platform and a machine without a sound server say.
    QTest::failOnWarning(QRegularExpression(
        QStringLiteral("^(?!This plugin does not support|PulseAudioService|QStandardPaths"
                       "|Warning: \"Failed to connect|Unable to set the pipeline)")));
    Interaction::videReponses();
    m_sons = new Enregistreur;
    m_bips = 0;
}

void TestParcours::cleanup()
{
    delete m_sons;
    m_sons = nullptr;
    QVERIFY2(!Interaction::reponseEnAttente(), "an answer was scripted for a question never asked");
    Interaction::videReponses();
}

void TestParcours::textesDeQtEnFrancais()
{
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_fr.qm"))
        QSKIP("Qt's French texts are not installed on this machine");
    // The file dialogs and standard buttons Qt draws itself are French too.
    QDialogButtonBox boutons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    QCOMPARE(boutons.button(QDialogButtonBox::Cancel)->text().remove('&'), QStringLiteral("Annuler"));
    QCOMPARE(boutons.button(QDialogButtonBox::Save)->text().remove('&'), QStringLiteral("Enregistrer"));
    // The program's own texts are untouched by them.
    QCOMPARE(Menu::FileNew()->text(), QStringLiteral("Nouveau"));
}

void TestParcours::nouveauCompteEtSaisies()
{
    Horloge::fixe(QDate(2026, 3, 10));
    QVERIFY(Menu::choisit("FileNew", App()->fenetreMenu()));
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    Compte *c = w->compte();
    QCOMPARE(w->windowTitle(), QStringLiteral("Sans titre"));

    // The initial balance typed by the person.
    QLineEdit *init = w->FieldSoldeInit();
    QTest::mouseClick(init, Qt::LeftButton);
    QTest::mouseClick(init, Qt::LeftButton);
    QVERIFY(!init->isReadOnly());
    init->selectAll();
    QTest::keyClicks(init, QStringLiteral("1 520,35"));
    QTest::keyClick(init, Qt::Key_Return);
    QCOMPARE(c->FieldSoldeInit(), QStringLiteral("1520,35"));
    QVERIFY(c->bmodif);

    QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
    wSaisie *s = w->myWsaisie;
    QVERIFY(s);
    QTRY_VERIFY(s->isVisible());
    // A new account proposes today and its first cheque number.
    QCOMPARE(s->FieldJour()->text(), QStringLiteral("10"));
    QCOMPARE(s->FieldMois()->text(), QStringLiteral("3"));
    QCOMPARE(s->FieldAnnee()->text(), QStringLiteral("2026"));
    QCOMPARE(s->FieldCheque()->text(), QStringLiteral("123456"));

    saisit(s, "2", "3", "2026", "Carte", "Boulangerie", "Depense ordinaire", "12,50", "");
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    QCOMPARE(c->ListOperation.nbLignes(), 1);
    // The form is ready for the next one: date and nature kept.
    QCOMPARE(s->FieldJour()->text(), QStringLiteral("02"));
    QCOMPARE(s->FieldMois()->text(), QStringLiteral("03"));
    QVERIFY(s->FieldLibelle()->currentText().isEmpty());
    QCOMPARE(s->MenuType()->currentText(), QStringLiteral("Carte"));
    QCOMPARE(c->numerocheque, QStringLiteral("0123456"));

    saisit(s, "5", "3", "2026", "Cheque", "Loyer mars", "Maison", "650", "");
    QCOMPARE(c->numerocheque, QStringLiteral("0123457"));
    QCOMPARE(s->FieldCheque()->text(), QStringLiteral("0123457"));
    saisit(s, "1", "3", "2026", "Virement", "Salaire", "Operation Profes.", "", "2 100,00", true);
    saisit(s, "8", "3", "2026", "Cheque", "Pharmacie", "Depense ordinaire", "23,9", "");
    QCOMPARE(c->numerocheque, QStringLiteral("0123458"));
    // A wrong amount is refused with its message and nothing is written.
    saisit(s, "9", "3", "2026", "Carte", "Essence", "Voiture", "4O,00", "");
    QCOMPARE(Interaction::erreursAffichees(), QStringList{"Valeur numerique incorrecte."});
    QCOMPARE(c->ListOperation.nbLignes(), 4);
    tape(s->FieldDebit(), QStringLiteral("40,00"));
    QTest::mouseClick(s->BouttonOK(), Qt::LeftButton);
    QCOMPARE(c->ListOperation.nbLignes(), 5);

    const QStringList attendu = {
        "x|01/03/2026|Virement|Salaire|Operation Profes.||2\u202f100,00|3\u202f620,35",
        " |02/03/2026|Carte|Boulangerie|Depense ordinaire|12,50||3\u202f607,85",
        "|05/03/2026|123456|Loyer mars|Maison|650,00||2\u202f957,85",
        "|08/03/2026|0123457|Pharmacie|Depense ordinaire|23,90||2\u202f933,95",
        "|09/03/2026|Carte|Essence|Voiture|40,00||2\u202f893,95",
    };
    QCOMPARE(lignes(c), attendu);
    QCOMPARE(c->FieldSoldeBanque(), QStringLiteral("3\u202f620,35"));
    QCOMPARE(c->LbIndex(), QStringList({"Boulangerie", "Essence", "Loyer mars", "Pharmacie", "Salaire"}));
    QCOMPARE(c->joursaisie + "/" + c->moissaisie + "/" + c->anneesaisie, QStringLiteral("09/03/2026"));
}

void TestParcours::pointageEtRecherche()
{
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    Compte *c = w->compte();
    QTableView *liste = w->ListOperation();
    // Double-click on the rent cheque ticks it.
    const QRect r = liste->visualRect(liste->model()->index(2, 3));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(c->ListOperation.cellule(2, 0), QStringLiteral("x"));
    QCOMPARE(c->FieldSoldeBanque(), QStringLiteral("2\u202f970,35"));
    // The bakery and the pharmacy ticked together with the button.
    w->selectionneLignes({1, 3});
    QCOMPARE(w->ButtonPointage()->text(), QStringLiteral("Pointage"));
    QTest::mouseClick(w->ButtonPointage(), Qt::LeftButton);
    QCOMPARE(c->ListOperation.cellule(1, 0), QStringLiteral("x"));
    QCOMPARE(c->ListOperation.cellule(3, 0), QStringLiteral("x"));
    QCOMPARE(c->FieldSoldeBanque(), QStringLiteral("2\u202f933,95"));

    // Searching: "pharm" finds the pharmacy, again finds nothing more.
    w->setListIndex(-1);
    QTest::mouseClick(w->ButtonChercher(), Qt::LeftButton);
    DialChercher *d = DialChercher::existant();
    QVERIFY(d && d->isVisible());
    tape(d->FieldChercher(), QStringLiteral("pharm"));
    QTest::mouseClick(d->PushButton1(), Qt::LeftButton);
    QVERIFY(!d->isVisible());
    QCOMPARE(w->ListIndex(), 3);
    QCOMPARE(m_bips, 0);
    // Again: the only pharmacy, found anew from the top.
    QVERIFY(Menu::choisit("EditionChercherencore", w));
    QCOMPARE(w->ListIndex(), 3);
    QCOMPARE(m_bips, 0);
    // A text found nowhere: a beep, the selection stays.
    QVERIFY(Menu::choisit("EditionChercher", w));
    tape(d->FieldChercher(), QStringLiteral("Piscine"));
    QTest::mouseClick(d->PushButton1(), Qt::LeftButton);
    QCOMPARE(m_bips, 1);
    QCOMPARE(w->ListIndex(), 3);
    // "loyer" from the top.
    w->setListIndex(-1);
    QVERIFY(Menu::choisit("EditionChercher", w));
    tape(d->FieldChercher(), QStringLiteral("LOYER"));
    QTest::mouseClick(d->PushButton1(), Qt::LeftButton);
    QCOMPARE(w->ListIndex(), 2);
}

void TestParcours::enregistrerSousEtFermer()
{
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    Compte *c = w->compte();
    QVERIFY(c->bmodif);
    Interaction::pousseReponse(chemin());
    QVERIFY(Menu::choisit("FileSave", w)); // untitled: Save goes through the dialog
    Stockage::attendsEcritures(); // the save writes in the background
    QCOMPARE(Interaction::questionsPosees().size(), 1);
    QVERIFY(QFile::exists(chemin()));
    QCOMPARE(w->windowTitle(), QStringLiteral("Compte joint.tra"));
    QVERIFY(!c->bmodif);
    // Read back, a mark ticked in this session counts as ticked earlier.
    m_lignesEnregistrees = lignes(c).replaceInStrings(QRegularExpression("^x\\|"), "X|");

    // Unmodified: closing asks nothing; the entry window goes with it.
    QPointer<wSaisie> s = w->myWsaisie;
    ferme(w);
    QTRY_VERIFY(!s);
    QVERIFY(Interaction::questionsPosees().size() == 1);
    QTRY_VERIFY(App()->fenetreMenu()->isVisible());
}

void TestParcours::reouverture()
{
    Horloge::fixe(QDate(2026, 3, 12));
    Fenetre1 *w = ouvre();
    QVERIFY(w);
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    Compte *c = w->compte();
    QCOMPARE(w->windowTitle(), QStringLiteral("Compte joint.tra"));
    QCOMPARE(lignes(c), m_lignesEnregistrees);
    QCOMPARE(c->FieldSoldeInit(), QStringLiteral("1520,35"));
    QCOMPARE(c->FieldSoldeBanque(), QStringLiteral("2\u202f933,95"));
    QCOMPARE(c->numerocheque, QStringLiteral("0123458"));
    QVERIFY(!c->bmodif);
    QCOMPARE(c->gDateAuto, 202602);
    QCOMPARE(c->LbIndex(), QStringList({"Boulangerie", "Essence", "Loyer mars", "Pharmacie", "Salaire"}));

    // The entry window proposes the last date entered and the next cheque.
    QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
    wSaisie *s = w->myWsaisie;
    QVERIFY(s);
    QCOMPARE(s->FieldJour()->text() + "/" + s->FieldMois()->text() + "/" + s->FieldAnnee()->text(),
             QStringLiteral("09/03/2026"));
    QCOMPARE(s->FieldCheque()->text(), QStringLiteral("0123458"));
    QVERIFY(!c->bmodif);

    // Modifying the pharmacy through the Modif. button keeps the cheque number.
    w->setListIndex(3);
    QTest::mouseClick(w->ButtonModif(), Qt::LeftButton);
    QCOMPARE(s->FieldLibelle()->currentText(), QStringLiteral("Pharmacie"));
    QCOMPARE(s->FieldCheque()->text(), QStringLiteral("0123457"));
    QVERIFY(s->CBpointage()->isChecked());
    tape(s->FieldDebit(), QStringLiteral("32,90"));
    QTest::mouseClick(s->BouttonOK(), Qt::LeftButton);
    QCOMPARE(c->ListOperation.ligne(3).mid(0, 8).join('|'),
             QStringLiteral("X|08/03/2026|0123457|Pharmacie|Depense ordinaire|32,90||2\u202f924,95"));
    QCOMPARE(c->numerocheque, QStringLiteral("0123458"));
    QCOMPARE(s->FieldCheque()->text(), QStringLiteral("0123458"));
    QCOMPARE(c->FieldSoldeBanque(), QStringLiteral("2\u202f924,95"));
    QCOMPARE(c->ListOperation.nbLignes(), 5);
    QVERIFY(c->bmodif);
}

void TestParcours::operationsAutomatiques()
{
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    Compte *c = w->compte();

    // Monthly: the rent, on the 5th.
    QVERIFY(Menu::choisit("OpAutoMois", w));
    WAutoMois *wm = WAutoMois::existante();
    QVERIFY(wm && wm->isVisible());
    QTest::mouseClick(wm->Boutonsaisie(), Qt::LeftButton);
    SaisieAutoMois *fm = SaisieAutoMois::existante();
    QVERIFY(fm && fm->isVisible());
    tape(fm->FieldJour(), QStringLiteral("5"));
    choisit(fm->MenuType(), QStringLiteral("Virt. Auto"));
    tape(fm->FieldLibelle(), QStringLiteral("Loyer"));
    choisit(fm->MenuCategorie(), QStringLiteral("Maison"));
    tape(fm->FieldDebit(), QStringLiteral("650"));
    QTest::mouseClick(fm->PushButton1(), Qt::LeftButton);
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    QVERIFY(!fm->isVisible());
    QCOMPARE(c->FieldOpAutoMois.rowCount(), 1);

    // Yearly: the home insurance, on the 31st of April and October (a day
    // the month does not have: written on its last day).
    QVERIFY(Menu::choisit("OpAutoAnnee", w));
    WAutoAnnee *wa = WAutoAnnee::existante();
    QVERIFY(wa && wa->isVisible());
    QTest::mouseClick(wa->Boutonsaisie(), Qt::LeftButton);
    SaisieAutoAnnee *fa = SaisieAutoAnnee::existante();
    QVERIFY(fa && fa->isVisible());
    tape(fa->FieldJour(), QStringLiteral("31"));
    for (int m = 1; m <= 12; ++m)
        if (fa->cb(m)->isChecked())
            QTest::mouseClick(fa->cb(m), Qt::LeftButton);
    QTest::mouseClick(fa->cb(4), Qt::LeftButton);
    QTest::mouseClick(fa->cb(10), Qt::LeftButton);
    choisit(fa->MenuType(), QStringLiteral("Virement"));
    tape(fa->FieldLibelle(), QStringLiteral("Assurance habitation"));
    choisit(fa->MenuCategorie(), QStringLiteral("Maison"));
    tape(fa->FieldDebit(), QStringLiteral("320,40"));
    QTest::mouseClick(fa->PushButton1(), Qt::LeftButton);
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    QCOMPARE(c->FieldOpAutoAnnee.rowCount(), 1);
    QCOMPARE(c->FieldOpAutoAnnee.cellule(0, 8), QStringLiteral("0410"));
    QVERIFY(c->bmodif);

    wm->close();
    wa->close();
    QVERIFY(Menu::choisit("FileSave", w));
    Stockage::attendsEcritures(); // the save writes in the background
    QVERIFY(!c->bmodif);
    QVERIFY(Interaction::questionsPosees().isEmpty()); // the file is known: no dialog
    ferme(w);
}

void TestParcours::reouvertureDesMoisPlusTard()
{
    // June: March, April, May and June are due. The person first declines.
    Horloge::fixe(QDate(2026, 6, 2));
    Fenetre1 *w = ouvre("Cancel");
    QVERIFY(w);
    QTRY_COMPARE(Interaction::questionsPosees(), QStringList({"Ouvrir...", "EcritOpAutosDial"}));
    QCOMPARE(w->compte()->ListOperation.nbLignes(), 5);
    QCOMPARE(w->compte()->gDateAuto, 202602);
    QVERIFY(!w->compte()->bmodif);
    ferme(w);

    // Asked again at the next opening; this time yes.
    Interaction::videReponses();
    w = ouvre("OK");
    QVERIFY(w);
    Compte *c = w->compte();
    QTRY_COMPARE(Interaction::questionsPosees(), QStringList({"Ouvrir...", "EcritOpAutosDial"}));
    QTRY_COMPARE(c->ListOperation.nbLignes(), 10);
    QCOMPARE(c->gDateAuto, 202606);
    QVERIFY(c->bmodif);
    QStringList dates;
    for (int r = 0; r < c->ListOperation.nbLignes(); ++r)
        dates << c->ListOperation.cellule(r, 1) + " " + c->ListOperation.cellule(r, 3);
    QCOMPARE(dates, QStringList({"01/03/2026 Salaire", "02/03/2026 Boulangerie", "05/03/2026 Loyer mars",
                                 "05/03/2026 Loyer", "08/03/2026 Pharmacie", "09/03/2026 Essence",
                                 "05/04/2026 Loyer", "30/04/2026 Assurance habitation",
                                 "05/05/2026 Loyer", "05/06/2026 Loyer"}));
    // Written unticked: the bank balance does not move; the running one does.
    QCOMPARE(c->FieldSoldeBanque(), QStringLiteral("2\u202f924,95"));
    QCOMPARE(c->ListOperation.cellule(9, 7), QStringLiteral("-35,45"));
    QVERIFY(Menu::choisit("FileSave", w));
    ferme(w);

    // Reopened the same month: nothing more is written, nothing asked.
    Interaction::videReponses();
    w = ouvre();
    QVERIFY(w);
    QTest::qWait(20);
    QCOMPARE(Interaction::questionsPosees(), QStringList{"Ouvrir..."});
    QCOMPARE(w->compte()->ListOperation.nbLignes(), 10);
    QVERIFY(!w->compte()->bmodif);
    ferme(w);

    // July: one month due, written at once without a question.
    Horloge::fixe(QDate(2026, 7, 1));
    Interaction::videReponses();
    w = ouvre();
    QVERIFY(w);
    QTest::qWait(20);
    QCOMPARE(Interaction::questionsPosees(), QStringList{"Ouvrir..."});
    c = w->compte();
    QCOMPARE(c->ListOperation.nbLignes(), 11);
    QCOMPARE(c->ListOperation.cellule(10, 1) + " " + c->ListOperation.cellule(10, 3),
             QStringLiteral("05/07/2026 Loyer"));
    QCOMPARE(c->gDateAuto, 202607);
    QVERIFY(c->bmodif);
    QCOMPARE(c->ListOperation.cellule(10, 7), QStringLiteral("-685,45"));
}

void TestParcours::suppressionEtSauvegardeAuto()
{
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    Compte *c = w->compte();
    QVERIFY(Menu::choisit("FileSave", w));
    Stockage::attendsEcritures(); // the save writes in the background
    const QByteArray avant = contenu(chemin());

    // Two rows selected, the delete question declined, then accepted.
    w->selectionneLignes({1, 5});
    Interaction::pousseReponse("Cancel");
    QTest::mouseClick(w->ButtonSup(), Qt::LeftButton);
    QCOMPARE(Interaction::questionsPosees(), QStringList{"Suppression"});
    QCOMPARE(c->ListOperation.nbLignes(), 11);
    QVERIFY(!c->bmodif);
    Interaction::pousseReponse("Delete");
    QTest::mouseClick(w->ButtonSup(), Qt::LeftButton);
    QCOMPARE(c->ListOperation.nbLignes(), 9);
    QCOMPARE(c->ListOperation.cellule(1, 3), QStringLiteral("Loyer mars"));
    QCOMPARE(c->ListOperation.cellule(4, 3), QStringLiteral("Loyer"));
    QVERIFY(c->bmodif);
    // Boulangerie (12,50, ticked) and Essence (40,00) gone.
    QCOMPARE(c->ListOperation.cellule(8, 7), QStringLiteral("-632,95"));
    QCOMPARE(c->FieldSoldeBanque(), QStringLiteral("2\u202f937,45"));
    QCOMPARE(w->ListIndex(), -1);

    // The autosave is off in the first-run settings: a tick writes nothing.
    QVERIFY(!gSauvegardeAuto);
    w->Timer1_Action();
    QCOMPARE(contenu(chemin()), avant);
    // Switched on, the next tick writes the account once.
    gSauvegardeAuto = true;
    w->setIntervalleSauvegarde(30);
    QTRY_VERIFY(!c->bmodif);
    const QByteArray apres = contenu(chemin());
    QVERIFY(apres != avant);
    QVERIFY(!apres.contains("Boulangerie"));
    QVERIFY(!apres.contains("Essence"));
    gSauvegardeAuto = false;
    w->setIntervalleSauvegarde(30000);
}

void TestParcours::questionDeFermeture()
{
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    Compte *c = w->compte();
    const QByteArray avant = contenu(chemin());
    QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
    wSaisie *s = w->myWsaisie;
    saisit(s, "3", "7", "2026", "Carte", "Cinema", "Depense Extra", "18,00", "");
    QCOMPARE(c->ListOperation.nbLignes(), 10);

    // Annuler: the window stays with its change.
    Interaction::pousseReponse("Cancel");
    QVERIFY(!w->close());
    QCOMPARE(Interaction::questionsPosees(), QStringList{"SaveChanges"});
    QCOMPARE(seuleFenetre(), w);
    QVERIFY(c->bmodif);

    // Ne pas enregistrer: gone, the file as it was.
    Interaction::pousseReponse("NoSave");
    QVERIFY(w->close());
    QTRY_VERIFY(Capplication::fenetresCompte().isEmpty());
    QCOMPARE(contenu(chemin()), avant);

    // Enregistrer: the change reaches the file.
    w = ouvre();
    QVERIFY(w);
    QCOMPARE(w->compte()->ListOperation.nbLignes(), 9);
    QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
    saisit(w->myWsaisie, "3", "7", "2026", "Carte", "Cinema", "Depense Extra", "18,00", "");
    Interaction::pousseReponse("Save");
    QVERIFY(w->close());
    QTRY_VERIFY(Capplication::fenetresCompte().isEmpty());
    QVERIFY(contenu(chemin()).contains("Cinema"));
    w = ouvre();
    QVERIFY(w);
    QCOMPARE(w->compte()->ListOperation.nbLignes(), 10);
    QVERIFY(!w->compte()->bmodif);
}

void TestParcours::triDescendant()
{
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    Compte *c = w->compte();
    QCOMPARE(c->TriListOperation, 1);
    // A click on the date heading turns the list round: newest first.
    QHeaderView *entete = w->ListOperation()->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                      QPoint(entete->sectionViewportPosition(1) + 5, entete->height() / 2));
    QCOMPARE(c->TriListOperation, -1);
    QCOMPARE(c->ListOperation.cellule(0, 1) + " " + c->ListOperation.cellule(0, 3),
             QStringLiteral("05/07/2026 Loyer"));
    QCOMPARE(c->ListOperation.cellule(0, 7), QStringLiteral("-650,95"));
    QCOMPARE(c->ListOperation.cellule(9, 3), QStringLiteral("Salaire"));

    // A new operation goes to its place in that order.
    QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
    saisit(w->myWsaisie, "15", "6", "2026", "Carte", "Boucherie", "Depense ordinaire", "20", "");
    QCOMPARE(c->ListOperation.cellule(2, 1) + " " + c->ListOperation.cellule(2, 3),
             QStringLiteral("15/06/2026 Boucherie"));
    QCOMPARE(c->ListOperation.cellule(0, 7), QStringLiteral("-670,95"));
    QCOMPARE(c->ListOperation.cellule(2, 7), QStringLiteral("-2,95"));
    const QStringList avant = lignes(c);

    // Saved and reopened: the same order, the same balances.
    QVERIFY(Menu::choisit("FileSave", w));
    ferme(w);
    w = ouvre();
    QVERIFY(w);
    QCOMPARE(w->compte()->TriListOperation, -1);
    QCOMPARE(lignes(w->compte()), avant);
    QCOMPARE(w->compte()->FieldSoldeBanque(), QStringLiteral("2\u202f937,45"));
}

void TestParcours::deuxComptes()
{
    Fenetre1 *a = seuleFenetre();
    QVERIFY(a);
    const int nA = a->compte()->ListOperation.nbLignes();
    QVERIFY(Menu::choisit("FileNew", a));
    QCOMPARE(Capplication::fenetresCompte().size(), 2);
    Fenetre1 *b = Capplication::fenetresCompte().first();
    if (b == a)
        b = Capplication::fenetresCompte().last();
    QVERIFY(b != a);

    // Each account its own entry window, each writing into its own account.
    QTest::mouseClick(b->Boutonsaisie(), Qt::LeftButton);
    QVERIFY(b->myWsaisie && b->myWsaisie != a->myWsaisie);
    saisit(b->myWsaisie, "1", "7", "2026", "Carte", "Livret A", "Virement Interne", "100", "");
    QCOMPARE(b->compte()->ListOperation.nbLignes(), 1);
    QCOMPARE(a->compte()->ListOperation.nbLignes(), nA);

    // The one monthly list window follows the account it was opened from.
    QVERIFY(Menu::choisit("OpAutoMois", a));
    WAutoMois *wm = WAutoMois::existante();
    QVERIFY(wm);
    QCOMPARE(wm->lignes()->rowCount(), 1);
    QVERIFY(Menu::choisit("OpAutoMois", b));
    QCOMPARE(WAutoMois::existante(), wm);
    QCOMPARE(wm->lignes()->rowCount(), 0);
    QTest::mouseClick(wm->Boutonsaisie(), Qt::LeftButton);
    SaisieAutoMois *fm = SaisieAutoMois::existante();
    tape(fm->FieldJour(), QStringLiteral("10"));
    choisit(fm->MenuType(), QStringLiteral("Virt. Auto"));
    tape(fm->FieldLibelle(), QStringLiteral("Epargne"));
    choisit(fm->MenuCategorie(), QStringLiteral("Virement Interne"));
    tape(fm->FieldDebit(), QStringLiteral("50"));
    QTest::mouseClick(fm->PushButton1(), Qt::LeftButton);
    QCOMPARE(b->compte()->FieldOpAutoMois.rowCount(), 1);
    QCOMPARE(a->compte()->FieldOpAutoMois.rowCount(), 1);
    QCOMPARE(a->compte()->FieldOpAutoMois.cellule(0, 3), QStringLiteral("Loyer"));

    // The second account closed unsaved: the list window lets go of it.
    QPointer<Fenetre1> pb(b);
    Interaction::pousseReponse("NoSave");
    QVERIFY(b->close());
    QTRY_VERIFY(!pb);
    QTRY_VERIFY(!WAutoMois::existante() || !WAutoMois::existante()->isVisible());
    QCOMPARE(seuleFenetre(), a);
    QCOMPARE(a->compte()->FieldOpAutoMois.rowCount(), 1);
    a->compte()->bmodif = false; // opening the list marks it; nothing else changed
}

void TestParcours::accentsEtMoisEnAvance()
{
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    Compte *c = w->compte();
    const int n = c->ListOperation.nbLignes();
    QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
    wSaisie *s = w->myWsaisie;
    // Accents, a typographic apostrophe and a large amount typed with spaces.
    const QString libelle = QString::fromUtf8("Électricité d’été — EDF ♪");
    saisit(s, "20", "7", "2026", "Virement", libelle, "Maison", "", "1 234 567,89");
    QVERIFY(Interaction::erreursAffichees().isEmpty());
    QCOMPARE(c->ListOperation.nbLignes(), n + 1);
    QCOMPARE(c->ListOperation.cellule(0, 3), libelle); // newest first
    QCOMPARE(c->ListOperation.cellule(0, 6), QStringLiteral("1\u202f234\u202f567,89"));

    // August written ahead from the entry window, then the account reopened
    // in August (nothing more) and in September (September only).
    tape(s->FieldMois(), QStringLiteral("8"));
    s->FieldMois()->clearFocus();
    QVERIFY(s->EcritOpMens()->isEnabled());
    QTest::mouseClick(s->EcritOpMens(), Qt::LeftButton);
    QCOMPARE(c->gDateAuto, 202608);
    QCOMPARE(c->ListOperation.nbLignes(), n + 2);
    QCOMPARE(c->ListOperation.cellule(0, 1) + " " + c->ListOperation.cellule(0, 3),
             QStringLiteral("05/08/2026 Loyer"));
    const QStringList avant = lignes(c);
    QVERIFY(Menu::choisit("FileSave", w));
    ferme(w);

    Horloge::fixe(QDate(2026, 8, 31));
    w = ouvre();
    QVERIFY(w);
    QTest::qWait(20);
    QCOMPARE(Interaction::questionsPosees(), QStringList{"Ouvrir..."});
    QCOMPARE(lignes(w->compte()), avant);
    QVERIFY(!w->compte()->bmodif);
    ferme(w);

    Horloge::fixe(QDate(2026, 9, 1));
    Interaction::videReponses();
    w = ouvre();
    QVERIFY(w);
    QTest::qWait(20);
    QCOMPARE(Interaction::questionsPosees(), QStringList{"Ouvrir..."});
    c = w->compte();
    QCOMPARE(c->ListOperation.nbLignes(), n + 3);
    QCOMPARE(c->ListOperation.cellule(0, 1) + " " + c->ListOperation.cellule(0, 3),
             QStringLiteral("05/09/2026 Loyer"));
    QCOMPARE(c->ListOperation.cellule(2, 3), libelle);
    QCOMPARE(c->gDateAuto, 202609);
}

void TestParcours::triParLibelle()
{
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    Compte *c = w->compte();
    const int n = c->ListOperation.nbLignes();
    // Sorted by libellé: the running balance no longer means anything and an
    // operation entered then goes where the date search puts it.
    QHeaderView *entete = w->ListOperation()->horizontalHeader();
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {},
                      QPoint(entete->sectionViewportPosition(3) + 5, entete->height() / 2));
    QCOMPARE(c->TriListOperation, 0);
    QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
    saisit(w->myWsaisie, "2", "9", "2026", "Carte", "Fleuriste", "Depense Extra", "35", "");
    QCOMPARE(c->ListOperation.nbLignes(), n + 1);
    QVERIFY(Menu::choisit("FileSave", w));
    ferme(w);

    // Reopened: in date order again, the new operation at its date, the
    // balances those of the dates.
    w = ouvre();
    QVERIFY(w);
    c = w->compte();
    QCOMPARE(c->ListOperation.nbLignes(), n + 1);
    QStringList dates;
    qint64 solde = CDblMontantCentimes(c->FieldSoldeInit());
    QString precedente;
    for (int r = 0; r < c->ListOperation.nbLignes(); ++r) {
        const QString d = c->ListOperation.cellule(r, 1);
        const QString cle = d.right(4) + d.mid(3, 2) + d.left(2);
        QVERIFY2(precedente <= cle, qPrintable(d));
        precedente = cle;
        solde += CDblMontantCentimes(c->ListOperation.cellule(r, 6)) -
                 CDblMontantCentimes(c->ListOperation.cellule(r, 5));
        QCOMPARE(CDblMontantCentimes(c->ListOperation.cellule(r, 7)), solde);
        dates << d + " " + c->ListOperation.cellule(r, 3);
    }
    QVERIFY(dates.contains("02/09/2026 Fleuriste"));
    QCOMPARE(dates.indexOf("02/09/2026 Fleuriste"), dates.indexOf("05/09/2026 Loyer") - 1);
}

void TestParcours::positionsDesFenetres()
{
    // The person moves and enlarges the account window and moves the entry
    // window; the account keeps both places.
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    w->setGeometry(40, 80, 700, 400); // within the headless screen (800 x 600)
    QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
    wSaisie *s = w->myWsaisie;
    QVERIFY(s);
    s->move(300, 260);
    QTRY_COMPARE(w->compte()->SaisieLeft, 300);
    const QRect cadre = w->geometry();
    w->compte()->bmodif = true;
    QVERIFY(Menu::choisit("FileSave", w));
    ferme(w);
    w = ouvre();
    QVERIFY(w);
    QCOMPARE(w->geometry(), cadre);
    QCOMPARE(w->compte()->SaisieLeft, 300);
    QCOMPARE(w->compte()->SaisieTop, 260);
    QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
    QCOMPARE(w->myWsaisie->pos(), QPoint(300, 260));
    QVERIFY(!w->compte()->bmodif);
}

void TestParcours::deuxComptesAvecQuestion()
{
    // Two accounts handed over together (two files chosen in the file
    // manager), each with months due: each gets its own question, on its own
    // window, and writes into its own account.
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    QVERIFY(Menu::choisit("FileSave", w));
    ferme(w);
    const QString livret = m_dossier.filePath(QStringLiteral("Livret.tra"));
    QVERIFY(QFile::copy(chemin(), livret));
    Horloge::fixe(QDate(2026, 12, 1));
    Interaction::videReponses();
    Interaction::pousseReponse("Cancel");
    Interaction::pousseReponse("OK");
    App()->ouvreDocuments({chemin(), livret});
    QTRY_COMPARE(Interaction::questionsPosees(), QStringList({"EcritOpAutosDial", "EcritOpAutosDial"}));
    Fenetre1 *compte = nullptr, *autre = nullptr;
    for (Fenetre1 *f : Capplication::fenetresCompte())
        (f->myFile == chemin() ? compte : autre) = f;
    QVERIFY(compte && autre);
    // The first question (declined) was the first account's, the second
    // (accepted) the second's.
    QCOMPARE(compte->compte()->gDateAuto, 202609);
    QVERIFY(!compte->compte()->bmodif);
    QTRY_COMPARE(autre->compte()->gDateAuto, 202612);
    QVERIFY(autre->compte()->bmodif);
    QCOMPARE(autre->compte()->ListOperation.nbLignes(), compte->compte()->ListOperation.nbLignes() + 4);
    autre->compte()->bmodif = false;
    QPointer<Fenetre1> p(autre);
    autre->close();
    QTRY_VERIFY(!p);
}

void TestParcours::quitterEtRelire()
{
    Fenetre1 *w = seuleFenetre();
    QVERIFY(w);
    QVERIFY(!QFile::exists(Prefs::cheminConfiguration()));
    // A setting the person changed during the run.
    gPositionListe = 100;
    gSauvegardeAuto = true;
    w->compte()->bmodif = true;
    Interaction::pousseReponse("Save");
    QVERIFY(Menu::choisit("FileQuit", w));
    QTRY_VERIFY(App()->quitteEnCours());
    QVERIFY(Capplication::fenetresCompte().isEmpty());
    QVERIFY(QFile::exists(Prefs::cheminConfiguration()));

    // The next start reads them back.
    InitialiseReglages();
    App()->Event_Open();
    QCOMPARE(gPositionListe, 100);
    QVERIFY(gSauvegardeAuto);
    QCOMPARE(gNbCategories, 11);
    QCOMPARE(gCategories.value(4), QStringLiteral("Maison"));
}

int main(int argc, char **argv)
{
    // Settings go to a folder of the test's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    InitialiseReglages();
    Capplication app(argc, argv);
    TestParcours t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_parcours.moc"
