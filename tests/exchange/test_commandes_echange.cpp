// The account window's import, export and print commands, steered through
// Interaction; printing goes to PDF and is read back with pdftotext.
#include <QFile>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextLayout>
#include <QLocale>
#include <QMap>
#include <QStringDecoder>
#include <QPrinter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>

#include <cstdio>
#include <optional>

#include <grp.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "../storage/limitetaille.h"

#include "commandesechange.h"
#include "pdf.h"
#include "compte.h"
#include "echange.h"
#include "erreurs.h"
#include "erreurwindow.h"
#include "dialoguefichier.h"
#include "dialogueimpression.h"
#include "disque.h"
#include "fenetre1.h"
#include "horloge.h"
#include "impression.h"
#include "impressionliste.h"
#include "installefenetres.h"
#include "lignes.h"
#include "interaction.h"
#include "mechange.h"
#include "mfenetre1.h"
#include "mstockage.h"
#include "modeles.h"
#include "montage.h"
#include "montant.h"
#include "routines.h"
#include "prefs.h"
#include "reglages.h"
#include "stockage.h"

namespace {
class Silence : public Interaction::LecteurSon {
public:
    void joue(const QString &) override {}
};

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The settings file of this test's home, written (whatever it held), and a
// link to it as `lien`.
QString reglagesEtLien(const QString &lien)
{
    const QString reglages = Prefs::cheminConfiguration();
    QDir().mkpath(QFileInfo(reglages).path());
    QFile r(reglages);
    if (r.open(QIODevice::WriteOnly))
        r.write("310\n1\n");
    r.close();
    QFile::link(reglages, lien);
    return reglages;
}

// A folder every user may write in, with the sticky bit (as /tmp), where
// another user's file `nom` lies, open to all; and the file a link put in
// its place leads to: the system's, root's (0644), or, where the program
// runs as a user (nobody, for the test's writes), another of his accounts
// in his private folder (0700). `mien`: a file of the user's own. Where
// the test is not run by root there is no other user.
struct Lieu
{
    Lieu(bool utilisateur, const QString &fin)
        : racine(::geteuid() == 0), utilisateur(utilisateur && racine ? 65534 : ::geteuid()),
          autre(racine ? 65533 : ::geteuid())
    {
        ok = d.isValid() && ::chmod(QFile::encodeName(d.path()).constData(), 0755) == 0
             && QDir(d.path()).mkdir(QStringLiteral("partage")) && QDir(d.path()).mkdir(QStringLiteral("prive"));
        partage = d.filePath(QStringLiteral("partage"));
        const QString prive = d.filePath(QStringLiteral("prive"));
        ok = ok && ::chmod(QFile::encodeName(partage).constData(), 01777) == 0
             && ::chmod(QFile::encodeName(prive).constData(), 0700) == 0 && donne(prive, this->utilisateur, 0700);
        nom = partage + QStringLiteral("/y.") + fin;
        cible = utilisateur ? prive + QStringLiteral("/comptes.tra") : d.filePath(QStringLiteral("systeme.conf"));
        avant = utilisateur ? QByteArray("300 opérations\n") : QByteArray("réglages du système\n");
        mien = (utilisateur ? prive : d.path()) + QStringLiteral("/mien.") + fin;
        ok = ok && ecris(nom, "Le fichier d'un autre\n", autre, 0666)
             && ecris(cible, avant, utilisateur ? this->utilisateur : 0, utilisateur ? 0600 : 0644)
             && ecris(mien, "Le mien\n", this->utilisateur, 0600);
    }

    // The user's own link to his own file, in the other's file's place.
    bool lienChoisi()
    {
        const QByteArray n = QFile::encodeName(nom);
        return ::unlink(n.constData()) == 0 && ::symlink(QFile::encodeName(mien).constData(), n.constData()) == 0
               && (!racine || ::lchown(n.constData(), utilisateur, utilisateur) == 0);
    }

    // The other user's process puts a link to `vers` in the name's place,
    // in one step.
    bool lienMis(const QString &vers) const
    {
        const QByteArray v = QFile::encodeName(vers), n = QFile::encodeName(nom),
                         l = QFile::encodeName(partage + QStringLiteral("/.l"));
        const uid_t u = autre;
        const bool root = racine;
        const pid_t enfant = ::fork();
        if (enfant == 0) {
            if (root && (::setgroups(0, nullptr) != 0 || ::setgid(u) != 0 || ::setuid(u) != 0))
                ::_exit(126);
            ::_exit(::symlink(v.constData(), l.constData()) == 0 && ::rename(l.constData(), n.constData()) == 0 ? 0 : 1);
        }
        int statut = 0;
        return enfant > 0 && ::waitpid(enfant, &statut, 0) == enfant && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
    }

    // What runs meanwhile runs with the user's rights (on this thread).
    template<typename F>
    void enUtilisateur(F &&f) const
    {
        if (racine) {
            ::setfsgid(utilisateur);
            ::setfsuid(utilisateur);
        }
        f();
        if (racine) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
    }

    // The name, still the link to `vers`, and nothing else beside it.
    bool seulLeLienVers(const QString &vers) const
    {
        return QFileInfo(nom).isSymLink() && QFileInfo(nom).symLinkTarget() == vers
               && QDir(partage).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                      == QStringList{QFileInfo(nom).fileName()};
    }

    QTemporaryDir d;
    const bool racine;
    const uid_t utilisateur;
    const uid_t autre;
    bool ok = false;
    QString partage, nom, cible, mien;
    QByteArray avant;

private:
    bool donne(const QString &chemin, uid_t u, mode_t mode) const
    {
        const QByteArray n = QFile::encodeName(chemin);
        return (!racine || ::chown(n.constData(), u, u) == 0) && ::chmod(n.constData(), mode) == 0;
    }
    bool ecris(const QString &chemin, const QByteArray &octets, uid_t u, mode_t mode) const
    {
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size() && (f.close(), donne(chemin, u, mode));
    }
};
} // namespace

class TestCommandesEchange : public QObject
{
    Q_OBJECT
    Silence silence;
    QTemporaryDir dossier;
    QString questionRemplacement_;
    Fenetre1 *f = nullptr;

    Compte *c() const { return f->compte(); }
    QString chemin(const QString &nom) const { return dossier.filePath(nom); }

    // n operations on consecutive days of 2024, debit on odd rows, credit on
    // even ones, the third ticked "x"; libellés "Libelle1", "Libelle2"...
    void remplit(int n)
    {
        ModeleOperations &l = c()->ListOperation;
        QList<QStringList> lignes;
        for (int i = 1; i <= n; ++i) {
            const QDate d = QDate(2024, 1, 1).addDays(i - 1);
            const QString montant = QStringLiteral("%1,00").arg(i);
            lignes << QStringList{i == 3 ? "x" : " ", d.toString("dd/MM/yyyy"), "Carte",
                                  QStringLiteral("Libelle%1").arg(i), "Divers",
                                  i % 2 ? montant : QString(), i % 2 ? QString() : montant};
        }
        l.ajouteLignes(lignes);
        c()->TriListOperation = 1;
        c()->CalcSolde();
        c()->CalcSoldeBanque();
        c()->bmodif = false;
    }

    // "Importer..." answered with the file `nom`, written with `octets` first.
    void importe(const QString &nom, const QByteArray &octets)
    {
        const QString fichier = chemin(nom);
        QFile e(fichier);
        QVERIFY(e.open(QIODevice::WriteOnly));
        e.write(octets);
        e.close();
        Interaction::pousseReponse(fichier);
        f->_FileImport_Action();
    }

