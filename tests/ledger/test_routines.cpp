/*
 * Tests the free functions of routines.h that read, check and format amounts, dates and texts.
 * init sets the French locale before every slot, and some slots switch to en_US, de_DE or C
 * partway through. VerifieMontant cleans a typed text in place and says whether it is an amount.
 * ConvertitMontantCentimes and CDblMontantCentimes read text into whole cents, with
 * CDblMontantCentimes following the current locale. The Format and Affiche functions turn numbers
 * or stored texts back into display, storage ("1234.50") or locale forms.
 */
#include <QtTest>

#include <limits>

#include "routines.h"

// Amount and date texts under a comma locale and a point locale. Expected
// texts are written with "G" for the locale's grouping mark and "D" for its
// decimal mark, so one table serves both locales where the rule is the same.
constexpr qint64 kRefus = std::numeric_limits<qint64>::min();

class TestRoutines : public QObject
{
    Q_OBJECT

    static QString marques(QString t)
    {
        // Under a locale that omits grouping, MarqueGroupement is empty and each G is simply
        // removed.
        t.replace(QLatin1Char('G'), MarqueGroupement());
        t.replace(QLatin1Char('D'), MarqueDecimale());
        return t;
    }

private slots:
    // The default locale is process-wide and several slots change it partway through, so it is
    // reset before each slot.
    void init() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void marquesDesLocales()
    {
        QCOMPARE(MarqueDecimale(), QLatin1Char(','));
        // Only the presence of a French grouping mark is checked; its exact character is not
        // pinned here.
        QVERIFY(!MarqueGroupement().isEmpty());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(MarqueDecimale(), QLatin1Char('.'));
        QCOMPARE(MarqueGroupement(), QStringLiteral(","));
        QLocale fr(QLocale::French, QLocale::France);
        // With OmitGroupSeparator set, MarqueGroupement is empty: it follows the locale's number
        // options, not just its language.
        fr.setNumberOptions(QLocale::OmitGroupSeparator);
        QLocale::setDefault(fr);
        QCOMPARE(MarqueGroupement(), QString());
    }

