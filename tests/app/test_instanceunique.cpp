// A launch that finds the channel held by a program that takes the
// connection and never answers (one of another version, one that no longer
// reads its requests). Its own main: the program is started as main()
// starts it, that peer already on its channel, and the tests run in the
// program's event loop, once the launch has gone on alone.
#include "capplication.h"
#include "compte.h"
#include "disque.h"
#include "etapes.h"
#include "ecritopautosdial.h"
#include "fenetre1.h"
#include "horloge.h"
#include "instanceunique.h"
#include "interaction.h"
#include "lancement.h"
#include "mapplication.h"
#include "stockage.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QLocale>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Holds the channel: takes each connection and reads all it is sent, and
// answers nothing.
class PairMuet
{
public:
    explicit PairMuet(const QString &canal)
    {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        const QByteArray nom = QFile::encodeName(canal);
        if (m_fd < 0 || size_t(nom.size()) >= sizeof adresse.sun_path)
            return;
        std::memcpy(adresse.sun_path, nom.constData(), size_t(nom.size()));
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&adresse), sizeof adresse) != 0 || ::listen(m_fd, 8) != 0)
            return;
        m_pret = true;
        m_fil = std::thread([this] {
            std::vector<int> connexions;
            while (!m_fin) {
                std::vector<pollfd> attente{{m_fd, POLLIN, 0}};
                for (int c : connexions)
                    attente.push_back({c, POLLIN, 0});
                if (::poll(attente.data(), attente.size(), 50) <= 0)
                    continue;
                if (attente[0].revents & POLLIN)
                    if (const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC); c >= 0)
                        connexions.push_back(c);
                for (size_t k = 1; k < attente.size(); ++k) {
                    if (!attente[k].revents)
                        continue;
                    char octets[4096];
                    const ssize_t n = ::read(attente[k].fd, octets, sizeof octets);
                    if (n > 0) {
                        const std::lock_guard garde(m_verrou);
                        m_recu.append(octets, n);
                    }
                }
            }
            for (int c : connexions)
                ::close(c);
        });
    }
    ~PairMuet()
    {
        m_fin = true;
        if (m_fil.joinable())
            m_fil.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool pret() const { return m_pret; }
    QByteArray recu()
    {
        const std::lock_guard garde(m_verrou);
        return m_recu;
    }

private:
    int m_fd = -1;
    bool m_pret = false;
    std::atomic<bool> m_fin{false};
    std::thread m_fil;
    std::mutex m_verrou;
    QByteArray m_recu;
};

} // namespace

class TestInstanceUnique : public QObject
{
    Q_OBJECT
public:
    TestInstanceUnique(const QString &compte, const QString &canal, PairMuet &pair, const QByteArray &erreurs,
                       ino_t inodeCanal)
        : m_compte(compte), m_canal(canal), m_pair(pair), m_erreurs(erreurs), m_inodeCanal(inodeCanal)
    {
    }

private slots:
    void messageDevantLaQuestion();
    void fichiersOuvertsParLeLancement();
    void lectureParMorceaux_data();
    void lectureParMorceaux();
    void lignesDeCommande_data();
    void lignesDeCommande();
    void lignesDeRelanceAcceptees();

private:
    QString m_compte;
    QString m_canal;
    PairMuet &m_pair;
    QByteArray m_erreurs; // the launch's standard error
    ino_t m_inodeCanal;
};

