// The same account whatever the locale the program runs under. CTest runs
// this test once per locale, LC_ALL and LANG set before it starts as a
// user's session sets them, and every run expects the same figures: files
// imported as the program writes them under a comma locale and a point
// locale, amounts typed with either mark (initial balance, entry window,
// libellé template, budget), budget lines stored with a comma kept through the budget window
// and a save, and all of it read back; blanks inside an amount, typed or
// imported, change nothing.
#include "champs.h"
#include "textesdessines.h"
#include "erreurs.h"
#include "capplication.h"
#include "compte.h"
#include "budget.h"
#include "fenetre1.h"
#include "horloge.h"
#include "interaction.h"
#include "menu.h"
#include "controlespreferences.h"
#include "preferences.h"
#include "reglages.h"
#include "routines.h"
#include "stockage.h"
#include "wSaisie.h"
#include "wbudget.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The marks Qt gives each locale this test runs under, from the environment
// alone: none of these locales need be installed on the machine.
struct Lieu {
    const char *nom;
    char16_t decimale;
    char16_t groupe;
};
constexpr Lieu kLieux[] = {
    {"fr_FR.UTF-8", u',', u'\u202F'}, {"en_US.UTF-8", u'.', u','}, {"de_DE.UTF-8", u',', u'.'},
    {"C.UTF-8", u'.', u','},          {"C", u'.', u','},
};

const Lieu *lieuEnVigueur()
{
    const QString nom = qEnvironmentVariable("LC_ALL");
    for (const Lieu &l : kLieux)
        if (nom == QLatin1String(l.nom))
            return &l;
    return nullptr;
}

// The text a list shows in one cell, as drawn.
QString texteMontre(QTableView *liste, const QModelIndex &index)
{
    ReleveTextes releve;
    liste->viewport()->render(&releve, QPoint(), QRegion(liste->visualRect(index)));
    return releve.textes().join(QString());
}

void choisit(QComboBox *menu, const QString &texte)
{
    const int i = menu->findText(texte);
    QVERIFY2(i >= 0, qPrintable(texte));
    menu->setCurrentIndex(i);
    emit menu->activated(i);
}

// Debit and credit of each row, in cents.
QList<QPair<qint64, qint64>> montants(const Compte *c)
{
    QList<QPair<qint64, qint64>> m;
    for (int r = 0; r < c->ListOperation.nbLignes(); ++r)
        m.append({c->ListOperation.debitCentimes(r), c->ListOperation.creditCentimes(r)});
    return m;
}

// The monthly and yearly amounts of the account's budget lines, in cents,
// as the statistics read them, by category.
QMap<QString, QPair<qint64, qint64>> budget(const Compte *c)
{
    QMap<QString, QPair<qint64, qint64>> b;
    for (int k = 0; k < c->NbBudget; ++k) {
        const Budget::LigneBudget l = Budget::litLigne(c->ListeBudget.at(k));
        b.insert(l.categorie, {ConvertitMontantCentimes(l.mensuel), ConvertitMontantCentimes(l.annuel)});
    }
    return b;
}

