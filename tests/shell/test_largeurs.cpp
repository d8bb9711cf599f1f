// The column-widths text: reading, writing, laying out, and a dragged column.
#include <QtTest>

#include "largeurs.h"

using namespace LargeursColonnes;
using L = Largeur;

class TestLargeurs : public QObject {
    Q_OBJECT
private slots:
    void lecture_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("valide");
        QTest::addColumn<QString>("reecrit");
        QTest::newRow("design") << "2%,10%,8%,1*,10%,10%,10%,10%,0" << true
                                << "2%,10%,8%,1*,10%,10%,10%,10%,0";
        QTest::newRow("pixels and blanks") << " 15, 75 ,65,160" << true << "15,75,65,160";
        QTest::newRow("bare star") << "*,2*,10" << true << "1*,2*,10";
        QTest::newRow("decimal share") << "1.5*,50%" << true << "1.5*,50%";
        QTest::newRow("empty") << "" << true << "";
        QTest::newRow("word") << "2%,abc,1*" << false << "";
        QTest::newRow("negative") << "-5,1*" << false << "";
        QTest::newRow("empty field") << "2%,,1*" << true << "2%,,1*";
        QTest::newRow("final comma") << "2%,10%,8%,1*,10%,10%,10%,10%,0," << true
                                     << "2%,10%,8%,1*,10%,10%,10%,10%,0,";
        QTest::newRow("percent alone") << "%" << false << "";
    }
    void lecture()
    {
        QFETCH(QString, texte);
        QFETCH(bool, valide);
        QFETCH(QString, reecrit);
        const auto l = lit(texte);
        QCOMPARE(l.has_value(), valide);
        if (valide)
            QCOMPARE(ecrit(*l), reecrit);
    }

    void calcul()
    {
        // 8 shown columns over 700 pixels: percentages of the whole width, the
        // share column gets the rest, the ninth (0 pixels) stays at 0.
        const auto l = *lit(QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0"));
        const QList<int> px = calcule(l, 9, 700);
        QCOMPARE(px, (QList<int>{14, 70, 56, 280, 70, 70, 70, 70, 0}));
        int somme = 0;
        for (int i = 0; i < 8; ++i)
            somme += px[i];
        QCOMPARE(somme, 700);
    }

    void calculPartsEtManques()
    {
        // Two shares split what the pixels leave, by weight; a missing entry counts as 1*.
        QCOMPARE(calcule(*lit(QStringLiteral("100,1*,2*")), 3, 400), (QList<int>{100, 100, 200}));
        QCOMPARE(calcule(*lit(QStringLiteral("100")), 3, 300), (QList<int>{100, 100, 100}));
        // An empty field shares like "1*"; a tenth field past the columns changes nothing.
        QCOMPARE(calcule(*lit(QStringLiteral("100,,1*,")), 3, 300), (QList<int>{100, 100, 100}));
        // Wider fixed columns than the list: the share gets nothing, never less.
        QCOMPARE(calcule(*lit(QStringLiteral("300,1*,200")), 3, 400), (QList<int>{300, 0, 200}));
    }

    void glisse()
    {
        // A dragged percentage stays a percentage of the width; pixels stay
        // pixels; a share has no size of its own and becomes pixels.
        QCOMPARE(ajuste(L{L::Pourcentage, 10}, 140, 700), (L{L::Pourcentage, 20}));
        QCOMPARE(ajuste(L{L::Pixels, 50}, 80, 700), (L{L::Pixels, 80}));
        QCOMPARE(ajuste(L{L::Part, 1}, 222, 700), (L{L::Pixels, 222}));
        // Its text reads back to the same widths.
        QList<L> l = *lit(QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0"));
        l[1] = ajuste(l[1], 140, 700);
        const QString t = ecrit(l);
        QCOMPARE(t, QStringLiteral("2%,20%,8%,1*,10%,10%,10%,10%,0"));
        QCOMPARE(calcule(*lit(t), 9, 700)[1], 140);
    }
};

QTEST_GUILESS_MAIN(TestLargeurs)
#include "test_largeurs.moc"
