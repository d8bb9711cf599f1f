// The printing layer: widths, colours, and a small table printed to PDF.
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "compte.h"
#include "commandesechange.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "modeles.h"
#include "pdf.h"
#include "impression.h"
#include "reglages.h"

using namespace Impression;

namespace {
// The right end (points) of the last word `mot` on page `page`, from pdftotext -bbox.
double finDuMot(const QString &chemin, int page, const QString &mot)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), chemin, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression re(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    double fin = -1;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2) == mot)
            fin = m.captured(1).toDouble();
    }
    return fin;
}

}

class TestImpression : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Horloge::fixe(QDate(2026, 12, 14));
        Interaction::installeBip([] {});
        installeEchange();
    }

    void largeurs_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("nb");
        QTest::addColumn<QList<int>>("attendu");
        // W = 500: 2% = 10, 10% = 50, the "1*" column takes 500 - 300 - 25.
        QTest::newRow("liste") << "2%,10%,8%,1*,10%,10%,10%,10%,0" << 8
                               << QList<int>{10, 50, 40, 175, 50, 50, 50, 50};
        // Two star columns each take the whole rest.
        QTest::newRow("deux etoiles") << "1*,20%,1*" << 3 << QList<int>{375, 100, 375};
        // "0", empty and missing fields count as star fields.
        QTest::newRow("zero, vide, absent") << "0,,100" << 4 << QList<int>{375, 375, 100, 375};
        QTest::newRow("fraction tronquee") << "33.3%,1*" << 2 << QList<int>{166, 309};
    }
    void largeurs()
    {
        QFETCH(QString, texte);
        QFETCH(int, nb);
        QFETCH(QList<int>, attendu);
        QCOMPARE(LargeursColonnes(texte, nb, 500), attendu);
    }

    void couleurs()
    {
        // Per channel c + p - 255, kept within 0..255.
        QCOMPARE(Melange(0xFFC8C8, 0xE6E6E6), 0xE6AFAFu);
        QCOMPARE(Melange(Impression::kBlanc, 0x123456), 0x123456u);
        QCOMPARE(Melange(0x123456, Impression::kBlanc), 0x123456u);
        QCOMPARE(Melange(0x101010, 0x202020), 0x000000u);

        gNePasImprimerCouleurs = false;
        gCouleurDebit = 0xFFC8C8;
        gCouleurCredit = 0xC8FFC8;
        gCouleurPaires = 0xF0F0F0;
        gCouleurPointees = 0xFFFFE0;
        QCOMPARE(CouleurLigne(1, true, false, false), 0xFFC8C8u);
        QCOMPARE(CouleurLigne(3, false, true, false), 0xC8FFC8u);
        QCOMPARE(CouleurLigne(3, true, true, false), Impression::kBlanc);
        // Debit, even row, ticked: debit colour, then the stripe, then the tick.
        QCOMPARE(CouleurLigne(4, true, false, true), Melange(Melange(0xFFC8C8, 0xF0F0F0), 0xFFFFE0));
        gNePasImprimerCouleurs = true;
        QCOMPARE(CouleurLigne(4, true, false, true), Impression::kBlanc);
        gNePasImprimerCouleurs = false;
    }

    // A three-column table of 60 rows on a short page: header, heading and
    // rows on each page, page numbers, and the pages outside a chosen range
    // laid out but not printed.
    void tableauPdf_data()
    {
        QTest::addColumn<int>("resolution");
        QTest::addColumn<int>("de");
        QTest::addColumn<int>("a");
        QTest::newRow("toutes, 72 dpi") << 72 << 0 << 0;
        QTest::newRow("toutes, 1200 dpi") << 1200 << 0 << 0;
        QTest::newRow("pages 2 a 3") << 300 << 2 << 3;
    }
    void tableauPdf()
    {
        QFETCH(int, resolution);
        QFETCH(int, de);
        QFETCH(int, a);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("t.pdf"));
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(chemin);
        imprimante.setResolution(resolution);
        imprimante.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
        imprimante.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
        imprimante.setFromTo(de, a);
        int th = 0;
        QList<int> rangsParPage;
        {
            Surface g(&imprimante);
            QVERIFY(g.estActive());
            QCOMPARE(g.W(), 280);
            QCOMPARE(g.H(), 180);
            th = g.TH();
            QVERIFY(th >= 9 && th <= 14);
            const QList<int> l = LargeursColonnes(QStringLiteral("1*,30%,30%"), 3, g.W());
            const auto entetes = [&] {
                EntetePage(g, QStringLiteral("Essai"));
                EnteteTableau(g, QStringLiteral("Nom\tDebit\tCredit"), l);
            };
            entetes();
            QCOMPARE(g.ligne, 4);
            int page = 1, n = 0;
            for (int r = 1; r <= 140; ++r) {
                SautDePageSiBesoin(g, entetes);
                if (g.page != page) {
                    rangsParPage << n;
                    page = g.page;
                    n = 0;
                }
                QVERIFY(g.ligne * th <= g.H() || g.ligne == 4);
                LigneCellules(g, l, 3, CouleurLigne(r, true, false, false), 1, [r](int c) {
                    return c == 0 ? QStringLiteral("ligne%1").arg(r) : QStringLiteral("%1,00").arg(r);
                });
                ++n;
            }
            rangsParPage << n;
        }
        // Every full page holds the lines from 4 to the last whose baseline fits.
        const int parPage = 180 / th - 3;
        QCOMPARE(rangsParPage.first(), parPage);
        const QStringList pages = pagesPdf(chemin);
        const int nbPages = int(rangsParPage.size());
        const int premiere = de == 0 ? 1 : de;
        const int derniere = de == 0 ? nbPages : a;
        QCOMPARE(pages.size(), derniere - premiere + 1);
        for (int p = premiere; p <= derniere; ++p) {
            const QString texte = pages.at(p - premiere);
            QVERIFY2(texte.contains(QStringLiteral("Page %1").arg(p)), qPrintable(texte));
            QVERIFY(texte.contains(QStringLiteral("Essai")));
            QVERIFY(texte.contains(QStringLiteral("14/12/2026")));
            QVERIFY(texte.contains(QStringLiteral("Nom")) && texte.contains(QStringLiteral("Credit")));
            const int avant = std::accumulate(rangsParPage.begin(), rangsParPage.begin() + (p - 1), 0);
            QVERIFY(texte.contains(QStringLiteral("ligne%1 ").arg(avant + 1)));
            QVERIFY(texte.contains(QStringLiteral("ligne%1 ").arg(avant + rangsParPage.at(p - 1))));
            QVERIFY(!texte.contains(QStringLiteral("ligne%1 ").arg(avant + rangsParPage.at(p - 1) + 1)));
        }
        // Page numbers end 10 points before the right edge of the printable
        // area (x = 10 + 280 - 10), "Page 9" and "Page 10" alike.
        if (de == 0) {
            QVERIFY(nbPages >= 10);
            for (int p : {9, 10})
                QVERIFY2(qAbs(finDuMot(chemin, p, QString::number(p)) - 280.0) < 1.0,
                         qPrintable(QString::number(finDuMot(chemin, p, QString::number(p)))));
        }
    }

    // A text wider than its column is printed whole and runs on over the
    // next cell, whose band does not cover it; nothing is cut with "…".
    void texteTropLong()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("long.pdf"));
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(chemin);
        imprimante.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
        imprimante.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
        QList<int> l;
        int th = 0;
        {
            Surface g(&imprimante);
            QVERIFY(g.estActive());
            th = g.TH();
            l = LargeursColonnes(QStringLiteral("60,1*"), 2, g.W());
            EntetePage(g, QStringLiteral("Essai"));
            // A coloured band under both cells.
            LigneCellules(g, l, 2, 0x2060C0, 2, [](int c) {
                return c == 0 ? QStringLiteral("MMMMMMMMMMMMMMMMMMMM") : QStringLiteral("Court");
            });
        }
        const auto mots = motsDuPdf(chemin);
        bool entier = false;
        for (const MotPdf &m : mots) {
            QVERIFY2(!m.texte.contains(QChar(0x2026)), qPrintable(m.texte));
            entier = entier || m.texte == QStringLiteral("MMMMMMMMMMMMMMMMMMMM");
        }
        QVERIFY(entier);
        // The part that runs into the second cell is drawn: dark pixels on
        // the band between the cell's edge and the text's end (72 dpi, the
        // printable area at 10 points).
        QProcess rendu;
        rendu.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), chemin, dossier.filePath(QStringLiteral("p"))});
        QVERIFY(rendu.waitForFinished(30000));
        const QImage page(dossier.filePath(QStringLiteral("p.png")));
        QVERIFY(!page.isNull());
        const int y0 = 10 + 3 * th - th + 4, y1 = 10 + 3 * th + 2;
        int sombres = 0;
        for (int x = 10 + 15 + l.at(0) + 3; x < 10 + 15 + l.at(0) + 40; ++x)
            for (int y = y0; y < y1; ++y)
                if (qGray(page.pixel(x, y)) < 40)
                    ++sombres;
        QVERIFY2(sombres > 20, qPrintable(QString::number(sombres)));
    }

    // The whole list of an account on A4 portrait, dates over several years,
    // amounts and balances up to 9 999 999,99 either way: every date and
    // every amount is found whole, and no two texts stand over each other.
    void listeA4Entiere()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        InitialiseReglages();
        InstalleReglagesParDefaut();
        gCouleurDebit = 0xFFDCDC;
        gCouleurCredit = 0xDCFFDC;
        gCouleurPaires = 0xF0F0F0;
        gLignesVerticales = true;
        Interaction::videReponses();
        QTemporaryDir dossier;
        Fenetre1 f;
        f.NewDoc();
        f.compte()->setFieldSoldeInit(QStringLiteral("0,00"));
        // Balances from the top: -9 999 999,99, 0, 9 999 999,99, 0, then
        // each pair of rows a debit and the credit that brings it back.
        const QStringList montants{QStringLiteral("1,00"), QStringLiteral("123456,78"), QStringLiteral("1000000,00"),
                                   QStringLiteral("45,10"), QStringLiteral("8888888,88")};
        QList<QStringList> lignes;
        for (int i = 0; i < 130; ++i) {
            const QDate d = QDate(2019, 1, 15).addDays(i * 23);
            const QString m = i < 4 ? QStringLiteral("9999999,99") : montants.at((i / 2) % montants.size());
            const bool debit = i < 4 ? (i == 0 || i == 3) : i % 2 == 0;
            const QString nature = i % 3 == 0 ? QStringLiteral("Virt. Auto") : QStringLiteral("Carte");
            lignes << QStringList{QStringLiteral(" "), d.toString(QStringLiteral("dd/MM/yyyy")), nature,
                                  QStringLiteral("Libelle %1").arg(i), QStringLiteral("Maison"),
                                  debit ? m : QString(), debit ? QString() : m};
        }
        ModeleOperations &liste = f.compte()->ListOperation;
        liste.ajouteLignes(lignes);
        f.compte()->TriListOperation = 1;
        f.compte()->CalcSolde();
        f.compte()->bmodif = false;
        const QString pdf = dossier.filePath(QStringLiteral("liste.pdf"));
        QPrinter *p = f.PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(QPageLayout::Portrait);
        Interaction::pousseReponse(QStringLiteral("Imprimer"));
        f.Print(1, liste.nbLignes());
        QVERIFY(QFile::exists(pdf));
        if (qEnvironmentVariableIsSet("TRESORIA_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TRESORIA_PDF"));

        const QList<MotPdf> mots = motsDuPdf(pdf);
        QVERIFY(mots.size() > 500);
        const QString dessus = motsSuperposes(mots);
        QVERIFY2(dessus.isEmpty(), qPrintable(dessus));
        // A grouping space may be as wide as any other: the words of a line
        // no further apart than one space are one text too.
        QSet<QString> trouves;
        for (double ecart : {3.0, 5.7})
            for (const MotPdf &t : textesDuPdf(mots, ecart)) {
                QVERIFY2(!t.texte.contains(QChar(0x2026)), qPrintable(t.texte));
                trouves.insert(t.texte);
            }
        bool extremes[2] = {false, false};
        for (int r = 0; r < liste.nbLignes(); ++r)
            for (int c : {1, 5, 6, 7}) {
                QString t = liste.cellule(r, c);
                if (t.isEmpty())
                    continue;
                t.replace(QChar(0x202F), QLatin1Char(' ')).replace(QChar(0xA0), QLatin1Char(' '));
                extremes[0] = extremes[0] || t == QStringLiteral("-9 999 999,99");
                extremes[1] = extremes[1] || t == QStringLiteral("9 999 999,99");
                QVERIFY2(trouves.contains(t), qPrintable(QStringLiteral("row %1 column %2: \"%3\" not whole")
                                                             .arg(r + 1).arg(c).arg(t)));
            }
        QVERIFY(extremes[0] && extremes[1]);
        QVERIFY(trouves.contains(QStringLiteral("Virt. Auto")));
    }
};

QTEST_MAIN(TestImpression)
#include "test_impression.moc"
