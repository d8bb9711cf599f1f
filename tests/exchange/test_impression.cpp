// The printing layer: widths, colours, and a small table printed to PDF.
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "horloge.h"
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

// The words of page 1 with their right ends, from pdftotext -bbox.
QList<QPair<QString, double>> motsPage1(const QString &chemin)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), chemin, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression re(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QList<QPair<QString, double>> mots;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        mots.append({m.captured(2), m.captured(1).toDouble()});
    }
    return mots;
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

    // A text wider than its column ends in an ellipsis inside the column
    // instead of running under the next cell; a text that fits is untouched.
    void texteTropLong()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("long.pdf"));
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(chemin);
        imprimante.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
        imprimante.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
        QList<int> l;
        {
            Surface g(&imprimante);
            QVERIFY(g.estActive());
            l = LargeursColonnes(QStringLiteral("60,1*"), 2, g.W());
            EntetePage(g, QStringLiteral("Essai"));
            LigneCellules(g, l, 2, Impression::kBlanc, 2, [](int c) {
                return c == 0 ? QStringLiteral("Boulangeriepatisseriedelaplace") : QStringLiteral("Court");
            });
        }
        const auto mots = motsPage1(chemin);
        bool coupe = false, court = false;
        for (const auto &[mot, fin] : mots) {
            if (mot.startsWith(QStringLiteral("Boulang"))) {
                coupe = true;
                QVERIFY2(mot.endsWith(QChar(0x2026)), qPrintable(mot));
                // Printable area starts at 10 points; the first column at 15.
                QVERIFY2(fin <= 10 + 15 + l.at(0), qPrintable(QString::number(fin)));
            }
            court = court || mot == QStringLiteral("Court");
        }
        QVERIFY(coupe);
        QVERIFY(court);
    }
};

QTEST_MAIN(TestImpression)
#include "test_impression.moc"
