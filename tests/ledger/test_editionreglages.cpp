/*
 * Qt Test cases for the EditionReglages helpers, which turn stored settings into the settings
 * dialog's editable form and write that form back. Each slot feeds table rows to one free
 * function, or drives lit() and then ecrit() on the global g* settings. init resets those globals
 * with InitialiseReglages before each test. Tests that depend on the locale set the default
 * QLocale first, because cell text is formatted in it, and cleanup returns the default to the C
 * locale.
 */
#include <QtTest>

#include "editionreglages.h"
#include "reglages.h"

using namespace EditionReglages;

namespace {
const QChar kEspaceFine(0x202F); // Qt's French grouping mark

// Gives French/France for "fr" and English/US for any other name; the rows only use "fr" and "en".
QLocale localeDe(const QString &nom)
{
    return nom == QLatin1String("fr") ? QLocale(QLocale::French, QLocale::France)
                                      : QLocale(QLocale::English, QLocale::UnitedStates);
}
}

class TestEditionReglages : public QObject
{
    Q_OBJECT
private slots:
    void init() { InitialiseReglages(); }
    // Without this, a French default set by one test would change how amounts are formatted in the
    // tests that follow.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The rows show that the lookup ignores case but not spaces, and that "---", empty and unknown
    // names all give rank 0.
    void rangsDesSons_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("rang");
        QTest::newRow("exact") << "Basso" << 1;
        QTest::newRow("case ignored") << "tINK" << 14;
        QTest::newRow("silence") << "---" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("unknown") << "Gong" << 0;
        QTest::newRow("spaces not trimmed") << " Pop" << 0;
    }
    void rangsDesSons()
    {
        QFETCH(QString, nom);
        QFETCH(int, rang);
        // The list holds 15 sounds, so ranks run from 0 to 14; "tINK" gets the last one, 14.
        QCOMPARE(rangsSons().size(), 15);
        QCOMPARE(rangSon(nom), rang);
    }

    // A stored list position goes to the displayed choice and back. Stored 5 and -1 come back as
    // 0; 10, 999 and 5000 come back as INT_MAX; 100, 1000 and INT_MAX are unchanged.
    void positionDeLaListe_data()
    {
        QTest::addColumn<int>("stockee");
        QTest::addColumn<int>("reecrite");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("5") << 5 << 0;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("10") << 10 << 2147483647;
        QTest::newRow("999") << 999 << 2147483647;
        QTest::newRow("5000") << 5000 << 2147483647;
        QTest::newRow("100") << 100 << 100;
        QTest::newRow("1000") << 1000 << 1000;
        QTest::newRow("end") << 2147483647 << 2147483647;
    }
    void positionDeLaListe()
    {
        QFETCH(int, stockee);
        QFETCH(int, reecrite);
        QCOMPARE(valeurPosition(positionAffichee(stockee)), reecrite);
    }

    // "Cheque" in any case can be neither deleted nor edited, and "Virt. Auto" in any case can be
    // edited but not deleted. Apart from case the match is exact, so "Cheque " with a trailing
    // space is ordinary.
    void naturesProtegees_data()
    {
        QTest::addColumn<QString>("nature");
        QTest::addColumn<bool>("nonSupprimable");
        QTest::addColumn<bool>("nonModifiable");
        QTest::newRow("cheque") << "Cheque" << true << true;
        QTest::newRow("CHEQUE") << "CHEQUE" << true << true;
        QTest::newRow("transfer") << "Virt. Auto" << true << false;
        QTest::newRow("transfer lower") << "virt. auto" << true << false;
        QTest::newRow("card") << "Carte" << false << false;
        QTest::newRow("cheque and space") << "Cheque " << false << false;
    }
    void naturesProtegees()
    {
        QFETCH(QString, nature);
        QFETCH(bool, nonSupprimable);
        QFETCH(bool, nonModifiable);
        QCOMPARE(natureNonSupprimable(nature), nonSupprimable);
        QCOMPARE(natureNonModifiable(nature), nonModifiable);
    }

    void supprimeDesNatures()
    {
        const QStringList natures{"Cheque", "Carte", "Virement", "Virt. Auto", "Carte"};
        // Index 0 ("Cheque") is refused and reported in refusees, while indices 1 and 2 are
        // removed, so the kept list is Cheque plus the untouched entries 3 and 4.
        Suppression s = supprimeNatures(natures, {0, 1, 2});
        QCOMPARE(s.gardees, QStringList({"Cheque", "Virt. Auto", "Carte"}));
        QCOMPARE(s.refusees, QList<int>({0}));
        // Index 4 is removed while the equal "Carte" at index 1 stays, which shows that deletion
        // goes by index and not by name.
        s = supprimeNatures(natures, {3, 4});
        QCOMPARE(s.gardees, QStringList({"Cheque", "Carte", "Virement", "Virt. Auto"}));
        QCOMPARE(s.refusees, QList<int>({3}));
        // A renamed automatic transfer is an ordinary nature.
        s = supprimeNatures({"Virt. Auto 2"}, {0});
        QVERIFY(s.gardees.isEmpty() && s.refusees.isEmpty());
    }

    // A stored template shown in the list and written back by OK.
    void modeleAllerRetour_data()
    {
        // A template is stored as label, category, nature, debit and credit separated by tabs.
        // cellulesModele gives five cells, with amounts in the default locale to two decimals and
        // a single space for a zero or missing amount. entreeModele writes the cells back with a
        // point and no grouping.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stocke");
        QTest::addColumn<QStringList>("cellules");
        QTest::addColumn<QString>("reecrit");
        for (const char *loc : {"fr", "en"}) {
            const bool fr = QByteArray(loc) == "fr";
            const QString l = QString::fromLatin1(loc);
            QTest::addRow("%s example", loc)
                << l << "Retrait personnel\tArgent liquide\tCarte\t60.00\t "
                << QStringList{"Retrait personnel", "Argent liquide", "Carte", fr ? "60,00" : "60.00", " "}
                << "Retrait personnel\tArgent liquide\tCarte\t60.00\t ";
            // A stored debit of 0.00 and a missing credit both become " ", and they are written
            // back as " ".
            QTest::addRow("%s zero debit", loc)
                << l << "Loyer\tLogement\tVirement\t0.00\t"
                << QStringList{"Loyer", "Logement", "Virement", " ", " "} << "Loyer\tLogement\tVirement\t \t ";
            // With no tab the whole text is the label, category and nature stay empty, and both
            // amounts are blank.
            QTest::addRow("%s no tab", loc)
                << l << "Loyer" << QStringList{"Loyer", "", "", " ", " "} << "Loyer\t\t\t \t ";
            QTest::addRow("%s one decimal", loc)
                << l << "A\tB\tC\t12.5\t " << QStringList{"A", "B", "C", fr ? "12,50" : "12.50", " "}
                << "A\tB\tC\t12.50\t ";
            // A comma stored as "7,25" is read in both locales and rewritten as "7.25".
            QTest::addRow("%s comma stored", loc)
                << l << "A\tB\tC\t \t7,25" << QStringList{"A", "B", "C", " ", fr ? "7,25" : "7.25"}
                << "A\tB\tC\t \t7.25";
            // In French 1234.5 is grouped with the narrow no-break space, and it is written back
            // ungrouped as "1234.50".
            QTest::addRow("%s thousands", loc)
                << l << "A\t\t\t1234.5\t-3"
                << QStringList{"A", "", "",
                               fr ? QString("1") + kEspaceFine + QString("234,50") : QString("1,234.50"),
                               fr ? "-3,00" : "-3.00"}
                << "A\t\t\t1234.50\t-3.00";
        }
    }
    void modeleAllerRetour()
    {
        QFETCH(QString, locale);
        QFETCH(QString, stocke);
        QFETCH(QStringList, cellules);
        QFETCH(QString, reecrit);
        QLocale::setDefault(localeDe(locale));
        QCOMPARE(cellulesModele(stocke), cellules);
        QCOMPARE(entreeModele(cellules), reecrit);
    }

    // The amount typed for a template, as its cell takes it, and as OK stores it.
    void montantSaisi_data()
    {
        // montantModele returns the text the cell keeps and sets the refusal flag. Both locales
        // accept grouping, French also accepts a point before the cents, and the tab in "12\t5" is
        // dropped to give 125.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<QString>("cellule");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("stocke");
        QTest::newRow("fr comma") << "fr" << "12,5" << "12,5" << false << "12.50";
        QTest::newRow("fr point before cents") << "fr" << "12.50" << "12,50" << false << "12.50";
        QTest::newRow("fr grouped") << "fr" << "1 234,5" << "1234,5" << false << "1234.50";
        QTest::newRow("fr negative") << "fr" << "-8" << "-8" << false << "-8.00";
        QTest::newRow("en point") << "en" << "12.5" << "12.5" << false << "12.50";
        QTest::newRow("en grouped") << "en" << "1,234.56" << "1234.56" << false << "1234.56";
        QTest::newRow("zero") << "fr" << "0" << " " << false << " ";
        QTest::newRow("empty") << "fr" << "" << " " << false << " ";
        QTest::newRow("one space") << "fr" << " " << " " << false << " ";
        // Letters alone are refused and leave a blank cell. "12abc" and "1,2,3" are refused but
        // keep their text, and OK then stores only the leading number, 12.00 and 1.20.
        QTest::newRow("letters") << "fr" << "abc" << " " << true << " ";
        QTest::newRow("letters after a number") << "fr" << "12abc" << "12abc" << true << "12.00";
        QTest::newRow("two marks") << "fr" << "1,2,3" << "1,2,3" << true << "1.20";
        QTest::newRow("tab pasted") << "fr" << "12\t5" << "125" << false << "125.00";
    }
    void montantSaisi()
    {
        QFETCH(QString, locale);
        QFETCH(QString, saisi);
        QFETCH(QString, cellule);
        QFETCH(bool, refuse);
        QFETCH(QString, stocke);
        QLocale::setDefault(localeDe(locale));
        // r starts as the opposite of the expected value, so the comparison below proves that
        // montantModele writes the flag in both cases.
        bool r = !refuse;
        QCOMPARE(montantModele(saisi, &r), cellule);
        QCOMPARE(r, refuse);
        QCOMPARE(entreeModele({"L", "", "", cellule, " "}), QString("L\t\t\t%1\t ").arg(stocke));
    }

    void textesDeListe()
    {
        // Tab, carriage return and line feed each become one space.
        QCOMPARE(texteDeListe(QStringLiteral("a\tb\rc\nd")), QStringLiteral("a b c d"));
        // Cells that reach OK with a tab cannot shift the fields of a template.
        QCOMPARE(entreeModele({"Lib\telle", "Cat\ne", "Nat\r", " ", " "}),
                 QStringLiteral("Lib elle\tCat e\tNat \t \t "));
    }

    // Opening then OK at once: only the normalisations change anything.
    void ouvertureEtOk()
    {
        QLocale::setDefault(localeDe("fr"));
        // The gNb* counts limit how much of each list lit reads: "ignoree" and "plein" lie beyond
        // their counts and are dropped.
        gNatures = QStringList{"Cheque", "Carte", "ignoree"};
        gNbNatures = 2;
        gCategories = QStringList{"Loyer"};
        gNbCategories = 4; // more than the list holds: only what exists is read
        gLibelles = QStringList{"Essence\tVoiture\tCarte\t45,5\t0", "plein"};
        gNbLibelles = 1;
        // Seven sound entries are stored but lit returns six ranks. ecrit leaves the seventh, the
        // file path, as it is.
        gSons = QStringList{"basso", "", "Gong", "---", "Tink", "TINK", "/home/u/intro.mp3"};
        gPositionListe = 5;
        gLignesVerticales = true;
        gSauvegardeAuto = true;
        gCouleurDebit = 0x123456;
        gPrefsTop = 300;

        const Edition e = lit();
        QCOMPARE(e.natures, QStringList({"Cheque", "Carte"}));
        QCOMPARE(e.categories, QStringList({"Loyer"}));
        QCOMPARE(e.libelles.size(), 1);
        QCOMPARE(e.libelles.first(), QStringList({"Essence", "Voiture", "Carte", "45,50", " "}));
        // "basso" gives 1, "" and "Gong" and "---" give 0, and both "Tink" and "TINK" give 14.
        QCOMPARE(e.sons, QList<int>({1, 0, 0, 0, 14, 14}));
        // The stored position 5 is shown as Position::Debut and written back as 0.
        QCOMPARE(e.position, Position::Debut);
        QVERIFY(e.lignesVerticales && e.sauvegardeAuto && !e.lignesHorizontales);

        ecrit(e);
        QCOMPARE(gNatures, QStringList({"Cheque", "Carte"}));
        QCOMPARE(gNbNatures, 2);
        QCOMPARE(gCategories, QStringList({"Loyer"}));
        // ecrit sets each count from the list it writes, so the 4 stored here becomes 1.
        QCOMPARE(gNbCategories, 1);
        QCOMPARE(gLibelles, QStringList({"Essence\tVoiture\tCarte\t45.50\t "}));
        QCOMPARE(gNbLibelles, 1);
        // Each rank is written back as its canonical name, and rank 0 is written as "---".
        QCOMPARE(gSons, QStringList({"Basso", "---", "---", "---", "Tink", "Tink", "/home/u/intro.mp3"}));
        QCOMPARE(gPositionListe, 0);
        QVERIFY(gLignesVerticales && gSauvegardeAuto && !gLignesHorizontales);
        // Not OK's to write.
        QCOMPARE(gCouleurDebit, 0x123456u);
        QCOMPARE(gPrefsTop, 300);
    }

    void listesVidees()
    {
        Edition e = lit();
        e.categories.clear();
        e.libelles.clear();
        ecrit(e);
        // Emptied lists are written with count 0, and the seven sound entries are kept.
        QCOMPARE(gNbCategories, 0);
        QVERIFY(gCategories.isEmpty());
        QCOMPARE(gNbLibelles, 0);
        QCOMPARE(gSons.size(), 7);
    }

    void cadreALOuverture_data()
    {
        // Rows show the height raised to at least 440 (349 becomes 440) and a frame moved inside
        // the screen area. For example, "off the right" gets left 1280-690=590 and "below" gets
        // top 30+770-442=358.
        QTest::addColumn<QRect>("stocke");
        QTest::addColumn<QRect>("zone");
        QTest::addColumn<QRect>("ouvert");
        const QRect ecran(0, 30, 1280, 770);
        QTest::newRow("inside") << QRect(20, 50, 690, 442) << ecran << QRect(20, 50, 690, 442);
        QTest::newRow("too low height") << QRect(20, 50, 679, 349) << ecran << QRect(20, 50, 679, 440);
        QTest::newRow("off the right") << QRect(1000, 50, 690, 442) << ecran << QRect(590, 50, 690, 442);
        QTest::newRow("above and left") << QRect(-400, -20, 690, 442) << ecran << QRect(0, 30, 690, 442);
        QTest::newRow("below") << QRect(100, 5000, 690, 442) << ecran << QRect(100, 358, 690, 442);
        // A frame taller than the area is pinned to the area's top at y 30, and its height is
        // kept.
        QTest::newRow("taller than the screen") << QRect(100, 100, 690, 2000) << ecran
                                                << QRect(100, 30, 690, 2000);
        // With a null area the stored frame is returned unchanged.
        QTest::newRow("no screen known") << QRect(-400, -20, 690, 442) << QRect() << QRect(-400, -20, 690, 442);
    }
    void cadreALOuverture()
    {
        QFETCH(QRect, stocke);
        QFETCH(QRect, zone);
        QFETCH(QRect, ouvert);
        // The top is passed before the left, in the order cadreOuverture takes them, and 440 is
        // the smallest height allowed.
        QCOMPARE(cadreOuverture(stocke.top(), stocke.left(), stocke.width(), stocke.height(), 440, zone),
                 ouvert);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The included moc file holds the meta-object
// code that this Q_OBJECT class needs because it is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestEditionReglages)
#include "test_editionreglages.moc"
