// The printed category detail and statistics report: every figure whole on
// A4 portrait, clear of its neighbours; the detail's bands (debit, credit,
// the stripe of every second row) or none at all when colours are not
// printed; a file that cannot be written reported, the earlier one kept.
#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "compte.h"
#include "erreurs.h"
#include "mstockage.h"
#include "erreurwindow.h"
#include "detailstat.h"
#include "fenetre1.h"
#include "horloge.h"
#include "impression.h"
#include "installefenetres.h"
#include "interaction.h"
#include "mechange.h"
#include "pdf.h"
#include "reglages.h"
#include "tablestat.h"
#include "wstatresult.h"

namespace {
// Writes one operation into f's account. Day, month and year are unpadded numbers from the date,
// and an empty string stands for an absent debit or credit.
void ecrit(Fenetre1 *f, const QDate &d, const QString &marque, const QString &nature, const QString &categorie,
           const QString &debit, const QString &credit, const QString &libelle = QStringLiteral("Achat"))
{
    oLigne l;
    l.jour = QString::number(d.day());
    l.mois = QString::number(d.month());
    l.annee = QString::number(d.year());
    l.pointage = marque;
    l.nature = nature;
    l.description = libelle;
    l.code = categorie;
    l.debit = debit;
    l.credit = credit;
    f->compte()->EcritOperation(l);
}

// Sets the global statistics period from two dates, as unpadded numbers in start then end order.
void periode(const QDate &debut, const QDate &fin)
{
    gStatJourDebut = QString::number(debut.day());
    gStatMoisDebut = QString::number(debut.month());
    gStatAnneeDebut = QString::number(debut.year());
    gStatJourFin = QString::number(fin.day());
    gStatMoisFin = QString::number(fin.month());
    gStatAnneeFin = QString::number(fin.year());
}
} // namespace

// Fills an account, opens the category detail or the statistics window, prints it to PDF and reads
// the PDF back with pdftotext or pdftoppm. A test is skipped when the tool it needs is not
// installed.
class TestImpressionDetail : public QObject
{
    Q_OBJECT
    QPointer<Fenetre1> f;
    QTemporaryDir dossier;

    // Null until OuvreDetail opens a detail; cleanup deletes it.
    DetailStat *d() const { return DetailStat::existant(); }