// The account the launch opened has automatic operations due: why there
// are two programs is said over its window in front of its question, which
// takes the keyboard once the message is read (Escape answers it).
void TestInstanceUnique::messageDevantLaQuestion()
{
    EcritOpAutosDial *question = EcritOpAutosDial::instance();
    // Seen and done from the question's own loop, which the test may be in.
    QString devant, texte;
    QWidget *dessous = nullptr;
    bool clavier = false, echappe = false;
    Etapes etapes({
        [question] { return question->isVisible() && !Capplication::fenetresCompte().isEmpty(); },
        // The message in front, with the keyboard (given 5 s to get there
        // under a window manager).
        [&, n = 0]() mutable {
            QWidget *actif = QApplication::activeWindow();
            if (!(actif && actif->objectName() == QLatin1String("ErreurWindow")) && ++n < 250)
                return false;
            devant = actif ? actif->objectName() : QString();
            if (auto *l = actif ? actif->findChild<QLabel *>(QStringLiteral("STerreur")) : nullptr)
                texte = l->text();
            dessous = actif ? actif->parentWidget() : nullptr;
            if (QWindow *w = QGuiApplication::focusWindow())
                QTest::keyClick(w, Qt::Key_Return);
            return true;
        },
        [&, n = 0]() mutable {
            clavier = QGuiApplication::focusWindow() == question->windowHandle();
            return clavier || ++n > 250;
        },
        [] {
            if (QWindow *w = QGuiApplication::focusWindow())
                QTest::keyClick(w, Qt::Key_Escape);
            return true;
        },
        [&, n = 0]() mutable {
            echappe = !question->isVisible();
            if (!echappe && ++n > 100)
                question->PushButton2()->click();
            return echappe || n > 100;
        },
    });
    QTRY_VERIFY_WITH_TIMEOUT(etapes.finies(), 60000);
    QCOMPARE(devant, QStringLiteral("ErreurWindow"));
    QCOMPARE(texte, mApplication::ProgrammeSansReponse());
    QCOMPARE(Capplication::fenetresCompte().size(), 1);
    QCOMPARE(dessous, static_cast<QWidget *>(Capplication::fenetresCompte().first()));
    QVERIFY(clavier);
    QVERIFY(echappe);
    QCOMPARE(Capplication::fenetresCompte().first()->compte()->gDateAuto, 202602);
}

// The launch handed its file over, got no answer, and went on alone: the
// account is open here, why there are two programs is said on screen and
// on the standard error, and the channel is still the other program's.
void TestInstanceUnique::fichiersOuvertsParLeLancement()
{
    QVERIFY2(m_pair.recu().contains(Disque::nomSysteme(m_compte)), m_pair.recu().constData());
    QTRY_COMPARE(Capplication::fenetresCompte().size(), 1);
    QVERIFY(Disque::memeFichier(Capplication::fenetresCompte().first()->myFile, m_compte));
    QTRY_COMPARE(Interaction::erreursAffichees(), QStringList{mApplication::ProgrammeSansReponse()});
    QVERIFY2(QString::fromLocal8Bit(m_erreurs).contains(mApplication::ProgrammeSansReponse()), m_erreurs.constData());
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(m_canal).constData(), &st), 0);
    QCOMPARE(st.st_ino, m_inodeCanal);
}

