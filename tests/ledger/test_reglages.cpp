/*
 * Checks the process-wide settings from reglages.h: the values present before any call, then what
 * InstalleReglagesParDefaut fills in and what InitialiseReglages resets. QtTest runs private slots
 * in declaration order, and both slots share the same globals. So etatDeDemarrage must stay first
 * to see untouched values. premierLancement ends by calling InitialiseReglages and checking that
 * the counts, the frame top and the first category are back to their starting values.
 */
#include <QtTest>

#include "reglages.h"

class TestReglages : public QObject
{
    Q_OBJECT
private slots:
    void etatDeDemarrage()
    {
        // Before anything is read: empty lists, counts 0, the preferences
        // frame, the red of ticked text.
        QCOMPARE(gCategories.size(), 11);
        QCOMPARE(gLibelles.size(), 15);
        QCOMPARE(gNatures.size(), 11);
        QCOMPARE(gSons.size(), 7);
        QCOMPARE(gNbCategories, 0);
        QCOMPARE(gNbLibelles, 0);
        QCOMPARE(gNbNatures, 0);
        // Joining the four lists checks all 44 slots at once.
        for (const QString &s : gCategories + gLibelles + gNatures + gSons)
            QVERIFY(s.isEmpty());
        QCOMPARE(gPrefsTop, 50);
        QCOMPARE(gPrefsLeft, 20);
        QCOMPARE(gPrefsWidth, 679);
        QCOMPARE(gPrefsHeight, 349);
        QCOMPARE(gCouleurTextePointe, 0xFF0000u);
        QCOMPARE(gCouleurDebit, 0u);
        QCOMPARE(gPositionListe, 0);
        QVERIFY(!gSauvegardeAuto && !gProposeDateJour && !gNePasImprimerCouleurs);
        QVERIFY(gStatJourDebut.isEmpty() && gStatAnneeFin.isEmpty());
        QCOMPARE(gSaisieAutoAnneeLeft, 0);
    }

    void premierLancement()
    {
        // These three values are set before the defaults are installed, so the checks after it can
        // show that InstalleReglagesParDefaut leaves the window frame, the statistics period and
        // the ticked-text colour as it found them.
        gPrefsTop = 77;
        gStatMoisDebut = QStringLiteral("3");
        gSaisieAutoAnneeLeft = 650;
        InstalleReglagesParDefaut();
        QCOMPARE(gNbCategories, 11);
        QCOMPARE(gCategories.at(0), QStringLiteral("Depense ordinaire"));
        QCOMPARE(gCategories.at(7), QStringLiteral("Operation rembours."));
        QCOMPARE(gCategories.at(10), QStringLiteral("Impots"));
        // Only 9 of the 15 libellé slots are filled, and each filled one holds tab-separated
        // fields; from slot 9 onward the list stays empty.
        QCOMPARE(gNbLibelles, 9);
        QCOMPARE(gLibelles.size(), 15);
        QCOMPARE(gLibelles.at(1), QStringLiteral("Retrait personnel\tArgent liquide\tCarte\t60\t "));
        // section(..., 0, 0) takes the first tab-separated field; the trailing space is part of
        // the stored text.
        QCOMPARE(gLibelles.at(3).section(QLatin1Char('\t'), 0, 0), QStringLiteral("P.T.T "));
        QCOMPARE(gLibelles.at(8), QStringLiteral("Compte sur livret\tVirement Interne\tVirement\t \t "));
        QVERIFY(gLibelles.at(9).isEmpty());
        QCOMPARE(gNbNatures, 5);
        QCOMPARE(gNatures.mid(0, 5),
                 QStringList({"Cheque", "Cpte depot", "Virement", "Carte", "Virt. Auto"}));
        QCOMPARE(gCouleurDebit, 0xFFFFFFu);
        QCOMPARE(gCouleurCredit, 0xFFFFFFu);
        QCOMPARE(gCouleurPaires, 0xFFFFFFu);
        QCOMPARE(gCouleurPointees, 0xFFFFFFu);
        QCOMPARE(gSons, QStringList(7, QStringLiteral("---")));
        // Left as they were.
        QCOMPARE(gPrefsTop, 77);
        QCOMPARE(gStatMoisDebut, QStringLiteral("3"));
        QCOMPARE(gSaisieAutoAnneeLeft, 650);
        QCOMPARE(gCouleurTextePointe, 0xFF0000u);

        // This undoes both the defaults and the values set by hand above.
        InitialiseReglages();
        QCOMPARE(gNbCategories, 0);
        QCOMPARE(gPrefsTop, 50);
        QVERIFY(gCategories.at(0).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReglages)
#include "test_reglages.moc"
