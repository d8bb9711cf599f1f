// account-dump prints the state the program would open.
#include <QBuffer>
#include <QLocale>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include "comptes.h"
#include "compte.h"
#include "disque.h"
#include "dump.h"
#include "prefs.h"
#include "reglages.h"

#include <fcntl.h>
#include <limits>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

class TestDump : public QObject
{
    Q_OBJECT
private slots:
    void etatImprime();
    void dateDuJourFixee();
    void ceQueLeFichierContient_data();
    void ceQueLeFichierContient();
    void erreurs();
    void nomNonUtf8();
    void fichiersDeZeros_data();
    void fichiersDeZeros();
    void marqueDOrdre_data();
    void marqueDOrdre();
    void pasUnCompte_data();
    void pasUnCompte();
    void grandCompteDansLOrdre_data();
    void grandCompteDansLOrdre();
};

void TestDump::etatImprime()
{
    QProcess p;
    p.start(QStringLiteral(ACCOUNT_DUMP),
            {"--today", "2024-02-20", "--locale", "fr_FR", QStringLiteral(FIXTURES "/gen350.tra")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    QCOMPARE(lignes[0], QStringLiteral("Version\t-350"));
    QVERIFY(lignes.contains(QStringLiteral("QuestionOpAutos\tFalse")));
    QVERIFY(lignes.contains(QStringLiteral("TriListOperation\t-1")));
    QVERIFY(lignes.contains(QStringLiteral("numerocheque\t0123457")));
    const int ops = int(lignes.indexOf(QStringLiteral("ListOperation\t3")));
    QVERIFY(ops > 0);
    QCOMPARE(lignes[ops + 1].split(u'\t'),
             (QStringList{"X", "10/02/2024", "Virement", "Salaire", "Operation Profes.", "",
                          QStringLiteral("1\u202F500,00"), QStringLiteral("1\u202F987,50"), "1,00"}));
    QVERIFY(lignes.contains(QStringLiteral("FieldOpAutoMois\t1")));
    const int budget = int(lignes.indexOf(QStringLiteral("ListeBudget\t2")));
    QVERIFY(budget > 0);
    QCOMPARE(lignes[budget + 1], QStringLiteral("Voiture\t100\t1200"));
}

void TestDump::dateDuJourFixee()
{
    QString sortie, erreurs;
    // Two months late: the question would be asked, nothing written.
    QCOMPARE(accountDump({"--today", "2024-04-02", QStringLiteral(FIXTURES "/gen350.tra")}, sortie,
                         erreurs), 0);
    QVERIFY(sortie.contains(QStringLiteral("QuestionOpAutos\tTrue")));
    QVERIFY(sortie.contains(QStringLiteral("ListOperation\t3\n")));
    // One month late: written at once.
    QCOMPARE(accountDump({"--today", "2024-03-02", QStringLiteral(FIXTURES "/gen350.tra")}, sortie,
                         erreurs), 0);
    QVERIFY(sortie.contains(QStringLiteral("ListOperation\t5\n")));
    QVERIFY(sortie.contains(QStringLiteral("gDateAuto\t202403\n")));
    QVERIFY(sortie.contains(QStringLiteral("bmodif\tTrue\n")));
}

// Without --today the dump prints what the file holds, whatever the day it
// runs: no automatic operation due that day added or asked about, the
// month they were last written and the entry date as stored. With that
// day given, the account as the program opens it then.
void TestDump::ceQueLeFichierContient_data()
{
    // How many months before today's the file says its automatic
    // operations were last written; -1: a month that cannot be.
    QTest::addColumn<int>("retard");
    QTest::addColumn<bool>("dateProposee"); // the settings propose today as the entry date
    QTest::newRow("un mois dû") << 1 << false;
    QTest::newRow("mois abîmé") << -1 << false;
    QTest::newRow("date du jour proposée") << 0 << true;
}

void TestDump::ceQueLeFichierContient()
{
    QFETCH(int, retard);
    QFETCH(bool, dateProposee);
    const QDate aujourdhui = QDate::currentDate();
    const QDate mois = aujourdhui.addMonths(-qMax(retard, 0));
    const QString dateAuto = retard < 0 ? QStringLiteral("999999") : QString::number(mois.year() * 100 + mois.month());
    QTemporaryDir d;
    QFile modele(QStringLiteral(FIXTURES "/gen350.tra"));
    QVERIFY(modele.open(QIODevice::ReadOnly));
    QByteArray octets = modele.readAll();
    QCOMPARE(octets.count("\n202402\n"), 1);
    octets.replace("\n202402\n", "\n" + dateAuto.toLatin1() + '\n');
    const QString chemin = d.filePath(QStringLiteral("compte.tra"));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
    f.close();
    QStringList options{"--locale", "fr_FR"};
    if (dateProposee) {
        InitialiseReglages();
        InstalleReglagesParDefaut();
        gProposeDateJour = true;
        QFile reglages(d.filePath(QStringLiteral("prefs")));
        QVERIFY(reglages.open(QIODevice::WriteOnly));
        QVERIFY(reglages.write(Prefs::ecrisPrefs()) > 0);
        reglages.close();
        InitialiseReglages();
        options << "--prefs" << reglages.fileName();
    }
    // The tool in a process of its own: today is the system's.
    const auto lignes = [&](const QStringList &jour) {
        QProcess p;
        p.start(QStringLiteral(ACCOUNT_DUMP), jour + options + QStringList{chemin});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringList();
        return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    };
    const QStringList tel = lignes({});
    QVERIFY(!tel.isEmpty());
    QVERIFY(tel.contains(QStringLiteral("QuestionOpAutos\tFalse")));
    QVERIFY(tel.contains(QStringLiteral("ListOperation\t3")));
    QVERIFY(tel.contains(QStringLiteral("gDateAuto\t") + dateAuto));
    QVERIFY(tel.contains(QStringLiteral("bmodif\tFalse")));
    for (const char *l : {"joursaisie\t5", "moissaisie\t3", "anneesaisie\t2024"})
        QVERIFY2(tel.contains(QLatin1String(l)), l);

    // The same file as the program opens it today.
    const QStringList ouvert = lignes({"--today", aujourdhui.toString(Qt::ISODate)});
    QVERIFY(!ouvert.isEmpty());
    if (dateProposee) {
        QVERIFY(ouvert.contains(QStringLiteral("joursaisie\t%1").arg(aujourdhui.day())));
        QVERIFY(ouvert.contains(QStringLiteral("anneesaisie\t%1").arg(aujourdhui.year())));
    } else if (retard < 0) {
        QVERIFY(ouvert.contains(QStringLiteral("QuestionOpAutos\tTrue")));
    } else {
        QVERIFY(!ouvert.contains(QStringLiteral("ListOperation\t3")));
        QVERIFY(ouvert.contains(QStringLiteral("gDateAuto\t%1").arg(aujourdhui.year() * 100 + aujourdhui.month())));
    }
}

void TestDump::erreurs()
{
    QString sortie, erreurs;
    QCOMPARE(accountDump({}, sortie, erreurs), 2);
    QCOMPARE(accountDump({"--today", "demain", "x.tra"}, sortie, erreurs), 2);
    QCOMPARE(accountDump({"/nulle/part.tra"}, sortie, erreurs), 1);
    QVERIFY(erreurs.contains(QStringLiteral("part.tra")));
}

namespace {
// account-dump run on a file: its exit code, what it said on its error
// output, and its own peak of memory in KiB.
struct Passage {
    int code = -1;
    QString erreurs;
    long pique = 0;
};
Passage passe(const QString &fichier, const QTemporaryDir &dossier)
{
    Passage p;
    QByteArray exe(ACCOUNT_DUMP), jour("--today"), date("2024-02-20"), nom = Disque::nomSysteme(fichier);
    const QByteArray sortieErreurs = QFile::encodeName(dossier.filePath(QStringLiteral("erreurs")));
    char *arguments[] = {exe.data(), jour.data(), date.data(), nom.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, sortieErreurs.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int lance = posix_spawn(&pid, exe.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (lance != 0)
        return p;
    // Waited for here, so that its own use of memory is known.
    int statut = 0;
    rusage r{};
    if (::wait4(pid, &statut, 0, &r) != pid || !WIFEXITED(statut))
        return p;
    p.code = WEXITSTATUS(statut);
    p.pique = r.ru_maxrss;
    QFile f(QString::fromLocal8Bit(sortieErreurs));
    if (f.open(QIODevice::ReadOnly))
        p.erreurs = QString::fromUtf8(f.readAll());
    return p;
}
} // namespace

// A name as the system spells it, bytes that are not UTF-8 included, names
// the file the dump reads, and the name it gives back is the readable one.
void TestDump::nomNonUtf8()
{
    QTemporaryDir d;
    QFile modele(QStringLiteral(FIXTURES "/gen350.tra"));
    QVERIFY(modele.open(QIODevice::ReadOnly));
    const QByteArray octets = modele.readAll();
    const QByteArray nom = QFile::encodeName(d.path()) + "/caf\xe9.tra";
    const int fd = ::open(nom.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, octets.constData(), size_t(octets.size())), ssize_t(octets.size()));
    ::close(fd);
    const QString chemin = Disque::nomDuSysteme(nom);
    QCOMPARE(passe(chemin, d).code, 0);
    // A missing file of such a name is named as a person reads it.
    QVERIFY(::unlink(nom.constData()) == 0);
    const Passage absent = passe(chemin, d);
    QCOMPARE(absent.code, 1);
    QVERIFY2(absent.erreurs.contains(QStringLiteral("caf\uFFFD.tra")), qPrintable(absent.erreurs));
}

// Zero bytes, a whole file of them or behind the start of an account, are
// read in memory bounded by the file's own size; a file past the largest
// account is refused, named, before it is read.
void TestDump::fichiersDeZeros_data()
{
    QTest::addColumn<QByteArray>("debut");
    QTest::addColumn<qint64>("taille");
    QTest::addColumn<bool>("compte"); // read as an account, or refused as none
    const qint64 moyen = qint64(64) << 20;
    // Nothing but zero bytes was never an account: refused, not read as an
    // empty one that the next save would put in its place.
    QTest::newRow("zéros") << QByteArray() << moyen << false;
    QTest::newRow("en-tête puis zéros") << QByteArray("-350\n0\n20,60,80,120,100,70,70,0,\n5\n") << moyen
                                         << true;
    QTest::newRow("au-delà du plafond") << QByteArray() << Disque::kTailleMaxLue + 1 << false;
}

void TestDump::fichiersDeZeros()
{
    QFETCH(QByteArray, debut);
    QFETCH(qint64, taille);
    QFETCH(bool, compte);
    QTemporaryDir d;
    const QString chemin = d.filePath(QStringLiteral("zeros.tra"));
    {
        // Sparse: it costs no disk.
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(debut), debut.size());
        QVERIFY(f.resize(taille));
    }
    const Passage p = passe(chemin, d);
    if (taille > Disque::kTailleMaxLue) {
        QCOMPARE(p.code, 1);
        QVERIFY2(p.erreurs.contains(QStringLiteral("« zeros.tra »")) && p.erreurs.contains(QStringLiteral("256")),
                 qPrintable(p.erreurs));
        return;
    }
    if (compte) {
        QCOMPARE(p.code, 0);
    } else {
        QCOMPARE(p.code, 1);
        QCOMPARE(p.erreurs, QStringLiteral("Le fichier « zeros.tra » n'est pas un compte : il ne peut être ouvert.\n"));
    }
    // What the tool takes for itself, with a small account.
    const Passage petit = passe(QStringLiteral(FIXTURES "/gen350.tra"), d);
    QCOMPARE(petit.code, 0);
    // The file's bytes are held once; no line of it becomes a text of its size.
    const long pique = p.pique - petit.pique;
    QVERIFY2(pique < long(taille / 1024) * 2, qPrintable(QStringLiteral("%1 KiB").arg(pique)));
}

// A byte order mark that an editor put before the first line of an account,
// of any generation, is no part of it: the account reads as without it.
void TestDump::marqueDOrdre_data()
{
    QTest::addColumn<QString>("fixture");
    for (const char *nom : {"gen350.tra", "gen320.tra", "gen300.tra", "gen290.tra", "gen280.tra",
                            "gen210.tra", "gen200.tra", "gen180.tra", "gen170.tra", "gen160.tra",
                            "oldest.tra", "abime.tra"})
        QTest::newRow(nom) << QString::fromLatin1(nom);
}

void TestDump::marqueDOrdre()
{
    QFETCH(QString, fixture);
    QFile f(QStringLiteral(FIXTURES "/") + fixture);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray octets = f.readAll();
    QTemporaryDir d;
    const QString marque = d.filePath(fixture);
    QFile m(marque);
    QVERIFY(m.open(QIODevice::WriteOnly));
    QVERIFY(m.write("\xEF\xBB\xBF" + octets) == octets.size() + 3);
    m.close();

    QString attendu, sortie, erreurs;
    const QStringList options{"--today", "2024-02-20", "--locale", "fr_FR"};
    QCOMPARE(accountDump(options + QStringList{f.fileName()}, attendu, erreurs), 0);
    QCOMPARE(accountDump(options + QStringList{marque}, sortie, erreurs), 0);
    QVERIFY(!attendu.startsWith(QStringLiteral("Version\t0\n")) || fixture == QStringLiteral("oldest.tra"));
    QCOMPARE(sortie, attendu);
}

// A file that no generation of the account file could have written is not
// read as an account: account-dump names it, says why on its error output
// and ends in failure; one that "Importer..." reads is told so. What a
// generation wrote, even cut or with blanks around its first line, and an
// empty file, still read as accounts.
void TestDump::pasUnCompte_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("refus"); // 0 read, 1 refused, 2 refused as a file to import
    QTest::addColumn<int>("version");
    QTest::newRow("texte") << "hello.tra" << QByteArray("hello\n") << 1 << 0;
    // Lines as "Exporter..." writes them: ten TAB-ended fields, no header.
    const QByteArray txt(" \t06\t01\t2026\tCarte\tBoulangerie\tAlimentation\t12,50\t0,00\t987,50\t\n"
                         "X\t07\t01\t2026\t1234567\tLoyer\tLogement\t650,00\t0,00\t337,50\t\n");
    QTest::newRow("échange TXT") << "releve.txt" << txt << 2 << 0;
    QTest::newRow("échange CSV") << "releve.CSV"
                                 << QByteArray("\"\",\"06\",\"01\",\"2026\",\"Carte\",\"Pain\",\"Divers\","
                                               "\"2,50\",\"0,00\",\"997,50\",\n")
                                 << 2 << 0;
    QTest::newRow("PDF") << "doc.tra"
                         << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n")
                         << 1 << 0;
    // An account whose first block was lost to zero bytes: what is left of
    // it is no account.
    QTest::newRow("zéros en tête") << "nuls.tra" << (QByteArray(4096, '\0') + "0\n0.00\n0.00\n") << 1 << 0;
    QTest::newRow("nul dans la première ligne") << "nul.tra" << QByteArray("-3\x00" "50\n0\n\n0\n", 11) << 1 << 0;
    QTest::newRow("nombre puis texte") << "note.tra" << QByteArray("12 euros\n") << 1 << 0;
    QTest::newRow("ligne vide puis texte") << "vide.tra" << QByteArray("\nhello\n") << 1 << 0;
    QTest::newRow("au-delà de 32 bits") << "grand.tra" << QByteArray("4294967296\n") << 1 << 0;
    QTest::newRow("UTF-16") << "seize.tra" << QByteArray("\xFF\xFE-\x00" "3\x00" "5\x00" "0\x00\n\x00", 12) << 1
                            << 0;
    QTest::newRow("fichier vide") << "rien.tra" << QByteArray() << 0 << 0;
    QTest::newRow("lignes blanches") << "blanc.tra" << QByteArray("\r\n \n\t\n") << 0 << 0;
    QTest::newRow("blancs autour") << "blancs.tra" << QByteArray(" \t-350 \r\n1.00\r\n\r\n0\r\n") << 0 << -350;
    QTest::newRow("coupé dans la première ligne") << "coupe.tra" << QByteArray("-3") << 0 << -3;
    QTest::newRow("plus petit entier") << "min.tra" << QByteArray("-2147483648\n") << 0
                                       << std::numeric_limits<int>::min();
}

void TestDump::pasUnCompte()
{
    QFETCH(QString, nom);
    QFETCH(QByteArray, octets);
    QFETCH(int, refus);
    QFETCH(int, version);
    QTemporaryDir d;
    const QString chemin = d.filePath(nom);
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(octets), octets.size());
    f.close();
    QString sortie, erreurs;
    const int code = accountDump({"--today", "2024-02-20", chemin}, sortie, erreurs);
    if (refus == 0) {
        QCOMPARE(erreurs, QString());
        QCOMPARE(code, 0);
        QVERIFY2(sortie.startsWith(QStringLiteral("Version\t%1\n").arg(version)), qPrintable(sortie.left(40)));
        return;
    }
    QCOMPARE(code, 1);
    QCOMPARE(sortie, QString());
    const QString attendu =
        refus == 2 ? QStringLiteral("Le fichier « %1 » n'est pas un compte. Pour en lire les opérations dans un "
                                    "compte ouvert, choisissez « Importer... » dans le menu Fichier.\n")
                   : QStringLiteral("Le fichier « %1 » n'est pas un compte : il ne peut être ouvert.\n");
    QCOMPARE(erreurs, attendu.arg(nom));
}