    // The open detail printed to `pdf`, A4 portrait at 72 dpi with 20-point
    // margins; `th` gets the height of a printed line there.
    bool imprimeSurA4(const QString &pdf, int *th) const
    {
        const QMarginsF marges(20, 20, 20, 20);
        {
            // A throwaway writer with the same layout measures the printed line height. Its scope
            // ends so that it and its surface are gone before the real printout starts.
            QPdfWriter mesure(dossier.filePath(QStringLiteral("mesure.pdf")));
            mesure.setResolution(72);
            mesure.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, marges));
            Impression::Surface g(&mesure);
            *th = g.TH();
        }
        // At 72 dpi a device unit is one point, so the margins and line heights used by the
        // callers read directly in PDF coordinates.
        QPdfWriter w(pdf);
        w.setResolution(72);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, marges));
        if (!d()->imprimeSur(&w))
            return false;
        // Keeps a copy of the PDF for a person to look at, only when the variable is set.
        if (qEnvironmentVariableIsSet("TRESORIA_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TRESORIA_PDF") + QFileInfo(pdf).fileName());
        return true;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // Fixes today's date for the whole run, so that nothing dated from the clock varies
        // between runs.
        Horloge::fixe(QDate(2026, 12, 14));
        installeFenetreDetail();
        installeImpression();
        // Beeps become a no-op.
        Interaction::installeBip([] {});
    }

    void init()
    {
        // Settings are rebuilt before each test, so colours set by one test do not carry into the
        // next.
        InitialiseReglages();
        // The two category names and three nature names, each with its matching count.
        gCategories = QStringList{"Alimentation", "Loisirs"};
        gNbCategories = 2;
        gNatures = QStringList{"Cheque", "Carte", "Virt. Auto"};
        gNbNatures = 3;
        Interaction::videReponses();
        f = new Fenetre1;
        // A new document, so the account starts with no operations.
        f->NewDoc();
        f->compte()->TriListOperation = 1;
    }

    void cleanup()
    {
        // Both windows are deleted so existant() is null in the next test; the error window is
        // only hidden.
        delete DetailStat::existant();
        delete WStatResult::existant();
        if (ErreurWindow::existe())
            ErreurWindow::instance()->hide();
        if (f) {
            f->compte()->bmodif = false;
            delete f;
        }
        // Drops any queued reply a test left unused.
        Interaction::videReponses();
    }

    // Twenty years of a category with amounts up to 9 999 999,99 and some
    // 77-character libellés: on A4 portrait every date, amount, balance and
    // both totals are found whole, "Virt. Auto" too, and no two texts stand
    // over each other.
    void figuresEntieres()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // Five amounts, used in turn through i % 5.
        const QStringList montants{QStringLiteral("9999999,99"), QStringLiteral("12,50"), QStringLiteral("765432,10"),
                                   QStringLiteral("1000000,00"), QStringLiteral("8888888,88")};
        gCouleurDebit = 0xFFDCDC;
        gCouleurCredit = 0xDCFFDC;
        gCouleurPaires = 0xF0F0F0;
        const QDate debut(2005, 1, 1);
        // 120 operations, 61 days apart from 1 January 2005; the last is 7 259 days on, late 2024,
        // inside the period. Even i is a debit and odd i a credit. Every third libellé is padded
        // to 77 characters with 'w', and every fourth nature is "Virt. Auto".
        for (int i = 0; i < 120; ++i) {
            const QString m = montants.at(i % montants.size());
            const bool debit = i % 2 == 0;
            const QString libelle = i % 3 == 0 ? QStringLiteral("Achat %1 ").arg(i).leftJustified(77, QLatin1Char('w'))
                                               : QStringLiteral("Achat");
            ecrit(f, debut.addDays(i * 61), QStringLiteral(" "),
                  i % 4 == 0 ? QStringLiteral("Virt. Auto") : QStringLiteral("Carte"), QStringLiteral("Alimentation"),
                  debit ? m : QString(), debit ? QString() : m, libelle);
        }
        f->compte()->bmodif = false;
        periode(debut, QDate(2025, 12, 31));
        OuvreDetail(f, 1, f->compte()->ListOperation.nbLignes(), QStringLiteral("Alimentation"));
        ModeleDetail *m = d()->lignes();
        // 120 operations plus two further rows; the bandes test names these as a separator and a
        // total.
        QCOMPARE(m->nbLignes(), 122);

        const QString pdf = dossier.filePath(QStringLiteral("detail.pdf"));
        // The detail's own printer, switched to a PDF file on A4 portrait.
        QPrinter *p = d()->PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(QPageLayout::Portrait);
        // Queues the reply "Imprimer" that the print dialog takes.
        Interaction::pousseReponse(QStringLiteral("Imprimer"));
        d()->Print();
        if (qEnvironmentVariableIsSet("TRESORIA_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TRESORIA_PDF"));
        const LecturePdf lu = litPdf(pdf);
        // More than 300 words were read. Neither the overlap report nor the report of shortened
        // texts holds anything.
        QVERIFY(lu.mots.size() > 300);
        QVERIFY2(lu.superposes.isEmpty(), qPrintable(lu.superposes));
        QVERIFY2(lu.ellipse.isEmpty(), qPrintable(lu.ellipse));
        const QSet<QString> &trouves = lu.textes;
        int longs = 0;
        for (int r = 0; r < m->nbLignes(); ++r)
            for (int c : {1, 2, 4, 5, 6}) {
                const QString t = sansEspacesFines(m->cellule(r, c)).trimmed();
                if (t.isEmpty() || t.startsWith(QChar(0x2022)))
                    continue;
                if (t.size() >= 13)
                    ++longs;
                QVERIFY2(trouves.contains(t), qPrintable(QStringLiteral("row %1 column %2: \"%3\" not whole")
                                                             .arg(r + 1).arg(c).arg(t)));
            }
        // More than 20 of the checked texts are 13 characters or longer, so the long figures were
        // really among those compared.
        QVERIFY(longs > 20);
    }

    // Sums of a category over 20 years reach 100 000 000: on A4 portrait
    // the category table's sums, both tabs, are found whole and clear.
    void statistiquesEntieres()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        gCouleurDebit = 0xFFDCDC;
        gCouleurCredit = 0xDCFFDC;
        gCouleurPaires = 0xF0F0F0;
        const QDate debut(2005, 1, 1);
        // Forty operations, 180 days apart, alternating Alimentation (even i) and Loisirs (odd i).
        // When i % 4 == 3 the operation is a 9 999 999,99 credit, otherwise a 4 999 999,99 debit.
        // So Alimentation, always a debit, sums 20 × 4 999 999,99 = 99 999 999,80, and Loisirs has
        // 10 credits totalling 99 999 999,90.
        for (int i = 0; i < 40; ++i)
            ecrit(f, debut.addDays(i * 180), QStringLiteral(" "), QStringLiteral("Carte"),
                  i % 2 ? QStringLiteral("Loisirs") : QStringLiteral("Alimentation"),
                  i % 4 == 3 ? QString() : QStringLiteral("4999999,99"),
                  i % 4 == 3 ? QStringLiteral("9999999,99") : QString());
        f->compte()->bmodif = false;
        periode(debut, QDate(2025, 12, 31));
        WStatResult *w = WStatResult::instance();
        w->Get(f);
        // Tab 0 is the category table and tab 1 the nature table; each is printed to its own PDF.
        for (int onglet : {0, 1}) {
            w->TabPanel2()->setCurrentIndex(onglet);
            const TableStat *t = onglet == 0 ? w->tableCategories() : w->tableNatures();
            const QString pdf = dossier.filePath(QStringLiteral("stat%1.pdf").arg(onglet));
            QPrinter p(QPrinter::HighResolution);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            p.setPageSize(QPageSize(QPageSize::A4));
            Interaction::pousseReponse(QStringLiteral("Imprimer"));
            w->Print(&p);
            if (qEnvironmentVariableIsSet("TRESORIA_PDF"))
                QFile::copy(pdf, qEnvironmentVariable("TRESORIA_PDF") + QString::number(onglet));
            const LecturePdf lu = litPdf(pdf);
            QVERIFY2(lu.superposes.isEmpty(), qPrintable(lu.superposes));
            const QSet<QString> &trouves = lu.textes;
            int grands = 0;
            for (int r = 0; r < t->nbLignes(); ++r)
                for (int c = 1; c < t->columnCount(); ++c) {
                    const QString s = sansEspacesFines(t->cellule(r, c)).trimmed();
                    if (s.isEmpty())
                        continue;
                    grands += s.size() >= 14 ? 1 : 0;
                    QVERIFY2(trouves.contains(s), qPrintable(QStringLiteral("tab %1 row %2 column %3: \"%4\" not whole")
                                                                 .arg(onglet).arg(r + 1).arg(c).arg(s)));
                }
            // At least one checked sum has 14 or more characters, so the largest figures were
            // among those compared.
            QVERIFY(grands > 0);
        }
    }

    // The detail and the statistics report to a file that cannot be made
    // show the file error, and leave nothing behind; onto the file of the
    // account they come from they are refused with the export's message,
    // and the file stays as it was.
    void sortieRefusee_data()
    {
        // detail picks the printed window; surLeCompte sends the output onto the account's own
        // file rather than into a folder that does not exist.
        QTest::addColumn<bool>("detail");
        QTest::addColumn<bool>("surLeCompte");
        QTest::newRow("detail, dossier absent") << true << false;
        QTest::newRow("statistiques, dossier absent") << false << false;
        QTest::newRow("detail, sur le compte") << true << true;
        QTest::newRow("statistiques, sur le compte") << false << true;
    }
    void sortieRefusee()
    {
        QFETCH(bool, detail);
        QFETCH(bool, surLeCompte);
        ecrit(f, QDate(2006, 3, 1), QStringLiteral(" "), QStringLiteral("Carte"), QStringLiteral("Alimentation"),
              QStringLiteral("534,00"), QString());
        const QString compte = dossier.filePath(QStringLiteral("compte.tra"));
        // The account is saved first and its bytes kept, to compare after the refused printout.
        QVERIFY(f->SaveOperation(compte, 1, 1));
        f->myFile = compte;
        f->compte()->bmodif = false;
        QFile lu(compte);
        QVERIFY(lu.open(QIODevice::ReadOnly));
        const QByteArray avant = lu.readAll();
        lu.close();
        periode(QDate(2006, 3, 1), QDate(2006, 3, 31));
        // "absent" is never created, so the PDF cannot be written there.
        const QString pdf = surLeCompte ? compte : dossier.filePath(QStringLiteral("absent/sortie.pdf"));
        Interaction::pousseReponse(QStringLiteral("Imprimer"));
        if (detail) {
            OuvreDetail(f, 1, 1, QStringLiteral("Alimentation"));
            QPrinter *p = d()->PageSetup();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(pdf);
            d()->Print();
        } else {
            WStatResult *w = WStatResult::instance();
            w->Get(f);
            QPrinter p(QPrinter::HighResolution);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            w->Print(&p);
        }
        // On the account file the export's message names compte.tra. Otherwise the write error
        // names sortie.pdf, with the missing-folder reason.
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{surLeCompte ? mEchange::ImpressionSurCompteOuvert().arg(QStringLiteral("compte.tra"))
                                         : mStockage::EcritureImpossible().arg(QStringLiteral("sortie.pdf"),
                                                                               mStockage::RaisonDossierIntrouvable())});
        // The missing folder was not created by the attempt.
        QVERIFY(!QFileInfo::exists(dossier.filePath(QStringLiteral("absent"))));
        QVERIFY(lu.open(QIODevice::ReadOnly));
        // The account file is byte for byte as it was before.
        QCOMPARE(lu.readAll(), avant);
    }

    // No rule of the detail's printout crosses a text or touches it: a
    // libellé running on over an empty amount cell goes over no rule, and
    // figures stand clear of the rule at their right.
    void reglesHorsDesTextes()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftoppm or pdftotext is not installed");
        // Every band is white, so only rules and text are dark on the page.
        gCouleurDebit = gCouleurCredit = gCouleurPaires = Impression::kBlanc;
        // Capitals and figures only: no letter reaches below the line, where
        // a rule is looked for.
        ecrit(f, QDate(2006, 3, 2), QStringLiteral(" "), QStringLiteral("Carte"), QStringLiteral("Alimentation"),
              QString(), QStringLiteral("1234,56"),
              QStringLiteral("LEFEBVRE ET FILS TRAVAUX DE TOITURE ET DE ZINGUERIE DU NORD"));
        // The widest debit, to show that a figure stays clear of the rule at its right.
        ecrit(f, QDate(2006, 3, 9), QStringLiteral(" "), QStringLiteral("Carte"), QStringLiteral("Alimentation"),
              QStringLiteral("9999999,99"), QString(), QStringLiteral("ACHAT"));
        f->compte()->bmodif = false;
        periode(QDate(2006, 3, 1), QDate(2006, 3, 31));
        OuvreDetail(f, 1, 2, QStringLiteral("Alimentation"));
        const QString pdf = dossier.filePath(QStringLiteral("regles.pdf"));
        int th = 0;
        QVERIFY(imprimeSurA4(pdf, &th));
        // Rendered at 288 dpi, four pixels per point, so a thin rule is several pixels wide.
        constexpr int kEchelle = 4; // pixels per point
        QProcess rendu;
        rendu.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(72 * kEchelle), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), pdf, dossier.filePath(QStringLiteral("r"))});
        QVERIFY(rendu.waitForFinished(30000));
        const QImage page(dossier.filePath(QStringLiteral("r.png")));
        QVERIFY(!page.isNull());
        const auto sombre = [&](double x, double y) {
            // Takes a position in points and reads the pixel there; a gray level below 140 counts
            // as dark.
            return qGray(page.pixel(int(x * kEchelle), int(y * kEchelle))) < 140;
        };
        // The words of the rows, under the boxed headings.
        const double sousLesEntetes = 20 + 3 * th + 2;
        int vus = 0;
        for (const MotPdf &m : motsDuPdf(pdf)) {
            if (m.page != 1 || m.yMin < sousLesEntetes)
                continue;
            ++vus;
            // A rule is dark from the top of the line to below the
            // baseline; no letter here is.
            for (double x = m.xMin - 1; x <= m.xMax + 1; x += 1.0 / kEchelle)
                QVERIFY2(!(sombre(x, m.yMin + 2) && sombre(x, (m.yMin + m.yMax) / 2) && sombre(x, m.yMax - 1.5)),
                         qPrintable(QStringLiteral("a rule at %1 through or against \"%2\" (%3-%4)")
                                        .arg(x).arg(m.texte).arg(m.xMin).arg(m.xMax)));
        }
        // More than 10 row words were checked.
        QVERIFY(vus > 10);
    }

    // The band of each row: the debit or credit colour, the stripe mixed
    // into the second, fourth... row, white where a row has both or neither;
    // every band white when colours are not printed.
    void bandes_data()
    {
        QTest::addColumn<bool>("sansCouleurs");
        QTest::addColumn<QList<quint32>>("attendues");
        // Rows: debit, credit, both, credit, separator, total (both).
        QTest::newRow("couleurs") << false
                                  << QList<quint32>{0xFF8080, 0x41C041, 0xFFFFFF, 0x41C041, 0xFFFFFF, 0xC0C0C0};
        // Six whites when colours are not printed.
        QTest::newRow("sans couleurs") << true << QList<quint32>(6, 0xFFFFFF);
    }
    void bandes()
    {
        QFETCH(bool, sansCouleurs);
        QFETCH(QList<quint32>, attendues);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        gCouleurDebit = 0xFF8080;
        gCouleurCredit = 0x80FF80;
        gCouleurPaires = 0xC0C0C0;
        gNePasImprimerCouleurs = sansCouleurs;
        // Four operations: a debit, a credit marked "X", one with both amounts and a credit, all
        // in March 2006.
        ecrit(f, QDate(2006, 3, 1), QStringLiteral(" "), QStringLiteral("Carte"), QStringLiteral("Alimentation"),
              QStringLiteral("534,00"), QString());
        ecrit(f, QDate(2006, 3, 5), QStringLiteral("X"), QStringLiteral("Carte"), QStringLiteral("Alimentation"),
              QString(), QStringLiteral("34,00"));
        ecrit(f, QDate(2006, 3, 25), QStringLiteral(" "), QStringLiteral("Carte"), QStringLiteral("Alimentation"),
              QStringLiteral("10,00"), QStringLiteral("10,00"));
        ecrit(f, QDate(2006, 3, 31), QStringLiteral(" "), QStringLiteral("Carte"), QStringLiteral("Alimentation"),
              QString(), QStringLiteral("500,00"));
        f->compte()->bmodif = false;
        periode(QDate(2006, 3, 1), QDate(2006, 3, 31));
        OuvreDetail(f, 1, 4, QStringLiteral("Alimentation"));
        // The four operations plus the separator and total rows.
        QCOMPARE(d()->lignes()->nbLignes(), 6);

        const QString pdf = dossier.filePath(QStringLiteral("bandes.pdf"));
        int th = 0;
        QVERIFY(imprimeSurA4(pdf, &th));
        QProcess rendu;
        // At 72 dpi one pixel is one point, so pixel positions follow the printout's point
        // coordinates.
        rendu.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), pdf, dossier.filePath(QStringLiteral("b"))});
        QVERIFY(rendu.waitForFinished(30000));
        const QImage page(dossier.filePath(QStringLiteral("b.png")));
        QVERIFY(!page.isNull());
        // Rows stand on lines 4 to 9; the band's middle, just inside the
        // tick column, left of its text.
        const int x = 20 + 15 + 2;
        for (int r = 0; r < 6; ++r) {
            const int ligne = 4 + r;
            const int y = 20 + (ligne - 1) * th + 4 + th / 2;
            const QRgb vu = page.pixel(x, y);
            const quint32 attendu = attendues.at(r);
            // Each channel may differ from the expected value by at most 6.
            const bool proche = qAbs(qRed(vu) - int(attendu >> 16)) <= 6
                                && qAbs(qGreen(vu) - int((attendu >> 8) & 0xFF)) <= 6
                                && qAbs(qBlue(vu) - int(attendu & 0xFF)) <= 6;
            QVERIFY2(proche, qPrintable(QStringLiteral("row %1: %2, expected %3")
                                            .arg(r + 1)
                                            .arg(vu & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                            .arg(attendu, 6, 16, QLatin1Char('0'))));
        }
        // Put back to printing colours.
        gNePasImprimerCouleurs = false;
    }
};

QTEST_MAIN(TestImpressionDetail)
#include "test_impressiondetail.moc"
