// Several messages in a row: each is read on the screen, in front of the
// window it is about, none taking the place of one not read yet.
#include "ecrans.h"
#include "enregistreur.h"
#include "erreurwindow.h"
#include "interaction.h"
#include "messages.h"
#include "mstockage.h"
#include "reglages.h"
#include "textesdessines.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>

#include <memory>

class TestErreurWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void messagesALaSuite_data();
    void messagesALaSuite();
    void fenetreCachee();
    void sansFenetrePuisAvec();
    void messagesRetenus();
    void dialogueQuiSeFerme();
    void messageLongEntier_data();
    void messageLongEntier();
    void cheminsALaLigne_data();
    void cheminsALaLigne();
    void guillemetsAvecLeNom();
    void messageDansLEcran_data();
    void messageDansLEcran();
    void fenetreTenueRendLeClavier();

private:
    // Two windows a message may be about; A has the keyboard at first.
    QWidget *fenetre(const QString &nom) const { return nom == QLatin1String("A") ? m_a.get() : m_b.get(); }
    // Each message shown, read in turn with OK: "window:text" ("-" for no
    // window); the message window is the only one shown, holding what it
    // must (its window, or every window) and has the keyboard.
    QStringList litTout();
    std::unique_ptr<QWidget> m_a;
    std::unique_ptr<QWidget> m_b;
    Enregistreur *m_sons = nullptr;
};

void TestErreurWindow::init()
{
    InitialiseReglages();
    gSons[SonAlerte] = QStringLiteral("Basso");
    Interaction::videReponses();
    m_sons = new Enregistreur;
    m_a = std::make_unique<QWidget>();
    m_a->setGeometry(40, 40, 500, 300);
    new QLineEdit(m_a.get());
    m_b = std::make_unique<QWidget>();
    m_b->setGeometry(300, 200, 500, 300);
    new QLineEdit(m_b.get());
    m_b->show();
    m_a->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_a.get()));
    m_a->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_a.get());
}

void TestErreurWindow::cleanup()
{
    ErreurWindow::retireTout();
    // The sheet goes with the window it is over: a new one for the next test.
    m_a.reset();
    m_b.reset();
    delete m_sons;
    m_sons = nullptr;
}

QStringList TestErreurWindow::litTout()
{
    QStringList lus;
    for (int i = 0; i < 10 && !MessagesAEcran::visibles().isEmpty(); ++i) {
        const QList<QDialog *> visibles = MessagesAEcran::visibles();
        if (visibles.size() != 1)
            return lus << QStringLiteral("%1 messages à la fois").arg(visibles.size());
        QDialog *m = visibles.first();
        QWidget *dessous = m->parentWidget() ? m->parentWidget()->window() : nullptr;
        const QString nom = dessous == m_a.get() ? QStringLiteral("A") : dessous == m_b.get() ? QStringLiteral("B")
                                                                                              : QStringLiteral("-");
        lus << nom + QLatin1Char(':') + MessagesAEcran::texte(m);
        // As the widget holds it, and as its system window does.
        const Qt::WindowModality voulue = dessous ? Qt::WindowModal : Qt::ApplicationModal;
        if (m->windowModality() != voulue || !m->windowHandle() || m->windowHandle()->modality() != voulue)
            return lus << QStringLiteral("modalité %1").arg(int(m->windowHandle() ? m->windowHandle()->modality() : -1));
        if (!QTest::qWaitFor([m] { return QApplication::activeWindow() == m; }, 5000))
            return lus << QStringLiteral("pas devant");
        MessagesAEcran::lis(m);
    }
    return lus;
}

void TestErreurWindow::messagesALaSuite_data()
{
    // The messages given before any is read ("window:text"; "*" before the
    // window: that window takes the keyboard first), those read on the
    // screen in their order, and the window with the keyboard at the end.
    QTest::addColumn<QStringList>("donnes");
    QTest::addColumn<QStringList>("lus");
    QTest::addColumn<QString>("clavier");
    QTest::newRow("un") << QStringList{"A:un"} << QStringList{"A:un"} << "A";
    QTest::newRow("deux sur la même fenêtre") << QStringList{"A:un", "A:deux"} << QStringList{"A:un", "A:deux"}
                                              << "A";
    QTest::newRow("deux fenêtres") << QStringList{"A:un", "B:deux"} << QStringList{"A:un", "B:deux"} << "B";
    QTest::newRow("sans fenêtre, puis une") << QStringList{"-:un", "B:deux", "-:trois"}
                                            << QStringList{"-:un", "B:deux", "-:trois"} << "A";
    QTest::newRow("le même deux fois") << QStringList{"A:un", "B:deux", "A:un", "B:deux"}
                                       << QStringList{"A:un", "B:deux"} << "B";
    // The person works in B meanwhile: B's message comes at once, A's after.
    QTest::newRow("sur la fenêtre où l'on travaille") << QStringList{"A:un", "*B:deux"}
                                                      << QStringList{"B:deux", "A:un"} << "A";
}

