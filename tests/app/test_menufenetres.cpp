// Every window that registers with the menu leaves it before the rest of it
// goes: its children going move the focus, which refreshes the menu, and
// the menu must by then find none of the window's handlers, which reach
// into what is half destroyed. And a window's Print opens its dialog over
// that window.
#include "capplication.h"
#include "compte.h"
#include "detailstat.h"
#include "dialogueimpression.h"
#include "dialstat.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "oligne.h"
#include "preferences.h"
#include "reglages.h"
#include "wautoannee.h"
#include "wautomois.h"
#include "wbudget.h"
#include "wstatresult.h"

#include "ecrans.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A child made last, so gone last of the window's children: it notes what
// the menu still holds of the window at that moment.
class Temoin : public QObject
{
public:
    Temoin(QObject *fenetre, QStringList &note) : QObject(fenetre), m_fenetre(fenetre), m_note(note) {}
    ~Temoin() override
    {
        for (const QString &nom : Menu::nomsDesItems())
            if (Menu::aUnGestionnaire(m_fenetre, nom))
                m_note << nom;
    }

private:
    QObject *m_fenetre;
    QStringList &m_note;
};

} // namespace

class TestMenuFenetres : public QObject
{
    Q_OBJECT

    QPointer<Fenetre1> m_compte;

    QWidget *ouvre(const QString &genre)
    {
        Fenetre1 *f = m_compte;
        if (genre == QLatin1String("compte"))
            return f;
        if (genre == QLatin1String("periode"))
            return DialStat::instance();
        if (genre == QLatin1String("preferences"))
            return Preferences::instance();
        if (genre == QLatin1String("budget")) {
            f->_CalculBudget_Action();
            return WBudget::existante();
        }
        if (genre == QLatin1String("mensuelles")) {
            Menu::choisit(QStringLiteral("OpAutoMois"), f);
            return WAutoMois::existante();
        }
        if (genre == QLatin1String("annuelles")) {
            Menu::choisit(QStringLiteral("OpAutoAnnee"), f);
            return WAutoAnnee::existante();
        }
        if (genre == QLatin1String("detail")) {
            OuvreDetail(f, 1, 1, QStringLiteral("Alimentation"));
            return DetailStat::existant();
        }
        WStatResult *w = WStatResult::instance();
        w->Get(f);
        w->show();
        return w;
    }

    // Prints from `w` by its menu, as a person does, and hands the print
    // dialog to `repond`, which closes it. False when none was seen.
    bool repondAuDialogue(QWidget *w, const std::function<void(QPrintDialog *)> &repond)
    {
        return repondAuDialogueImpression([w] { Menu::choisit(QStringLiteral("FilePrint"), w); }, repond);
    }

