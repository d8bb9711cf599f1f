// Large accounts: the operation lines of a large file are read in several
// parts at once, and its save is written straight from the list. Both must
// give exactly what a line read alone and a small account give.
#include <QLocale>
#include <QtTest>

#include "compte.h"
#include "fichiercompte.h"
#include "horloge.h"
#include "reglages.h"
#include "routines.h"
#include "stockage.h"

namespace {

constexpr int kOperations = 70000; // several parts, whatever the processors

// One operation line of every kind the files hold, by its number.
QByteArray ligneOperation(int i)
{
    static const QList<QByteArray> marques = {" ", "x", "X", "", "?"};
    static const QList<QByteArray> dates = {"03/02/2021", "31/02/2023", "1/2/2020", "", "29/02/2024",
                                            "12/13/2022"};
    static const QList<QByteArray> montants = {"0.00", "12.50", "-3.5", "1234567.89", "", "1,5",
                                               "0.005", "99999999999999999.99", "abc", "7"};
    QByteArray l = marques[i % marques.size()] + '\t' + dates[(i / 3) % dates.size()] + '\t';
    l += (i % 5 == 0 ? QByteArray::number(1000000 + i) : QByteArray("Carte")) + '\t';
    switch (i % 7) {
    case 0:
        l += "Libell\xc3\xa9 " + QByteArray::number(i % 300); // UTF-8
        break;
    case 1:
        l += "Caf\xe9 " + QByteArray::number(i % 40); // not UTF-8: an old Mac text
        break;
    default:
        l += "Courses " + QByteArray::number(i % 900);
    }
    l += '\t' + QByteArray(i % 11 ? "Maison" : "Sant\xc3\xa9") + '\t';
    l += montants[i % montants.size()] + '\t' + montants[(i / 2) % montants.size()] + '\t';
    l += montants[(i / 5) % montants.size()] + '\t' + QByteArray::number(1 + i % 4);
    if (i % 13 == 0)
        l.truncate(l.size() / 2); // a cut line: missing fields read empty
    return l;
}

QByteArray fichier(const QList<QByteArray> &lignes)
{
    QByteArray f = "-350\n1.00\n2%,10%,8%,1*,10%,10%,10%,10%,0,\n" + QByteArray::number(lignes.size()) + '\n';
    for (const QByteArray &l : lignes)
        f += l + '\n';
    f += "1000.00\n0.00\n1\n1\n2024\n0000001\n0\n0\n\n\n\n\n\n\n10\n50\n747\n308\n100\n100\n50\n50\n"
         "60\n60\n202412\n0\n";
    return f;
}

// Lines the reader of bytes must leave to the reader of texts, or read as it
// reads them: marks of a text's start, code points a decoder may refuse,
// bytes that are not UTF-8, amounts, ranks and natures of every form.
QByteArray ligneRare(int i)
{
    static const QList<QByteArray> lignes = {
        "\xef\xbb\xbfx\t01/02/2021\tCB\tDebut marque\tB\t1.00\t0.00\t0.00\t1\t",
        " \t01/02/2021\tCB\tMarque\xef\xbb\xbf au milieu\t\xef\xbb\xbf" "C\t1.00\t0.00\t0.00\t2\t",
        " \t01/02/2021\tCB\tNon caract\xef\xbf\xbere\tC\t1.00\t0.00\t0.00\t3\t",
        " \t01/02/2021\tCB\tVisage \xf0\x9f\x98\x80\tC\t1.00\t0.00\t0.00\t4\t",
        " \t01/02/2021\tCB\tTrop long \xc0\xaf\tC\t1.00\t0.00\t0.00\t5\t",
        " \t01/02/2021\tCB\tDemi \xed\xa0\x80\tC\t1.00\t0.00\t0.00\t6\t",
        "x\t02/02/2021\t00001234\tA\tB\t-0.00\t000123.45\t123456789012345.67\t3.00\t",
        "X\t02/02/2021\t123456789\tA\tB\t1234567890123456.78\t12.3\t+5.00\t-2\t",
        " \t02/02/2021\t16777216\tA\tB\t 5.00\t5.\t.50\t\t",
        " \t02/02/2021\t12a\tA\tB\t-12.34\t0.00\t0.00\t007\t",
        " \t02/02/2021\t\tA\tB\t1.00\t0.00\t0.00\t2147483648\t",
        " \t02/02/2021\tCB\tA\tB\t1.00\t0.00\t0.00\t1\tplus\tde champs\t",
        " \t02/02/2021\tCB\tTabulation finale absente\tB\t1.00\t0.00\t0.00\t1",
        "",
    };
    return lignes[i % lignes.size()];
}

// A file of these lines, its operation count given apart, each line ended
// as `fin(i)` says.
template <class Fin>
QByteArray fichierAvec(const QList<QByteArray> &lignes, qsizetype compte, Fin fin)
{
    QByteArray f = "-350\n1.00\n2%,10%,8%,1*,10%,10%,10%,10%,0,\n" + QByteArray::number(compte) + '\n';
    for (qsizetype i = 0; i < lignes.size(); ++i)
        f += lignes[i] + fin(i);
    f += "1000.00\n0.00\n1\n1\n2024\n0000001\n0\n0\n\n\n\n\n\n\n10\n50\n747\n308\n100\n100\n50\n50\n"
         "60\n60\n202412\n0\n";
    return f;
}

// The bytes written to `chemin` and opened from there (`lu`, the program's
// path) and from the bytes themselves (`ouvert`).
bool luEtOuvert(const QByteArray &octets, const QString &chemin, Compte &lu, Compte &ouvert)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(octets) != octets.size())
        return false;
    f.close();
    return Stockage::lisCompte(chemin, lu).ok() && Stockage::chargeCompte(octets, ouvert).ok();
}

} // namespace

