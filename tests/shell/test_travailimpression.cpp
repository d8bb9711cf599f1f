// A print job as a whole: a PDF takes its name only when written whole, a
// job that fails says so, a cancelled one leaves nothing, the progress
// window counts the pages, and each print dialog starts on all pages.
#include <QApplication>
#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "disque.h"
#include "erreurs.h"
#include "mstockage.h"
#include "erreurwindow.h"
#include "installefenetres.h"
#include "horloge.h"
#include "impression.h"
#include "interaction.h"
#include "reglages.h"

using namespace Impression;

namespace {
const QByteArray kAncien = QByteArrayLiteral("%PDF-1.4 an earlier print, to be kept whole\n");

// `nb` numbered rows in a small table, one job on `imprimante`.
Fin imprimeLignes(QPrinter *imprimante, int nb, const std::function<void(Surface &)> &parPage = {})
{
    return ImprimeRapport(imprimante, QStringLiteral("Essai"), nullptr, [&](Surface &g) {
        const QList<int> l = LargeursColonnes(QStringLiteral("1*,30%"), 2, g.W());
        const auto entetes = [&] {
            EntetePage(g, QStringLiteral("Essai"));
            EnteteTableau(g, QStringLiteral("Nom\tMontant"), l);
        };
        g.setPagesAFaire(PagesDuTableau(g, 4, nb));
        entetes();
        for (int r = 1; r <= nb; ++r) {
            if (SautDePageSiBesoin(g, entetes) && parPage)
                parPage(g);
            if (g.arrete())
                break;
            LigneCellules(g, l, 2, CouleurLigne(r, true, false, false), 1, [r](int c) {
                return c == 0 ? QStringLiteral("ligne %1").arg(r) : QStringLiteral("%1,00").arg(r);
            });
        }
    });
}

void imprimanteVers(QPrinter &p, const QString &chemin)
{
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(chemin);
    p.setPageSize(QPageSize(QPageSize::A4));
}

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ecrit(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

QStringList fichiers(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System);
}
} // namespace

