// The budget window driven headless on a real account window: preparing it
// for an account, selecting and validating a category, OK and Annuler, the
// splitter strip, the graph and the account window's Budget command.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QtTest>

#include "champs.h"
#include "compte.h"
#include "ecrans.h"
#include "erreurs.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "oligne.h"
#include "reglages.h"
#include "texteaffiche.h"
#include "textespeints.h"
#include "wbudget.h"

namespace {

oLigne operation(const QString &date, const QString &categorie, const QString &debit,
                 const QString &credit = QString())
{
    oLigne l;
    l.jour = date.left(2);
    l.mois = date.mid(3, 2);
    l.annee = date.right(4);
    l.pointage = QStringLiteral(" ");
    l.nature = QStringLiteral("Carte");
    l.description = QStringLiteral("op");
    l.code = categorie;
    l.debit = debit;
    l.credit = credit;
    return l;
}

} // namespace

class TestWBudget : public QObject
{
    Q_OBJECT
    QPointer<Fenetre1> f;
    int bips = 0;

    Compte *c() const { return f->compte(); }
    WBudget *w() const { return WBudget::existante(); }
    QString cell(int r, int col) const { return w()->lignes()->item(r, col)->text(); }
    int ligneDe(const QString &categorie) const
    {
        for (int r = 0; r < w()->lignes()->rowCount(); ++r)
            if (cell(r, 0) == categorie)
                return r;
        return -1;
    }
    void ouvre()
    {
        QVERIFY(Menu::choisit(QStringLiteral("CalculBudget"), f));
        QVERIFY(w());
        QVERIFY(w()->isVisible());
        QCOMPARE(w()->pCompte.data(), f.data());
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Horloge::fixe(QDate(2024, 3, 15));
        Interaction::installeBip([this] { ++bips; });
        installeFenetreBudget();
    }

    void init()
    {
        InitialiseReglages();
        InstalleReglagesParDefaut();
        gCategories = QStringList{"Alimentation", "Loyer", "Loisirs", "Divers", "Loisirs"};
        gNbCategories = 4;   // the fifth entry is not in use
        bips = 0;
        f = new Fenetre1;
        f->NewDoc();
        c()->TriListOperation = 1;
        const QList<oLigne> ops{
            operation("28/02/2023", "Alimentation", "100,00"),
            operation("01/03/2023", "alimentation", "10,00"),
            operation("15/06/2023", "ALIMENTATION", QString(), "5,50"),
            operation("31/12/2023", "Alimentation", "20,25"),
            operation("20/03/2024", "Alimentation", "3,00"),
            operation("02/05/2024", "Alimentation", "7,00"),
            operation("05/03/2024", "Loyer", "650,00"),
        };
        for (oLigne l : ops)
            c()->EcritOperation(l);
        c()->NbBudget = 4;
        c()->ListeBudget = QStringList{"LOYER\t650,00\t ", "Inconnue\t1\t2", "Alimentation\t300\t",
                                       "loyer\t700\t1200", "reste"};
        c()->bmodif = false;
        f->show();
    }

    void cleanup()
    {
        if (WBudget *b = w())
            delete b;
        if (f) {
            c()->bmodif = false;
            delete f;
        }
    }

    void fenetreConstruite()
    {
        ouvre();
        QCOMPARE(w()->windowTitle(), QStringLiteral("Budget"));
        QCOMPARE(w()->centralWidget()->size(), QSize(650, 606));
        const QList<QPair<QString, QRect>> places{
            {"ListCategories", {5, 5, 640, 326}}, {"efCategorie", {31, 345, 337, 22}},
            {"efMensuel", {388, 345, 100, 22}},   {"efAnnuel", {511, 345, 100, 22}},
            {"ButBudgetModif", {480, 374, 131, 20}}, {"PushButton1", {527, 579, 100, 20}},
            {"PushButton2", {399, 578, 100, 20}}, {"Label1", {9, 538, 255, 20}},
            {"Label2", {31, 566, 50, 20}},        {"Label3", {214, 566, 50, 20}},
            {"TFdebit", {80, 565, 100, 22}},      {"TFcredit", {259, 565, 100, 22}},
            {"Canvas1", {5, 331, 640, 10}},       {"graphique", {5, 406, 640, 120}},
        };
        for (const auto &[nom, rect] : places) {
            QWidget *ctl = w()->centralWidget()->findChild<QWidget *>(nom);
            QVERIFY2(ctl, qPrintable(nom));
            QCOMPARE(ctl->geometry(), rect);
        }
        QCOMPARE(w()->Label1()->text(), QStringLiteral("Total over the last 12 months"));
        QCOMPARE(w()->ButBudgetModif()->text(), QStringLiteral("Validation Modif."));
        QVERIFY(w()->efCategorie()->isReadOnly());
        QVERIFY(!w()->efMensuel()->isReadOnly());
    }

