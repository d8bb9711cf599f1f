// The account window driven headless: its layout, the list's header sorts,
// colours and ticking, the buttons, the initial balance, the search, the
// autosave, the close question and the menus.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "attributs.h"
#include "champs.h"
#include "compte.h"
#include "dialchercher.h"
#include "disque.h"
#include "erreurs.h"
#include "tenue.h"
#include "textesdessines.h"
#include "erreurwindow.h"
#include "etapes.h"
#include "messages.h"
#include "dialoguefichier.h"
#include "feuillemodifie.h"
#include "feuilles.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "mfenetre1.h"
#include "mstockage.h"
#include "oligne.h"
#include "ordretextes.h"
#include "reglages.h"
#include "ressources.h"
#include "routines.h"
#include "stockage.h"
#include "wSaisie.h"
#include "../storage/limitetaille.h"
#include "montage.h"

namespace {

class Enregistreur : public Interaction::LecteurSon {
public:
    void joue(const QString &chemin) override { joues << QFileInfo(chemin).completeBaseName(); }
    QStringList joues;
};

oLigne operation(const QString &date, const QString &libelle, const QString &debit,
                 const QString &credit = QString(), const QString &pointage = QStringLiteral(" "))
{
    oLigne l;
    l.jour = date.left(2);
    l.mois = date.mid(3, 2);
    l.annee = date.right(4);
    l.pointage = pointage;
    l.nature = QStringLiteral("Carte");
    l.description = libelle;
    l.code = QStringLiteral("Divers");
    l.debit = debit;
    l.credit = credit;
    return l;
}

// A double-click as the system delivers it: press, release, double-click, release.
void doubleClicSouris(QWidget *w, QPoint pos = QPoint())
{
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

QRect rectLigne(QTableView *v, int row, int col = 3)
{
    return v->visualRect(v->model()->index(row, col));
}

QByteArray contenu(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What another program does to an account file while it is open, as
// programs do it: "renommé", a new file written beside it and renamed over
// it; "même taille", the file rewritten in place at the same size, only its
// time changed; "supprimé", the file removed. The bytes left there.
QByteArray autreProgramme(const QString &chemin, const QString &facon)
{
    QByteArray octets = contenu(chemin);
    octets.replace("Salaire", "SALAIRE");
    const QByteArray nom = QFile::encodeName(chemin);
    if (facon == QStringLiteral("supprimé")) {
        ::unlink(nom.constData());
        return QByteArray();
    }
    if (facon == QStringLiteral("renommé")) {
        const QString copie = chemin + QStringLiteral(".sync-tmp");
        QFile n(copie);
        if (!n.open(QIODevice::WriteOnly) || n.write(octets) != octets.size())
            return QByteArray("échec");
        n.close();
        ::rename(QFile::encodeName(copie).constData(), nom.constData());
        return octets;
    }
    if (facon != QStringLiteral("même taille"))
        return QByteArray("échec");
    struct stat st;
    ::stat(nom.constData(), &st);
    QFile n(chemin);
    if (!n.open(QIODevice::ReadWrite) || n.write(octets) != octets.size())
        return QByteArray("échec");
    n.close();
    // Two writes within one tick of the system's clock may leave the time
    // as it was: the other program's is a second later.
    struct timespec temps[2] = {st.st_atim, st.st_mtim};
    temps[1].tv_sec += 1;
    ::utimensat(AT_FDCWD, nom.constData(), temps, 0);
    return octets;
}

// The time of last change of the file at chemin, in ns since the epoch;
// `fixeHeure` sets it back (its access time left as it is).
qint64 heureDe(const QString &chemin)
{
    struct stat st;
    if (::stat(QFile::encodeName(chemin).constData(), &st) != 0)
        return -1;
    return qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}
bool fixeHeure(const QString &chemin, qint64 ns)
{
    struct timespec temps[2];
    temps[0].tv_sec = 0;
    temps[0].tv_nsec = UTIME_OMIT;
    temps[1].tv_sec = time_t(ns / 1000000000);
    temps[1].tv_nsec = long(ns % 1000000000);
    return ::utimensat(AT_FDCWD, QFile::encodeName(chemin).constData(), temps, 0) == 0;
}

} // namespace

class TestFenetre1 : public QObject {
    Q_OBJECT
    Enregistreur sons;
    int bips = 0;
    QTemporaryDir dossier;
    QTemporaryDir sonsFactices;
    QPointer<Fenetre1> f;
    qint64 ticks = 1000;

    Compte *c() const { return f->compte(); }
    // Ctrl+S pressed on the account window, as the user presses it.
    void appuieCtrlS()
    {
        QApplication::setActiveWindow(f);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(f.data()));
        QTest::keyClick(f->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    }
    QTableView *liste() const { return f->ListOperation(); }
    QString cell(int r, int col) const { return c()->ListOperation.cellule(r, col); }

    // An account of 5,000 libellés that all differ, saved, then read again
    // in a window of its own while the order of its texts is held at its
    // start (let go by `lachee`, or after 5 s, which `lacheeSeule` tells);
    // its entry window opened by "Saisie". Its libellés in order in `index`.
    struct LibellesRetenus
    {
        SuiviOrdres &suivi = suiviOrdres();
        int commencees = 0, finies = 0;
        std::atomic<bool> lachee{false}, lacheeSeule{false};
        std::thread lache;
        QPointer<Fenetre1> g;
        QStringList index;
        ~LibellesRetenus()
        {
            lachee = true;
            if (lache.joinable())
                lache.join();
            if (g) {
                g->compte()->bmodif = false;
                delete g;
            }
        }
    };
    void ouvreLibellesRetenus(LibellesRetenus &r, const QString &nom)
    {
        QList<QStringList> lignes;
        for (int i = 0; i < 5000; ++i) {
            const QString libelle = QStringLiteral("CB CARTE REF %1").arg(qint64(i) * 7919 % 5000, 5, 10, QLatin1Char('0'));
            r.index << libelle;
            lignes << QStringList{" ", QStringLiteral("%1/01/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')), "CB",
                                  libelle, "Divers", "1,00"};
        }
        r.index.sort();
        c()->ListOperation.ajouteLignes(lignes);
        c()->TriParDateUp();
        const QString chemin = dossier.filePath(nom);
        QVERIFY(f->SaveOperation(chemin, 1, c()->ListOperation.nbLignes()));

        r.commencees = r.suivi.commencees;
        r.finies = r.suivi.finies;
        r.suivi.retenues = true;
        r.lache = std::thread([&r] {
            for (int i = 0; i < 5000 && !r.lachee; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            r.lacheeSeule = !r.lachee;
            r.suivi.retenues = false;
        });
        r.g = new Fenetre1;
        QVERIFY(r.g->Lecture(chemin));
        QTRY_COMPARE(r.suivi.commencees.load(), r.commencees + 1);
        QTest::mouseClick(r.g->Boutonsaisie(), Qt::LeftButton);
    }

    // Five operations: 1 debit, 2 credit, 3 debit ticked "X", 4 credit, 5 debit.
    void remplit() { remplit(c()); }
    void remplit(Compte *compte)
    {
        const QList<oLigne> ops = {
            operation(QStringLiteral("03/01/2024"), QStringLiteral("Loyer"), QStringLiteral("650,00")),
            operation(QStringLiteral("05/01/2024"), QStringLiteral("Salaire"), QString(), QStringLiteral("2 000,00")),
            operation(QStringLiteral("10/01/2024"), QStringLiteral("Courses"), QStringLiteral("85,40"), QString(),
                      QStringLiteral("X")),
            operation(QStringLiteral("15/01/2024"), QStringLiteral("Remboursement"), QString(), QStringLiteral("30,00")),
            operation(QStringLiteral("20/01/2024"), QStringLiteral("Essence"), QStringLiteral("60,00")),
        };
        for (oLigne o : ops)
            compte->EcritOperation(o);
        compte->CalcSolde();
        compte->CalcSoldeBanque();
        compte->bmodif = false;
    }

    void selectionne(const QList<int> &rows) { f->selectionneLignes(rows); }

    QAction *actionContextuelle(QMenu &m, const QString &texte)
    {
        for (QAction *a : m.actions())
            if (a->text() == texte)
                return a;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Horloge::fixe(QDate(2024, 3, 5));
        Interaction::installeLecteurSon(&sons);
        Interaction::installeBip([this] { ++bips; });
        Fenetre1::installeTicks([this] { return ticks; });
        QVERIFY(sonsFactices.isValid());
        for (const QString &nom : Ressources::nomsDesSons()) {
            QFile s(sonsFactices.filePath(nom + QStringLiteral(".mp3")));
            QVERIFY(s.open(QIODevice::WriteOnly));
            s.write("ID3");
        }
        Ressources::fixeDossier(sonsFactices.path());
    }

    void init()
    {
        InitialiseReglages();
        InstalleReglagesParDefaut();
        // One distinct sound per slot, so that each event can be told apart.
        gSons = {QStringLiteral("Glass"), QStringLiteral("Pop"), QStringLiteral("Ping"),
                 QStringLiteral("Tink"), QStringLiteral("Morse"), QStringLiteral("Basso"),
                 QStringLiteral("---")};
        Interaction::videReponses();
        sons.joues.clear();
        bips = 0;
        ticks = 1000;
        f = new Fenetre1;
        f->NewDoc();
        c()->setFieldSoldeInit(QStringLiteral("1000,00"));
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }

    void cleanup()
    {
        Interaction::videReponses();
        if (f) {
            c()->bmodif = false;
            delete f;
        }
        if (DialChercher *d = DialChercher::existant())
            delete d;
        if (ErreurWindow::existe())
            ErreurWindow::instance()->hide();
    }

    // A libellé of millions of letters: stored whole, laid out only as far
    // as a cell can show it, the list repainted at once.
    void libelleTresLong()
    {
        const QString long_(3000000, QLatin1Char('m'));
        oLigne o = operation(QStringLiteral("03/01/2024"), long_, QStringLiteral("1,00"));
        c()->EcritOperation(o);
        QCOMPARE(cell(0, ModeleOperations::ColDescription).size(), long_.size());
        const QModelIndex i = liste()->model()->index(0, ModeleOperations::ColDescription);
        QStyleOptionViewItem opt;
        opt.initFrom(liste());
        QVERIFY(liste()->itemDelegateForIndex(i)->sizeHint(opt, i).width() < 20000);
        // The painting's own time: laid out whole, the text would take
        // seconds.
        const qint64 avant = tempsDuFil();
        liste()->viewport()->grab();
        const qint64 peinture = tempsDuFil() - avant;
        QVERIFY2(peinture < qint64(2000) * 1000000, qPrintable(QString::number(peinture / 1000000) + " ms"));
    }

    // Tab goes from the list to the buttons, as in any window, and leaves
    // the row the user picked selected: "Modif." then acts on that row.
    void tabQuitteLaListe()
    {
        for (const char *d : {"02/08/2026", "09/08/2026", "16/08/2026", "23/08/2026", "30/08/2026"}) {
            oLigne o = operation(QString::fromLatin1(d), QStringLiteral("Op"), QStringLiteral("1,00"));
            c()->EcritOperation(o);
        }
        f->setListIndex(1);
        f->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), f);
        liste()->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), liste());
        bool modifAtteint = false;
        for (int i = 0; i < 8; ++i) {
            QTest::keyClick(f->windowHandle(), Qt::Key_Tab);
            QCOMPARE(f->lignesSelectionnees(), QList<int>{1});
            if (i == 0)
                QVERIFY(QApplication::focusWidget() != liste());
            if (QApplication::focusWidget() == f->ButtonModif() && !modifAtteint) {
                modifAtteint = true;
                QTest::keyClick(f->windowHandle(), Qt::Key_Space);
                QVERIFY(f->myWsaisie && f->myWsaisie->isVisible());
                QCOMPARE(f->myWsaisie->FieldJour()->text(), QStringLiteral("09"));
                f->activateWindow();
                QTRY_COMPARE(QApplication::activeWindow(), f);
            }
        }
        QVERIFY(modifAtteint);
        QCOMPARE(c()->ListOperation.cellule(f->ListIndex(), ModeleOperations::ColDate), QStringLiteral("09/08/2026"));
    }

    // Bounds that would put the window partly off the screen are brought
    // onto it when it is shown; bounds that fit are kept.
    void ouvertSurLEcran_data()
    {
        QTest::addColumn<QPoint>("decalage"); // from the available area's bottom right
        QTest::newRow("en bas") << QPoint(-800, -100);
        QTest::newRow("a droite") << QPoint(-200, -400);
        QTest::newRow("dans l'ecran") << QPoint(-760, -330);
    }

    void ouvertSurLEcran()
    {
        QFETCH(QPoint, decalage);
        const QRect zone = f->screen()->availableGeometry();
        f->hide();
        const QRect voulu(zone.bottomRight() + QPoint(1, 1) + decalage, QSize(747, 308));
        f->setGeometry(voulu);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QVERIFY2(zone.contains(f->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
            .arg(f->x()).arg(f->y()).arg(f->width()).arg(f->height())));
        if (zone.contains(voulu))
            QCOMPARE(f->geometry().topLeft(), voulu.topLeft());
    }

    // ---- Layout ------------------------------------------------------------------

