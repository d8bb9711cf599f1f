// Exchange files of operations: writing, reading, ranges and the CSV field reader.
#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include "../storage/limitetaille.h"
#include "compte.h"
#include "echange.h"
#include "modeles.h"
#include "oligne.h"
#include "routines.h"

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

    // Export then import gives back the cells, "x" as "X", empty amounts empty.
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
                        "1" + g + "234" + d + "56"});
        ajoute(source, {"", "31/12/1999", "1234567", "Chèque n° 5", "Loisirs", "", "2" + g + "000" + d + "00", "-0" + d + "01"});
        ajoute(source, {"X", "01/01/2000", "Virement", "", "", "", "", ""});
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
        QTest::newRow("complete") << "\t5\t3\t2024\t" << "05/03/2024";
        QTest::newRow("siecle absent") << "\t05\t03\t99\t" << "05/03/0099";
        QTest::newRow("trop de chiffres") << "\t123\t03\t12024\t" << "23/03/2024";
        QTest::newRow("non numerique") << "\tab\t\t\t" << "00/00/0000";
        QTest::newRow("champs manquants") << "X" << "00/00/0000";
    }
    void dates()
    {
        QFETCH(QString, ligne);
        QFETCH(QString, date);
        Compte c;
        QCOMPARE(ImporterTXT(c, ligne.toLatin1()).lignesAjoutees, 1);
        QCOMPARE(c.ListOperation.cellule(0, 1), date);
    }

    void montants_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("cellule"); // "!" = refused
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
    }
    void montants()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, champ);
        QFETCH(QString, cellule);
        QLocale::setDefault(locale);
        Compte c;
        const ResultatImport r = ImporterTXT(c, ("\t01\t01\t2024\tn\tl\tc\t" + champ + "\t\t\t").toLatin1());
        if (cellule == QLatin1String("!")) {
            QVERIFY(r.montantRefuse);
            QCOMPARE(c.ListOperation.nbLignes(), 0);
        } else {
            QVERIFY(!r.montantRefuse);
            QCOMPARE(c.ListOperation.cellule(0, 5), cellule);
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

        // A name so long that no temporary file can be made beside it: the
        // write fails, the earlier file stays whole.
        const QString long_ = dossier.filePath(QString(248, QLatin1Char('n')) + ".txt");
        QCOMPARE(ExporteFichier(c.ListOperation, long_, 1, 1).erreur, Erreur::Aucune);
        const QByteArray avant = [&] { QFile f(long_); f.open(QIODevice::ReadOnly); return f.readAll(); }();
        QCOMPARE(avant.count('\n'), 1);
        ajoute(c, {"x", "02/01/2024", "Carte", "b", "", "2,00"});
        QCOMPARE(ExporteFichier(c.ListOperation, long_, 1, 2).erreur, Erreur::Ecriture);
        QFile f(long_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), avant);
        QCOMPARE(c.ListOperation.cellule(1, 0), QStringLiteral("x")); // not written, not marked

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
