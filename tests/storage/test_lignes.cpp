// Lines shared among threads: counting the lines that start in a range of
// bytes and finding the first one after a place must agree with reading the
// lines one after the other, wherever the ranges are cut (a CRLF cut in two,
// empty lines, a CR at the very end).
#include <QRandomGenerator>
#include <QtTest>

#include <vector>

#include "lignes.h"

namespace {

// Where each line starts, reading from `origine` one line after the other.
std::vector<qsizetype> debutsLus(const QByteArray &d, qsizetype origine)
{
    std::vector<qsizetype> debuts;
    LecteurLignes in(d);
    in.setPosition(origine);
    while (!in.fin()) {
        debuts.push_back(in.position());
        in.ligneVue();
    }
    return debuts;
}

} // namespace

class TestLignes : public QObject
{
    Q_OBJECT
private slots:
    void debutsParPlages_data()
    {
        QTest::addColumn<QByteArray>("donnees");
        QTest::addColumn<int>("origine");
        QTest::newRow("vide") << QByteArray() << 0;
        QTest::newRow("sans fin de ligne") << QByteArray("abc") << 0;
        QTest::newRow("LF final") << QByteArray("a\nb\n") << 0;
        QTest::newRow("CR final") << QByteArray("a\rb\r") << 0;
        QTest::newRow("CRLF") << QByteArray("ab\r\ncd\r\n\r\nef") << 0;
        QTest::newRow("CR puis CRLF") << QByteArray("a\r\r\n\n\r") << 0;
        QTest::newRow("lignes vides") << QByteArray("\n\n\r\r\n\n") << 0;
        QTest::newRow("origine en milieu") << QByteArray("entete\r\nx\r\ny\rz\n") << 8;
        // Long enough for whole words of eight bytes, with every kind of end.
        QByteArray melange;
        QRandomGenerator alea(12);
        const char alphabet[] = {'a', 'b', '\t', '\r', '\n', '\xc3', '\xa9'};
        for (int i = 0; i < 3000; ++i)
            melange += alphabet[alea.bounded(int(sizeof alphabet))];
        QTest::newRow("melange") << melange << 0;
        QTest::newRow("melange, origine") << melange << int(melange.indexOf('\n') + 1);
        QByteArray crlf;
        for (int i = 0; i < 200; ++i)
            crlf += QByteArray(i % 9, 'x') + "\r\n";
        QTest::newRow("CRLF partout") << crlf << 0;
    }

    // Every cut of the data into two ranges, and three ranges around each
    // place: the counts add up to the lines read, and the first line at or
    // after any place is the one the reading meets.
    void debutsParPlages()
    {
        QFETCH(QByteArray, donnees);
        QFETCH(int, origine);
        const std::vector<qsizetype> debuts = debutsLus(donnees, origine);
        const qsizetype total = qsizetype(debuts.size());
        const qsizetype taille = donnees.size();
        QCOMPARE(LecteurLignes::debutsDeLigne(donnees, origine, origine, taille), total);
        for (qsizetype a = origine; a <= taille; ++a) {
            const qsizetype avant = LecteurLignes::debutsDeLigne(donnees, origine, origine, a);
            const auto premier = std::lower_bound(debuts.begin(), debuts.end(), a);
            QCOMPARE(avant, qsizetype(premier - debuts.begin()));
            QCOMPARE(avant + LecteurLignes::debutsDeLigne(donnees, origine, a, taille), total);
            const qsizetype b = std::min(taille, a + 1 + a % 17);
            QCOMPARE(avant + LecteurLignes::debutsDeLigne(donnees, origine, a, b)
                         + LecteurLignes::debutsDeLigne(donnees, origine, b, taille),
                     total);
            QCOMPARE(LecteurLignes::premierDebut(donnees, origine, a),
                     premier == debuts.end() ? taille : *premier);
        }
    }
};

QTEST_GUILESS_MAIN(TestLignes)
#include "test_lignes.moc"