class TestTravailImpression : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Horloge::fixe(QDate(2026, 12, 14));
        InitialiseReglages();
        InstalleReglagesParDefaut();
        Interaction::installeBip([] {});
        // The PDF files written as the program writes them.
        installeImpression();
    }

    void init() { Interaction::videReponses(); }

    void cleanup()
    {
        setDelaiProgression(500);
        Interaction::videReponses();
        if (ErreurWindow::existe())
            ErreurWindow::instance()->hide();
    }

    // A job that ends well replaces the earlier file and leaves nothing else.
    void remplaceQuandFini()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("liste.pdf"));
        ecrit(chemin, kAncien);
        QPrinter p;
        imprimanteVers(p, chemin);
        QCOMPARE(imprimeLignes(&p, 200), Fin::Faite);
        const QByteArray pdf = contenu(chemin);
        QVERIFY(pdf.startsWith("%PDF") && pdf.trimmed().endsWith("%%EOF"));
        QCOMPARE(fichiers(dossier.path()), QStringList{QStringLiteral("liste.pdf")});
        QVERIFY(Interaction::erreursAffichees().isEmpty());
    }

    // A copy left beside the file by a job killed midway (where the system
    // has no unnamed files) goes at the next print of that name; a person's
    // own file beside it stays.
    void resteDUnTravailTue()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("liste.pdf"));
        const QString reste = dossier.filePath(Disque::nomDeCopie(QStringLiteral("liste.pdf")));
        ecrit(reste, "%PDF-1.4 cut short");
        ecrit(chemin + QStringLiteral(".ancien"), kAncien);
        {
            QFile r(reste);
            QVERIFY(r.open(QIODevice::ReadWrite));
            QVERIFY(r.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        QPrinter p;
        imprimanteVers(p, chemin);
        QCOMPARE(imprimeLignes(&p, 20), Fin::Faite);
        QCOMPARE(fichiers(dossier.path()), (QStringList{QStringLiteral("liste.pdf"), QStringLiteral("liste.pdf.ancien")}));
        QVERIFY(contenu(chemin).trimmed().endsWith("%%EOF"));
    }

    // "Niveaux de gris" in the print dialog: every colour on paper is its
    // grey; in colour the bands keep theirs.
    void niveauxDeGris_data()
    {
        QTest::addColumn<bool>("gris");
        QTest::newRow("couleur") << false;
        QTest::newRow("niveaux de gris") << true;
    }
    void niveauxDeGris()
    {
        QFETCH(bool, gris);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm is not installed");
        const quint32 debit = gCouleurDebit, credit = gCouleurCredit;
        gCouleurDebit = 0xFF6060;
        gCouleurCredit = 0x60FF60;
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("gris.pdf"));
        QPrinter p;
        imprimanteVers(p, chemin);
        p.setColorMode(gris ? QPrinter::GrayScale : QPrinter::Color);
        const Fin fin = ImprimeRapport(&p, QStringLiteral("Essai"), nullptr, [](Surface &g) {
            const QList<int> l = LargeursColonnes(QStringLiteral("1*,30%"), 2, g.W());
            EntetePage(g, QStringLiteral("Essai"));
            for (int r = 1; r <= 6; ++r)
                LigneCellules(g, l, 2, CouleurLigne(r, r % 2 == 1, r % 2 == 0, false), 1,
                              [](int c) { return c == 0 ? QStringLiteral("ligne") : QStringLiteral("1,00"); });
            g.setCouleur(0x2060C0);
            g.polygone(QPolygon({QPoint(100, 200), QPoint(200, 200), QPoint(150, 260)}), true);
        });
        gCouleurDebit = debit;
        gCouleurCredit = credit;
        QCOMPARE(fin, Fin::Faite);
        QProcess rendu;
        rendu.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-png"),
                                                 QStringLiteral("-singlefile"), chemin, dossier.filePath(QStringLiteral("p"))});
        QVERIFY(rendu.waitForFinished(30000));
        const QImage page(dossier.filePath(QStringLiteral("p.png")));
        QVERIFY(!page.isNull());
        int colores = 0, teintes = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QRgb c = page.pixel(x, y);
                const int ecart = qMax(qMax(qRed(c), qGreen(c)), qBlue(c)) - qMin(qMin(qRed(c), qGreen(c)), qBlue(c));
                colores += ecart > 24 ? 1 : 0;
                teintes += qGray(c) < 250 ? 1 : 0;
            }
        QVERIFY(teintes > 500);
        if (gris)
            QCOMPARE(colores, 0);
        else
            QVERIFY(colores > 500);
    }

    // A file that cannot be made: the error names it and why (a name never
    // given has no file to name), nothing is created.
    void cheminImpossible_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("lectureSeule");
        QTest::addColumn<QString>("message");
        QTest::newRow("dossier absent")
            << "absent/liste.pdf" << false
            << mStockage::EcritureImpossible().arg("liste.pdf", mStockage::RaisonDossierIntrouvable());
        QTest::newRow("dossier en lecture seule")
            << "liste.pdf" << true << mStockage::EcritureImpossible().arg("liste.pdf", mStockage::RaisonAccesRefuse());
        QTest::newRow("nom vide") << "" << false << Erreurs::erreur11();
    }
    void cheminImpossible()
    {
        QFETCH(QString, nom);
        QFETCH(bool, lectureSeule);
        QFETCH(QString, message);
        if (lectureSeule && geteuid() == 0)
            QSKIP("root writes in any folder");
        QTemporaryDir dossier;
        const QString chemin = nom.isEmpty() ? QString() : dossier.filePath(nom);
        if (lectureSeule) {
            ecrit(chemin, kAncien);
            QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::ExeOwner);
        }
        QPrinter p;
        imprimanteVers(p, chemin);
        QCOMPARE(imprimeLignes(&p, 10), Fin::Echouee);
        QCOMPARE(Interaction::erreursAffichees(), QStringList{message});
        QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (lectureSeule) {
            QCOMPARE(contenu(chemin), kAncien);
            QCOMPARE(fichiers(dossier.path()), QStringList{QStringLiteral("liste.pdf")});
        } else {
            QVERIFY(fichiers(dossier.path()).isEmpty());
        }
    }

    // A disk that fills up during the job: the error names the file and
    // why, and the earlier file stays whole. The job runs in a child process
    // whose files may not grow past 4 KiB.
    void disquePlein()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("liste.pdf"));
        ecrit(chemin, kAncien);
        QProcess enfant;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TRESORIA_PDF_ENFANT"), chemin);
        enfant.setProcessEnvironment(env);
        enfant.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limite{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limite);
        });
        enfant.start(QCoreApplication::applicationFilePath(), {QStringLiteral("enfantDisquePlein")});
        QVERIFY(enfant.waitForFinished(120000));
        const QString sortie = QString::fromUtf8(enfant.readAllStandardOutput() + enfant.readAllStandardError());
        QVERIFY2(enfant.exitCode() == 0, qPrintable(sortie));
        QVERIFY2(sortie.contains(QStringLiteral("MESSAGE")), qPrintable(sortie));
        QCOMPARE(contenu(chemin), kAncien);
        QCOMPARE(fichiers(dossier.path()), QStringList{QStringLiteral("liste.pdf")});
    }
    // The child's side of disquePlein.
    void enfantDisquePlein()
    {
        const QString chemin = qEnvironmentVariable("TRESORIA_PDF_ENFANT");
        if (chemin.isEmpty())
            QSKIP("run by disquePlein only");
        QPrinter p;
        imprimanteVers(p, chemin);
        QCOMPARE(imprimeLignes(&p, 400), Fin::Echouee);
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{mStockage::EcritureImpossible().arg("liste.pdf", mStockage::RaisonFichierTropGrand())});
        qInfo("MESSAGE");
    }

    // "Annuler" in the progress window stops the job: no file, the earlier
    // one whole, no error. The window counts the pages to print.
    void annulation()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("liste.pdf"));
        ecrit(chemin, kAncien);
        setDelaiProgression(0);
        QPrinter p;
        imprimanteVers(p, chemin);
        int maximum = -1, valeur = -1, pages = 0;
        bool continue3 = false;
        const Fin fin = imprimeLignes(&p, 400, [&](Surface &g) {
            pages = PagesDuTableau(g, 4, 400);
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible() && g.page == 2) {
                    maximum = d->maximum();
                    valeur = d->value();
                }
            // Cancelled at the next page.
            if (g.page == 3 && !continue3) {
                continue3 = true;
                Interaction::pousseReponse(QStringLiteral("Annuler"));
            }
        });
        QCOMPARE(fin, Fin::Annulee);
        QVERIFY(pages >= 4);
        QCOMPARE(maximum, pages);
        QCOMPARE(valeur, 1);    // page 2 being laid out: one page done
        QCOMPARE(Interaction::questionsPosees(), QStringList{QStringLiteral("Progression")});
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QCOMPARE(contenu(chemin), kAncien);
        QCOMPARE(fichiers(dossier.path()), QStringList{QStringLiteral("liste.pdf")});

        // Without an earlier file, nothing at all.
        QFile::remove(chemin);
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        QCOMPARE(imprimeLignes(&p, 400), Fin::Annulee);
        QVERIFY(fichiers(dossier.path()).isEmpty());
    }

    // The pages a table takes, as the page-break rule lays them out.
    void pagesDuTableau()
    {
        QTemporaryDir dossier;
        QPrinter p;
        imprimanteVers(p, dossier.filePath(QStringLiteral("t.pdf")));
        for (int nb : {0, 1, 50, 51, 52, 300}) {
            int pages = 0, prevues = 0;
            ImprimeRapport(&p, QString(), nullptr, [&](Surface &g) {
                prevues = PagesDuTableau(g, 4, nb);
                EntetePage(g, QString());
                g.ligne = 4;
                for (int r = 0; r < nb; ++r) {
                    SautDePageSiBesoin(g, [&] { g.ligne = 4; });
                    g.ligne += 1;
                }
                pages = g.page;
            });
            QCOMPARE(prevues, pages);
        }
    }

    // The dialog opens on all pages, whatever range the last print chose.
    void dialogueSurToutesLesPages()
    {
        QPrinter p;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QDir::temp().filePath(QStringLiteral("jamais.pdf")));
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(2, 3);
        QAbstractPrintDialog::PrintRange vue = QAbstractPrintDialog::PageRange;
        bool vu = false;
        QTimer::singleShot(0, [&] {
            if (auto *d = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
                vu = true;
                vue = d->printRange();
                d->reject();
            }
        });
        QVERIFY(!DemandeImpression(&p));
        QVERIFY(vu);
        QCOMPARE(vue, QAbstractPrintDialog::AllPages);
        QCOMPARE(p.fromPage(), 0);
    }
};

QTEST_MAIN(TestTravailImpression)
#include "test_travailimpression.moc"