    // Init: one row per category in use, the account's amounts matched
    // ignoring case (the later line wins), unknown categories not shown.
    void preparation()
    {
        ouvre();
        QCOMPARE(w()->lignes()->rowCount(), 4);
        QCOMPARE(cell(1, 0), QStringLiteral("Loyer"));
        QCOMPARE(cell(1, 1), QStringLiteral("700"));
        QCOMPARE(cell(1, 2), QStringLiteral("1200"));
        QCOMPARE(cell(0, 1), QStringLiteral("300"));
        QCOMPARE(cell(0, 2), QString());
        QCOMPARE(cell(2, 1), QString());
        QCOMPARE(w()->ListIndex(), -1);
        QVERIFY(w()->efCategorie()->text().isEmpty());
        QVERIFY(!w()->ButBudgetModif()->isEnabled());
        QCOMPARE(w()->cleDateDebut, 20230301);
        QVERIFY(!c()->bmodif);
        // Preparing it does not reorder the account's list.
        QCOMPARE(c()->TriListOperation, 1);

        // Annuler hides and writes nothing.
        w()->PushButton2_Action();
        QVERIFY(!w()->isVisible());
        QCOMPARE(c()->NbBudget, 4);
        QVERIFY(!c()->bmodif);
    }

    // Totals since 1 March 2023: hand-computed from the fixture.
    void selectionEtTotaux()
    {
        ouvre();
        w()->setListIndex(0);
        QCOMPARE(w()->efCategorie()->text(), QStringLiteral("Alimentation"));
        QCOMPARE(w()->efMensuel()->text(), QStringLiteral("300"));
        QVERIFY(w()->ButBudgetModif()->isEnabled());
        QCOMPARE(w()->TFdebit()->text(), QStringLiteral("40,25"));
        QCOMPARE(w()->TFcredit()->text(), QStringLiteral("5,50"));
        QCOMPARE(w()->chiffres().debitMois[9], qint64(2025));
        QCOMPARE(w()->chiffres().debitMois[12], qint64(300));

        // The list sorted another way since the window opened changes nothing.
        c()->ListOperation.setDirectionTri(3, -1);
        c()->ListOperation.sort(3, Qt::DescendingOrder);
        w()->setListIndex(1);
        w()->setListIndex(0);
        QCOMPARE(w()->TFdebit()->text(), QStringLiteral("40,25"));

        // A category without any operation: empty totals.
        w()->setListIndex(3);
        QCOMPARE(w()->TFdebit()->text(), QString());
        // No selection: fields and totals empty, the graph keeps its sums.
        w()->setListIndex(1);
        w()->setListIndex(-1);
        QVERIFY(w()->efMensuel()->text().isEmpty());
        QVERIFY(w()->TFdebit()->text().isEmpty());
        QVERIFY(!w()->ButBudgetModif()->isEnabled());
        QCOMPARE(w()->chiffres().debitMois[12], qint64(65000));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("mensuel");
        QTest::addColumn<QString>("annuel");
        QTest::addColumn<QString>("celluleM");
        QTest::addColumn<QString>("celluleA");
        QTest::addColumn<int>("nbBips");
        QTest::newRow("nettoyes") << "1 234,5" << "12.50" << "1234,5" << "12,50" << 0;
        QTest::newRow("zero et vide") << "0" << "" << " " << " " << 0;
        QTest::newRow("refuses") << "12x" << "abc" << "12x" << " " << 2;
        QTest::newRow("tabulation et retour") << "1\t2x" << "3\n4y" << "1 2x" << "3 4y" << 2;
        // A pasted tab is a blank for the check too: one amount, no beep.
        QTest::newRow("tabulation collee") << "12\t50" << "1\t234,5" << "1250" << "1234,5" << 0;
    }
    void validation()
    {
        QFETCH(QString, mensuel);
        QFETCH(QString, annuel);
        QFETCH(QString, celluleM);
        QFETCH(QString, celluleA);
        QFETCH(int, nbBips);
        ouvre();
        const int r = 2;
        w()->setListIndex(r);
        w()->efMensuel()->setText(mensuel);
        w()->efAnnuel()->setText(annuel);
        w()->ButBudgetModif_Action();
        QCOMPARE(cell(r, 1), celluleM);
        QCOMPARE(cell(r, 2), celluleA);
        QCOMPARE(bips, nbBips);
        QCOMPARE(w()->ListIndex(), -1);
        QVERIFY(w()->efCategorie()->text().isEmpty());
        QVERIFY(!w()->ButBudgetModif()->isEnabled());
        QVERIFY(!c()->bmodif);

        w()->PushButton1_Action();
        QVERIFY(!w()->isVisible());
        QVERIFY(c()->bmodif);
        QCOMPARE(c()->NbBudget, 3);
        const QString ligne = c()->ListeBudget.at(2);
        QCOMPARE(ligne, QStringLiteral("Loisirs\t") + celluleM + QLatin1Char('\t') + celluleA);
        QCOMPARE(ligne.count(QLatin1Char('\t')), 2);
        QVERIFY(!ligne.contains(QLatin1Char('\n')));
    }