// Types as tape() does; a character beyond ASCII (a no-break space) comes
// as a keyboard layout gives it, in a key event of its own.
void tapeTexte(QLineEdit *champ, const QString &texte)
{
    champ->setFocus(Qt::TabFocusReason);
    champ->selectAll();
    if (texte.isEmpty())
        QTest::keyClick(champ, Qt::Key_Backspace);
    for (QChar ch : texte) {
        if (ch.unicode() < 128)
            QTest::keyClick(champ, ch.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace

class TestMontantsLocales : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dossier;
    QList<QPair<qint64, qint64>> m_operations;
    QMap<QString, QPair<qint64, qint64>> m_budget;

    QString chemin(const QString &nom) const { return m_dossier.filePath(nom); }
    static Fenetre1 *seuleFenetre()
    {
        const QList<Fenetre1 *> f = Capplication::fenetresCompte();
        return f.size() == 1 ? f.first() : nullptr;
    }

    void importe(Fenetre1 *w, const QString &nom, const QByteArray &octets)
    {
        QFile f(chemin(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(octets);
        f.close();
        Interaction::pousseReponse(f.fileName());
        QVERIFY(Menu::choisit("FileImport", w));
        QCOMPARE(Interaction::erreursAffichees(), QStringList());
    }

    void saisit(wSaisie *s, const QString &libelle, const QString &debit, const QString &credit)
    {
        tape(s->FieldJour(), QStringLiteral("10"));
        tape(s->FieldMois(), QStringLiteral("3"));
        tape(s->FieldAnnee(), QStringLiteral("2026"));
        choisit(s->MenuType(), QStringLiteral("Carte"));
        s->FieldLibelle()->setFocus(Qt::TabFocusReason);
        s->FieldLibelle()->lineEdit()->selectAll();
        QTest::keyClicks(s->FieldLibelle()->lineEdit(), libelle);
        choisit(s->MenuCategorie(), QStringLiteral("Depense ordinaire"));
        tapeTexte(s->FieldDebit(), debit);
        tapeTexte(s->FieldCredit(), credit);
        QTest::mouseClick(s->BouttonOK(), Qt::LeftButton);
        QCOMPARE(Interaction::erreursAffichees(), QStringList());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        Horloge::fixe(QDate(2026, 3, 15));
        Interaction::installeBip([] {});
        App()->demarre({});
        QTRY_VERIFY(App()->fenetreMenu()->isVisible());
    }

    void init() { Interaction::videReponses(); }

    // The locale of the environment is the one Qt reads.
    void localeEnVigueur()
    {
        const QString nom = qEnvironmentVariable("LC_ALL");
        const Lieu *lieu = lieuEnVigueur();
        QVERIFY2(lieu, qPrintable(QStringLiteral("LC_ALL=%1 is not a locale of this test").arg(nom)));
        qInfo("LC_ALL=%s: decimal mark '%s', grouping mark U+%04X", qPrintable(nom),
              qPrintable(QLocale().decimalPoint()), unsigned(QLocale().groupSeparator().isEmpty() ? 0 : QLocale().groupSeparator().at(0).unicode()));
        QCOMPARE(MarqueDecimale(), QChar(lieu->decimale));
        QCOMPARE(MarqueGroupement(), QString(QChar(lieu->groupe)));
    }

    // Exports of the program under a comma and a point locale, and a bank's
    // file with grouped amounts, all imported through "Importer...".
    void importEtSaisie()
    {
        QVERIFY(Menu::choisit("FileNew", App()->fenetreMenu()));
        Fenetre1 *w = seuleFenetre();
        QVERIFY(w);
        Compte *c = w->compte();

        // The initial balance, typed with a comma.
        QLineEdit *init = w->FieldSoldeInit();
        QTest::mouseClick(init, Qt::LeftButton);
        QTest::mouseClick(init, Qt::LeftButton);
        tape(init, QStringLiteral("1 520,35"));
        QTest::keyClick(init, Qt::Key_Return);
        QCOMPARE(c->soldeInitCentimes(), qint64(152035));

        importe(w, QStringLiteral("virgule.txt"),
                " \t01\t03\t2026\tCarte\tPain\tCourses\t97,83\t0,00\t0,00\t\n"
                " \t02\t03\t2026\tVirement\tSalaire\tRevenus\t0,00\t2345,67\t0,00\t\n"
                " \t02\t03\t2026\tCarte\tTrain\tVoyage\t-12,5\t\t\t\n");
        importe(w, QStringLiteral("point.txt"),
                " \t03\t03\t2026\tCarte\tPain\tCourses\t97.83\t0.00\t0.00\t\n"
                " \t03\t03\t2026\tVirement\tSalaire\tRevenus\t0.00\t2345.67\t0.00\t\n");
        importe(w, QStringLiteral("virgule.csv"),
                "\" \",\"04\",\"03\",\"2026\",\"Carte\",\"Pain\",\"Courses\",\"97,83\",\"0,00\",\"0,00\",\n");
        importe(w, QStringLiteral("point.csv"),
                "\" \",\"05\",\"03\",\"2026\",\"Carte\",\"Pain\",\"Courses\",\"97.83\",\"0.00\",\"0.00\",\n"
                "\" \",\"05\",\"03\",\"2026\",\"Virement\",\"Prime\",\"Revenus\",\"0.00\",\"1 234.56\",\"0.00\",\n");
        importe(w, QStringLiteral("banque.txt"),
                " \t06\t03\t2026\tCarte\tLoyer\tMaison\t1 234,56\t\t\t\n");

        // The entry window's OK, a comma and a point typed.
        QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
        wSaisie *s = w->myWsaisie;
        QVERIFY(s);
        QTRY_VERIFY(s->isVisible());
        saisit(s, QStringLiteral("Virgule"), QStringLiteral("12,50"), QString());
        saisit(s, QStringLiteral("Point"), QStringLiteral("12.50"), QString());
        saisit(s, QStringLiteral("Espaces"), QString(), QStringLiteral(" 1 234,5 "));

        const QList<QPair<qint64, qint64>> attendu = {
            {9783, 0}, {0, 234567}, {-1250, 0}, {9783, 0}, {0, 234567}, {9783, 0},
            {9783, 0}, {0, 123456}, {123456, 0}, {1250, 0}, {1250, 0}, {0, 123450},
        };
        m_operations = attendu;
        QCOMPARE(montants(c), attendu);
    }

    // A libellé template typed in the preferences with a comma and a point,
    // then OK: kept in the settings in the storage form.
    void modeleDesPreferences()
    {
        Fenetre1 *w = seuleFenetre();
        QVERIFY(w);
        QVERIFY(Menu::choisit("OptPrefs", w));
        Preferences *p = Preferences::instance();
        QTRY_VERIFY(p->isVisible());
        p->TabPanel1()->setCurrentIndex(2);
        const int n = gNbLibelles;
        tape(p->EditLibelles(), QStringLiteral("Cinema"));
        choisit(p->MenuCategories(), QStringLiteral("Depense ordinaire"));
        p->MenuTypes()->setCurrentIndex(1);
        tape(p->EditDebit(), QStringLiteral("12,50"));
        tape(p->EditCredit(), QStringLiteral("97.83"));
        QTest::mouseClick(p->ButLibNew(), Qt::LeftButton);
        QTest::mouseClick(p->ButtonOK(), Qt::LeftButton);
        QCOMPARE(Interaction::erreursAffichees(), QStringList());
        QCOMPARE(gNbLibelles, n + 1);
        const QStringList champs = gLibelles.at(n).split(QLatin1Char('\t'));
        QCOMPARE(champs.value(0), QStringLiteral("Cinema"));
        QCOMPARE(champs.mid(3), QStringList({"12.50", "97.83"}));
    }

    // A stored monthly amount written with a comma, the yearly one typed
    // beside it: "Validation Modif.", OK, then "Sauvegarder".
    void budgetValideEtEnregistre()
    {
        Fenetre1 *w = seuleFenetre();
        QVERIFY(w);
        Compte *c = w->compte();
        for (const char *categorie : {"Maison", "Voiture"}) {
            const qsizetype k = gCategories.indexOf(QLatin1String(categorie));
            QVERIFY2(k >= 0 && k < gNbCategories, categorie);
        }
        c->ListeBudget = QStringList{QStringLiteral("Maison\t250,50\t "), QStringLiteral("Voiture\t1,234\t ")};
        c->NbBudget = 2;

        QVERIFY(Menu::choisit("CalculBudget", w));
        WBudget *b = WBudget::existante();
        QVERIFY(b && b->isVisible());
        QTableView *liste = b->findChild<QTableView *>(QStringLiteral("ListCategories"));
        QVERIFY(liste);
        // The list shows each amount as it is read, in the locale's marks
        // (as every other amount), whatever marks it is stored with.
        const Lieu *lieu = lieuEnVigueur();
        QVERIFY(lieu);
        const auto montre = [&](const QString &categorie, int col) {
            const QList<QStandardItem *> trouves = b->lignes()->findItems(categorie);
            return trouves.isEmpty() ? QStringLiteral("(absent)")
                                     : texteMontre(liste, b->lignes()->index(trouves.first()->row(), col));
        };
        const auto affiche = [lieu](const char *texte) {
            return QString::fromUtf8(texte).replace(u',', QChar(lieu->decimale)).replace(u' ', QChar(lieu->groupe));
        };
        QCOMPARE(montre(QStringLiteral("Maison"), 1), affiche("250,50"));
        QCOMPARE(montre(QStringLiteral("Voiture"), 1), affiche("1,23"));
        QCOMPARE(montre(QStringLiteral("Voiture"), 2), QString());
        for (const auto &[categorie, annuel] :
             {std::pair{QStringLiteral("Maison"), QStringLiteral("1200,5")},
              std::pair{QStringLiteral("Voiture"), QStringLiteral("99.9")}}) {
            const QList<QStandardItem *> trouves = b->lignes()->findItems(categorie);
            QVERIFY(!trouves.isEmpty());
            const QRect r = liste->visualRect(b->lignes()->indexFromItem(trouves.first()));
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
            QCOMPARE(b->efCategorie()->text(), categorie);
            tape(b->efAnnuel(), annuel);
            QTest::mouseClick(b->ButBudgetModif(), Qt::LeftButton);
        }
        QCOMPARE(montre(QStringLiteral("Maison"), 2), affiche("1 200,50"));
        QCOMPARE(montre(QStringLiteral("Voiture"), 2), affiche("99,90"));
        // The stored texts themselves are left as they were.
        QCOMPARE(b->lignes()->item(b->lignes()->findItems(QStringLiteral("Voiture")).first()->row(), 1)->text(),
                 QStringLiteral("1,234"));
        QTest::mouseClick(b->PushButton1(), Qt::LeftButton);
        QVERIFY(!b->isVisible());

        Interaction::pousseReponse(chemin(QStringLiteral("compte.tra")));
        QVERIFY(Menu::choisit("FileSave", w));
        Stockage::attendsEcritures();
        QVERIFY(!c->bmodif);
        // "1,234" was stored where the comma is the decimal mark: 1,23.
        m_budget = {{QStringLiteral("Maison"), {25050, 120050}}, {QStringLiteral("Voiture"), {123, 9990}}};
        QCOMPARE(budget(c), m_budget);
    }

    // Read back, the account holds the same figures.
    void relu()
    {
        Fenetre1 *w = seuleFenetre();
        QVERIFY(w);
        w->compte()->bmodif = false;
        QVERIFY(Menu::choisit("FileFermer", w));
        QTRY_VERIFY(Capplication::fenetresCompte().isEmpty());
        Interaction::pousseReponse(chemin(QStringLiteral("compte.tra")));
        QVERIFY(Menu::choisit("FileOuvrir", App()->fenetreMenu()));
        w = seuleFenetre();
        QVERIFY(w);
        QCOMPARE(w->compte()->soldeInitCentimes(), qint64(152035));
        QCOMPARE(montants(w->compte()), m_operations);
        QCOMPARE(budget(w->compte()), m_budget);
    }

    // Texts whose reading is the locale's: with both marks, the point or
    // comma before the last digits is the decimal mark and the other one
    // groups, where the locale groups with it, and the text is refused
    // where that other mark is the locale's own decimal mark; before three
    // digits, each locale keeps its own reading. Typed in the entry window,
    // then OK.
    void saisieSelonLeLieu_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<qint64>("siVirgule"); // cents where the comma is the decimal mark, -1: refused
        QTest::addColumn<qint64>("siPoint");   // where the point is
        QTest::newRow("1,234.56") << "1,234.56" << qint64(-1) << qint64(123456);
        QTest::newRow("1.234,56") << "1.234,56" << qint64(123456) << qint64(-1);
        QTest::newRow("12,3,4") << "12,3,4" << qint64(-1) << qint64(12340);
        QTest::newRow("1,234") << "1,234" << qint64(123) << qint64(123400);
        QTest::newRow("1.234") << "1.234" << qint64(123400) << qint64(123);
    }
    void saisieSelonLeLieu()
    {
        QFETCH(QString, texte);
        QFETCH(qint64, siVirgule);
        QFETCH(qint64, siPoint);
        const qint64 attendu = MarqueDecimale() == u',' ? siVirgule : siPoint;
        Fenetre1 *w = seuleFenetre();
        QVERIFY(w);
        const Compte *c = w->compte();
        QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
        wSaisie *s = w->myWsaisie;
        QVERIFY(s);
        QTRY_VERIFY(s->isVisible());
        const int avant = c->ListOperation.nbLignes();
        tape(s->FieldJour(), QStringLiteral("11"));
        tape(s->FieldMois(), QStringLiteral("3"));
        tape(s->FieldAnnee(), QStringLiteral("2026"));
        choisit(s->MenuType(), QStringLiteral("Carte"));
        s->FieldLibelle()->setFocus(Qt::TabFocusReason);
        s->FieldLibelle()->lineEdit()->selectAll();
        const QString libelle = QStringLiteral("Lieu ") + QString::fromLatin1(QTest::currentDataTag());
        QTest::keyClicks(s->FieldLibelle()->lineEdit(), libelle);
        choisit(s->MenuCategorie(), QStringLiteral("Depense ordinaire"));
        tape(s->FieldDebit(), texte);
        tape(s->FieldCredit(), QString());
        QTest::mouseClick(s->BouttonOK(), Qt::LeftButton);
        if (attendu < 0) {
            QCOMPARE(Interaction::erreursAffichees(), QStringList{Erreurs::erreur10()});
            QCOMPARE(c->ListOperation.nbLignes(), avant);
            s->close();
            return;
        }
        QCOMPARE(Interaction::erreursAffichees(), QStringList());
        QCOMPARE(c->ListOperation.nbLignes(), avant + 1);
        bool trouve = false;
        for (int r = 0; r < c->ListOperation.nbLignes(); ++r)
            if (c->ListOperation.cellule(r, 3) == libelle) {
                QCOMPARE(c->ListOperation.debitCentimes(r), attendu);
                trouve = true;
            }
        QVERIFY(trouve);
        s->close();
    }

    // Blanks inside an amount, wherever they stand, change nothing: the
    // same cents in every locale, typed in the entry window then OK, and
    // imported from a tab-separated and a comma-separated file.
    void blancsDansLesMontants_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<qint64>("centimes");
        QTest::newRow("12, 50") << "12, 50" << qint64(1250);
        QTest::newRow("12 .5") << "12 .5" << qint64(1250);
        QTest::newRow(" -12,50") << " -12,50" << qint64(-1250);
        QTest::newRow("- 12,50") << "- 12,50" << qint64(-1250);
        QTest::newRow("1 234 ,56") << "1 234 ,56" << qint64(123456);
        QTest::newRow("insecables") << QString::fromUtf16(u"\u00A0-\u202F1\u00A0234,\u202F5") << qint64(-123450);
    }
    void blancsDansLesMontants()
    {
        QFETCH(QString, texte);
        QFETCH(qint64, centimes);
        Fenetre1 *w = seuleFenetre();
        QVERIFY(w);
        const Compte *c = w->compte();
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QString base = QStringLiteral("Blancs ") + tag;

        QTest::mouseClick(w->Boutonsaisie(), Qt::LeftButton);
        wSaisie *s = w->myWsaisie;
        QVERIFY(s);
        QTRY_VERIFY(s->isVisible());
        saisit(s, base + QStringLiteral(" saisi"), texte, QString());
        s->close();

        importe(w, QStringLiteral("blancs.txt"),
                (" \t12\t03\t2026\tCarte\t" + base + " txt\tCourses\t" + texte + "\t\t\t\n").toUtf8());
        importe(w, QStringLiteral("blancs.csv"),
                ("\" \",\"12\",\"03\",\"2026\",\"Carte\",\"" + base + " csv\",\"Courses\",\"" + texte
                 + "\",\"\",\"\",\n")
                    .toUtf8());
        for (const char *voie : {" saisi", " txt", " csv"}) {
            int trouves = 0;
            for (int r = 0; r < c->ListOperation.nbLignes(); ++r)
                if (c->ListOperation.cellule(r, 3) == base + QLatin1String(voie)) {
                    QVERIFY2(c->ListOperation.debitCentimes(r) == centimes,
                             qPrintable(QStringLiteral("%1%2: %3").arg(tag, QLatin1String(voie))
                                            .arg(c->ListOperation.debitCentimes(r))));
                    ++trouves;
                }
            QVERIFY2(trouves == 1, voie);
        }
    }
};

int main(int argc, char **argv)
{
    // Settings go to a folder of the test's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    InitialiseReglages();
    Capplication app(argc, argv);
    TestMontantsLocales t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_montantslocales.moc"
