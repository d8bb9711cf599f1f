// The account's rules its windows apply: a new account's values, ticking, the
// rows' colours, the typed initial balance, the libellé index and the
// "modified" flag with its signal.
#include <QSignalSpy>
#include <QtTest>

#include "compte.h"
#include "reglages.h"
#include "routines.h"

namespace {
int ecrit(Compte &c, const QString &jour, const QString &debit, const QString &credit,
          const QString &libelle = QStringLiteral("Op"), const QString &marque = QString())
{
    oLigne l;
    l.jour = jour;
    l.mois = QStringLiteral("03");
    l.annee = QStringLiteral("2026");
    l.debit = debit;
    l.credit = credit;
    l.description = libelle;
    l.pointage = marque;
    return c.EcritOperation(l);
}
}

class TestReglesCompte : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void drapeauModifie()
    {
        Compte c;
        QSignalSpy spy(&c, &Compte::modifieChange);
        QVERIFY(!c.bmodif);
        c.bmodif = true;
        c.bmodif = true;   // no change, no signal
        QVERIFY(c.modifie());
        c.setModifie(false);
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        // The account's own changes go through it too.
        ecrit(c, QStringLiteral("01"), QStringLiteral("1,00"), QString());
        QVERIFY(c.bmodif);
        QCOMPARE(spy.size(), 3);
    }

    void nouveauCompte()
    {
        Compte c;
        c.bmodif = true;
        c.valeursNouveauCompte(QDate(2026, 1, 9));
        QCOMPARE(c.FieldSoldeInit(), QStringLiteral("123456,78"));
        QCOMPARE(c.FieldSoldeBanque(), c.FieldSoldeInit());
        QCOMPARE(c.numerocheque, QStringLiteral("123456"));
        QCOMPARE(c.joursaisie, QStringLiteral("9"));
        QCOMPARE(c.moissaisie, QStringLiteral("1"));
        QCOMPARE(c.anneesaisie, QStringLiteral("2026"));
        QCOMPARE(c.gDateAuto, 202600);   // January: month 00, so January comes due
        QCOMPARE(c.SaisieLeft, 650);
        QCOMPARE(c.SaisieAutoMensTop, 50);
        QCOMPARE(gSaisieAutoAnneeLeft, 650);
        QCOMPARE(c.TriListOperation, 1);
        QCOMPARE(c.ListOperation.directionTri(1), 1);
        QVERIFY(!c.bmodif);

        PeriodeStatistiquesDuJour(QDate(2026, 1, 9));
        QCOMPARE(QStringList({gStatJourDebut, gStatMoisDebut, gStatAnneeDebut, gStatJourFin,
                              gStatMoisFin, gStatAnneeFin}),
                 QStringList({"9", "1", "2026", "9", "1", "2026"}));
    }

    void pointage()
    {
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("100,00"));
        const int r = ecrit(c, QStringLiteral("02"), QStringLiteral("30,00"), QString());
        c.CalcSoldeBanque();
        c.bmodif = false;
        const QString avant = c.FieldSoldeBanque();
        QVERIFY(c.basculePointage(r));
        QCOMPARE(c.ListOperation.cellule(r, 0), QStringLiteral("x"));
        QVERIFY(c.bmodif);
        QCOMPARE(c.FieldSoldeBanque(), FormatMontantCentimes(7000));
        QVERIFY(!c.basculePointage(r));
        QCOMPARE(c.ListOperation.cellule(r, 0), QStringLiteral(" "));
        QCOMPARE(c.FieldSoldeBanque(), avant);
        // "X" (ticked on the statement) counts as ticked: it unticks.
        c.ListOperation.setCellule(r, 0, QStringLiteral("X"));
        QVERIFY(!c.basculePointage(r));
        c.bmodif = false;
        QVERIFY(!c.basculePointage(5));
        QVERIFY(!c.bmodif);
    }

    void couleurs_data()
    {
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        QTest::addColumn<QString>("marque");
        QTest::addColumn<bool>("paire");
        QTest::addColumn<int>("fond");
        QTest::addColumn<int>("texte");
        // Settings below: debit 0xFFE0E0, credit 0xE0FFE0, even rows 0xF0F0F0,
        // ticked 0x808080 (a blend darkens each channel by 255 - setting).
        QTest::newRow("débit, impaire") << "5,00" << "" << "" << false << 0xFFE0E0 << -1;
        QTest::newRow("crédit, paire") << "" << "5,00" << "" << true << 0xD1F0D1 << -1;
        QTest::newRow("les deux: blanc") << "5,00" << "5,00" << "" << false << 0xFFFFFF << -1;
        QTest::newRow("pointée x") << "5,00" << "" << "x" << false << 0x806161 << 0xFF0000;
        QTest::newRow("pointée X: fond seul") << "5,00" << "" << "X" << false << 0x806161 << -1;
        QTest::newRow("paire et pointée") << "" << "" << "x" << true << 0x717171 << 0xFF0000;
    }
    void couleurs()
    {
        QFETCH(QString, debit);
        QFETCH(QString, credit);
        QFETCH(QString, marque);
        QFETCH(bool, paire);
        gCouleurDebit = 0xFFE0E0;
        gCouleurCredit = 0xE0FFE0;
        gCouleurPaires = 0xF0F0F0;
        gCouleurPointees = 0x808080;
        gCouleurTextePointe = 0xFF0000;
        Compte c;
        if (!paire)
            ecrit(c, QStringLiteral("01"), QStringLiteral("1,00"), QString());
        const int r = ecrit(c, QStringLiteral("02"), debit, credit, QStringLiteral("Op"), marque);
        QCOMPARE(r % 2 == 0, paire);
        QTEST(c.couleurFondLigne(r), "fond");
        QTEST(c.couleurTexteLigne(r), "texte");
        QCOMPARE(c.couleurFondLigne(-1), -1);
        QCOMPARE(c.couleurFondLigne(c.ListOperation.nbLignes()), -1);
        QCOMPARE(c.couleurTexteLigne(c.ListOperation.nbLignes()), -1);

        // Two dark settings: each channel stays at 0 rather than wrapping.
        gCouleurPaires = 0x404040;
        gCouleurPointees = 0x000000;
        Compte sombre;
        const int s = ecrit(sombre, QStringLiteral("01"), QString(), QString(), QStringLiteral("Op"),
                            QStringLiteral("x"));
        QCOMPARE(sombre.couleurFondLigne(s), 0);
    }

    void soldeInit_data()
    {
        QTest::addColumn<QString>("tape");
        QTest::addColumn<bool>("accepte");
        QTest::addColumn<QString>("local");
        QTest::addColumn<bool>("modifie");
        QTest::newRow("même montant, autre forme") << "100" << true << "100,00" << false;
        QTest::newRow("point du pavé") << "12.5" << true << "12,50" << true;
        QTest::newRow("groupé") << QString::fromUtf8("1\u202F234,5") << true << "1234,50" << true;
        QTest::newRow("vide") << "" << true << "" << true;
        QTest::newRow("pas un montant") << "abc" << false << "100,00" << false;
    }
    void soldeInit()
    {
        QFETCH(QString, tape);
        QFETCH(bool, accepte);
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("100,00"));
        c.bmodif = false;
        QString local = QStringLiteral("?");
        QCOMPARE(c.saisitSoldeInit(tape, &local), accepte);
        QTEST(c.FieldSoldeInit(), "local");
        QTEST(bool(c.bmodif), "modifie");
        if (accepte)
            QCOMPARE(local, c.FieldSoldeInit());
    }

    void lbIndex()
    {
        Compte c;
        c.LbIndex = {QStringLiteral("banque"), QStringLiteral("Électricité"), QStringLiteral("loyer")};
        QCOMPARE(c.ajouteAuLbIndex(QStringLiteral("Assurance")), 0);
        QCOMPARE(c.ajouteAuLbIndex(QStringLiteral("Eau")), 2);   // before "Électricité": accents come second
        QCOMPARE(c.ajouteAuLbIndex(QStringLiteral("zoo")), 5);
        QCOMPARE(c.ajouteAuLbIndex(QStringLiteral("LOYER")), -1);   // letter case ignored
        QCOMPARE(c.LbIndex, QStringList({"Assurance", "banque", "Eau", "Électricité", "loyer", "zoo"}));
        QCOMPARE(c.orthographeConnue(QStringLiteral("LOYER")), QStringLiteral("loyer"));
        QCOMPARE(c.orthographeConnue(QStringLiteral("Loyers")), QStringLiteral("Loyers"));
    }
};

QTEST_GUILESS_MAIN(TestReglesCompte)
#include "test_reglescompte.moc"