    // OK writes the rows that hold amounts, in the list's order, spelled as
    // in the settings; lines of unknown categories are dropped; amounts typed
    // and not validated are not written.
    void ok()
    {
        ouvre();
        w()->setListIndex(3);
        w()->efMensuel()->setText(QStringLiteral("99"));
        w()->PushButton1_Action();
        QCOMPARE(c()->NbBudget, 2);
        QCOMPARE(c()->ListeBudget.mid(0, 2),
                 QStringList({"Alimentation\t300\t", "Loyer\t700\t1200"}));
        QVERIFY(c()->ListeBudget.size() >= 2);
        QVERIFY(c()->bmodif);
        QVERIFY(!w()->isVisible());

        // Shown again for the same account: the list comes back from it.
        ouvre();
        QCOMPARE(cell(1, 1), QStringLiteral("700"));
        QCOMPARE(cell(3, 1), QString());
    }

    // Two entries of the settings with one name both take the line's amounts
    // and are both written back; another account's Budget command prepares
    // the window for that account, dropping what OK did not write.
    void deuxComptesEtCategoriesEnDouble()
    {
        gNbCategories = 5;   // "Loisirs" twice
        c()->ListeBudget[1] = QStringLiteral("loisirs\t5\t");
        ouvre();
        QCOMPARE(cell(2, 1), QStringLiteral("5"));
        QCOMPARE(cell(4, 1), QStringLiteral("5"));
        w()->setListIndex(0);
        w()->efMensuel()->setText(QStringLiteral("1"));
        w()->ButBudgetModif_Action();
        QCOMPARE(cell(0, 1), QStringLiteral("1"));

        QPointer<Fenetre1> autre = new Fenetre1;
        autre->NewDoc();
        autre->show();
        QVERIFY(Menu::choisit(QStringLiteral("CalculBudget"), autre));
        QCOMPARE(w()->pCompte.data(), autre.data());
        QCOMPARE(cell(0, 1), QString());
        QCOMPARE(cell(2, 1), QString());
        w()->PushButton1_Action();
        QCOMPARE(autre->compte()->NbBudget, 0);
        QVERIFY(autre->compte()->bmodif);
        QVERIFY(!c()->bmodif);

        ouvre();
        QCOMPARE(cell(0, 1), QStringLiteral("300"));
        w()->PushButton1_Action();
        QCOMPARE(c()->NbBudget, 4);
        QCOMPARE(c()->ListeBudget.mid(0, 4), QStringList({"Alimentation\t300\t", "Loyer\t700\t1200",
                                                          "Loisirs\t5\t", "Loisirs\t5\t"}));
        autre->compte()->bmodif = false;
        delete autre;
    }

