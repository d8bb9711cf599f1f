// The menu's keys while a floating window is in front: the entry window, the
// search dialog or an automatic-operation form acts for the window it works
// for, as if that window were in front, and its own keys keep working.
// Their fields of one line, and the preferences', take what is pasted into
// them as one line, however it is pasted.
#include "capplication.h"
#include "compte.h"
#include "controlespreferences.h"
#include "dialchercher.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "oligne.h"
#include "opsautofenetres.h"
#include "preferences.h"
#include "reglages.h"
#include "wSaisie.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

oLigne operation(const QString &jour, const QString &libelle, const QString &debit)
{
    oLigne l;
    l.jour = jour;
    l.mois = QStringLiteral("03");
    l.annee = QStringLiteral("2026");
    l.pointage = QStringLiteral(" ");
    l.nature = QStringLiteral("Carte");
    l.description = libelle;
    l.code = QStringLiteral("Divers");
    l.debit = debit;
    return l;
}

} // namespace

class TestRaccourcis : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dossier;
    QPointer<Fenetre1> m_compte;
    QPointer<QWidget> m_flottante;
    int m_bips = 0;

    QString chemin() const { return m_dossier.filePath(QStringLiteral("raccourcis.tra")); }

    // Opens the floating window of that kind on the account and brings it to
    // the front.
    QWidget *ouvre(const QString &genre)
    {
        Fenetre1 *w = m_compte;
        QWidget *f = nullptr;
        if (genre == QLatin1String("saisie")) {
            w->ouvreSaisie();
            f = w->myWsaisie;
        } else if (genre == QLatin1String("chercher")) {
            w->doSearch();
            f = DialChercher::existant();
        } else if (genre == QLatin1String("formeMois")) {
            Menu::choisit(QStringLiteral("OpAutoMois"), w);
            WAutoMois::existante()->Boutonsaisie_Action();
            f = SaisieAutoMois::existante();
        } else if (genre == QLatin1String("formeAnnee")) {
            Menu::choisit(QStringLiteral("OpAutoAnnee"), w);
            WAutoAnnee::existante()->Boutonsaisie_Action();
            f = SaisieAutoAnnee::existante();
        } else if (genre == QLatin1String("preferences")) {
            Menu::choisit(QStringLiteral("OptPrefs"), App()->fenetreMenu());
            Preferences *p = Preferences::instance();
            p->TabPanel1()->setCurrentIndex(2); // the libellé templates, with their amounts
            f = p;
        }
        if (!f)
            return nullptr;
        f->show();
        f->raise();
        f->activateWindow();
        // Not qWaitForWindowActive: a tool window counts as active while its
        // parent is.
        return QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }) ? f : nullptr;
    }

    // The field of that name in the window of that kind, brought to the
    // front; an editable list's own field for the list.
    QLineEdit *ouvreChamp(const QString &genre, const QString &nom)
    {
        m_flottante = ouvre(genre);
        QWidget *w = m_flottante ? m_flottante->findChild<QWidget *>(nom) : nullptr;
        if (auto *liste = qobject_cast<QComboBox *>(w))
            return liste->lineEdit();
        return qobject_cast<QLineEdit *>(w);
    }

    // Pastes the text into the emptied field the way named, the field having
    // the keyboard. False when this platform has no such way.
    static bool colle(QLineEdit *champ, const QString &voie, const QString &texte, bool vider = true)
    {
        champ->setFocus(Qt::MouseFocusReason);
        if (vider)
            champ->clear();
        QClipboard *pressePapiers = QGuiApplication::clipboard();
        QWidget *clavier = QApplication::focusWidget(); // an editable list's, for its field
        const QPoint milieu = champ->rect().center();
        if (voie == QLatin1String("Ctrl+V")) {
            pressePapiers->setText(texte);
            QTest::keyClick(clavier, Qt::Key_V, Qt::ControlModifier);
        } else if (voie == QLatin1String("Maj+Inser")) {
            pressePapiers->setText(texte);
            QTest::keyClick(clavier, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (voie == QLatin1String("Coller")) {
            pressePapiers->setText(texte);
            QContextMenuEvent clicDroit(QContextMenuEvent::Mouse, milieu, champ->mapToGlobal(milieu));
            QApplication::sendEvent(champ, &clicDroit);
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions())
                    if (a->text().section(u'\t', 0, 0).remove(u'&') == QLatin1String("Coller"))
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                if (menu->isVisible())
                    menu->close();
            }
        } else if (voie == QLatin1String("glisser")) {
            // As a drag brings it: it enters the field, which takes it, then
            // drops there.
            QMimeData glisse;
            glisse.setText(texte);
            const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent entree(milieu, actions, &glisse, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(champ, &entree);
            QDropEvent depot(QPointF(milieu), actions, &glisse, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(champ, &depot);
        } else if (voie == QLatin1String("milieu")) {
            if (!pressePapiers->supportsSelection())
                return false;
            pressePapiers->setText(texte, QClipboard::Selection);
            QTest::mouseClick(champ, Qt::MiddleButton, {}, milieu);
        }
        return true;
    }

    // What the person can see of the account and the windows.
    QStringList etat() const
    {
        QStringList e;
        if (!m_compte || !m_compte->isVisible())
            return {QStringLiteral("compte fermé")};
        if (QFile::exists(chemin()) && !m_compte->compte()->bmodif)
            e << QStringLiteral("enregistré");
        if (m_compte->ListIndex() >= 0)
            e << QStringLiteral("ligne %1").arg(m_compte->ListIndex());
        DialChercher *d = DialChercher::existant();
        if (d && d != m_flottante && d->isVisible() && d->pCompte == m_compte)
            e << QStringLiteral("chercher");
        if (!m_flottante || !m_flottante->isVisible())
            e << QStringLiteral("fermée");
        return e;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Horloge::fixe(QDate(2026, 3, 10));
        Interaction::installeBip([this] { ++m_bips; });
        App()->demarre({});
        QTRY_VERIFY(App()->fenetreMenu()->isVisible());
    }

    void init()
    {
        // An ambiguous key says so through a warning.
        QTest::failOnWarning(QRegularExpression(
            QStringLiteral("^(?!This plugin does not support|PulseAudioService|QStandardPaths"
                           "|Warning: \"Failed to connect|Unable to set the pipeline)")));
        Interaction::videReponses();
        QFile::remove(chemin());
        m_bips = 0;
        QVERIFY(Menu::choisit(QStringLiteral("FileNew"), App()->fenetreMenu()));
        QVERIFY(Capplication::fenetresCompte().size() == 1);
        m_compte = Capplication::fenetresCompte().first();
        Compte *c = m_compte->compte();
        for (oLigne o : {operation("02", "Boulangerie", "12,50"), operation("05", "Loyer", "650,00"),
                                operation("08", "Boulangerie", "4,20")})
            c->EcritOperation(o);
        c->CalcSolde();
        m_compte->setListIndex(-1);
        c->bmodif = true;
    }

    void cleanup()
    {
        const bool reponseRestante = Interaction::reponseEnAttente();
        Interaction::videReponses();
        if (Preferences::existe())
            Preferences::instance()->ButtonAnnuler()->click();
        for (QWidget *w : {static_cast<QWidget *>(WAutoMois::existante()),
                           static_cast<QWidget *>(WAutoAnnee::existante()),
                           static_cast<QWidget *>(DialChercher::existant())})
            if (w)
                w->close();
        for (Fenetre1 *f : Capplication::fenetresCompte()) {
            f->compte()->bmodif = false;
            f->close();
        }
        QTRY_VERIFY(Capplication::fenetresCompte().isEmpty());
        QTRY_VERIFY(!m_compte);
        QVERIFY2(!reponseRestante, "an answer was scripted for a question never asked");
    }

    void toucheDuMenu_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("touche");
        QTest::addColumn<QStringList>("attendu");

        const QStringList enregistre{"enregistré"};
        QTest::newRow("entry window, Ctrl+S saves") << "saisie" << int(Qt::Key_S) << enregistre;
        QTest::newRow("search dialog, Ctrl+S saves") << "chercher" << int(Qt::Key_S) << enregistre;
        QTest::newRow("monthly form, Ctrl+S saves") << "formeMois" << int(Qt::Key_S) << enregistre;
        QTest::newRow("yearly form, Ctrl+S saves") << "formeAnnee" << int(Qt::Key_S) << enregistre;
        QTest::newRow("entry window, Ctrl+F opens the search")
            << "saisie" << int(Qt::Key_F) << QStringList{"chercher"};
        // "Boulangerie" again, after row 0.
        QTest::newRow("entry window, Ctrl+G searches on") << "saisie" << int(Qt::Key_G) << QStringList{"ligne 2"};
        QTest::newRow("search dialog, Ctrl+G searches on")
            << "chercher" << int(Qt::Key_G) << QStringList{"ligne 2"};
        // A form acts for its list window, where Find is not offered.
        QTest::newRow("monthly form, Ctrl+F: as its list") << "formeMois" << int(Qt::Key_F) << QStringList();
        // Closing closes the window in front, never the account behind it.
        QTest::newRow("entry window, Ctrl+W closes it") << "saisie" << int(Qt::Key_W) << QStringList{"fermée"};
        QTest::newRow("search dialog, Ctrl+W closes it") << "chercher" << int(Qt::Key_W) << QStringList{"fermée"};
        QTest::newRow("yearly form, Ctrl+W closes it") << "formeAnnee" << int(Qt::Key_W) << QStringList{"fermée"};
    }

    void toucheDuMenu()
    {
        QFETCH(QString, genre);
        QFETCH(int, touche);
        QFETCH(QStringList, attendu);

        Compte *c = m_compte->compte();
        c->gLastSearch = QStringLiteral("Boulangerie");
        m_flottante = ouvre(genre);
        QVERIFY(m_flottante);
        c->indexRecherche = 1;
        m_compte->setListIndex(-1);
        if (touche == Qt::Key_S)
            Interaction::pousseReponse(chemin()); // the new account's save dialog
        else
            c->bmodif = false; // so that closing the account by mistake would ask nothing

        QTest::keyClick(m_flottante, Qt::Key(touche), Qt::ControlModifier);
        QTRY_COMPARE(etat(), attendu);
        QCOMPARE(m_bips, 0);
    }

    // Tab to "Aujourd'hui", then Return: the button with the focus answers,
    // not the window's OK, which would write (or refuse) what is half typed.
    void retourSurLeBoutonActif_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("bouton");
        QTest::newRow("entry window") << "saisie" << "PushButtonToday";
        QTest::newRow("monthly form") << "formeMois" << "PushButton2";
        QTest::newRow("yearly form") << "formeAnnee" << "PushButton2";
    }

    void retourSurLeBoutonActif()
    {
        QFETCH(QString, genre);
        QFETCH(QString, bouton);
        m_flottante = ouvre(genre);
        QVERIFY(m_flottante);
        auto *jour = m_flottante->findChild<QLineEdit *>(QStringLiteral("FieldJour"));
        QVERIFY(jour);
        jour->setText(QStringLiteral("1"));
        const int avant = m_compte->compte()->ListOperation.nbLignes();
        for (int i = 0; i < 30 && QApplication::focusWidget()
                        && QApplication::focusWidget()->objectName() != bouton; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), bouton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(jour->text(), QStringLiteral("10"));
        QVERIFY(m_flottante && m_flottante->isVisible());
        QCOMPARE(Interaction::erreursAffichees(), QStringList());
        QCOMPARE(m_compte->compte()->ListOperation.nbLignes(), avant);
        QCOMPARE(m_bips, 0);
    }

    // The floating window's own keys are not taken by the menu's.
    void touchesDeLaFenetre()
    {
        m_flottante = ouvre(QStringLiteral("chercher"));
        QVERIFY(m_flottante);
        auto *d = static_cast<DialChercher *>(m_flottante.data());
        QLineEdit *champ = d->FieldChercher();
        QCOMPARE(QApplication::focusWidget(), champ);
        QTest::keyClicks(champ, QStringLiteral("loyer"));
        QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(champ, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(champ->text(), QString());
        QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(champ, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(champ, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(champ->text(), QStringLiteral("loyer"));
        // Return runs OK: the search.
        QTest::keyClick(champ, Qt::Key_Return);
        QCOMPARE(m_compte->ListIndex(), 1);
        QVERIFY(!d->isVisible());

        // The entry window: Tab moves between its fields.
        m_flottante = ouvre(QStringLiteral("saisie"));
        QVERIFY(m_flottante);
        auto *s = static_cast<wSaisie *>(m_flottante.data());
        s->FieldJour()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), s->FieldMois());
    }

    void uneLigneCollee_data()
    {
        QTest::addColumn<QString>("genre");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("voie");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");

        // A spreadsheet copies a cell with its line end, "\r\n" for some.
        QTest::newRow("entry window, Débit, Ctrl+V")
            << "saisie" << "FieldDebit" << "Ctrl+V" << "12\n" << "12";
        QTest::newRow("entry window, Débit, Shift+Insert, CR LF")
            << "saisie" << "FieldDebit" << "Maj+Inser" << "12\r\n" << "12";
        QTest::newRow("entry window, Débit, the field's menu")
            << "saisie" << "FieldDebit" << "Coller" << "12\n" << "12";
        QTest::newRow("entry window, Débit, dropped")
            << "saisie" << "FieldDebit" << "glisser" << "12\n" << "12";
        QTest::newRow("entry window, Débit, middle button")
            << "saisie" << "FieldDebit" << "milieu" << "12\n" << "12";
        // Two characters at most: with its line end the day did not fit.
        QTest::newRow("entry window, day") << "saisie" << "FieldJour" << "Ctrl+V" << "05\n" << "05";
        // The editable list hands the keys to its field itself.
        QTest::newRow("entry window, libellé, Ctrl+V")
            << "saisie" << "FieldLibelle" << "Ctrl+V" << "Loyer\n" << "Loyer";
        QTest::newRow("entry window, libellé, the field's menu")
            << "saisie" << "FieldLibelle" << "Coller" << "Loyer\r\n" << "Loyer";
        QTest::newRow("entry window, cheque number")
            << "saisie" << "FieldCheque" << "Ctrl+V" << "1234567\n" << "1234567";
        QTest::newRow("search") << "chercher" << "FieldChercher" << "Ctrl+V" << "Loyer\n" << "Loyer";
        QTest::newRow("monthly form, libellé, dropped")
            << "formeMois" << "FieldLibelle" << "glisser" << "Assurance\n" << "Assurance";
        QTest::newRow("yearly form, Débit, the field's menu")
            << "formeAnnee" << "FieldDebit" << "Coller" << "30\n" << "30";
        QTest::newRow("preferences, a template's debit")
            << "preferences" << "EditDebit" << "Ctrl+V" << "45,90\n" << "45,90";
        // Lines: the first is taken, line ends before it skipped. Joined, a
        // column of cells would read as one amount, 1 234.
        QTest::newRow("entry window, Débit, a column of cells")
            << "saisie" << "FieldDebit" << "Ctrl+V" << "12\n34\n" << "12";
        QTest::newRow("search, line ends first")
            << "chercher" << "FieldChercher" << "Coller" << "\n\r\nLoyer\nBoulangerie" << "Loyer";
    }

    void uneLigneCollee()
    {
        QFETCH(QString, genre);
        QFETCH(QString, champ);
        QFETCH(QString, voie);
        QFETCH(QString, texte);
        QFETCH(QString, attendu);

        QLineEdit *f = ouvreChamp(genre, champ);
        QVERIFY(f);
        if (!colle(f, voie, texte))
            QSKIP("this platform has no X selection");
        QCOMPARE(f->text(), attendu);
        QCOMPARE(m_bips, 0);
    }

    // A paste is one step of the field's undo, as Qt's own paste of a text
    // without a line end is: Ctrl+Z takes it away, not what was typed just
    // before it, and what is typed after it is a step of its own.
    void collageAnnule_data()
    {
        QTest::addColumn<QString>("voie");
        QTest::addColumn<QString>("texte");
        QTest::newRow("Ctrl+V, one line: Qt's own paste") << "Ctrl+V" << "12";
        QTest::newRow("Ctrl+V, with its line end") << "Ctrl+V" << "12\n";
        QTest::newRow("Shift+Insert, with its line end") << "Maj+Inser" << "12\r\n";
        QTest::newRow("the field's menu, with its line end") << "Coller" << "12\n";
        QTest::newRow("middle button, with its line end") << "milieu" << "12\n";
    }

    void collageAnnule()
    {
        QFETCH(QString, voie);
        QFETCH(QString, texte);

        QLineEdit *f = ouvreChamp(QStringLiteral("chercher"), QStringLiteral("FieldChercher"));
        QVERIFY(f);
        f->setFocus(Qt::MouseFocusReason);
        f->clear();
        QTest::keyClicks(f, QStringLiteral("ab"));
        if (!colle(f, voie, texte, false))
            QSKIP("this platform has no X selection");
        QTest::keyClicks(f, QStringLiteral("cd"));
        QCOMPARE(f->text(), QStringLiteral("ab12cd"));
        QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->text(), QStringLiteral("ab12"));
        QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->text(), QStringLiteral("ab"));

        // Over a selection: the paste replaces it, and one undo brings it back.
        f->setText(QStringLiteral("abcd"));
        f->setSelection(1, 2);
        QVERIFY(colle(f, voie == QLatin1String("milieu") ? QStringLiteral("Ctrl+V") : voie, texte, false));
        QCOMPARE(f->text(), QStringLiteral("a12d"));
        QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f->text(), QStringLiteral("abcd"));
    }

    // What was pasted is taken as if typed: the entry written, the row found.
    void colleeEtValidee_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("genre");
        QTest::newRow("entry window, Débit") << "12\n" << "saisie";
        QTest::newRow("entry window, Débit, CR LF") << "12\r\n" << "saisie";
        QTest::newRow("search") << "Loyer\n" << "chercher";
    }

    void colleeEtValidee()
    {
        QFETCH(QString, texte);
        QFETCH(QString, genre);

        const ModeleOperations &ops = m_compte->compte()->ListOperation;
        const bool saisie = genre == QLatin1String("saisie");
        QLineEdit *champ = ouvreChamp(genre, saisie ? QStringLiteral("FieldDebit") : QStringLiteral("FieldChercher"));
        QVERIFY(champ);
        if (saisie) {
            auto *s = static_cast<wSaisie *>(m_flottante.data());
            s->FieldLibelle()->setEditText(QStringLiteral("Courses"));
            for (QComboBox *menu : {s->MenuType(), s->MenuCategorie()}) {
                QVERIFY(menu->count() > 0);
                menu->setCurrentIndex(0);
                emit menu->activated(0);
            }
        }
        const int avant = ops.nbLignes();
        QVERIFY(colle(champ, QStringLiteral("Ctrl+V"), texte));
        QTest::keyClick(champ, Qt::Key_Return);
        QCOMPARE(Interaction::erreursAffichees(), QStringList());
        if (saisie) {
            QCOMPARE(ops.nbLignes(), avant + 1);
            int ecrite = -1;
            for (int i = 0; i < ops.nbLignes(); ++i)
                if (ops.cellule(i, 3) == QLatin1String("Courses"))
                    ecrite = i;
            QVERIFY(ecrite >= 0);
            QCOMPARE(ops.cellule(ecrite, 5), QStringLiteral("12,00"));
        } else {
            QCOMPARE(m_compte->ListIndex(), 1);
        }
        QCOMPARE(m_bips, 0);
    }
};

int main(int argc, char **argv)
{
    // Settings go to a folder of the test's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    InitialiseReglages();
    Capplication app(argc, argv);
    TestRaccourcis t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_raccourcis.moc"
