// Exchange files of operations: writing, reading, ranges and the CSV field reader.
#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "../storage/limitetaille.h"
#include "compte.h"
#include "comptes.h"
#include "echange.h"
#include "modeles.h"
#include "oligne.h"
#include "routines.h"
#include "stockage.h"

using namespace Echange;

namespace {
const QLocale kFr(QLocale::French, QLocale::France);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);

// Appends one row from its nine cells (the hidden order column stays empty).
void ajoute(Compte &c, const QStringList &cellules)
{
    const int r = c.ListOperation.ajouteLigne(cellules.value(0));
    for (int col = 1; col < cellules.size(); ++col)
        c.ListOperation.setCellule(r, col, cellules.at(col));
}

QStringList lignesDe(const QByteArray &octets)
{
    QStringDecoder dec("macintosh");
    QStringList l = QString(dec.decode(octets)).split(QLatin1Char('\n'));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

QStringList cellules(const Compte &c, int r)
{
    QStringList l = c.ListOperation.ligne(r);
    return l.mid(0, 8);
}

// The exchange lines as the program first wrote them, from each cell's
// text: the writer working from the table's numbers must give the same
// bytes.
QByteArray lignesDeReference(const ModeleOperations &liste, const QList<int> &rangs, bool csv)
{
    const QChar decimale = MarqueDecimale();
    const QString groupe = MarqueGroupement();
    QString texte;
    const QChar guillemet = QLatin1Char('"');
    auto champ = [&](QStringView v) {
        if (!csv) {
            texte.append(v);
            texte.append(QLatin1Char('\t'));
            return;
        }
        texte.append(guillemet);
        for (QChar c : v) {
            texte.append(c);
            if (c == guillemet)
                texte.append(guillemet);
        }
        texte.append(guillemet);
        texte.append(QLatin1Char(','));
    };
    auto montant = [&](const QString &cellule) {
        if (csv)
            texte.append(guillemet);
        texte.append(Montant::deCentimes(CDblMontantCentimesAvec(cellule, decimale, groupe)).sansGroupement(decimale));
        texte.append(csv ? QStringLiteral("\",") : QStringLiteral("\t"));
    };
    for (int r : rangs) {
        const QString marque = liste.cellule(r, 0);
        champ(marque.compare(QLatin1String("x"), Qt::CaseInsensitive) == 0 ? QStringLiteral("X") : marque);
        const QString date = liste.cellule(r, 1);
        champ(QStringView(date).left(2));
        champ(QStringView(date).mid(3, 2));
        champ(QStringView(date).right(4));
        for (int col = 2; col <= 4; ++col)
            champ(liste.cellule(r, col));
        for (int col = 5; col <= 7; ++col)
            montant(liste.cellule(r, col));
        texte.append(QLatin1Char('\n'));
    }
    return QStringEncoder("macintosh").encode(texte);
}

// The rows as the program first read them: the whole text decoded in the
// encoding it was made in, each line cut into text cells, the cells handed
// to the list.
void importeDeReference(Compte &compte, const QByteArray &octets, bool csv, bool utf8)
{
    const QString texte = utf8 ? QString::fromUtf8(octets) : QStringDecoder("macintosh").decode(octets);
    QList<QStringList> rangees;
    for (QString ligne : texte.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        if (QString(ligne).remove(QLatin1Char(' ')).remove(QLatin1Char('\t')).isEmpty())
            continue;
        QStringList champs;
        if (csv) {
            qint32 position = 1;
            for (int k = 0; k < 10; ++k)
                champs << ExtraireChamp(ligne, position);
        } else {
            champs = ligne.split(QLatin1Char('\t'));
            while (champs.size() < 10)
                champs << QString();
        }
        bool reconnue = champs.at(0).size() <= 1;
        for (int k = 1; k <= 3; ++k)
            for (QChar c : champs.at(k))
                reconnue = reconnue && ((c.isDigit() && c.unicode() < 128) || c == u' ' || c == u'\t');
        if (!reconnue)
            break;
        // A day of the calendar from 1900 to 2100, each field its digits
        // with blanks around them at most.
        int date[3] = {0, 0, 0};
        for (int k = 1; k <= 3; ++k) {
            QString chiffres = champs.at(k).trimmed();
            while (chiffres.size() > 1 && chiffres.startsWith(QLatin1Char('0')))
                chiffres.remove(0, 1);
            bool nombre = false;
            date[k - 1] = chiffres.size() <= 8 ? chiffres.toInt(&nombre) : 0;
            if (!nombre)
                date[k - 1] = 0;
        }
        if (!QDate(date[2], date[1], date[0]).isValid() || date[2] < 1900 || date[2] > 2100)
            break;
        QStringList cellules{champs.at(0),
                             CompleteZeros(champs.at(1), 2) + "/" + CompleteZeros(champs.at(2), 2) + "/"
                                 + CompleteZeros(champs.at(3), 4),
                             champs.at(4), champs.at(5), champs.at(6)};
        bool refuse = false;
        for (int k = 7; k < 10; ++k) {
            QString m = champs.at(k);
            if (m.isEmpty()) {
                cellules << QString();
                continue;
            }
            if (!VerifieMontant(m) || (k < 9 && std::abs(ConvertitMontantCentimes(m)) > kPlafondImport)) {
                refuse = true;
                break;
            }
            cellules << FormatMontantCentimes(ConvertitMontantCentimes(m));
        }
        if (refuse)
            break;
        rangees << cellules;
    }
    ModeleOperations &liste = compte.ListOperation;
    liste.ajouteLignes(rangees);
    // Each row's running balance is the one of its date, from the oldest
    // (rows of the same date in the file's order); the file's is not kept.
    std::vector<int> rangs(size_t(liste.nbLignes()));
    std::iota(rangs.begin(), rangs.end(), 0);
    std::stable_sort(rangs.begin(), rangs.end(),
                     [&liste](int a, int b) { return liste.cleDate(a) < liste.cleDate(b); });
    qint64 solde = 0;
    for (int r : rangs) {
        solde = SoldeApres(solde, liste.debitCentimes(r), liste.creditCentimes(r));
        liste.setCellule(r, ModeleOperations::ColSolde, FormatMontantCentimes(solde));
    }
}
} // namespace