    // Once its account window has closed the window stays harmless: a
    // selection shows no totals and OK only hides.
    void compteFerme()
    {
        ouvre();
        c()->bmodif = false;
        f->close();
        QVERIFY(f.isNull() || !f->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        QVERIFY(w()->pCompte.isNull());
        w()->setListIndex(0);
        QCOMPARE(w()->efCategorie()->text(), QStringLiteral("Alimentation"));
        QVERIFY(w()->TFdebit()->text().isEmpty());
        w()->ButBudgetModif_Action();
        w()->PushButton1_Action();
        QVERIFY(!w()->isVisible());
    }

    // An amount longer than the field shows is refused with a message: the
    // row keeps its amounts, the fields their text, the row its selection.
    // The longest amount kept shows whole in the field.
    void montantTropLong()
    {
        ouvre();
        w()->setListIndex(1);
        w()->efMensuel()->setText(QStringLiteral("12345678901234567890123"));
        w()->efAnnuel()->setText(QStringLiteral("5"));
        w()->ButBudgetModif_Action();
        QCOMPARE(Interaction::erreursAffichees(), QStringList{Erreurs::MontantBudgetTropLong()});
        QCOMPARE(cell(1, 1), QStringLiteral("700"));
        QCOMPARE(cell(1, 2), QStringLiteral("1200"));
        QCOMPARE(w()->ListIndex(), 1);
        QCOMPARE(w()->efMensuel()->text(), QStringLiteral("12345678901234567890123"));
        w()->efMensuel()->setText(QStringLiteral("-99 999 999,99"));
        w()->ButBudgetModif_Action();
        QCOMPARE(cell(1, 1), QStringLiteral("-99999999,99"));
        QCOMPARE(Interaction::erreursAffichees().size(), 1);

        QLineEdit *e = w()->efMensuel();
        QStyleOptionFrame o;
        o.initFrom(e);
        o.rect = e->rect();
        o.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, e);
        const QRect zone = e->style()->subElementRect(QStyle::SE_LineEditContents, &o, e)
                               .marginsRemoved(e->textMargins()).adjusted(2, 0, -2, 0);
        QVERIFY2(e->fontMetrics().horizontalAdvance(cell(1, 1)) <= zone.width(),
                 qPrintable(QString::number(zone.width())));
    }