class TestGrand : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        InitialiseReglages();
        InstalleReglagesParDefaut();
        Horloge::fixe(QDate(2024, 12, 20));
    }

    void lectureEtEnregistrement_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("fr_FR") << QStringLiteral("fr_FR");
        QTest::newRow("en_US") << QStringLiteral("en_US");
    }

    void lectureEtEnregistrement()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        QList<QByteArray> lignes;
        for (int i = 0; i < kOperations; ++i)
            lignes.append(ligneOperation(i));
        const QByteArray octets = fichier(lignes);

        // Every line reads as it reads alone in a one-operation file.
        const EtatCompte grand = FichierCompte::lis(octets);
        QCOMPARE(grand.operations.size(), kOperations);
        for (int i = 0; i < kOperations; i += 1 + i % 3) {
            const EtatCompte seul = FichierCompte::lis(fichier({lignes[i]}));
            if (grand.operations[i] != seul.operations[0])
                QFAIL(qPrintable(QStringLiteral("line %1: %2 instead of %3")
                                     .arg(i)
                                     .arg(grand.operations[i].join(u'|'),
                                          seul.operations[0].join(u'|'))));
        }

        // Opened and saved, the account writes what its parsed state writes,
        // and reads back to the same rows.
        Compte compte;
        QVERIFY(Stockage::chargeCompte(octets, compte).ok());
        const QByteArray enregistre = Stockage::SaveOperation(compte, 1, compte.ListOperation.nbLignes());
        QCOMPARE(enregistre, FichierCompte::ecris(Stockage::etatDe(compte)));
        Compte relu;
        QVERIFY(Stockage::chargeCompte(enregistre, relu).ok());
        QCOMPARE(relu.ListOperation.nbLignes(), kOperations);
        for (int r = 0; r < kOperations; r += 97)
            QCOMPARE(relu.ListOperation.ligne(r), compte.ListOperation.ligne(r));
        QCOMPARE(Stockage::SaveOperation(relu, 1, kOperations), enregistre);
    }

    void ouvertureCommeLecture_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("ecart"); // the count written less the lines there are
        QTest::addColumn<bool>("finsMelees");
        QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << 0 << false;
        QTest::newRow("en_US, LF CRLF CR") << QStringLiteral("en_US") << 0 << true;
        QTest::newRow("compte trop petit") << QStringLiteral("fr_FR") << -1234 << true;
        QTest::newRow("compte trop grand") << QStringLiteral("fr_FR") << 5 << true;
        QTest::newRow("compte nul") << QStringLiteral("fr_FR") << -kOperations << false;
    }

    // An account opened from a large file has the rows of the file as it
    // parses into texts, cell by cell: whatever the line ends, and wherever
    // the count written stops the operations. The parsed texts are checked
    // against each line read alone.
    void ouvertureCommeLecture()
    {
        QFETCH(QString, locale);
        QFETCH(int, ecart);
        QFETCH(bool, finsMelees);
        QLocale::setDefault(QLocale(locale));
        QList<QByteArray> lignes;
        for (int i = 0; i < kOperations; ++i)
            lignes.append(i % 5 == 4 ? ligneRare(i / 5) : ligneOperation(i));
        static const QByteArray fins[] = {"\n", "\r\n", "\r"};
        // A CR before an empty line ended by a LF would make one CRLF.
        const auto fin = [&lignes, finsMelees](qsizetype i) {
            const qsizetype k = finsMelees ? (i * 7 + i / 3) % 3 : 0;
            return k == 2 && i + 1 < lignes.size() && lignes[i + 1].isEmpty() ? fins[0] : fins[k];
        };
        const QByteArray octets = fichierAvec(lignes, kOperations + ecart, fin);

        const EtatCompte etat = FichierCompte::lis(octets);
        // Past the operations, the lines that follow are read as operations.
        const qsizetype attendues = kOperations + ecart;
        QCOMPARE(etat.operations.size(), attendues);
        for (qsizetype i = 0; i < std::min<qsizetype>(attendues, kOperations); i += 1 + i % 5) {
            const EtatCompte seul = FichierCompte::lis(fichierAvec({lignes[i]}, 1, fin));
            QCOMPARE(etat.operations[i], seul.operations[0]);
        }
        if (ecart == 0)
            QCOMPARE(etat.soldeInit, FormatLocalCentimes(100000));

        Compte ouvert, lu;
        QVERIFY(Stockage::chargeCompte(octets, ouvert).ok());
        Stockage::chargeEtat(etat, lu);
        QCOMPARE(ouvert.ListOperation.nbLignes(), lu.ListOperation.nbLignes());
        for (int r = 0; r < ouvert.ListOperation.nbLignes(); ++r)
            if (ouvert.ListOperation.ligne(r) != lu.ListOperation.ligne(r))
                QFAIL(qPrintable(QStringLiteral("row %1: %2 instead of %3")
                                     .arg(r)
                                     .arg(ouvert.ListOperation.ligne(r).join(u'|'),
                                          lu.ListOperation.ligne(r).join(u'|'))));
        QCOMPARE(ouvert.FieldSoldeInit(), lu.FieldSoldeInit());
        QCOMPARE(ouvert.FieldSoldeBanque(), lu.FieldSoldeBanque());
        QCOMPARE(ouvert.LbIndex(), lu.LbIndex());
        QCOMPARE(Stockage::SaveOperation(ouvert, 1, ouvert.ListOperation.nbLignes()),
                 Stockage::SaveOperation(lu, 1, lu.ListOperation.nbLignes()));
    }

    // A large file read from the disk (in parts, by several threads) opens
    // as its bytes open.
    void lectureDuDisque()
    {
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        QList<QByteArray> lignes;
        for (int i = 0; i < kOperations; ++i)
            lignes.append(ligneOperation(i));
        const QByteArray octets = fichier(lignes);
        QTemporaryDir dossier;
        Compte lu, ouvert;
        QVERIFY(luEtOuvert(octets, dossier.filePath(QStringLiteral("grand.tra")), lu, ouvert));
        QCOMPARE(lu.ListOperation.nbLignes(), kOperations);
        QCOMPARE(Stockage::SaveOperation(lu, 1, kOperations), Stockage::SaveOperation(ouvert, 1, kOperations));
    }

    // Texts met once are left in the file's bytes while it is read: kept
    // with them where they are most of the bytes, copied otherwise. Either
    // way every text reads back after the bytes are let go (a fault here is
    // a read of freed memory), the same as a reading of bytes that stay.
    void textesDansLesOctetsDuFichier_data()
    {
        QTest::addColumn<int>("nombre");
        QTest::addColumn<int>("unSur"); // one libellé in that many is its own
        QTest::newRow("grand, tous différents") << 30000 << 1;
        QTest::newRow("grand, un sur cent") << 30000 << 100;
        QTest::newRow("grand, tous pareils") << 30000 << 0;
        QTest::newRow("petit, tous différents") << 40 << 1;
        QTest::newRow("petit, un sur trois") << 40 << 3;
    }
    void textesDansLesOctetsDuFichier()
    {
        QFETCH(int, nombre);
        QFETCH(int, unSur);
        QLocale::setDefault(QLocale(QStringLiteral("fr_FR")));
        QList<QByteArray> lignes;
        QStringList libelles, categories;
        for (int i = 0; i < nombre; ++i) {
            QByteArray libelle = unSur && i % unSur == 0
                                     ? "PAIEMENT CB REF " + QByteArray::number(9000000 + i * 7) + QByteArray(80, 'Z')
                                     : QByteArray("PAIEMENT CB MAGASIN") + QByteArray(80, 'Y');
            // Some lines are not plain ASCII: read through the decoder.
            if (i % 17 == 0)
                libelle += " caf\xc3\xa9";
            libelles << QString::fromUtf8(libelle);
            // An accent in the category leaves the libellé a plain field.
            const QByteArray categorie = (i % 4 == 0 ? "Sant\xc3\xa9 " : "Cat ") + QByteArray::number(i % 5);
            categories << QString::fromUtf8(categorie);
            lignes << " \t03/02/2021\tCarte\t" + libelle + '\t' + categorie + "\t1.00\t0.00\t0.00\t1\t";
        }
        const QByteArray octets = fichier(lignes);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("libelles.tra"));
        Compte lu, ouvert;
        QVERIFY(luEtOuvert(octets, chemin, lu, ouvert));
        QCOMPARE(lu.ListOperation.nbLignes(), nombre);
        for (int i = 0; i < nombre; i += std::max(1, nombre / 500)) {
            QCOMPARE(lu.ListOperation.cellule(i, 3), libelles.at(i));
            QCOMPARE(lu.ListOperation.cellule(i, 4), categories.at(i));
        }
        QCOMPARE(Stockage::SaveOperation(lu, 1, nombre), Stockage::SaveOperation(ouvert, 1, nombre));
        // A copy of the table outlives the account it was taken from.
        TableOperations copie;
        {
            Compte seul;
            QVERIFY(Stockage::lisCompte(chemin, seul).ok());
            copie = seul.ListOperation.table();
        }
        QCOMPARE(copie.texte(nombre - 1, 3), libelles.last());
        QCOMPARE(copie.texte(0, 3), libelles.first());
    }
};

QTEST_GUILESS_MAIN(TestGrand)
#include "test_grand.moc"