class TestEchange : public QObject
{
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(kFr); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    // The example row, in both formats and both locales.
    void ecriture_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("txt");
        QTest::addColumn<QString>("csv");
        QTest::newRow("virgule") << kFr
            << "X\t05\t03\t2024\tCarte\tSuper Marche\tDepense ordinaire\t65,40\t0,00\t1234,56\t"
            << "\"X\",\"05\",\"03\",\"2024\",\"Carte\",\"Super Marche\",\"Depense ordinaire\",\"65,40\",\"0,00\",\"1234,56\",";
        QTest::newRow("point") << kEn
            << "X\t05\t03\t2024\tCarte\tSuper Marche\tDepense ordinaire\t65.40\t0.00\t1234.56\t"
            << "\"X\",\"05\",\"03\",\"2024\",\"Carte\",\"Super Marche\",\"Depense ordinaire\",\"65.40\",\"0.00\",\"1234.56\",";
    }
    void ecriture()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, txt);
        QFETCH(QString, csv);
        QLocale::setDefault(locale);
        const QString d = locale.decimalPoint();
        const QString g = locale.groupSeparator();
        Compte c;
        ajoute(c, {"x", "05/03/2024", "Carte", "Super Marche", "Depense ordinaire", "65" + d + "40", "",
                   "1" + g + "234" + d + "56"});
        ajoute(c, {" ", "06/03/2024", "Cheque", "Dû « été »", "", "", "", "-7" + d + "05"});
        ajoute(c, {"", "07/03/2024", "a\"b", "", "", "", "", ""});
        const QList<int> tout = LignesDePlage(c.ListOperation, 1, 3);

        const QStringList t = lignesDe(LignesTXT(c.ListOperation, tout));
        QCOMPARE(t.size(), 3);
        QCOMPARE(t.at(0), txt);
        const QString zero = "0" + d + "00";
        // A mark " " is written as one space, an empty one as nothing; a negative
        // balance keeps its sign; accents survive the legacy encoding.
        QCOMPARE(t.at(1), QString(" \t06\t03\t2024\tCheque\tDû « été »\t\t" + zero + "\t" + zero + "\t-7" + d + "05\t"));
        QCOMPARE(t.at(2).count(QLatin1Char('\t')), 10);
        QVERIFY(t.at(2).startsWith("\t07\t03\t2024\ta\"b\t"));

        const QStringList v = lignesDe(LignesCSV(c.ListOperation, tout));
        QCOMPARE(v.at(0), csv);
        // A quote inside a field is doubled; every line ends with a comma.
        QVERIFY(v.at(2).startsWith("\"\",\"07\",\"03\",\"2024\",\"a\"\"b\","));
        QVERIFY(v.at(2).endsWith(QLatin1Char(',')));
        // Writing alone changes nothing in the list.
        QCOMPARE(c.ListOperation.cellule(0, 0), QStringLiteral("x"));
    }

    void marquesApresExport()
    {
        Compte c;
        ajoute(c, {"x", "01/01/2024", "Carte", "a", "", "1,00"});
        ajoute(c, {"x", "02/01/2024", "Carte", "b", "", "1,00"});
        ajoute(c, {"X", "03/01/2024", "Carte", "c", "", "1,00"});
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QVERIFY(ExporterTXT(b, c.ListOperation, 2, 3));
        // Only the rows written turn "x" into "X"; the account stays unmodified.
        QCOMPARE(c.ListOperation.cellule(0, 0), QStringLiteral("x"));
        QCOMPARE(c.ListOperation.cellule(1, 0), QStringLiteral("X"));
        QCOMPARE(c.ListOperation.cellule(2, 0), QStringLiteral("X"));
        QVERIFY(!c.bmodif);
        QCOMPARE(lignesDe(b.data()).size(), 2);
    }

    void plages()
    {
        Compte c;
        for (int i = 1; i <= 10; ++i)
            ajoute(c, {" ", QStringLiteral("%1/01/2024").arg(i, 2, 10, QLatin1Char('0'))});
        ModeleOperations &l = c.ListOperation;
        QCOMPARE(LignesDePlage(l, 3, 5), (QList<int>{2, 3, 4}));
        QCOMPARE(LignesDePlage(l, 6, 5), QList<int>{});
        QCOMPARE(PlageDesCommandes(l).derniere, 10);
        // Rows 2, 5 and 9 selected: the pair is (2, -3) and designates exactly them.
        l.setSelection({1, 4, 8});
        const PlageLignes p = PlageDesCommandes(l);
        QCOMPARE(p.premiere, 2);
        QCOMPARE(p.derniere, -3);
        QCOMPARE(LignesDePlage(l, p.premiere, p.derniere), (QList<int>{1, 4, 8}));
        QCOMPARE(LignesDePlage(l, 1, -2), (QList<int>{1, 4}));
        QCOMPARE(LignesDePlage(l, 6, -5), (QList<int>{8}));
        QCOMPARE(LignesDePlage(l, 1, 0), QList<int>{});
        // A single selected row stands for the whole list.
        l.setSelection({4});
        QCOMPARE(PlageDesCommandes(l).premiere, 1);
        QCOMPARE(PlageDesCommandes(l).derniere, 10);
    }

    // Export then import gives back the cells, "x" as "X", empty amounts
    // empty; the balances are the account's own (here those of the dates).
    void allerRetour_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("csv");
        QTest::newRow("txt virgule") << kFr << false;
        QTest::newRow("csv virgule") << kFr << true;
        QTest::newRow("txt point") << kEn << false;
        QTest::newRow("csv point") << kEn << true;
    }
    void allerRetour()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, csv);
        QLocale::setDefault(locale);
        const QString d = locale.decimalPoint();
        const QString g = locale.groupSeparator();
        Compte source;
        ajoute(source, {"x", "05/03/2024", "Carte", "Super, \"Marché\"", "Dépense", "65" + d + "40", "",
                        "1" + g + "934" + d + "60"});
        ajoute(source, {"", "31/12/1999", "1234567", "Chèque n° 5", "Loisirs", "", "2" + g + "000" + d + "00",
                        "2" + g + "000" + d + "00"});
        ajoute(source, {"X", "01/01/2000", "Virement", "", "", "", "", "2" + g + "000" + d + "00"});
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QVERIFY(csv ? ExporterCSV(b, source.ListOperation, 1, 3) : ExporterTXT(b, source.ListOperation, 1, 3));

        Compte cible;
        const ResultatImport r = csv ? ImporterCSV(cible, b.data()) : ImporterTXT(cible, b.data());
        QVERIFY(!r.montantRefuse);
        QCOMPARE(r.lignesAjoutees, 3);
        QCOMPARE(cible.ListOperation.nbLignes(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(cellules(cible, i), cellules(source, i));
        QCOMPARE(cible.ListOperation.cellule(0, 0), QStringLiteral("X"));
        QCOMPARE(cible.ListOperation.cellule(0, 8), QString());
    }

    void dates_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("refusee"); // the date named when the line is refused
        QTest::addColumn<bool>("absente");    // refused as a line with no date at all
        QTest::newRow("complete") << "\t5\t3\t2024\t" << "05/03/2024" << QString() << false;
        QTest::newRow("zeros devant") << "\t0005\t003\t0002024\t" << "05/03/2024" << QString() << false;
        // Never another date than the file's: no century made up, no digit
        // dropped, no missing field read as zero.
        QTest::newRow("siecle absent") << "\t05\t03\t99\t" << QString() << "05/03/99" << false;
        QTest::newRow("trop de chiffres") << "\t123\t03\t12024\t" << QString() << "123/03/12024" << false;
        QTest::newRow("champs manquants") << "X" << QString() << QString() << true;
    }
    void dates()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, date);
        QFETCH(QString, refusee);
        QFETCH(bool, absente);
        Compte c;
        const ResultatImport r = ImporterTXT(c, ligne.toLatin1());
        QCOMPARE(r.lignesAjoutees, date.isEmpty() ? 0 : 1);
        QCOMPARE(r.dateIncorrecte, date.isEmpty() && !absente);
        QCOMPARE(r.dateAbsente, absente);
        QCOMPARE(r.dateRefusee, refusee);
        QCOMPARE(r.numeroLigneRefusee, date.isEmpty() ? 1 : 0);
        if (!date.isEmpty())
            QCOMPARE(c.ListOperation.cellule(0, 1), date);
    }

    void montants_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("cellule"); // "!" = refused, "^" = beyond the ceiling
        QTest::newRow("plus") << kFr << "+12,50" << "12,50";
        QTest::newRow("espaces") << kFr << "1 234,5" << QString("1\u202F234,50");
        QTest::newRow("point decimal sous virgule") << kFr << "12.50" << "12,50";
        QTest::newRow("point de milliers") << kFr << "1.234" << QString("1\u202F234,00");
        QTest::newRow("moins au milieu") << kFr << "12-5" << "!";
        QTest::newRow("deux virgules") << kFr << "1,2,3" << "!";
        QTest::newRow("lettre") << kFr << "12a" << "!";
        QTest::newRow("vide") << kFr << "" << "";
        QTest::newRow("zero") << kFr << "0,00" << "";
        QTest::newRow("point sous point") << kEn << "-12.50" << "-12.50";
        QTest::newRow("virgule de milliers") << kEn << "1,234.50" << "1,234.50";
        QTest::newRow("au plafond") << kFr << "-99 999 999,99" << QString("-99\u202F999\u202F999,99");
        QTest::newRow("au-dela du plafond") << kFr << "100000000" << "^";
        QTest::newRow("negatif au-dela") << kEn << "-100,000,000.00" << "^";
        QTest::newRow("vingt chiffres") << kFr << "12345678901234567890" << "^";
    }
    void montants()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, champ);
        QFETCH(QString, cellule);
        QLocale::setDefault(locale);
        Compte c;
        // The same amount as a credit; as a running balance (a sum, which
        // may be larger) it is never held to the ceiling.
        for (int k : {0, 1}) {
            Compte c;
            const QByteArray ligne = ("\t01\t01\t2024\tn\tl\tc\t" + QString(k, QLatin1Char('\t')) + champ
                                      + "\t\t\t").toUtf8();
            const ResultatImport r = ImporterTXT(c, ligne);
            QCOMPARE(r.montantRefuse, cellule == QLatin1String("!"));
            QCOMPARE(r.montantHorsLimite, cellule == QLatin1String("^"));
            if (r.montantRefuse || r.montantHorsLimite) {
                QCOMPARE(r.numeroLigneRefusee, 1);
                QCOMPARE(c.ListOperation.nbLignes(), 0);
            } else {
                QCOMPARE(c.ListOperation.cellule(0, 5 + k), cellule);
            }
        }
        if (cellule == QLatin1String("^")) {
            Compte c;
            const ResultatImport r
                = ImporterCSV(c, ("\"\",\"01\",\"01\",\"2024\",\"n\",\"l\",\"c\",\"\",\"\",\"" + champ + "\",\n").toUtf8());
            QVERIFY(!r.montantHorsLimite && !r.montantRefuse);
            QCOMPARE(c.ListOperation.nbLignes(), 1);
        }
    }

    // A refused amount on line 3: lines 1 and 2 stay whole, the half-read row
    // of line 3 is not kept, nothing after it is read.
    void montantRefuse()
    {
        Compte c;
        ajoute(c, {" ", "01/01/2020", "Carte", "avant"});
        const QByteArray f = "\t02\t01\t2024\tCarte\tun\tc\t1,00\t\t\t\n"
                             "\t03\t01\t2024\tCarte\tdeux\tc\t\t2,00\t\t\n"
                             "\t04\t01\t2024\tCarte\ttrois\tc\t3,00\tdeux,00\t\t\n"
                             "\t05\t01\t2024\tCarte\tquatre\tc\t4,00\t\t\t\n";
        const ResultatImport r = ImporterTXT(c, f);
        QVERIFY(r.montantRefuse);
        QCOMPARE(r.numeroLigneRefusee, 3);
        QCOMPARE(r.lignesAjoutees, 2);
        QCOMPARE(c.ListOperation.nbLignes(), 3);
        QCOMPARE(c.ListOperation.cellule(1, 3), QStringLiteral("un"));
        QCOMPARE(c.ListOperation.cellule(2, 6), QStringLiteral("2,00"));
    }

    // Empty lines carry no operation; every line end is understood.
    void lignesVides_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("nb");
        QTest::newRow("fichier vide") << QByteArray() << 0;
        QTest::newRow("fin de ligne finale") << QByteArray("\t01\t01\t2024\t\n\n") << 1;
        QTest::newRow("ligne vide au milieu") << QByteArray("\t01\t01\t2024\t\r\n\r\n\t02\t01\t2024\t\r\n") << 2;
        QTest::newRow("fins Mac") << QByteArray("\t01\t01\t2024\t\r\t02\t01\t2024\t\r") << 2;
        QTest::newRow("sans fin") << QByteArray("\t01\t01\t2024\t") << 1;
    }
    void lignesVides()
    {
        QFETCH(QByteArray, octets);
        QFETCH(int, nb);
        Compte c;
        QCOMPARE(ImporterTXT(c, octets).lignesAjoutees, nb);
        QCOMPARE(ImporterCSV(c, QByteArray(octets).replace('\t', ',')).lignesAjoutees, nb);
        for (int r = 0; r < c.ListOperation.nbLignes(); ++r)
            QVERIFY(c.ListOperation.cellule(r, 1) != QLatin1String("00/00/0000"));
    }

    // Any bytes at all read without a fault: rows only from lines read, each
    // with a date of the row's form.
    void octetsQuelconques()
    {
        QRandomGenerator g(13);
        const QByteArray alphabet("\"\t,\r\n0123456789-+., xX\xca\x8e\xff\x00");
        for (int essai = 0; essai < 200; ++essai) {
            QByteArray o;
            const int n = int(g.bounded(400));
            for (int i = 0; i < n; ++i)
                o.append(g.bounded(4) == 0 ? char(g.bounded(256)) : alphabet.at(int(g.bounded(alphabet.size()))));
            for (bool csv : {false, true}) {
                Compte c;
                const ResultatImport r = csv ? ImporterCSV(c, o) : ImporterTXT(c, o);
                QCOMPARE(c.ListOperation.nbLignes(), r.lignesAjoutees);
                QVERIFY(r.lignesAjoutees <= o.count('\n') + o.count('\r') + 1);
                for (int k = 0; k < c.ListOperation.nbLignes(); ++k)
                    QCOMPARE(c.ListOperation.cellule(k, 1).size(), 10);
            }
        }
    }

    void extraireChamp_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QStringList>("champs");
        QTest::newRow("entre guillemets") << "\"a\",\"1,50\"," << QStringList{"a", "1,50", ""};
        QTest::newRow("sans guillemets") << "a,b,c" << QStringList{"a", "b", "c", ""};
        QTest::newRow("dernier sans virgule") << "\"a\",\"b\"" << QStringList{"a", "b", ""};
        QTest::newRow("guillemet double") << "\"il dit \"\"oui\"\"\",\"x\"," << QStringList{"il dit \"oui\"", "x", ""};
        QTest::newRow("champ vide") << "\"\",\"x\"," << QStringList{"", "x"};
        // The character after a closing quote is skipped, comma or not.
        QTest::newRow("apres guillemet") << "\"a\"xb,c" << QStringList{"a", "b", "c"};
        QTest::newRow("guillemet dans champ nu") << "a\"b,c" << QStringList{"a\"b", "c"};
        QTest::newRow("non ferme") << "\"abc" << QStringList{"abc", ""};
        QTest::newRow("ligne vide") << "" << QStringList{"", ""};
    }
    void extraireChamp()
    {
        QFETCH(QString, ligne);
        QFETCH(QStringList, champs);
        qint32 position = 1;
        for (const QString &attendu : champs)
            QCOMPARE(ExtraireChamp(ligne, position), attendu);
    }


    // A line of another layout stops the import there, as a refused amount
    // does, and is named; lines of blanks are skipped.
    void lignesNonReconnues_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("csv");
        QTest::addColumn<int>("ajoutees");
        QTest::addColumn<int>("refusee"); // 0: none
        const QByteArray bonne = "X\t01\t02\t2024\tCarte\tPain\tC\t1,20\t\t\t\n";
        QTest::newRow("entete de banque")
            << QByteArray("Date;Libell\xc3\xa9;Montant\r\n05/03/2024;Caf\xc3\xa9;-3,50\r\n") << true << 0 << 1;
        QTest::newRow("jour en lettres") << bonne + "\tab\t02\t2024\t\n" + bonne << false << 1 << 2;
        QTest::newRow("annee avec lettre") << bonne + "\t01\t02\t20a4\t\n" << false << 1 << 2;
        QTest::newRow("mois avec espace insecable") << bonne + "\t01\t\xca" "02\t2024\t\n" << false << 1 << 2;
        QTest::newRow("marque longue") << bonne + "XX\t01\t02\t2024\t\n" << false << 1 << 2;
        QTest::newRow("lignes vides comptees") << bonne + "\n\r\n \nfoo\t1\t2\t3\t\n" << false << 1 << 5;
        QTest::newRow("blancs sautes") << "  \t \n" + bonne + "\t\t\r\n   \n" + bonne << false << 2 << 0;
        QTest::newRow("chiffres et blancs") << QByteArray("\t 5\t03 \t2024\t\n") << false << 1 << 0;
        QTest::newRow("image") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20) << false << 0 << 1;
        QTest::newRow("csv jour en lettres") << QByteArray("\"\",\"01\",\"01\",\"2024\",\n\"\",\"ab\",\"01\",\"2024\",\n")
                                             << true << 1 << 2;
        QTest::newRow("marque d'octets non UTF-8 sous BOM")
            << QByteArray("\xef\xbb\xbf\t01\t02\t2024\t\nJ\xa4\xa4\t01\t02\t2024\t\n") << false << 1 << 2;
        QTest::newRow("csv marque accentuee") << QByteArray("\"\xc3\xa9\",\"01\",\"01\",\"2024\",\n") << true << 1 << 0;
    }
    void lignesNonReconnues()
    {
        QFETCH(QByteArray, octets);
        QFETCH(bool, csv);
        QFETCH(int, ajoutees);
        QFETCH(int, refusee);
        Compte c;
        ajoute(c, {" ", "01/01/2020", "Carte", "avant"});
        const ResultatImport r = csv ? ImporterCSV(c, octets) : ImporterTXT(c, octets);
        QCOMPARE(r.lignesAjoutees, ajoutees);
        QCOMPARE(c.ListOperation.nbLignes(), 1 + ajoutees);
        QCOMPARE(r.ligneNonReconnue, refusee != 0);
        QCOMPARE(r.numeroLigneRefusee, refusee);
        QVERIFY(!r.montantRefuse);
        QCOMPARE(c.ListOperation.cellule(0, 3), QStringLiteral("avant"));
    }

    // UTF-8 is told from Mac OS Roman, the same through bytes and through a
    // file; the export stays Mac OS Roman.
    void encodages_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<QString>("marque");
        QTest::newRow("utf8") << QByteArray("\t01\t02\t2024\tCarte\tCaf\xc3\xa9 \xe2\x82\xac\t\t\t\t\t\n") << "Café €" << "";
        QTest::newRow("mac") << QByteArray("\t01\t02\t2024\tCarte\tCaf\x8e\t\t\t\t\t\n") << "Café" << "";
        QTest::newRow("bom") << QByteArray("\xef\xbb\xbfX\t01\t02\t2024\tCarte\tCafe\t\t\t\t\t\n") << "Cafe" << "X";
        QTest::newRow("utf8 invalide") << QByteArray("\t01\t02\t2024\tCarte\tCaf\xc3\xa9 \x8e\t\t\t\t\t\n")
                                       << QString::fromUtf8("Caf\u221a\u00a9 é") << "";
        QTest::newRow("surrogat code") << QByteArray("\t01\t02\t2024\tCarte\t\xed\xa0\x80\t\t\t\t\t\n")
                                       << QString::fromUtf8("\u00cc\u2020\u00c4") << "";
        QTest::newRow("marque utf8") << QByteArray("\xc3\xa9\t01\t02\t2024\t\n") << "" << "é";
        QTest::newRow("utf8 typographique")
            << QByteArray("\t01\t02\t2024\tCarte\tL\xe2\x80\x99\xc3\xa9tang \xe2\x80\x9cvu\xe2\x80\x9d \xe2\x80\x93 \xc5\x92uf "
                          "\xc2\xa0\xc3\xbf\t\t\t\t\t\r\n")
            << QString::fromUtf8("L’étang “vu” – Œuf \u00a0ÿ") << "";
        QTest::newRow("autre ecriture avec bom") << QByteArray("\xef\xbb\xbf\t01\t02\t2024\tCarte\t\xce\xa9\t\t\t\t\t\n")
                                                 << QString::fromUtf8("Ω") << "";
        QTest::newRow("controle C1") << QByteArray("\t01\t02\t2024\tCarte\t\xc2\x80\t\t\t\t\t\n") << QString(QChar(0x80))
                                     << "";
        // Lines ended by a lone CR: the writer's mark of Mac OS Roman.
        QTest::newRow("fins CR") << QByteArray("\t01\t02\t2024\tCarte\t\xc3\xa9\t\t\t\t\t\r")
                                 << QString::fromUtf8("√©") << "";
        QTest::newRow("mac lisible en utf8, marque")
            << QByteArray("\t01\t02\t2024\tCarte\tL\xd5\x8etang\t\t\t\t\t\r") << QString::fromUtf8("L’étang") << "";
        // The price of the rule: unmarked, such bytes read as UTF-8.
        QTest::newRow("mac lisible en utf8, sans marque")
            << QByteArray("\t01\t02\t2024\tCarte\tL\xd5\x8etang\t\t\t\t\t\n") << QString::fromUtf8("L\u054etang") << "";
        // One character beyond Western text leaves the accents of the file
        // as they are, whatever the line ends.
        const struct {
            const char *nom;
            const char *octets;
        } autres[] = {{"marque de commerce", "\xe2\x84\xa2"}, {"fleche", "\xe2\x86\x92"},
                      {"coche", "\xe2\x9c\x93"},               {"numero", "\xe2\x84\x96"},
                      {"emoji", "\xf0\x9f\x98\x80"},           {"grec", "\xce\x9a\xce\xb1\xcf\x86\xce\xad\xcf\x82"},
                      {"cyrillique", "\xd0\x9a\xd0\xbe\xd1\x84\xd0\xb5"}};
        for (const auto &a : autres) {
            for (const char *fin : {"\n", "\r\n"}) {
                const QByteArray libelle = QByteArray("Caf\xc3\xa9 ") + a.octets;
                QTest::addRow("%s, %s", a.nom, fin[0] == '\n' ? "LF" : "CR LF")
                    << "\t01\t02\t2024\tCarte\t" + libelle + "\t\t\t\t\t" + fin + "\t02\t02\t2024\tCarte\tCaf\xc3\xa9\t\t\t\t\t"
                           + fin
                    << QString::fromUtf8(libelle) << "";
            }
        }
    }
    void encodages()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, libelle);
        QFETCH(QString, marque);
        QTemporaryDir dossier;
        for (bool csv : {false, true}) {
            QByteArray o = octets;
            if (csv) {
                // The same fields quoted and comma-separated.
                const bool bom = o.startsWith("\xef\xbb\xbf");
                const QByteArray fin = octets.contains("\r\n") ? "\r\n" : octets.contains('\r') ? "\r" : "\n";
                o = bom ? o.left(3) : QByteArray();
                for (const QByteArray &ligne : QByteArray(octets.sliced(bom ? 3 : 0)).replace(fin, "\n").split('\n')) {
                    if (ligne.isEmpty())
                        continue;
                    for (const QByteArray &ch : ligne.split('\t'))
                        o += '"' + ch + "\",";
                    o += fin;
                }
            }
            const QString fichier = dossier.filePath(csv ? "e.csv" : "e.txt");
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(o);
            f.close();
            Compte parOctets, parFichier;
            const ResultatImport r = csv ? ImporterCSV(parOctets, o) : ImporterTXT(parOctets, o);
            QCOMPARE(ImporteFichier(parFichier, fichier).erreur, Erreur::Aucune);
            QCOMPARE(r.lignesAjoutees, int(octets.count('\n') + (octets.endsWith('\r') ? 1 : 0)));
            for (const Compte *c : {&parOctets, &parFichier}) {
                QCOMPARE(c->ListOperation.nbLignes(), r.lignesAjoutees);
                QCOMPARE(c->ListOperation.cellule(0, 3), libelle);
                QCOMPARE(c->ListOperation.cellule(0, 0), marque);
                if (r.lignesAjoutees > 1)
                    QCOMPARE(c->ListOperation.cellule(1, 3), QStringLiteral("Café"));
            }
        }
        Compte e;
        ajoute(e, {" ", "01/02/2024", "Carte", "Café"});
        QVERIFY(LignesTXT(e.ListOperation, {0}).contains("\tCaf\x8e\t"));
        QVERIFY(LignesCSV(e.ListOperation, {0}).contains("\"Caf\x8e\","));
    }

    // Every text Mac OS Roman holds comes back from the program's own
    // export as it went: each pair of characters above 127, alone in its
    // file, written and read through a file on disk as the commands do.
    void exportRelu_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::newRow("txt") << false;
        QTest::newRow("csv") << true;
    }
    void exportRelu()
    {
        QFETCH(bool, csv);
        QByteArray hauts;
        for (int b = 128; b < 256; ++b)
            hauts.append(char(b));
        const QString mac = QStringDecoder("macintosh").decode(hauts);
        QCOMPARE(mac.size(), 128);
        Compte source;
        for (QChar a : mac)
            for (QChar b : mac)
                ajoute(source, {" ", "01/02/2024", "Carte", QString(a) + b, "", "1,00"});
        // In memory where the machine has such a folder: 16,384 files, each
        // put in place whole.
        QTemporaryDir dossier(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/echange-XXXXXX")
                                                                        : QString());
        const QString fichier = dossier.filePath(csv ? "paire.csv" : "paire.txt");
        int marquees = 0;
        for (int r = 0; r < source.ListOperation.nbLignes(); ++r) {
            QCOMPARE(ExporteFichier(source.ListOperation, fichier, r + 1, r + 1).erreur, Erreur::Aucune);
            Compte relu;
            QCOMPARE(ImporteFichier(relu, fichier).erreur, Erreur::Aucune);
            QCOMPARE(relu.ListOperation.nbLignes(), 1);
            const QString libelle = source.ListOperation.cellule(r, 3);
            QFile f(fichier);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray o = f.readAll();
            marquees += o.endsWith('\r');
            if (relu.ListOperation.cellule(0, 3) != libelle)
                QFAIL(qPrintable(QStringLiteral("%1 lu %2 (%3)")
                                     .arg(libelle, relu.ListOperation.cellule(0, 3), QString::fromLatin1(o.toHex()))));
        }
        // Every pair that forms a two-byte UTF-8 character (a lead byte
        // C2..DF, then 80..BF) is marked, whatever its script.
        QCOMPARE(marquees, 30 * 64);
        // A Western text that UTF-8 would not take keeps its LF.
        QVERIFY(LignesTXT(source.ListOperation, {0}).endsWith("\t\n"));
    }

    // An export whose first line is longer than a read block comes back as
    // it went: its mark is seen however far its first line end lies.
    void premiereLigneAuDelaDUnBloc_data()
    {
        QTest::addColumn<QString>("fichier");
        QTest::newRow("txt") << "long.txt";
        QTest::newRow("csv") << "long.csv";
    }
    void premiereLigneAuDelaDUnBloc()
    {
        QFETCH(QString, fichier);
        Compte source;
        const QString longue = QString(1200000, QLatin1Char('a')) + QString::fromUtf8("√©");
        ajoute(source, {" ", "01/02/2024", "Carte", longue, "", "1,00"});
        ajoute(source, {" ", "02/02/2024", "Carte", QString::fromUtf8("Caf√©"), "", "2,00"});
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(fichier);
        QCOMPARE(ExporteFichier(source.ListOperation, chemin, 1, 2).erreur, Erreur::Aucune);
        Compte relu;
        QCOMPARE(ImporteFichier(relu, chemin).erreur, Erreur::Aucune);
        QCOMPARE(relu.ListOperation.nbLignes(), 2);
        QVERIFY(relu.ListOperation.cellule(0, 3) == longue);
        QCOMPARE(relu.ListOperation.cellule(1, 3), QString::fromUtf8("Caf√©"));
        // UTF-8 behind a first line as long reads as UTF-8.
        QFile f(dossier.filePath("utf8.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\t01\t02\t2024\tCarte\t" + QByteArray(1200000, 'a') + "\t\t\t\t\t\n\t02\t02\t2024\tCarte\tCaf\xc3\xa9 \xe2\x84\xa2\t\t\t\t\t\n");
        f.close();
        Compte utf8;
        QCOMPARE(ImporteFichier(utf8, f.fileName()).erreur, Erreur::Aucune);
        QCOMPARE(utf8.ListOperation.cellule(1, 3), QStringLiteral("Café ™"));
    }

    // The first line end falls on the last byte of the first block read: a
    // lone CR there still marks Mac OS Roman, a CR LF cut in two does not.
    void finDeLigneEnBordDeBloc_data()
    {
        QTest::addColumn<QByteArray>("fin");
        QTest::addColumn<QString>("libelle");
        QTest::newRow("CR seul") << QByteArray("\r") << QString::fromUtf8("√©");
        QTest::newRow("CR LF coupe") << QByteArray("\r\n") << QString::fromUtf8("é");
    }
    void finDeLigneEnBordDeBloc()
    {
        QFETCH(QByteArray, fin);
        QFETCH(QString, libelle);
        const qsizetype bloc = qsizetype(1) << 20;
        QByteArray premiere = "\t01\t02\t2024\tCarte\t\t\t\t\t\t";
        premiere.insert(18, QByteArray(bloc - 1 - premiere.size(), 'a'));
        const QByteArray o = premiere + fin + "\t02\t02\t2024\tCarte\t\xc3\xa9\t\t\t\t\t" + fin;
        QCOMPARE(o.at(bloc - 1), '\r');
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath("bord.txt");
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(o);
        f.close();
        Compte parBlocs, entier;
        QCOMPARE(ImporteFichier(parBlocs, chemin).erreur, Erreur::Aucune);
        ImporterTXT(entier, o);
        QCOMPARE(parBlocs.ListOperation.nbLignes(), 2);
        QCOMPARE(parBlocs.ListOperation.cellule(1, 3), libelle);
        QCOMPARE(entier.ListOperation.cellule(1, 3), libelle);
    }

    // A DOS end-of-file mark read block by block: the last byte of the first
    // block with its line end in the next, or alone in the last block. Either
    // ends the file; the line before it is read whole.
    void marqueDosEnBordDeBloc_data()
    {
        QTest::addColumn<QByteArray>("fin");
        QTest::addColumn<qsizetype>("avant"); // the bytes of the line before the mark
        const qsizetype bloc = qsizetype(1) << 20;
        QTest::newRow("fin de ligne dans le bloc suivant") << QByteArray("\x1A\n") << bloc - 1;
        QTest::newRow("seule dans le dernier bloc") << QByteArray("\x1A") << bloc;
    }
    void marqueDosEnBordDeBloc()
    {
        QFETCH(QByteArray, fin);
        QFETCH(qsizetype, avant);
        QByteArray ligne = "\t01\t02\t2024\tCarte\t\t\t1,00\t\t\t\n";
        const qsizetype libelle = avant - ligne.size();
        ligne.insert(18, QByteArray(libelle, 'a'));
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath("dos.txt");
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ligne + fin);
        f.close();
        Compte c;
        const ResultatFichier r = ImporteFichier(c, chemin);
        QCOMPARE(r.erreur, Erreur::Aucune);
        QCOMPARE(r.import.lignesAjoutees, 1);
        QCOMPARE(c.ListOperation.cellule(0, 3).size(), libelle);
    }

    // The writer made from the table's numbers writes, byte for byte, what
    // the writer made from the cells' texts wrote: on a generated account,
    // on every fixture and on rows of odd cells, under both marks.
    void ecritureCommeReference_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("virgule") << kFr;
        QTest::newRow("point") << kEn;
    }
    void ecritureCommeReference()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        QList<Compte *> comptes;
        auto *genere = new Compte;
        genere->ListOperation.ajouteLignes(operationsGenerees(3000));
        genere->CalcSolde();
        const QString d = locale.decimalPoint();
        ajoute(*genere, {"ab", "5/3/2024", "a\"b\"", QString::fromUtf8("é€\U0001F600 \"q\""), QString(QChar(0xD800)),
                         "99999999999999999999", "1 234" + d + "5", "-0" + d + "001"});
        ajoute(*genere, {"x", "", "1234567", "", "", "-9999999999999999" + d + "99", "12a", "+7"});
        ajoute(*genere, {"X", "31/12/99999", "0012", "\t", "Ω", "", "", QString("-0") + d + "00"});
        ajoute(*genere, {" ", "00/00/0000", "\"", "x\"", "y", "1" + d + "234" + d + "5"});
        comptes << genere;
        for (const QFileInfo &fi : QDir(QStringLiteral(FIXTURES)).entryInfoList({"*.tra"}, QDir::Files)) {
            auto *c = new Compte;
            Stockage::lisCompte(fi.filePath(), *c);
            comptes << c;
        }
        QVERIFY(comptes.size() > 5);
        for (Compte *c : std::as_const(comptes)) {
            const ModeleOperations &l = c->ListOperation;
            QList<int> tout, quelques;
            for (int r = 0; r < l.nbLignes(); ++r) {
                tout << r;
                if (r % 7 == 3)
                    quelques << r;
            }
            for (const QList<int> &rangs : {tout, quelques}) {
                const QByteArray a = LignesTXT(l, rangs), b = lignesDeReference(l, rangs, false);
                if (a != b) {
                    qsizetype k = 0;
                    while (k < a.size() && k < b.size() && a[k] == b[k])
                        ++k;
                    qWarning() << a.mid(std::max<qsizetype>(0, k - 60), 120) << "\n" << b.mid(std::max<qsizetype>(0, k - 60), 120);
                }
                QCOMPARE(LignesTXT(l, rangs), lignesDeReference(l, rangs, false));
                QCOMPARE(LignesCSV(l, rangs), lignesDeReference(l, rangs, true));
            }
        }
        qDeleteAll(comptes);
    }

    // The reader of bytes gives the cells the reader of decoded lines gave,
    // on lines of every kind of field (both marks, both formats, the point
    // grouping digits too).
    void lectureCommeReference_data()
    {
        ecritureCommeReference_data();
        QTest::newRow("virgule, point groupant") << QLocale(QLocale::German, QLocale::Germany);
    }
    void lectureCommeReference()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        const QString d = locale.decimalPoint();
        const QStringList marques{"", " ", "x", "X", "é", "\t"};
        // Mostly real days; now and then a date that stops the reading.
        const QStringList jours{"05", "5", " 7", "000000000012", "28", "05", "5", "", "123", "0", "31"};
        const QStringList moisAnnees{"03", "3", " 12", "02", "13", "2024", "02026", " 1999 ", "26"};
        const QStringList textes{"", "Carte", "1234567", "0012", "Café", "a,b", "a\"b", "Chèque n° 5",
                                 "12345678", "123456789", "\u2603", "a\tb"};
        const QStringList montants{"", "0" + d + "00", "12" + d + "5", "-1234" + d + "56", "+7", "1 234" + d + "50",
                                   "12.50", "1.234", "99999999999999999999", "-", d + "5", "12" + d, "007",
                                   "1" + d + "005", "-0" + d + "001", "12a", "1-2", "12,50", "-3,2",
                                   "1,234", "5,", "12.3.4", "12,3,4"};
        QRandomGenerator g(7);
        for (bool utf8 : {false, true}) {
            for (bool csv : {false, true}) {
                QString texte;
                for (int i = 0; i < 400; ++i) {
                    QStringList champs;
                    champs << marques.at(g.bounded(int(marques.size())));
                    champs << jours.at(g.bounded(g.bounded(8) ? 7 : int(jours.size())));
                    champs << moisAnnees.at(g.bounded(g.bounded(8) ? 4 : 5));
                    champs << moisAnnees.at(g.bounded(8) ? g.bounded(5, 8) : g.bounded(int(moisAnnees.size())));
                    for (int k = 0; k < 3; ++k)
                        champs << textes.at(g.bounded(int(textes.size())));
                    for (int k = 0; k < 3; ++k)
                        champs << montants.at(g.bounded(int(g.bounded(10) ? 5 : montants.size())));
                    for (const QString &ch : std::as_const(champs)) {
                        if (csv) {
                            texte += '"' + QString(ch).replace("\"", "\"\"") + "\",";
                        } else {
                            texte += QString(ch).replace(QLatin1Char('\t'), QLatin1Char(' ')) + '\t';
                        }
                    }
                    texte += i % 3 ? "\n" : "\r\n";
                }
                const QByteArray octets = utf8 ? texte.toUtf8() : QStringEncoder("macintosh").encode(texte);
                Compte nouveau, reference;
                csv ? ImporterCSV(nouveau, octets) : ImporterTXT(nouveau, octets);
                importeDeReference(reference, octets, csv, utf8);
                QVERIFY(reference.ListOperation.nbLignes() > 0);
                QCOMPARE(nouveau.ListOperation.nbLignes(), reference.ListOperation.nbLignes());
                for (int r = 0; r < reference.ListOperation.nbLignes(); ++r) {
                    QCOMPARE(nouveau.ListOperation.ligne(r), reference.ListOperation.ligne(r));
                    QCOMPARE(nouveau.ListOperation.cleDate(r), reference.ListOperation.cleDate(r));
                    QCOMPARE(nouveau.ListOperation.debitCentimes(r), reference.ListOperation.debitCentimes(r));
                    QCOMPARE(nouveau.ListOperation.soldeCentimes(r), reference.ListOperation.soldeCentimes(r));
                }
            }
        }
    }

    // Doubled quotes: each pair is one quote, and a field made of nothing
    // else is read whole.
    void guillemetsDoubles_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("champ");
        QTest::newRow("un guillemet") << "\"\"\"\"," << "\"";
        QTest::newRow("au bout") << "\"ab\"\"\"," << "ab\"";
        QTest::newRow("au debut") << "\"\"\"ab\"," << "\"ab";
        QTest::newRow("deux de suite") << "\"a\"\"\"\"b\"," << "a\"\"b";
        QTest::newRow("non ferme") << "\"a\"\"b" << "a\"b";
        QTest::newRow("longue ligne") << QString(2000001, QLatin1Char('"')) << QString(1000000, QLatin1Char('"'));
    }
    void guillemetsDoubles()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, champ);
        qint32 position = 1;
        QCOMPARE(ExtraireChamp(ligne, position), champ);
        // The same field as a libellé in a line of the file.
        const QByteArray l = "\"\",\"01\",\"02\",\"2024\",\"n\"," + ligne.toLatin1() + "\n";
        Compte c;
        QCOMPARE(ImporterCSV(c, l).lignesAjoutees, 1);
        QCOMPARE(c.ListOperation.cellule(0, 3), champ);
    }


    // A file read block by block gives the rows of the same bytes read
    // whole, wherever a block's end falls: inside a CR LF, inside a UTF-8
    // character, inside a field.
    void fichierParBlocs()
    {
        QTemporaryDir dossier;
        const QByteArray speciale = "x\t01\t02\t2024\tn\t\xe2\x82\xac\xc3\xa9\xe2\x82\xac\tc\t1,00\t\t\t\r\n";
        const qsizetype bloc = qsizetype(1) << 20;
        for (qsizetype decalage = 1; decalage <= speciale.size() + 1; ++decalage) {
            QByteArray o;
            const QByteArray ligne = " \t03\t04\t2024\tCarte\tCaf\xc3\xa9\tDivers\t12,50\t\t\t\r\n";
            while (o.size() + ligne.size() * 2 < bloc - decalage)
                o += ligne;
            // One line of the length that brings the special line where wanted.
            const qsizetype manque = bloc - decalage - o.size();
            QByteArray ajust = " \t03\t04\t2024\tCarte\t\tDivers\t\t\t\t\r\n";
            ajust.insert(19, QByteArray(manque - ajust.size(), 'a'));
            o += ajust + speciale + o.left(3 * ligne.size()) + speciale.left(speciale.size() - 2);
            QCOMPARE(o.indexOf(speciale), bloc - decalage);
            const QString chemin = dossier.filePath("blocs.txt");
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(o);
            f.close();
            Compte parBlocs, entier;
            const ResultatFichier r = ImporteFichier(parBlocs, chemin);
            QCOMPARE(r.erreur, Erreur::Aucune);
            ImporterTXT(entier, o);
            QCOMPARE(parBlocs.ListOperation.nbLignes(), entier.ListOperation.nbLignes());
            QCOMPARE(LignesTXT(parBlocs.ListOperation, {int(o.count('\n')) - 4, int(o.count('\n'))}),
                     LignesTXT(entier.ListOperation, {int(o.count('\n')) - 4, int(o.count('\n'))}));
            QCOMPARE(parBlocs.ListOperation.cellule(parBlocs.ListOperation.nbLignes() - 1, 3), QStringLiteral("€é€"));
        }
        // A line longer than a block, and an amount refused past the first block.
        QByteArray o = "\t01\t02\t2024\tn\t" + QByteArray(3 * bloc, 'l') + "\tc\t1,00\t\t\t\n";
        o += o + "\t01\t02\t2024\tn\tl\tc\t1,2,3\t\t\t\n";
        const QString chemin = dossier.filePath("longue.txt");
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(o);
        f.close();
        Compte c;
        const ResultatFichier r = ImporteFichier(c, chemin);
        QCOMPARE(r.erreur, Erreur::MontantRefuse);
        QCOMPARE(r.import.numeroLigneRefusee, 3);
        QCOMPARE(c.ListOperation.nbLignes(), 2);
        QCOMPARE(c.ListOperation.cellule(1, 3).size(), 3 * bloc);
    }

    // Whatever the path names, the import returns at once: a FIFO, a link
    // to an endless device, a folder are refused unread and the account is
    // left as it was.
    void cheminsQuiNeSontPasDesFichiers()
    {
        QTemporaryDir dossier;
        const QString fifo = dossier.filePath("tube.txt");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString zero = dossier.filePath("zero.csv");
        QVERIFY(QFile::link("/dev/zero", zero));
        const QString sousDossier = dossier.filePath("dossier.txt");
        QVERIFY(QDir().mkdir(sousDossier));
        for (const QString &chemin : {fifo, zero, sousDossier}) {
            Compte c;
            ajoute(c, {" ", "01/01/2024", "Carte", "a"});
            // Run aside, with a limit: a reader that waits or reads for ever
            // ends the test here instead of hanging it.
            std::mutex m;
            std::condition_variable fini;
            bool termine = false;
            ResultatFichier r;
            std::thread t([&] {
                r = ImporteFichier(c, chemin);
                std::lock_guard<std::mutex> verrou(m);
                termine = true;
                fini.notify_one();
            });
            {
                std::unique_lock<std::mutex> verrou(m);
                if (!fini.wait_for(verrou, std::chrono::seconds(20), [&] { return termine; }))
                    qFatal("the import of %s did not return", qPrintable(chemin));
            }
            t.join();
            QCOMPARE(r.erreur, Erreur::Lecture);
            QCOMPARE(c.ListOperation.nbLignes(), 1);
            QVERIFY(!c.bmodif);
        }
    }

    // Rows appended out of date order: the list no longer counts as sorted by
    // date, so the next entry sorts it first; in order, it keeps its sort.
    void ordreApresImport_data()
    {
        QTest::addColumn<int>("tri");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<int>("apres");
        const QByteArray croissant = "\t10\t01\t2024\t\n\t11\t01\t2024\t\n";
        const QByteArray desordre = "\t10\t01\t2024\t\n\t09\t01\t2024\t\n";
        const QByteArray avantDernier = "\t01\t01\t2023\t\n";
        QTest::newRow("croissant suivi") << 1 << croissant << 1;
        QTest::newRow("croissant rompu") << 1 << desordre << 0;
        QTest::newRow("avant la derniere ligne") << 1 << avantDernier << 0;
        QTest::newRow("decroissant suivi") << -1 << avantDernier << -1;
        QTest::newRow("decroissant rompu") << -1 << croissant << 0;
    }
    void ordreApresImport()
    {
        QFETCH(int, tri);
        QFETCH(QByteArray, octets);
        QFETCH(int, apres);
        Compte c;
        ajoute(c, {" ", "05/01/2024"});
        if (tri == 1)
            c.TriParDateUp();
        else if (tri == -1)
            c.TriParDateDown();
        c.TriListOperation = tri;
        ImporterTXT(c, octets);
        QCOMPARE(c.TriListOperation, apres);
        // The heading shows an order only while the list has it.
        QCOMPARE(c.ListOperation.colonneTriee(), apres == 0 ? -1 : int(ModeleOperations::ColDate));
        // The next entry finds the list in date order whatever the import left.
        oLigne o;
        o.jour = "07";
        o.mois = "01";
        o.annee = "2024";
        o.pointage = " ";
        o.description = "saisie";
        c.EcritOperation(o);
        const int sens = c.TriListOperation == -1 ? -1 : 1;
        for (int r = 1; r < c.ListOperation.nbLignes(); ++r)
            QVERIFY(sens * (DateVersEntier(c.ListOperation.cellule(r, 1))
                            - DateVersEntier(c.ListOperation.cellule(r - 1, 1))) >= 0);
    }

    // The whole-file commands: the ending decides before any file is touched,
    // and a failed write leaves the earlier file whole.
    void fichiers()
    {
        QTemporaryDir dossier;
        Compte c;
        ajoute(c, {" ", "01/01/2024", "Carte", "a", "", "1,00"});
        const QString inconnu = dossier.filePath("sortie.dat");
        QCOMPARE(ExporteFichier(c.ListOperation, inconnu, 1, 1).erreur, Erreur::FormatInconnu);
        QVERIFY(!QFile::exists(inconnu));

        const QString txt = dossier.filePath("SORTIE.TXT");
        QCOMPARE(ExporteFichier(c.ListOperation, txt, 1, 1).erreur, Erreur::Aucune);

        // A name that leaves no room for the mark of the copy written beside
        // it is written again all the same.
        const QString long_ = dossier.filePath(QString(248, QLatin1Char('n')) + ".txt");
        QCOMPARE(ExporteFichier(c.ListOperation, long_, 1, 1).erreur, Erreur::Aucune);
        QCOMPARE(ExporteFichier(c.ListOperation, long_, 1, 1).erreur, Erreur::Aucune);
        QFile f(long_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count('\n'), 1);
        ajoute(c, {"x", "02/01/2024", "Carte", "b", "", "2,00"});

        // A full disk while the small file is still in the write buffer.
        {
            LimiteTaille plein(20);
            QCOMPARE(ExporteFichier(c.ListOperation, txt, 1, 2).erreur, Erreur::Ecriture);
        }
        QFile t(txt);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll().count('\n'), 1);
        t.close();
        QCOMPARE(c.ListOperation.cellule(1, 0), QStringLiteral("x"));

        // Import: the ending chooses the reader; an unknown one reads nothing
        // but the account counts as modified.
        Compte d;
        QCOMPARE(ImporteFichier(d, txt).erreur, Erreur::Aucune);
        QCOMPARE(d.ListOperation.nbLignes(), 1);
        QVERIFY(d.bmodif);
        const QString tra = dossier.filePath("compte.tra");
        QVERIFY(QFile::copy(txt, tra));
        d.bmodif = false;
        QCOMPARE(ImporteFichier(d, tra).erreur, Erreur::FormatInconnu);
        QCOMPARE(d.ListOperation.nbLignes(), 1);
        QVERIFY(d.bmodif);
        d.bmodif = false;
        QCOMPARE(ImporteFichier(d, dossier.filePath("absent.csv")).erreur, Erreur::Lecture);
        QVERIFY(!d.bmodif);
        // Some other, huge file under an exchange ending is refused unread.
        const QString enorme = dossier.filePath("film.csv");
        QFile e(enorme);
        QVERIFY(e.open(QIODevice::WriteOnly) && e.resize(qint64(300) << 20));
        e.close();
        QCOMPARE(ImporteFichier(d, enorme).erreur, Erreur::Lecture);
        QCOMPARE(d.ListOperation.nbLignes(), 1);
    }
};

QTEST_GUILESS_MAIN(TestEchange)
#include "test_echange.moc"