void TestInstanceUnique::lectureParMorceaux_data()
{
    QTest::addColumn<QByteArray>("octets");
    QTest::addColumn<int>("etat");
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<bool>("engagee");
    QTest::addColumn<bool>("issue");
    const auto marquee = [](const QByteArrayList &noms, bool fin = true) {
        QByteArray o("tresoria-documents-1", 21);
        for (const QByteArray &n : noms)
            o += n + '\0';
        return fin ? o + '\0' : o;
    };
    const int complete = int(InstanceUnique::Lecture::Complete);
    QTest::newRow("lancement de cette version")
        << marquee({"=confirme-1", "/tmp/a b.tra", "/tmp/deux\nlignes.tra", "https://exemple.fr/c.tra"}) << complete
        << QStringList({"/tmp/a b.tra", "/tmp/deux\nlignes.tra", "https://exemple.fr/c.tra"}) << true << false;
    QTest::newRow("lancement qui lit l'issue") << marquee({"=confirme-1", "=confirme-2", "/tmp/a.tra"}) << complete
                                               << QStringList{"/tmp/a.tra"} << true << true;
    QTest::newRow("issue demandée sans engagement") << marquee({"=confirme-2", "/tmp/a.tra"}) << complete
                                                    << QStringList{"/tmp/a.tra"} << false << false;
    QTest::newRow("lancement de la version précédente") << marquee({"/tmp/a.tra"}) << complete
                                                        << QStringList{"/tmp/a.tra"} << false << false;
    QTest::newRow("nom qui n'est pas UTF-8") << marquee({"/tmp/caf\xe9.tra"}) << complete
                                             << QStringList{Disque::nomDuSysteme("/tmp/caf\xe9.tra")} << false
                                             << false;
    // Only a launch's absolute paths and addresses are taken; the word
    // in return is asked for only in the first name's place.
    QTest::newRow("nom relatif") << marquee({"relatif.tra", "/tmp/a.tra"}) << complete
                                 << QStringList{"/tmp/a.tra"} << false << false;
    QTest::newRow("engagement ailleurs qu'en premier") << marquee({"/tmp/a.tra", "=confirme-1"}) << complete
                                                       << QStringList{"/tmp/a.tra"} << false << false;
    QTest::newRow("sans fichier") << marquee({}) << complete << QStringList() << false << false;
    QTest::newRow("inachevée") << marquee({"/tmp/a.tra"}, false) << int(InstanceUnique::Lecture::Incomplete)
                               << QStringList() << false << false;
    // The older form: one absolute path a line, an empty line at the end.
    QTest::newRow("ancienne forme") << QByteArray("/tmp/a.tra\n/tmp/b c.tra\n\n") << complete
                                    << QStringList({"/tmp/a.tra", "/tmp/b c.tra"}) << false << false;
    QTest::newRow("ancienne forme sans fichier") << QByteArray("\n") << complete << QStringList() << false << false;
    QTest::newRow("ancienne forme, nom relatif") << QByteArray("/tmp/a.tra\nrelatif.tra\n\n") << complete
                                                 << QStringList{"/tmp/a.tra"} << false << false;
    const int invalide = int(InstanceUnique::Lecture::Invalide);
    QTest::newRow("autre marque") << QByteArray("tresoria-documents-2\0/tmp/a.tra\0\0", 34) << invalide
                                  << QStringList() << false << false;
    QTest::newRow("un nom relatif par ligne") << QByteArray("apres.tra\n\n") << invalide << QStringList() << false << false;
    QTest::newRow("octets quelconques") << QByteArray("\xff\xfe\x01 rien\n\n") << invalide << QStringList() << false << false;
    // A NUL in a line would cut its name in two.
    QTest::newRow("ancienne forme, nom avec un NUL") << QByteArray("/tmp/a.tra\0/etc/b\n\n", 20) << invalide
                                                     << QStringList() << false << false;
}

// Read whole, byte by byte or in pieces cut anywhere, a request reads the
// same; what follows its end is left to the caller.
void TestInstanceUnique::lectureParMorceaux()
{
    QFETCH(QByteArray, octets);
    QFETCH(int, etat);
    QFETCH(QStringList, documents);
    QFETCH(bool, engagee);
    QFETCH(bool, issue);
    for (const qsizetype morceau : {octets.size(), qsizetype(1), qsizetype(2), qsizetype(7)}) {
        InstanceUnique::LectureDemande lecture;
        const QByteArray suite("ouvre\n");
        const QByteArray tout = octets + suite;
        qsizetype lus = 0;
        for (qsizetype debut = 0; debut < tout.size() && lecture.etat() == InstanceUnique::Lecture::Incomplete;
             debut += morceau) {
            const QByteArrayView piece = QByteArrayView(tout).sliced(debut, qMin(morceau, tout.size() - debut));
            qsizetype dans = 0;
            lecture.ajoute(piece, &dans);
            lus = debut + dans;
        }
        QCOMPARE(int(lecture.etat()), etat);
        if (etat == int(InstanceUnique::Lecture::Complete)) {
            QCOMPARE(lus, octets.size());
            QCOMPARE(lecture.documents(), documents);
            QCOMPARE(lecture.engagee(), engagee);
            QCOMPARE(lecture.attendIssue(), issue);
        }
    }
    QStringList lus;
    QCOMPARE(int(InstanceUnique::lisDemande(octets, &lus)), etat);
    QCOMPARE(lus, documents);
}