    // Prints through the command, as the button does, into a PDF.
    QStringList imprime(int premiere, int derniere, const QString &reponse = QStringLiteral("Imprimer"))
    {
        const QString pdf = chemin(QStringLiteral("liste.pdf"));
        QFile::remove(pdf);
        QPrinter *p = f->PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(QPageLayout::Portrait);
        Interaction::pousseReponse(reponse);
        f->Print(premiere, derniere);
        if (!QFile::exists(pdf))
            return {};
        if (qEnvironmentVariableIsSet("TRESORIA_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("TRESORIA_PDF"));
        return pagesPdf(pdf);
    }

    // Line pitch and page height of the window's printer, in points.
    QPair<int, int> metriques()
    {
        QPrinter p;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(chemin(QStringLiteral("mesure.pdf")));
        p.setPageSize(QPageSize(QPageSize::A4));
        Impression::Surface g(&p);
        return {g.TH(), g.H()};
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Horloge::fixe(QDate(2026, 12, 14));
        Interaction::installeLecteurSon(&silence);
        Interaction::installeBip([] {});
        installeEchange();
        installeImpression();
    }

    void init()
    {
        InitialiseReglages();
        InstalleReglagesParDefaut();
        Interaction::videReponses();
        f = new Fenetre1;
        f->NewDoc();
        c()->setFieldSoldeInit(QStringLiteral("1000,00"));
    }

    void cleanup()
    {
        Interaction::videReponses();
        c()->bmodif = false;
        delete f;
        if (ErreurWindow::existe())
            ErreurWindow::instance()->hide();
    }

    // ---- Export ----------------------------------------------------------------

    void exportListeVide()
    {
        Interaction::pousseReponse(chemin(QStringLiteral("vide.txt")));
        f->_FileExporter_Action();
        QVERIFY(Interaction::questionsPosees().isEmpty());
        QVERIFY(!QFile::exists(chemin(QStringLiteral("vide.txt"))));
    }

    void exportFormats_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QList<int>>("selection");
        QTest::addColumn<int>("lignes");   // lines written, -1: no file, -2: account file
        QTest::addColumn<bool>("erreur");
        QTest::newRow("txt, tout") << "a.txt" << QList<int>{} << 10 << false;
        QTest::newRow("csv en capitales") << "b.CSV" << QList<int>{} << 10 << false;
        QTest::newRow("une ligne choisie vaut la liste") << "c.txt" << QList<int>{4} << 10 << false;
        QTest::newRow("selection") << "d.csv" << QList<int>{1, 4, 8} << 3 << false;
        QTest::newRow("fichier de compte") << "e.Tra" << QList<int>{} << -2 << false;
        // A name reaching the export without one of its endings (the dialog
        // completes those it is given) is refused, the endings it writes said.
        QTest::newRow("fin inconnue") << "f.dat" << QList<int>{} << -1 << true;
        QTest::newRow("fin de document") << "xa.doc" << QList<int>{} << -1 << true;
        QTest::newRow("selection, fin de document") << "xa.DOC" << QList<int>{1, 4, 8} << -1 << true;
        QTest::newRow("une fin connue avant une autre") << "g.txt.doc" << QList<int>{} << -1 << true;
        QTest::newRow("sans fin") << "Sans titre" << QList<int>{} << -1 << true;
        QTest::newRow("point final") << "xa." << QList<int>{} << -1 << true;
        QTest::newRow("annule") << "" << QList<int>{} << -1 << false;
    }
    void exportFormats()
    {
        QFETCH(QString, nom);
        QFETCH(QList<int>, selection);
        QFETCH(int, lignes);
        QFETCH(bool, erreur);
        remplit(10);
        f->selectionneLignes(selection);
        const QString fichier = nom.isEmpty() ? QString() : chemin(nom);
        Interaction::pousseReponse(fichier);
        QVERIFY(!f->_FileExporter_Action());
        QCOMPARE(Interaction::questionsPosees().size(), 1);
        QCOMPARE(Interaction::erreursAffichees(),
                 erreur ? QStringList{mEchange::ExportFormatInconnu().arg(nom)} : QStringList{});
        QCOMPARE(f->windowTitle(), QStringLiteral("Sans titre"));
        if (lignes == -1) {
            QVERIFY(fichier.isEmpty() || !QFile::exists(fichier));
            return;
        }
        const QByteArray octets = contenu(fichier);
        if (lignes == -2) {
            QVERIFY(octets.contains("Libelle10"));
            QVERIFY(f->myFile.isEmpty());
            return;
        }
        QCOMPARE(octets.count('\n'), lignes);
        if (!selection.isEmpty() && lignes == 3) {
            QVERIFY(octets.contains("Libelle2") && octets.contains("Libelle5") && octets.contains("Libelle9"));
            QVERIFY(!octets.contains("Libelle3"));
            QCOMPARE(c()->ListOperation.cellule(2, 0), QStringLiteral("x")); // not written
        } else {
            QCOMPARE(c()->ListOperation.cellule(2, 0), QStringLiteral("X"));
        }
        QVERIFY(!c()->bmodif);
    }

    // An export or a print that cannot be written names the file and the
    // reason, and leaves the earlier file as it was: the disk fills up
    // (a file-size limit) while it is written, or the folder refuses the
    // file at once (mounted read-only for root, whom permission bits do
    // not stop; closed to writing for anyone else).
    void ecritureEchoue_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("lectureSeule");
        QTest::newRow("txt, disque plein") << "releve.txt" << false;
        QTest::newRow("csv, disque plein") << "releve.csv" << false;
        QTest::newRow("compte, disque plein") << "releve.tra" << false;
        QTest::newRow("impression, disque plein") << "releve.pdf" << false;
        QTest::newRow("txt, dossier en lecture seule") << "releve.txt" << true;
        QTest::newRow("compte, dossier en lecture seule") << "releve.tra" << true;
        QTest::newRow("impression, dossier en lecture seule") << "releve.pdf" << true;
    }
    void ecritureEchoue()
    {
        QFETCH(QString, nom);
        QFETCH(bool, lectureSeule);
        remplit(lectureSeule ? 3 : 300);
        QTemporaryDir d;
        const QString fichier = d.filePath(nom);
        QFile ancien(fichier);
        QVERIFY(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien\n");
        ancien.close();
        const QByteArray dossierLocal = QFile::encodeName(d.path());
        const auto rouvre = qScopeGuard([&] { ::chmod(dossierLocal.constData(), 0755); });
        MontageDeTest montage;
        QString raison = mStockage::RaisonFichierTropGrand();
        if (lectureSeule && ::geteuid() == 0) {
            if (!montage.monte(d.path(), d.path()))
                QSKIP(qPrintable(montage.refus()));
            QVERIFY(montage.lectureSeule(true));
            raison = mStockage::RaisonLectureSeule();
        } else if (lectureSeule) {
            QCOMPARE(::chmod(dossierLocal.constData(), 0555), 0);
            raison = mStockage::RaisonAccesRefuse();
        }
        {
            std::optional<LimiteTaille> plein;
            if (!lectureSeule)
                plein.emplace(20);
            if (nom.endsWith(QLatin1String(".pdf"))) {
                QPrinter *p = f->PageSetup();
                p->setOutputFormat(QPrinter::PdfFormat);
                p->setOutputFileName(fichier);
                Interaction::pousseReponse(QStringLiteral("Imprimer"));
                f->Print(1, 0);
            } else {
                Interaction::pousseReponse(fichier);
                f->_FileExporter_Action();
            }
        }
        QCOMPARE(contenu(fichier), QByteArray("ancien\n"));
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{QStringLiteral("Le fichier « %1 » n'a pu être enregistré (%2).").arg(nom, raison)});
        QVERIFY(montage.lectureSeule(false) || !montage.estMonte());
    }