void TestErreurWindow::messagesALaSuite()
{
    QFETCH(QStringList, donnes);
    QFETCH(QStringList, lus);
    QFETCH(QString, clavier);
    // Shared: a test stopped midway leaves the call waiting.
    auto toutLu = std::make_shared<bool>(false);
    ErreurWindow::quandToutLu([toutLu] { *toutLu = true; });
    QVERIFY(*toutLu); // nothing up
    *toutLu = false;
    for (QString d : donnes) {
        if (d.startsWith(QLatin1Char('*'))) {
            d.remove(0, 1);
            fenetre(d.left(1))->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), fenetre(d.left(1)));
        }
        AfficheErreur(d.mid(2), d.startsWith(QLatin1Char('-')) ? nullptr : fenetre(d.left(1)));
    }
    ErreurWindow::quandToutLu([toutLu] { *toutLu = true; });
    QCOMPARE(MessagesAEcran::textes(), QStringList{lus.first().mid(2)});
    QVERIFY(!*toutLu);
    QCOMPARE(litTout(), lus);
    QCOMPARE(m_sons->joues.size(), lus.size()); // each with its alert
    QTRY_COMPARE(QApplication::activeWindow(), fenetre(clavier));
    QVERIFY(MessagesAEcran::visibles().isEmpty());
    QTRY_VERIFY(*toutLu);
}

// The window under the message hidden while it is unread (the menu window
// once an account opens): the message stays, in front of every window; one
// waiting for it comes the same way.
void TestErreurWindow::fenetreCachee()
{
    AfficheErreur(QStringLiteral("un"), m_a.get());
    AfficheErreur(QStringLiteral("deux"), m_a.get());
    m_a->hide();
    QTRY_VERIFY(MessagesAEcran::visibles().size() == 1 && !MessagesAEcran::visibles().first()->parentWidget());
    QCOMPARE(litTout(), QStringList({"-:un", "-:deux"}));
}

// A message about a window, after one about no window was read, holds
// that window only: the other stays free.
void TestErreurWindow::sansFenetrePuisAvec()
{
    AfficheErreur(QStringLiteral("un"), nullptr);
    QCOMPARE(litTout(), QStringList{"-:un"});
    AfficheErreur(QStringLiteral("deux"), m_a.get());
    QTRY_COMPARE(MessagesAEcran::textes(), QStringList{"deux"});
    QDialog *m = MessagesAEcran::visibles().first();
    QVERIFY(m->windowHandle());
    QCOMPARE(m->windowHandle()->modality(), Qt::WindowModal);
    // B's keys still work.
    auto *action = new QAction(m_b.get());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_b->addAction(action);
    QSignalSpy choisie(action, &QAction::triggered);
    m_b->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_b.get());
    QTest::keyClick(m_b.get(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(choisie.count(), 1);
    MessagesAEcran::lis(m);
    QVERIFY(MessagesAEcran::visibles().isEmpty());
}

// Messages held while a launch opens its files come once it is over, in
// front of every window, the window opened meanwhile included, which takes
// the keyboard once they are read.
void TestErreurWindow::messagesRetenus()
{
    {
        ErreursRetenues retenues;
        AfficheErreur(QStringLiteral("un"), nullptr);
        AfficheErreur(QStringLiteral("deux"), nullptr);
        m_b->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), m_b.get());
        QVERIFY(MessagesAEcran::visibles().isEmpty());
        QVERIFY(m_sons->joues.isEmpty());
        retenues.devant(m_b.get());
    }
    // Once the questions put from the event loop meanwhile are up.
    QVERIFY(MessagesAEcran::visibles().isEmpty());
    QTRY_VERIFY(!MessagesAEcran::visibles().isEmpty());
    QCOMPARE(litTout(), QStringList({"-:un", "-:deux"}));
    QTRY_COMPARE(QApplication::activeWindow(), m_b.get());
}

// A file dialog going while its refusal is up takes it; the message waiting
// for it comes over the window under it.
void TestErreurWindow::dialogueQuiSeFerme()
{
    auto *dialogue = new QDialog(m_a.get());
    dialogue->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialogue));
    AfficheErreur(QStringLiteral("un"), dialogue);
    AfficheErreur(QStringLiteral("deux"), dialogue);
    RendErreur(dialogue);
    delete dialogue;
    QTRY_COMPARE(MessagesAEcran::textes(), QStringList{"deux"});
    QCOMPARE(litTout(), QStringList({"A:deux"}));
}

