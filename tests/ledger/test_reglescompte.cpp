// The account's rules its windows apply: a new account's values, ticking, the
// rows' colours, the typed initial balance, the libellé index and the
// "modified" flag with its signal.
#include <QSignalSpy>
#include <QtTest>

#include "compte.h"
#include "reglages.h"
#include "routines.h"

namespace {
// Builds one row dated in March 2026 with the given day, amounts, libellé and tick mark, and
// writes it through EcritOperation. The value returned is used by the tests as the row's index.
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
        // Every slot runs under a French locale, so amounts are typed and shown with a comma
        // decimal mark. InitialiseReglages also clears the global colours that couleurs sets.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
    }
    // Puts the C locale back once all slots have run.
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
        // A count of 2 shows that the repeated assignment of true emitted nothing; the first
        // argument of each emission carries the new state.
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        // The account's own changes go through it too.
        ecrit(c, QStringLiteral("01"), QStringLiteral("1,00"), QString());
        QVERIFY(c.bmodif);
        // The write took bmodif from false to true, so exactly one more emission is recorded.
        QCOMPARE(spy.size(), 3);
    }

    void nouveauCompte()
    {
        Compte c;
        c.bmodif = true;
        // bmodif is raised beforehand so the check at the end shows that valeursNouveauCompte
        // clears it.
        c.valeursNouveauCompte(QDate(2026, 1, 9));
        QCOMPARE(c.FieldSoldeInit(), QStringLiteral("123456,78"));
        QCOMPARE(c.FieldSoldeBanque(), c.FieldSoldeInit());
        QCOMPARE(c.numerocheque, QStringLiteral("123456"));
        QCOMPARE(c.joursaisie, QStringLiteral("9"));
        QCOMPARE(c.moissaisie, QStringLiteral("1"));
        QCOMPARE(c.anneesaisie, QStringLiteral("2026"));
        // 2026 * 100 + 0 gives 202600.
        QCOMPARE(c.gDateAuto, 202600);   // January: month 00, so January comes due
        // valeursNouveauCompte sets window positions both on the account and in the global
        // gSaisieAutoAnneeLeft.
        QCOMPARE(c.SaisieLeft, 650);
        QCOMPARE(c.SaisieAutoMensTop, 50);
        QCOMPARE(gSaisieAutoAnneeLeft, 650);
        // The date column, 1, is sorted in ascending order; this is recorded both on the account
        // and in the list.
        QCOMPARE(c.TriListOperation, 1);
        QCOMPARE(c.ListOperation.directionTri(1), 1);
        QVERIFY(!c.bmodif);

        // The statistics period covers the single day given: it is both the start and the end,
        // with day and month unpadded.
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
        // Clearing the flag after setup lets the next check show that ticking alone marks the
        // account modified.
        c.bmodif = false;
        const QString avant = c.FieldSoldeBanque();
        // basculePointage returns the new ticked state. Ticking the 30,00 debit takes the bank
        // balance from the initial 100,00 to 70,00, which is 7000 cents.
        QVERIFY(c.basculePointage(r));
        QCOMPARE(c.ListOperation.cellule(r, 0), QStringLiteral("x"));
        QVERIFY(c.bmodif);
        QCOMPARE(c.FieldSoldeBanque(), FormatMontantCentimes(7000));
        // Unticking writes a blank into column 0 and brings back the balance read before ticking.
        QVERIFY(!c.basculePointage(r));
        QCOMPARE(c.ListOperation.cellule(r, 0), QStringLiteral(" "));
        QCOMPARE(c.FieldSoldeBanque(), avant);
        // "X" (ticked on the statement) counts as ticked: it unticks.
        c.ListOperation.setCellule(r, 0, QStringLiteral("X"));
        QVERIFY(!c.basculePointage(r));
        c.bmodif = false;
        // The account holds a single row, so row 5 does not exist: the call returns false and
        // leaves the flag untouched.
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
        // The even-row setting 0xF0F0F0 takes 255 - 0xF0 = 15 off each channel of the credit
        // colour 0xE0FFE0: 0xE0 becomes 0xD1 and 0xFF becomes 0xF0, giving 0xD1F0D1.
        QTest::newRow("crédit, paire") << "" << "5,00" << "" << true << 0xD1F0D1 << -1;
        QTest::newRow("les deux: blanc") << "5,00" << "5,00" << "" << false << 0xFFFFFF << -1;
        // The ticked setting 0x808080 takes 0x7F off each channel of the debit colour: 0xFF
        // becomes 0x80 and 0xE0 becomes 0x61. Only lowercase "x" also sets the text colour; -1 in
        // the texte column means no text colour.
        QTest::newRow("pointée x") << "5,00" << "" << "x" << false << 0x806161 << 0xFF0000;
        QTest::newRow("pointée X: fond seul") << "5,00" << "" << "X" << false << 0x806161 << -1;
        // A row with no amount starts from white. The even-row step takes each channel from 0xFF
        // to 0xF0, then the ticked step takes it to 0x71.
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
        // For an odd row, one row is written first so the tested row lands at index 1; an even row
        // lands at index 0.
        if (!paire)
            ecrit(c, QStringLiteral("01"), QStringLiteral("1,00"), QString());
        const int r = ecrit(c, QStringLiteral("02"), debit, credit, QStringLiteral("Op"), marque);
        QCOMPARE(r % 2 == 0, paire);
        QTEST(c.couleurFondLigne(r), "fond");
        QTEST(c.couleurTexteLigne(r), "texte");
        // Indexes outside the list, -1 or one past the last row, give -1 rather than a colour.
        QCOMPARE(c.couleurFondLigne(-1), -1);
        QCOMPARE(c.couleurFondLigne(c.ListOperation.nbLignes()), -1);
        QCOMPARE(c.couleurTexteLigne(c.ListOperation.nbLignes()), -1);

        // Two dark settings: each channel stays at 0 rather than wrapping.
        gCouleurPaires = 0x404040;
        // Starting from white, 0x404040 takes 0xBF off each channel (0xFF becomes 0x40). Then
        // 0x000000 takes 0xFF off, which would go below zero.
        gCouleurPointees = 0x000000;
        Compte sombre;
        // This ticked row with no amount is row 0, so both the even-row and the ticked darkenings
        // apply.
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
        // The comparison is between amounts, not texts. "100" equals 100,00, so the stored
        // "100,00" is kept and the account stays unmodified.
        QTest::newRow("même montant, autre forme") << "100" << true << "100,00" << false;
        // Under the French locale the keypad point is read as the decimal mark and stored with two
        // decimals.
        QTest::newRow("point du pavé") << "12.5" << true << "12,50" << true;
        QTest::newRow("groupé") << QString::fromUtf8("1\u202F234,5") << true << "1234,50" << true;
        // Empty input is accepted: it clears the field and marks the account modified.
        QTest::newRow("vide") << "" << true << "" << true;
        // A refused text leaves both the field and the flag untouched; local is compared only on
        // acceptance.
        QTest::newRow("pas un montant") << "abc" << false << "100,00" << false;
    }
    void soldeInit()
    {
        QFETCH(QString, tape);
        QFETCH(bool, accepte);
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("100,00"));
        c.bmodif = false;
        // The "?" placeholder lets the check at the end show that, on acceptance, saisitSoldeInit
        // wrote the field's new text into its out parameter.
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
        c.setLbIndex({QStringLiteral("banque"), QStringLiteral("Électricité"), QStringLiteral("loyer")});
        // ajouteAuLbIndex returns the position the libellé took in the sorted index, or -1 when it
        // is already there. "Eau" goes after Assurance and banque, at 2. With five entries by
        // then, "zoo" lands at 5.
        QCOMPARE(c.ajouteAuLbIndex(QStringLiteral("Assurance")), 0);
        QCOMPARE(c.ajouteAuLbIndex(QStringLiteral("Eau")), 2);   // before "Électricité": accents come second
        QCOMPARE(c.ajouteAuLbIndex(QStringLiteral("zoo")), 5);
        QCOMPARE(c.ajouteAuLbIndex(QStringLiteral("LOYER")), -1);   // letter case ignored
        QCOMPARE(c.LbIndex(), QStringList({"Assurance", "banque", "Eau", "Électricité", "loyer", "zoo"}));
        // orthographeConnue returns the index's own spelling of a match that differs only in case.
        // Anything else, such as "Loyers", comes back as given.
        QCOMPARE(c.orthographeConnue(QStringLiteral("LOYER")), QStringLiteral("loyer"));
        QCOMPARE(c.orthographeConnue(QStringLiteral("Loyers")), QStringLiteral("Loyers"));
    }

    // What OK in the entry window does to the account once the form passed its
    // checks: the row, the balances, the libellé index, the next cheque number.
    void enregistreSaisie_data()
    {
        QTest::addColumn<bool>("cheque");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("suivant");
        // For a cheque, the next number is the entered one plus one, keeping its leading zeros;
        // 999999 grows to seven digits. For other natures, the number field is kept, padded here
        // to seven digits, and an empty field gives all zeros.
        QTest::newRow("chèque: le numéro suivant") << true << "0001234" << "0001235";
        QTest::newRow("chèque: un chiffre de plus") << true << "999999" << "1000000";
        QTest::newRow("autre nature: le numéro du champ") << false << "42" << "0000042";
        QTest::newRow("autre nature, champ vide") << false << "" << "0000000";
    }
    void enregistreSaisie()
    {
        QFETCH(bool, cheque);
        QFETCH(QString, numero);
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("100,00"));
        c.setLbIndex({QStringLiteral("Loyer")});
        c.numerocheque = QStringLiteral("0000007");
        oLigne l;
        l.jour = QStringLiteral("2");
        l.mois = QStringLiteral("3");
        l.annee = QStringLiteral("2026");
        // For a cheque, the nature field holds the cheque number itself; otherwise it holds a
        // nature name.
        l.nature = cheque ? numero : QStringLiteral("Carte");
        l.description = QStringLiteral("Boulangerie");
        l.debit = QStringLiteral("12,50");
        l.pointage = QStringLiteral("x");
        // With id 0 a new row is added; the modification test passes an existing row's idLigne
        // instead.
        const Compte::EcritureSaisie e = c.enregistreSaisie(l, 0, cheque, numero);
        QVERIFY(e.ecrite);
        // rangLibelle is the position "Boulangerie" took in the index, ahead of "Loyer".
        QCOMPARE(e.rangLibelle, 0);
        QCOMPARE(c.LbIndex(), QStringList({"Boulangerie", "Loyer"}));
        QCOMPARE(c.ListOperation.nbLignes(), 1);
        // A day and month typed without leading zeros come out padded in the date column.
        QCOMPARE(c.ListOperation.cellule(0, 1), QStringLiteral("02/03/2026"));
        // Column 7 holds the running balance: 100,00 - 12,50 = 87,50. The row is ticked, so the
        // bank balance is 87,50 as well.
        QCOMPARE(c.ListOperation.cellule(0, 7), FormatMontantCentimes(8750));
        QCOMPARE(c.FieldSoldeBanque(), FormatMontantCentimes(8750));
        QTEST(c.numerocheque, "suivant");
        QVERIFY(c.bmodif);
    }

    // A modification replaces its row and leaves the next cheque number; a row
    // deleted meanwhile is not written back, and nothing changes.
    void enregistreSaisieModification()
    {
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("100,00"));
        ecrit(c, QStringLiteral("01"), QStringLiteral("10,00"), QString(), QStringLiteral("Loyer"));
        ecrit(c, QStringLiteral("05"), QStringLiteral("20,00"), QString(), QStringLiteral("Gaz"));
        c.InitlbIndex();
        c.numerocheque = QStringLiteral("0000007");
        // This is the id of the Loyer row of the 1st, which the modification replaces.
        const quint64 id = c.ListOperation.idLigne(0);
        oLigne l;
        l.jour = QStringLiteral("09");
        l.mois = QStringLiteral("03");
        l.annee = QStringLiteral("2026");
        l.nature = QStringLiteral("0000100");
        l.description = QStringLiteral("Gaz");
        l.debit = QStringLiteral("5,00");
        // Although this is a cheque with a number, numerocheque stays 0000007 below: only new rows
        // advance it.
        const Compte::EcritureSaisie e = c.enregistreSaisie(l, id, true, QStringLiteral("0000100"));
        QVERIFY(e.ecrite);
        QCOMPARE(e.rangLibelle, -1);   // already in the index
        QCOMPARE(c.ListOperation.nbLignes(), 2);
        // Now dated the 9th, the edited row sorts after the Gaz row of the 5th. Its balance is 100
        // - 20 - 5 = 75,00.
        QCOMPARE(c.ListOperation.cellule(1, 1), QStringLiteral("09/03/2026"));   // sorted into place
        QCOMPARE(c.ListOperation.cellule(1, 7), FormatMontantCentimes(7500));
        QCOMPARE(c.numerocheque, QStringLiteral("0000007"));

        // Row 0 is now the Gaz row of the 5th. Its id is kept, then the row is deleted, so the
        // next call refers to an id no longer in the list.
        const quint64 gaz = c.ListOperation.idLigne(0);
        c.ListOperation.setSelection({0});
        c.SupOperations();
        c.bmodif = false;
        const QStringList index = c.LbIndex();
        oLigne perdue = l;
        perdue.description = QStringLiteral("Nouveau");
        // The stale id makes enregistreSaisie return ecrite false; no row is added, and the index,
        // cheque number and flag stay as they were.
        QVERIFY(!c.enregistreSaisie(perdue, gaz, true, QStringLiteral("0000100")).ecrite);
        QCOMPARE(c.ListOperation.nbLignes(), 1);
        QCOMPARE(c.LbIndex(), index);
        QCOMPARE(c.numerocheque, QStringLiteral("0000007"));
        QVERIFY(!c.bmodif);
    }

    void triDansSonSens_data()
    {
        QTest::addColumn<int>("sens");
        QTest::addColumn<QString>("premiere");
        // sens is the value put in TriListOperation. -1 puts the latest date first, while 0 and 1
        // put the earliest first; in every case 10/03 stays in the middle.
        QTest::newRow("décroissant") << -1 << "20/03/2026";
        QTest::newRow("autre colonne: croissant") << 0 << "01/03/2026";
        QTest::newRow("croissant") << 1 << "01/03/2026";
    }
    void triDansSonSens()
    {
        QFETCH(int, sens);
        Compte c;
        for (const char *jour : {"10", "01", "20"})
            ecrit(c, QLatin1String(jour), QStringLiteral("1,00"), QString());
        // Sorting on column 3 first means TriParDateDansSonSens has to re-sort by date rather than
        // find the list already in order.
        c.ListOperation_HeaderPressed(3);   // sorted on another column meanwhile
        c.TriListOperation = sens;
        c.TriParDateDansSonSens();
        QTEST(c.ListOperation.cellule(0, 1), "premiere");
        QCOMPARE(c.ListOperation.cellule(1, 1), QStringLiteral("10/03/2026"));
    }

    // "Search again": each hit moves the start past it, the end goes round to
    // the top, a miss moves nothing.
    void chercheSuivant()
    {
        Compte c;
        ecrit(c, QStringLiteral("01"), QStringLiteral("1,00"), QString(), QStringLiteral("Loyer mars"));
        ecrit(c, QStringLiteral("02"), QStringLiteral("1,00"), QString(), QStringLiteral("Pain"));
        ecrit(c, QStringLiteral("03"), QStringLiteral("1,00"), QString(), QStringLiteral("loyer avril"));
        // No search text has been set yet, so there is nothing to find.
        QCOMPARE(c.chercheSuivant(), -1);   // nothing searched yet
        c.gLastSearch = QStringLiteral("LOYER");
        // The search starts at row 0. Matching ignores case, so both "Loyer mars" and "loyer
        // avril" match "LOYER".
        c.indexRecherche = 0;
        QCOMPARE(c.chercheSuivant(), 0);
        QCOMPARE(c.chercheSuivant(), 2);
        // After the hit at row 2 the start is 3, past the last row, so the next call wraps to the
        // top and finds row 0.
        QCOMPARE(c.indexRecherche, 3);
        QCOMPARE(c.chercheSuivant(), 0);
        c.gLastSearch = QStringLiteral("Essence");
        QCOMPARE(c.chercheSuivant(), -1);
        // The miss leaves the start at 1, just past the last hit at row 0.
        QCOMPARE(c.indexRecherche, 1);
    }

    // A confirmed initial balance carries into every running balance and the
    // bank balance (ticked rows only), and leaves nothing pending.
    void appliqueSoldeInit()
    {
        Compte c;
        c.setFieldSoldeInit(QStringLiteral("100,00"));
        // Row 0 is a 10,00 debit ticked "X"; row 1 is an unticked 5,00 credit.
        ecrit(c, QStringLiteral("01"), QStringLiteral("10,00"), QString(), QStringLiteral("Op"), QStringLiteral("X"));
        ecrit(c, QStringLiteral("02"), QString(), QStringLiteral("5,00"));
        c.CalcSolde();
        QVERIFY(c.saisitSoldeInit(QStringLiteral("200")));
        // The pending flag is raised by hand before applying, and appliqueSoldeInit has to clear
        // it.
        c.bModifSoldeInit = true;
        c.appliqueSoldeInit();
        // With 200,00 the running balances are 200 - 10 = 190,00, then 190 + 5 = 195,00. The bank
        // balance counts only the ticked row: 190,00.
        QCOMPARE(c.ListOperation.cellule(0, 7), FormatMontantCentimes(19000));
        QCOMPARE(c.ListOperation.cellule(1, 7), FormatMontantCentimes(19500));
        QCOMPARE(c.FieldSoldeBanque(), FormatMontantCentimes(19000));
        QVERIFY(!c.bModifSoldeInit);
    }

    void deplaceSaisie()
    {
        Compte c;
        QSignalSpy spy(&c, &Compte::modifieChange);
        // A negative top is stored as given. The move marks the account modified, with a single
        // emission.
        c.deplaceSaisie(320, -15);   // on a screen above the first one
        QCOMPARE(c.SaisieLeft, 320);
        QCOMPARE(c.SaisieTop, -15);
        QVERIFY(c.bmodif);
        QCOMPARE(spy.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestReglesCompte)
#include "test_reglescompte.moc"