namespace {
// `n` names of `taille` bytes each, told apart by their number.
QByteArrayList nomsLongs(int n, qsizetype taille)
{
    QByteArrayList noms;
    for (int i = 0; i < n; ++i) {
        QByteArray nom = "/tmp/" + QByteArray::number(i) + '-';
        noms << nom + QByteArray(taille - nom.size(), 'x');
    }
    return noms;
}
// A command line's size as the system counts it.
qsizetype taille(const QByteArrayList &ligne)
{
    qsizetype t = 0;
    for (const QByteArray &a : ligne)
        t += a.size() + 1 + qsizetype(sizeof(char *));
    return t;
}
} // namespace

void TestInstanceUnique::lignesDeCommande_data()
{
    QTest::addColumn<QByteArrayList>("noms");
    QTest::addColumn<qlonglong>("limite");
    QTest::addColumn<int>("lignes");
    QTest::addColumn<QByteArrayList>("horsLimite");
    const qlonglong tete = taille({"/usr/bin/tresoria", "--"});
    const qsizetype kArgument = 128 * 1024;
    QTest::newRow("aucun nom") << QByteArrayList() << 2097152LL << 0 << QByteArrayList();
    QTest::newRow("quelques noms") << QByteArrayList{"/tmp/a.tra", "/tmp/b.tra"} << 2097152LL << 1 << QByteArrayList();
    // 3,000 names of 4,000 bytes (12 MB) under 2 MiB: 523 a line.
    QTest::newRow("beaucoup de noms longs") << nomsLongs(3000, 4000) << 2097152LL << 6 << QByteArrayList();
    // 30,000 short names: their text under 2 MiB, not with their pointers.
    QTest::newRow("beaucoup de noms courts") << nomsLongs(30000, 64) << 2097152LL << 2 << QByteArrayList();
    // Exactly full, then one byte short.
    QTest::newRow("limite atteinte") << nomsLongs(10, 91) << tete + 10 * 100 << 1 << QByteArrayList();
    QTest::newRow("un octet de moins") << nomsLongs(10, 91) << tete + 10 * 100 - 1 << 2 << QByteArrayList();
    // Longer than an argument may be, or than a line holds: on none.
    const QByteArrayList avecUnTropLong{"/tmp/a.tra", "/tmp/" + QByteArray(kArgument - 5, 'y'), "/tmp/b.tra"};
    QTest::newRow("nom plus long qu'un argument") << avecUnTropLong << 2097152LL << 1
                                                  << QByteArrayList{avecUnTropLong.at(1)};
    QTest::newRow("nom qu'aucune ligne ne tient") << QByteArrayList{"/tmp/a.tra", "/tmp/assez-long.tra", "/tmp/b.tra"}
                                                  << tete + 19 << 2 << QByteArrayList{"/tmp/assez-long.tra"};
}

// The relaunch's names over as many command lines as they need, each within
// the limit, every name once and in order.
void TestInstanceUnique::lignesDeCommande()
{
    QFETCH(QByteArrayList, noms);
    QFETCH(qlonglong, limite);
    QFETCH(int, lignes);
    QFETCH(QByteArrayList, horsLimite);
    const QByteArrayList tete{"/usr/bin/tresoria", "--"};
    QByteArrayList laisses;
    const QList<QByteArrayList> obtenues = InstanceUnique::lignesDeCommande(tete, noms, limite, 128 * 1024, &laisses);
    QCOMPARE(obtenues.size(), lignes);
    QCOMPARE(laisses, horsLimite);
    QByteArrayList suite;
    for (const QByteArrayList &ligne : obtenues) {
        QCOMPARE(ligne.mid(0, 2), tete);
        QVERIFY(ligne.size() > 2);
        QVERIFY2(taille(ligne) <= limite, QByteArray::number(taille(ligne)).constData());
        suite << ligne.mid(2);
    }
    for (const QByteArray &n : horsLimite)
        noms.removeOne(n);
    QCOMPARE(suite, noms);
}