    // Gives the window the print dialog opened over; Escape closes the dialog.
    QWidget *parentDuDialogue(QWidget *w)
    {
        QPointer<QWidget> parent;
        const bool vu = repondAuDialogue(w, [&](QPrintDialog *d) {
            parent = d->parentWidget();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        return vu ? parent.data() : nullptr;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Horloge::fixe(QDate(2026, 3, 31));
        App()->demarre({});
        QTRY_VERIFY(App()->fenetreMenu()->isVisible());
    }

    // The menu window is the program's until it quits, which a test never does.
    void cleanupTestCase() { delete App()->fenetreMenu(); }

    void init()
    {
        gCategories = QStringList{"Alimentation", "Loisirs"};
        gNbCategories = 2;
        gStatJourDebut = QStringLiteral("1");
        gStatMoisDebut = QStringLiteral("3");
        gStatAnneeDebut = QStringLiteral("2026");
        gStatJourFin = QStringLiteral("31");
        gStatMoisFin = QStringLiteral("3");
        gStatAnneeFin = QStringLiteral("2026");
        Interaction::videReponses();
        QVERIFY(Menu::choisit(QStringLiteral("FileNew"), App()->fenetreMenu()));
        QCOMPARE(Capplication::fenetresCompte().size(), 1);
        m_compte = Capplication::fenetresCompte().first();
        oLigne l;
        l.jour = QStringLiteral("02");
        l.mois = QStringLiteral("03");
        l.annee = QStringLiteral("2026");
        l.pointage = QStringLiteral(" ");
        l.nature = QStringLiteral("Carte");
        l.description = QStringLiteral("Marche");
        l.code = QStringLiteral("Alimentation");
        l.debit = QStringLiteral("12,00");
        m_compte->compte()->EcritOperation(l);
        m_compte->compte()->bmodif = false;
    }

    void cleanup()
    {
        delete DetailStat::existant();
        delete WStatResult::existant();
        delete WBudget::existante();
        delete WAutoMois::existante();
        delete WAutoAnnee::existante();
        if (m_compte) {
            m_compte->compte()->bmodif = false;
            delete m_compte.data();
        }
        Interaction::videReponses();
    }

    void fenetreDetruiteHorsDuMenu_data()
    {
        QTest::addColumn<QString>("genre");
        for (const char *genre : {"compte", "statistiques", "detail", "periode", "mensuelles", "annuelles",
                                  "preferences", "budget"})
            QTest::newRow(genre) << QString::fromLatin1(genre);
    }
    void fenetreDetruiteHorsDuMenu()
    {
        QFETCH(QString, genre);
        QWidget *w = ouvre(genre);
        QVERIFY(w);
        QVERIFY(Menu::aUnGestionnaire(w, genre == "periode" ? QStringLiteral("FileSave") : QStringLiteral("FileFermer")));
        QStringList restants;
        new Temoin(w, restants);
        delete w;
        QCOMPARE(restants, QStringList());
    }

    void dialogueImpressionSurSaFenetre_data()
    {
        QTest::addColumn<QString>("genre");
        for (const char *genre : {"compte", "statistiques", "detail"})
            QTest::newRow(genre) << QString::fromLatin1(genre);
    }
    void dialogueImpressionSurSaFenetre()
    {
        QFETCH(QString, genre);
        QWidget *w = ouvre(genre);
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(parentDuDialogue(w), w);
    }

    // On a small screen the print dialog, unfolded by its "Options >>",
    // stays on the screen with "Imprimer" and "Annuler" within reach, even
    // over a window in the screen's lower right corner (the dialog, over its
    // window, then stands at the screen's edges before it grows).
    void dialogueImpressionDeplieSurLEcran_data()
    {
        QTest::addColumn<QSize>("ecran");
        QTest::newRow("1024x600") << QSize(1024, 600);
        QTest::newRow("800x600") << QSize(800, 600);
    }
    void dialogueImpressionDeplieSurLEcran()
    {
        QFETCH(QSize, ecran);
        if (!EcransDeTest::surUnAutreEcran()) {
            const EcransDeTest::Resultat r = EcransDeTest::relance(ecran);
            QVERIFY2(r.ok, r.sortie.constData());
            return;
        }
        QWidget *w = ouvre(QStringLiteral("compte"));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QRect ecranDispo = w->screen()->availableGeometry();
        w->move(ecranDispo.bottomRight() - QPoint(w->frameGeometry().width(), w->frameGeometry().height())
                + QPoint(1, 1));
        QTRY_COMPARE(w->frameGeometry().bottomRight(), ecranDispo.bottomRight());
        QSize replie;
        QSize deplie;
        QRect zone;
        QRect cadre;
        QStringList horsDeLEcran;
        const bool vu = repondAuDialogue(w, [&](QPrintDialog *d) {
            (void)QTest::qWaitForWindowExposed(d);
            replie = d->size();
            zone = d->screen()->availableGeometry();
            QPushButton *options = nullptr;
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (b->text().contains(QLatin1String("Options")))
                    options = b;
            if (options) {
                QTest::mouseClick(options, Qt::LeftButton);
                (void)QTest::qWaitFor([&] { return d->size() != replie && zone.contains(d->frameGeometry()); }, 2000);
            }
            deplie = d->size();
            cadre = d->frameGeometry();
            auto *boutons = d->findChild<QDialogButtonBox *>();
            for (auto role : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
                QPushButton *b = boutons ? boutons->button(role) : nullptr;
                if (!b || !b->isVisible() || !zone.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())))
                    horsDeLEcran << (b ? b->text() : QStringLiteral("bouton %1").arg(int(role)));
            }
            d->reject();
        });
        QVERIFY(vu);
        // Unfolded indeed: the case would hold of any dialog otherwise.
        QVERIFY2(deplie.height() > replie.height(), qPrintable(QStringLiteral("%1 -> %2").arg(replie.height()).arg(deplie.height())));
        QVERIFY2(zone.contains(cadre), qPrintable(QStringLiteral("%1,%2 %3x%4 sur %5x%6")
                                                      .arg(cadre.x()).arg(cadre.y()).arg(cadre.width())
                                                      .arg(cadre.height()).arg(zone.width()).arg(zone.height())));
        QCOMPARE(horsDeLEcran, QStringList());
    }
};

int main(int argc, char **argv)
{
    // Settings go to a folder of the test's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    InitialiseReglages();
    // Qt's own headless screen, unless a case asks for a smaller one.
    EcransDeTest::Ecran ecran(QSize(800, 600));
    Capplication app(argc, argv);
    TestMenuFenetres t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_menufenetres.moc"
