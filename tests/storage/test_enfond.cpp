// The autosave's write off the window's thread: the bytes are those of a
// plain save, a change made meanwhile stays to be saved, and a write that
// fails, at once or on the disk later, keeps the changes and says so.
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "compte.h"
#include "limitetaille.h"
#include "reglages.h"
#include "stockage.h"

namespace {

QByteArray lis(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void remplis(Compte &c, int n)
{
    EtatCompte e;
    e.triListOperation = 1;
    for (int i = 0; i < n; ++i)
        e.operations.append({QStringLiteral(" "), QStringLiteral("%1/02/2024").arg(i % 28 + 1, 2, 10, QChar(u'0')),
                             QStringLiteral("Carte"), QStringLiteral("Opération %1").arg(i % 50),
                             QStringLiteral("Maison"), QStringLiteral("12,34"), QString(), QString(),
                             QString::number(i + 1)});
    e.soldeInit = QStringLiteral("100,00");
    Stockage::chargeEtat(e, c);
}

} // namespace

class TestEnFond : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
        InstalleReglagesParDefaut();
    }

    void ecritCommeUnEnregistrement()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("c.tra"));
        Compte c;
        remplis(c, 3000);
        c.bmodif = true;
        int echecs = 0;
        QVERIFY(Stockage::enregistreCompteEnFond(chemin, c, [&](auto &) { ++echecs; }).ok());
        QTRY_VERIFY(!c.bmodif);
        QCOMPARE(lis(chemin), Stockage::SaveOperation(c, 1, c.ListOperation.nbLignes()));
        // A change while the file is written is still to be saved after.
        c.bmodif = true;
        QVERIFY(Stockage::enregistreCompteEnFond(chemin, c, [&](auto &) { ++echecs; }).ok());
        c.ListOperation.setCellule(0, 3, QStringLiteral("Changée"));
        Stockage::attendsEcritures(&c);
        QVERIFY(c.bmodif);
        QVERIFY(!lis(chemin).contains("Changée"));
        QVERIFY(Stockage::enregistreCompte(chemin, c).ok());
        QVERIFY(!c.bmodif);
        QCOMPARE(echecs, 0);
    }

    // The file holds the account as it was when the save was asked, whatever
    // is done to it while the bytes are made and written, and the change is
    // still to be saved after.
    void ecritLEtatDuMoment_data()
    {
        QTest::addColumn<int>("changement");
        QTest::newRow("cellule") << 0;
        QTest::newRow("lignes ajoutées, textes nouveaux") << 1;
        QTest::newRow("liste vidée") << 2;
        QTest::newRow("solde initial") << 3;
        QTest::newRow("drapeau seul") << 4;
    }
    void ecritLEtatDuMoment()
    {
        QFETCH(int, changement);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("c.tra"));
        Compte c;
        remplis(c, 40000); // the bytes are made in several parts
        c.bmodif = true;
        const QByteArray attendu = Stockage::SaveOperation(c, 1, c.ListOperation.nbLignes());
        int fins = 0;
        QVERIFY(Stockage::enregistreCompteEnFond(chemin, c, [&](auto &) { ++fins; }, [&](auto &) { ++fins; }).ok());
        switch (changement) {
        case 0:
            c.ListOperation.setCellule(7, 3, QStringLiteral("Changée"));
            break;
        case 1: {
            QList<QStringList> lignes;
            for (int i = 0; i < 5000; ++i)
                lignes.append({QStringLiteral("x"), QStringLiteral("01/03/2024"), QStringLiteral("Nature %1").arg(i),
                               QStringLiteral("Nouveau %1").arg(i), QStringLiteral("Neuve %1").arg(i),
                               QString(), QStringLiteral("1,00"), QString(), QString()});
            c.ListOperation.ajouteLignes(lignes);
            break;
        }
        case 2:
            c.ListOperation.videListe();
            break;
        case 3:
            c.setFieldSoldeInit(QStringLiteral("5,00"));
            break;
        case 4:
            c.joursaisie = QStringLiteral("9");
            c.bmodif = true;
            break;
        }
        Stockage::attendsEcritures(&c);
        QCOMPARE(fins, 1);
        QCOMPARE(lis(chemin), attendu);
        QVERIFY(c.bmodif);
        QVERIFY(Stockage::enregistreCompteEnFond(chemin, c, {}, {}).ok());
        Stockage::attendsEcritures(&c);
        QVERIFY(!c.bmodif);
        QCOMPARE(lis(chemin), Stockage::SaveOperation(c, 1, c.ListOperation.nbLignes()));
    }

    // A save asked while another is being written is written after it, the
    // window not waiting; the flag follows the last one.
    void secondeApresLaPremiere()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("c.tra"));
        Compte c;
        remplis(c, 40000);
        c.bmodif = true;
        QStringList fins;
        QVERIFY(Stockage::enregistreCompteEnFond(chemin, c, [&](auto &) { fins << "échec 1"; },
                                                 [&](auto &) { fins << "1"; }).ok());
        c.ListOperation.setCellule(0, 3, QStringLiteral("Seconde"));
        c.bmodif = true;
        const QByteArray seconde = Stockage::SaveOperation(c, 1, c.ListOperation.nbLignes());
        QVERIFY(Stockage::enregistreCompteEnFond(chemin, c, [&](auto &) { fins << "échec 2"; },
                                                 [&](auto &) { fins << "2"; }).ok());
        // Settled through the event loop, in order.
        QTRY_COMPARE(fins, QStringList({"1", "2"}));
        QCOMPARE(lis(chemin), seconde);
        QVERIFY(!c.bmodif);
    }

    // Quitting waits for the writes in flight, also of an account whose
    // window is gone by then: the file is written whole, nobody is told.
    void compteFermePendantLEcriture()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("c.tra"));
        auto *c = new Compte;
        remplis(*c, 40000);
        c->bmodif = true;
        const QByteArray attendu = Stockage::SaveOperation(*c, 1, c->ListOperation.nbLignes());
        int fins = 0;
        QVERIFY(Stockage::enregistreCompteEnFond(chemin, *c, [&](auto &) { ++fins; }, [&](auto &) { ++fins; }).ok());
        c->bmodif = false;
        delete c;
        Stockage::attendsEcritures();
        QCOMPARE(lis(chemin), attendu);
        QCoreApplication::processEvents();
        QCOMPARE(fins, 0);
    }

    void echecs()
    {
        QTemporaryDir dossier;
        Compte c;
        remplis(c, 3000);
        c.bmodif = true;
        int echecs = 0;
        // A place that refuses the file fails at once, the changes kept.
        const auto r = Stockage::enregistreCompteEnFond(dossier.filePath(QStringLiteral("absent/c.tra")), c,
                                                        [&](auto &) { ++echecs; });
        QVERIFY(!r.ok());
        QVERIFY(c.bmodif);
        QCOMPARE(echecs, 0);
        // A disk that fills up while writing: the old file stays whole, the
        // changes are to be saved again and the failure is told once.
        const QString chemin = dossier.filePath(QStringLiteral("c.tra"));
        QVERIFY(QFile(chemin).open(QIODevice::WriteOnly));
        {
            LimiteTaille plein(1000);
            QVERIFY(Stockage::enregistreCompteEnFond(chemin, c, [&](auto &) { ++echecs; }).ok());
            Stockage::attendsEcritures();
        }
        QVERIFY(c.bmodif);
        QCOMPARE(echecs, 1);
        QCOMPARE(lis(chemin), QByteArray());
        // Settled once only, also through the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(echecs, 1);
    }
};

QTEST_GUILESS_MAIN(TestEnFond)
#include "test_enfond.moc"
