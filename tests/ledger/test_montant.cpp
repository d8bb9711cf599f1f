/*
 * Checks the Montant money type and the ModeleOperations table. Montant reads text either under
 * given decimal and grouping marks or under any marks, has an exact reading that refuses what
 * qint64 cents cannot hold, formats for display and for storage, rounds doubles to cents and
 * saturates its arithmetic. The table keeps every cell's text exactly as written and derives
 * cents, date keys and ranks from it, through sorts, deletions and a change of default locale.
 * Each _data slot feeds its rows to the slot of the same name through QFETCH. Slots that set a
 * default locale leave it set until cleanupTestCase restores C.
 */
#include <QtTest>

#include <limits>

#include "modeles.h"
#include "montant.h"

// The money type, and the operation table that holds amounts as cents but
// must give back every cell's text exactly as it was written.
class TestMontant : public QObject
{
    Q_OBJECT

    static Marques fr() { return {QLatin1Char(','), QString(QChar(0x202F))}; }
    // A Marques pairs a decimal mark with a grouping mark. fr() is comma plus narrow no-break
    // space (U+202F); this one is point plus comma, used to check display and re-reading under
    // other marks.
    static Marques en() { return {QLatin1Char('.'), QStringLiteral(",")}; }

private slots:
    // Several slots set French or US English as the default locale and do not reset it, so the C
    // locale is restored once at the end.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // Each row gives a text, the cents expected under the French marks, and the cents expected
    // from the reading that accepts any marks.
    void lecture_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<qint64>("local");  // under the comma marks
        QTest::addColumn<qint64>("toutes"); // whatever the marks
        QTest::newRow("vide") << "" << qint64(0) << qint64(0);
        QTest::newRow("affichage") << QString::fromUtf8("-1\u202F234,50") << qint64(-123450) << qint64(-123450);
        // Under the French marks the point is not a decimal mark, so only 1234 counts (123400
        // cents); read under any marks, the point is decimal and gives 123450.
        QTest::newRow("stockage") << "1234.50" << qint64(123400) << qint64(123450);
        // Spaces between digits do not split the number: " 1 5" is 15, so 1500 cents.
        QTest::newRow("espaces groupes") << " 1 5" << qint64(1500) << qint64(1500);
        // Half a cent rounds up: 0,005 becomes 1 cent, not 0.
        QTest::newRow("arrondi") << "0,005" << qint64(1) << qint64(1);
        // A third decimal below half is dropped: 2,994 gives 299 cents.
        QTest::newRow("trois decimales") << "2,994" << qint64(299) << qint64(299);
        QTest::newRow("signe plus") << "+7" << qint64(700) << qint64(700);
        // The local reading is expected to keep only the 12 before the inner minus (1200 cents).
        // The reading under any marks gives 123 (12300 cents).
        QTest::newRow("moins au milieu") << "12-3" << qint64(1200) << qint64(12300);
        // Seventeen nines times 100 is above the qint64 maximum of about 9.22e18, so both readings
        // stop at the maximum.
        QTest::newRow("dix-sept chiffres") << "99999999999999999" << std::numeric_limits<qint64>::max()
                                           << std::numeric_limits<qint64>::max();
        QTest::newRow("lettres") << "abc" << qint64(0) << qint64(0);
        // Exact over the whole range of the cents, not only sixteen digits.
        QTest::newRow("seize chiffres et centimes") << "1234567890123456,78" << qint64(123456789012345678)
                                                    << qint64(123456789012345678);
        // Its magnitude in cents, 1234567890123456789, is still below 9223372036854775807, so it
        // must come back exact and not saturated.
        QTest::newRow("dix-sept chiffres qui tiennent") << "-12345678901234567,89"
                                                        << qint64(-1234567890123456789)
                                                        << qint64(-1234567890123456789);
        // Leading zeros do not count against the range: this reads as 1,5, so 150 cents.
        QTest::newRow("zeros de tete") << "000000000000000000001,5" << qint64(150) << qint64(150);
    }

    // Exact, or nothing: the cents cannot hold it.
    void lectureExacte_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("tient");
        QTest::addColumn<qint64>("centimes");
        QTest::newRow("usuel") << "-1 234,5" << true << qint64(-123450);
        // 92233720368547758,07 is exactly the qint64 maximum counted in cents.
        QTest::newRow("bout de la plage") << "92233720368547758,07" << true << std::numeric_limits<qint64>::max();
        // One cent above the maximum, so depuisLocalExact gives no value.
        QTest::newRow("un centime de trop") << "92233720368547758,08" << false << qint64(0);
        // Rounding the third decimal 5 up would give ,08, which is past the maximum.
        QTest::newRow("arrondi au-dela") << "92233720368547758,075" << false << qint64(0);
        QTest::newRow("vingt chiffres") << "12345678901234567890" << false << qint64(0);
        QTest::newRow("vingt chiffres negatifs") << "-12345678901234567890" << false << qint64(0);
    }
    void lectureExacte()
    {
        QFETCH(QString, texte);
        QFETCH(bool, tient);
        QFETCH(qint64, centimes);
        // The exact reading uses the French marks, so "-1 234,5" here gives -123450.
        const std::optional<Montant> m = Montant::depuisLocalExact(texte, fr());
        QCOMPARE(m.has_value(), tient);
        // For rows that do not fit, the non-exact reading is checked instead. With a leading minus
        // it must give minus the maximum, not qint64 min.
        if (tient)
            QCOMPARE(m->centimes(), centimes);
        // What does not fit reads as the end of the range on its side.
        else
            QCOMPARE(Montant::depuisLocal(texte, fr()).centimes(),
                     texte.startsWith('-') ? -std::numeric_limits<qint64>::max()
                                           : std::numeric_limits<qint64>::max());
    }
    void lecture()
    {
        QFETCH(QString, texte);
        QFETCH(qint64, local);
        QFETCH(qint64, toutes);
        // Each text is read three ways: with the French marks passed in, with any marks, and with
        // the default locale's marks after French is made the default.
        QCOMPARE(Montant::depuisLocal(texte, fr()).centimes(), local);
        QCOMPARE(Montant::depuisToutesMarques(texte).centimes(), toutes);
        // After this line the one-argument depuisLocal must agree with the explicit French marks.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(Montant::depuisLocal(texte).centimes(), local);
    }

    void formesEtCalcul()
    {
        const Montant m = Montant::deCentimes(-123456789);
        // Display groups the digits by threes with the narrow no-break space: -123456789 cents
        // shows as -1 234 567,89.
        QCOMPARE(m.affichage(fr()), QString::fromUtf8("-1\u202F234\u202F567,89"));
        QCOMPARE(m.affichage(en()), QStringLiteral("-1,234,567.89"));
        // Storage has no grouping, a point as the decimal mark and two decimals, whatever the
        // marks.
        QCOMPARE(m.stockage(), QStringLiteral("-1234567.89"));
        // A default Montant displays as an empty text but is stored as "0.00".
        QCOMPARE(Montant().affichage(fr()), QString());
        QCOMPARE(Montant().stockage(), QStringLiteral("0.00"));
        QCOMPARE(Montant::deCentimes(5).affichage(en()), QStringLiteral("0.05"));
        // The double closest to 1.005 lies just below it, yet the expected result is 101 cents and
        // not 100.
        QCOMPARE(Montant::deDouble(1.005).centimes(), qint64(101));
        // -0,125 is exact in binary and rounds away from zero, to -13 cents.
        QCOMPARE(Montant::deDouble(-0.125).centimes(), qint64(-13));

        QVERIFY(Montant::deCentimes(1) < Montant::deCentimes(2));
        QCOMPARE((Montant::deCentimes(250) - Montant::deCentimes(1000)).centimes(), qint64(-750));
        // Sums stop at the ends instead of wrapping round.
        const Montant haut = Montant::deCentimes(std::numeric_limits<qint64>::max());
        // Adding one cent to the maximum stays at the maximum.
        QCOMPARE((haut + Montant::deCentimes(1)).centimes(), std::numeric_limits<qint64>::max());
        // Minus the maximum, less 5 cents, stops at qint64 min instead of wrapping round to a
        // positive value.
        QCOMPARE((-haut - Montant::deCentimes(5)).centimes(), std::numeric_limits<qint64>::min());
        // Negating min cannot be held in qint64, so the result is the maximum.
        QCOMPARE((-Montant::deCentimes(std::numeric_limits<qint64>::min())).centimes(),
                 std::numeric_limits<qint64>::max());
    }

    // Every text written into a cell reads back as written, usual form or
    // not, and its number is what the text reads as.
    void celluleGardeSonTexte_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<qint64>("nombre"); // cents, date key or NumOrdre
        QTest::newRow("marque x") << 0 << "x" << qint64(0);
        QTest::newRow("marque autre") << 0 << "xx" << qint64(0);
        QTest::newRow("date") << 1 << "05/03/2024" << qint64(20240305);
        // The expected key is 20240005: the year and day are read, and the one-digit month counts
        // as 0.
        QTest::newRow("date courte") << 1 << "5/3/2024" << qint64(20240005);
        QTest::newRow("date zero") << 1 << "00/00/0000" << qint64(0);
        // Cheque numbers keep their leading zeros and length as text; column 2 has no number
        // derived in this test.
        QTest::newRow("cheque zeros") << 2 << "0001234" << qint64(0);
        QTest::newRow("cheque long") << 2 << "123456789012" << qint64(0);
        QTest::newRow("nature") << 2 << QString::fromUtf8("Chèque") << qint64(0);
        QTest::newRow("montant usuel") << 5 << QString::fromUtf8("1\u202F234,50") << qint64(123450);
        QTest::newRow("montant sans groupe") << 5 << "1234,5" << qint64(123450);
        // Under the French marks the point is not a decimal mark, so "12.50" gives 1200 cents.
        QTest::newRow("montant point") << 6 << "12.50" << qint64(1200);
        QTest::newRow("montant zero ecrit") << 6 << "0,00" << qint64(0);
        QTest::newRow("solde texte") << 7 << "abc" << qint64(0);
        QTest::newRow("rang entier") << 8 << "12" << qint64(12);
        QTest::newRow("rang affichage") << 8 << "3,00" << qint64(3);
        // The rank reads only the leading 1 of "1 000,00". Ranks "3,00" and "2.5" likewise keep
        // only their integer part.
        QTest::newRow("rang groupe") << 8 << QString::fromUtf8("1\u202F000,00") << qint64(1);
        QTest::newRow("rang decimal") << 8 << "2.5" << qint64(2);
        QTest::newRow("rang zeros") << 8 << "007" << qint64(7);
    }
    void celluleGardeSonTexte()
    {
        QFETCH(int, colonne);
        QFETCH(QString, texte);
        QFETCH(qint64, nombre);
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        // The model is built with no parent and lives on the stack of the slot.
        ModeleOperations m(nullptr);
        m.ajouteLigne(QStringLiteral("X"));
        m.ajouteLigne(QStringLiteral("X"));
        // The two rows marked "X" go first, so the sorts and removals below have other rows to
        // move the tested row past. r is the third row.
        const int r = m.ajouteLigne();
        // The row id, not the index, follows the row through sorts and removals, so it is used to
        // find the row again.
        const quint64 id = m.idLigne(r);
        m.setCellule(r, colonne, texte);
        QCOMPARE(m.cellule(r, colonne), texte);
        QCOMPARE(m.ligne(r).at(colonne), texte);
        if (colonne == 1)
            QCOMPARE(qint64(m.cleDate(r)), nombre);
        if (colonne == 5)
            QCOMPARE(m.debitCentimes(r), nombre);
        if (colonne == 6)
            QCOMPARE(m.creditCentimes(r), nombre);
        if (colonne == 8)
            QCOMPARE(qint64(m.numOrdre(r)), nombre);
        // Sorts and removals of other rows move no text to another row.
        m.setCellule(0, ModeleOperations::ColDescription, QStringLiteral("zz"));
        // Row 0 now has the largest description and the list is sorted in descending order, once
        // on that column and once on the tested column, so the rows change places.
        m.trie(ModeleOperations::ColDescription, -1);
        m.trie(colonne, -1);
        // Each removal picks one of the other rows: row 1 when the tested row is at 0, otherwise
        // row 0. So only the tested row is left after two removals.
        m.supprimeLigne(m.ligneDeId(id) == 0 ? 1 : 0);
        m.supprimeLigne(m.ligneDeId(id) == 0 ? 1 : 0);
        QCOMPARE(m.nbLignes(), 1);
        QCOMPARE(m.idLigne(0), id);
        QCOMPARE(m.cellule(0, colonne), texte);
        // Under other marks the texts stay; the amounts are read again.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Under US English the text must stay as written. Only the debit is read again, with the
        // English marks.
        QCOMPARE(m.cellule(0, colonne), texte);
        if (colonne == 5)
            QCOMPARE(m.debitCentimes(0), Montant::depuisLocal(texte, en()).centimes());
        // Reading the cents under the new marks must not rewrite the stored text.
        QCOMPARE(m.cellule(0, colonne), texte);
    }

    // Deleting a few or many selected rows keeps every other row's texts,
    // those held aside included, with its row.
    void suppressionDeSelections_data()
    {
        QTest::addColumn<int>("pas"); // every pas-th row is selected
        QTest::newRow("quelques") << 13;
        QTest::newRow("beaucoup") << 2;
    }
    void suppressionDeSelections()
    {
        QFETCH(int, pas);
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        ModeleOperations m(nullptr);
        QHash<quint64, QStringList> attendu;
        // Forty rows. Debit "i,5" is not the display form, and rank "i.25" uses a point, so both
        // texts must survive as written.
        for (int i = 0; i < 40; ++i) {
            const int r = m.ajouteLigne(QStringLiteral(" "));
            m.setCellule(r, 3, QStringLiteral("Libellé %1").arg(i));
            m.setCellule(r, 5, QStringLiteral("%1,5").arg(i)); // not the usual form
            m.setCellule(r, 8, QStringLiteral("%1.25").arg(i));
        }
        // The debits run from 0,5 to 39,5, so a descending sort reverses the insertion order.
        m.trie(ModeleOperations::ColDebit, -1);
        QList<int> choisies;
        for (int r = 0; r < m.nbLignes(); ++r) {
            // Row 0 is always chosen. A step of 13 chooses rows 0, 13, 26 and 39 (four rows); a
            // step of 2 chooses twenty.
            if (r % pas == 0)
                choisies.append(r);
            else
                attendu.insert(m.idLigne(r), m.ligne(r));
        }
        m.setSelection(choisies);
        // supprimeSelection returns the number of rows it removed, which must equal the number
        // selected.
        QCOMPARE(m.supprimeSelection(), int(choisies.size()));
        QCOMPARE(m.nbLignes(), int(attendu.size()));
        for (int r = 0; r < m.nbLignes(); ++r)
            QCOMPARE(m.ligne(r), attendu.value(m.idLigne(r)));
        // Still sorted as before: only the chosen rows left.
        for (int r = 1; r < m.nbLignes(); ++r)
            QVERIFY(m.debitCentimes(r - 1) >= m.debitCentimes(r));
    }
};

// Runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestMontant)
#include "test_montant.moc"
