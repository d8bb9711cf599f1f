/*
 * Checks that Horloge::fixe pins aujourdhui to a given day, and that fixing an invalid QDate hands
 * it back to the system date.
 */
#include <QtTest>
#include "horloge.h"

class TestHorloge : public QObject {
    Q_OBJECT
private slots:
    void fixedDayWinsUntilReleased()
    {
        Horloge::fixe(QDate(2024, 2, 29));
        QCOMPARE(Horloge::aujourdhui(), QDate(2024, 2, 29));
        Horloge::fixe(QDate());
        QCOMPARE(Horloge::aujourdhui(), QDate::currentDate());
    }
};

QTEST_GUILESS_MAIN(TestHorloge)
#include "test_horloge.moc"
