// Automatic operations through the account file: saved, reopened months later,
// written exactly once.
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

#include "compte.h"
#include "horloge.h"
#include "opsauto.h"
#include "reglages.h"
#include "stockage.h"

class TestOpsAutoFichier : public QObject {
    Q_OBJECT
    QTemporaryDir m_dossier;
    // Counts the calls of the sound hook installed in initTestCase; it is reset at the start of
    // each data row, so the checks that follow expect 1 and then 2 within one row.
    int m_blow = 0;

    // Every step reads and writes this one file, so each reopening sees what the step before
    // saved, and the second data row overwrites the first row's file.
    QString chemin() const { return m_dossier.filePath(QStringLiteral("compte.tra")); }

    // Reads the file as opening the account does; `demande` counts the questions.
    Stockage::ResultatLecture rouvre(Compte &c, int &questions)
    {
        Stockage::OptionsLecture o;
        // The counter is passed by reference and never reset, so callers compare running totals
        // across reopenings rather than counts per read.
        o.demandeOpAutos = [&questions] { ++questions; };
        return Stockage::lisCompte(chemin(), c, o);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        InitialiseReglages();
        InstalleReglagesParDefaut();
        OpsAuto::installeSonBlow([this] { ++m_blow; });
    }
    void cleanupTestCase()
    {
        // A null date undoes the fixed clock, and an empty function removes the sound hook, so
        // neither outlives the test.
        Horloge::fixe(QDate());
        OpsAuto::installeSonBlow({});
    }

    void rouvertPlusTard_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("fr_FR") << "fr_FR";
        QTest::newRow("en_US") << "en_US";
    }
    void rouvertPlusTard()
    {
        QFETCH(QString, locale);
        // Amounts below are formatted with QLocale(), so the file and the checks use the marks of
        // the locale of this data row.
        QLocale::setDefault(QLocale(locale));
        m_blow = 0;
        // A new account of January 2026 without any operation, saved with one
        // monthly and one flagged yearly operation.
        Horloge::fixe(QDate(2026, 1, 20));
        {
            Compte c;
            c.TriListOperation = 1;
            c.setFieldSoldeInit(QStringLiteral("100"));
            // gDateAuto is year × 100 + month; it becomes 202602 after one month and 202605 once
            // March to May are added.
            c.gDateAuto = 202601;
            c.joursaisie = "20"; c.moissaisie = "1"; c.anneesaisie = "2026";
            c.numerocheque = "1234567";
            const int m = c.FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
            // Day 31 in a 28-day month gives 28/02/2026, and 30/04/2026 in April; 12,50 sits in
            // the debit column.
            c.FieldOpAutoMois.setLigne(m, {" ", "31", "Virement", "Loyer", "Maison", QLocale().toString(12.5, 'f', 2), "", ""});
            const int a = c.FieldOpAutoAnnee.ajouteLigne(QStringLiteral(" "));
            // The flagged yearly line carries the credit of 3,00, and its playing of the sound is
            // counted in m_blow.
            c.FieldOpAutoAnnee.setLigne(a, {OpsAuto::MarqueBip(), OpsAuto::ColonneJourMasque("30", "0204"), "Cheque",
                                            "Taxe", "Impots", "", QLocale().toString(3.0, 'f', 2), "", "0204"});
            QVERIFY(Stockage::enregistreCompte(chemin(), c).ok());
        }
        QFile f(chemin());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The explicit length of 19 makes the search cover every byte of the literal.
        QVERIFY(f.readAll().contains(QByteArray("\xE2\x99\xAA\t30 .F.A........", 19)));
        f.close();

        // One month later: written at once, no question, the flagged one plays "Blow".
        Horloge::fixe(QDate(2026, 2, 3));
        int questions = 0;
        {
            Compte c;
            QVERIFY(rouvre(c, questions).ok());
            QCOMPARE(questions, 0);
            QCOMPARE(c.gDateAuto, 202602);
            QCOMPARE(c.ListOperation.nbLignes(), 2);
            QCOMPARE(c.ListOperation.cellule(0, 1), QStringLiteral("28/02/2026"));
            QCOMPARE(c.ListOperation.cellule(1, 1), QStringLiteral("28/02/2026"));
            QCOMPARE(m_blow, 1);
            QCOMPARE(c.FieldOpAutoAnnee.cellule(0, 0), OpsAuto::MarqueBip());
            // Operations were added while reading, so the account is marked modified; the save
            // keeps them, and the next reading adds nothing.
            QVERIFY(c.bmodif);
            QVERIFY(Stockage::enregistreCompte(chemin(), c).ok());
        }
        // Reopened the same month: nothing more.
        {
            Compte c;
            QVERIFY(rouvre(c, questions).ok());
            QCOMPARE(c.ListOperation.nbLignes(), 2);
            QCOMPARE(questions, 0);
            QVERIFY(!c.bmodif);
        }
        // Three months later: the question; answered, March to May once each.
        Horloge::fixe(QDate(2026, 5, 9));
        {
            Compte c;
            QVERIFY(rouvre(c, questions).ok());
            QCOMPARE(questions, 1);
            QCOMPARE(c.ListOperation.nbLignes(), 2);
            // Reading only asked; calling AjouteOpAuto stands for the answer and adds three
            // monthly rows and one yearly row, giving 2 + 4 = 6.
            AjouteOpAuto(c);
            c.CalcSolde();
            QCOMPARE(c.gDateAuto, 202605);
            QCOMPARE(c.ListOperation.nbLignes(), 6);
            QCOMPARE(c.ListOperation.cellule(4, 1), QStringLiteral("30/04/2026"));
            QCOMPARE(c.ListOperation.cellule(4, 3), QStringLiteral("Loyer"));
            QCOMPARE(c.ListOperation.cellule(3, 3), QStringLiteral("Taxe"));
            QCOMPARE(m_blow, 2);
            QVERIFY(Stockage::enregistreCompte(chemin(), c).ok());
        }
        {
            Compte c;
            QVERIFY(rouvre(c, questions).ok());
            QCOMPARE(questions, 1);
            QCOMPARE(c.ListOperation.nbLignes(), 6);
            // 100 − 4 × 12,50 + 2 × 3,00 = 56,00: four monthly debits and two yearly credits.
            QCOMPARE(c.ListOperation.cellule(5, 7), QLocale().toString(100 - 4 * 12.5 + 2 * 3.0, 'f', 2));
        }
        // Answered "Annuler": the question comes back at the next reading.
        Horloge::fixe(QDate(2026, 7, 1));
        // Without AjouteOpAuto nothing is added, so gDateAuto stays 202605 and each reading asks
        // again; the running count goes to 2 and then 3.
        for (int fois = 2; fois <= 3; ++fois) {
            Compte c;
            QVERIFY(rouvre(c, questions).ok());
            QCOMPARE(questions, fois);
            QCOMPARE(c.ListOperation.nbLignes(), 6);
            QCOMPARE(c.gDateAuto, 202605);
        }
    }
};

QTEST_GUILESS_MAIN(TestOpsAutoFichier)
#include "test_opsauto_fichier.moc"