    void layout()
    {
        delete f;
        f = new Fenetre1;   // as built, before a new account's values
        f->show();
        QCOMPARE(f->windowTitle(), QStringLiteral("Sans titre"));
        QCOMPARE(f->centralWidget()->size(), QSize(747, 308));
        const QList<QPair<QString, QRect>> places = {
            {"ListOperation", {0, 93, 747, 202}},   {"StaticText1", {13, 13, 180, 16}},
            {"Boutonsaisie", {4, 53, 96, 20}},      {"ButtonModif", {106, 53, 80, 20}},
            {"StaticText2", {515, 56, 105, 16}},    {"ButtonSup", {192, 53, 83, 20}},
            {"FieldSoldeBanque", {460, 10, 90, 22}}, {"StaticText3", {363, 13, 90, 16}},
            {"ButtonPointage", {280, 53, 150, 20}}, {"ButtonChercher", {436, 53, 77, 20}},
            {"BoutonPrint", {176, 14, 169, 20}},    {"Canvas1", {683, 7, 55, 45}},
            {"FieldSoldeInit", {515, 72, 100, 20}},
        };
        for (const auto &[nom, rect] : places) {
            auto *w = f->findChild<QWidget *>(nom);
            QVERIFY2(w, qPrintable(nom));
            QCOMPARE(w->geometry(), rect);
        }
        QCOMPARE(f->Boutonsaisie()->text(), QStringLiteral("Saisie"));
        QCOMPARE(f->ButtonModif()->text(), QStringLiteral("Modif."));
        QCOMPARE(f->StaticText2()->text(), QStringLiteral("Solde Init."));
        QCOMPARE(f->StaticText3()->text(), QStringLiteral("Solde Banque"));
        QCOMPARE(f->ButtonChercher()->toolTip(),
                 QStringLiteral("Permet de realiser une recherche dans toutes les operations."));
        QVERIFY(!f->ButtonModif()->isEnabled());
        QVERIFY(!f->ButtonSup()->isEnabled());
        QVERIFY(!f->ButtonPointage()->isEnabled());
        QVERIFY(f->FieldSoldeInit()->isReadOnly());
        QVERIFY(f->FieldSoldeBanque()->isReadOnly());
        QCOMPARE(f->Timer1()->interval(), 30000);
        QVERIFY(f->Timer1()->isActive());
        QVERIFY(!f->Canvas1()->pixmap().isNull() || Ressources::Piggy_small().isNull());

        // Eight headings shown; the ninth cell (NumOrdre) never.
        QHeaderView *h = liste()->horizontalHeader();
        const QStringList titres = {"P", "Date", "type", "Description", "Catégorie", "Débit", "Crédit", "Solde"};
        for (int i = 0; i < 8; ++i)
            QCOMPARE(liste()->model()->headerData(i, Qt::Horizontal).toString(), titres[i]);
        QVERIFY(liste()->isColumnHidden(8));
        QCOMPARE(liste()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(liste()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(h->sectionsClickable());
    }

    // The window reaches its controls through the accessors, tests find them
    // by their names: both must be the same one control.
    void accesseursEtNoms()
    {
        const QList<QPair<QString, QObject *>> controles = {
            {"ListOperation", f->ListOperation()},   {"FieldOpAutoMois", f->FieldOpAutoMois()},
            {"StaticText1", f->StaticText1()},       {"Boutonsaisie", f->Boutonsaisie()},
            {"ButtonModif", f->ButtonModif()},       {"StaticText2", f->StaticText2()},
            {"ButtonSup", f->ButtonSup()},           {"FieldSoldeBanque", f->FieldSoldeBanque()},
            {"StaticText3", f->StaticText3()},       {"ButtonPointage", f->ButtonPointage()},
            {"FieldOpAutoAnnee", f->FieldOpAutoAnnee()}, {"ButtonChercher", f->ButtonChercher()},
            {"Timer1", f->Timer1()},                 {"BoutonPrint", f->BoutonPrint()},
            {"Canvas1", f->Canvas1()},               {"FieldSoldeInit", f->FieldSoldeInit()},
        };
        for (const auto &[nom, controle] : controles) {
            QVERIFY2(controle, qPrintable(nom));
            QVERIFY2(f->findChildren<QObject *>(nom) == QList<QObject *>{controle}, qPrintable(nom));
        }
    }

    void redimensionnement()
    {
        // The list follows all four edges, the piggy bank the right edge;
        // nothing gets smaller than 625 x 300; the hidden lists stay hidden.
        f->resize(1000, 500 + (f->height() - f->centralWidget()->height()));
        QTRY_COMPARE(f->centralWidget()->size(), QSize(1000, 500));
        QCOMPARE(liste()->geometry(), QRect(0, 93, 1000, 500 - 93 - 13));
        QCOMPARE(f->Canvas1()->geometry(), QRect(1000 - 747 + 683, 7, 55, 45));
        QCOMPARE(f->ButtonChercher()->geometry(), QRect(436, 53, 77, 20));
        QVERIFY(!f->FieldOpAutoMois()->isVisible());
        QVERIFY(!f->FieldOpAutoAnnee()->isVisible());
        f->resize(100, 100);
        QTRY_VERIFY(f->centralWidget()->width() >= 625);
        QVERIFY(f->centralWidget()->height() >= 300);
        // Widths follow the text: 10% of the list for the date column.
        f->resize(1000, 500 + (f->height() - f->centralWidget()->height()));
        QTRY_COMPARE(f->centralWidget()->width(), 1000);
        const int large = liste()->viewport()->width();
        QCOMPARE(liste()->columnWidth(1), qRound(large * 0.10));
        int somme = 0;
        for (int i = 0; i < 8; ++i)
            somme += liste()->columnWidth(i);
        QCOMPARE(somme, large);
    }

    void largeursColonnes()
    {
        QCOMPARE(f->ColumnWidths(), QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0"));
        f->setColumnWidths(QStringLiteral("20,100,60,1*,90,90,90,90,0"));
        QCOMPARE(liste()->columnWidth(1), 100);
        QCOMPARE(f->ColumnWidths(), c()->largeursColonnes);
        // A damaged text keeps the designed widths.
        f->setColumnWidths(QStringLiteral("n'importe quoi"));
        QCOMPARE(f->ColumnWidths(), QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0"));
        // The user drags the date column: its entry stays a percentage.
        const int large = liste()->viewport()->width();
        liste()->horizontalHeader()->resizeSection(1, large / 5);
        QCOMPARE(f->ColumnWidths().split(',').at(1), QStringLiteral("20%"));
        // The zoom box brings the designed proportions back.
        f->Event_Maximize();
        QCOMPARE(f->ColumnWidths(), QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%"));
        QVERIFY(liste()->isColumnHidden(8));
    }

    // ---- Header sorts ----------------------------------------------------------------

    void triParEnTete()
    {
        remplit();
        QCOMPARE(c()->TriListOperation, 1);
        QHeaderView *h = liste()->horizontalHeader();
        auto clique = [&](int col) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
        };
        // Libellé: the order of the texts, sort state 0, balances as they were.
        const QString soldeAvant = cell(4, 7);
        clique(3);
        QCOMPARE(c()->TriListOperation, 0);
        QCOMPARE(cell(0, 3), QStringLiteral("Courses"));
        QCOMPARE(cell(4, 3), QStringLiteral("Salaire"));
        QStringList soldes;
        for (int r = 0; r < 5; ++r)
            soldes << cell(r, 7);
        QVERIFY(soldes.contains(soldeAvant));
        // Date: ascending, balances recomputed from the initial balance.
        clique(1);
        QCOMPARE(c()->TriListOperation, 1);
        QCOMPARE(cell(0, 3), QStringLiteral("Loyer"));
        QCOMPARE(cell(0, 7), QStringLiteral("350,00"));
        QCOMPARE(h->sortIndicatorSection(), 1);
        QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
        // A second click on the date turns it round: descending, balances still right.
        clique(1);
        QCOMPARE(c()->TriListOperation, -1);
        QCOMPARE(cell(0, 3), QStringLiteral("Essence"));
        QCOMPARE(cell(4, 7), QStringLiteral("350,00"));
        QCOMPARE(cell(0, 7), FormatMontantCentimes(100000 - 65000 + 200000 - 8540 + 3000 - 6000));
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    // An opened account of many different libellés (letter case and accents
    // apart): the first click on "Libellé" orders them as the texts' sorts do
    // (once their order is made, when the click comes before), and the
    // entry window offers each once, in that order, whether the click comes
    // at once or once what the window prepares has run.
    void libellesDistinctsRelus_data()
    {
        QTest::addColumn<bool>("regarde");
        QTest::newRow("at once") << false;
        QTest::newRow("after a look") << true;
    }
    void libellesDistinctsRelus()
    {
        QFETCH(bool, regarde);
        const QStringList bases{"Été", "ete", "ÉTÉ", "Zoé", "zoe", "Œuvre", "oeuvre", "CB", "cb", "1er", "", "Ça", "ca"};
        QList<QStringList> lignes;
        QStringList libelles;
        quint32 graine = 11;
        for (int i = 0; i < 6000; ++i) {
            graine = graine * 1103515245u + 12345u;
            const QString libelle = bases.at(int((graine >> 16) % bases.size())) + QString::number((graine >> 8) % 900);
            libelles << libelle;
            lignes << QStringList{" ", QStringLiteral("%1/01/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')), "CB",
                                  libelle, "Divers", "1,00"};
        }
        c()->ListOperation.ajouteLignes(lignes);
        c()->TriParDateUp();
        const QString chemin = dossier.filePath(QStringLiteral("distincts.tra"));
        QVERIFY(f->SaveOperation(chemin, 1, c()->ListOperation.nbLignes()));

        QCollator coll{QLocale()};
        coll.setCaseSensitivity(Qt::CaseInsensitive);
        const auto avant = [&coll](const QString &a, const QString &b) {
            const int r = coll.compare(a, b);
            return r != 0 ? r < 0 : a < b;
        };
        libelles.removeDuplicates();
        std::sort(libelles.begin(), libelles.end(), avant);
        QStringList index;
        for (const QString &l : std::as_const(libelles))
            if (index.isEmpty() || coll.compare(index.last(), l) != 0)
                index << l;

        QPointer<Fenetre1> g = new Fenetre1;
        const auto supprime = qScopeGuard([&g] {
            if (g) {
                g->compte()->bmodif = false;
                delete g;
            }
        });
        QVERIFY(g->Lecture(chemin));
        if (regarde)
            QTest::qWait(150);
        QHeaderView *h = g->ListOperation()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(3) + 5, h->height() / 2));
        const ModeleOperations &liste = g->compte()->ListOperation;
        QCOMPARE(liste.colonneTriee(), 3);
        // Sorted once the order is made (at once when it is there already).
        const auto triee = [&] {
            for (int r = 1; r < liste.nbLignes(); ++r)
                if (avant(liste.cellule(r, 3), liste.cellule(r - 1, 3)))
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(triee(), 60000);
        g->Boutonsaisie()->click();
        QVERIFY(g->myWsaisie);
        const auto *modele = g->myWsaisie->FieldLibelle()->model();
        QTRY_COMPARE(modele->rowCount(), index.size());
        QStringList offerts;
        for (int r = 0; r < modele->rowCount(); ++r)
            offerts << modele->index(r, 0).data().toString();
        QCOMPARE(offerts, index);
    }

    // An account of many different libellés closed by Ctrl+W right after
    // opening: what its window began to prepare on other threads (the order
    // of its texts, the libellé index) is abandoned, not waited for. The
    // order is held at its start, so that it is surely under way when the
    // window closes; were it not abandoned, it would be let go after a while
    // and then run to its end.
    void fermeeSansAttendreCeQuEllePrepare()
    {
        QList<QStringList> lignes;
        for (int i = 0; i < 5000; ++i)
            lignes << QStringList{" ", QStringLiteral("%1/01/2024").arg(1 + i % 28, 2, 10, QLatin1Char('0')), "CB",
                                  QStringLiteral("CB CARTE REF %1").arg(qint64(i) * 7919 % 5000, 5, 10, QLatin1Char('0')),
                                  "Divers", "1,00"};
        c()->ListOperation.ajouteLignes(lignes);
        c()->TriParDateUp();
        const QString chemin = dossier.filePath(QStringLiteral("references.tra"));
        QVERIFY(f->SaveOperation(chemin, 1, c()->ListOperation.nbLignes()));

        SuiviOrdres &suivi = suiviOrdres();
        const int commencees = suivi.commencees, finies = suivi.finies, abandonnees = suivi.abandonnees;
        suivi.retenues = true;
        std::atomic<bool> fermee{false};
        std::thread lache([&] {
            for (int i = 0; i < 3000 && !fermee; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            suivi.retenues = false;
        });
        const auto fin = qScopeGuard([&] {
            fermee = true;
            lache.join();
        });
        QPointer<Fenetre1> g = new Fenetre1;
        QVERIFY(g->Lecture(chemin));
        QTRY_COMPARE(suivi.commencees.load(), commencees + 1);
        g->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(g));
        QTest::keyClick(g, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!g);
        fermee = true;
        QTRY_VERIFY(suivi.finies + suivi.abandonnees > finies + abandonnees);
        QCOMPARE(suivi.finies.load(), finies);
        QCOMPARE(suivi.abandonnees.load(), abandonnees + 1);
        // The other window goes on.
        QVERIFY(f->isVisible());
        QCOMPARE(c()->ListOperation.nbLignes(), 5000);
    }

    // The entry window of such an account opened by "Saisie" while the order
    // of its texts is still being made: it opens at once, its list of
    // libellés empty, what is typed meanwhile kept; once the order is made,
    // the list fills with the index, in the texts' order, and completes as
    // ever. The order is held at its start: a window that waited for it
    // would open only when the hold is let go after a while.
    void saisieOuverteSansAttendreLIndex()
    {
        LibellesRetenus r;
        ouvreLibellesRetenus(r, QStringLiteral("saisie.tra"));
        if (QTest::currentTestFailed())
            return;
        QPointer<Fenetre1> &g = r.g;
        SuiviOrdres &suivi = r.suivi;
        std::atomic<bool> &lachee = r.lachee;
        const std::atomic<bool> &lacheeSeule = r.lacheeSeule;
        const int finies = r.finies;
        const QStringList &index = r.index;
        QVERIFY(!lacheeSeule);
        QCOMPARE(suivi.finies.load(), finies);
        QVERIFY(g->myWsaisie);
        QVERIFY(g->myWsaisie->isVisible());
        QComboBox *champ = g->myWsaisie->FieldLibelle();
        QCOMPARE(champ->model()->rowCount(), 0);
        champ->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(champ->lineEdit(), QStringLiteral("CB CA"));
        QCOMPARE(champ->currentText(), QStringLiteral("CB CA"));

        lachee = true;
        QTRY_COMPARE(champ->model()->rowCount(), index.size());
        QStringList offerts;
        for (int r = 0; r < champ->model()->rowCount(); ++r)
            offerts << champ->model()->index(r, 0).data().toString();
        QCOMPARE(offerts, index);
        QCOMPARE(champ->currentText(), QStringLiteral("CB CA"));
        QCOMPARE(champ->lineEdit()->cursorPosition(), 5);
        QTest::keyClicks(champ->lineEdit(), QStringLiteral("RTE REF 0421"));
        QCOMPARE(champ->currentText(), QStringLiteral("CB CARTE REF 04210"));
    }

    // The same entry window writes operations while the order is still held:
    // OK answers at once, a new libellé and a known one typed in another
    // letter case alike; once the order is made, the list holds the new one
    // at its place and the known one once.
    void okSansAttendreLIndex()
    {
        LibellesRetenus r;
        ouvreLibellesRetenus(r, QStringLiteral("ok.tra"));
        if (QTest::currentTestFailed())
            return;
        r.index << QStringLiteral("Zèbre neuf");
        QPointer<Fenetre1> &g = r.g;
        SuiviOrdres &suivi = r.suivi;
        std::atomic<bool> &lachee = r.lachee;
        const std::atomic<bool> &lacheeSeule = r.lacheeSeule;
        const int finies = r.finies;
        const QStringList &index = r.index;
        wSaisie *s = g->myWsaisie;
        QVERIFY(s);
        for (const QString &libelle : {QStringLiteral("Zèbre neuf"), QStringLiteral("cb carte ref 00007")}) {
            s->MenuType()->setCurrentIndex(3);
            s->FieldLibelle()->setEditText(libelle);
            s->MenuCategorie()->setCurrentIndex(1);
            s->FieldDebit()->setText(QStringLiteral("12,34"));
            QTest::mouseClick(s->BouttonOK(), Qt::LeftButton);
            QCOMPARE(s->FieldLibelle()->currentText(), QString());
        }
        QVERIFY(!lacheeSeule);
        QCOMPARE(suivi.finies.load(), finies);
        QCOMPARE(g->compte()->ListOperation.nbLignes(), 5002);

        lachee = true;
        QComboBox *champ = s->FieldLibelle();
        QTRY_COMPARE(champ->model()->rowCount(), index.size());
        QStringList offerts;
        for (int r = 0; r < champ->model()->rowCount(); ++r)
            offerts << champ->model()->index(r, 0).data().toString();
        QCOMPARE(offerts, index);
        QCOMPARE(g->compte()->LbIndex(), index);
    }

    // A click on a text column's heading of such an account while the order
    // of its texts is still held: the event loop goes on (a timer's ticks
    // keep coming), the heading shows the sort at once, the rows stay where
    // they are with the selection; a text changed and a row deleted
    // meanwhile are sorted with the others once the order comes. A window
    // closed meanwhile goes without waiting, and nothing runs on it once
    // the order is let go.
    void clicEnTeteSansAttendreLOrdre_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<bool>("deuxClics");
        QTest::addColumn<bool>("change");
        QTest::addColumn<bool>("fermee");
        QTest::newRow("libellé") << 3 << false << true << false;
        QTest::newRow("libellé, rien de changé") << 3 << false << false << false;
        QTest::newRow("libellé, deux clics") << 3 << true << false << false;
        QTest::newRow("libellé, deux clics, changé") << 3 << true << true << false;
        QTest::newRow("catégorie") << 4 << false << true << false;
        QTest::newRow("nature") << 2 << false << true << false;
        QTest::newRow("fenêtre fermée") << 3 << false << false << true;
    }
    void clicEnTeteSansAttendreLOrdre()
    {
        QFETCH(int, colonne);
        QFETCH(bool, deuxClics);
        QFETCH(bool, change);
        QFETCH(bool, fermee);
        LibellesRetenus r;
        ouvreLibellesRetenus(r, QStringLiteral("clic.tra"));
        if (QTest::currentTestFailed())
            return;
        QPointer<Fenetre1> &g = r.g;
        ModeleOperations &m = g->compte()->ListOperation;
        const int finies = r.finies;
        const int abandonnees = r.suivi.abandonnees;
        QCOMPARE(r.suivi.finies.load(), finies);
        m.selectionneSeulement(10);
        const quint64 choisie = m.idLigne(10);
        std::vector<quint64> avant;
        for (int i = 0; i < m.nbLignes(); ++i)
            avant.push_back(m.idLigne(i));

        QHeaderView *h = g->ListOperation()->horizontalHeader();
        QElapsedTimer horloge;
        bool clique = false;
        QEventLoop boucle;
        SondeTenue sonde;
        sonde.apresChaqueTic = [&] {
            // The first ticks after the click count too.
            if (clique && horloge.elapsed() > 300)
                boucle.quit();
        };
        QTimer::singleShot(20, g, [&] {
            const QPoint ou(h->sectionViewportPosition(colonne) + 5, h->height() / 2);
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ou);
            if (deuxClics)
                QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, ou);
            clique = true;
        });
        horloge.start();
        sonde.demarre();
        boucle.exec();
        sonde.arrete();
        const qint64 plusLong = sonde.plusLongue();
        qInfo("the windows' thread ran %.1f ms at most between two ticks", double(plusLong) / 1e6);
#if defined(__SANITIZE_ADDRESS__)
        constexpr qint64 kLimiteNs = 4 * 150 * 1000 * 1000LL;
#else
        constexpr qint64 kLimiteNs = 150 * 1000 * 1000LL;
#endif
        QCOMPARE(m.colonneTriee(), colonne);
        QVERIFY2(plusLong < kLimiteNs, qPrintable(QString::number(double(plusLong) / 1e6) + " ms"));
        QVERIFY(!r.lacheeSeule);
        const Qt::SortOrder sens = deuxClics ? Qt::DescendingOrder : Qt::AscendingOrder;
        QVERIFY(h->isSortIndicatorShown());
        QCOMPARE(h->sortIndicatorSection(), colonne);
        QCOMPARE(h->sortIndicatorOrder(), sens);
        for (int i = 0; i < m.nbLignes(); ++i)
            QCOMPARE(m.idLigne(i), avant[size_t(i)]);
        QCOMPARE(m.lignesSelectionnees(), QList<int>{10});

        if (fermee) {
            g->compte()->bmodif = false;
            delete g;
            r.lachee = true;
            QTRY_VERIFY(r.suivi.finies + r.suivi.abandonnees > finies + abandonnees);
            QTest::qWait(100);
            QVERIFY(f->isVisible());
            return;
        }
        // Changed (a text the order does not hold) and deleted while the
        // order is held.
        const quint64 changee = m.idLigne(700);
        if (change)
            m.setCellule(700, colonne, QStringLiteral("aaa changé"));
        m.supprimeLigne(20);
        r.lachee = true;
        QCollator coll{QLocale()};
        coll.setCaseSensitivity(Qt::CaseInsensitive);
        const int pas = sens == Qt::AscendingOrder ? 1 : -1;
        const auto triee = [&] {
            for (int i = 1; i < m.nbLignes(); ++i)
                if (pas * coll.compare(m.cellule(i - 1, colonne), m.cellule(i, colonne)) > 0)
                    return false;
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT((!change || m.ligneDeId(changee) == (pas > 0 ? 0 : m.nbLignes() - 1)) && triee(),
                                 60000);
        QCOMPARE(m.nbLignes(), 4999);
        QCOMPARE(m.colonneTriee(), colonne);
        QCOMPARE(h->sortIndicatorSection(), colonne);
        QCOMPARE(m.lignesSelectionnees(), QList<int>{m.ligneDeId(choisie)});
        const QModelIndexList vue = g->ListOperation()->selectionModel()->selectedRows();
        QCOMPARE(vue.size(), 1);
        QCOMPARE(vue.first().row(), m.ligneDeId(choisie));
    }

    // An account of a million different libellés just opened, its entry
    // window opened a moment later: while the order of its texts and the
    // libellé index are made on other threads, and when they come to the
    // list, the event loop is never held for long (a timer's ticks keep
    // coming).
    void boucleLibrePendantLOrdre()
    {
        constexpr int n = 1000000;
        QByteArray octets = "-350\n1.00\n2%,10%,8%,1*,10%,10%,10%,10%,0,\n" + QByteArray::number(n) + '\n';
        octets.reserve(qsizetype(n) * 56);
        QByteArray date;
        for (int i = 0; i < n; ++i) {
            if (i % 200 == 0)
                date = QDate(2000, 1, 1).addDays(i / 200).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            char ligne[96];
            const int t = std::snprintf(ligne, sizeof ligne, " \t%s\tCB\tCB CARTE REF %07lld\tDivers\t1.00\t0.00\t0.00\t1\t\n",
                                        date.constData(), qint64(i) * 7919 % n);
            octets.append(ligne, t);
        }
        octets += "1000.00\n0.00\n1\n1\n2024\n0000001\n0\n0\n\n\n\n\n\n\n10\n50\n747\n308\n100\n100\n50\n50\n"
                  "60\n60\n202412\n0\n";
        const QString chemin = dossier.filePath(QStringLiteral("million.tra"));
        {
            QFile fichier(chemin);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            QCOMPARE(fichier.write(octets), octets.size());
        }
        octets = QByteArray();

        // The program's first entry window (its fonts, its style) is not what
        // is measured: the fixture's account opens one first.
        f->Boutonsaisie()->click();
        QVERIFY(f->myWsaisie);
        QPointer<Fenetre1> g = new Fenetre1;
        const auto supprime = qScopeGuard([&g] {
            if (g) {
                g->compte()->bmodif = false;
                delete g;
            }
        });
        QVERIFY(g->Lecture(chemin));
        QCOMPARE(g->compte()->ListOperation.nbLignes(), n);

        QElapsedTimer horloge;
        qint64 rempli = -1;
        int ticRempli = -1;
        QEventLoop boucle;
        SondeTenue sonde;
        sonde.apresChaqueTic = [&] {
            const qint64 t = horloge.elapsed();
            if (rempli < 0 && g && g->myWsaisie && g->myWsaisie->FieldLibelle()->model()->rowCount() == n) {
                rempli = t;
                ticRempli = sonde.ticks();
            }
            // Until what follows the index's arrival (memory given back...)
            // has run too, some turns of the loop; a list never filled
            // fails below.
            if ((rempli >= 0 && t - rempli > 300 && sonde.ticks() - ticRempli > 50) || t > 300000)
                boucle.quit();
        };
        // What the window begins once its list is on the screen has begun
        // when the entry window opens.
        QTimer::singleShot(200, g, [&g] { g->Boutonsaisie()->click(); });
        horloge.start();
        sonde.demarre();
        boucle.exec();
        sonde.arrete();
        QVERIFY(rempli >= 0);
        const qint64 plusLong = sonde.plusLongue();
        qInfo("the windows' thread ran %.1f ms at most between two ticks (tick %d of %d); list filled at tick %d",
              double(plusLong) / 1e6, sonde.quand(), sonde.ticks(), ticRempli);
        // A build under the address sanitizer runs every step a few times
        // slower: the bound grows with it, still far below the holds of a
        // second that this looks for.
#if defined(__SANITIZE_ADDRESS__)
        constexpr qint64 kLimiteNs = 4 * 150 * 1000 * 1000LL;
#else
        constexpr qint64 kLimiteNs = 150 * 1000 * 1000LL;
#endif
        QVERIFY2(plusLong < kLimiteNs, qPrintable(QString::number(double(plusLong) / 1e6) + " ms"));
    }

    // A new account is sorted by ascending date like an opened one: the first
    // click on "Date" turns it round.
    void premierClicSurDateDUnNouveauCompte()
    {
        remplit();
        QHeaderView *h = liste()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
        QCOMPARE(c()->TriListOperation, -1);
        QCOMPARE(cell(0, 3), QStringLiteral("Essence"));
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    }

    // At the designed size, the widest amount a household account holds shows
    // whole in the three amount columns.
    void montantsEntiersALaTailleDessinee()
    {
        QCOMPARE(f->centralWidget()->size(), QSize(747, 300));
        QTableView *v = liste();
        const QString plusLarge = FormatMontantCentimes(-999999999);
        QCOMPARE(plusLarge.size(), 13);
        const QFontMetrics fm(v->font());
        for (int col = 5; col <= 7; ++col) {
            QStyleOptionViewItem o;
            o.initFrom(v->viewport());
            o.font = v->font();
            o.features = QStyleOptionViewItem::HasDisplay;
            o.text = plusLarge;
            o.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
            // The amount cells keep 4 pixels free on their right.
            o.rect = QRect(0, 0, v->columnWidth(col) - 4, v->verticalHeader()->defaultSectionSize());
            // The style draws the text inside that area less its text margins.
            const int marge = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
            const QRect texte = v->style()->subElementRect(QStyle::SE_ItemViewItemText, &o, v)
                                    .adjusted(marge, 0, -marge, 0);
            QVERIFY2(fm.horizontalAdvance(plusLarge) <= texte.width(),
                     qPrintable(QStringLiteral("colonne %1 : %2 px pour %3 px (%4 %5px)")
                                    .arg(col).arg(fm.horizontalAdvance(plusLarge)).arg(texte.width())
                                    .arg(QFontInfo(v->font()).family()).arg(QFontInfo(v->font()).pixelSize())));
        }
        QVERIFY(QFontInfo(v->font()).fixedPitch());
    }

    void triDebitMetLesVidesDevant()
    {
        remplit();
        f->ListOperation_HeaderPressed(5);
        QCOMPARE(c()->TriListOperation, 0);
        QVERIFY(cell(0, 5).isEmpty());
        QVERIFY(cell(1, 5).isEmpty());
        QCOMPARE(cell(4, 5), QStringLiteral("650,00"));
    }

    // ---- Row colours -----------------------------------------------------------------

    void couleursLignes_data()
    {
        QTest::addColumn<quint32>("debit");
        QTest::addColumn<quint32>("credit");
        QTest::addColumn<quint32>("paires");
        QTest::addColumn<quint32>("pointees");
        QTest::addColumn<QList<int>>("attendu"); // rows 0..4
        QTest::newRow("white settings") << 0xFFFFFFu << 0xFFFFFFu << 0xFFFFFFu << 0xFFFFFFu
                                        << QList<int>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
        QTest::newRow("debit and credit") << 0xFFE0E0u << 0xE0FFE0u << 0xFFFFFFu << 0xFFFFFFu
                                          << QList<int>{0xFFE0E0, 0xE0FFE0, 0xFFE0E0, 0xE0FFE0, 0xFFE0E0};
        // Even rows (0, 2, 4) darker; the ticked row 2 darker again.
        QTest::newRow("even and ticked") << 0xFFFFFFu << 0xFFFFFFu << 0xF0F0F0u << 0xE0E0FFu
                                         << QList<int>{0xF0F0F0, 0xFFFFFF, 0xD1D1F0, 0xFFFFFF, 0xF0F0F0};
        // Dark on dark: every channel stays within 0..255.
        QTest::newRow("clamped") << 0x202020u << 0xFFFFFFu << 0x101010u << 0x000000u
                                 << QList<int>{0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000};
    }
    void couleursLignes()
    {
        QFETCH(quint32, debit);
        QFETCH(quint32, credit);
        QFETCH(quint32, paires);
        QFETCH(quint32, pointees);
        QFETCH(QList<int>, attendu);
        remplit();
        gCouleurDebit = debit;
        gCouleurCredit = credit;
        gCouleurPaires = paires;
        gCouleurPointees = pointees;
        for (int r = 0; r < 5; ++r)
            QCOMPARE(f->ListOperation_CellBackgroundPaint(r), attendu[r]);
        QCOMPARE(f->ListOperation_CellBackgroundPaint(5), -1);
    }

    void lignesSelectionneesToutesVisibles()
    {
        // Every selected row is drawn as selected; the colours are for the others.
        remplit();
        gCouleurPaires = 0x808080;
        selectionne({0, 2});
        const QImage im = liste()->viewport()->grab().toImage();
        const QColor selection = liste()->palette().color(QPalette::Active, QPalette::Highlight);
        auto fond = [&](int r) { return im.pixelColor(rectLigne(liste(), r, 3).center() + QPoint(60, 0)); };
        QCOMPARE(fond(0), selection);
        QCOMPARE(fond(2), selection);
        QCOMPARE(fond(4), QColor(0x808080));
        QCOMPARE(fond(1), QColor(Qt::white));
    }

    // The row's colour, and the selection's, fill the amount cells to their
    // right edge, as every other cell: no strip of the list's white.
    void couleursJusquAuBordDesMontants()
    {
        remplit();
        gCouleurDebit = 0xFFE0E0;
        gCouleurCredit = 0xE0FFE0;
        gCouleurPaires = 0xF0F0F0;
        gCouleurPointees = 0xE0E0FF;
        selectionne({3});
        const QImage im = liste()->viewport()->grab().toImage();
        if (!qEnvironmentVariableIsEmpty("TRESORIA_CAPTURES"))
            im.save(qEnvironmentVariable("TRESORIA_CAPTURES") + QStringLiteral("/liste-couleurs.png"));
        const QColor selection = liste()->palette().color(QPalette::Active, QPalette::Highlight);
        for (int r = 0; r < 5; ++r) {
            const QColor attendu = r == 3 ? selection : QColor::fromRgb(QRgb(f->ListOperation_CellBackgroundPaint(r)));
            for (int col = 4; col <= 7; ++col) {
                const QRect cellule = rectLigne(liste(), r, col);
                // Its top line across the whole cell, and the last four
                // columns of pixels from top to bottom.
                QList<QPoint> points;
                for (int x = cellule.left() + 1; x <= cellule.right(); ++x)
                    points << QPoint(x, cellule.top());
                for (int x = cellule.right() - 3; x <= cellule.right(); ++x)
                    for (int y = cellule.top(); y <= cellule.bottom(); ++y)
                        points << QPoint(x, y);
                for (const QPoint &pt : points)
                    QVERIFY2(im.pixelColor(pt) == attendu,
                             qPrintable(QStringLiteral("ligne %1, colonne %2, point %3,%4 : %5 pour %6")
                                            .arg(r).arg(col).arg(pt.x()).arg(pt.y())
                                            .arg(im.pixelColor(pt).name(), attendu.name())));
            }
        }
    }

    void texteRougePourX()
    {
        remplit();
        c()->ListOperation.setCellule(0, 0, QStringLiteral("x"));
        QCOMPARE(f->ListOperation_CellTextPaint(0), 0xFF0000);
        QCOMPARE(f->ListOperation_CellTextPaint(2), -1); // "X": ticked earlier
        QCOMPARE(f->ListOperation_CellTextPaint(1), -1);
    }

    // ---- Ticking by double-click and the selection --------------------------------------

    void doubleClicSansSelection()
    {
        remplit();
        f->ListOperation_DoubleClick();
        QVERIFY(sons.joues.isEmpty());
        QVERIFY(!c()->bmodif);
    }

    void doubleClic()
    {
        remplit();
        const QString banqueAvant = c()->FieldSoldeBanque();
        doubleClicSouris(liste()->viewport(), rectLigne(liste(), 0).center());
        QCOMPARE(f->ListIndex(), 0);
        QCOMPARE(cell(0, 0), QStringLiteral("x"));
        QCOMPARE(f->ButtonPointage()->text(), QStringLiteral("DePointage"));
        QCOMPARE(sons.joues, QStringList{"Morse"});
        QVERIFY(c()->bmodif);
        QVERIFY(c()->FieldSoldeBanque() != banqueAvant);
        QCOMPARE(f->FieldSoldeBanque()->text(), c()->FieldSoldeBanque());
        // Again: unticked.
        doubleClicSouris(liste()->viewport(), rectLigne(liste(), 0).center());
        QCOMPARE(cell(0, 0), QStringLiteral(" "));
        QCOMPARE(f->ButtonPointage()->text(), QStringLiteral("Pointage"));
        QCOMPARE(c()->FieldSoldeBanque(), banqueAvant);
    }

    void doubleClicSurListeTrieeAilleurs()
    {
        remplit();
        f->ListOperation_HeaderPressed(3);
        QCOMPARE(c()->TriListOperation, 0);
        f->setListIndex(0);
        f->ListOperation_DoubleClick();
        // The bank balance sorts the list by ascending date first.
        QCOMPARE(c()->TriListOperation, 1);
        QCOMPARE(cell(0, 3), QStringLiteral("Loyer"));
    }

    void changementDeSelection()
    {
        remplit();
        QTest::mouseClick(liste()->viewport(), Qt::LeftButton, {}, rectLigne(liste(), 2).center());
        QCOMPARE(f->ListIndex(), 2);
        QVERIFY(f->ButtonModif()->isEnabled());
        QVERIFY(f->ButtonSup()->isEnabled());
        QVERIFY(f->ButtonPointage()->isEnabled());
        QCOMPARE(f->ButtonPointage()->text(), QStringLiteral("DePointage")); // row 2 is "X"
        QCOMPARE(f->BoutonPrint()->text(), QStringLiteral("Imprimer"));
        QTest::mouseClick(liste()->viewport(), Qt::LeftButton, Qt::ControlModifier, rectLigne(liste(), 4).center());
        QCOMPARE(f->SelCount(), 2);
        QCOMPARE(f->BoutonPrint()->text(), QStringLiteral("Imprimer la selection"));
        QCOMPARE(f->ButtonPointage()->text(), QStringLiteral("DePointage")); // the first selected row
        selectionne({});
        QVERIFY(!f->ButtonModif()->isEnabled());
        QVERIFY(!f->ButtonSup()->isEnabled());
        QVERIFY(!f->ButtonPointage()->isEnabled());
        QCOMPARE(f->ButtonPointage()->text(), QStringLiteral("Pointage"));
        QCOMPARE(f->BoutonPrint()->text(), QStringLiteral("Imprimer"));
    }

    void selectionSuitLesTris()
    {
        // The account's selection and the view's are one, through sorts too.
        remplit();
        selectionne({0});  // Loyer
        f->ListOperation_HeaderPressed(3);
        QCOMPARE(cell(f->ListIndex(), 3), QStringLiteral("Loyer"));
        const QModelIndexList vue = liste()->selectionModel()->selectedRows();
        QCOMPARE(vue.size(), 1);
        QCOMPARE(vue.first().row(), f->ListIndex());
    }

    // ---- Buttons -----------------------------------------------------------------------

    void boutonPointage()
    {
        remplit();
        selectionne({1, 3});
        QTest::mouseClick(f->ButtonPointage(), Qt::LeftButton);
        QCOMPARE(cell(1, 0), QStringLiteral("x"));
        QCOMPARE(cell(3, 0), QStringLiteral("x"));
        QCOMPARE(f->ButtonPointage()->text(), QStringLiteral("DePointage"));
        QVERIFY(sons.joues.contains("Morse"));
        QVERIFY(c()->bmodif);
    }

    void boutonSupprimer_data()
    {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<int>("reste");
        QTest::newRow("Delete") << "Delete" << 3;
        QTest::newRow("Cancel") << "Cancel" << 5;
    }
    void boutonSupprimer()
    {
        QFETCH(QString, reponse);
        QFETCH(int, reste);
        remplit();
        selectionne({0, 4});
        Interaction::pousseReponse(reponse);
        QTest::mouseClick(f->ButtonSup(), Qt::LeftButton);
        QCOMPARE(Interaction::questionsPosees(), QStringList{"Suppression"});
        QCOMPARE(c()->ListOperation.nbLignes(), reste);
        QCOMPARE(c()->bmodif, reste == 3);
        if (reste == 3) {
            QCOMPARE(sons.joues, (QStringList{"Basso", "Tink"}));
            QCOMPARE(cell(0, 3), QStringLiteral("Salaire"));
            QCOMPARE(cell(0, 7), FormatMontantCentimes(100000 + 200000));
            QVERIFY(!f->ButtonSup()->isEnabled());
        } else {
            QCOMPARE(sons.joues, QStringList{"Basso"});
        }
    }

    void boutonSaisieEtModif()
    {
        remplit();
        QTest::mouseClick(f->Boutonsaisie(), Qt::LeftButton);
        QVERIFY(f->myWsaisie);
        QCOMPARE(f->myWsaisie->pCompte.data(), f.data());
        QCOMPARE(f->myWsaisie->pNumOp, -1);
        QCOMPARE(sons.joues, QStringList{"Pop"});
        QVERIFY(!c()->bmodif);
        wSaisie *premiere = f->myWsaisie;
        QTest::mouseClick(f->Boutonsaisie(), Qt::LeftButton);
        QCOMPARE(f->myWsaisie.data(), premiere);   // the same entry window

        sons.joues.clear();
        selectionne({1});
        QTest::mouseClick(f->ButtonModif(), Qt::LeftButton);
        QCOMPARE(f->myWsaisie.data(), premiere);
        QCOMPARE(f->myWsaisie->pNumOp, 1);
        QCOMPARE(sons.joues, QStringList{"Ping"});
        QVERIFY(c()->bmodif);

        // Once closed, the next "Saisie" makes a new one bound to the account.
        f->myWsaisie->close();
        QTRY_VERIFY(!f->myWsaisie || !f->myWsaisie->isVisible());
        f->myWsaisie = nullptr;
        QTest::mouseClick(f->Boutonsaisie(), Qt::LeftButton);
        QVERIFY(f->myWsaisie);
        QCOMPARE(f->myWsaisie->pCompte.data(), f.data());
    }

    void boutonImprimer()
    {
        QList<QPair<int, int>> plages;
        Fenetre1::services().imprimer = [&](Fenetre1 *, int p, int d) { plages << qMakePair(p, d); };
        remplit();
        selectionne({2});
        QTest::mouseClick(f->BoutonPrint(), Qt::LeftButton);
        selectionne({1, 2, 4});
        QTest::mouseClick(f->BoutonPrint(), Qt::LeftButton);
        f->_FilePrint_Action();
        f->_FilePrintSelect_Action();
        Fenetre1::services().imprimer = nullptr;
        QCOMPARE(plages, (QList<QPair<int, int>>{{1, 5}, {2, -3}, {1, 5}, {2, -3}}));
    }

    // ---- Initial balance -----------------------------------------------------------------

    void soldeInitDeverrouillage()
    {
        QLineEdit *e = f->FieldSoldeInit();
        QTest::mouseClick(e, Qt::LeftButton);
        QVERIFY(e->isReadOnly());
        ticks += 21;
        QTest::mouseClick(e, Qt::LeftButton);
        QVERIFY(e->isReadOnly());
        QCOMPARE(bips, 0);
        ticks += 20;
        QTest::mouseClick(e, Qt::LeftButton);
        QVERIFY(!e->isReadOnly());
        QCOMPARE(bips, 1);
        QCOMPARE(e->palette().color(QPalette::Base), QColor(255, 0, 0));
        // Leaving the field locks it again.
        f->FieldSoldeInit_LostFocus();
        QVERIFY(e->isReadOnly());
        QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::white));
    }

    void soldeInitSaisi()
    {
        remplit();
        QLineEdit *e = f->FieldSoldeInit();
        e->setFocus();
        doubleClicSouris(e);
        QVERIFY(!e->isReadOnly());
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("1 500,5"));
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(e->isReadOnly());
        QCOMPARE(c()->FieldSoldeInit(), QStringLiteral("1500,50"));
        QVERIFY(c()->bmodif);    // a changed initial balance is a change of the account
        // Both balances follow it.
        QCOMPARE(cell(0, 7), QStringLiteral("850,50"));
        QVERIFY(!f->bModifSoldeInit);
        QVERIFY(Interaction::erreursAffichees().isEmpty());
    }