// The lines this system is given for more names than one command line
// holds: each is taken by the system, where the whole would not be.
void TestInstanceUnique::lignesDeRelanceAcceptees()
{
    const QByteArray programme("/bin/true");
    // Beyond the most any stack limit gives (6 MiB).
    const QByteArrayList noms = nomsLongs((6 << 20) / 4000 + 100, 4000);
    const auto lance = [](QByteArrayList ligne) {
        std::vector<char *> arguments;
        for (QByteArray &a : ligne)
            arguments.push_back(a.data());
        arguments.push_back(nullptr);
        pid_t pid = 0;
        const int erreur = ::posix_spawn(&pid, arguments.front(), nullptr, nullptr, arguments.data(), environ);
        int statut = 0;
        if (erreur == 0)
            ::waitpid(pid, &statut, 0);
        return erreur;
    };
    QCOMPARE(lance(QByteArrayList{programme, "--"} + noms), E2BIG);
    QByteArrayList laisses;
    const QList<QByteArrayList> lignes = InstanceUnique::lignesDeRelance(programme, noms, &laisses);
    QVERIFY(lignes.size() >= 2);
    QVERIFY(laisses.isEmpty());
    QByteArrayList suite;
    for (const QByteArrayList &ligne : lignes) {
        QCOMPARE(lance(ligne), 0);
        suite << ligne.mid(2);
    }
    QCOMPARE(suite, noms);
}

int main(int argc, char **argv)
{
    // A home and a runtime folder of its own, the channel's.
    QTemporaryDir maison;
    if (!maison.isValid() || !QDir(maison.path()).mkdir(QStringLiteral("run"))
        || !QFile::setPermissions(maison.filePath(QStringLiteral("run")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return 2;
    qputenv("HOME", QFile::encodeName(maison.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(maison.filePath(QStringLiteral("config"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(maison.filePath(QStringLiteral("run"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString compte = maison.filePath(QStringLiteral("compte.tra"));
    {
        // Automatic operations due: its question comes at the opening.
        Horloge::fixe(QDate(2026, 6, 2));
        Compte c;
        c.gDateAuto = 202602;
        const int r = c.FieldOpAutoMois.ajouteLigne(QStringLiteral(" "));
        c.FieldOpAutoMois.setLigne(r, {QStringLiteral(" "), QStringLiteral("05"), QStringLiteral("Virement"),
                                       QStringLiteral("Loyer"), QStringLiteral("Loyer"), QStringLiteral("500,00"),
                                       QString(), QString()});
        if (!Stockage::enregistreCompte(compte, c).ok())
            return 2;
    }
    const QString canal = InstanceUnique::nomParDefaut();
    PairMuet pair(canal);
    struct stat st;
    if (!pair.pret() || ::lstat(QFile::encodeName(canal).constData(), &st) != 0)
        return 2;

    // The launch's standard error, read once the program is up.
    QTemporaryFile erreurs;
    if (!erreurs.open())
        return 2;
    std::fflush(stderr);
    const int stderrAvant = ::dup(STDERR_FILENO);
    ::dup2(erreurs.handle(), STDERR_FILENO);

    QList<QByteArray> ligne{"tresoria", QFile::encodeName(compte)};
    QList<char *> arguments;
    for (QByteArray &a : ligne)
        arguments << a.data();
    arguments << nullptr;
    int nb = int(ligne.size());
    int statut = 1;
    bool lance = false;
    const int fin = lanceTresoria(nb, arguments.data(), [&](Capplication &) {
        lance = true;
        std::fflush(stderr);
        ::dup2(stderrAvant, STDERR_FILENO);
        ::close(stderrAvant);
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QTimer::singleShot(0, [&] {
            erreurs.seek(0);
            TestInstanceUnique t(compte, canal, pair, erreurs.readAll(), st.st_ino);
            statut = QTest::qExec(&t, argc, argv);
            for (Fenetre1 *f : Capplication::fenetresCompte())
                f->compte()->bmodif = false;
            App()->Quitte();
        });
    });
    if (!lance) {
        std::fflush(stderr);
        ::dup2(stderrAvant, STDERR_FILENO);
        std::fprintf(stderr, "FAIL: the launch ended with status %d, its file taken for handed over\n", fin);
        return 1;
    }
    return fin != 0 ? 1 : statut;
}

#include "test_instanceunique.moc"