    // Once its account window has closed, no figures of it stay on the graph
    // or in the totals, whatever row is selected next.
    void compteFermeEffaceLeGraphe()
    {
        ouvre();
        w()->setListIndex(1);   // Loyer: 650,00 this month
        QVERIFY(w()->chiffres().debitMois[12] != 0);
        c()->bmodif = false;
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());
        QCOMPARE(w()->chiffres().debitMois, (std::array<qint64, Budget::kNbMois>{}));
        QVERIFY(w()->TFdebit()->text().isEmpty());
        w()->setListIndex(0);   // another objective, 300
        QCOMPARE(w()->chiffres().debitMois, (std::array<qint64, Budget::kNbMois>{}));
        QImage img(w()->graphique()->size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            w()->DrawGraphe(p);
        }
        for (int y = 20; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                QVERIFY(img.pixel(x, y) != qRgb(0, 0, 255));
                QVERIFY(img.pixel(x, y) != qRgb(255, 0, 0));
            }
    }

    // No zoom, even when the window manager offers it.
    // A category of a million letters (a damaged settings file): the list
    // hands its painter only the start of it.
    void categorieTresLongue()
    {
        gCategories[3] = QString(1000000, QLatin1Char('z'));
        ouvre();
        QVERIFY(ligneDe(gCategories[3]) >= 0);
        TextesPeints textes(w()->ListCategories());
        const qsizetype n = textes.peint();
        QVERIFY(n > 0);
        QVERIFY2(n <= TexteAffiche::kLongueurMax, qPrintable(QString::number(n)));
    }

    // Twelve months of the largest amounts a window takes add up past what
    // the totals' fields hold in their own face: the figures stay whole.
    void totauxEntiers()
    {
        for (int k = 0; k < 12; ++k) {
            const QDate jour = QDate(2023, 3, 10).addMonths(k);
            oLigne l = operation(jour.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("Divers"),
                                 QStringLiteral("-99999999,99"), QStringLiteral("99999999,99"));
            c()->EcritOperation(l);
        }
        ouvre();
        w()->setListIndex(ligneDe(QStringLiteral("Divers")));
        QCOMPARE(w()->TFdebit()->text(), QStringLiteral("-1 199 999 999,88").replace(' ', QChar(0x202F)));
        QVERIFY(montreToutLeTexte(w()->TFdebit()));
        QVERIFY(montreToutLeTexte(w()->TFcredit()));
    }

    void pasDeZoom()
    {
        ouvre();
        w()->showMaximized();
        QTRY_VERIFY(!w()->isMaximized());
        QCOMPARE(w()->width(), 650);
    }

    // Shown again after OK or Annuler, the window stands where it was.
    void revientALaMemePlace()
    {
        ouvre();
        w()->move(w()->pos() + QPoint(37, 23));
        const QPoint place = w()->geometry().topLeft();
        w()->PushButton2_Action();
        QVERIFY(!w()->isVisible());
        ouvre();
        QCOMPARE(w()->geometry().topLeft(), place);
    }

    // On this program's screen, on one shorter than the designed window or
    // with a larger font, the whole frame is on the screen with OK and
    // Annuler within reach, and the keys reach them: Escape is Annuler, OK
    // keeps the change.
    void tientSurLEcran_data()
    {
        QTest::addColumn<QSize>("ecran");
        QTest::addColumn<QString>("dpi");
        QTest::newRow("ecran du programme") << QSize() << QString();
        QTest::newRow("1024x600") << QSize(1024, 600) << QString();
        QTest::newRow("800x600") << QSize(800, 600) << QString();
        QTest::newRow("1280x800 a 144 dpi") << QSize(1280, 800) << QStringLiteral("144");
    }
    void tientSurLEcran()
    {
        QFETCH(QSize, ecran);
        QFETCH(QString, dpi);
        if (ecran.isValid() && !EcransDeTest::surUnAutreEcran()) {
            const EcransDeTest::Resultat r = EcransDeTest::relance(ecran, dpi);
            QVERIFY2(r.ok, r.sortie.constData());
            return;
        }
        ouvre();
        QVERIFY(QTest::qWaitForWindowExposed(w()));
        const QRect zone = w()->screen()->availableGeometry();
        auto cadre = [this] {
            const QRect r = w()->frameGeometry();
            return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        QTRY_VERIFY2(zone.contains(w()->frameGeometry()), qPrintable(cadre()));
        for (QWidget *b : {static_cast<QWidget *>(w()->PushButton1()), static_cast<QWidget *>(w()->PushButton2()),
                           static_cast<QWidget *>(w()->TFdebit()), static_cast<QWidget *>(w()->TFcredit())}) {
            QVERIFY2(w()->centralWidget()->rect().contains(b->geometry()), qPrintable(b->objectName()));
            QVERIFY2(zone.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())), qPrintable(b->objectName()));
        }
        QVERIFY(w()->graphique()->height() >= WBudget::kHauteurMinimale);
        QVERIFY(w()->ListCategories()->height() >= WBudget::kHauteurMinimale);

        const int loisirs = ligneDe(QStringLiteral("Loisirs"));
        auto tape = [this, loisirs] {
            w()->setListIndex(loisirs);
            QTest::keyClicks(w()->efMensuel(), QStringLiteral("40"));
            QTest::keyClick(w()->efMensuel(), Qt::Key_Return);
            QCOMPARE(cell(loisirs, 1), QStringLiteral("40"));
        };
        tape();
        QTest::keyClick(w()->ListCategories(), Qt::Key_Escape);
        QVERIFY(!w()->isVisible());
        QCOMPARE(c()->NbBudget, 4);
        QVERIFY(!c()->bmodif);

        ouvre();
        QTRY_VERIFY2(zone.contains(w()->frameGeometry()), qPrintable(cadre()));
        tape();
        QTest::mouseClick(w()->PushButton1(), Qt::LeftButton);
        QVERIFY(!w()->isVisible());
        QVERIFY(c()->bmodif);
        QVERIFY(c()->ListeBudget.mid(0, c()->NbBudget).join(u'\n').contains(QStringLiteral("Loisirs\t40\t")));
    }

    // Nothing looks selected until something is: given the focus, the list
    // makes its first cell current, and draws it as before.
    void pasDeLigneCouranteAvantSelection()
    {
        ouvre();
        QTableView *v = w()->ListCategories();
        const QImage avant = v->viewport()->grab().toImage();
        w()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w()));
        // Reached by the keyboard, as the Tab key does.
        v->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        v->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(v->hasFocus());
        if (!v->currentIndex().isValid())
            v->selectionModel()->setCurrentIndex(v->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(w()->ListIndex(), -1);
        QCOMPARE(v->viewport()->grab().toImage(), avant);
        // Once a row is selected, it shows so.
        w()->setListIndex(0);
        QVERIFY(v->viewport()->grab().toImage() != avant);
    }

    // The strip moves the boundary between the list and the graph, within
    // bounds that keep both usable; the fields and the button follow it and
    // are never under it.
    void bande()
    {
        ouvre();
        auto geo = [this](const char *nom) {
            return w()->centralWidget()->findChild<QWidget *>(QLatin1String(nom))->geometry();
        };
        QVERIFY(w()->Canvas1_MouseDown(100, 4));
        w()->Canvas1_MouseDrag(100, 54);
        QCOMPARE(geo("Canvas1").top(), 381);
        QCOMPARE(geo("ListCategories").height(), 376);
        QCOMPARE(geo("efMensuel").top(), 395);
        QCOMPARE(geo("ButBudgetModif").top(), 424);
        QCOMPARE(geo("graphique"), QRect(5, 456, 640, 70));

        // Far down or far up: the graph, respectively the list, keeps its least height.
        w()->Canvas1_MouseDrag(100, 2000);
        QCOMPARE(geo("graphique").height(), WBudget::kHauteurMinimale);
        QVERIFY(geo("ButBudgetModif").bottom() < geo("graphique").top());
        w()->Canvas1_MouseDown(100, 0);
        w()->Canvas1_MouseDrag(100, -5000);
        QCOMPARE(geo("ListCategories").height(), WBudget::kHauteurMinimale);

        // A taller window: the graph grows, the strip keeps its height and
        // the controls above it keep their place, the bottom ones follow
        // the bottom edge.
        const int avant = geo("efMensuel").top();
        w()->resize(w()->width(), w()->height() + 200);
        QCOMPARE(w()->centralWidget()->height(), 806);
        QCOMPARE(geo("Canvas1").height(), 10);
        QCOMPARE(geo("efMensuel").top(), avant);
        QCOMPARE(geo("graphique").bottom() + 1, 806 - 80);
        QCOMPARE(geo("PushButton1").top(), 806 - 27);
        // The fields and the button receive the mouse whatever the size.
        for (const char *nom : {"efCategorie", "efMensuel", "efAnnuel", "ButBudgetModif"})
            QCOMPARE(w()->centralWidget()->childAt(geo(nom).center())->objectName(), QLatin1String(nom));
        // Back to the smallest window: the strip comes back within bounds.
        w()->Canvas1_MouseDown(100, 0);
        w()->Canvas1_MouseDrag(100, 3000);
        w()->resize(w()->width(), w()->minimumHeight());
        QCOMPARE(geo("graphique").height(), WBudget::kHauteurMinimale);
    }

    // The graph drawn on an image: nothing without a category; with one,
    // the blue balance curve and the red objective line.
    void graphe()
    {
        ouvre();
        auto dessine = [this] {
            QImage img(w()->graphique()->size(), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            w()->DrawGraphe(p);
            return img;
        };
        auto compte = [](const QImage &img, QRgb couleur, int yMin) {
            int n = 0;
            for (int y = yMin; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixel(x, y) == couleur;
            return n;
        };
        QImage vide = dessine();
        QCOMPARE(compte(vide, qRgb(255, 0, 0), 20), 0);   // no objective line
        QVERIFY(compte(vide, qRgb(0, 0, 0), 0) > 0);      // the axes
        w()->setListIndex(1);   // Loyer: 650,00 in the current month, objective 700 + 100
        QImage loyer = dessine();
        // The balance rises from 0 to 650 in the last month (the flat part lies
        // under the green average).
        QVERIFY(compte(loyer, qRgb(0, 0, 255), 20) > 40);
        // The objective (800) lies above the top balance (650), above y = 20.
        int yRouge = -1;
        for (int y = 0; y < 20 && yRouge < 0; ++y)
            if (loyer.pixel(600, y) == qRgb(255, 0, 0))
                yRouge = y;
        QVERIFY(yRouge >= 0);
    }
};

// A screen the designed window fits; the smaller ones are tried in copies
// of this program (tientSurLEcran).
TRESORIA_TEST_MAIN_SUR_ECRAN(TestWBudget, 1280, 800)
#include "test_wbudget.moc"