    void soldeInitRefuse()
    {
        remplit();
        QLineEdit *e = f->FieldSoldeInit();
        doubleClicSouris(e);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("12a"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(Interaction::erreursAffichees(), QStringList{"Valeur numerique incorrecte."});
        QCOMPARE(e->text(), QStringLiteral("1000,00"));
        QCOMPARE(c()->FieldSoldeInit(), QStringLiteral("1000,00"));
        QVERIFY(!c()->bmodif);
        QVERIFY(e->isReadOnly());
    }

    void soldeInitAuDelaDuPlafond()
    {
        remplit();
        QLineEdit *e = f->FieldSoldeInit();
        doubleClicSouris(e);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("12345678901234567890"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{"Montant trop grand : au plus 8 chiffres avant les decimales."});
        QCOMPARE(e->text(), QStringLiteral("1000,00"));
        QCOMPARE(c()->FieldSoldeInit(), QStringLiteral("1000,00"));
        QVERIFY(!c()->bmodif);
    }

    // The balances show their figures whole, sign first; one larger than any
    // amount typed (summed from a file) shows at least its sign and leading
    // digits.
    void soldesEntiers_data()
    {
        QTest::addColumn<QString>("solde");
        QTest::addColumn<bool>("entier");
        QTest::newRow("-1 234 567,89") << "-1234567,89" << true;
        QTest::newRow("-99 999 999,99") << "-99999999,99" << true;
        QTest::newRow("99 999 999,99") << "99999999,99" << true;
        QTest::newRow("238 844 014,92") << "238844014,92" << false;
        QTest::newRow("-92 233 720 368 547 758,07") << "-92233720368547758,07" << false;
    }
    void soldesEntiers()
    {
        QFETCH(QString, solde);
        QFETCH(bool, entier);
        c()->setFieldSoldeInit(solde);
        c()->appliqueSoldeInit();
        const QString attendu = FormatMontantCentimes(CDblMontantCentimes(solde));
        QCOMPARE(f->FieldSoldeBanque()->text(), attendu);
        for (QLineEdit *e : {f->FieldSoldeBanque(), f->FieldSoldeInit()}) {
            QVERIFY2(montreLeDebut(e), qPrintable(e->objectName()));
            if (entier)
                QVERIFY2(montreToutLeTexte(e), qPrintable(e->objectName()));
        }
    }

    // The list's amount columns, at the window's size, show every figure
    // whole: the ceiling typed either way, and balances a file sums beyond it.
    void listeMontantsEntiers()
    {
        c()->setFieldSoldeInit(QStringLiteral("0,00"));
        oLigne grand = operation(QStringLiteral("03/01/2024"), QStringLiteral("Grand"),
                                 FormatMontantCentimes(-9999999999), FormatMontantCentimes(9999999999));
        oLigne duFichier = operation(QStringLiteral("04/01/2024"), QStringLiteral("Du fichier"), QString(),
                                     FormatMontantCentimes(23884401492));
        c()->EcritOperation(grand);
        c()->EcritOperation(duFichier);
        c()->CalcSolde();
        const QString textes = textesDeLaListe(liste());
        QVERIFY2(!textes.contains(QChar(0x2026)), qPrintable(textes));
        for (const qint64 montant : {qint64(-9999999999), qint64(9999999999), qint64(19999999998),
                                     qint64(23884401492), qint64(43884401490)})
            QVERIFY2(textes.contains(FormatMontantCentimes(montant)), qPrintable(textes));
    }

    // A balance typed but not confirmed is confirmed by a save, a save as and
    // a close, or refused with its message (and the action stops).
    void soldeInitEnCoursAvantEnregistrement()
    {
        remplit();
        const QString chemin = dossier.filePath(QStringLiteral("encours.tra"));
        QFile::remove(chemin);
        f->myFile = chemin;
        QLineEdit *e = f->FieldSoldeInit();
        doubleClicSouris(e);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("500"));
        QVERIFY(Menu::choisit("FileSave", f));
        Stockage::attendsEcritures(); // the save writes in the background
        QVERIFY(e->isReadOnly());
        QCOMPARE(c()->FieldSoldeInit(), QStringLiteral("500,00"));
        QCOMPARE(cell(0, 7), QStringLiteral("-150,00"));
        Compte relu;
        QVERIFY(Stockage::lisCompte(chemin, relu).ok());
        QCOMPARE(relu.FieldSoldeInit(), QStringLiteral("500,00"));
        QVERIFY(!c()->bmodif);

        // Save as: the same.
        ticks += 100;
        doubleClicSouris(e);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("600"));
        Interaction::pousseReponse(dossier.filePath(QStringLiteral("encours2.tra")));
        QVERIFY(f->EnregistreSous());
        Compte relu2;
        QVERIFY(Stockage::lisCompte(f->myFile, relu2).ok());
        QCOMPARE(relu2.FieldSoldeInit(), QStringLiteral("600,00"));