// A large account's rows are made in blocks on several threads: they must
// still come out whole and in the list's order, to a device as to a text,
// and the printing must end even when every thread of the pool is busy.
void TestDump::grandCompteDansLOrdre_data()
{
    QTest::addColumn<bool>("poolOccupe");
    QTest::newRow("pool libre") << false;
    QTest::newRow("pool occupe") << true;
}

void TestDump::grandCompteDansLOrdre()
{
    QFETCH(bool, poolOccupe);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Compte c;
    c.ListOperation.ajouteLignes(operationsGenerees(50000));
    const ModeleOperations &l = c.ListOperation;
    QString attendu = QStringLiteral("ListOperation\t%1\n").arg(l.nbLignes());
    for (int r = 0; r < l.nbLignes(); ++r) {
        for (int col = 0; col < ModeleOperations::kNbColonnes; ++col) {
            if (col > 0)
                attendu += u'\t';
            attendu += l.celluleRef(r, col);
        }
        attendu += u'\n';
    }

    QThreadPool *const pool = QThreadPool::globalInstance();
    QSemaphore libere;
    const int occupes = poolOccupe ? pool->maxThreadCount() : 0;
    for (int k = 0; k < occupes; ++k)
        pool->start([&libere] { libere.acquire(); });

    const QString texte = etatEnTexte(c);
    QBuffer appareil;
    appareil.open(QIODevice::WriteOnly);
    QTextStream flux(&appareil);
    ecritEtat(c, flux);
    flux.flush();

    libere.release(occupes);
    pool->waitForDone();
    const qsizetype debut = texte.indexOf(QStringLiteral("\nListOperation\t")) + 1;
    QVERIFY(debut > 0);
    QCOMPARE(texte.mid(debut, attendu.size()), attendu);
    QVERIFY(texte.mid(debut + attendu.size()).startsWith(QStringLiteral("FieldOpAutoMois\t")));
    QCOMPARE(appareil.data(), texte.toUtf8());
    QLocale::setDefault(QLocale::c());
}

QTEST_GUILESS_MAIN(TestDump)
#include "test_dump.moc"
