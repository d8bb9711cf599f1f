// account-dump prints the state the program would open.
#include <QBuffer>
#include <QLocale>
#include <QProcess>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

#include "comptes.h"
#include "compte.h"
#include "dump.h"

class TestDump : public QObject
{
    Q_OBJECT
private slots:
    void etatImprime();
    void dateDuJourFixee();
    void erreurs();
    void grandCompteDansLOrdre_data();
    void grandCompteDansLOrdre();
};

void TestDump::etatImprime()
{
    QProcess p;
    p.start(QStringLiteral(ACCOUNT_DUMP),
            {"--today", "2024-02-20", "--locale", "fr_FR", QStringLiteral(FIXTURES "/gen350.tra")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    QCOMPARE(lignes[0], QStringLiteral("Version\t-350"));
    QVERIFY(lignes.contains(QStringLiteral("QuestionOpAutos\tFalse")));
    QVERIFY(lignes.contains(QStringLiteral("TriListOperation\t-1")));
    QVERIFY(lignes.contains(QStringLiteral("numerocheque\t0123457")));
    const int ops = int(lignes.indexOf(QStringLiteral("ListOperation\t3")));
    QVERIFY(ops > 0);
    QCOMPARE(lignes[ops + 1].split(u'\t'),
             (QStringList{"X", "10/02/2024", "Virement", "Salaire", "Operation Profes.", "",
                          QStringLiteral("1\u202F500,00"), QStringLiteral("1\u202F987,50"), "1,00"}));
    QVERIFY(lignes.contains(QStringLiteral("FieldOpAutoMois\t1")));
    const int budget = int(lignes.indexOf(QStringLiteral("ListeBudget\t2")));
    QVERIFY(budget > 0);
    QCOMPARE(lignes[budget + 1], QStringLiteral("Voiture\t100\t1200"));
}

void TestDump::dateDuJourFixee()
{
    QString sortie, erreurs;
    // Two months late: the question would be asked, nothing written.
    QCOMPARE(accountDump({"--today", "2024-04-02", QStringLiteral(FIXTURES "/gen350.tra")}, sortie,
                         erreurs), 0);
    QVERIFY(sortie.contains(QStringLiteral("QuestionOpAutos\tTrue")));
    QVERIFY(sortie.contains(QStringLiteral("ListOperation\t3\n")));
    // One month late: written at once.
    QCOMPARE(accountDump({"--today", "2024-03-02", QStringLiteral(FIXTURES "/gen350.tra")}, sortie,
                         erreurs), 0);
    QVERIFY(sortie.contains(QStringLiteral("ListOperation\t5\n")));
    QVERIFY(sortie.contains(QStringLiteral("gDateAuto\t202403\n")));
    QVERIFY(sortie.contains(QStringLiteral("bmodif\tTrue\n")));
}

void TestDump::erreurs()
{
    QString sortie, erreurs;
    QCOMPARE(accountDump({}, sortie, erreurs), 2);
    QCOMPARE(accountDump({"--today", "demain", "x.tra"}, sortie, erreurs), 2);
    QCOMPARE(accountDump({"/nulle/part.tra"}, sortie, erreurs), 1);
    QVERIFY(erreurs.contains(QStringLiteral("part.tra")));
}

// A large account's rows are made in blocks on several threads: they must
// still come out whole and in the list's order, to a device as to a text,
// and the printing must end even when every thread of the pool is busy.
void TestDump::grandCompteDansLOrdre_data()
{
    QTest::addColumn<bool>("poolOccupe");
    QTest::newRow("pool libre") << false;
    QTest::newRow("pool occupe") << true;
}

void TestDump::grandCompteDansLOrdre()
{
    QFETCH(bool, poolOccupe);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Compte c;
    c.ListOperation.ajouteLignes(operationsGenerees(50000));
    const ModeleOperations &l = c.ListOperation;
    QString attendu = QStringLiteral("ListOperation\t%1\n").arg(l.nbLignes());
    for (int r = 0; r < l.nbLignes(); ++r) {
        for (int col = 0; col < ModeleOperations::kNbColonnes; ++col) {
            if (col > 0)
                attendu += u'\t';
            attendu += l.celluleRef(r, col);
        }
        attendu += u'\n';
    }

    QThreadPool *const pool = QThreadPool::globalInstance();
    QSemaphore libere;
    const int occupes = poolOccupe ? pool->maxThreadCount() : 0;
    for (int k = 0; k < occupes; ++k)
        pool->start([&libere] { libere.acquire(); });

    const QString texte = etatEnTexte(c);
    QBuffer appareil;
    appareil.open(QIODevice::WriteOnly);
    QTextStream flux(&appareil);
    ecritEtat(c, flux);
    flux.flush();

    libere.release(occupes);
    pool->waitForDone();
    const qsizetype debut = texte.indexOf(QStringLiteral("\nListOperation\t")) + 1;
    QVERIFY(debut > 0);
    QCOMPARE(texte.mid(debut, attendu.size()), attendu);
    QVERIFY(texte.mid(debut + attendu.size()).startsWith(QStringLiteral("FieldOpAutoMois\t")));
    QCOMPARE(appareil.data(), texte.toUtf8());
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestDump)
#include "test_dump.moc"
