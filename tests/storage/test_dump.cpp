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

#include <fcntl.h>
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
    void erreurs();
    void fichiersDeZeros_data();
    void fichiersDeZeros();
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
    QByteArray exe(ACCOUNT_DUMP), jour("--today"), date("2024-02-20"), nom = QFile::encodeName(fichier);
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

// Zero bytes, a whole file of them or behind the start of an account, are
// read in memory bounded by the file's own size; a file past the largest
// account is refused, named, before it is read.
void TestDump::fichiersDeZeros_data()
{
    QTest::addColumn<QByteArray>("debut");
    QTest::addColumn<qint64>("taille");
    const qint64 moyen = qint64(64) << 20;
    QTest::newRow("zéros") << QByteArray() << moyen;
    QTest::newRow("en-tête puis zéros") << QByteArray("-350\n0\n20,60,80,120,100,70,70,0,\n5\n") << moyen;
    QTest::newRow("au-delà du plafond") << QByteArray() << Disque::kTailleMaxLue + 1;
}

void TestDump::fichiersDeZeros()
{
    QFETCH(QByteArray, debut);
    QFETCH(qint64, taille);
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
    QCOMPARE(p.code, 0);
    // What the tool takes for itself, with a small account.
    const Passage petit = passe(QStringLiteral(FIXTURES "/gen350.tra"), d);
    QCOMPARE(petit.code, 0);
    // The file's bytes are held once; no line of it becomes a text of its size.
    const long pique = p.pique - petit.pique;
    QVERIFY2(pique < long(taille / 1024) * 2, qPrintable(QStringLiteral("%1 KiB").arg(pique)));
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
