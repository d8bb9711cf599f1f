// The painter every amount cell goes through: figures whole, sign first,
// down to what only a file written elsewhere can hold, and the cell's own
// colour to its edges.
#include <QtTest>

#include <QStandardItemModel>
#include <QTableView>

#include "champsmontants.h"
#include "textesdessines.h"

namespace {
constexpr QRgb kFond = 0xFFE0FFE0;

// A list's painter that colours its rows, as the account list does.
class Coloree : public DelegueMontant
{
public:
    using DelegueMontant::DelegueMontant;

protected:
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &index) const override
    {
        DelegueMontant::initStyleOption(o, index);
        o->backgroundBrush = QColor::fromRgb(kFond);
    }
};
}

class TestChampsMontants : public QObject
{
    Q_OBJECT
private slots:
    void celluleEntiere_data()
    {
        QTest::addColumn<bool>("surLaMarque");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<QString>("texte");
        const QString plafond = QStringLiteral("-99 999 999,99");
        const QString extreme = QStringLiteral("-92 233 720 368 547 758,07");
        QTest::newRow("ceiling, wide, mark") << true << 160 << plafond;
        QTest::newRow("ceiling, narrow, mark") << true << 70 << plafond;
        QTest::newRow("ceiling, narrow, right") << false << 70 << plafond;
        QTest::newRow("file, narrow, mark") << true << 60 << extreme;
        QTest::newRow("file, tiny, right") << false << 30 << extreme;
        QTest::newRow("no mark, right") << false << 50 << QStringLiteral("12");
    }
    void celluleEntiere()
    {
        QFETCH(bool, surLaMarque);
        QFETCH(int, largeur);
        QFETCH(QString, texte);
        QStandardItemModel modele(1, 2);
        modele.setItem(0, 0, new QStandardItem(texte));
        QTableView vue;
        vue.setModel(&modele);
        vue.setItemDelegate(new Coloree(&vue, surLaMarque ? DelegueMontant::Ancre::Marque : DelegueMontant::Ancre::Droite,
                                        -15));
        vue.setShowGrid(false);
        vue.setFocusPolicy(Qt::NoFocus); // no current cell's frame over the colour
        vue.setColumnWidth(0, largeur);
        vue.resize(largeur + 120, 100);
        vue.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vue));

        ReleveTextes releve;
        vue.viewport()->render(&releve);
        QCOMPARE(releve.textes().join(QString()), texte);
        QVERIFY2(releve.coupes().isEmpty(), qPrintable(releve.coupes().join(QStringLiteral(" | "))));

        const QImage im = vue.viewport()->grab().toImage();
        const QRect cellule = vue.visualRect(modele.index(0, 0));
        // Figures keep off the cell's two outer columns of pixels on each side.
        for (int x : {cellule.left(), cellule.left() + 1, cellule.right() - 1, cellule.right()})
            for (int y = cellule.top(); y <= cellule.bottom(); ++y)
                QVERIFY2(im.pixel(x, y) == kFond, qPrintable(QStringLiteral("%1,%2 in %3..%4").arg(x).arg(y).arg(cellule.left()).arg(cellule.right())));
        for (int x = cellule.left(); x <= cellule.right(); ++x)
            QCOMPARE(im.pixel(x, cellule.top()), kFond);
    }
};

QTEST_MAIN(TestChampsMontants)
#include "test_champsmontants.moc"