    // No export may replace an open account's file, but for the whole list
    // written as an account over the window's own file, which is a save.
    void exportSurCompteOuvert_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("selection sur son fichier") << "a.tra" << true << true;
        QTest::newRow("selection par un lien") << "lien.tra" << true << true;
        QTest::newRow("liste sur son fichier") << "a.tra" << false << false;
        QTest::newRow("liste sur une autre fenetre") << "b.tra" << false << true;
        QTest::newRow("selection sur une autre fenetre") << "b.tra" << true << true;
        QTest::newRow("texte sur un compte nomme .txt") << "h.txt" << false << true;
        QTest::newRow("csv sur un compte par un lien") << "lien.csv" << true << true;
        QTest::newRow("selection ailleurs") << "c.tra" << true << false;
        QTest::newRow("texte sur les reglages") << "@reglages" << false << true;
        QTest::newRow("texte sur un lien vers les reglages") << "lienprefs.txt" << false << true;
        // A trailing "/" names the same file: the message names it too.
        QTest::newRow("selection sur une autre fenetre, /") << "b.tra/" << true << true;
        QTest::newRow("liste sur son fichier, /") << "a.tra/" << false << true;
        QTest::newRow("texte sur les reglages, /") << "@reglages/" << false << true;
    }
    void exportSurCompteOuvert()
    {
        QFETCH(QString, nom);
        QFETCH(bool, selection);
        QFETCH(bool, refuse);
        QTemporaryDir d;
        remplit(20);
        const QString a = d.filePath("a.tra");
        QVERIFY(f->SaveOperation(a, 1, 20));
        f->myFile = a;
        // Two other accounts open in their windows.
        QList<Fenetre1 *> autres;
        for (const QString &autre : {QStringLiteral("b.tra"), QStringLiteral("h.txt")}) {
            auto *g = new Fenetre1;
            g->NewDoc();
            g->compte()->ListOperation.ajouteLignes({{" ", "01/01/2024", "Carte", "Autre"}});
            QVERIFY(g->SaveOperation(d.filePath(autre), 1, 1));
            g->myFile = d.filePath(autre);
            g->compte()->bmodif = false;
            autres << g;
        }
        QVERIFY(QFile::link(a, d.filePath("lien.tra")));
        QVERIFY(QFile::link(d.filePath("h.txt"), d.filePath("lien.csv")));
        const QString reglages = reglagesEtLien(d.filePath("lienprefs.txt"));
        const QString cible = nom.startsWith("@reglages") ? reglages + nom.mid(9) : d.filePath(nom);
        const QString fichier = nom.endsWith('/') ? cible.chopped(1) : cible;
        const QByteArray avant = contenu(fichier);
        if (selection)
            f->selectionneLignes({1, 4, 8});
        Interaction::pousseReponse(cible);
        f->_FileExporter_Action();
        if (refuse) {
            const bool surReglages = nom.startsWith("@reglages") || nom.startsWith("lienprefs");
            QCOMPARE(Interaction::erreursAffichees(),
                     QStringList{(surReglages ? mEchange::ExportSurReglages() : mEchange::ExportSurCompteOuvert())
                                     .arg(QFileInfo(fichier).fileName())});
            QCOMPARE(contenu(fichier), avant);
        } else {
            QCOMPARE(Interaction::erreursAffichees(), QStringList{});
            QVERIFY(contenu(cible).contains("Libelle2"));
            // The whole list over its own file keeps every operation.
            QCOMPARE(contenu(cible).contains("Libelle20"), !selection);
        }
        QCOMPARE(c()->ListOperation.nbLignes(), 20);
        qDeleteAll(autres);
        QFile::remove(reglages);
    }

    // The name typed into the real save dialog, its keyboard focus in the
    // name field, then confirmed by Return there or by a click on the
    // button: the same file either way. Its last four characters choose the
    // format whatever type is shown; a name without one of the three gets
    // the shown type's ending. A file already there is asked about under the
    // name really written.
    void exportNomTape_data()
    {
        QTest::addColumn<int>("type"); // 0 Document, 1 text/tab, 2 text/csv
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("entree");
        const struct {
            const char *nom;
            int type;
            const char *tape, *fichier;
            bool existe;
        } cas[] = {
            {"csv sous Document", 0, "releve.csv", "releve.csv", false},
            {"txt sous Document", 0, "x.txt", "x.txt", false},
            {"CSV majuscules sous Document", 0, "X.CSV", "X.CSV", false},
            {"CSV majuscules sous text/tab", 1, "essai.CSV", "essai.CSV", false},
            {"tra sous text/csv", 2, "x.tra", "x.tra", false},
            {"point dans le nom sous Document", 0, "releve.2026", "releve.2026.tra", false},
            {"point dans le nom sous text/tab", 1, "essai.2026", "essai.2026.txt", false},
            {"sans fin sous Document", 0, "essai", "essai.tra", false},
            {"sans fin sous text/tab", 1, "essai", "essai.txt", false},
            {"sans fin sous text/csv", 2, "essai", "essai.csv", false},
            {"point final sous text/csv", 2, "essai.", "essai.csv", false},
            {"csv remplace sous Document", 0, "releve.csv", "releve.csv", true},
            {"fin ajoutee remplace", 0, "releve.2026", "releve.2026.tra", true},
        };
        for (const auto &c : cas)
            for (bool entree : {true, false})
                QTest::addRow("%s, %s", c.nom, entree ? "Entree" : "clic")
                    << c.type << QString::fromLatin1(c.tape) << QString::fromLatin1(c.fichier) << c.existe << entree;
    }
    void exportNomTape()
    {
        QFETCH(int, type);
        QFETCH(QString, tape);
        QFETCH(QString, fichier);
        QFETCH(bool, existe);
        QFETCH(bool, entree);
        QTemporaryDir d;
        remplit(3);
        f->myFile = d.filePath("compte.tra");
        if (existe) {
            QFile ancien(d.filePath(fichier));
            QVERIFY(ancien.open(QIODevice::WriteOnly));
            ancien.write("ancien");
        }
        questionRemplacement_.clear();
        bool vu = false, focaliseAvantEntree = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialogue = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialogue)
                return;
            vu = true;
            // The type picked with the keyboard, as a person does.
            auto *types = dialogue->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            auto *champ = dialogue->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *boutons = dialogue->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            QPushButton *enregistrer = nullptr;
            for (QAbstractButton *b : boutons->buttons())
                if (boutons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                    enregistrer = qobject_cast<QPushButton *>(b);
            if (!types || !champ || !enregistrer) {
                dialogue->reject();
                return;
            }
            dialogue->activateWindow();
            if (!QTest::qWaitForWindowActive(dialogue)) {
                dialogue->reject();
                return;
            }
            types->setFocus();
            for (int k = 0; k < type; ++k)
                QTest::keyClick(types, Qt::Key_Down);
            champ->setFocus();
            champ->selectAll();
            QTest::keyClicks(champ, tape);
            focaliseAvantEntree = champ->hasFocus();
            // The replace question, answered "Yes" once its text is read.
            QTimer::singleShot(0, this, [this] {
                if (auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    questionRemplacement_ = q->text();
                    q->button(QMessageBox::Yes)->click();
                }
            });
            if (entree) {
                QTest::keyClick(champ, Qt::Key_Return);
            } else {
                QTest::mouseClick(enregistrer, Qt::LeftButton);
            }
            // A dialog still open (nothing accepted) is closed.
            if (dialogue->isVisible())
                dialogue->reject();
        });
        f->_FileExporter_Action();
        QVERIFY(vu);
        QVERIFY(focaliseAvantEntree);
        QCOMPARE(Interaction::erreursAffichees(), QStringList{});
        QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{fichier});
        const QByteArray octets = contenu(d.filePath(fichier));
        switch (Echange::FormatDuNom(fichier)) {
        case Echange::Format::TXT:
            QVERIFY(octets.contains("\tLibelle3\t"));
            break;
        case Echange::Format::CSV:
            QVERIFY(octets.contains("\"Libelle3\","));
            break;
        default: {
            Compte relu;
            QVERIFY(Stockage::lisCompte(d.filePath(fichier), relu).ok());
            QCOMPARE(relu.ListOperation.nbLignes(), 3);
        }
        }
        if (existe) {
            QVERIFY2(questionRemplacement_.contains(fichier), qPrintable(questionRemplacement_));
            for (const char *fin : {".tra", ".txt", ".csv"})
                QVERIFY(!questionRemplacement_.contains(fichier + QLatin1String(fin)));
        } else {
            QCOMPARE(questionRemplacement_, QString());
        }
    }

    // The whole list exported as an account onto its own file by another
    // name (a hard link, its folder mounted a second time) is a save: the
    // account's file is replaced, the name given holds the same file (a
    // copy of it where a hard link cannot be made: the account opened
    // through a second mount of its folder), the window is unmodified, and
    // a failure of the autosave told before is news again afterwards.
    void exportSurSonFichierParUnAutreNom_data()
    {
        QTest::addColumn<QString>("acces");
        QTest::newRow("lien dur") << "lien dur";
        QTest::newRow("dossier monte deux fois") << "montage";
        QTest::newRow("lien dur, compte ouvert par un second montage") << "lien dur et montage";
    }
    void exportSurSonFichierParUnAutreNom()
    {
        QFETCH(QString, acces);
        QTemporaryDir d;
        QVERIFY(QDir(d.path()).mkdir("comptes"));
        const QString a = d.filePath("comptes/a.tra");
        remplit(5);
        QVERIFY(f->SaveOperation(a, 1, 5));
        f->myFile = a;
        MontageDeTest montage;
        QString second;
        if (acces.contains("montage")) {
            QVERIFY(QDir(d.path()).mkdir("montage"));
            if (!montage.monte(d.filePath("comptes"), d.filePath("montage")))
                QSKIP(qPrintable(montage.refus()));
            second = d.filePath("montage/a.tra");
        }
        if (acces.contains("lien dur")) {
            if (!second.isEmpty())
                f->myFile = second;
            second = d.filePath("comptes/lien.tra");
            QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(second).constData()), 0);
        }
        gSauvegardeAuto = true;
        const auto remet = qScopeGuard([] { gSauvegardeAuto = false; });
        // An autosave that fails (the disk full) is told once.
        const auto autosaveEchoue = [this] {
            const LimiteTaille plein(100);
            f->Timer1_Action();
            Stockage::attendsEcritures();
        };
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        autosaveEchoue();
        QCOMPARE(Interaction::erreursAffichees().size(), 1);

        Interaction::pousseReponse(second);
        f->_FileExporter_Action();
        QCOMPARE(Interaction::erreursAffichees().size(), 1);
        QVERIFY(!c()->bmodif);
        Compte relu;
        QVERIFY(Stockage::lisCompte(a, relu).ok());
        QCOMPARE(relu.ListOperation.nbLignes(), 5);
        QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
        // Both names hold the one file saved.
        QCOMPARE(contenu(second), contenu(a));
        struct stat sa, sb;
        QCOMPARE(::stat(QFile::encodeName(a).constData(), &sa), 0);
        QCOMPARE(::stat(QFile::encodeName(second).constData(), &sb), 0);
        QCOMPARE(sb.st_ino == sa.st_ino, acces != "lien dur et montage");
        // Nothing left beside them.
        QStringList attendus{"a.tra"};
        if (acces != "montage")
            attendus << "lien.tra";
        QCOMPARE(QDir(d.filePath("comptes")).entryList(QDir::Files | QDir::Hidden), attendus);

        c()->ListOperation.setCellule(1, 3, QStringLiteral("Prime"));
        c()->bmodif = true;
        autosaveEchoue();
        QCOMPARE(Interaction::erreursAffichees().size(), 2);
        QVERIFY(Interaction::erreursAffichees().last().contains(QStringLiteral("a.tra")));
        c()->bmodif = false;
    }

    // The whole list exported onto its own file is a save: where another
    // program replaced the file since the window wrote it (a new file
    // renamed over it), it asks, naming it, as a save does; "Annuler"
    // leaves that file and says nothing more.
    void exportSurSonFichierModifieAilleurs_data()
    {
        QTest::addColumn<QString>("reponse");
        QTest::newRow("Remplacer") << "Replace";
        QTest::newRow("Annuler") << "Cancel";
    }
    void exportSurSonFichierModifieAilleurs()
    {
        QFETCH(QString, reponse);
        QTemporaryDir d;
        const QString a = d.filePath("a.tra");
        remplit(5);
        f->myFile = a;
        QVERIFY(f->Enregistre(false));
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        const QByteArray autre = contenu(a).replace("Libelle2", "LIBELLE2");
        {
            QFile n(d.filePath("a.tra.sync-tmp"));
            QVERIFY(n.open(QIODevice::WriteOnly));
            QCOMPARE(n.write(autre), autre.size());
        }
        QCOMPARE(::rename(QFile::encodeName(d.filePath("a.tra.sync-tmp")).constData(), QFile::encodeName(a).constData()), 0);

        Interaction::pousseReponse(a);
        Interaction::pousseReponse(reponse);
        f->_FileExporter_Action();
        QCOMPARE(Interaction::questionsPosees().last(), QStringLiteral("FichierModifie"));
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        if (reponse == "Cancel") {
            QCOMPARE(contenu(a), autre);
            QVERIFY(c()->bmodif);
            return;
        }
        QVERIFY(!c()->bmodif);
        Compte relu;
        QVERIFY(Stockage::lisCompte(a, relu).ok());
        QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
        QCOMPARE(relu.ListOperation.cellule(1, 3), QStringLiteral("Libelle2"));
    }

    // A file the export refuses, typed into the real dialog, is refused
    // with a message naming it and nothing else: no question whether to
    // replace it first, and a name ending with "/" is not made into
    // "compte.tra/.tra". The message comes up over the dialog, which stays
    // open on the name refused, in its folder, for another name: typed
    // there, that one is written.
    void exportRefuseDansLeDialogue_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<bool>("entree");
        QTest::addColumn<QString>("nom");     // the file the message names
        QTest::addColumn<QString>("ensuite"); // typed after the refusal
        for (bool entree : {true, false}) {
            const char *comment = entree ? "Entree" : "clic";
            QTest::addRow("son fichier suivi de /, %s", comment)
                << "compte.tra/" << false << entree << "compte.tra" << "releve.txt";
            QTest::addRow("selection sur son fichier, %s", comment)
                << "compte.tra" << true << entree << "compte.tra" << "releve.csv";
            QTest::addRow("liste sur une autre fenetre, %s", comment)
                << "autre.tra" << false << entree << "autre.tra" << "copie.tra";
        }
    }
    void exportRefuseDansLeDialogue()
    {
        QFETCH(QString, tape);
        QFETCH(bool, selection);
        QFETCH(bool, entree);
        QFETCH(QString, nom);
        QFETCH(QString, ensuite);
        QTemporaryDir d;
        remplit(10);
        const QString compte = d.filePath("compte.tra");
        QVERIFY(f->SaveOperation(compte, 1, 10));
        f->myFile = compte;
        Fenetre1 autre;
        autre.NewDoc();
        autre.compte()->ListOperation.ajouteLignes({{" ", "01/01/2024", "Carte", "Autre"}});
        QVERIFY(autre.SaveOperation(d.filePath("autre.tra"), 1, 1));
        autre.myFile = d.filePath("autre.tra");
        autre.compte()->bmodif = false;
        const QByteArray avant = contenu(d.filePath(nom));
        if (selection)
            f->selectionneLignes({1, 4, 8});
        ReponseDialogueFichier reponse({tape, ensuite}, entree);
        f->_FileExporter_Action();
        QVERIFY(reponse.vu);
        QCOMPARE(reponse.question, QString());
        const QString message = mEchange::ExportSurCompteOuvert().arg(nom);
        QCOMPARE(Interaction::erreursAffichees(), QStringList{message});
        QCOMPARE(reponse.refus, QStringList{message});
        QCOMPARE(reponse.champsRefuses, QStringList{tape});
        QCOMPARE(reponse.dossiersRefuses, QStringList{QDir(d.path()).absolutePath()});
        QCOMPARE(contenu(d.filePath(nom)), avant);
        // The name typed next is written.
        const QString ecrit = ensuite;
        const QByteArray octets = contenu(d.filePath(ecrit));
        QVERIFY(octets.contains("Libelle2"));
        QCOMPARE(octets.contains("Libelle3"), !selection);
        QStringList fichiers{"autre.tra", "compte.tra", ecrit};
        fichiers.sort();
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), fichiers);
    }

    // ---- Import ----------------------------------------------------------------

    void importFichiers_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("ajoutees");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("modifie");
        const QByteArray txt = "X\t01\t02\t2024\tCarte\tPain\tCourses\t1,20\t0,00\t998,80\t\n"
                               " \t02\t02\t2024\tVirement\tSalaire\tRevenus\t0,00\t2000,00\t2998,80\t\n";
        QTest::newRow("txt") << "i.txt" << txt << 2 << QString() << true;
        QTest::newRow("csv") << "i.CSV"
                             << QByteArray("\"X\",\"01\",\"02\",\"2024\",\"Carte\",\"Pain\",\"C\",\"1,20\",\"0,00\",\"0,00\",\n")
                             << 1 << QString() << true;
        QTest::newRow("montant refuse en ligne 3")
            << "j.txt" << txt + " \t03\t02\t2024\tCarte\tX\tC\t1,2,3\t\t\t\n \t04\t02\t2024\tCarte\tY\tC\t1\t\t\t\n"
            << 2 << mEchange::MontantIncorrect().arg(3) << true;
        QTest::newRow("credit au-dela du plafond en ligne 3")
            << "m.txt" << txt + " \t03\t02\t2024\tVirement\tX\tC\t\t100000000,00\t\t\n"
            << 2 << Echange::messageMontantHorsLimite(3) << true;
        // The longest text an account file reads back whole, in the bytes of
        // its UTF-8: a Mac OS Roman byte above 127 becomes two or three.
        const qsizetype borne = LecteurLignes::kOctetsMaxChamp;
        QTest::newRow("libelle au plafond")
            << "n.txt" << txt + " \t03\t02\t2024\tCarte\t" + QByteArray(borne, 'a') + "\tC\t1\t\t\t\n" << 3 << QString()
            << true;
        QTest::newRow("libelle au-dela du plafond en ligne 3")
            << "o.txt" << txt + " \t03\t02\t2024\tCarte\t" + QByteArray(borne + 1, 'a') + "\tC\t1\t\t\t\n \t04\t02\t2024\tCarte\tY\tC\t1\t\t\t\n"
            << 2 << Echange::messageTexteTropLong(3) << true;
        QTest::newRow("categorie Mac OS Roman au-dela du plafond en ligne 1")
            << "p.txt" << " \t03\t02\t2024\tCarte\tX\t" + QByteArray(borne / 2 + 1, '\x8E') + "\t1\t\t\t\n" + txt
            << 0 << Echange::messageTexteTropLong(1) << true;
        QTest::newRow("fichier de compte") << "k.tra" << txt << 0 << mEchange::ImportFormatInconnu().arg("k.tra") << true;
        QTest::newRow("releve de banque")
            << "banque.csv" << QByteArray("Date;Libell\xc3\xa9;Montant\r\n05/03/2024;Caf\xc3\xa9;-3,50\r\n") << 0
            << mEchange::LigneNonReconnue().arg(1) << true;
        QTest::newRow("ligne 3 d'une autre forme")
            << "l.txt" << txt + "\n\tab\t02\t2024\t\n" << 2 << mEchange::LigneNonReconnue().arg(4) << true;
        QTest::newRow("annule") << "" << QByteArray() << 0 << QString() << false;
    }
    void importFichiers()
    {
        QFETCH(QString, nom);
        QFETCH(QByteArray, octets);
        QFETCH(int, ajoutees);
        QFETCH(QString, message);
        QFETCH(bool, modifie);
        remplit(2);
        QString fichier;
        if (!nom.isEmpty()) {
            fichier = chemin(nom);
            QFile e(fichier);
            QVERIFY(e.open(QIODevice::WriteOnly));
            e.write(octets);
        }
        Interaction::pousseReponse(fichier);
        QVERIFY(!f->_FileImport_Action());
        QCOMPARE(c()->ListOperation.nbLignes(), 2 + ajoutees);
        QCOMPARE(Interaction::erreursAffichees(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(c()->bmodif, modifie);
        if (ajoutees > 0) {
            // Appended as read: nothing sorted, the balance cell as in the file.
            QCOMPARE(c()->ListOperation.cellule(2, 0), QStringLiteral("X"));
            QCOMPARE(c()->ListOperation.cellule(2, 1), QStringLiteral("01/02/2024"));
        }
    }


    // A libellé far longer than any typed, as a bank's file may bring, goes
    // through the import, a save, a reopening and an export unchanged,
    // whatever its place among the operations.
    void libelleLongAllerRetour_data()
    {
        QTest::addColumn<int>("place");
        QTest::newRow("en tete") << 0;
        QTest::newRow("au milieu") << 1;
        QTest::newRow("en dernier") << 2;
    }
    void libelleLongAllerRetour()
    {
        QFETCH(int, place);
        const QString motif = QStringLiteral("Référence carte ");
        const QString libelle = motif.repeated((qsizetype(5) << 20) / motif.toUtf8().size() + 1);
        // Written as an export writes them, running balance included.
        QByteArray octets;
        const QByteArray soldes[] = {"-234,56", "-1469,12", "-2703,68"};
        for (int i = 0; i < 3; ++i)
            octets += " \t0" + QByteArray::number(i + 1) + "\t03\t2024\tCarte\t"
                      + (i == place ? libelle.toUtf8() : "Pain " + QByteArray::number(i))
                      + "\tCourses\t1234,56\t0,00\t" + soldes[i] + "\t\n";
        importe(QStringLiteral("long.txt"), octets);
        QCOMPARE(Interaction::erreursAffichees(), QStringList{});
        const ModeleOperations &avant = c()->ListOperation;
        QCOMPARE(avant.nbLignes(), 3);
        QVERIFY(avant.cellule(place, 3) == libelle);

        const QString exportAvant = chemin(QStringLiteral("avant.txt"));
        Interaction::pousseReponse(exportAvant);
        f->_FileExporter_Action();
        const QString compte = chemin(QStringLiteral("long.tra"));
        Interaction::pousseReponse(compte);
        f->_SaveAs_Action();
        Stockage::attendsEcritures(c());
        QCOMPARE(f->myFile, compte);

        Fenetre1 *relu = new Fenetre1;
        const auto detruit = qScopeGuard([relu] { delete relu; });
        QVERIFY(relu->Lecture(compte));
        const ModeleOperations &apres = relu->compte()->ListOperation;
        QCOMPARE(apres.nbLignes(), 3);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < ModeleOperations::kNbColonnes; ++col)
                QVERIFY2(apres.cellule(r, col) == avant.cellule(r, col),
                         qPrintable(QStringLiteral("ligne %1, colonne %2").arg(r).arg(col)));
        QVERIFY(apres.cellule(place, 3) == libelle);
        QCOMPARE(apres.cellule(place, 4), QStringLiteral("Courses"));
        QCOMPARE(apres.debitCentimes(place), 123456);
        QCOMPARE(apres.cellule(place, 8), avant.cellule(place, 8));
        QCOMPARE(relu->compte()->FieldSoldeInit(), QStringLiteral("1000,00"));
        QCOMPARE(apres.soldeCentimes(2), avant.soldeCentimes(2));

        const QString exportApres = chemin(QStringLiteral("apres.txt"));
        Interaction::pousseReponse(exportApres);
        relu->_FileExporter_Action();
        QCOMPARE(Interaction::erreursAffichees(), QStringList{});
        const QByteArray lu = contenu(exportApres);
        QVERIFY(lu == contenu(exportAvant));
        // Each field as the imported file gave it (here in Mac OS Roman).
        QVERIFY(QStringDecoder("macintosh").decode(lu) == QString::fromUtf8(octets));
        relu->compte()->bmodif = false;
    }

    // The ceiling's figure is written with the locale's marks and stays
    // whole on one line of the message, wherever the line number before it
    // puts it.
    void messagePlafondEntier_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("figure");
        QTest::newRow("virgule") << QLocale(QLocale::French, QLocale::France)
                                 << QString::fromUtf16(u"99\u202F999\u202F999,99");
        QTest::newRow("point") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral("99,999,999.99");
    }

    void messagePlafondEntier()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, figure);
        const QLocale avant;
        QLocale::setDefault(locale);
        const auto retour = qScopeGuard([&] { QLocale::setDefault(avant); });
        for (int ligne : {1, 3, 42, 999, 12345, 1234567, 123456789}) {
            AfficheErreur(Echange::messageMontantHorsLimite(ligne), f);
            const QLabel *l = ErreurWindow::instance()->STerreur();
            const QString texte = l->text();
            const qsizetype debut = texte.indexOf(figure);
            QVERIFY2(debut >= 0, qPrintable(texte));
            QTextLayout mise(texte, l->font());
            QTextOption o(l->alignment());
            o.setWrapMode(QTextOption::WordWrap);
            mise.setTextOption(o);
            mise.beginLayout();
            bool entier = false;
            for (QTextLine t = mise.createLine(); t.isValid(); t = mise.createLine()) {
                t.setLineWidth(l->contentsRect().width());
                if (t.textStart() <= debut && debut < t.textStart() + t.textLength())
                    entier = debut + figure.size() <= t.textStart() + t.textLength();
            }
            mise.endLayout();
            QVERIFY2(entier, qPrintable(texte));
        }
    }

    // The real dialogs of "Importer..." and "Exporter...": the folder each
    // shows first, whatever folder the program was started from.
    void dossiersDesDialogues_data()
    {
        QTest::addColumn<bool>("exporte");
        QTest::newRow("Importer...") << false;
        QTest::newRow("Exporter...") << true;
    }
    void dossiersDesDialogues()
    {
        QFETCH(bool, exporte);
        QTemporaryDir lancement, dossierCompte, ailleurs, autreDossier;
        const QString avant = QDir::currentPath();
        QVERIFY(QDir::setCurrent(lancement.path()));
        const auto retour = qScopeGuard([&] { QDir::setCurrent(avant); });
        remplit(3);
        // The command on a window, its dialog answered with a path ("": cancelled);
        // gives the folder the dialog showed first.
        auto commande = [&](Fenetre1 *fenetre, const QString &reponse) {
            QString montre = QStringLiteral("(pas de dialogue)");
            QTimer::singleShot(0, this, [&] {
                auto *dialogue = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialogue)
                    return;
                montre = dialogue->directory().absolutePath();
                if (reponse.isEmpty()) {
                    dialogue->reject();
                    return;
                }
                dialogue->selectFile(reponse);
                // As the dialog's own button does.
                static_cast<QDialog *>(dialogue)->accept();
            });
            if (exporte)
                fenetre->_FileExporter_Action();
            else
                fenetre->_FileImport_Action();
            return montre;
        };
        // An account not yet saved: the home folder.
        QCOMPARE(commande(f, QString()), QDir::homePath());
        // A saved one: beside it.
        f->myFile = dossierCompte.filePath(QStringLiteral("compte.tra"));
        QCOMPARE(commande(f, QString()), dossierCompte.path());
        // Answered in another folder: the next dialog of that window opens there.
        const QString fichier = ailleurs.filePath(QStringLiteral("releve.txt"));
        if (!exporte) {
            QFile e(fichier);
            QVERIFY(e.open(QIODevice::WriteOnly));
            e.write("X\t01\t02\t2024\tCarte\tPain\tCourses\t1,20\t0,00\t998,80\t\n");
        }
        QCOMPARE(commande(f, fichier), dossierCompte.path());
        QCOMPARE(Interaction::erreursAffichees(), QStringList{});
        if (exporte)
            QVERIFY(contenu(fichier).contains("\tLibelle3\t"));
        else
            QCOMPARE(c()->ListOperation.nbLignes(), 4);
        QCOMPARE(commande(f, QString()), ailleurs.path());
        // A cancelled dialog changes nothing.
        QCOMPARE(commande(f, QString()), ailleurs.path());
        // Another account window starts beside its own account.
        Fenetre1 *autre = new Fenetre1;
        const auto ferme = qScopeGuard([autre] { delete autre; });
        autre->NewDoc();
        autre->compte()->ListOperation.ajouteLignes(
            {{" ", "01/01/2024", "Carte", "Autre", "Divers", "1,00", QString()}});
        autre->myFile = autreDossier.filePath(QStringLiteral("autre.tra"));
        QCOMPARE(commande(autre, QString()), autreDossier.path());
        autre->compte()->bmodif = false;
        // That folder gone: beside the account again.
        QVERIFY(QDir(ailleurs.path()).removeRecursively());
        QCOMPARE(commande(f, QString()), dossierCompte.path());
    }

    // A path that is no regular file: the message at once, nothing added,
    // the account as it was.
    void importNonFichier()
    {
        remplit(2);
        QTemporaryDir d;
        const QString fifo = d.filePath("tube.txt");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        Interaction::pousseReponse(fifo);
        f->_FileImport_Action();
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{mStockage::LectureImpossible().arg("tube.txt", mStockage::PasUnFichierOrdinaire())});
        QCOMPARE(c()->ListOperation.nbLignes(), 2);
        QVERIFY(!c()->bmodif);
    }

    // A file over the ceiling (a sparse one, of no real size on the disk) is
    // refused at once, its name and the ceiling said in the words of an
    // account's opening; the account stays as it was.
    void importTropGrand_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("txt") << "gros.txt";
        QTest::newRow("csv") << "gros.csv";
    }
    void importTropGrand()
    {
        QFETCH(QString, nom);
        remplit(2);
        QTemporaryDir d;
        const QString gros = d.filePath(nom);
        QFile g(gros);
        QVERIFY(g.open(QIODevice::WriteOnly));
        QVERIFY(g.resize(Echange::kTailleMaxImport + 1));
        g.close();
        Interaction::pousseReponse(gros);
        f->_FileImport_Action();
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{QStringLiteral("Le fichier « %1 » n'a pu être lu (plus de %2 Mo, bien trop pour un compte).")
                                 .arg(nom, QLocale().toString(256))});
        QCOMPARE(c()->ListOperation.nbLignes(), 2);
        QVERIFY(!c()->bmodif);
    }

    // The date arrow stays while imported rows follow the date order and goes
    // when they break it: the list then has no order to show.
    void flecheApresImport_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("fleche");
        QTest::newRow("a la suite") << QByteArray(" \t05\t02\t2024\tCarte\tX\tC\t1\t\t\t\n") << true;
        QTest::newRow("avant") << QByteArray(" \t05\t02\t2020\tCarte\tX\tC\t1\t\t\t\n") << false;
    }
    void flecheApresImport()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, fleche);
        remplit(2);
        f->ListOperation_HeaderPressed(ModeleOperations::ColDate);
        QHeaderView *entete = f->ListOperation()->horizontalHeader();
        QVERIFY(entete->isSortIndicatorShown());
        importe(QStringLiteral("fleche.txt"), octets);
        QCOMPARE(c()->ListOperation.nbLignes(), 3);
        QCOMPARE(entete->isSortIndicatorShown(), fleche);
    }

    // Only a day of the calendar, in the years an entry takes, is imported:
    // the line of any other date stops the import there, its date named as
    // the file gives it; the rows before it stay.
    void datesImportees_data()
    {
        QTest::addColumn<QByteArray>("champs"); // day, month, year
        QTest::addColumn<QString>("lue");       // the row's date, "" when refused
        QTest::addColumn<QString>("nommee");    // the date the message names
        QTest::newRow("31 fevrier") << QByteArray("31\t02\t2026") << QString() << "31/02/2026";
        QTest::newRow("zeros") << QByteArray("00\t00\t0000") << QString() << "00/00/0000";
        QTest::newRow("neufs") << QByteArray("99\t99\t9999") << QString() << "99/99/9999";
        QTest::newRow("29 fevrier 2100") << QByteArray("29\t02\t2100") << QString() << "29/02/2100";
        QTest::newRow("annee de deux chiffres") << QByteArray("01\t02\t26") << QString() << "01/02/26";
        QTest::newRow("1899") << QByteArray("31\t12\t1899") << QString() << "31/12/1899";
        QTest::newRow("2101") << QByteArray("01\t01\t2101") << QString() << "01/01/2101";
        QTest::newRow("jour de trois chiffres") << QByteArray("123\t01\t2026") << QString() << "123/01/2026";
        QTest::newRow("jour vide") << QByteArray("\t01\t2026") << QString() << "/01/2026";
        QTest::newRow("blanc dans le jour") << QByteArray("1 2\t01\t2026") << QString() << "1 2/01/2026";
        QTest::newRow("29 fevrier 2024") << QByteArray("29\t02\t2024") << "29/02/2024" << QString();
        QTest::newRow("29 fevrier 2000") << QByteArray("29\t2\t2000") << "29/02/2000" << QString();
        QTest::newRow("premier jour") << QByteArray("1\t1\t1900") << "01/01/1900" << QString();
        QTest::newRow("dernier jour") << QByteArray("31\t12\t2100") << "31/12/2100" << QString();
        QTest::newRow("blancs autour, zeros devant") << QByteArray(" 7 \t 003\t02026 ") << "07/03/2026" << QString();
    }
    void datesImportees()
    {
        QFETCH(QByteArray, champs);
        QFETCH(QString, lue);
        QFETCH(QString, nommee);
        for (bool csv : {false, true}) {
            Interaction::videReponses();
            c()->ListOperation.videListe();
            remplit(2);
            QByteArray octets;
            for (const QByteArray &ligne : {QByteArray("01\t03\t2024"), champs, QByteArray("02\t03\t2024")}) {
                const QList<QByteArray> date = ligne.split('\t');
                octets += csv ? "\" \",\"" + date.value(0) + "\",\"" + date.value(1) + "\",\"" + date.value(2)
                                    + "\",\"Carte\",\"Pain\",\"C\",\"1,00\",\"\",\"\",\n"
                              : " \t" + ligne + "\tCarte\tPain\tC\t1,00\t\t\t\n";
            }
            importe(csv ? QStringLiteral("dates.csv") : QStringLiteral("dates.txt"), octets);
            const ModeleOperations &l = c()->ListOperation;
            if (lue.isEmpty()) {
                QCOMPARE(Interaction::erreursAffichees(), QStringList{Echange::messageDateIncorrecte(2, nommee)});
                QCOMPARE(l.nbLignes(), 3);
                QCOMPARE(l.cellule(2, ModeleOperations::ColDate), QStringLiteral("01/03/2024"));
            } else {
                QCOMPARE(Interaction::erreursAffichees(), QStringList{});
                QCOMPARE(l.nbLignes(), 5);
                QCOMPARE(l.cellule(3, ModeleOperations::ColDate), lue);
            }
        }
    }

    // A DOS end-of-file mark (0x1A) as the file's last line ends the file:
    // the rows before it are imported and nothing is said. Anywhere else it
    // is a line like another, and a line with no date at all is named as
    // such, not as a date "//". "!" before a line: its bytes as they are;
    // otherwise day, month and year of a whole line of the file's form.
    void ligneSansDate_data()
    {
        QTest::addColumn<QByteArrayList>("suite"); // after two imported lines
        QTest::addColumn<QString>("message");      // "" when nothing is said
        const QString sansDate = mEchange::LigneSansDate().arg(3);
        QTest::newRow("marque DOS finale") << QByteArrayList{"!\x1A"} << QString();
        QTest::newRow("marque DOS, fin de ligne") << QByteArrayList{"!\x1A\r\n"} << QString();
        QTest::newRow("marque DOS suivie d'une ligne") << QByteArrayList{"!\x1A\n", "03\t03\t2024"} << sansDate;
        QTest::newRow("deux marques DOS") << QByteArrayList{"!\x1A\x1A"} << mEchange::LigneNonReconnue().arg(3);
        QTest::newRow("champs de date vides") << QByteArrayList{"\t\t", "03\t03\t2024"} << sansDate;
        QTest::newRow("champs de date blancs") << QByteArrayList{" \t  \t "} << sansDate;
        QTest::newRow("mois seul") << QByteArrayList{"\t03\t"} << Echange::messageDateIncorrecte(3, "/03/");
    }
    void ligneSansDate()
    {
        QFETCH(QByteArrayList, suite);
        QFETCH(QString, message);
        for (bool csv : {false, true}) {
            Interaction::videReponses();
            c()->ListOperation.videListe();
            QByteArray octets;
            for (const QByteArray &ligne : QByteArrayList{"01\t03\t2024", "02\t03\t2024"} + suite) {
                if (ligne.startsWith('!')) {
                    octets += ligne.mid(1);
                    continue;
                }
                const QList<QByteArray> date = ligne.split('\t');
                octets += csv ? "\" \",\"" + date.value(0) + "\",\"" + date.value(1) + "\",\"" + date.value(2)
                                    + "\",\"Carte\",\"Pain\",\"C\",\"1,00\",\"\",\"\",\n"
                              : " \t" + ligne + "\tCarte\tPain\tC\t1,00\t\t\t\n";
            }
            importe(csv ? QStringLiteral("dos.csv") : QStringLiteral("dos.txt"), octets);
            QCOMPARE(Interaction::erreursAffichees(), message.isEmpty() ? QStringList() : QStringList{message});
            const ModeleOperations &l = c()->ListOperation;
            QCOMPARE(l.nbLignes(), 2);
            QCOMPARE(l.cellule(1, ModeleOperations::ColDate), QStringLiteral("02/03/2024"));
        }
    }

    // After an import, whole or stopped at a refused line, every row shows the
    // running balance of this account (not the file's balance field, nor
    // nothing) and the bank balance counts the imported ticked rows: in the
    // window, in the file saved, and as a date sort would give them, the
    // rows left where the import put them. Three operations first (the
    // third ticked), an initial balance of 1 000,00.
    void soldesApresImport_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("descendant");
        QTest::addColumn<QList<qint64>>("soldes"); // list order, in cents
        QTest::addColumn<qint64>("banque");
        QTest::addColumn<QString>("message");
        // Two ticked debits, a credit; balances as another account had them.
        const auto lignes = [](const char *d1, const char *d2, const char *d3) {
            return QByteArray("X\t") + d1 + "\tCarte\tPain\tCourses\t12,50\t\t555,55\t\n \t" + d2
                   + "\tVirement\tSalaire\tRevenus\t\t1500,00\t\t\nX\t" + d3
                   + "\tCarte\tEssence\tAuto\t60,00\t\t0,00\t\n";
        };
        QTest::newRow("a la suite") << lignes("10\t01\t2024", "11\t01\t2024", "12\t01\t2024") << false
                                    << QList<qint64>{99900, 100100, 99800, 98550, 248550, 242550} << qint64(92450)
                                    << QString();
        // A salary of 2023 among them: the rows stay in the file's order,
        // each with the balance of its date.
        QTest::newRow("dans le desordre") << lignes("10\t01\t2024", "05\t01\t2023", "12\t01\t2024") << false
                                          << QList<qint64>{249900, 250100, 249800, 248550, 250000, 242550}
                                          << qint64(92450) << QString();
        QTest::newRow("arretee en ligne 3")
            << lignes("10\t01\t2024", "11\t01\t2024", "12\t01\t2024").replace("60,00", "6,0,0") << false
            << QList<qint64>{99900, 100100, 99800, 98550, 248550} << qint64(98450) << mEchange::MontantIncorrect().arg(3);
        // Newest first, older rows below: counted from the last row up.
        QTest::newRow("liste descendante") << lignes("31\t12\t2023", "30\t12\t2023", "29\t12\t2023") << true
                                           << QList<qint64>{242550, 242850, 242650, 242750, 244000, 94000}
                                           << qint64(92450) << QString();
    }
    void soldesApresImport()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, descendant);
        QFETCH(QList<qint64>, soldes);
        QFETCH(qint64, banque);
        QFETCH(QString, message);
        remplit(3);
        if (descendant)
            c()->TriParDateDown();
        importe(QStringLiteral("releve.txt"), octets);
        QCOMPARE(Interaction::erreursAffichees(), message.isEmpty() ? QStringList{} : QStringList{message});
        const ModeleOperations &l = c()->ListOperation;
        QCOMPARE(l.nbLignes(), soldes.size());
        QStringList libelles;
        QList<qint64> lus;
        for (int r = 0; r < l.nbLignes(); ++r) {
            libelles << l.cellule(r, ModeleOperations::ColDescription);
            lus << l.soldeCentimes(r);
        }
        // Where the import put them: at the end, in the file's order.
        QCOMPARE(libelles.mid(3), QStringList({"Pain", "Salaire", "Essence"}).mid(0, soldes.size() - 3));
        QCOMPARE(lus, soldes);
        QCOMPARE(CDblMontantCentimes(f->FieldSoldeBanque()->text()), banque);

        // Saved as shown: the balance column of each row and the bank's.
        const QString compte = chemin(QStringLiteral("soldes.tra"));
        Interaction::pousseReponse(compte);
        f->_SaveAs_Action();
        Stockage::attendsEcritures(c());
        const QStringList fichierLu = QString::fromUtf8(contenu(compte)).split(QLatin1Char('\n'));
        QVERIFY(fichierLu.size() > 6 + soldes.size());
        QCOMPARE(fichierLu.at(3).toInt(), soldes.size());
        QList<qint64> ecrits;
        for (int r = 0; r < soldes.size(); ++r)
            ecrits << Montant::depuisToutesMarques(fichierLu.at(4 + r).split(QLatin1Char('\t')).value(7)).centimes();
        QCOMPARE(ecrits, soldes);
        QCOMPARE(Montant::depuisToutesMarques(fichierLu.at(5 + soldes.size())).centimes(), banque);
        Fenetre1 *relu = new Fenetre1;
        const auto detruit = qScopeGuard([relu] { delete relu; });
        QVERIFY(relu->Lecture(compte));
        QCOMPARE(CDblMontantCentimes(relu->FieldSoldeBanque()->text()), banque);

        // A date sort, with its reckoning, finds every figure already right.
        QMap<QString, qint64> parLibelle;
        for (int r = 0; r < l.nbLignes(); ++r)
            parLibelle.insert(l.cellule(r, ModeleOperations::ColDescription), l.soldeCentimes(r));
        c()->TriParDateDansSonSens();
        c()->CalcSolde();
        c()->CalcSoldeBanque();
        for (int r = 0; r < l.nbLignes(); ++r)
            QCOMPARE(l.soldeCentimes(r), parLibelle.value(l.cellule(r, ModeleOperations::ColDescription)));
        QCOMPARE(CDblMontantCentimes(f->FieldSoldeBanque()->text()), banque);
    }

    // ---- Printing ----------------------------------------------------------------

    void impressionAnnulee()
    {
        remplit(3);
        QVERIFY(imprime(1, 3, QStringLiteral("Annuler")).isEmpty());
        QCOMPARE(Interaction::questionsPosees(), QStringList{QStringLiteral("Imprimer")});
        QVERIFY(!c()->bmodif);
    }

    // With no printer on the machine the job is a PDF file, proposed in the
    // home folder under the window's title.
    void pdfPropose()
    {
        QPrinter *p = f->PageSetup();
        if (p->outputFormat() != QPrinter::PdfFormat || !p->outputFileName().isEmpty())
            QSKIP("a printer is installed");
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        f->Print(1, 0);
        QCOMPARE(p->outputFileName(), QDir::home().filePath(QStringLiteral("Sans titre.pdf")));
    }

    // A printout never replaces the file of an open account (this window's,
    // another's, through a link or a roundabout path) nor the settings file:
    // it is refused with words of its own and nothing is written.
    void impressionSurFichierProtege_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::newRow("son fichier") << "a.tra";
        QTest::newRow("par un lien") << "lien.pdf";
        QTest::newRow("par . et ..") << "./sous/../a.tra";
        QTest::newRow("une autre fenetre") << "releve.pdf";
        QTest::newRow("les reglages") << "@reglages";
        QTest::newRow("un lien vers les reglages") << "lienprefs.pdf";
        // A trailing "/" names the same file: the message names it too.
        QTest::newRow("son fichier, /") << "a.tra/";
        QTest::newRow("une autre fenetre, /") << "releve.pdf/";
        QTest::newRow("les reglages, /") << "@reglages/";
    }
    void impressionSurFichierProtege()
    {
        QFETCH(QString, nom);
        QTemporaryDir d;
        QVERIFY(QDir(d.path()).mkdir("sous"));
        remplit(5);
        QVERIFY(f->SaveOperation(d.filePath("a.tra"), 1, 5));
        f->myFile = d.filePath("a.tra");
        auto *autre = new Fenetre1;
        autre->NewDoc();
        autre->compte()->ListOperation.ajouteLignes({{" ", "01/01/2024", "Carte", "Autre"}});
        QVERIFY(autre->SaveOperation(d.filePath("releve.pdf"), 1, 1));
        autre->myFile = d.filePath("releve.pdf");
        autre->compte()->bmodif = false;
        QVERIFY(QFile::link(d.filePath("a.tra"), d.filePath("lien.pdf")));
        const QString reglages = reglagesEtLien(d.filePath("lienprefs.pdf"));
        const QString cible = nom.startsWith("@reglages") ? reglages + nom.mid(9) : d.path() + QLatin1Char('/') + nom;
        const QString fichier = nom.endsWith('/') ? cible.chopped(1) : cible;
        const QByteArray avant = contenu(fichier);
        QVERIFY(!avant.isEmpty());

        QPrinter *p = f->PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(cible);
        Interaction::pousseReponse(QStringLiteral("Imprimer"));
        f->Print(1, 5);
        const bool surReglages = nom.startsWith("@reglages") || nom.startsWith("lienprefs");
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{(surReglages ? mEchange::ExportSurReglages() : mEchange::ImpressionSurCompteOuvert())
                                 .arg(QFileInfo(fichier).fileName())});
        QCOMPARE(contenu(fichier), avant);
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
        autre->close();
        delete autre;
        QFile::remove(reglages);
    }

    // In the real print dialog, an open account's file named as the PDF is
    // refused over the dialog, which stays open on that name: another name
    // typed there is printed, the account's file left as it was.
    void impressionRefuseeDansLeDialogue()
    {
        QTemporaryDir d;
        remplit(5);
        const QString compte = d.filePath("compte.tra");
        QVERIFY(f->SaveOperation(compte, 1, 5));
        f->myFile = compte;
        const QByteArray avant = contenu(compte);
        const QString pdf = d.filePath("releve.pdf");
        QPrinter *p = f->PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString());
        QString question;
        QStringList refus;
        QString champRefuse;
        bool resteOuvert = false;
        const bool vu = repondAuDialogueImpression([&] { f->Print(1, 5); }, [&](QPrintDialog *dialogue) {
            auto *nom = dialogue->findChild<QLineEdit *>(QStringLiteral("filename"));
            auto *boutons = dialogue->findChild<QDialogButtonBox *>();
            if (!nom || !boutons) {
                dialogue->reject();
                return;
            }
            const auto tape = [&](const QString &texte) {
                nom->clear();
                QTest::keyClicks(nom, texte);
                // Qt's own question whether to replace a file there.
                QTimer::singleShot(0, dialogue, [&question] {
                    if (auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                        question = q->text();
                        q->button(QMessageBox::Yes)->click();
                    }
                });
                boutons->button(QDialogButtonBox::Ok)->click();
            };
            tape(compte);
            resteOuvert = dialogue->isVisible();
            auto *feuille = dialogue->findChild<QDialog *>(QStringLiteral("ErreurWindow"));
            if (!resteOuvert || !feuille || !feuille->isVisible()) {
                if (dialogue->isVisible())
                    dialogue->reject();
                return;
            }
            refus << feuille->findChild<QLabel *>(QStringLiteral("STerreur"))->text();
            champRefuse = nom->text();
            QTest::mouseClick(feuille->findChild<QPushButton *>(QStringLiteral("PushButton1")), Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowActive(dialogue));
            tape(pdf);
            if (dialogue->isVisible())
                dialogue->reject();
        });
        QVERIFY(vu);
        const QString message = mEchange::ImpressionSurCompteOuvert().arg("compte.tra");
        QCOMPARE(Interaction::erreursAffichees(), QStringList{message});
        QVERIFY(resteOuvert);
        QCOMPARE(refus, QStringList{message});
        QCOMPARE(champRefuse, compte);
        QCOMPARE(contenu(compte), avant);
        QTRY_VERIFY(QFile::exists(pdf));
        QVERIFY(pagesPdf(pdf).join(QString()).contains(QStringLiteral("Libelle5")));
    }

    // A file reached by a second path is the same file: a folder mounted a
    // second time (as a document portal or a network share gives it), a
    // hard link, a link. Printing, exporting or saving as onto an open
    // account's file or the settings file that way is refused as by its
    // own name, and nothing is written.
    void secondChemin_data()
    {
        QTest::addColumn<QString>("acces");
        QTest::addColumn<QString>("commande");
        QTest::addColumn<bool>("reglages");
        for (const char *acces : {"montage", "lien dur", "lien"})
            for (const char *commande : {"imprimer", "exporter", "sauvegarder sous"})
                for (bool reglages : {false, true}) {
                    // The settings file's name has no ending: a save as
                    // gives it ".tra", and so never names it but by a link.
                    if (reglages && qstrcmp(acces, "montage") == 0 && qstrcmp(commande, "sauvegarder sous") == 0)
                        continue;
                    QTest::addRow("%s, %s, %s", commande, acces, reglages ? "reglages" : "compte ouvert")
                        << QString::fromLatin1(acces) << QString::fromLatin1(commande) << reglages;
                }
    }
    void secondChemin()
    {
        QFETCH(QString, acces);
        QFETCH(QString, commande);
        QFETCH(bool, reglages);
        QTemporaryDir d;
        remplit(5);
        // The file to keep: another window's account, or the settings.
        QVERIFY(QDir(d.path()).mkdir("comptes"));
        const QString compte = d.filePath("comptes/compte.tra");
        auto *autre = new Fenetre1;
        autre->NewDoc();
        autre->compte()->ListOperation.ajouteLignes({{" ", "01/01/2024", "Carte", "Autre"}});
        QVERIFY(autre->SaveOperation(compte, 1, 1));
        autre->myFile = compte;
        autre->compte()->bmodif = false;
        const QString original = reglages ? reglagesEtLien(d.filePath("inutile")) : compte;
        const QByteArray avant = contenu(original);
        QVERIFY(!avant.isEmpty());
        const QDir dossierOriginal = QFileInfo(original).dir();

        // The second path; a mount is undone before the folders go.
        MontageDeTest montage;
        QString second;
        if (acces == "montage") {
            const QString point = d.filePath("montage");
            QVERIFY(QDir().mkpath(point));
            if (!montage.monte(dossierOriginal.path(), point))
                QSKIP(qPrintable(montage.refus()));
            second = QDir(point).filePath(QFileInfo(original).fileName());
        } else {
            // A hard link stays on the file's own file system: beside it.
            second = acces == "lien dur" ? dossierOriginal.filePath("autre nom.tra") : d.filePath("lien.tra");
            QFile::remove(second);
            if (acces == "lien dur")
                QCOMPARE(::link(QFile::encodeName(original).constData(), QFile::encodeName(second).constData()), 0);
            else
                QVERIFY(QFile::link(original, second));
        }
        QVERIFY(QFileInfo(second).absoluteFilePath() != QFileInfo(original).absoluteFilePath());
        QCOMPARE(contenu(second), avant);

        const QString nom = QFileInfo(second).fileName();
        QString attendu;
        if (commande == "imprimer") {
            QPrinter *p = f->PageSetup();
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(second);
            Interaction::pousseReponse(QStringLiteral("Imprimer"));
            f->Print(1, 5);
            attendu = reglages ? mEchange::ExportSurReglages() : mEchange::ImpressionSurCompteOuvert();
        } else if (commande == "exporter") {
            f->selectionneLignes({1, 2});
            Interaction::pousseReponse(second);
            f->_FileExporter_Action();
            attendu = reglages ? mEchange::ExportSurReglages() : mEchange::ExportSurCompteOuvert();
        } else {
            Interaction::pousseReponse(second);
            QVERIFY(!f->EnregistreSous());
            QVERIFY(f->myFile.isEmpty());
            attendu = reglages ? mEchange::ExportSurReglages() : mFenetre1::FichierDejaOuvert();
        }
        QCOMPARE(Interaction::erreursAffichees(), QStringList{attendu.arg(nom)});
        QCOMPARE(contenu(original), avant);
        QCOMPARE(contenu(second), avant);
        QCOMPARE(autre->compte()->ListOperation.nbLignes(), 1);
        if (acces == "lien dur")
            QFile::remove(second);
        delete autre;
        if (reglages)
            QFile::remove(original);
    }

    // A link to the settings file before the program first wrote it names
    // it all the same: a save as through it would leave the account where
    // the quit writes the settings.
    void lienVersReglagesPasEncoreEcrits()
    {
        QTemporaryDir d;
        remplit(2);
        const QString reglages = Prefs::cheminConfiguration();
        QFile::remove(reglages);
        const QString lien = d.filePath("plus tard.tra");
        QVERIFY(QFile::link(reglages, lien));
        Interaction::pousseReponse(lien);
        QVERIFY(!f->EnregistreSous());
        QCOMPARE(Interaction::erreursAffichees(), QStringList{mEchange::ExportSurReglages().arg("plus tard.tra")});
        QVERIFY(!QFileInfo::exists(reglages));
        QVERIFY(f->myFile.isEmpty());
    }

    // Save as, the exports and the PDF of a print replace the file the user
    // agreed to replace or nothing: another user's process that puts a
    // link in its place once the answer is given (in a folder open to all,
    // with the sticky bit) has nothing written through it, neither over
    // the system's file (root) nor over another of the user's accounts
    // (a user); the refusal names the file. A link the user chose, there
    // before, still leads where it led.
    void lienApresLaReponse_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<bool>("utilisateur");
        QTest::addColumn<bool>("lienMis");
        const std::pair<const char *, const char *> commandes[] = {
            {"sauvegarder sous", "tra"}, {"exporter", "txt"}, {"exporter", "csv"}, {"exporter", "tra"}, {"imprimer", "pdf"}};
        for (const auto &[commande, fin] : commandes)
            for (bool utilisateur : {false, true})
                for (bool lienMis : {true, false})
                    QTest::addRow("%s .%s, %s, %s", commande, fin, utilisateur ? "utilisateur" : "root",
                                  lienMis ? "lien mis par un autre" : "lien choisi")
                        << QString::fromLatin1(commande) << QString::fromLatin1(fin) << utilisateur << lienMis;
    }
    void lienApresLaReponse()
    {
        QFETCH(QString, commande);
        QFETCH(QString, fin);
        QFETCH(bool, utilisateur);
        QFETCH(bool, lienMis);
        Lieu lieu(utilisateur, fin);
        QVERIFY(lieu.ok);
        if (!lienMis)
            QVERIFY(lieu.lienChoisi());
        remplit(5);
        bool mis = false;
        Disque::apresChoix = [&](const QString &nom) {
            if (lienMis && !mis && nom == lieu.nom)
                mis = lieu.lienMis(lieu.cible);
        };
        const auto retire = qScopeGuard([] { Disque::apresChoix = nullptr; });
        lieu.enUtilisateur([&] {
            if (commande == "imprimer") {
                QPrinter *p = f->PageSetup();
                p->setOutputFormat(QPrinter::PdfFormat);
                p->setOutputFileName(lieu.nom);
                Interaction::pousseReponse(QStringLiteral("Imprimer"));
                f->Print(1, 5);
            } else if (commande == "exporter") {
                f->selectionneLignes({1, 2});
                Interaction::pousseReponse(lieu.nom);
                f->_FileExporter_Action();
            } else {
                Interaction::pousseReponse(lieu.nom);
                f->EnregistreSous();
            }
        });
        QCOMPARE(mis, lienMis);
        QCOMPARE(contenu(lieu.cible), lieu.avant);
        if (lienMis) {
            QCOMPARE(Interaction::erreursAffichees(),
                     QStringList{mStockage::EcritureImpossible().arg(QFileInfo(lieu.nom).fileName(),
                                                                     mStockage::RaisonPlusLeFichierChoisi())});
            QVERIFY(lieu.seulLeLienVers(lieu.cible));
            QVERIFY(f->myFile.isEmpty());
        } else {
            QCOMPARE(Interaction::erreursAffichees(), QStringList());
            QVERIFY(lieu.seulLeLienVers(lieu.mien));
            const QByteArray ecrit = contenu(lieu.mien);
            QVERIFY2(commande == "imprimer" ? ecrit.startsWith("%PDF") : ecrit.contains("Libelle2"), ecrit.left(80));
        }
    }

    // The same while the real dialog's question whether to replace the file
    // is up: the answer was about another file than the one now there. The
    // message, naming it, comes up over the dialog, which stays open, and
    // nothing is written.
    void lienPendantLaQuestion_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<bool>("utilisateur");
        for (const char *commande : {"sauvegarder sous", "exporter", "imprimer"})
            for (bool utilisateur : {false, true})
                QTest::addRow("%s, %s", commande, utilisateur ? "utilisateur" : "root")
                    << QString::fromLatin1(commande) << utilisateur;
    }
    void lienPendantLaQuestion()
    {
        QFETCH(QString, commande);
        QFETCH(bool, utilisateur);
        const QString fin = commande == "imprimer" ? "pdf" : commande == "exporter" ? "txt" : "tra";
        Lieu lieu(utilisateur, fin);
        QVERIFY(lieu.ok);
        remplit(5);
        bool mis = false;
        QString question;
        QStringList refus;
        lieu.enUtilisateur([&] {
            if (commande == "imprimer") {
                QPrinter *p = f->PageSetup();
                p->setOutputFormat(QPrinter::PdfFormat);
                p->setOutputFileName(QString());
                QVERIFY(repondAuDialogueImpression([&] { f->Print(1, 5); }, [&](QPrintDialog *dialogue) {
                    auto *champ = dialogue->findChild<QLineEdit *>(QStringLiteral("filename"));
                    auto *boutons = dialogue->findChild<QDialogButtonBox *>();
                    if (champ && boutons) {
                        champ->clear();
                        QTest::keyClicks(champ, lieu.nom);
                        QTimer::singleShot(0, dialogue, [&] {
                            if (auto *q = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                                question = q->text();
                                mis = lieu.lienMis(lieu.cible);
                                q->button(QMessageBox::Yes)->click();
                            }
                        });
                        boutons->button(QDialogButtonBox::Ok)->click();
                        auto *feuille = dialogue->findChild<QDialog *>(QStringLiteral("ErreurWindow"));
                        if (dialogue->isVisible() && feuille && feuille->isVisible())
                            refus << feuille->findChild<QLabel *>(QStringLiteral("STerreur"))->text();
                    }
                    dialogue->reject();
                }));
            } else {
                ReponseDialogueFichier reponse(lieu.nom, false);
                reponse.pendantLaQuestion = [&] { mis = lieu.lienMis(lieu.cible); };
                if (commande == "exporter") {
                    f->selectionneLignes({1, 2});
                    f->_FileExporter_Action();
                } else {
                    f->EnregistreSous();
                }
                question = reponse.question;
                refus = reponse.refus;
            }
        });
        QVERIFY(mis);
        QVERIFY(!question.isEmpty());
        QCOMPARE(contenu(lieu.cible), lieu.avant);
        QVERIFY(lieu.seulLeLienVers(lieu.cible));
        const QString message = mStockage::ChoixChangePendantQuestion().arg(QFileInfo(lieu.nom).fileName());
        QCOMPARE(refus, QStringList{message});
        QCOMPARE(Interaction::erreursAffichees(), QStringList{message});
        QVERIFY(f->myFile.isEmpty());
    }

    // The whole account exported onto a second hard link of its file is a
    // save, and the link then names the new file too; another user's
    // process that, in a folder open to all without the sticky bit, puts a
    // link in that name's place while the save is written has nothing
    // written through it: the name then holds no more the file the user
    // agreed to replace, and the refusal names it.
    void exportSurSonLienDurRemplaceParUnLien_data()
    {
        QTest::addColumn<bool>("utilisateur");
        QTest::newRow("root") << false;
        QTest::newRow("utilisateur") << true;
    }
    void exportSurSonLienDurRemplaceParUnLien()
    {
        QFETCH(bool, utilisateur);
        Lieu lieu(utilisateur, QStringLiteral("tra"));
        QVERIFY(lieu.ok);
        QCOMPARE(::chmod(QFile::encodeName(lieu.partage).constData(), 0777), 0);
        const QString compte = lieu.partage + QStringLiteral("/compte.tra");
        remplit(5);
        f->myFile = compte;
        lieu.enUtilisateur([&] {
            QVERIFY(f->Enregistre(false));
            QCOMPARE(::unlink(QFile::encodeName(lieu.nom).constData()), 0);
            QCOMPARE(::link(QFile::encodeName(compte).constData(), QFile::encodeName(lieu.nom).constData()), 0);
        });
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        bool mis = false;
        Disque::avantDernierRegard = [&](const QString &cible) {
            if (!mis && cible == compte)
                mis = lieu.lienMis(lieu.cible);
        };
        const auto retire = qScopeGuard([] { Disque::avantDernierRegard = nullptr; });
        lieu.enUtilisateur([&] {
            Interaction::pousseReponse(lieu.nom);
            f->_FileExporter_Action();
        });
        QVERIFY(mis);
        QCOMPARE(contenu(lieu.cible), lieu.avant);
        QVERIFY(QFileInfo(lieu.nom).isSymLink());
        QCOMPARE(QFileInfo(lieu.nom).symLinkTarget(), lieu.cible);
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{mStockage::EcritureImpossible().arg(QFileInfo(lieu.nom).fileName(),
                                                                 mStockage::RaisonPlusLeFichierChoisi())});
        // The account's own file is saved all the same.
        QVERIFY(contenu(compte).contains("Loyer de mars"));
    }

    // A file that a window opens while the print runs is no more replaced
    // than one open before: the guard is asked again as the PDF takes the
    // name, and the account's file stays whole.
    void compteOuvertPendantLImpression()
    {
        QTemporaryDir d;
        remplit(150);
        const QString compte = d.filePath("plus tard.tra");
        {
            Fenetre1 g;
            g.NewDoc();
            g.compte()->ListOperation.ajouteLignes({{" ", "01/01/2024", "Carte", "Autre"}});
            QVERIFY(g.SaveOperation(compte, 1, 1));
            g.compte()->bmodif = false;
        }
        const QByteArray avant = contenu(compte);
        QPrinter *p = f->PageSetup();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(compte);
        p->setPageSize(QPageSize(QPageSize::A4));
        // The progress window shows at once and lets the windows work
        // between pages: one of them opens the account meanwhile.
        Impression::setDelaiProgression(0);
        QPointer<Fenetre1> ouverte;
        QTimer::singleShot(0, this, [&] {
            ouverte = new Fenetre1;
            QVERIFY(ouverte->Lecture(compte));
        });
        Interaction::pousseReponse(QStringLiteral("Imprimer"));
        f->Print(1, 150);
        Impression::setDelaiProgression(500);
        QVERIFY(ouverte);
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{mEchange::ImpressionSurCompteOuvert().arg(QStringLiteral("plus tard.tra"))});
        QCOMPARE(contenu(compte), avant);
        QCOMPARE(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plus tard.tra"});
        delete ouverte.data();
    }

    // The file proposed for a printout is proposed afresh at each print:
    // one that has become an open account's since is passed over. A file
    // the user named stays.
    void pdfProposeAChaqueImpression()
    {
        QTemporaryDir d;
        remplit(2);
        const QString compte = d.filePath(QStringLiteral("releve.pdf"));
        QVERIFY(f->SaveOperation(compte, 1, 2));
        f->myFile = compte;
        f->setWindowTitle(QStringLiteral("releve.pdf"));
        QPrinter *p = f->PageSetup();
        if (p->outputFormat() != QPrinter::PdfFormat || !p->outputFileName().isEmpty())
            QSKIP("a printer is installed");
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        f->Print(1, 2);
        QCOMPARE(p->outputFileName(), d.filePath(QStringLiteral("releve 2.pdf")));
        auto *autre = new Fenetre1;
        autre->NewDoc();
        autre->compte()->ListOperation.ajouteLignes({{" ", "01/01/2024", "Carte", "Autre"}});
        QVERIFY(autre->SaveOperation(d.filePath(QStringLiteral("releve 2.pdf")), 1, 1));
        autre->myFile = d.filePath(QStringLiteral("releve 2.pdf"));
        autre->compte()->bmodif = false;
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        f->Print(1, 2);
        QCOMPARE(p->outputFileName(), d.filePath(QStringLiteral("releve 3.pdf")));
        p->setOutputFileName(d.filePath(QStringLiteral("le mien.pdf")));
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        f->Print(1, 2);
        QCOMPARE(p->outputFileName(), d.filePath(QStringLiteral("le mien.pdf")));
        delete autre;
    }

    // An account whose file ends in ".pdf" is not offered as its printout.
    void pdfProposeSurUnCompte()
    {
        QTemporaryDir d;
        remplit(2);
        const QString compte = d.filePath(QStringLiteral("releve.pdf"));
        QVERIFY(f->SaveOperation(compte, 1, 2));
        f->myFile = compte;
        f->setWindowTitle(QStringLiteral("releve.pdf"));
        QPrinter *p = f->PageSetup();
        if (p->outputFormat() != QPrinter::PdfFormat || !p->outputFileName().isEmpty())
            QSKIP("a printer is installed");
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        f->Print(1, 2);
        QCOMPARE(p->outputFileName(), d.filePath(QStringLiteral("releve 2.pdf")));
    }

    void impressionListeVide()
    {
        const QStringList pages = imprime(1, 0);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.at(0).contains(QStringLiteral("Sans titre")));
        QVERIFY(pages.at(0).contains(QStringLiteral("Page 1")));
        QVERIFY(pages.at(0).contains(QStringLiteral("Description")));
        QVERIFY(!pages.at(0).contains(QStringLiteral("Solde Banque")));
    }

    // The whole list over several pages: balances on page 1 only, heading and
    // header on every page, rows 1..k on page 1 and k + 2 rows on the others.
    void impressionListeEntiere()
    {
        remplit(150);
        f->FieldSoldeBanque()->setText(QStringLiteral("1 234,56"));
        const auto [th, h] = metriques();
        const int k = h / th - 5;   // lines 6 to 5 + k on page 1
        const QStringList pages = imprime(1, 150);
        const int nbPages = 1 + (150 - k + (k + 2) - 1) / (k + 2);
        QCOMPARE(pages.size(), nbPages);
        const QString p1 = pages.at(0);
        QVERIFY(p1.contains(QStringLiteral("Solde Banque")));
        QVERIFY(p1.contains(QStringLiteral("1 234,56")));
        QVERIFY(p1.contains(QStringLiteral("Solde Init.")));
        QVERIFY(p1.contains(QStringLiteral("1000,00")));
        QVERIFY(p1.contains(QStringLiteral("14/12/2026")));
        QVERIFY(p1.contains(QStringLiteral("Libelle%1 ").arg(k)));
        QVERIFY(!p1.contains(QStringLiteral("Libelle%1 ").arg(k + 1)));
        for (int p = 1; p <= nbPages; ++p) {
            const QString t = pages.at(p - 1);
            QVERIFY(t.contains(QStringLiteral("Page %1").arg(p)));
            QVERIFY(t.contains(QStringLiteral("Catégorie")));
            QVERIFY(t.contains(QStringLiteral("Solde")));
            if (p > 1) {
                QVERIFY(!t.contains(QStringLiteral("Solde Banque")));
                const int premier = k + (p - 2) * (k + 2) + 1;
                QVERIFY2(t.contains(QStringLiteral("Libelle%1 ").arg(premier)), qPrintable(t));
                if (p < nbPages)
                    QVERIFY(t.contains(QStringLiteral("Libelle%1 ").arg(premier + k + 1)));
            }
        }
        // Running balances printed as the list shows them.
        QVERIFY(p1.contains(c()->ListOperation.cellule(0, 7)));
    }

    // A chosen range prints those pages only, the first one on the first sheet.
    void impressionPlage()
    {
        remplit(150);
        const QStringList pages = imprime(1, 150, QStringLiteral("Imprimer 2-3"));
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages.at(0).contains(QStringLiteral("Page 2")));
        QVERIFY(pages.at(1).contains(QStringLiteral("Page 3")));
        QVERIFY(!pages.at(0).contains(QStringLiteral("Solde Banque")));
    }

    // Rows 3 and 7 of ten selected: two lines, no balances line, no running
    // balance, the "Solde" heading all the same.
    void impressionSelection()
    {
        remplit(10);
        f->selectionneLignes({2, 6});
        Interaction::pousseReponse(QStringLiteral("Imprimer"));
        const QString pdf = chemin(QStringLiteral("liste.pdf"));
        QFile::remove(pdf);
        f->PageSetup()->setOutputFormat(QPrinter::PdfFormat);
        f->PageSetup()->setOutputFileName(pdf);
        f->BoutonPrint_Action();
        const QStringList pages = pagesPdf(pdf);
        QCOMPARE(pages.size(), 1);
        const QString t = pages.at(0);
        QVERIFY(!t.contains(QStringLiteral("Solde Banque")));
        QVERIFY(t.contains(QStringLiteral("Solde")));
        QVERIFY(t.contains(QStringLiteral("Libelle3")) && t.contains(QStringLiteral("Libelle7")));
        QVERIFY(!t.contains(QStringLiteral("Libelle4")));
        QVERIFY(!t.contains(c()->ListOperation.cellule(2, 7)));
        const QStringList lignes = t.split(QLatin1Char('\n'));
        int l3 = -1, l7 = -1;
        for (int i = 0; i < lignes.size(); ++i) {
            if (lignes.at(i).contains(QStringLiteral("Libelle3")))
                l3 = i;
            if (lignes.at(i).contains(QStringLiteral("Libelle7")))
                l7 = i;
        }
        QCOMPARE(l7, l3 + 1);
    }

    // The page set-up dialog's answer is not looked at; the menu item reaches it.
    void formatImpression()
    {
        Interaction::pousseReponse(QStringLiteral("Annuler"));
        f->_FilePrintSetup_Action();
        QCOMPARE(Interaction::questionsPosees(), QStringList{QStringLiteral("Format d'impression")});
    }
};

QTEST_MAIN(TestCommandesEchange)
#include "test_commandes_echange.moc"
