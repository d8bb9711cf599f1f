/*
 * Checks that LignesUtf8 prints the rows of a ModeleOperations as the same bytes you get by
 * joining each row's celluleRef texts with tabs, ending each row with a newline and encoding the
 * whole as UTF-8. Each data row sets the default locale and builds a model of three usual rows. It
 * inserts the tested row at list position 1, fills its cells, and checks which columns the table
 * keeps aside against a bit mask. Finally it writes the rows in three calls after a prefix.
 */
#include <QtTest>

#include "lignesutf8.h"
#include "modeles.h"

// The rows printed as UTF-8 straight from their numbers must be the cells'
// own texts, byte for byte, whatever the marks and however odd the cells.
class TestLignesUtf8 : public QObject
{
    Q_OBJECT

    // The cells one by one, as the list gives them, joined and encoded.
    static QByteArray parCellules(const ModeleOperations &m)
    {
        // The whole text is built as a QString and encoded once at the end, so multi-byte
        // characters such as the narrow no-break space come out as their UTF-8 bytes.
        QString t;
        for (int r = 0; r < m.nbLignes(); ++r) {
            for (int col = 0; col < ModeleOperations::kNbColonnes; ++col) {
                if (col > 0)
                    t += u'\t';
                t += m.celluleRef(r, col);
            }
            t += u'\n';
        }
        return t.toUtf8();
    }

private slots:
    // Puts the C locale back after the last row, so the locale chosen by a data row does not
    // outlive these tests.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void commeLesCellules_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("cellules");
        QTest::addColumn<int>("cote"); // the cells kept aside, one bit each

        QTest::newRow("usuelle, groupes d'un caractere de trois octets")
            << "fr_FR"
            << QStringList{" ", "01/01/2024", "CB", QString::fromUtf8("Café crème"), QString::fromUtf8("Santé"),
                           QString::fromUtf8("1\u202F234\u202F567,89"), "", QString::fromUtf8("-12\u202F345,00"), "3"}
            << 0;
        // 0x1E3 sets bits 0, 1, 5, 6, 7 and 8, so the table is expected to keep aside the cells of
        // columns 0, 1, 5, 6, 7 and 8 and none of the others.
        QTest::newRow("cellules hors de leur forme")
            << "fr_FR"
            << QStringList{"?", "1/2/2024", "0012345", QString::fromUtf8("Libellé"), "", "1234,5", "12,3", "abc", "1,5"}
            << 0x1E3;
        // 0x2 sets only bit 1, so the date "00/00/0000" is the only cell expected to be kept
        // aside.
        QTest::newRow("numero en montant, date nulle, rang negatif")
            << "fr_FR"
            << QStringList{"X", "00/00/0000", "99999999", "a", "b", "0,01", "-0,10",
                           QString::fromUtf8("92\u202F233\u202F720\u202F368\u202F547\u202F758,07"),
                           QString::fromUtf8("1\u202F000,00")}
            << 0x2;
        QTest::newRow("rang entier negatif, cheque de huit chiffres")
            << "fr_FR" << QStringList{"x", "29/02/2000", "12345678", "", "", "", "", "", "-7"} << 0;
        QTest::newRow("cellules vides") << "fr_FR" << QStringList{"", "", "", "", "", "", "", "", ""} << 0;
        QTest::newRow("sans groupes")
            << "C"
            << QStringList{"x", "31/12/1999", "Virement", "Salaire", "Revenu", "", "1500.00", "987654321.05", "12.00"}
            << 0;
        QTest::newRow("point de groupe")
            << "de_DE" << QStringList{"", "15/06/2010", "CB", "x", "y", "1.234,56", "", "-1.000.000,00", "2"} << 0;
        QTest::newRow("marques hors ASCII")
            << "ar_EG"
            << QStringList{"", "15/06/2010", "CB", "x", "y", QString::fromUtf8("1\u066C234\u066B56"), "", "", "1"}
            << 0;
    }
    void commeLesCellules()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, cellules);
        QFETCH(int, cote);
        QLocale::setDefault(QLocale(locale));

        ModeleOperations m(nullptr);
        // Filler rows whose nine cells all take a normal form.
        const QStringList usuelle{"x", "02/03/2021", "CB", "Loyer", "Logement", "", "", "", "1"};
        for (int k = 0; k < 3; ++k) {
            const int r = m.ajouteLigne();
            for (int col = 0; col < ModeleOperations::kNbColonnes; ++col)
                m.setCellule(r, col, usuelle.at(col));
        }
        // In the middle of the list: its list row is not its stored row.
        m.insereLigne(1);
        for (int col = 0; col < ModeleOperations::kNbColonnes; ++col)
            m.setCellule(1, col, cellules.at(col));
        // The text read back through cellule must be the text given, even when the cell is kept
        // aside.
        QCOMPARE(m.cellule(1, 3), cellules.at(3));
        // Builds a bit mask from the stored row that list row 1 maps to, with bit col set when
        // that column is kept aside.
        int faite = 0;
        for (int col = 0; col < ModeleOperations::kNbColonnes; ++col)
            if (TableOperations::estACote(m.table().at(m.indexTable(1)), col))
                faite |= 1 << col;
        QCOMPARE(faite, cote);

        const QByteArray attendu = parCellules(m);
        const LignesUtf8 lignes(m);
        QByteArray faites("avant\n");
        // Three calls cover [0,1), [1,2) and [2, row count + 5). The result must equal the whole
        // text after "avant\n", so each call appends rather than replaces, and an end past the
        // last row adds nothing.
        lignes.ecris(0, 1, faites);
        lignes.ecris(1, 2, faites);
        lignes.ecris(2, m.nbLignes() + 5, faites);
        QCOMPARE(faites, "avant\n" + attendu);
    }
};

QTEST_GUILESS_MAIN(TestLignesUtf8)
#include "test_lignesutf8.moc"