void TestErreurWindow::messageLongEntier_data()
{
    QTest::addColumn<QString>("message");
    QTest::newRow("court") << QStringLiteral("Le fichier « a.tra » n'a pu être ouvert.");
    const QString chemin = QStringLiteral("/home/utilisateur/Documents/Comptes de la famille/2026/compte courant.tra");
    QTest::newRow("deux chemins") << QStringLiteral(
        "À la fin de la dernière session, le fichier « %1 » avait été modifié par un autre programme : il a été "
        "laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».")
                                          .arg(chemin, chemin + QStringLiteral(" (modifications du 15-12-2026).tra"));
}

// However long, a message is read whole: its window grows to hold every
// line, the OK button below the last one, never over it.
void TestErreurWindow::messageLongEntier()
{
    QFETCH(QString, message);
    AfficheErreur(message, m_a.get());
    QTRY_COMPARE(MessagesAEcran::textes(), QStringList{message});
    const QList<QDialog *> visibles = MessagesAEcran::visibles();
    QCOMPARE(visibles.size(), 1);
    auto *texte = visibles.first()->findChild<QLabel *>(QStringLiteral("STerreur"));
    auto *ok = visibles.first()->findChild<QPushButton *>(QStringLiteral("PushButton1"));
    QVERIFY(texte && ok);
    QVERIFY2(texte->height() >= texte->heightForWidth(texte->width()),
             qPrintable(QStringLiteral("%1 < %2").arg(texte->height()).arg(texte->heightForWidth(texte->width()))));
    QVERIFY(ok->geometry().top() >= texte->geometry().bottom());
    QVERIFY(visibles.first()->rect().contains(ok->geometry()));
    QTest::keyClick(visibles.first(), Qt::Key_Return);
    QTRY_VERIFY(MessagesAEcran::visibles().isEmpty());
}

void TestErreurWindow::cheminsALaLigne_data()
{
    QTest::addColumn<QString>("message");
    // How each path may break: 2 only after a slash; 1 also at a space of a
    // name wider than the screen lets the window be (the headless screen is
    // 800 pixels wide); 0 anywhere (a name wider than the screen).
    QTest::addColumn<int>("entiers");
    const QString conserve = QStringLiteral(
        "À la fin de la dernière session, le fichier « %1 » avait été modifié par un autre programme : il a été "
        "laissé tel quel, et vos modifications de ce compte ont été conservées à part, dans le fichier « %2 ».");
    // 67 characters, no space.
    const QString nom = QStringLiteral("Releve_des_comptes_de_la_famille_Dupont-Durand_annee_2026_courant_x");
    QCOMPARE(nom.size(), 67);
    QTest::newRow("noms longs sans espace")
        << conserve.arg(QStringLiteral("/home/u/") + nom + QStringLiteral(".tra"),
                        QStringLiteral("/home/u/") + nom + QStringLiteral(" (modifications du 15-12-2026).tra"))
        << 1;
    const QString profond = QStringLiteral("/home/utilisateur/Documents/Comptes de la famille/2026/banque/courant/"
                                           "archives/trimestres/compte courant.tra");
    QTest::newRow("dossiers à espaces")
        << conserve.arg(profond, profond.chopped(4) + QStringLiteral(" (modifications du 15-12-2026).tra")) << 2;
    QTest::newRow("nom seul") << QStringLiteral("Le fichier « %1.tra » n'a pu être ouvert.").arg(nom) << 2;
    QTest::newRow("plus large que l'écran")
        << QStringLiteral("Le fichier « /tmp/%1 » n'a pu être ouvert.").arg(QString(250, u'x')) << 0;
}

