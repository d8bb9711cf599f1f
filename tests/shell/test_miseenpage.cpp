// The page set-up dialog on a printer that writes PDF, as every printer does
// on a machine without one: its answer changes the paper and the orientation
// of the later prints, the dialog shows the printer's page and speaks French.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "impression.h"
#include "interaction.h"
#include "miseenpage.h"

namespace {
std::unique_ptr<QPrinter> imprimantePdf()
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setPageSize(QPageSize(QPageSize::A4));
    p->setPageOrientation(QPageLayout::Portrait);
    return p;
}

// Runs `geste` on the page set-up dialog once it is up and waiting.
void quandLeDialogueEstOuvert(const std::function<void(MiseEnPage *)> &geste)
{
    QTimer::singleShot(0, qApp, [geste] {
        auto *d = qobject_cast<MiseEnPage *>(QApplication::activeModalWidget());
        if (!d) {
            // Not up yet: the dialog is looked for again at the next turn.
            quandLeDialogueEstOuvert(geste);
            return;
        }
        geste(d);
    });
}
}

class TestMiseEnPage : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Interaction::videReponses();
        // The platform's dialog says this, and does nothing, on a PDF printer.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QPageSetupDialog")));
    }

    void reponseScriptee_data()
    {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("orientation");
        QTest::newRow("A5 landscape") << "OK A5 Paysage" << int(QPageSize::A5) << int(QPageLayout::Landscape);
        QTest::newRow("paper only") << "OK US Legal" << int(QPageSize::Legal) << int(QPageLayout::Portrait);
        QTest::newRow("orientation only") << "OK paysage" << int(QPageSize::A4) << int(QPageLayout::Landscape);
        QTest::newRow("letter") << "OK US Letter Portrait" << int(QPageSize::Letter) << int(QPageLayout::Portrait);
        QTest::newRow("ok alone") << "OK" << int(QPageSize::A4) << int(QPageLayout::Portrait);
        QTest::newRow("cancelled") << "Annuler" << int(QPageSize::A4) << int(QPageLayout::Portrait);
    }
    void reponseScriptee()
    {
        QFETCH(QString, reponse);
        QFETCH(int, format);
        QFETCH(int, orientation);
        auto p = imprimantePdf();
        Interaction::pousseReponse(reponse);
        Impression::DemandeFormat(p.get());
        QCOMPARE(Interaction::questionsPosees(), QStringList{QStringLiteral("Format d'impression")});
        QCOMPARE(int(p->pageLayout().pageSize().id()), format);
        QCOMPARE(int(p->pageLayout().orientation()), orientation);
    }

    // What was chosen is what the next PDF is laid out on.
    void lePdfSuitLeFormat()
    {
        QTemporaryDir dossier;
        auto p = imprimantePdf();
        p->setOutputFileName(dossier.filePath(QStringLiteral("a5.pdf")));
        Interaction::pousseReponse(QStringLiteral("OK A5 Paysage"));
        Impression::DemandeFormat(p.get());
        {
            Impression::Surface g(p.get());
            QVERIFY(g.estActive());
            // A5 is 595 x 420 points; landscape turns it.
            QVERIFY(g.W() > g.H());
            QVERIFY(g.W() <= 595 && g.W() > 500);
            QVERIFY(g.H() <= 420 && g.H() > 330);
            g.texte(15, 20, QStringLiteral("A5"));
        }
        QVERIFY(QFileInfo(dossier.filePath(QStringLiteral("a5.pdf"))).size() > 0);
    }

    // The dialog itself: it opens on the printer's page, in French, and OK
    // takes what the person chose.
    void dialogueChoisi()
    {
        auto p = imprimantePdf();
        p->setPageSize(QPageSize(QPageSize::Letter));
        p->setPageOrientation(QPageLayout::Landscape);
        QStringList vu;
        quandLeDialogueEstOuvert([&vu](MiseEnPage *d) {
            vu << d->windowTitle() << d->PopupFormat()->currentText()
               << (d->rbPaysage()->isChecked() ? d->rbPaysage()->text() : d->rbPortrait()->text())
               << d->ButtonOK()->text() << d->ButtonAnnuler()->text();
            for (const QLabel *l : d->findChildren<QLabel *>())
                vu << l->text();
            QStringList papiers;
            for (int i = 0; i < d->PopupFormat()->count(); ++i)
                papiers << d->PopupFormat()->itemText(i);
            vu << papiers.join(QLatin1Char('|'));
            d->PopupFormat()->setCurrentIndex(d->PopupFormat()->findText(QStringLiteral("A5"), Qt::MatchStartsWith));
            d->rbPortrait()->setChecked(true);
            d->ButtonOK()->click();
        });
        QCOMPARE(MiseEnPage::demande(p.get()), QStringLiteral("OK"));
        QCOMPARE(vu.mid(0, 5), QStringList({"Format d'impression", "US Letter (216 x 279 mm)", "Paysage",
                                            "OK", "Annuler"}));
        QVERIFY(vu.contains(QStringLiteral("Format du papier :")));
        QVERIFY(vu.contains(QStringLiteral("Orientation :")));
        QCOMPARE(vu.last(), QStringLiteral("A4 (210 x 297 mm)|A5 (148 x 210 mm)|A3 (297 x 420 mm)|"
                                           "B5 (176 x 250 mm)|US Letter (216 x 279 mm)|"
                                           "US Legal (216 x 356 mm)"));
        QCOMPARE(p->pageLayout().pageSize().id(), QPageSize::A5);
        QCOMPARE(p->pageLayout().orientation(), QPageLayout::Portrait);

        // Annuler, or Escape, leaves the printer as it was.
        for (bool echappe : {false, true}) {
            quandLeDialogueEstOuvert([echappe](MiseEnPage *d) {
                d->PopupFormat()->setCurrentIndex(0);
                d->rbPaysage()->setChecked(true);
                if (echappe)
                    QTest::keyClick(d, Qt::Key_Escape);
                else
                    d->ButtonAnnuler()->click();
            });
            QCOMPARE(MiseEnPage::demande(p.get()), QStringLiteral("Annuler"));
            QCOMPARE(p->pageLayout().pageSize().id(), QPageSize::A5);
            QCOMPARE(p->pageLayout().orientation(), QPageLayout::Portrait);
        }
    }

    // A paper the list lacks stays on offer, and OK keeps it.
    void papierHorsListe()
    {
        auto p = imprimantePdf();
        p->setPageSize(QPageSize(QPageSize::A6));
        QString montre;
        quandLeDialogueEstOuvert([&montre](MiseEnPage *d) {
            montre = d->PopupFormat()->currentText();
            d->ButtonOK()->click();
        });
        QCOMPARE(MiseEnPage::demande(p.get()), QStringLiteral("OK"));
        QCOMPARE(montre, QStringLiteral("A6 (105 x 148 mm)"));
        QCOMPARE(p->pageLayout().pageSize().id(), QPageSize::A6);
    }
};

QTEST_MAIN(TestMiseEnPage)
#include "test_miseenpage.moc"
