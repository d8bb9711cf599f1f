// The shared menu while the statistics, detail or budget window is in front:
// every item it leaves enabled acts (on the account window the floating
// window works for, where the item is the account's), the others are off.
#include <QAction>
#include <QApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QTableView>
#include <QtTest>

#include "compte.h"
#include "detailstat.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "reglages.h"
#include "wbudget.h"
#include "wstatresult.h"

class TestMenusFlottants : public QObject
{
    Q_OBJECT
    QPointer<Fenetre1> f;

    static bool actif(const char *nom) { return Menu::item(QLatin1String(nom))->isEnabled(); }

    WStatResult *statistiques()
    {
        WStatResult *w = WStatResult::instance();
        w->Get(f);
        w->show();
        return w;
    }
    DetailStat *detail()
    {
        WStatResult *w = statistiques();
        QTableView *v = w->ListResultat();
        v->selectionModel()->select(v->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        w->BtnDetail_Action();
        return DetailStat::existant();
    }
    WBudget *budget()
    {
        f->_CalculBudget_Action();
        return WBudget::existante();
    }
    QWidget *fenetre(const QString &genre)
    {
        if (genre == QLatin1String("statistiques"))
            return statistiques();
        if (genre == QLatin1String("detail"))
            return detail();
        return budget();
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Horloge::fixe(QDate(2026, 3, 31));
        installeFenetreDetail();
        installeFenetreBudget();
        // The application's own item, always on and always handled by it.
        Menu::enregistre(nullptr, QStringLiteral("FileQuit"), [] {});
    }

    void init()
    {
        InitialiseReglages();
        gCategories = QStringList{"Alimentation", "Loisirs"};
        gNbCategories = 2;
        gStatJourDebut = QStringLiteral("1");
        gStatMoisDebut = QStringLiteral("3");
        gStatAnneeDebut = QStringLiteral("2026");
        gStatJourFin = QStringLiteral("31");
        gStatMoisFin = QStringLiteral("3");
        gStatAnneeFin = QStringLiteral("2026");
        Interaction::videReponses();
        f = new Fenetre1;
        f->NewDoc();
        for (const char *jour : {"02", "10"}) {
            oLigne l;
            l.jour = QString::fromLatin1(jour);
            l.mois = QStringLiteral("03");
            l.annee = QStringLiteral("2026");
            l.pointage = QStringLiteral(" ");
            l.nature = QStringLiteral("Carte");
            l.description = QStringLiteral("Marche");
            l.code = QStringLiteral("Alimentation");
            l.debit = QStringLiteral("12,00");
            f->compte()->EcritOperation(l);
        }
        f->compte()->bmodif = false;
        f->show();
    }

    void cleanup()
    {
        delete DetailStat::existant();
        delete WStatResult::existant();
        delete WBudget::existante();
        if (f) {
            f->compte()->bmodif = false;
            delete f;
        }
        Interaction::videReponses();
    }

    // No enabled item is left without a handler for the window in front.
    void chaqueItemActifAgit_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::newRow("statistics") << "statistiques";
        QTest::newRow("detail") << "detail";
        QTest::newRow("budget") << "budget";
    }
    void chaqueItemActifAgit()
    {
        QFETCH(QString, genre);
        QWidget *w = fenetre(genre);
        QVERIFY(w);
        Menu::metAJour(w);
        QStringList muets;
        for (const QString &nom : Menu::nomsDesItems()) {
            const QAction *a = Menu::item(nom);
            if (a->isEnabled() && a->isVisible() && !a->isSeparator()
                && !Menu::aUnGestionnaire(w, nom) && !Menu::aUnGestionnaire(nullptr, nom))
                muets << nom;
        }
        QCOMPARE(muets, QStringList());
    }

    // Budget acts for the account the statistics or the detail belong to;
    // the budget window does not prepare itself again over its own edits.
    void budgetDuCompte_data() { chaqueItemActifAgit_data(); }
    void budgetDuCompte()
    {
        QFETCH(QString, genre);
        QWidget *w = fenetre(genre);
        if (genre == QLatin1String("budget")) {
            Menu::metAJour(w);
            QVERIFY(!actif("CalculBudget"));
            QVERIFY(!actif("FilePrintSetup"));
            return;
        }
        QVERIFY(!WBudget::existante());
        QVERIFY(Menu::choisit(QStringLiteral("CalculBudget"), w));
        QVERIFY(WBudget::existante());
        QCOMPARE(WBudget::existante()->pCompte.data(), f.data());
        QVERIFY(WBudget::existante()->isVisible());
    }

    // The statistics report has no page set-up of its own; the detail's
    // takes the paper and orientation chosen.
    void formatDImpression()
    {
        Menu::metAJour(statistiques());
        QVERIFY(!actif("FilePrintSetup"));

        DetailStat *d = detail();
        Interaction::pousseReponse(QStringLiteral("OK A5 Paysage"));
        QVERIFY(Menu::choisit(QStringLiteral("FilePrintSetup"), d));
        QCOMPARE(Interaction::questionsPosees(), QStringList{QStringLiteral("Format d'impression")});
        QCOMPARE(d->PageSetup()->pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(d->PageSetup()->pageLayout().orientation(), QPageLayout::Landscape);
    }

    // Once the account window has closed, what needs the account is off.
    void compteFerme()
    {
        WStatResult *s = statistiques();
        DetailStat *d = detail();
        delete f;
        for (QWidget *w : {static_cast<QWidget *>(s), static_cast<QWidget *>(d)}) {
            Menu::metAJour(w);
            QVERIFY(!actif("CalculBudget"));
            QVERIFY(!actif("FileSave"));
        }
        Menu::metAJour(s);
        QVERIFY(!actif("FilePrint"));
        QVERIFY(actif("EditCopy"));
        QVERIFY(!Menu::choisit(QStringLiteral("CalculBudget"), s));
        QVERIFY(!WBudget::existante());
    }
};

QTEST_MAIN(TestMenusFlottants)
#include "test_menusflottants.moc"
