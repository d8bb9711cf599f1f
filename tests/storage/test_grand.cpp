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
};

QTEST_GUILESS_MAIN(TestGrand)
#include "test_grand.moc"