    void convertitMontant_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<double>("valeur");
        // ConvertitMontant gives the same value under both locales. When both marks appear, the
        // last one is the decimal mark, and a lone point or comma is decimal too ("1.234" gives
        // 1.234). A minus after the digits is ignored, a doubled minus counts once, letters are
        // skipped, and a text without digits gives 0.
        QTest::newRow("virgule-point") << "1.234,56" << 1234.56;
        QTest::newRow("point-virgule") << "1,234.56" << 1234.56;
        QTest::newRow("12,50") << "12,50" << 12.5;
        QTest::newRow("12.50") << "12.50" << 12.5;
        QTest::newRow("1.234") << "1.234" << 1.234;
        QTest::newRow("moins") << "-12,5" << -12.5;
        QTest::newRow("moins espace") << "- 12" << -12.0;
        QTest::newRow("moins apres") << "12-" << 12.0;
        QTest::newRow("deux moins") << "--12" << -12.0;
        QTest::newRow("devise") << "12 EUR" << 12.0;
        QTest::newRow("vide") << "" << 0.0;
        QTest::newRow("sans chiffre") << "abc" << 0.0;
        QTest::newRow("espace fine") << QString::fromUtf8("1\u202F234,50") << 1234.5;
    }
    void convertitMontant()
    {
        QFETCH(QString, texte);
        QFETCH(double, valeur);
        for (auto l : {QLocale::French, QLocale::English}) {
            QLocale::setDefault(QLocale(l, l == QLocale::French ? QLocale::France : QLocale::UnitedStates));
            QCOMPARE(ConvertitMontant(texte), valeur);
            QCOMPARE(ValMontant(texte), valeur);
            // Cents are the value times 100, rounded: 1234.56 gives 123456.
            QCOMPARE(ConvertitMontantCentimes(texte), qint64(std::llround(valeur * 100)));
        }
    }

    void verifieMontantFr_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("accepte");
        QTest::addColumn<QString>("resultat");
        // Blanks of each kind act as grouping and are removed. On refusal the text is left exactly
        // as typed, so resultat equals texte in those rows.
        QTest::newRow("espace") << "1 234,56" << true << "1234,56";
        QTest::newRow("insecable") << QString::fromUtf8("1\u00A0234,56") << true << "1234,56";
        QTest::newRow("fine") << QString::fromUtf8("1\u202F234,56") << true << "1234,56";
        QTest::newRow("point groupe") << "1.234,56" << true << "1234,56";
        // The keypad's point before the cents is the decimal mark; before
        // three digits it separates thousands.
        QTest::newRow("point decimal") << "12.50" << true << "12,50";
        QTest::newRow("point decimal un chiffre") << "-12.5" << true << "-12,5";
        // Blanks around the text do not hide the point before the cents.
        QTest::newRow("point decimal blanc apres") << "12.50 " << true << "12,50";
        QTest::newRow("point decimal blanc avant") << " 12.50" << true << "12,50";
        QTest::newRow("point decimal insecables") << QString::fromUtf8("\u00A012.5\u202F") << true << "12,5";
        QTest::newRow("point mille blanc apres") << "1.234 " << true << "1234";
        QTest::newRow("point mille") << "1.234" << true << "1234";
        // The first point stands before three digits and groups; the last stands before two and is
        // decimal, giving 1234,50.
        QTest::newRow("points mille et decimal") << "1.234.50" << true << "1234,50";
        QTest::newRow("point puis lettre") << "12.5a" << false << "12.5a";
        QTest::newRow("deux virgules") << "12,3,4" << false << "12,3,4";
        QTest::newRow("moins") << "-12" << true << "-12";
        QTest::newRow("plus") << "+12" << true << "+12";
        // VerifieMontant refuses a trailing sign, whereas ConvertitMontant just ignores it.
        QTest::newRow("moins apres") << "12-" << false << "12-";
        // A blank before the sign is dropped as any other.
        QTest::newRow("signe apres espace") << " -12" << true << "-12";
        QTest::newRow("lettres") << "12 EUR" << false << "12 EUR";
        QTest::newRow("vide") << "" << true << "";
        // Blanks alone are accepted and cleaned to an empty text.
        QTest::newRow("blancs") << "   " << true << "";
    }
    void verifieMontantFr()
    {
        QFETCH(QString, texte);
        QFETCH(bool, accepte);
        QFETCH(QString, resultat);
        QString s = texte;
        QCOMPARE(VerifieMontant(s), accepte);
        QCOMPARE(s, resultat);
    }

    void verifieMontantEn_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("accepte");
        QTest::addColumn<QString>("resultat");
        QTest::newRow("groupe") << "1,234.56" << true << "1234.56";
        // Under en_US the comma is decimal before two digits ("12,50" gives 12.50) but groups
        // before three ("1,250" gives 1250).
        QTest::newRow("virgule decimale") << "12,50" << true << "12.50";
        QTest::newRow("virgule groupe") << "1,250" << true << "1250";
        // The locale's own decimal mark appearing twice is refused, as "12,3,4" is under French.
        QTest::newRow("deux points") << "1.2.3" << false << "1.2.3";
        QTest::newRow("moins") << "-0.5" << true << "-0.5";
    }
    void verifieMontantEn()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QFETCH(QString, texte);
        QFETCH(bool, accepte);
        QFETCH(QString, resultat);
        QString s = texte;
        QCOMPARE(VerifieMontant(s), accepte);
        QCOMPARE(s, resultat);
    }

    // One table, four locales: a point or a comma before the last one or two
    // digits is the decimal mark everywhere; before three digits, or where
    // the locale's own mark stands twice, each locale reads as it always
    // did. Cents once cleaned and read; kRefus where the check refuses.
    void verifieMontantLocales_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QList<qint64>>("centimes"); // fr_FR, en_US, de_DE, C
        const qint64 R = kRefus;
        QTest::newRow("97,83") << "97,83" << QList<qint64>{9783, 9783, 9783, 9783};
        QTest::newRow("97.83") << "97.83" << QList<qint64>{9783, 9783, 9783, 9783};
        QTest::newRow("97,8") << "97,8" << QList<qint64>{9780, 9780, 9780, 9780};
        QTest::newRow("1 234,56") << "1 234,56" << QList<qint64>{123456, 123456, 123456, 123456};
        QTest::newRow("1 234.56") << "1 234.56" << QList<qint64>{123456, 123456, 123456, 123456};
        // Mixed marks are accepted only in the order the locale uses: point then comma in fr_FR
        // and de_DE, comma then point in en_US and C.
        QTest::newRow("1.234,56") << "1.234,56" << QList<qint64>{123456, R, 123456, R};
        QTest::newRow("1,234.56") << "1,234.56" << QList<qint64>{R, 123456, R, 123456};
        // Before three digits, the comma stays decimal where it is the locale's decimal mark
        // (1.234, rounded to 123 cents) and groups elsewhere (1234, or 123400 cents).
        QTest::newRow("1,234") << "1,234" << QList<qint64>{123, 123400, 123, 123400};
        QTest::newRow("1.234") << "1.234" << QList<qint64>{123400, 123, 123400, 123};
        // Where the comma groups, the last one, standing before a single digit, is decimal and the
        // other groups: 123.4, or 12340 cents.
        QTest::newRow("12,3,4") << "12,3,4" << QList<qint64>{R, 12340, R, 12340};
        QTest::newRow("12.3.4") << "12.3.4" << QList<qint64>{12340, R, 12340, R};
        QTest::newRow("-12,5") << "-12,5" << QList<qint64>{-1250, -1250, -1250, -1250};
        QTest::newRow("-12.5") << "-12.5" << QList<qint64>{-1250, -1250, -1250, -1250};
        QTest::newRow("blancs autour") << QString::fromUtf16(u" \u00A097,83\u202F ")
                                       << QList<qint64>{9783, 9783, 9783, 9783};
        QTest::newRow("fine") << QString::fromUtf16(u"1\u202F234,56") << QList<qint64>{123456, 123456, 123456, 123456};
        // A text of blanks alone gives 0 cents in every locale.
        QTest::newRow("blancs") << "   " << QList<qint64>{0, 0, 0, 0};
        // A decimal mark with no digit after it, or none before it, still counts: "12," gives
        // 12.00 and ",5" gives 0.50.
        QTest::newRow("12,") << "12," << QList<qint64>{1200, 1200, 1200, 1200};
        QTest::newRow(",5") << ",5" << QList<qint64>{50, 50, 50, 50};
        // A trailing letter is refused in all four locales.
        QTest::newRow("12,5a") << "12,5a" << QList<qint64>{R, R, R, R};
        // Blanks inside, wherever they stand, change nothing.
        QTest::newRow("12, 50") << "12, 50" << QList<qint64>{1250, 1250, 1250, 1250};
        QTest::newRow("12 .5") << "12 .5" << QList<qint64>{1250, 1250, 1250, 1250};
        QTest::newRow(" -12,50") << " -12,50" << QList<qint64>{-1250, -1250, -1250, -1250};
        QTest::newRow("- 12,50") << "- 12,50" << QList<qint64>{-1250, -1250, -1250, -1250};
        QTest::newRow("1 234 ,56") << "1 234 ,56" << QList<qint64>{123456, 123456, 123456, 123456};
        QTest::newRow("insecables dedans") << QString::fromUtf16(u" - 1 234, 5")
                                           << QList<qint64>{-123450, -123450, -123450, -123450};
        QTest::newRow("tabulations") << "\t+12,\t50\t" << QList<qint64>{1250, 1250, 1250, 1250};
        // Once the blank is removed this reads exactly as "1,234" does.
        QTest::newRow("1 ,234") << "1 ,234" << QList<qint64>{123, 123400, 123, 123400};
    }
    void verifieMontantLocales()
    {
        QFETCH(QString, texte);
        QFETCH(QList<qint64>, centimes);
        // The C locale of a session groups with a comma, as en_US does.
        QLocale c(QLocale::C);
        // Clearing the number options lets this C locale group digits, which by default it does
        // not.
        c.setNumberOptions({});
        const QList<QLocale> locales{QLocale(QStringLiteral("fr_FR")), QLocale(QStringLiteral("en_US")),
                                     QLocale(QStringLiteral("de_DE")), c};
        for (qsizetype k = 0; k < locales.size(); ++k) {
            QLocale::setDefault(locales.at(k));
            QString s = texte;
            const bool accepte = VerifieMontant(s);
            // Mapping a refusal to kRefus lets a single comparison cover both whether the text was
            // accepted and the cents it reads to.
            const qint64 lu = accepte ? ConvertitMontantCentimes(s) : kRefus;
            // The message names the text, the locale and both values, so a failing row shows which
            // of the four locales disagreed.
            QVERIFY2(lu == centimes.at(k), qPrintable(QStringLiteral("%1 under %2: %3, not %4")
                                                       .arg(texte, locales.at(k).name())
                                                       .arg(lu).arg(centimes.at(k))));
            // The text cleaned holds at most the locale's mark: read by the
            // locale's rule, it gives the same cents.
            if (accepte)
                QCOMPARE(CDblMontantCentimes(s), lu);
        }
    }

    void formes_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("affichage");
        QTest::addColumn<QString>("stockage");
        QTest::addColumn<QString>("local");
        // FormatMontant displays with grouping, FormatStockage always uses a point and two
        // decimals without grouping, and FormatLocal uses the locale's decimal mark without
        // grouping.
        QTest::newRow("1234.5") << 1234.5 << "1G234D50" << "1234.50" << "1234D50";
        QTest::newRow("-0.5") << -0.5 << "-0D50" << "-0.50" << "-0D50";
        // Only an exact zero displays as empty; its storage and local forms still read 0.00.
        QTest::newRow("zero") << 0.0 << "" << "0.00" << "0D00";
        QTest::newRow("2.3") << 2.3 << "2D30" << "2.30" << "2D30";
        QTest::newRow("presque 2") << 1.9999999999999998 << "2D00" << "2.00" << "2D00";
        QTest::newRow("-12.5") << -12.5 << "-12D50" << "-12.50" << "-12D50";
        QTest::newRow("1234.567") << 1234.567 << "1G234D57" << "1234.57" << "1234D57";
        QTest::newRow("-1234.5") << -1234.5 << "-1G234D50" << "-1234.50" << "-1234D50";
        QTest::newRow("millions") << 1234567.891 << "1G234G567D89" << "1234567.89" << "1234567D89";
        QTest::newRow("presque zero") << 0.001 << "0D00" << "0.00" << "0D00";
        // A tiny negative amount rounds to zero cents and is shown without a minus sign.
        QTest::newRow("presque zero negatif") << -0.001 << "0D00" << "0.00" << "0D00";
        // A double holds 1.005 as slightly less than 1.005, yet every form gives 1.01.
        QTest::newRow("demi centime") << 1.005 << "1D01" << "1.01" << "1D01";
        QTest::newRow("cent mille") << 100000.0 << "100G000D00" << "100000.00" << "100000D00";
    }
    void formes()
    {
        QFETCH(double, x);
        QFETCH(QString, affichage);
        QFETCH(QString, stockage);
        QFETCH(QString, local);
        for (auto l : {QLocale::French, QLocale::English}) {
            QLocale::setDefault(QLocale(l, l == QLocale::French ? QLocale::France : QLocale::UnitedStates));
            QCOMPARE(FormatMontant(x), marques(affichage));
            QCOMPARE(FormatStockage(x), stockage);
            QCOMPARE(FormatLocal(x), marques(local));
            // CentimesDeDouble rounds to whole cents, and the cents formatters must agree with the
            // double ones.
            const qint64 c = CentimesDeDouble(x);
            QCOMPARE(FormatStockageCentimes(c), stockage);
            // The rows "zero" and "presque zero" both give 0 cents but display differently (empty
            // versus 0,00), so the cents display is compared only for non-zero cents.
            if (c != 0)
                QCOMPARE(FormatMontantCentimes(c), marques(affichage));
        }
    }

    void lectureLocale_data()
    {
        QTest::addColumn<QString>("texteFr");
        QTest::addColumn<QString>("texteEn");
        QTest::addColumn<qint64>("centimes");
        QTest::newRow("affichage") << QString::fromUtf8("1\u202F234,50") << "1,234.50" << qint64(123450);
        QTest::newRow("espace ordinaire") << "1 234,50" << "1,234.50" << qint64(123450);
        QTest::newRow("moins") << "-0,50" << "-0.50" << qint64(-50);
        QTest::newRow("plus") << "+12" << "+12" << qint64(1200);
        QTest::newRow("vide") << "" << "" << qint64(0);
        QTest::newRow("signe seul") << "-" << "-" << qint64(0);
        // Both readers round a third decimal half away from zero: 1.235 gives 124 cents and -1.235
        // gives -124. Empty text and a lone sign give 0.
        QTest::newRow("trois decimales") << "1,235" << "1.235" << qint64(124);
        QTest::newRow("negatif arrondi") << "-1,235" << "-1.235" << qint64(-124);
    }
    void lectureLocale()
    {
        QFETCH(QString, texteFr);
        QFETCH(QString, texteEn);
        QFETCH(qint64, centimes);
        QCOMPARE(CDblMontantCentimes(texteFr), centimes);
        // Reading as a double, multiplying by 100 and rounding must give the same cents as the
        // cents reader.
        QCOMPARE(qint64(std::llround(CDblMontant(texteFr) * 100)), centimes);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(CDblMontantCentimes(texteEn), centimes);
        QCOMPARE(qint64(std::llround(CDblMontant(texteEn) * 100)), centimes);
    }

    void familleTexteVersTexte()
    {
        QCOMPARE(MontantStockage(QString::fromUtf8("1\u202F234,50")), QStringLiteral("1234.50"));
        // MontantStockage turns a display text into storage form, and empty text gives "0.00".
        // AfficheMontantStocke reads the point form, AfficheMontantLu the comma form, and zero
        // displays as empty.
        QCOMPARE(MontantStockage(QString()), QStringLiteral("0.00"));
        QCOMPARE(AfficheMontantStocke(QStringLiteral("1234.50")), marques("1G234D50"));
        QCOMPARE(AfficheMontantLu(QStringLiteral("1234,50")), marques("1G234D50"));
        QCOMPARE(AfficheMontantStocke(QStringLiteral("0.00")), QString());
        QCOMPARE(AfficheMontantSaisi(QStringLiteral("1234,5")), marques("1G234D50"));
        QCOMPARE(AfficheMontantSaisi(QStringLiteral("0")), QString());
        // Whole cents all the way: no digit lost past fifteen.
        QCOMPARE(AfficheMontantSaisi(QStringLiteral("1234567890123456,78")),
                 marques("1G234G567G890G123G456D78"));
        QCOMPARE(AfficheMontantStocke(QStringLiteral("-1234567890123456.78")),
                 marques("-1G234G567G890G123G456D78"));
        QCOMPARE(MontantLocal(QStringLiteral("1234567890123456.78")), QStringLiteral("1234567890123456,78"));
        QCOMPARE(MontantLocal(QStringLiteral("-12.5")), QStringLiteral("-12,50"));
        // MontantLocal and MontantLocal2 turn the point form into the locale's mark and pad to two
        // decimals: "-12.5" gives "-12,50".
        QCOMPARE(MontantLocal2(QStringLiteral("100.00")), QStringLiteral("100,00"));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Under en_US, MontantLocal also accepts a comma text and gives the point form.
        QCOMPARE(MontantLocal(QStringLiteral("-12,5")), QStringLiteral("-12.50"));
        QCOMPARE(AfficheMontantSaisi(QStringLiteral("1234.5")), QStringLiteral("1,234.50"));
        // A round trip display -> storage -> display keeps the amount.
        QCOMPARE(AfficheMontantStocke(MontantStockage(QStringLiteral("-9,876,543.21"))),
                 QStringLiteral("-9,876,543.21"));
    }

    void masque()
    {
        // A mask without a comma gives no grouping, and its point becomes the locale's decimal
        // mark.
        QCOMPARE(FormatMasque(1234.5, QStringLiteral("-####0.00")), QStringLiteral("1234,50"));
        QCOMPARE(FormatMasque(-3.0, QStringLiteral("-####0.00")), QStringLiteral("-3,00"));
        QCOMPARE(FormatMasque(42, QStringLiteral("0000000")), QStringLiteral("0000042"));
        // A percent sign multiplies by 100 before rounding: 0.256 gives 25.6, shown as 26%.
        QCOMPARE(FormatMasque(0.256, QStringLiteral("##0%")), QStringLiteral("26%"));
        // A comma in the mask turns grouping on.
        QCOMPARE(FormatMasque(1000.1, QStringLiteral(",0.0")), marques("1G000D1"));
        // With "#" before the point, a zero integer part is dropped, leaving ",5".
        QCOMPARE(FormatMasque(0.5, QStringLiteral("#.##")), QStringLiteral(",5"));
    }

    void completeZeros_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("resultat");
        // CompleteZeros pads with leading zeros up to n characters or keeps only the last n:
        // "2024" with n = 2 gives "24". A text that is not a number gives zeros only.
        QTest::newRow("5/2") << "5" << 2 << "05";
        QTest::newRow("vide/2") << "" << 2 << "00";
        QTest::newRow("2024/4") << "2024" << 4 << "2024";
        QTest::newRow("2024/2") << "2024" << 2 << "24";
        QTest::newRow("123/2") << "123" << 2 << "23";
        QTest::newRow("07/2") << "07" << 2 << "07";
        QTest::newRow("lettres") << "ab" << 2 << "00";
    }
    void completeZeros()
    {
        QFETCH(QString, s);
        QFETCH(int, n);
        QFETCH(QString, resultat);
        QCOMPARE(CompleteZeros(s, n), resultat);
    }

    void dates()
    {
        // A dd/mm/yyyy text becomes yyyymmdd, so "01/03/2024" gives 20240301; empty text or
        // non-digits give 0.
        QCOMPARE(DateVersEntier(QStringLiteral("01/03/2024")), 20240301);
        QCOMPARE(DateVersEntier(QString()), 0);
        QCOMPARE(DateVersEntier(QStringLiteral("xx/yy/zzzz")), 0);
        QCOMPARE(NbJoursMois(2, 2024), 29);
        // The Gregorian leap rule applies: 2000 is a leap year and 1900 is not. Months outside 1
        // to 12 give 31.
        QCOMPARE(NbJoursMois(2, 2000), 29);
        QCOMPARE(NbJoursMois(2, 2023), 28);
        QCOMPARE(NbJoursMois(2, 1900), 28);
        QCOMPARE(NbJoursMois(4, 2024), 30);
        QCOMPARE(NbJoursMois(13, 2024), 31);
        QCOMPARE(NbJoursMois(0, 2024), 31);
        // CorrigeDate lowers a day that is past the month's length down to its last day.
        QCOMPARE(CorrigeDate(QStringLiteral("31/04/2024")), QStringLiteral("30/04/2024"));
        QCOMPARE(CorrigeDate(QStringLiteral("30/02/2023")), QStringLiteral("28/02/2023"));
        QCOMPARE(CorrigeDate(QStringLiteral("29/02/2000")), QStringLiteral("29/02/2000"));
        // Parts are read by position, not by the slashes.
        QCOMPARE(CorrigeDate(QStringLiteral("1/3/2024")), QStringLiteral("01/00/2024"));
        // Empty text gives all zeros. A zero day is left as it is, since only days past the
        // month's end are lowered.
        QCOMPARE(CorrigeDate(QString()), QStringLiteral("00/00/0000"));
        QCOMPARE(CorrigeDate(QStringLiteral("00/05/2024")), QStringLiteral("00/05/2024"));
        QCOMPARE(MoisDate(QStringLiteral("07/03/2024")), 3);
        QCOMPARE(AnneeDate(QStringLiteral("07/03/2024")), 2024);
        // The fraction is measured from the floor: -1.25 - (-2) = 0.75.
        QCOMPARE(PartieDecimale(-1.25), 0.75);
        QCOMPARE(PartieDecimale(3.5), 0.5);
        // Val reads the leading number with either a comma or a point and stops at the first other
        // character, so "2.50x" gives 2.5. With no number it gives 0.
        QCOMPARE(Val(QStringLiteral("2,00")), 2.0);
        QCOMPARE(Val(QStringLiteral("2.50x")), 2.5);
        QCOMPARE(Val(QStringLiteral("-3")), -3.0);
        QCOMPARE(Val(QStringLiteral("abc")), 0.0);
        QVERIFY(EstChiffre(QStringLiteral("7")));
        QVERIFY(!EstChiffre(QStringLiteral("a")));
        // An empty text is not a digit.
        QVERIFY(!EstChiffre(QString()));
    }

    void textes()
    {
        QString s = QStringLiteral("a,b,,c");
        // Each comma becomes a tab, so an empty field between two commas is kept.
        VirgulesEnTabs(s);
        QCOMPARE(s, QStringLiteral("a\tb\t\tc"));
        QString vide;
        VirgulesEnTabs(vide);
        QCOMPARE(vide, QString());
        // Each tab, CR and LF becomes one space, so "\r\n" turns into two spaces.
        QCOMPARE(NettoieTexte(QStringLiteral("a\tb\r\nc")), QStringLiteral("a b  c"));
    }

    void ancienEncodage()
    {
        // Mac OS Roman: 0x8E is "é", 0x88 "à", 0xA5 a bullet.
        QByteArray octets("Op\x8Eration \x88 r\x8Egler \xA5");
        QCOMPARE(ConvertitLigneOctets(octets), QString::fromUtf8("Opération à régler •"));
        // fromLatin1 maps each byte to the code point of the same value, so ConvertitLigne sees
        // the raw bytes as characters and has to convert them the same way ConvertitLigneOctets
        // does.
        QString ligne = QString::fromLatin1(octets);
        ConvertitLigne(ligne);
        QCOMPARE(ligne, QString::fromUtf8("Opération à régler •"));
        // A text that is already decoded is left alone.
        QString deja = QString::fromUtf8("déjà € lu");
        ConvertitLigne(deja);
        QCOMPARE(deja, QString::fromUtf8("déjà € lu"));
    }
};

QTEST_GUILESS_MAIN(TestRoutines)
#include "test_routines.moc"
