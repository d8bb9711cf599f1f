// The printing layer: widths, colours, and a small table printed to PDF.
#include <QDir>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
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
#include "routines.h"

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

// Prints the whole list of `f`, its rows `lignes` added, to an A4 PDF in
// `dossier` through the window's own command and the print dialog's
// scripted answer; the PDF's path.
QString imprimeListe(Fenetre1 &f, const QList<QStringList> &lignes, const QString &dossier,
                     QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    ModeleOperations &liste = f.compte()->ListOperation;
    liste.ajouteLignes(lignes);
    f.compte()->TriListOperation = 1;
    f.compte()->CalcSolde();
    f.compte()->bmodif = false;
    const QString pdf = QDir(dossier).filePath(QStringLiteral("liste.pdf"));
    QPrinter *p = f.PageSetup();
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(pdf);
    p->setPageSize(QPageSize(QPageSize::A4));
    p->setPageOrientation(orientation);
    Interaction::pousseReponse(QStringLiteral("Imprimer"));
    f.Print(1, liste.nbLignes());
    return pdf;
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

    // A text cut at the paper's edge (a chart's legend) ends in "…", but
    // for the program's own leader rows, whose leaders stop at the edge:
    // a user's name ending in dots or dashes is no leader row.
    void texteAjuste_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("meneurs");
        QTest::addColumn<int>("place"); // in characters
        QTest::addColumn<QString>("attendu");
        QTest::newRow("meneurs coupes") << "Autres Codes ----------" << true << 16 << "Autres Codes ---";
        QTest::newRow("meneurs, texte coupe") << "Autres Codes ----------" << true << 8 << "Autres …";
        QTest::newRow("points d'un nom") << "Courses ..........." << false << 12 << "Courses ...…";
        QTest::newRow("tirets d'un nom") << "Divers ------------" << false << 10 << "Divers --…";
        QTest::newRow("entier") << "Divers ----" << false << 11 << "Divers ----";
    }
    void texteAjuste()
    {
        QFETCH(QString, texte);
        QFETCH(bool, meneurs);
        QFETCH(int, place);
        QFETCH(QString, attendu);
        QFont police(QStringLiteral("DejaVu Sans Mono"));
        police.setPointSize(9);
        const QFontMetricsF mesure(police);
        QVERIFY(QFontInfo(police).fixedPitch());
        const double limite = mesure.horizontalAdvance(QString(place, QLatin1Char('M'))) + 0.1;
        QCOMPARE(TexteAjuste(mesure, texte, limite, meneurs), attendu);
    }

    // A left text wider than its cell runs on over the following cells of
    // its line while they are empty; before a cell with a text it keeps the
    // whole characters that fit its own cell, without "…", so that what the
    // file holds as text is what is seen. A dot ending a name stays when
    // there is room; a leader row fills its own column only, losing the
    // leaders that do not fit.
    void texteTropLong_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("voisin");
        QTest::addColumn<bool>("deborde");
        QTest::addColumn<bool>("entier");
        QTest::addColumn<bool>("meneurs");
        QTest::newRow("voisin vide") << "MMMMMMMMMMMMMMMMMMMM" << "" << true << true << false;
        QTest::newRow("voisin plein") << "MMMMMMMMMMMMMMMMMMMM" << "Court" << false << false << false;
        QTest::newRow("point final, voisin vide") << "Operation Profes." << "" << true << true << false;
        QTest::newRow("point final, voisin plein") << "Operation Profes." << "Court" << false << false << false;
        QTest::newRow("meneurs, voisin plein") << "Total . . . . . . . . . . . . . ." << "Court" << false << false << true;
        QTest::newRow("meneurs, voisin vide") << "Autres ------------------------" << "" << false << false << true;
        // Only the program's own leader rows are cut at their column: a
        // user's text ending in dots or dashes is a text as any other.
        QTest::newRow("points d'un libelle, voisin vide") << "Courses............" << "" << true << true << false;
        QTest::newRow("tirets d'un libelle, voisin vide") << "Divers ------------" << "" << true << true << false;
        QTest::newRow("soulignes d'un libelle, voisin plein") << "Note ______________" << "Court" << false << false
                                                              << false;
        QTest::newRow("long, voisin vide") << QString(300, QLatin1Char('x')) << "" << true << false << false;
    }
    void texteTropLong()
    {
        QFETCH(QString, texte);
        QFETCH(QString, voisin);
        QFETCH(bool, deborde);
        QFETCH(bool, entier);
        QFETCH(bool, meneurs);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("long.pdf"));
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(chemin);
        imprimante.setPageSize(QPageSize(QSizeF(300, 200), QPageSize::Point));
        imprimante.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Point);
        QList<int> l;
        double finPlace = 0;
        {
            Surface g(&imprimante);
            QVERIFY(g.estActive());
            l = LargeursColonnes(QStringLiteral("60,60,1*"), 3, g.W());
            // The room of the first text, from the page's left edge.
            finPlace = 10 + 15 + l.at(0) + (deborde ? l.at(1) + l.at(2) : 0);
            EntetePage(g, QStringLiteral("Essai"));
            // A coloured band under the cells; the last cell right-aligned.
            LigneCellules(g, l, 3, 0x2060C0, 2,
                          [&](int c) { return c == 0 ? texte : c == 1 ? voisin : QString(); }, meneurs);
        }
        const LecturePdf lu = litPdf(chemin);
        QVERIFY2(lu.superposes.isEmpty(), qPrintable(lu.superposes));
        QVERIFY2(lu.ellipse.isEmpty(), qPrintable(lu.ellipse));
        // The line's words before the neighbour's, as one text.
        QString imprime;
        double fin = 0;
        for (const MotPdf &m : lu.mots)
            if (m.yMin > 20 && m.texte != voisin) {
                imprime += (imprime.isEmpty() ? QString() : QStringLiteral(" ")) + m.texte;
                fin = qMax(fin, m.xMax);
            }
        if (!voisin.isEmpty())
            QVERIFY(lu.textes.contains(voisin));
        QVERIFY2(fin <= finPlace - 1.5, qPrintable(QStringLiteral("%1 > %2").arg(fin).arg(finPlace)));
        if (entier) {
            QCOMPARE(imprime, texte);
        } else {
            QVERIFY2(texte.startsWith(imprime) && imprime.size() < texte.size(), qPrintable(imprime));
            // Cut at the room, not short of it: one more character would
            // not fit (a leader row may stop a blank sooner).
            QVERIFY2(fin > finPlace - 5 - 2 * 5.5, qPrintable(QStringLiteral("%1 < %2").arg(fin).arg(finPlace)));
        }
    }

    // The printed list under the user's locale: the page's date is written
    // as the rows' dates are, and a category too long for its cell is cut
    // at its cell with "…", as on screen, beside a debit as beside the empty
    // debit of a credit.
    void listeDateEtCoupe_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("fr_FR") << "fr_FR";
        QTest::newRow("en_US") << "en_US";
    }
    void listeDateEtCoupe()
    {
        QFETCH(QString, locale);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        QLocale::setDefault(QLocale(locale));
        const auto remet = qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); });
        InitialiseReglages();
        InstalleReglagesParDefaut();
        Interaction::videReponses();
        QTemporaryDir dossier;
        Fenetre1 f;
        f.NewDoc();
        f.compte()->setFieldSoldeInit(FormatMontantCentimes(100000));
        const QString categorie = QStringLiteral("Depense obligatoire du mois de decembre");
        const QString montant = FormatMontantCentimes(1200);
        const QString pdf =
            imprimeListe(f,
                         {{QStringLiteral(" "), QStringLiteral("16/12/2026"), QStringLiteral("Cheque"),
                           QStringLiteral("Loyer"), categorie, montant, QString()},
                          {QStringLiteral(" "), QStringLiteral("17/12/2026"), QStringLiteral("Cheque"),
                           QStringLiteral("Remise"), categorie, QString(), montant}},
                         dossier.path());
        if (qEnvironmentVariableIsSet("TRESORIA_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TRESORIA_PDF"));

        const LecturePdf lu = litPdf(pdf);
        QVERIFY2(lu.superposes.isEmpty(), qPrintable(lu.superposes));
        // The date on the page's first line, in the rows' form.
        const QList<MotPdf> textes = textesDuPdf(lu.mots, 5.7);
        QVERIFY(!textes.isEmpty());
        QCOMPARE(textes.first().texte, QStringLiteral("14/12/2026"));
        QVERIFY(lu.textes.contains(QStringLiteral("16/12/2026")));
        // Each row's category, as printed: the same cut on both rows.
        QStringList coupes;
        for (const MotPdf &t : textes)
            if (t.texte.startsWith(QStringLiteral("Depense")))
                coupes << t.texte;
        QCOMPARE(coupes.size(), 2);
        QCOMPARE(coupes.at(1), coupes.at(0));
        const QString coupe = coupes.at(0);
        QVERIFY2(coupe.endsWith(QChar(0x2026)) && categorie.startsWith(coupe.chopped(1).trimmed()),
                 qPrintable(coupe));
        QVERIFY(lu.textes.contains(sansEspacesFines(montant)));
    }

    // The whole list of an account on A4, dates over several years, the
    // default natures and categories, 77-character libellés, amounts and
    // balances up to 9 999 999,99 either way, rows with a debit and a credit:
    // every date and every amount is found whole, no two texts stand over
    // each other, and a libellé or category is whole or the start of its
    // own ending with "…".
    void listeA4Entiere_data()
    {
        QTest::addColumn<bool>("paysage");
        QTest::newRow("portrait") << false;
        QTest::newRow("paysage") << true;
    }
    void listeA4Entiere()
    {
        QFETCH(bool, paysage);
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
            // A debit and a credit that cancel out leave the balances as they are.
            const bool lesDeux = i >= 4 && i % 7 == 3;
            const QString nature = i % 3 == 0 ? QStringLiteral("Virt. Auto") : gNatures.at(i % gNbNatures);
            QString libelle = QStringLiteral("Libelle %1 ").arg(i);
            if (i % 5 == 0)
                libelle = (libelle + QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(3)).left(77);
            lignes << QStringList{QStringLiteral(" "), d.toString(QStringLiteral("dd/MM/yyyy")), nature,
                                  libelle.trimmed(), gCategories.at((i / 2) % gNbCategories),
                                  debit || lesDeux ? m : QString(), debit && !lesDeux ? QString() : m};
        }
        const QString pdf =
            imprimeListe(f, lignes, dossier.path(), paysage ? QPageLayout::Landscape : QPageLayout::Portrait);
        const ModeleOperations &liste = f.compte()->ListOperation;
        QVERIFY(QFile::exists(pdf));
        if (qEnvironmentVariableIsSet("TRESORIA_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TRESORIA_PDF"));

        const LecturePdf lu = litPdf(pdf);
        QVERIFY(lu.mots.size() > 500);
        QVERIFY2(lu.superposes.isEmpty(), qPrintable(lu.superposes));
        const QSet<QString> &trouves = lu.textes;
        bool extremes[2] = {false, false};
        for (int r = 0; r < liste.nbLignes(); ++r)
            for (int c : {1, 5, 6, 7}) {
                const QString t = sansEspacesFines(liste.cellule(r, c));
                if (t.isEmpty())
                    continue;
                extremes[0] = extremes[0] || t == QStringLiteral("-9 999 999,99");
                extremes[1] = extremes[1] || t == QStringLiteral("9 999 999,99");
                QVERIFY2(trouves.contains(t), qPrintable(QStringLiteral("row %1 column %2: \"%3\" not whole")
                                                             .arg(r + 1).arg(c).arg(t)));
            }
        QVERIFY(extremes[0] && extremes[1]);
        QVERIFY(trouves.contains(QStringLiteral("Virt. Auto")));
        // Any libellé or category is whole, or the start of its own text
        // marked as cut. A printed text may run on into its neighbour's
        // across a space: each is looked for from a word's start.
        const auto imprime = [&](const QString &t) {
            return std::any_of(trouves.cbegin(), trouves.cend(), [&](const QString &d) {
                for (qsizetype debut = 0; debut >= 0 && debut < d.size();
                     debut = d.indexOf(QLatin1Char(' '), debut) < 0 ? -1 : d.indexOf(QLatin1Char(' '), debut) + 1) {
                    const QString suite = d.mid(debut);
                    if (suite == t || suite.startsWith(t + QLatin1Char(' ')))
                        return true;
                    const qsizetype marque = suite.indexOf(QChar(0x2026));
                    const QString coupe = suite.left(marque).trimmed();
                    if (marque >= 0 && coupe.size() >= qMin<qsizetype>(t.size(), 4) && t.startsWith(coupe))
                        return true;
                }
                return false;
            });
        };
        for (int r = 0; r < liste.nbLignes(); ++r)
            for (const QString &t : {liste.cellule(r, 3), liste.cellule(r, 4)})
                QVERIFY2(imprime(t), qPrintable(QStringLiteral("row %1: \"%2\"").arg(r + 1).arg(t)));
    }
};

QTEST_MAIN(TestImpression)
#include "test_impression.moc"