// Every line of a message within its window: a name too long for a line
// makes the window wider, and a path breaks only after one of its slashes
// (never the first, never away from its guillemets). A name wider than the
// screen is cut between two characters, but never clipped.
void TestErreurWindow::cheminsALaLigne()
{
    QFETCH(QString, message);
    QFETCH(int, entiers);
    AfficheErreur(message, m_a.get());
    QTRY_COMPARE(MessagesAEcran::textes(), QStringList{message});
    QDialog *m = MessagesAEcran::visibles().first();
    auto *texte = m->findChild<QLabel *>(QStringLiteral("STerreur"));
    auto *ok = m->findChild<QPushButton *>(QStringLiteral("PushButton1"));
    QVERIFY(texte && ok);
    QVERIFY(m->rect().contains(texte->geometry()));
    QVERIFY(ok->geometry().top() >= texte->geometry().bottom());
    QVERIFY(m->rect().contains(ok->geometry()));
    QVERIFY(m->width() <= m->screen()->availableGeometry().width());

    ReleveTextes releve;
    texte->render(&releve);
    // The lines drawn, each from the runs drawn on its baseline.
    QMap<qreal, QMap<qreal, QString>> parLigne;
    for (qsizetype i = 0; i < releve.textes().size(); ++i) {
        const QRectF place = releve.places().at(i);
        QVERIFY2(place.left() >= -0.5 && place.left() + place.width() <= texte->width() + 0.5,
                 qPrintable(QStringLiteral("coupé : %1").arg(releve.textes().at(i))));
        parLigne[place.top()][place.left()] += releve.textes().at(i);
    }
    QStringList lignes;
    for (const QMap<qreal, QString> &runs : std::as_const(parLigne))
        lignes << QStringList(runs.values()).join(QString());
    QVERIFY2(lignes.size() > 1, qPrintable(lignes.join(u'|')));
    QVERIFY(texte->height() >= lignes.size() * texte->fontMetrics().lineSpacing());
    const QString affiche = lignes.join(u'\n');
    // Nothing lost.
    QString sansBlancs = message;
    sansBlancs.remove(QRegularExpression(QStringLiteral("\\s")));
    QCOMPARE(QString(affiche).remove(QRegularExpression(QStringLiteral("\\s"))), sansBlancs);
    if (entiers == 0)
        return;
    static const QRegularExpression nomEntre(QStringLiteral("« (.*?) »"));
    for (auto it = nomEntre.globalMatch(message); it.hasNext();) {
        const QString chemin = it.next().captured(1);
        QString motif = QStringLiteral("« ");
        for (qsizetype i = 0; i < chemin.size(); ++i) {
            motif += chemin.at(i) == u' ' && entiers == 1 ? QStringLiteral("[ \\n]")
                                                            : QRegularExpression::escape(chemin.at(i));
            if (chemin.at(i) == u'/' && i > 0 && i + 1 < chemin.size())
                motif += QStringLiteral("\\n?");
        }
        motif += QStringLiteral(" »");
        QVERIFY2(affiche.contains(QRegularExpression(motif)), qPrintable(chemin + QStringLiteral(" ⇒ ") + lignes.join(u'|')));
    }
}

namespace {
// The lines `texte` draws, each from the runs drawn on its baseline.
QStringList lignesDessinees(QWidget *texte)
{
    ReleveTextes releve;
    texte->render(&releve);
    QMap<qreal, QMap<qreal, QString>> parLigne;
    for (qsizetype i = 0; i < releve.textes().size(); ++i)
        parLigne[releve.places().at(i).top()][releve.places().at(i).left()] += releve.textes().at(i);
    QStringList lignes;
    for (const QMap<qreal, QString> &runs : std::as_const(parLigne))
        lignes << QStringList(runs.values()).join(QString());
    return lignes;
}
} // namespace

// A name wider than a line, whatever its length, breaks inside itself: its
// guillemets stay with its first and last characters, never alone at a
// line's start or end.
void TestErreurWindow::guillemetsAvecLeNom()
{
    // Up once, then given each text in turn.
    AfficheErreur(QStringLiteral("un"), m_a.get());
    QTRY_COMPARE(MessagesAEcran::visibles().size(), 1);
    ErreurWindow *w = ErreurWindow::instance();
    const QString morceau = QStringLiteral("Releve_des_comptes_de_la_famille_Dupont-Durand_");
    const QString espaces = QStringLiteral("Releve des comptes de la famille Dupont Durand ");
    for (int longueur = 120; longueur <= 200; longueur += 2) {
        for (const QString &motif : {morceau, espaces}) {
            QString nom;
            while (nom.size() < longueur)
                nom += motif;
            nom.truncate(longueur);
            for (const QString &message : {QStringLiteral("Le fichier « /home/u/%1.tra » n'a pu être ouvert.").arg(nom),
                                           QStringLiteral("Le fichier « %1 » n'a pu être ouvert.").arg(nom)}) {
                w->Initialisation(message);
                const QStringList lignes = lignesDessinees(w->STerreur());
                const QString vu = QString::number(longueur) + QStringLiteral(" : ") + lignes.join(u'|');
                QVERIFY2(lignes.join(QString()).remove(u' ') == QString(message).remove(u' '), qPrintable(vu));
                for (const QString &ligne : lignes) {
                    const QString l = ligne.trimmed();
                    QVERIFY2(!l.startsWith(u'»') && !l.endsWith(u'«'), qPrintable(vu));
                }
            }
        }
    }
}