        // Closing: a typed balance is a change to save, asked about.
        ticks += 100;
        doubleClicSouris(e);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("700"));
        Interaction::pousseReponse(QStringLiteral("Cancel"));
        QVERIFY(!f->close());
        QCOMPARE(Interaction::questionsPosees(), QStringList({"Sauvegarder Sous...", "SaveChanges"}));
        QCOMPARE(c()->FieldSoldeInit(), QStringLiteral("700,00"));

        // A bad amount: its message, and the close stops.
        ticks += 100;
        doubleClicSouris(e);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("7x"));
        QVERIFY(!f->close());
        QCOMPARE(Interaction::erreursAffichees(), QStringList{"Valeur numerique incorrecte."});
        QCOMPARE(c()->FieldSoldeInit(), QStringLiteral("700,00"));
        QVERIFY(f->isVisible());
    }

    // Only a real leave of the field locks it again.
    void soldeInitPerteDeFocus_data()
    {
        QTest::addColumn<int>("raison");
        QTest::addColumn<bool>("verrouille");
        QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("clic ailleurs") << int(Qt::MouseFocusReason) << true;
        QTest::newRow("menu ouvert") << int(Qt::PopupFocusReason) << false;
        QTest::newRow("autre fenetre") << int(Qt::ActiveWindowFocusReason) << false;
    }
    void soldeInitPerteDeFocus()
    {
        QFETCH(int, raison);
        QFETCH(bool, verrouille);
        QLineEdit *e = f->FieldSoldeInit();
        doubleClicSouris(e);
        QVERIFY(!e->isReadOnly());
        QFocusEvent sortie(QEvent::FocusOut, Qt::FocusReason(raison));
        QCoreApplication::sendEvent(e, &sortie);
        QCOMPARE(e->isReadOnly(), verrouille);
    }

    void soldeInitTouchesSuivantes()
    {
        // After an edit ended with Return, the window's next key recomputes.
        remplit();
        c()->setFieldSoldeInit(QStringLiteral("0,00"));
        f->bModifSoldeInit = true;
        f->Event_KeyDown(QStringLiteral("a"));
        QCOMPARE(cell(0, 7), QStringLiteral("-650,00"));
        QVERIFY(!f->bModifSoldeInit);
    }

    // ---- Window events ------------------------------------------------------------------

    void lignesDeGrille()
    {
        // Grid lines follow the settings at the next activation.
        remplit();
        // Non-white pixels along the bottom edge of a white row's libellé cell.
        auto pointsBas = [&] {
            const QImage im = liste()->viewport()->grab().toImage();
            const QRect r = rectLigne(liste(), 1, 3);
            int n = 0;
            for (int x = r.left() + 2; x < r.right() - 2; ++x)
                n += im.pixelColor(x, r.bottom()) != QColor(Qt::white);
            return n;
        };
        QCOMPARE(pointsBas(), 0);
        gLignesHorizontales = true;
        QCOMPARE(pointsBas(), 0);
        f->Event_Activate();
        QVERIFY(pointsBas() > 10);
        gLignesHorizontales = false;
        f->Event_Activate();
        QCOMPARE(pointsBas(), 0);
    }

    void reductionCacheLaSaisie()
    {
        QTest::mouseClick(f->Boutonsaisie(), Qt::LeftButton);
        QVERIFY(f->myWsaisie && f->myWsaisie->isVisible());
        f->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!f->myWsaisie->isVisible());
        f->setWindowState(Qt::WindowNoState);
        QVERIFY(!f->myWsaisie->isVisible());
    }

    // ---- Contextual menu ---------------------------------------------------------------

    void menuContextuel()
    {
        remplit();
        QMenu m;
        QVERIFY(f->Event_ConstructContextualMenu(&m, 0, 0));
        QStringList textes;
        for (QAction *a : m.actions())
            textes << a->text();
        QCOMPARE(textes, (QStringList{"Pointage", "Modifier", "Supprimer"}));

        selectionne({0, 1});
        QVERIFY(!f->Event_ContextualMenuAction(actionContextuelle(m, "Pointage")));
        QCOMPARE(cell(0, 0), QStringLiteral("x"));
        QCOMPARE(cell(1, 0), QStringLiteral("x"));

        Interaction::pousseReponse("Delete");
        f->Event_ContextualMenuAction(actionContextuelle(m, "Supprimer"));
        QCOMPARE(c()->ListOperation.nbLignes(), 3);

        // "Modifier" with no row selected: a blank form, still the sound and the flag.
        selectionne({});
        c()->bmodif = false;
        sons.joues.clear();
        f->Event_ContextualMenuAction(actionContextuelle(m, "Modifier"));
        QVERIFY(f->myWsaisie);
        QCOMPARE(f->myWsaisie->pNumOp, -1);
        QCOMPARE(sons.joues, QStringList{"Ping"});
        QVERIFY(c()->bmodif);
    }

    void clicDroitSurLaListe()
    {
        // A right-click on a row selects it and brings the window's menu up;
        // "Pointage" chosen in it ticks that row.
        remplit();
        const QPoint ou = rectLigne(liste(), 3).center();
        QTest::mousePress(liste()->viewport(), Qt::RightButton, {}, ou);
        QTest::mouseRelease(liste()->viewport(), Qt::RightButton, {}, ou);
        QCOMPARE(f->ListIndex(), 3);
        QStringList vus;
        QTimer::singleShot(0, this, [&] {
            auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(m);
            for (QAction *a : m->actions())
                vus << a->text();
            m->setActiveAction(m->actions().at(0));
            QTest::keyClick(m, Qt::Key_Return);
        });
        QContextMenuEvent ev(QContextMenuEvent::Mouse, ou, liste()->viewport()->mapToGlobal(ou));
        QApplication::sendEvent(liste()->viewport(), &ev);
        QCOMPARE(vus, (QStringList{"Pointage", "Modifier", "Supprimer"}));
        QCOMPARE(cell(3, 0), QStringLiteral("x"));
        QVERIFY(c()->bmodif);
    }

    void sansSelectionRienNeSePasse()
    {
        // Pointage, Supprimer and Effacer with no row selected do nothing.
        remplit();
        QMenu m;
        f->Event_ConstructContextualMenu(&m, 0, 0);
        f->Event_ContextualMenuAction(actionContextuelle(m, "Pointage"));
        f->Event_ContextualMenuAction(actionContextuelle(m, "Supprimer"));
        f->_EditClear_Action();
        QVERIFY(Interaction::questionsPosees().isEmpty());
        QVERIFY(sons.joues.isEmpty());
        QCOMPARE(c()->ListOperation.nbLignes(), 5);
        QVERIFY(!c()->bmodif);
    }

    // ---- Search -----------------------------------------------------------------------

    void recherche()
    {
        remplit();
        selectionne({1});
        f->doSearch();
        DialChercher *d = DialChercher::existant();
        QVERIFY(d);
        QCOMPARE(d->pCompte.data(), f.data());
        QCOMPARE(d->windowTitle(), QStringLiteral("Chercher"));
        QCOMPARE(d->size(), QSize(300, 154));
        QCOMPARE(d->StaticText2()->text(), QStringLiteral("Ctrl-G : pour continuer la recherche."));
        QCOMPARE(f->indexRecherche, 1);
        // "ai" is in "Salaire" (row 1, the selected one) and "Remboursement"? no: in
        // "Salaire" only among the libellés; "0,00" is in several amounts.
        d->FieldChercher()->setText(QStringLiteral("SALAIRE"));
        QTest::keyClick(d->FieldChercher(), Qt::Key_Return);
        QVERIFY(!d->isVisible());
        QCOMPARE(f->gLastSearch, QStringLiteral("SALAIRE"));
        QCOMPARE(f->ListIndex(), 1);
        QCOMPARE(f->indexRecherche, 2);
        // Found in one row only: "Chercher encore" comes back to it.
        f->_EditionChercherencore_Action();
        QCOMPARE(f->ListIndex(), 1);
        QCOMPARE(bips, 0);

        // Not found: a beep, the selection stays.
        f->doSearch();
        QCOMPARE(d->FieldChercher()->text(), QStringLiteral("SALAIRE"));
        QCOMPARE(d->FieldChercher()->selectedText(), QStringLiteral("SALAIRE"));
        d->FieldChercher()->setText(QStringLiteral("introuvable"));
        d->PushButton1_Action();
        QCOMPARE(bips, 1);
        QCOMPARE(f->ListIndex(), 1);
        f->_EditionChercherencore_Action();
        QCOMPARE(bips, 2);

        // An amount as shown, with the locale's marks; from the first row with none selected.
        selectionne({});
        f->doSearch();
        d->FieldChercher()->setText(QStringLiteral("85,4"));
        d->PushButton1_Action();
        QCOMPARE(f->ListIndex(), 2);

        // An empty text: nothing at all.
        f->doSearch();
        d->FieldChercher()->clear();
        d->PushButton1_Action();
        QCOMPARE(bips, 2);
        QCOMPARE(f->ListIndex(), 2);
        f->_EditionChercherencore_Action();
        QCOMPARE(bips, 2);
    }

    void rechercheSurDeuxComptes()
    {
        remplit();
        f->gLastSearch = QStringLiteral("Loyer");
        const QPointer<Fenetre1> autre = new Fenetre1;
        autre->NewDoc();
        autre->gLastSearch = QStringLiteral("autre");
        autre->doSearch();
        DialChercher *d = DialChercher::existant();
        QCOMPARE(d->FieldChercher()->text(), QStringLiteral("autre"));
        f->doSearch();
        QCOMPARE(d->FieldChercher()->text(), QStringLiteral("Loyer"));
        // Bound to another window, it stays when one account closes.
        Fenetre1 *troisieme = new Fenetre1;
        troisieme->NewDoc();
        troisieme->close();
        QVERIFY(DialChercher::existant());
        QVERIFY(d->isVisible());
        QCOMPARE(d->pCompte.data(), f.data());
        // Opened by Ctrl+F on a window that then closes, it goes with it,
        // shown or already hidden by OK.
        for (bool cache : {false, true}) {
            auto *cherche = new Fenetre1;
            cherche->NewDoc();
            cherche->show();
            QApplication::setActiveWindow(cherche);
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(cherche));
            QTest::keyClick(cherche->windowHandle(), Qt::Key_F, Qt::ControlModifier);
            const QPointer<DialChercher> dial = DialChercher::existant();
            QVERIFY(dial);
            QCOMPARE(dial->pCompte.data(), cherche);
            QTRY_VERIFY(dial->isVisible());
            if (cache)
                dial->PushButton1_Action();
            cherche->close();
            QTRY_VERIFY(!dial);
        }
        // The next search makes a new one, on its own account.
        f->doSearch();
        d = DialChercher::existant();
        QVERIFY(d);
        d->FieldChercher()->setText(QStringLiteral("Loyer"));
        d->PushButton1_Action();
        QVERIFY(!d->isVisible());
        QCOMPARE(f->gLastSearch, QStringLiteral("Loyer"));
        QCOMPARE(bips, 0);
        autre->close();
        QTRY_VERIFY(!autre);
    }

    // ---- Autosave ----------------------------------------------------------------------

    void sauvegardeAuto()
    {
        remplit();
        const QString chemin = dossier.filePath(QStringLiteral("auto.tra"));
        QFile::remove(chemin);
        f->myFile = chemin;
        gSauvegardeAuto = true;
        // Nothing changed: the file is not rewritten.
        f->Timer1_Action();
        QVERIFY(!QFile::exists(chemin));
        // A change: written at the tick, and the flag cleared.
        c()->bmodif = true;
        f->setIntervalleSauvegarde(20);
        QTRY_VERIFY(QFile::exists(chemin));
        QTRY_VERIFY(!c()->bmodif);
        // The file reads back as the account.
        Compte relu;
        QVERIFY(Stockage::lisCompte(chemin, relu).ok());
        QCOMPARE(relu.ListOperation.nbLignes(), 5);
        // Autosave off: nothing written.
        gSauvegardeAuto = false;
        QFile::remove(chemin);
        c()->bmodif = true;
        f->Timer1_Action();
        QVERIFY(!QFile::exists(chemin));
        // An untitled account is never written by the timer.
        gSauvegardeAuto = true;
        f->myFile.clear();
        f->Timer1_Action();
        QVERIFY(Interaction::questionsPosees().isEmpty());
        gSauvegardeAuto = false;
    }

    // A place that cannot take the file: the autosave says so once, with
    // the file and the reason, and its next ticks retry without a word; a
    // save the user asks for is answered; one that ends well lets the next
    // failure be told. The account stays modified and the file as it was.
    // An autosave that fails while the person types in the entry window
    // takes none of the keys typed: its message waits for the entry to be
    // written, then comes over the account window, and once it is read the
    // keyboard goes back to the entry window.
    void sauvegardeAutoPendantLaSaisie()
    {
        remplit();
        const QString place = dossier.filePath(QStringLiteral("saisie-panne"));
        const QString ailleurs = place + QStringLiteral("-ailleurs");
        QVERIFY(QDir().mkpath(place));
        f->myFile = place + QStringLiteral("/compte.tra");
        QVERIFY(f->Enregistre(false));
        QTest::mouseClick(f->Boutonsaisie(), Qt::LeftButton);
        wSaisie *s = f->myWsaisie;
        QVERIFY(s);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(s));
        s->MenuType()->setCurrentIndex(3);
        s->MenuCategorie()->setCurrentIndex(1);
        s->FieldLibelle()->setEditText(QStringLiteral("Boulangerie"));
        s->FieldDebit()->setFocus();
        s->FieldDebit()->clear();
        // Typed as a person types: into the window that has the keyboard.
        const auto tape = [](const char *touches) {
            for (const char *t = touches; *t; ++t)
                QTest::keyClick(QGuiApplication::focusWindow(), *t);
        };
        tape("12");
        // The folder replaced by a file: the autosave cannot write.
        QVERIFY(QDir().rename(place, ailleurs));
        const auto repare = qScopeGuard([&] {
            QFile::remove(place);
            QDir().rename(ailleurs, place);
        });
        {
            QFile bouchon(place);
            QVERIFY(bouchon.open(QIODevice::WriteOnly));
        }
        c()->bmodif = true;
        gSauvegardeAuto = true;
        f->Timer1_Action();
        Stockage::attendsEcritures();
        QTest::qWait(100);
        tape(",34");
        QVERIFY(MessagesAEcran::visibles().isEmpty());
        QCOMPARE(s->FieldDebit()->text(), QStringLiteral("12,34"));
        QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(s));

        // The entry written: the failure is told, over the account window.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        QCOMPARE(c()->ListOperation.nbLignes(), 6);
        QTRY_COMPARE(MessagesAEcran::visibles().size(), 1);
        QDialog *m = MessagesAEcran::visibles().first();
        QCOMPARE(m->parentWidget(), static_cast<QWidget *>(f.data()));
        QVERIFY(MessagesAEcran::texte(m).startsWith(
            mFenetre1::SauvegardeAutoImpossible().arg(QStringLiteral("compte.tra"), QString()).left(20)));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(m));
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Return);
        QTRY_VERIFY(MessagesAEcran::visibles().isEmpty());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(s));
        QTRY_COMPARE(QGuiApplication::focusWindow(), s->windowHandle());
        gSauvegardeAuto = false;
    }

    void sauvegardeAutoEchoue_data()
    {
        QTest::addColumn<QString>("panne");
        QTest::addColumn<QString>("raison");
        QTest::newRow("taille de fichier limitée") << "limite" << QStringLiteral("fichier trop grand pour la limite de taille permise");
        QTest::newRow("dossier disparu") << "disparu" << QStringLiteral("dossier introuvable");
        QTest::newRow("dossier remplacé par un fichier") << "fichier" << QStringLiteral("un élément du chemin n'est pas un dossier");
        // Root writes whatever the permission bits say: for root the folder
        // is made read-only by mounting it so, as a read-only disk would be.
        QTest::newRow("dossier en lecture seule")
            << "lecture seule"
            << (::geteuid() == 0 ? QStringLiteral("disque en lecture seule") : QStringLiteral("accès refusé"));
    }
    void sauvegardeAutoEchoue()
    {
        QFETCH(QString, panne);
        QFETCH(QString, raison);
        remplit();
        const QString place = dossier.filePath(QStringLiteral("panne-") + panne);
        const QString ailleurs = place + QStringLiteral("-ailleurs");
        QVERIFY(QDir().mkpath(place));
        const QString chemin = place + QStringLiteral("/compte.tra");
        f->myFile = chemin;
        QVERIFY(f->Enregistre(false));
        std::optional<LimiteTaille> limite;
        const QByteArray placeLocale = QFile::encodeName(place);
        // Writable again whatever ends the test, so that the folder can go.
        const auto rouvre = qScopeGuard([&] { ::chmod(placeLocale.constData(), 0755); });
        MontageDeTest lectureSeule;
        const bool parMontage = panne == QLatin1String("lecture seule") && ::geteuid() == 0;
        // Refused where the test may not mount (a container without the right).
        if (parMontage && !lectureSeule.monte(place, place))
            QSKIP(qPrintable(lectureSeule.refus()));
        const auto casse = [&] {
            if (panne == QLatin1String("limite")) {
                limite.emplace(100);
                return;
            }
            if (parMontage) {
                QVERIFY(lectureSeule.lectureSeule(true));
                return;
            }
            if (panne == QLatin1String("lecture seule")) {
                QCOMPARE(::chmod(placeLocale.constData(), 0555), 0);
                return;
            }
            QVERIFY(QDir().rename(place, ailleurs));
            if (panne == QLatin1String("fichier")) {
                QFile bouchon(place);
                QVERIFY(bouchon.open(QIODevice::WriteOnly));
            }
        };
        const auto repare = [&] {
            limite.reset();
            if (parMontage) {
                QVERIFY(lectureSeule.lectureSeule(false));
                return;
            }
            if (panne == QLatin1String("lecture seule")) {
                QCOMPARE(::chmod(placeLocale.constData(), 0755), 0);
                return;
            }
            if (panne != QLatin1String("limite")) {
                QFile::remove(place);
                QVERIFY(QDir().rename(ailleurs, place));
            }
        };
        const auto surLeDisque = [&] {
            const bool enPlace = panne == QLatin1String("limite") || panne == QLatin1String("lecture seule");
            return contenu(enPlace ? chemin : ailleurs + QStringLiteral("/compte.tra"));
        };
        const QByteArray avant = contenu(chemin);
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        gSauvegardeAuto = true;
        QSignalSpy ticks(f->Timer1(), &QTimer::timeout);
        casse();
        f->setIntervalleSauvegarde(20);

        // The first tick tells, the message dismissed as a person does.
        QTRY_COMPARE(Interaction::erreursAffichees().size(), 1);
        QCOMPARE(Interaction::erreursAffichees().first(),
                 mFenetre1::SauvegardeAutoImpossible().arg(QStringLiteral("compte.tra"), raison));
        QTest::mouseClick(ErreurWindow::instance()->findChild<QPushButton *>(QStringLiteral("PushButton1")),
                          Qt::LeftButton);
        QVERIFY(!ErreurWindow::instance()->isVisible());
        // Three more ticks: nothing more said, nothing lost.
        ticks.clear();
        QTRY_VERIFY(ticks.size() >= 3);
        Stockage::attendsEcritures();
        QCOMPARE(Interaction::erreursAffichees().size(), 1);
        QVERIFY(c()->bmodif);
        QCOMPARE(surLeDisque(), avant);

        // The user's own save (Ctrl+S) is answered.
        appuieCtrlS();
        Stockage::attendsEcritures();
        QCOMPARE(Interaction::erreursAffichees().size(), 2);
        QCOMPARE(Interaction::erreursAffichees().last(), mStockage::EcritureImpossible().arg(QStringLiteral("compte.tra"), raison));
        ErreurWindow::instance()->hide();

        // Writable again: the next tick writes, and a later failure is news.
        repare();
        QTRY_VERIFY(!c()->bmodif);
        QCOMPARE(contenu(chemin).contains("Loyer de mars"), true);
        c()->ListOperation.setCellule(1, 3, QStringLiteral("Prime"));
        c()->bmodif = true;
        casse();
        QTRY_COMPARE(Interaction::erreursAffichees().size(), 3);
        QVERIFY(Interaction::erreursAffichees().last().contains(raison));
        repare();
        gSauvegardeAuto = false;
    }

    // A save the user asks for into a folder that refuses it (mounted
    // read-only for root, whom permission bits do not stop; closed to
    // writing for anyone else), by each way of asking: the message names
    // the file and the reason, the account stays modified and the file as
    // it was.
    void sauvegardeDemandeeEchoue_data()
    {
        QTest::addColumn<QString>("facon");
        QTest::newRow("Ctrl+S") << "Ctrl+S";
        QTest::newRow("Sauvegarder Sous...") << "SaveAs";
        QTest::newRow("Enregistrer de la question de fermeture") << "Save";
    }
    void sauvegardeDemandeeEchoue()
    {
        QFETCH(QString, facon);
        remplit();
        const QString place = dossier.filePath(QStringLiteral("ferme-") + facon.left(4));
        QVERIFY(QDir().mkpath(place));
        const QString chemin = place + QStringLiteral("/compte.tra");
        f->myFile = chemin;
        QVERIFY(f->Enregistre(false));
        const QByteArray avant = contenu(chemin);
        const QByteArray placeLocale = QFile::encodeName(place);
        const auto rouvre = qScopeGuard([&] { ::chmod(placeLocale.constData(), 0755); });
        MontageDeTest lectureSeule;
        QString raison = mStockage::RaisonAccesRefuse();
        if (::geteuid() == 0) {
            if (!lectureSeule.monte(place, place))
                QSKIP(qPrintable(lectureSeule.refus()));
            QVERIFY(lectureSeule.lectureSeule(true));
            raison = mStockage::RaisonLectureSeule();
        } else {
            QCOMPARE(::chmod(placeLocale.constData(), 0555), 0);
        }
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;

        QString nom = QStringLiteral("compte.tra");
        if (facon == QLatin1String("Ctrl+S")) {
            appuieCtrlS();
        } else if (facon == QLatin1String("SaveAs")) {
            nom = QStringLiteral("copie.tra");
            Interaction::pousseReponse(place + QStringLiteral("/") + nom);
            QVERIFY(Menu::choisit("SaveAs", f));
        } else {
            Interaction::pousseReponse(QStringLiteral("Save"));
            QVERIFY(!f->close());
            QVERIFY(f->isVisible());
        }
        Stockage::attendsEcritures();
        QCOMPARE(Interaction::erreursAffichees(), QStringList{mStockage::EcritureImpossible().arg(nom, raison)});
        QCOMPARE(Interaction::erreursAffichees().first(),
                 QStringLiteral("Le fichier « %1 » n'a pu être enregistré (%2).").arg(nom, raison));
        QVERIFY(c()->bmodif);
        QCOMPARE(f->myFile, chemin);
        QCOMPARE(contenu(chemin), avant);
        QVERIFY(!QFile::exists(place + QStringLiteral("/copie.tra")));
        if (lectureSeule.estMonte())
            QVERIFY(lectureSeule.lectureSeule(false));
    }

    // A save of an account that another user owns and shares (nobody:users,
    // 640, one more reader in its ACL, attributes of its own), read so, by
    // each way the program saves onto it: the new file carries all of it.
    void sauvegardeGardeCeQuePorteLeFichier_data()
    {
        QTest::addColumn<QString>("facon");
        // An attribute its owner removes while the account is open stays
        // removed: what the file carries now is taken whole.
        QTest::addColumn<bool>("retire");
        QTest::newRow("Ctrl+S") << "Ctrl+S" << false;
        QTest::newRow("sauvegarde automatique") << "auto" << false;
        QTest::newRow("Sauvegarder Sous...") << "SaveAs" << false;
        QTest::newRow("Ctrl+S, un attribut retiré pendant l'ouverture") << "Ctrl+S" << true;
        QTest::newRow("sauvegarde automatique, un attribut retiré pendant l'ouverture") << "auto" << true;
    }
    void sauvegardeGardeCeQuePorteLeFichier()
    {
        QFETCH(QString, facon);
        QFETCH(bool, retire);
        if (::geteuid() != 0)
            QSKIP("giving a file another user's ownership needs root");
        remplit();
        const QString chemin = dossier.filePath(QStringLiteral("partage-") + facon.left(4)
                                                + (retire ? QStringLiteral("-r") : QString()) + QStringLiteral(".tra"));
        const QByteArray local = QFile::encodeName(chemin);
        f->myFile = chemin;
        QVERIFY(f->Enregistre(false));
        // One more reader (daemon) in its ACL, which makes it 640.
        using namespace Attributs;
        const QByteArray listeAcl = acl({{Proprietaire, 6}, {Utilisateur, 6, 1}, {Groupe, 0}, {Masque, 4}, {Autres, 0}});
        QCOMPARE(::chown(local.constData(), 65534, 100), 0);
        if (!donne(chemin, "system.posix_acl_access", listeAcl) || !donne(chemin, "user.tresoria.note", "famille")
            || !donne(chemin, "user.tresoria.vide", ""))
            QSKIP(qPrintable(QStringLiteral("the temporary folder takes no ACL or user attribute (%1)")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        struct stat avant;
        QCOMPARE(::stat(local.constData(), &avant), 0);
        QCOMPARE(avant.st_mode & 07777, mode_t(0640));
        const QByteArray aclAvant = valeur(chemin, "system.posix_acl_access");
        QList<QByteArray> nomsAvant = noms(chemin);
        // Read so: an owner given since the reading is no longer the file's
        // own, whatever root's chown gave.
        QVERIFY(f->Lecture(chemin));
        if (retire) {
            QCOMPARE(::removexattr(local.constData(), "user.tresoria.vide"), 0);
            nomsAvant.removeAll(QByteArrayLiteral("user.tresoria.vide"));
        }

        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        if (facon == QLatin1String("Ctrl+S")) {
            appuieCtrlS();
        } else if (facon == QLatin1String("auto")) {
            gSauvegardeAuto = true;
            f->setIntervalleSauvegarde(20);
            QTRY_VERIFY(!c()->bmodif);
            gSauvegardeAuto = false;
        } else {
            f->myFile = dossier.filePath(QStringLiteral("autre.tra"));
            Interaction::pousseReponse(chemin);
            QVERIFY(Menu::choisit("SaveAs", f));
        }
        Stockage::attendsEcritures();
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        QCOMPARE(f->myFile, chemin);
        QVERIFY(!c()->bmodif);

        struct stat apres;
        QCOMPARE(::stat(local.constData(), &apres), 0);
        QVERIFY(apres.st_ino != avant.st_ino); // a new file took the name
        QVERIFY(contenu(chemin).contains("Loyer de mars"));
        QCOMPARE(apres.st_uid, uid_t(65534));
        QCOMPARE(apres.st_gid, gid_t(100));
        QCOMPARE(apres.st_mode & 07777, mode_t(0640));
        QCOMPARE(valeur(chemin, "system.posix_acl_access"), aclAvant);
        QCOMPARE(valeur(chemin, "user.tresoria.note"), QByteArray("famille"));
        QCOMPARE(valeur(chemin, "user.tresoria.vide"), retire ? QByteArrayLiteral("absent") : QByteArray(""));
        QCOMPARE(noms(chemin), nomsAvant);
    }

    // An account file another program replaced since the window read or
    // wrote it: a save the user asks for (Ctrl+S, the close question's
    // "Enregistrer") asks, naming the file, whether to replace it. The
    // answer "Remplacer" saves; "Annuler", or Return on the real sheet
    // (its default), leaves the other program's file as it is, the window
    // open and modified, and says nothing more. A file removed since is
    // written again without a question.
    void fichierModifieAilleurs_data()
    {
        QTest::addColumn<QString>("facon");     // how the save is asked
        QTest::addColumn<bool>("lu");           // the window read the file (or wrote it)
        QTest::addColumn<QString>("changement");
        QTest::addColumn<QString>("reponse");   // "" for no question
        QTest::newRow("Ctrl+S, renommé, Remplacer") << "Ctrl+S" << true << "renommé" << "Replace";
        QTest::newRow("Ctrl+S, renommé, Annuler") << "Ctrl+S" << false << "renommé" << "Cancel";
        QTest::newRow("Ctrl+S, renommé, Entrée") << "Ctrl+S" << true << "renommé" << "Return";
        QTest::newRow("Ctrl+S, même taille, Annuler") << "Ctrl+S" << true << "même taille" << "Cancel";
        QTest::newRow("Ctrl+S, même taille, Remplacer") << "Ctrl+S" << false << "même taille" << "Replace";
        QTest::newRow("Ctrl+S, supprimé") << "Ctrl+S" << true << "supprimé" << "";
        QTest::newRow("fermeture, renommé, Remplacer") << "Save" << true << "renommé" << "Replace";
        QTest::newRow("fermeture, renommé, Entrée") << "Save" << false << "renommé" << "Return";
        QTest::newRow("fermeture, même taille, Annuler") << "Save" << true << "même taille" << "Cancel";
        QTest::newRow("fermeture, supprimé") << "Save" << false << "supprimé" << "";
    }
    void fichierModifieAilleurs()
    {
        QFETCH(QString, facon);
        QFETCH(bool, lu);
        QFETCH(QString, changement);
        QFETCH(QString, reponse);
        remplit();
        const QString place = dossier.filePath(QStringLiteral("ailleurs-") + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag()))));
        QVERIFY(QDir().mkpath(place));
        const QString chemin = place + QStringLiteral("/compte.tra");
        if (lu) {
            QVERIFY(Stockage::enregistreCompte(chemin, *c()).ok());
            delete f;
            f = new Fenetre1;
            QVERIFY(f->Lecture(chemin));
            QVERIFY(QTest::qWaitForWindowExposed(f));
        } else {
            f->myFile = chemin;
            QVERIFY(f->Enregistre(false));
        }
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        const QByteArray autre = autreProgramme(chemin, changement);
        QVERIFY(autre != "échec");

        if (facon == QLatin1String("Save"))
            Interaction::pousseReponse(QStringLiteral("Save"));
        else {
            QApplication::setActiveWindow(f);
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(f.data()));
        }
        // The real sheet, answered with Return as a person does.
        bool feuilleVue = false;
        QTimer repond;
        if (reponse == QLatin1String("Return")) {
            connect(&repond, &QTimer::timeout, this, [&] {
                auto *m = qobject_cast<FichierModifie *>(QApplication::activeModalWidget());
                if (!m)
                    return;
                repond.stop();
                feuilleVue = m->isVisible();
                QTest::keyClick(m->focusWidget() ? m->focusWidget() : m, Qt::Key_Return);
            });
            repond.start(10);
        } else if (!reponse.isEmpty()) {
            Interaction::pousseReponse(reponse);
        }
        QPointer<Fenetre1> garde = f;
        bool fermee = false;
        if (facon == QLatin1String("Ctrl+S")) {
            QTest::keyClick(f->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        } else {
            fermee = f->close();
        }
        Stockage::attendsEcritures();

        QStringList questions;
        if (facon == QLatin1String("Save"))
            questions << QStringLiteral("SaveChanges");
        if (!reponse.isEmpty() && reponse != QLatin1String("Return"))
            questions << QStringLiteral("FichierModifie");
        QCOMPARE(Interaction::questionsPosees(), questions);
        if (reponse == QLatin1String("Return"))
            QVERIFY(feuilleVue);
        if (!reponse.isEmpty())
            QCOMPARE(garde->findChild<FichierModifie *>()->StaticText1()->text(),
                     QStringLiteral("Le fichier « compte.tra » a été modifié par un autre programme depuis son "
                                    "ouverture. Le remplacer par ce compte ?"));
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        const bool sauve = reponse.isEmpty() || reponse == QLatin1String("Replace");
        if (sauve) {
            Compte relu;
            QVERIFY(Stockage::lisCompte(chemin, relu).ok());
            QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
            QCOMPARE(relu.ListOperation.cellule(1, 3), QStringLiteral("Salaire"));
        } else {
            QCOMPARE(contenu(chemin), autre);
        }
        // Nothing of the save left beside the file.
        QCOMPARE(QDir(place).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("compte.tra")});
        if (facon == QLatin1String("Save")) {
            QCOMPARE(fermee, sauve);
            if (sauve) {
                QTRY_VERIFY(!garde);
                return;
            }
            QVERIFY(f->isVisible());
        }
        QCOMPARE(c()->bmodif, !sauve);
        QCOMPARE(c()->ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
    }

    // The autosave never replaces a file another program changed: it says
    // so once, naming the file, and its next ticks keep the file and say
    // nothing more; the user's own save then asks. Once the user has
    // replaced it, the window's own saves, one behind the other, are no
    // other program's: nothing is asked again.
    void sauvegardeAutoFichierModifieAilleurs_data()
    {
        QTest::addColumn<QString>("changement");
        QTest::newRow("renommé") << "renommé";
        QTest::newRow("même taille") << "même taille";
    }
    void sauvegardeAutoFichierModifieAilleurs()
    {
        QFETCH(QString, changement);
        remplit();
        const QString place = dossier.filePath(QStringLiteral("auto-") + QString::number(qHash(changement)));
        QVERIFY(QDir().mkpath(place));
        const QString chemin = place + QStringLiteral("/compte.tra");
        f->myFile = chemin;
        QVERIFY(f->Enregistre(false));
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        const QByteArray autre = autreProgramme(chemin, changement);
        QVERIFY(autre != "échec");
        gSauvegardeAuto = true;
        const auto remet = qScopeGuard([] { gSauvegardeAuto = false; });
        QSignalSpy ticks(f->Timer1(), &QTimer::timeout);
        f->setIntervalleSauvegarde(20);

        QTRY_COMPARE(Interaction::erreursAffichees().size(), 1);
        QCOMPARE(Interaction::erreursAffichees().first(),
                 QStringLiteral("Le fichier « compte.tra » a été modifié par un autre programme depuis son ouverture : "
                                "la sauvegarde automatique ne le remplace pas. Les modifications sont gardées ; "
                                "« Sauvegarder » demandera s'il faut le remplacer."));
        QTest::mouseClick(ErreurWindow::instance()->findChild<QPushButton *>(QStringLiteral("PushButton1")),
                          Qt::LeftButton);
        ticks.clear();
        QTRY_VERIFY(ticks.size() >= 3);
        Stockage::attendsEcritures();
        QCOMPARE(Interaction::erreursAffichees().size(), 1);
        QVERIFY(Interaction::questionsPosees().isEmpty());
        QVERIFY(c()->bmodif);
        QCOMPARE(contenu(chemin), autre);

        // Ctrl+S asks; replaced, the file is the account's.
        f->Timer1()->stop();
        QApplication::setActiveWindow(f);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(f.data()));
        Interaction::pousseReponse(QStringLiteral("Replace"));
        QTest::keyClick(f->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Interaction::questionsPosees(), QStringList{QStringLiteral("FichierModifie")});
        // The window's next saves follow at once, each maybe still on its
        // way when the next is asked, then the autosave's.
        for (const char *libelle : {"Prime", "Prime de mars"}) {
            c()->ListOperation.setCellule(1, 3, QString::fromUtf8(libelle));
            QTest::keyClick(f->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        }
        Stockage::attendsEcritures();
        c()->ListOperation.setCellule(2, 3, QStringLiteral("Marché"));
        c()->bmodif = true;
        f->Timer1_Action();
        Stockage::attendsEcritures();
        QCOMPARE(Interaction::questionsPosees().size(), 1);
        QVERIFY2(Interaction::erreursAffichees().size() == 1, qPrintable(Interaction::erreursAffichees().join(QStringLiteral(" | "))));
        QVERIFY(!c()->bmodif);
        Compte relu;
        QVERIFY(Stockage::lisCompte(chemin, relu).ok());
        QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
        QCOMPARE(relu.ListOperation.cellule(1, 3), QStringLiteral("Prime de mars"));
        QCOMPARE(relu.ListOperation.cellule(2, 3), QStringLiteral("Marché"));
    }

    // The account's name taken by a link since the window read or wrote
    // it (another member of a shared folder): no save ever goes through it.
    // A link where a plain file was, or one that leads to another file than
    // the one read, is another program's change: Ctrl+S asks, "Remplacer"
    // puts the account in the link's place and leaves the file it leads to
    // alone; the autosave writes nothing and says so. A link the account
    // was read through that still leads where it did is followed: its file,
    // removed since, is made again there.
    void lienALaPlaceDuFichier_data()
    {
        QTest::addColumn<bool>("parLien");      // the window read the account through a link
        QTest::addColumn<QString>("lien");      // the new link leads to a file "à venir" or "existant"; "" none
        QTest::addColumn<QString>("facon");     // "Cancel", "Replace", "" (no question) or "auto"
        QTest::newRow("lien vers un fichier à venir, Annuler") << false << "à venir" << "Cancel";
        QTest::newRow("lien vers un fichier à venir, Remplacer") << false << "à venir" << "Replace";
        QTest::newRow("lien vers un fichier à venir, automatique") << false << "à venir" << "auto";
        QTest::newRow("lien vers un autre fichier, Remplacer") << false << "existant" << "Replace";
        QTest::newRow("lien vers un autre fichier, automatique") << false << "existant" << "auto";
        QTest::newRow("lien lu, changé, Annuler") << true << "à venir" << "Cancel";
        QTest::newRow("lien lu, changé, automatique") << true << "à venir" << "auto";
        QTest::newRow("lien lu, fichier supprimé") << true << "" << "";
        QTest::newRow("lien lu, fichier supprimé, automatique") << true << "" << "auto";
    }
    void lienALaPlaceDuFichier()
    {
        QFETCH(bool, parLien);
        QFETCH(QString, lien);
        QFETCH(QString, facon);
        remplit();
        const QString place = dossier.filePath(QStringLiteral("lien-") + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag()))));
        const QString ailleurs = place + QStringLiteral("-ailleurs");
        QVERIFY(QDir().mkpath(place));
        QVERIFY(QDir().mkpath(ailleurs));
        const QString chemin = place + QStringLiteral("/compte.tra");
        const QString vrai = place + QStringLiteral("/vrai.tra");
        const QString vise = ailleurs + QStringLiteral("/vise.tra");
        const QByteArray nom = QFile::encodeName(chemin);
        QVERIFY(Stockage::enregistreCompte(parLien ? vrai : chemin, *c()).ok());
        if (parLien)
            QCOMPARE(::symlink("vrai.tra", nom.constData()), 0);
        delete f;
        f = new Fenetre1;
        QVERIFY(f->Lecture(chemin));
        QVERIFY(QTest::qWaitForWindowExposed(f));
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;

        if (lien == QLatin1String("existant")) {
            QFile v(vise);
            QVERIFY(v.open(QIODevice::WriteOnly));
            v.write("autre\n");
        }
        if (lien.isEmpty()) {
            QCOMPARE(::unlink(QFile::encodeName(vrai).constData()), 0);
        } else {
            QCOMPARE(::unlink(nom.constData()), 0);
            QCOMPARE(::symlink(QFile::encodeName(vise).constData(), nom.constData()), 0);
        }

        QStringList questions;
        if (facon == QLatin1String("auto")) {
            gSauvegardeAuto = true;
            const auto remet = qScopeGuard([] { gSauvegardeAuto = false; });
            f->setIntervalleSauvegarde(20);
            if (lien.isEmpty()) {
                QTRY_VERIFY(!c()->bmodif);
            } else {
                QTRY_COMPARE(Interaction::erreursAffichees(),
                             QStringList{mFenetre1::SauvegardeAutoFichierModifie().arg(QStringLiteral("compte.tra"))});
            }
            f->Timer1()->stop();
        } else {
            if (!facon.isEmpty()) {
                Interaction::pousseReponse(facon);
                questions << QStringLiteral("FichierModifie");
            }
            appuieCtrlS();
        }
        Stockage::attendsEcritures();
        QCOMPARE(Interaction::questionsPosees(), questions);
        if (facon != QLatin1String("auto"))
            QVERIFY(Interaction::erreursAffichees().isEmpty());

        // The file the new link leads to is neither made nor touched.
        if (lien == QLatin1String("existant"))
            QCOMPARE(contenu(vise), QByteArray("autre\n"));
        else
            QVERIFY(!QFileInfo::exists(vise));
        const bool sauve = lien.isEmpty() || facon == QLatin1String("Replace");
        QCOMPARE(c()->bmodif, !sauve);
        struct stat st;
        QCOMPARE(::lstat(nom.constData(), &st), 0);
        // Replaced, the link has given way to the account; a link read
        // through stays a link; kept, the link is there as it was made.
        QCOMPARE(S_ISLNK(st.st_mode), !(facon == QLatin1String("Replace")));
        if (sauve) {
            Compte relu;
            QVERIFY(Stockage::lisCompte(lien.isEmpty() ? vrai : chemin, relu).ok());
            QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
        } else {
            QCOMPARE(QFile::symLinkTarget(chemin), vise);
        }
    }

    // Another program that rewrites the account in place, at the same size,
    // and leaves its time as the window found it: where that time cannot
    // tell (whole seconds, as some file systems keep; or not yet past the
    // moment the window read the file), the bytes do. Ctrl+S asks, the
    // autosave keeps the file and says so. The window's own file, written
    // again, is not taken for another program's.
    void reecritSansChangerLHeure_data()
    {
        QTest::addColumn<qint64>("decalage");   // the file's time from now, ns
        QTest::addColumn<bool>("secondes");     // in whole seconds
        QTest::addColumn<QString>("facon");     // "Cancel", "Replace", "auto", or "" for the same bytes written again
        QTest::newRow("secondes entières, Annuler") << qint64(-30'000'000'000) << true << "Cancel";
        QTest::newRow("secondes entières, Remplacer") << qint64(-30'000'000'000) << true << "Replace";
        QTest::newRow("secondes entières, automatique") << qint64(-30'000'000'000) << true << "auto";
        QTest::newRow("secondes entières, mêmes octets") << qint64(-30'000'000'000) << true << "";
        QTest::newRow("heure à venir, Annuler") << qint64(30'000'000'000) << false << "Cancel";
        QTest::newRow("heure à venir, automatique") << qint64(30'000'000'000) << false << "auto";
    }
    void reecritSansChangerLHeure()
    {
        QFETCH(qint64, decalage);
        QFETCH(bool, secondes);
        QFETCH(QString, facon);
        remplit();
        const QString place = dossier.filePath(QStringLiteral("heure-") + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag()))));
        QVERIFY(QDir().mkpath(place));
        const QString chemin = place + QStringLiteral("/compte.tra");
        QVERIFY(Stockage::enregistreCompte(chemin, *c()).ok());
        qint64 heure = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count() + decalage;
        heure = secondes ? heure - heure % 1000000000 : heure - heure % 1000000000 + 123456789;
        QVERIFY(fixeHeure(chemin, heure));
        delete f;
        f = new Fenetre1;
        QVERIFY(f->Lecture(chemin));
        QVERIFY(QTest::qWaitForWindowExposed(f));
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;

        QByteArray autre;
        if (facon.isEmpty()) {
            // The same size, the same time: the bytes are the window's own.
            autre = contenu(chemin);
            QFile n(chemin);
            QVERIFY(n.open(QIODevice::ReadWrite));
            QCOMPARE(n.write(autre), autre.size());
        } else {
            autre = autreProgramme(chemin, QStringLiteral("même taille"));
            QVERIFY(autre != "échec");
            QCOMPARE(autre.size(), contenu(chemin).size());
        }
        QVERIFY(fixeHeure(chemin, heure));
        QCOMPARE(heureDe(chemin), heure);

        QStringList questions;
        if (facon == QLatin1String("auto")) {
            gSauvegardeAuto = true;
            const auto remet = qScopeGuard([] { gSauvegardeAuto = false; });
            f->setIntervalleSauvegarde(20);
            QTRY_COMPARE(Interaction::erreursAffichees(),
                         QStringList{mFenetre1::SauvegardeAutoFichierModifie().arg(QStringLiteral("compte.tra"))});
            f->Timer1()->stop();
        } else {
            if (!facon.isEmpty()) {
                Interaction::pousseReponse(facon);
                questions << QStringLiteral("FichierModifie");
            }
            appuieCtrlS();
        }
        // Only the bytes tell: the writing thread reads them, and Ctrl+S
        // asks once it has found another program's.
        QTRY_COMPARE(Interaction::questionsPosees(), questions);
        Stockage::attendsEcritures();
        QCOMPARE(Interaction::questionsPosees(), questions);
        const bool sauve = facon.isEmpty() || facon == QLatin1String("Replace");
        QCOMPARE(c()->bmodif, !sauve);
        if (sauve) {
            Compte relu;
            QVERIFY(Stockage::lisCompte(chemin, relu).ok());
            QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
        } else {
            QCOMPARE(contenu(chemin), autre);
        }
    }

    // On a file system whose times are in whole seconds (ext2 with small
    // inodes), another program's rewrite in place, at the same size, within
    // the second of the window's own save: Ctrl+S asks.
    void reecritDansLaSecondeDeLEnregistrement()
    {
        QTemporaryDir base;
        const QString point = base.filePath(QStringLiteral("ext2"));
        QVERIFY(QDir().mkpath(point));
        MontageDeTest montage;
        if (!montage.monteExt2(base.filePath(QStringLiteral("image")), point))
            QSKIP(qPrintable(montage.refus()));
        remplit();
        const QString chemin = point + QStringLiteral("/compte.tra");
        f->myFile = chemin;
        QVERIFY(f->Enregistre(false));
        const qint64 heure = heureDe(chemin);
        QCOMPARE(heure % 1000000000, 0);
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        const QByteArray autre = autreProgramme(chemin, QStringLiteral("même taille"));
        QVERIFY(autre != "échec");
        // Within the second, whatever time the test took.
        QVERIFY(fixeHeure(chemin, heure));

        Interaction::pousseReponse(QStringLiteral("Cancel"));
        appuieCtrlS();
        QTRY_COMPARE(Interaction::questionsPosees(), QStringList{QStringLiteral("FichierModifie")});
        Stockage::attendsEcritures();
        QCOMPARE(contenu(chemin), autre);
        QVERIFY(c()->bmodif);
    }

    // Another program that rewrites the account in place, at the same size,
    // while the window reads it (its bytes read, the reading not yet
    // ended): the window shows what it read, and its next save finds
    // another program's file. Ctrl+S asks; the autosave keeps the file and
    // says so. A reading nobody disturbs leaves the window its own file.
    void reecritPendantLaLecture_data()
    {
        QTest::addColumn<bool>("reecrit");
        QTest::addColumn<QString>("facon");     // "Cancel", "Replace", "auto", or "" for no question
        QTest::newRow("réécrit, Annuler") << true << "Cancel";
        QTest::newRow("réécrit, Remplacer") << true << "Replace";
        QTest::newRow("réécrit, automatique") << true << "auto";
        QTest::newRow("lu en paix") << false << "";
    }
    void reecritPendantLaLecture()
    {
        QFETCH(bool, reecrit);
        QFETCH(QString, facon);
        remplit();
        const QString place = dossier.filePath(QStringLiteral("lecture-") + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag()))));
        QVERIFY(QDir().mkpath(place));
        const QString chemin = place + QStringLiteral("/compte.tra");
        QVERIFY(Stockage::enregistreCompte(chemin, *c()).ok());
        // A time a minute past, which leaves no doubt: the time alone tells
        // the other program's write.
        qint64 heure = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count() - 60'000'000'000;
        heure = heure - heure % 1000000000 + 123456789;
        QVERIFY(fixeHeure(chemin, heure));
        QByteArray autre;
        Stockage::apresLesOctets = [&](const QString &) {
            if (reecrit && autre.isEmpty())
                autre = autreProgramme(chemin, QStringLiteral("même taille"));
        };
        {
            const auto retire = qScopeGuard([] { Stockage::apresLesOctets = nullptr; });
            delete f;
            f = new Fenetre1;
            QVERIFY(f->Lecture(chemin));
        }
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QCOMPARE(cell(1, 3), QStringLiteral("Salaire"));
        if (reecrit) {
            QVERIFY(autre.contains("SALAIRE"));
            QVERIFY(heureDe(chemin) != heure);
        }
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;

        QStringList questions, messages;
        if (facon == QLatin1String("auto")) {
            gSauvegardeAuto = true;
            const auto remet = qScopeGuard([] { gSauvegardeAuto = false; });
            f->setIntervalleSauvegarde(20);
            messages << mFenetre1::SauvegardeAutoFichierModifie().arg(QStringLiteral("compte.tra"));
            QTRY_COMPARE(Interaction::erreursAffichees(), messages);
            f->Timer1()->stop();
        } else {
            if (!facon.isEmpty()) {
                Interaction::pousseReponse(facon);
                questions << QStringLiteral("FichierModifie");
            }
            appuieCtrlS();
            QTRY_COMPARE(Interaction::questionsPosees(), questions);
        }
        Stockage::attendsEcritures();
        QCOMPARE(Interaction::questionsPosees(), questions);
        QCOMPARE(Interaction::erreursAffichees(), messages);
        const bool sauve = facon.isEmpty() || facon == QLatin1String("Replace");
        QCOMPARE(c()->bmodif, !sauve);
        if (sauve) {
            Compte relu;
            QVERIFY(Stockage::lisCompte(chemin, relu).ok());
            QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
            QCOMPARE(relu.ListOperation.cellule(1, 3), QStringLiteral("Salaire"));
        } else {
            QCOMPARE(contenu(chemin), autre);
        }
    }

    // Another program's file that takes the account's name while a
    // background save of a large account is under way, after the window
    // last looked at the file, just before the new file would take the
    // name: the new file does not replace it. The autosave says so; Ctrl+S
    // then asks, and "Remplacer" replaces the file asked about, never one
    // that took its place after the question: that one is asked about in
    // turn. Kept, the changes stay to be saved.
    void remplacePendantLEcritureEnFond_data()
    {
        QTest::addColumn<bool>("automatique");
        QTest::addColumn<QStringList>("reponses"); // one change by the other program for each
        QTest::newRow("Ctrl+S, Annuler") << false << QStringList{QStringLiteral("Cancel")};
        QTest::newRow("Ctrl+S, Remplacer") << false << QStringList{QStringLiteral("Replace")};
        QTest::newRow("Ctrl+S, Remplacer, changé encore, Annuler")
            << false << QStringList{QStringLiteral("Replace"), QStringLiteral("Cancel")};
        QTest::newRow("automatique") << true << QStringList{QString()};
    }
    void remplacePendantLEcritureEnFond()
    {
        QFETCH(bool, automatique);
        QFETCH(QStringList, reponses);
        const QString place = dossier.filePath(QStringLiteral("enfond-") + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag()))));
        QVERIFY(QDir().mkpath(place));
        const QString chemin = place + QStringLiteral("/compte.tra");
        {
            EtatCompte e;
            e.triListOperation = 1;
            for (int i = 0; i < 20000; ++i)
                e.operations.append({QStringLiteral(" "), QStringLiteral("%1/02/2024").arg(i % 28 + 1, 2, 10, QChar(u'0')),
                                     QStringLiteral("Carte"), i == 1 ? QStringLiteral("Salaire") : QStringLiteral("Opération %1").arg(i),
                                     QStringLiteral("Maison"), QStringLiteral("12,34"), QString(), QString(),
                                     QString::number(i + 1)});
            e.soldeInit = QStringLiteral("100,00");
            Compte grand;
            Stockage::chargeEtat(e, grand);
            QVERIFY(Stockage::enregistreCompte(chemin, grand).ok());
        }
        delete f;
        f = new Fenetre1;
        QVERIFY(f->Lecture(chemin));
        QVERIFY(QTest::qWaitForWindowExposed(f));
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;

        QByteArray autre;
        int changements = 0;
        Disque::avantDernierRegard = [&](const QString &) {
            if (changements < reponses.size()) {
                ++changements;
                autre = autreProgramme(chemin, QStringLiteral("renommé"));
            }
        };
        const auto retire = qScopeGuard([] { Disque::avantDernierRegard = nullptr; });
        QStringList questions, messages;
        if (automatique) {
            gSauvegardeAuto = true;
            const auto remet = qScopeGuard([] { gSauvegardeAuto = false; });
            f->setIntervalleSauvegarde(20);
            QTRY_VERIFY_WITH_TIMEOUT(!Interaction::erreursAffichees().isEmpty(), 20000);
            f->Timer1()->stop();
            messages << mFenetre1::SauvegardeAutoFichierModifie().arg(QStringLiteral("compte.tra"));
        } else {
            for (const QString &r : std::as_const(reponses)) {
                Interaction::pousseReponse(r);
                questions << QStringLiteral("FichierModifie");
            }
            appuieCtrlS();
            QTRY_COMPARE_WITH_TIMEOUT(Interaction::questionsPosees(), questions, 20000);
        }
        Stockage::attendsEcritures();
        QVERIFY(!autre.isEmpty() && autre != "échec");
        QCOMPARE(changements, reponses.size());
        QCOMPARE(Interaction::erreursAffichees(), messages);
        QCOMPARE(Interaction::questionsPosees(), questions);
        const bool sauve = reponses.constLast() == QLatin1String("Replace");
        QCOMPARE(c()->bmodif, !sauve);
        if (sauve) {
            Compte relu;
            QVERIFY(Stockage::lisCompte(chemin, relu).ok());
            QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
        } else {
            QCOMPARE(contenu(chemin), autre);
        }
        // Nothing of the saves left beside the file.
        QCOMPARE(QDir(place).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("compte.tra")});
    }

    // ---- Close question ------------------------------------------------------------------

    void pasDeSauvegardeAutoPendantLaQuestion()
    {
        // A tick while the close question is up writes nothing; "NoSave" then
        // leaves the file as it was.
        remplit();
        const QString chemin = dossier.filePath(QStringLiteral("question.tra"));
        QFile::remove(chemin);
        f->myFile = chemin;
        gSauvegardeAuto = true;
        c()->bmodif = true;
        bool tic = false;
        QTimer::singleShot(0, this, [&] {
            f->Timer1_Action();
            tic = true;
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
        });
        // The real sheet, answered by the window manager's close: "Cancel".
        QVERIFY(!f->close());
        QVERIFY(tic);
        QVERIFY(!QFile::exists(chemin));
        gSauvegardeAuto = false;
    }

    // Two windows each with a question to ask, as a person asks them: the
    // second window's question comes once the first's is answered and acted
    // upon (the window closed, the rows deleted), over its own window; the
    // first stays up over its window meanwhile, and nothing happens in the
    // second before its own answer.
    void questionsDeDeuxFenetres_data()
    {
        QTest::addColumn<QString>("premiere"); // in f: "Ctrl+W" or "Supprimer"
        QTest::addColumn<QString>("seconde");  // then in the other window, or
                                               // "Ctrl+S" ("Enregistrer") on a file another program replaced
        QTest::newRow("close, close") << "Ctrl+W" << "Ctrl+W";
        QTest::newRow("delete, delete") << "Supprimer" << "Supprimer";
        QTest::newRow("close, delete") << "Ctrl+W" << "Supprimer";
        QTest::newRow("delete, close") << "Supprimer" << "Ctrl+W";
        QTest::newRow("close, replace") << "Ctrl+W" << "Ctrl+S";
    }
    void questionsDeDeuxFenetres()
    {
        QFETCH(QString, premiere);
        QFETCH(QString, seconde);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Recursive call")));
        remplit();
        QPointer<Fenetre1> g = new Fenetre1;
        const auto fin = qScopeGuard([&] {
            if (g) {
                g->compte()->bmodif = false;
                delete g;
            }
        });
        g->NewDoc();
        g->compte()->setFieldSoldeInit(QStringLiteral("1000,00"));
        remplit(g->compte());
        g->move(f->x() + 80, f->y() + 80);
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g));
        const QString chemin = dossier.filePath(QStringLiteral("deux-fenetres.tra"));
        QByteArray autre;
        if (seconde == QLatin1String("Ctrl+S")) {
            QFile::remove(chemin);
            g->myFile = chemin;
            QVERIFY(g->Enregistre(false));
            autre = autreProgramme(chemin, QStringLiteral("renommé"));
            QVERIFY(autre != "échec");
            g->compte()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        }
        for (Fenetre1 *w : {f.data(), g.data()}) {
            w->selectionneLignes({0, 4});
            w->compte()->bmodif = true;
        }
        // A sheet left up by a failure is closed, so that the test ends.
        QTimer secours;
        secours.setSingleShot(true);
        connect(&secours, &QTimer::timeout, this, [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
        });
        secours.start(30000);

        const auto demande = [](Fenetre1 *w, const QString &comment) {
            // "Fermer" in that window's own menu: the offscreen platform
            // under a loaded sanitizer build does not always hand a key sent
            // to a window just activated to its shortcut.
            if (comment == QLatin1String("Ctrl+W"))
                Menu::choisit(QStringLiteral("FileFermer"), w);
            else if (comment == QLatin1String("Ctrl+S"))
                Menu::FileSave()->trigger(); // "Enregistrer", in the window the keyboard is in
            else
                QTest::mouseClick(w->ButtonSup(), Qt::LeftButton);
        };
        const auto nom = [](const QString &comment) {
            if (comment == QLatin1String("Ctrl+S"))
                return QStringLiteral("FichierModifie");
            return comment == QLatin1String("Ctrl+W") ? QStringLiteral("SaveChanges") : QStringLiteral("Suppression");
        };
        // The window's account in its file, instead of the other program's.
        const auto ecrit = [&] {
            Compte relu;
            return Stockage::lisCompte(chemin, relu).ok() && relu.ListOperation.cellule(0, 3) == QStringLiteral("Loyer de mars");
        };
        // The sheet of that question shown over that window.
        const auto feuilleSur = [](QWidget *w, const QString &question) -> QDialog * {
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(t); d && w && d->isVisible() && d->objectName() == question
                                                          && d->parentWidget() && d->parentWidget()->window() == w)
                    return d;
            return nullptr;
        };
        // What was asked done: the window closed, its rows 1 and 5 deleted,
        // or its account written over the other program's file.
        const auto fait = [&](Fenetre1 *w, const QString &comment) {
            if (comment == QLatin1String("Ctrl+W"))
                return !w || !w->isVisible();
            if (comment == QLatin1String("Ctrl+S"))
                return ecrit();
            return w && w->isVisible() && w->compte()->ListOperation.nbLignes() == 3;
        };
        const auto intacte = [&](Fenetre1 *w) {
            return w && w->isVisible() && w->compte()->ListOperation.nbLignes() == 5 && w->compte()->bmodif
                   && (autre.isEmpty() || contenu(chemin) == autre);
        };
        // "Ne pas enregistrer" closes; "Supprimer" deletes; "Remplacer" writes.
        const auto oui = [](QDialog *d) {
            if (d->objectName() == QLatin1String("FichierModifie"))
                return d->findChild<QPushButton *>(QStringLiteral("Replace"));
            return d->findChild<QPushButton *>(d->objectName() == QLatin1String("SaveChanges") ? QStringLiteral("NoSave")
                                                                                              : QStringLiteral("Save"));
        };
        QPointer<QDialog> premiereFeuille;
        bool premiereRestee = false, secondeAttend = false, premiereFaite = false;
        Etapes etapes({
            [&] { return (premiereFeuille = feuilleSur(f, nom(premiere))) != nullptr; },
            [&] {
                QApplication::setActiveWindow(g);
                return true;
            },
            [&] {
                if (QApplication::activeWindow() != g.data())
                    return false;
                // The menu follows the window the keyboard went to.
                if (seconde == QLatin1String("Ctrl+S") && !(Menu::FileSave() && Menu::FileSave()->isEnabled()))
                    return false;
                demande(g, seconde);
                return true;
            },
            [&] {
                premiereRestee = premiereFeuille && feuilleSur(f, nom(premiere)) == premiereFeuille.data();
                secondeAttend = intacte(g) && !feuilleSur(g, nom(seconde));
                if (premiereRestee)
                    QTest::mouseClick(oui(premiereFeuille), Qt::LeftButton);
                return true;
            },
            [&] {
                QDialog *d = feuilleSur(g, nom(seconde));
                if (!d)
                    return false;
                premiereFaite = fait(f, premiere) && intacte(g);
                QTest::mouseClick(oui(d), Qt::LeftButton);
                return true;
            },
        });
        QApplication::setActiveWindow(f);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(f.data()));
        // Ctrl+W's close, called here: a key's release would go to the
        // window this very close has taken away.
        if (premiere == QLatin1String("Ctrl+W"))
            f->close();
        else
            demande(f, premiere);
        const bool finies = QTest::qWaitFor([&] { return etapes.finies() || !secours.isActive(); }, 40000);
        Q_UNUSED(finies); // told below, with what was seen
        QVERIFY2(premiereRestee, "the first question left its window unanswered");
        QVERIFY2(secondeAttend, "the second window acted, or asked, before the first question was answered");
        QVERIFY2(etapes.finies(), qPrintable(QStringLiteral("the second window's question never came (step %1, written %2)").arg(etapes.enCours()).arg(ecrit())));
        QVERIFY2(premiereFaite, "the first answer was not acted upon before the second question");
        Stockage::attendsEcritures();
        QTRY_VERIFY(fait(g, seconde));
        QVERIFY(fait(f, premiere));
    }

    void fermetureSansChangement()
    {
        remplit();
        QTest::mouseClick(f->Boutonsaisie(), Qt::LeftButton);
        QPointer<wSaisie> s = f->myWsaisie;
        sons.joues.clear();
        QVERIFY(f->close());
        QVERIFY(Interaction::questionsPosees().isEmpty());
        QVERIFY(sons.joues.isEmpty());
        QTRY_VERIFY(!s || !s->isVisible());
    }

    void questionFermeture_data()
    {
        QTest::addColumn<QString>("reponse");
        QTest::addColumn<bool>("avecFichier");
        QTest::addColumn<QString>("dialogue"); // answer of the save-as dialog
        QTest::addColumn<bool>("ferme");
        QTest::addColumn<bool>("ecrit");
        QTest::newRow("Cancel") << "Cancel" << true << "" << false << false;
        QTest::newRow("NoSave") << "NoSave" << true << "" << true << false;
        QTest::newRow("Save, file") << "Save" << true << "" << true << true;
        QTest::newRow("Save, untitled, chosen") << "Save" << false << "nouveau.tra" << true << true;
        // Not written: the window stays open with its changes.
        QTest::newRow("Save, untitled, cancelled") << "Save" << false << "" << false << false;
        QTest::newRow("Save, write fails") << "Save" << false << "absent/x.tra" << false << false;
    }
    void questionFermeture()
    {
        QFETCH(QString, reponse);
        QFETCH(bool, avecFichier);
        QFETCH(QString, dialogue);
        QFETCH(bool, ferme);
        QFETCH(bool, ecrit);
        remplit();
        const QString chemin = dossier.filePath(avecFichier ? QStringLiteral("ferme.tra") : dialogue);
        QFile::remove(chemin);
        if (avecFichier)
            f->myFile = chemin;
        QTest::mouseClick(f->Boutonsaisie(), Qt::LeftButton);
        QPointer<wSaisie> s = f->myWsaisie;
        c()->bmodif = true;
        sons.joues.clear();
        Interaction::pousseReponse(reponse);
        if (!avecFichier && reponse == "Save")
            Interaction::pousseReponse(dialogue.isEmpty() ? QString() : chemin);
        QPointer<Fenetre1> garde = f;
        const bool fermee = f->close();
        QCOMPARE(fermee, ferme);
        QCOMPARE(Interaction::questionsPosees().first(), QStringLiteral("SaveChanges"));
        QCOMPARE(sons.joues.first(), QStringLiteral("Basso"));
        QCOMPARE((!dialogue.isEmpty() || avecFichier) && QFile::exists(chemin), ecrit);
        // The entry window closed whatever the answer.
        QVERIFY(!s || !s->isVisible());
        if (!ferme) {
            QVERIFY(garde);
            QVERIFY(c()->bmodif);
            if (reponse == "Save" && !dialogue.isEmpty())
                QCOMPARE(Interaction::erreursAffichees().size(), 1);
        } else {
            QTRY_VERIFY(!garde);
        }
    }

    // ---- Menus -------------------------------------------------------------------------

    void activationMenus()
    {
        QCOMPARE(f->FileSave(), Menu::item("FileSave"));
        remplit();
        selectionne({});
        f->Event_EnableMenuItems();
        for (const char *nom : {"FileImport", "FileExporter", "FileSave", "FilePrint", "SaveAs",
                                "CalculSoldeBanque", "CalculSoldes", "OpAutoMois", "OpAutoAnnee",
                                "EditClear", "EditionChercher", "EditionChercherencore",
                                "CalculStatistiques"})
            QVERIFY2(Menu::item(nom)->isEnabled(), nom);
        QVERIFY(!f->FilePrintSelect()->isEnabled());
        QCOMPARE(f->FileExporter()->text(), QStringLiteral("Exporter..."));
        selectionne({0, 1});
        Menu::metAJour(f);
        f->Event_EnableMenuItems();
        QVERIFY(f->FilePrintSelect()->isEnabled());
        QCOMPARE(f->FileExporter()->text(), QStringLiteral("Exporter la selection"));
        // One row: no statistics.
        Interaction::pousseReponse("Delete");
        selectionne({0, 1, 2, 3});
        f->SupOperations();
        Menu::metAJour(f);
        f->Event_EnableMenuItems();
        QVERIFY(!f->CalculStatistiques()->isEnabled());
    }

    void gestionnairesDeMenu()
    {
        for (const char *nom : {"FileSave", "FileImport", "CalculSoldeBanque", "SaveAs", "CalculSoldes",
                                "OpAutoMois", "OpAutoAnnee", "EditionChercherencore", "EditionChercher",
                                "CalculStatistiques", "FileExporter", "FilePrint", "FilePrintSelect",
                                "FileFermer", "FilePrintSetup", "CalculBudget", "EditClear"})
            QVERIFY2(Menu::aUnGestionnaire(f, nom), nom);
        // Opening either list of automatic operations marks the account modified.
        f->_OpAutoMois_Action();
        QVERIFY(c()->bmodif);
        c()->bmodif = false;
        f->_OpAutoAnnee_Action();
        QVERIFY(c()->bmodif);
        c()->bmodif = false;
    }

    void statistiquesTrientParDate()
    {
        int appels = 0;
        Fenetre1::services().statistiques = [&](Fenetre1 *) { ++appels; };
        remplit();
        f->ListOperation_HeaderPressed(3);
        f->_CalculStatistiques_Action();
        QCOMPARE(c()->TriListOperation, 1);
        QCOMPARE(cell(0, 3), QStringLiteral("Loyer"));
        c()->TriParDateDown();
        f->_CalculStatistiques_Action();
        QCOMPARE(c()->TriListOperation, -1);
        QCOMPARE(appels, 2);
        Fenetre1::services().statistiques = nullptr;
    }

    void fermerParLeMenu()
    {
        c()->bmodif = true;
        Interaction::pousseReponse("Cancel");
        f->_FileFermer_Action();
        QVERIFY(f);
        QVERIFY(f->isVisible());
        QCOMPARE(Interaction::questionsPosees(), QStringList{"SaveChanges"});
    }

    // ---- Files --------------------------------------------------------------------------

    void nouveauCompte()
    {
        f->NewDoc();
        QCOMPARE(c()->numerocheque, QStringLiteral("123456"));
        QCOMPARE(c()->joursaisie, QStringLiteral("5"));
        QCOMPARE(c()->moissaisie, QStringLiteral("3"));
        QCOMPARE(c()->gDateAuto, 202402);
        QCOMPARE(c()->TriListOperation, 1);
        QCOMPARE(f->FieldSoldeInit()->text(), QStringLiteral("123456,78"));
        QVERIFY(!c()->bmodif);
        QVERIFY(f->myFile.isEmpty());
    }

    void enregistreEtRelit()
    {
        remplit();
        f->setColumnWidths(QStringLiteral("2%,12%,8%,1*,10%,10%,10%,10%,0"));
        Interaction::pousseReponse(dossier.filePath(QStringLiteral("rond.tra")));
        c()->bmodif = true;
        QVERIFY(f->Enregistre(false));   // untitled: through save-as
        QCOMPARE(f->windowTitle(), QStringLiteral("rond.tra"));
        QVERIFY(!c()->bmodif);

        QPointer<Fenetre1> g = new Fenetre1;
        QVERIFY(g->Lecture(f->myFile));
        QCOMPARE(g->windowTitle(), QStringLiteral("rond.tra"));
        QCOMPARE(g->compte()->ListOperation.nbLignes(), 5);
        QCOMPARE(g->compte()->ListOperation.cellule(2, 0), QStringLiteral("X"));
        QCOMPARE(g->FieldSoldeInit()->text(), QStringLiteral("1000,00"));
        QCOMPARE(g->FieldSoldeBanque()->text(), c()->FieldSoldeBanque());
        QCOMPARE(g->ColumnWidths().split(',').at(1), QStringLiteral("12%"));
        // The window comes back at the size it was saved with (a new account's 747 x 300).
        QCOMPARE(g->centralWidget()->width(), 747);
        QCOMPARE(g->centralWidget()->height(), 300);
        QVERIFY(!g->compte()->bmodif);
        delete g;

        // A window never shown saves its designed size too.
        {
            Fenetre1 k;
            k.NewDoc();
            const QString cheminK = dossier.filePath(QStringLiteral("cache.tra"));
            QVERIFY(k.SaveOperation(cheminK, 1, 0));
            Compte relu;
            QVERIFY(Stockage::lisCompte(cheminK, relu).ok());
            QCOMPARE(relu.fenetreWidth, 747);
            QCOMPARE(relu.fenetreHeight, 300);
        }

        Fenetre1 h;
        QVERIFY(!h.Lecture(dossier.filePath(QStringLiteral("inexistant.tra"))));
        QVERIFY(!h.messageLecture.isEmpty());
    }

    // With two months or more due, the window comes up for the question at
    // its own place and with its own name, not as "Sans titre" at the default.
    void fenetrePlaceeAvantLaQuestion()
    {
        remplit();
        const int r = c()->FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
        c()->FieldOpAutoMois.setLigne(r, {QStringLiteral(" "), QStringLiteral("05"), QStringLiteral("Virement"),
                                          QStringLiteral("Loyer"), QStringLiteral("Divers"),
                                          QStringLiteral("500,00"), QString(), QString()});
        c()->gDateAuto = 202312; // three months due on 5 March 2024
        f->move(160, 170);
        const QString chemin = dossier.filePath(QStringLiteral("placee.tra"));
        QVERIFY(f->SaveOperation(chemin, 1, c()->ListOperation.nbLignes()));

        QString titre;
        QPoint place;
        bool demandee = false;
        Fenetre1::services().questionOpAutos = [&](Fenetre1 *w) {
            demandee = true;
            titre = w->windowTitle();
            place = w->geometry().topLeft();
        };
        QPointer<Fenetre1> g = new Fenetre1;
        QVERIFY(g->Lecture(chemin));
        Fenetre1::services().questionOpAutos = nullptr;
        QVERIFY(demandee);
        QCOMPARE(titre, QStringLiteral("placee.tra"));
        // Its own place, as far as the screen holds the whole window.
        QCOMPARE(place.y(), g->compte()->fenetreTop);
        QVERIFY(qAbs(place.x() - g->compte()->fenetreLeft) <= 10);
        QCOMPARE(place, g->geometry().topLeft());
        QVERIFY(g->screen()->availableGeometry().contains(g->frameGeometry()));
        g->compte()->bmodif = false;
        delete g;
    }

    // A full disk during a small save: the old file stays byte for byte, the
    // account stays modified and the user is told.
    void enregistrementDisquePlein()
    {
        remplit();
        const QString chemin = dossier.filePath(QStringLiteral("plein.tra"));
        f->myFile = chemin;
        QVERIFY(f->Enregistre(false));
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray avant = fichier.readAll();
        fichier.close();
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        bool ecrit = true;
        {
            LimiteTaille plein(100);
            ecrit = f->Enregistre(false);
        }
        QVERIFY(!ecrit);
        QVERIFY(c()->bmodif);
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{"Le fichier « plein.tra » n'a pu être enregistré (fichier trop grand pour la limite de taille permise)."});
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), avant);
    }

    // From the menu the window does not wait for the disk: the file holds the
    // account as it was at the command, a change made meanwhile stays to be
    // saved, a save as names the window once written, and a disk that fills
    // up meanwhile leaves the old file whole, the account modified, the name
    // unchanged and the user told.
    void enregistrementEnFond_data()
    {
        QTest::addColumn<QString>("commande");
        QTest::addColumn<bool>("plein");
        QTest::newRow("Sauvegarder") << "FileSave" << false;
        QTest::newRow("Sauvegarder sous") << "SaveAs" << false;
        QTest::newRow("Sauvegarder, disque plein") << "FileSave" << true;
        QTest::newRow("Sauvegarder sous, disque plein") << "SaveAs" << true;
    }
    void enregistrementEnFond()
    {
        QFETCH(QString, commande);
        QFETCH(bool, plein);
        remplit();
        const QString ancien = dossier.filePath(QStringLiteral("fond.tra"));
        const QString nouveau = dossier.filePath(QStringLiteral("fond-copie.tra"));
        QFile::remove(nouveau);
        Interaction::pousseReponse(ancien);
        QVERIFY(f->EnregistreSous());
        const QByteArray avant = contenu(ancien);
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        const bool sous = commande == QLatin1String("SaveAs");
        const QString cible = sous ? nouveau : ancien;
        if (sous)
            Interaction::pousseReponse(nouveau);
        {
            std::optional<LimiteTaille> limite;
            if (plein)
                limite.emplace(100);
            QVERIFY(Menu::choisit(commande, f));
            QCOMPARE(f->windowTitle(), QStringLiteral("fond.tra"));
            c()->ListOperation.setCellule(1, 3, QStringLiteral("Changée"));
            Stockage::attendsEcritures();
        }
        QVERIFY(c()->bmodif);
        QCOMPARE(c()->ListOperation.cellule(1, 3), QStringLiteral("Changée"));
        if (plein) {
            QCOMPARE(Interaction::erreursAffichees(),
                     QStringList{mStockage::EcritureImpossible().arg(QFileInfo(cible).fileName(),
                                                                     mStockage::RaisonFichierTropGrand())});
            QCOMPARE(contenu(ancien), avant);
            QVERIFY(!QFile::exists(nouveau));
            QCOMPARE(f->myFile, ancien);
            QCOMPARE(f->windowTitle(), QStringLiteral("fond.tra"));
            return;
        }
        QVERIFY(Interaction::erreursAffichees().isEmpty());
        Compte relu;
        QVERIFY(Stockage::lisCompte(cible, relu).ok());
        QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
        QCOMPARE(relu.ListOperation.cellule(1, 3), QStringLiteral("Salaire"));
        QCOMPARE(f->myFile, cible);
        QCOMPARE(f->windowTitle(), QFileInfo(cible).fileName());
        if (sous)
            QCOMPARE(contenu(ancien), avant);
    }

    // While a save as is being written its file is already the window's: no
    // other window may take it, and the autosave leaves the old file alone.
    void enregistrerSousEnCours()
    {
        remplit();
        const QString ancien = dossier.filePath(QStringLiteral("avant.tra"));
        const QString nouveau = dossier.filePath(QStringLiteral("apres.tra"));
        QFile::remove(nouveau);
        Interaction::pousseReponse(ancien);
        QVERIFY(f->EnregistreSous());
        const QByteArray avant = contenu(ancien);
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        gSauvegardeAuto = true;
        Interaction::pousseReponse(nouveau);
        QVERIFY(Menu::choisit("SaveAs", f));
        f->Timer1_Action();
        QPointer<Fenetre1> g = new Fenetre1;
        g->NewDoc();
        g->compte()->bmodif = true;
        Interaction::pousseReponse(nouveau);
        QVERIFY(!g->EnregistreSous());
        QCOMPARE(Interaction::erreursAffichees().size(), 1);
        QVERIFY(Interaction::erreursAffichees().first().contains(QStringLiteral("autre fenêtre")));
        Stockage::attendsEcritures();
        gSauvegardeAuto = false;
        QCOMPARE(contenu(ancien), avant);
        QCOMPARE(f->myFile, nouveau);
        QVERIFY(!c()->bmodif);
        g->compte()->bmodif = false;
        delete g;
    }

    // Closing waits for a save in flight, and asks nothing when it wrote
    // everything. "Enregistrer" at the close on a full disk keeps the window
    // open, the account modified and the old file whole.
    void fermetureEtEcritures()
    {
        remplit();
        const QString chemin = dossier.filePath(QStringLiteral("fermeture.tra"));
        f->myFile = chemin;
        QVERIFY(f->Enregistre(false));
        const QByteArray avant = contenu(chemin);
        c()->ListOperation.setCellule(0, 3, QStringLiteral("Loyer de mars"));
        c()->bmodif = true;
        {
            LimiteTaille plein(100);
            Interaction::pousseReponse(QStringLiteral("Save"));
            QVERIFY(!f->close());
        }
        QCOMPARE(Interaction::questionsPosees(), QStringList{"SaveChanges"});
        QCOMPARE(Interaction::erreursAffichees(),
                 QStringList{mStockage::EcritureImpossible().arg("fermeture.tra", mStockage::RaisonFichierTropGrand())});
        QVERIFY(f && f->isVisible());
        QVERIFY(c()->bmodif);
        QCOMPARE(contenu(chemin), avant);

        ErreurWindow::instance()->hide();
        QVERIFY(Menu::choisit("FileSave", f));
        QVERIFY(f->close());
        QCOMPARE(Interaction::questionsPosees(), QStringList{"SaveChanges"});
        Compte relu;
        QVERIFY(Stockage::lisCompte(chemin, relu).ok());
        QCOMPARE(relu.ListOperation.cellule(0, 3), QStringLiteral("Loyer de mars"));
    }

    // The title changes only when a file was written; a plain name gets the
    // account extension.
    void titreEtExtensionDeSauvegarderSous()
    {
        remplit();
        c()->bmodif = true;
        Interaction::pousseReponse(QString()); // cancelled
        QVERIFY(!f->EnregistreSous());
        QCOMPARE(f->windowTitle(), QStringLiteral("Sans titre"));
        Interaction::pousseReponse(dossier.filePath(QStringLiteral("absent/x.tra"))); // cannot be written
        QVERIFY(!f->EnregistreSous());
        QCOMPARE(f->windowTitle(), QStringLiteral("Sans titre"));
        // "Enregistrer" in the close question, then the dialog cancelled.
        Interaction::pousseReponse(QStringLiteral("Save"));
        Interaction::pousseReponse(QString());
        QVERIFY(!f->close());
        QCOMPARE(f->windowTitle(), QStringLiteral("Sans titre"));
        QVERIFY(c()->bmodif);

        const QString simple = dossier.filePath(QStringLiteral("simple"));
        QFile::remove(simple + QStringLiteral(".tra"));
        Interaction::pousseReponse(simple);
        QVERIFY(f->EnregistreSous());
        QVERIFY(QFile::exists(simple + QStringLiteral(".tra")));
        QVERIFY(!QFile::exists(simple));
        QCOMPARE(f->windowTitle(), QStringLiteral("simple.tra"));
        // A name with an extension of its own keeps it.
        Interaction::pousseReponse(dossier.filePath(QStringLiteral("copie.TRA")));
        QVERIFY(f->EnregistreSous());
        QCOMPARE(f->windowTitle(), QStringLiteral("copie.TRA"));
        QVERIFY(Interaction::erreursAffichees().size() == 1); // the unwritable one
    }

    // "Sauvegarder Sous..." opens in the account file's folder, under the
    // window's name, wherever the program was started from.
    void sauvegarderSousDansLeDossierDuCompte()
    {
        remplit();
        QVERIFY(QDir(dossier.path()).mkpath(QStringLiteral("comptes")));
        const QString chemin = dossier.filePath(QStringLiteral("comptes/maison.tra"));
        Interaction::pousseReponse(chemin);
        QVERIFY(f->EnregistreSous());
        QVERIFY(QDir::currentPath() != QFileInfo(chemin).absolutePath());
        QString vu;
        QTimer::singleShot(0, this, [&] {
            auto *dialogue = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialogue)
                return;
            vu = dialogue->directory().absoluteFilePath(dialogue->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text());
            dialogue->reject();
        });
        QVERIFY(!f->EnregistreSous());
        QCOMPARE(vu, chemin);
        QCOMPARE(f->myFile, chemin);
    }

    // Save as onto the file of another open account window is refused: two
    // windows on one file would overwrite each other.
    void enregistrerSousFichierDejaOuvert()
    {
        remplit();
        const QString chemin = dossier.filePath(QStringLiteral("tenu.tra"));
        QFile::remove(chemin);
        Interaction::pousseReponse(chemin);
        QVERIFY(f->EnregistreSous());
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QByteArray avant = fichier.readAll();
        fichier.close();

        QPointer<Fenetre1> g = new Fenetre1;
        g->NewDoc();
        g->compte()->bmodif = true;
        // Through another spelling of the same path too.
        Interaction::pousseReponse(dossier.path() + QStringLiteral("/./tenu.tra"));
        QVERIFY(!g->EnregistreSous());
        QCOMPARE(Interaction::erreursAffichees().size(), 1);
        QVERIFY(Interaction::erreursAffichees().first().contains(QStringLiteral("autre fenêtre")));
        QVERIFY(g->myFile.isEmpty());
        QVERIFY(g->compte()->bmodif);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(fichier.readAll(), avant);
        fichier.close();
        // The window's own file is no other window's.
        Interaction::pousseReponse(chemin);
        QVERIFY(f->EnregistreSous());
        g->compte()->bmodif = false;
        delete g;
    }

    // In the real dialog, another window's file is refused before Qt asks
    // whether to replace it: a "Yes" there would replace nothing. The
    // message comes up over the dialog, which stays open on the name
    // refused, in its folder: another name typed there is saved, or the
    // dialog cancelled leaves the window as it was.
    void enregistrerSousRefuseDansLeDialogue_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<QString>("ensuite"); // "": cancelled
        QTest::newRow("its name, then another") << "tenu.tra" << "neuf";
        QTest::newRow("its name without the ending, then another") << "tenu" << "neuf.tra";
        QTest::newRow("its name, then cancelled") << "tenu.tra" << "";
    }
    void enregistrerSousRefuseDansLeDialogue()
    {
        QFETCH(QString, tape);
        QFETCH(QString, ensuite);
        remplit();
        const QString chemin = dossier.filePath(QStringLiteral("tenu.tra"));
        const QString neuf = dossier.filePath(QStringLiteral("neuf.tra"));
        QFile::remove(chemin);
        QFile::remove(neuf);
        Interaction::pousseReponse(chemin);
        QVERIFY(f->EnregistreSous());
        QPointer<Fenetre1> g = new Fenetre1;
        const auto fin = qScopeGuard([&] {
            if (g)
                g->compte()->bmodif = false;
            delete g;
        });
        g->NewDoc();
        g->compte()->bmodif = true;
        QStringList noms{tape};
        if (!ensuite.isEmpty())
            noms << ensuite;
        ReponseDialogueFichier reponse(noms, true, dossier.path());
        QCOMPARE(g->EnregistreSous(), !ensuite.isEmpty());
        QVERIFY(reponse.vu);
        QCOMPARE(reponse.question, QString());
        const QString message = mFenetre1::FichierDejaOuvert().arg("tenu.tra");
        QCOMPARE(Interaction::erreursAffichees(), QStringList{message});
        QCOMPARE(reponse.refus, QStringList{message});
        QCOMPARE(reponse.champsRefuses, QStringList{tape});
        QCOMPARE(reponse.dossiersRefuses, QStringList{QDir(dossier.path()).absolutePath()});
        QCOMPARE(g->myFile, ensuite.isEmpty() ? QString() : neuf);
        QCOMPARE(QFile::exists(neuf), !ensuite.isEmpty());
    }
};

QTEST_MAIN(TestFenetre1)
#include "test_fenetre1.moc"