void TestErreurWindow::messageDansLEcran_data()
{
    QTest::addColumn<QSize>("ecran");
    QTest::addColumn<int>("longueur"); // of each path
    QTest::newRow("1024 x 600, cinq chemins de 590") << QSize(1024, 600) << 590;
    QTest::newRow("1024 x 600, chemins de 3,8 Kio") << QSize(1024, 600) << 3900;
    QTest::newRow("1280 x 800, chemins de 3,8 Kio") << QSize(1280, 800) << 3900;
}

// However long a message, its window stays within the screen's available
// area and its OK button on it: the text scrolls, every line of it within
// reach (End brings the last one up).
void TestErreurWindow::messageDansLEcran()
{
    QFETCH(QSize, ecran);
    QFETCH(int, longueur);
    if (!EcransDeTest::surUnAutreEcran()) {
        const EcransDeTest::Resultat r = EcransDeTest::relance(ecran);
        QVERIFY2(r.ok, r.sortie.constData());
        return;
    }
    QStringList lignes{mStockage::ModificationsConserveesPlusieurs()};
    for (int i = 1; i <= 5; ++i) {
        // Folders of up to 200 characters, as a system allows.
        QString chemin;
        while (chemin.size() < longueur - 20)
            chemin += QLatin1Char('/') + QString(std::min<qsizetype>(200, longueur - 21 - chemin.size()), QChar(u'a' + i));
        chemin += QStringLiteral("/compte %1.tra").arg(i);
        lignes << mStockage::ModificationsConserveesLigne().arg(
            chemin, chemin.chopped(4) + QStringLiteral(" (modifications du 15-12-2026).tra"));
    }
    const QString message = lignes.join(QLatin1Char('\n'));
    AfficheErreur(message, m_a.get());
    QTRY_COMPARE(MessagesAEcran::textes(), QStringList{message});
    QDialog *m = MessagesAEcran::visibles().first();
    const QRect zone = m->screen()->availableGeometry();
    QCOMPARE(zone.size(), ecran);
    QVERIFY2(zone.contains(m->frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 à %3, %4").arg(m->frameGeometry().width()).arg(m->frameGeometry().height())
                            .arg(m->frameGeometry().x()).arg(m->frameGeometry().y())));
    auto *texte = m->findChild<QLabel *>(QStringLiteral("STerreur"));
    auto *ok = m->findChild<QPushButton *>(QStringLiteral("PushButton1"));
    QVERIFY(texte && ok);
    QVERIFY(m->rect().contains(QRect(ok->mapTo(m, QPoint()), ok->size())));
    // The part of the text shown, above OK; the whole text within reach.
    QWidget *vue = texte->parentWidget();
    const QRect montre(vue->mapTo(m, QPoint()), vue->size());
    QVERIFY(m->rect().contains(montre));
    QVERIFY(montre.bottom() < ok->mapTo(m, QPoint()).y());
    QVERIFY(texte->height() >= texte->heightForWidth(texte->width()));
    QVERIFY(texte->width() <= vue->width());
    auto *defile = m->findChild<QScrollArea *>();
    QVERIFY(defile && defile->widget() == texte);
    QCOMPARE(defile->verticalScrollBar()->maximum(), texte->height() - vue->height());
    QTest::keyClick(ok, Qt::Key_End);
    QCOMPARE(defile->verticalScrollBar()->value(), defile->verticalScrollBar()->maximum());
    QCOMPARE(texte->mapTo(vue, QPoint(0, texte->height())).y(), vue->height());
    QTest::keyClick(m, Qt::Key_Return);
    QTRY_VERIFY(MessagesAEcran::visibles().isEmpty());
}

// The window under a message given the keyboard all the same (the window
// manager handing it on as another window closes): the message takes it
// back, so that Return and Escape still read it.
void TestErreurWindow::fenetreTenueRendLeClavier()
{
    AfficheErreur(QStringLiteral("un"), m_a.get());
    QTRY_COMPARE(MessagesAEcran::visibles().size(), 1);
    QDialog *m = MessagesAEcran::visibles().first();
    QTRY_COMPARE(QGuiApplication::focusWindow(), m->windowHandle());
    QApplication::setActiveWindow(m_a.get());
    QTRY_COMPARE(QGuiApplication::focusWindow(), m->windowHandle());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(m));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    QTRY_VERIFY(MessagesAEcran::visibles().isEmpty());
    QTRY_COMPARE(QApplication::activeWindow(), m_a.get());
}

TRESORIA_TEST_MAIN_SUR_ECRAN(TestErreurWindow, 800, 600)
#include "test_erreurwindow.moc"
