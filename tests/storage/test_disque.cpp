// What the disk can do to a save or a read: fill up in the middle of a
// small save, hold a FIFO or a device where a file should be, keep the
// copies of saves that were killed before their rename.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <csignal>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include <optional>

#include "attributs.h"
#include "compte.h"
#include "disque.h"
#include "limitetaille.h"
#include "mstockage.h"
#include "prefs.h"
#include "reglages.h"
#include "stockage.h"

namespace {

QByteArray lis(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An account of n operations of 10,00 each, as a file would give it.
void remplis(Compte &c, int n)
{
    EtatCompte e;
    e.triListOperation = 1;
    e.largeurs = QStringLiteral("2%,10%,8%,1*,10%,10%,10%,10%,0,");
    for (int i = 0; i < n; ++i)
        e.operations.append({QStringLiteral(" "), QStringLiteral("%1/01/2024").arg(i % 28 + 1, 2, 10, QChar(u'0')),
                             QStringLiteral("Carte"), QStringLiteral("Opération %1").arg(i),
                             QStringLiteral("Maison"), QStringLiteral("10,00"), QString(), QString(),
                             QString::number(i + 1)});
    e.soldeInit = QStringLiteral("100,00");
    e.soldeBanque = QStringLiteral("40,00");
    e.width = 747;
    e.height = 300;
    Stockage::chargeEtat(e, c);
}

QStringList fichiersDe(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

} // namespace

class TestDisque : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        InitialiseReglages();
        InstalleReglagesParDefaut();
    }

    void disquePlein_data();
    void disquePlein();
    void pasUnFichier_data();
    void pasUnFichier();
    void causeDUnRefus_data();
    void causeDUnRefus();
    void reglagesPasUnFichier();
    void restesDesSauvegardesTuees();
    void copieALaPlaceDeLAncien();
    void partageAvecUnUtilisateur_data();
    void partageAvecUnUtilisateur();
    void nomsLongs_data();
    void nomsLongs();
    void changeAvantLeRenommage_data();
    void changeAvantLeRenommage();
    void reecritDansLeTicDeLHorloge_data();
    void reecritDansLeTicDeLHorloge();
    void compteAPart_data();
    void compteAPart();
    void accesDonne_data();
    void accesDonne();
    void dossierRemplace_data();
    void dossierRemplace();
    void choixALaDerniereVue_data();
    void choixALaDerniereVue();
};

void TestDisque::disquePlein_data()
{
    QTest::addColumn<QString>("quoi");
    QTest::newRow("enregistrement d'un compte") << "compte";
    QTest::newRow("export au format compte") << "export";
    QTest::newRow("fichier de réglages") << "reglages";
}

// Every file here is far below the write buffer's size: the failure can only
// show when the buffer is pushed out, and must still leave the old file whole.
void TestDisque::disquePlein()
{
    QFETCH(QString, quoi);
    QTemporaryDir dir;
    Compte c;
    remplis(c, 50);
    QString chemin = dir.filePath(QStringLiteral("compte.tra"));
    auto ecris = [&] {
        if (quoi == QLatin1String("compte"))
            return Stockage::enregistreCompte(chemin, c);
        if (quoi == QLatin1String("export"))
            return Stockage::exporteCompte(chemin, c, 1, 20);
        return Prefs::SavePrefs();
    };
    if (quoi == QLatin1String("reglages")) {
        chemin = Prefs::cheminConfiguration();
        QFile::remove(chemin);
    }
    QVERIFY(ecris().ok());
    const QByteArray avant = lis(chemin);
    QVERIFY(avant.size() > 400);
    QVERIFY(avant.size() < 16 * 1024);

    // Something changed since, and the disk is full.
    gCategories.append(QStringLiteral("Nouvelle"));
    ++gNbCategories;
    c.ListOperation.setCellule(0, 3, QStringLiteral("Changée"));
    c.bmodif = true;
    Stockage::ResultatEcriture r;
    {
        LimiteTaille plein(200);
        r = ecris();
    }
    QVERIFY(!r.ok());
    QCOMPARE(r.erreur, Stockage::Erreur::Ecriture);
    QCOMPARE(lis(chemin), avant);
    QVERIFY(c.bmodif);
    QCOMPARE(fichiersDe(QFileInfo(chemin).absolutePath()), QStringList{QFileInfo(chemin).fileName()});

    // Room again: the save goes through.
    QVERIFY(ecris().ok());
    QVERIFY(lis(chemin) != avant);
    if (quoi == QLatin1String("reglages"))
        QFile::remove(chemin);
}

void TestDisque::causeDUnRefus_data()
{
    // The system's refusal (its errno; 0: none, -1: the file size limit met
    // by a real save), whether the save found another program's file, and
    // whether a folder has the file's name; the cause told.
    QTest::addColumn<int>("refus");
    QTest::addColumn<bool>("autreFichier");
    QTest::addColumn<bool>("dossier");
    QTest::addColumn<Stockage::Cause>("cause");
    using Stockage::Cause;
    QTest::newRow("disque plein") << ENOSPC << false << false << Cause::DisquePlein;
    QTest::newRow("quota dépassé") << EDQUOT << false << false << Cause::DisquePlein;
    QTest::newRow("accès refusé") << EACCES << false << false << Cause::EcritureRefusee;
    QTest::newRow("opération interdite") << EPERM << false << false << Cause::EcritureRefusee;
    QTest::newRow("disque en lecture seule") << EROFS << false << false << Cause::EcritureRefusee;
    QTest::newRow("erreur d'entrée-sortie") << EIO << false << false << Cause::Systeme;
    QTest::newRow("limite de taille d'un enregistrement") << -1 << false << false << Cause::Systeme;
    QTest::newRow("un dossier au nom du fichier") << -1 << false << true << Cause::PasUnFichier;
    QTest::newRow("un autre programme") << 0 << true << false << Cause::AutreFichier;
    QTest::newRow("un dossier mis au nom par un autre programme") << 0 << true << true << Cause::PasUnFichier;
}

// Why a save failed, as the next launch tells it: the disk's reasons sorted
// into what the user can act on, whoever runs the program (a user meets
// EACCES where root meets EROFS).
void TestDisque::causeDUnRefus()
{
    QFETCH(int, refus);
    QFETCH(bool, autreFichier);
    QFETCH(bool, dossier);
    QFETCH(Stockage::Cause, cause);
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("compte.tra"));
    if (dossier)
        QVERIFY(QDir().mkdir(chemin));
    Stockage::ResultatEcriture r;
    if (refus == -1) {
        Compte c;
        remplis(c, 50);
        LimiteTaille limite(200);
        r = Stockage::enregistreCompte(chemin, c);
    } else {
        r.erreur = autreFichier ? Stockage::Erreur::AutreFichier : Stockage::Erreur::Ecriture;
        r.message = autreFichier ? mStockage::RaisonModifieAilleurs() : Disque::raisonSysteme(refus);
    }
    QVERIFY(!r.ok());
    QCOMPARE(Stockage::causeDe(r, chemin), cause);
}

void TestDisque::pasUnFichier_data()
{
    QTest::addColumn<QString>("sorte");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("lien vers un périphérique") << "peripherique";
    QTest::newRow("dossier") << "dossier";
}

// A path that is not a regular file is never opened in a way that could wait
// on it or read it without end, and is never replaced.
void TestDisque::pasUnFichier()
{
    QFETCH(QString, sorte);
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("compte.tra"));
    if (sorte == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
    else if (sorte == QLatin1String("peripherique"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), chemin));
    else
        QVERIFY(QDir().mkdir(chemin));

    Compte c;
    const auto r = Stockage::lisCompte(chemin, c);
    QCOMPARE(r.erreur, Stockage::Erreur::Illisible);
    QVERIFY2(r.message.contains(QStringLiteral("compte.tra"))
                 && r.message.contains(QStringLiteral("pas un fichier ordinaire")),
             qPrintable(r.message));
    QCOMPARE(c.ListOperation.nbLignes(), 0);

    remplis(c, 3);
    c.bmodif = true;
    QVERIFY(!Stockage::enregistreCompte(chemin, c).ok());
    QVERIFY(c.bmodif);
    const QFileInfo apres(chemin);
    QVERIFY(!apres.isFile());
    QCOMPARE(fichiersDe(dir.path()), QStringList{QStringLiteral("compte.tra")});
}

void TestDisque::reglagesPasUnFichier()
{
    const QString chemin = Prefs::cheminConfiguration();
    QFile::remove(chemin);
    QVERIFY(QDir().mkpath(QFileInfo(chemin).absolutePath()));
    QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
    QCOMPARE(Prefs::ReadPrefs(), Prefs::Lecture::Illisible);
    QCOMPARE(gNbCategories, 11); // the defaults, for this run
    QVERIFY(!Prefs::SavePrefs().ok());
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(chemin).constData(), &st), 0);
    QVERIFY(S_ISFIFO(st.st_mode));
    QFile::remove(chemin);

    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), chemin));
    QCOMPARE(Prefs::ReadPrefs(), Prefs::Lecture::Illisible);
    QVERIFY(!Prefs::SavePrefs().ok());
    QCOMPARE(QFileInfo(chemin).symLinkTarget(), QStringLiteral("/dev/zero"));
    QFile::remove(chemin);
}

// A save that was killed between writing its copy and renaming it leaves the
// copy beside the account; the next save takes it away. The person's own
// copies beside the account, whatever their names, stay.
void TestDisque::restesDesSauvegardesTuees()
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("compte.tra"));
    Compte c;
    remplis(c, 3);
    QVERIFY(Stockage::enregistreCompte(chemin, c).ok());
    const QByteArray enregistre = lis(chemin);

    // A save killed in the middle of writing its copy.
    const pid_t enfant = ::fork();
    QVERIFY(enfant >= 0);
    if (enfant == 0) {
        Disque::Remplacement r;
        if (Disque::prepare(chemin, r, nullptr))
            (void)!::write(r.fd, "-350\nmoitié d'un comp", 22);
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int statut = 0;
    QCOMPARE(::waitpid(enfant, &statut, 0), enfant);
    QVERIFY(WIFSIGNALED(statut));
    QCOMPARE(lis(chemin), enregistre);
    // Where the system writes the copy without a name, nothing is left;
    // else the copy, under its own name. A save killed between naming its
    // copy and renaming it leaves one under that name too.
    QStringList restes = fichiersDe(dir.path());
    restes.removeOne(QStringLiteral("compte.tra"));
    QVERIFY(restes.size() <= 1);
    if (restes.isEmpty()) {
        restes << Disque::nomDeCopie(QStringLiteral("compte.tra"));
        QFile f(dir.filePath(restes.at(0)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("-350\n");
    }
    const QString reste = restes.at(0);
    QVERIFY2(reste.startsWith(QStringLiteral("compte.tra.~tresoria-")), qPrintable(reste));
    // Saves end after the copy was last written, as they would after a kill.
    QTest::qWait(20);

    // The person's copies, and names near the program's own that it did not make.
    const QStringList autres = {"compte.tra.backup", "compte.tra.ancien", "compte.tra.copie1",
                                "compte.tra.BACKUP", "compte.tra.AbC123", "compte.tra.abc12",
                                "autre.tra" + reste.mid(10), "compte.tra.~tresoria-abc1234",
                                reste + "x", "compte.tra.~tresoria-ABCD1234"};
    for (const QString &nom : autres) {
        QFile f(dir.filePath(nom));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("-350\n");
    }
    // A folder with a copy's name is nobody's copy either.
    const QString dossier = "compte.tra.~tresoria-d0551e12";
    QVERIFY(QDir(dir.path()).mkdir(dossier));

    QVERIFY(Stockage::enregistreCompte(chemin, c).ok());
    QStringList attendus = autres;
    attendus << QStringLiteral("compte.tra") << dossier;
    attendus.sort();
    QCOMPARE(fichiersDe(dir.path()), attendus);
    QCOMPARE(lis(chemin), enregistre);

    // The settings file's: only its own copies go at its next save.
    const QString reglages = Prefs::cheminConfiguration();
    const QString dossierReglages = QFileInfo(reglages).absolutePath();
    QVERIFY(QDir().mkpath(dossierReglages));
    const QString nomReglages = QFileInfo(reglages).fileName();
    const QString sien = dossierReglages + "/" + Disque::nomDeCopie(nomReglages);
    const QString personnel = reglages + QStringLiteral(".backup");
    for (const QString &nom : {sien, personnel}) {
        QFile f(nom);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(sien.contains(QStringLiteral("Tresoria prefs")));
    QVERIFY(Prefs::SavePrefs().ok());
    QVERIFY(!QFile::exists(sien));
    QVERIFY(QFile::exists(personnel));
    QFile::remove(personnel);
    QFile::remove(reglages);
}

// A save goes through a new copy but leaves the file as the person set it
// up: a link stays a link to the file it names, and the file keeps its
// permissions.
void TestDisque::copieALaPlaceDeLAncien()
{
    QTemporaryDir dir;
    const QString vrai = dir.filePath(QStringLiteral("vrai.tra"));
    const QString lien = dir.filePath(QStringLiteral("compte.tra"));
    Compte c;
    remplis(c, 3);
    QVERIFY(Stockage::enregistreCompte(vrai, c).ok());
    QVERIFY(QFile::setPermissions(vrai, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QVERIFY(QFile::link(vrai, lien));
    remplis(c, 5);
    QVERIFY(Stockage::enregistreCompte(lien, c).ok());
    QCOMPARE(QFileInfo(lien).symLinkTarget(), vrai);
    const QString temoin = dir.filePath(QStringLiteral("temoin.tra"));
    QVERIFY(Stockage::enregistreCompte(temoin, c).ok());
    QCOMPARE(lis(vrai), lis(temoin));
    QVERIFY(QFile::remove(temoin));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(vrai).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    QCOMPARE(fichiersDe(dir.path()), (QStringList{"compte.tra", "vrai.tra"}));

    // A file closed to writing is left as it is.
    const QByteArray avant = lis(vrai);
    QVERIFY(QFile::setPermissions(vrai, QFileDevice::ReadOwner));
    const bool racine = ::geteuid() == 0;
    remplis(c, 2);
    if (!racine) {
        QVERIFY(!Stockage::enregistreCompte(lien, c).ok());
        QCOMPARE(lis(vrai), avant);
        QCOMPARE(fichiersDe(dir.path()), (QStringList{"compte.tra", "vrai.tra"}));
    }
}

// The group a household shares the account through (4242 here), with an
// ACL that lets one more user (daemon) write and others read it.
constexpr gid_t kFamille = 4242;
constexpr uid_t kMembre = 1000;

void TestDisque::partageAvecUnUtilisateur_data()
{
    using namespace Attributs;
    QTest::addColumn<gid_t>("groupeDuSauveur");
    QTest::addColumn<QByteArray>("aclAvant");
    QTest::addColumn<gid_t>("groupeApres");
    QTest::addColumn<QByteArray>("aclApres");
    QTest::addColumn<mode_t>("modeApres");
    const QByteArray partage = acl({{Proprietaire, 6}, {Utilisateur, 6, 1}, {Groupe, 6}, {Masque, 6}, {Autres, 4}});
    // A member of the group keeps it, and everything the ACL says.
    QTest::newRow("membre du groupe") << kFamille << partage << kFamille << partage << mode_t(0664);
    // One who is not cannot give the file that group: his own gets no more
    // than others had, in the ACL and in the permissions; the other entries
    // stay.
    QTest::newRow("hors du groupe, ACL")
        << gid_t(kMembre) << partage << gid_t(kMembre)
        << acl({{Proprietaire, 6}, {Utilisateur, 6, 1}, {Groupe, 4}, {Masque, 6}, {Autres, 4}}) << mode_t(0664);
    QTest::newRow("hors du groupe, sans ACL")
        << gid_t(kMembre) << QByteArray() << gid_t(kMembre) << QByteArray("absent") << mode_t(0644);
}

// A user's save of an account another user owns (nobody) and shares with
// him (his group, the ACL): the system lets him give the new file neither
// the owner nor, unless he is one of it, the group. The save still puts the
// account whole in place, the new file his, with every attribute; and no
// group but the account's own is let in. Run as root, the rights of a user
// taken for the save alone (setfsuid/setfsgid).
void TestDisque::partageAvecUnUtilisateur()
{
    QFETCH(gid_t, groupeDuSauveur);
    QFETCH(QByteArray, aclAvant);
    QFETCH(gid_t, groupeApres);
    QFETCH(QByteArray, aclApres);
    QFETCH(mode_t, modeApres);
    if (::geteuid() != 0)
        QSKIP("taking another user's rights for a save needs root");
    QTemporaryDir dir;
    const QString dossier = dir.filePath(QStringLiteral("maison"));
    QVERIFY(QDir().mkpath(dossier));
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    QCOMPARE(::chown(QFile::encodeName(dossier).constData(), kMembre, kMembre), 0);
    const QString chemin = dossier + QStringLiteral("/compte.tra");
    const QByteArray local = QFile::encodeName(chemin);
    Compte c;
    remplis(c, 3);
    QVERIFY(Stockage::enregistreCompte(chemin, c).ok());
    QCOMPARE(::chown(local.constData(), 65534, kFamille), 0);
    QCOMPARE(::chmod(local.constData(), 0664), 0);
    if (!Attributs::donne(chemin, "user.tresoria.note", "famille")
        || (!aclAvant.isEmpty() && !Attributs::donne(chemin, "system.posix_acl_access", aclAvant)))
        QSKIP(qPrintable(QStringLiteral("the temporary folder takes no ACL or user attribute (%1)")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))));

    Compte cinq;
    remplis(cinq, 5);
    ::setfsgid(groupeDuSauveur);
    ::setfsuid(kMembre);
    const bool estLui = uid_t(::setfsuid(uid_t(-1))) == kMembre && gid_t(::setfsgid(gid_t(-1))) == groupeDuSauveur;
    const Stockage::ResultatEcriture r = Stockage::enregistreCompte(chemin, cinq);
    ::setfsuid(0);
    ::setfsgid(0);
    QVERIFY(estLui);
    QVERIFY2(r.ok(), qPrintable(r.message));

    Compte relu;
    QVERIFY(Stockage::lisCompte(chemin, relu).ok());
    QCOMPARE(relu.ListOperation.nbLignes(), 5);
    struct stat st;
    QCOMPARE(::stat(local.constData(), &st), 0);
    QCOMPARE(st.st_uid, kMembre);
    QCOMPARE(st.st_gid, groupeApres);
    QCOMPARE(st.st_mode & 07777, modeApres);
    QCOMPARE(Attributs::valeur(chemin, "system.posix_acl_access"), aclApres);
    QCOMPARE(Attributs::valeur(chemin, "user.tresoria.note"), QByteArray("famille"));
    QCOMPARE(fichiersDe(dossier), QStringList{"compte.tra"});
}

void TestDisque::nomsLongs_data()
{
    QTest::addColumn<QString>("lettre");
    QTest::newRow("lettres d'un octet") << QStringLiteral("a");
    QTest::newRow("lettres de deux octets") << QStringLiteral("\u00e9");
    QTest::newRow("caractères de quatre octets") << QStringLiteral("\U0001F4B6");
}

// An account whose name takes nearly all the room the system gives a name
// is saved again and again, though its copy's name cannot add the mark to
// the whole name; the copies a killed save left are still known as ours
// and removed, the person's files never.
void TestDisque::nomsLongs()
{
    QFETCH(QString, lettre);
    QTemporaryDir dir;
    Compte trois;
    remplis(trois, 3);
    Compte cinq;
    remplis(cinq, 5);
    const QString temoin = dir.filePath(QStringLiteral("temoin.tra"));
    QVERIFY(Stockage::enregistreCompte(temoin, cinq).ok());
    const QByteArray attendu = lis(temoin);
    QVERIFY(QFile::remove(temoin));

    const qsizetype largeur = QFile::encodeName(lettre).size();
    for (qsizetype octets = 236; octets <= 255; ++octets) {
        // The name ends with as many of the letter as fit, so that the copy's
        // name is cut among them.
        const qsizetype avant = (octets - 4) % largeur;
        const QString nom = QString(avant, u'c') + lettre.repeated((octets - 4) / largeur) + ".tra";
        QCOMPARE(QFile::encodeName(nom).size(), octets);
        const QString chemin = dir.filePath(nom);
        QVERIFY2(Stockage::enregistreCompte(chemin, trois).ok(), qPrintable(QString::number(octets)));
        QVERIFY2(Stockage::enregistreCompte(chemin, cinq).ok(), qPrintable(QString::number(octets)));
        QCOMPARE(lis(chemin), attendu);

        // A copy a killed save left, and names beside it that no save made.
        const QString reste = Disque::nomDeCopie(nom);
        QVERIFY(QFile::encodeName(reste).size() <= 255);
        QVERIFY(nom.startsWith(reste.first(reste.indexOf(".~tresoria-"))));
        const QStringList autres = {reste.chopped(8) + "ABCD1234", reste.chopped(1), "compte.tra" + reste.right(19)};
        for (const QString &n : autres + QStringList{reste}) {
            QFile f(dir.filePath(n));
            QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(n));
            f.write("-350\n");
            // Left by a save that ended before the next one starts.
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        QVERIFY(Stockage::enregistreCompte(chemin, cinq).ok());
        QStringList restants = autres;
        restants << nom;
        restants.sort();
        QCOMPARE(fichiersDe(dir.path()), restants);
        for (const QString &n : restants)
            QVERIFY(QFile::remove(dir.filePath(n)));
    }
}


// What another program does to the file at the last moment of a save
// that expects it as written before, where its time cannot tell a
// rewrite (in whole seconds, as some file systems keep it; less than the
// clock's tick before the state was taken; or put back as it was to the
// nanosecond, which only the change time shows): a link put in its place,
// to a file not there yet; the file rewritten in place at its size, its
// time kept, with one byte changed or the same bytes (a file of a few
// bytes, or one read again in several pieces); its mode changed. Only the
// same bytes let the save replace it, and a mode changed since stays; a
// link is never followed, nor replaced.
void TestDisque::changeAvantLeRenommage_data()
{
    QTest::addColumn<QString>("changement");
    QTest::addColumn<int>("taille");
    // The file's time as the state has it: "seconde" in whole seconds, a
    // minute before; "tic" 10 ms before the state was taken; "remise" a
    // minute before to the nanosecond, and put back so after the change.
    QTest::addColumn<QString>("heure");
    QTest::addColumn<bool>("remplace");
    QTest::newRow("lien vers un fichier à venir") << "lien" << 9 << "seconde" << false;
    QTest::newRow("réécrit dans la seconde") << "autres octets" << 9 << "seconde" << false;
    QTest::newRow("mêmes octets dans la seconde") << "mêmes octets" << 9 << "seconde" << true;
    QTest::newRow("réécrit dans la seconde, grand") << "autres octets" << (3 << 20) + 13 << "seconde" << false;
    QTest::newRow("mêmes octets dans la seconde, grand") << "mêmes octets" << (3 << 20) + 13 << "seconde" << true;
    QTest::newRow("réécrit dans le tic") << "autres octets" << 9 << "tic" << false;
    QTest::newRow("mêmes octets dans le tic") << "mêmes octets" << 9 << "tic" << true;
    QTest::newRow("réécrit, heure remise") << "autres octets" << 9 << "remise" << false;
    QTest::newRow("réécrit, heure remise, grand") << "autres octets" << (3 << 20) + 13 << "remise" << false;
    QTest::newRow("mêmes octets, heure remise") << "mêmes octets" << 9 << "remise" << true;
    QTest::newRow("droits changés") << "droits" << 9 << "remise" << true;
}

void TestDisque::changeAvantLeRenommage()
{
    QFETCH(QString, changement);
    QFETCH(int, taille);
    QFETCH(QString, heure);
    QFETCH(bool, remplace);
    QTemporaryDir dossier, ailleurs;
    const QString chemin = dossier.filePath(QStringLiteral("c.tra"));
    const QString vise = ailleurs.filePath(QStringLiteral("vise.tra"));
    const QByteArray nom = QFile::encodeName(chemin);
    QByteArray ancien(taille, 'a');
    for (int i = 0; i < taille; ++i)
        ancien[i] = char('a' + i % 23);
    Disque::Empreinte attendue;
    {
        Disque::Remplacement r;
        QVERIFY(Disque::prepare(chemin, r, nullptr));
        QVERIFY(Disque::termine(r, ancien, nullptr));
        attendue = r.ecrite;
    }
    // A time in whole seconds, a minute ago; or 10 ms before the state was
    // taken, within the tick of the clock that stamps files; or a minute
    // ago, to the nanosecond.
    if (heure == QLatin1String("tic")) {
        attendue.modifieNs = attendue.vueNs - 10'000'000;
        if (attendue.modifieNs % 1000000000 == 0)
            --attendue.modifieNs;
    } else {
        attendue.modifieNs -= attendue.modifieNs % 1000000000 + 60 * qint64(1000000000);
        if (heure == QLatin1String("remise"))
            attendue.modifieNs += 123456789;
    }
    const auto fixeHeure = [&] {
        struct timespec t[2] = {{0, UTIME_OMIT},
                                {time_t(attendue.modifieNs / 1000000000), long(attendue.modifieNs % 1000000000)}};
        return ::utimensat(AT_FDCWD, nom.constData(), t, 0) == 0;
    };
    QVERIFY(fixeHeure());
    // The state as the file has it now: setting its time changed its
    // change time.
    struct stat pose;
    QCOMPARE(::stat(nom.constData(), &pose), 0);
    attendue.changeNs = qint64(pose.st_ctim.tv_sec) * 1000000000 + pose.st_ctim.tv_nsec;

    QByteArray laisse = ancien;
    if (changement == QStringLiteral("autres octets"))
        laisse[taille * 3 / 4] = '!';
    Disque::avantDernierRegard = [&](const QString &) {
        if (changement == QStringLiteral("lien")) {
            ::unlink(nom.constData());
            ::symlink(QFile::encodeName(vise).constData(), nom.constData());
            return;
        }
        // Past the tick of the clock that stamps the change time: within
        // it, the change would leave it as it was.
        if (heure == QLatin1String("remise"))
            QTest::qSleep(50);
        if (changement == QStringLiteral("droits")) {
            ::chmod(nom.constData(), 0604);
            return;
        }
        QFile f(chemin);
        if (f.open(QIODevice::ReadWrite))
            f.write(laisse);
        f.close();
        fixeHeure();
    };
    const auto retire = qScopeGuard([] { Disque::avantDernierRegard = nullptr; });
    Disque::Remplacement r;
    r.attendue = &attendue;
    r.acces = attendue.acces;
    QVERIFY(Disque::prepare(chemin, r, nullptr));
    QString erreur;
    QCOMPARE(Disque::termine(r, QByteArray("1\nnouveau\n"), &erreur), remplace);
    QCOMPARE(r.autreFichier, !remplace);
    if (remplace) {
        QCOMPARE(lis(chemin), QByteArray("1\nnouveau\n"));
        struct stat st;
        QCOMPARE(::stat(nom.constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, changement == QLatin1String("droits") ? mode_t(0604) : pose.st_mode & 07777);
    } else {
        QCOMPARE(erreur, mStockage::RaisonModifieAilleurs());
        if (changement == QStringLiteral("lien"))
            QCOMPARE(QFile::symLinkTarget(chemin), vise);
        else
            QVERIFY(lis(chemin) == laisse);
    }
    QVERIFY(!QFileInfo::exists(vise));
    QCOMPARE(fichiersDe(dossier.path()), QStringList{QStringLiteral("c.tra")});
}

// The kernel stamps files from a coarse clock: another program's rewrite
// in place at the same size within the tick that followed a save leaves
// the file both its modification and its change time. Such a state (the
// file as it is on the disk, its times as the tick left them) is told
// apart by its bytes alone.
void TestDisque::reecritDansLeTicDeLHorloge_data()
{
    QTest::addColumn<bool>("memesOctets");
    QTest::newRow("autres octets") << false;
    QTest::newRow("mêmes octets") << true;
}

void TestDisque::reecritDansLeTicDeLHorloge()
{
    QFETCH(bool, memesOctets);
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("c.tra"));
    const QByteArray ancien("1\nAchat au marché\n");
    Disque::Empreinte attendue;
    {
        Disque::Remplacement r;
        QVERIFY(Disque::prepare(chemin, r, nullptr));
        QVERIFY(Disque::termine(r, ancien, nullptr));
        attendue = r.ecrite;
    }
    // The file's time 10 ms before the state was taken, to the nanosecond
    // (not in whole seconds): only the tick leaves a doubt.
    attendue.modifieNs = attendue.vueNs - 10'000'000;
    if (attendue.modifieNs % 1000000000 == 0)
        --attendue.modifieNs;
    QByteArray laisse = ancien;
    if (!memesOctets)
        laisse[5] = '!';
    {
        QFile f(chemin);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QCOMPARE(f.write(laisse), laisse.size());
    }
    Disque::Empreinte trouvee = Disque::empreinte(chemin);
    trouvee.modifieNs = attendue.modifieNs;
    trouvee.changeNs = attendue.changeNs;
    QCOMPARE(Disque::inchangee(attendue, trouvee), memesOctets);
}

void TestDisque::compteAPart_data()
{
    QTest::addColumn<QString>("nom");        // the account's file
    QTest::addColumn<QStringList>("la");     // names already taken beside it ("@": a link to nowhere)
    QTest::addColumn<QString>("attendu");    // the file the account is written to
    const QString jour = QStringLiteral(" (modifications du 05-03-2026");
    QTest::newRow("compte.tra") << QStringLiteral("compte.tra") << QStringList() << "compte" + jour + ").tra";
    QTest::newRow("sans extension") << QStringLiteral("Banque") << QStringList() << "Banque" + jour + ").tra";
    QTest::newRow("extension en capitales")
        << QStringLiteral("Relevé.TRA") << QStringList() << "Relevé" + jour + ").tra";
    QTest::newRow("nom déjà pris, deux fois")
        << QStringLiteral("compte.tra") << QStringList{"compte" + jour + ").tra", "compte" + jour + ", 2).tra"}
        << "compte" + jour + ", 3).tra";
    // A link is a name taken, whatever it names: never followed to make a file.
    QTest::newRow("lien vers rien") << QStringLiteral("compte.tra") << QStringList{"@compte" + jour + ").tra"}
                                    << "compte" + jour + ", 2).tra";
    // Room for the mark is taken from the name, by whole characters.
    const QString long_ = QString(123, u'\u00e9') + QStringLiteral(".tra");
    QTest::newRow("nom de 250 octets") << long_ << QStringList()
                                       << QString(110, u'\u00e9') + jour + ").tra";
    // A byte that is not UTF-8 stays that byte.
    QTest::newRow("octet Latin-1") << Disque::nomDuSysteme("caf\xe9.tra") << QStringList()
                                   << Disque::nomDuSysteme("caf\xe9") + jour + ").tra";
}

// The account a session's end could not write into its file goes whole into
// a new file beside it, named for what it holds: never over a file there,
// with the permissions the account's file had when it was read, nothing
// else left behind.
void TestDisque::compteAPart()
{
    QFETCH(QString, nom);
    QFETCH(QStringList, la);
    QFETCH(QString, attendu);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString chemin = dir.path() + QLatin1Char('/') + nom;
    Compte ancien;
    remplis(ancien, 2);
    QVERIFY(Stockage::enregistreCompte(chemin, ancien).ok());
    const QByteArray nomSysteme = Disque::nomSysteme(chemin);
    QCOMPARE(::chmod(nomSysteme.constData(), 0640), 0);
    // An ACL and an attribute, where the file system holds them.
    using namespace Attributs;
    const QByteArray aclLue = acl({{Proprietaire, 6}, {Utilisateur, 4, 65531}, {Groupe, 4}, {Masque, 4}, {Autres, 0}});
    const bool attributs = Disque::nomLisible(chemin) == chemin && donne(chemin, "system.posix_acl_access", aclLue)
                           && donne(chemin, "user.tresoria.essai", "lu");
    // What the account's file carried when it was read goes with the copy,
    // not what its name holds by the time it is made.
    Compte lu;
    const Stockage::ResultatLecture lecture = Stockage::lisCompte(chemin, lu);
    QVERIFY(lecture.ok() && lecture.lue.acces);
    if (attributs) {
        QVERIFY(donne(chemin, "system.posix_acl_access",
                      acl({{Proprietaire, 6}, {Utilisateur, 6, 65533}, {Groupe, 6}, {Masque, 6}, {Autres, 6}})));
        QVERIFY(donne(chemin, "user.tresoria.essai", "autre"));
    }
    QCOMPARE(::chmod(nomSysteme.constData(), 0666), 0);
    QStringList avant{nom};
    for (QString n : la) {
        const bool lien = n.startsWith(QLatin1Char('@'));
        if (lien) {
            n.remove(0, 1);
            QCOMPARE(::symlink("nulle-part", Disque::nomSysteme(dir.path() + QLatin1Char('/') + n).constData()), 0);
        } else {
            QFile f(dir.path() + QLatin1Char('/') + n);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("à garder\n");
        }
        avant << n;
    }
    Compte c;
    remplis(c, 5);
    c.bmodif = true;
    QString ecrit;
    const Stockage::ResultatEcriture r =
        Stockage::enregistreAPart(chemin, QString(), c, QDate(2026, 3, 5), lecture.lue.acces.get(), &ecrit);
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(ecrit, dir.path() + QLatin1Char('/') + attendu);
    QVERIFY(Disque::nomSysteme(attendu).size() <= 255);
    QFile garde;
    QVERIFY(Disque::ouvreEnLecture(garde, ecrit, nullptr));
    QCOMPARE(garde.readAll(), Stockage::SaveOperation(c, 1, 5));
    struct stat st;
    QCOMPARE(::stat(Disque::nomSysteme(ecrit).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0640));
    if (attributs) {
        QCOMPARE(valeur(ecrit, "system.posix_acl_access"), aclLue);
        QCOMPARE(valeur(ecrit, "user.tresoria.essai"), QByteArray("lu"));
    }
    // The account itself and the names taken are as they were.
    Compte relu;
    QVERIFY(Stockage::lisCompte(chemin, relu).ok());
    QCOMPARE(relu.ListOperation.nbLignes(), 2);
    QVERIFY(c.bmodif);
    for (const QString &n : la)
        if (!n.startsWith(QLatin1Char('@')))
            QCOMPARE(lis(dir.path() + QLatin1Char('/') + n), QByteArray("à garder\n"));
    // Nothing else beside it: no copy left by the writing. Listed as the
    // system spells the names, which Qt cannot list or remove all of.
    DIR *d = ::opendir(QFile::encodeName(dir.path()).constData());
    QVERIFY(d);
    QStringList noms;
    while (const dirent *e = ::readdir(d))
        if (qstrcmp(e->d_name, ".") != 0 && qstrcmp(e->d_name, "..") != 0)
            noms << Disque::nomDuSysteme(e->d_name);
    ::closedir(d);
    for (const QString &n : std::as_const(noms))
        ::unlink(Disque::nomSysteme(dir.path() + QLatin1Char('/') + n).constData());
    noms.sort();
    avant << attendu;
    avant.sort();
    QCOMPARE(noms, avant);
}

void TestDisque::accesDonne_data()
{
    QTest::addColumn<QString>("cas");
    // The save made with the rights of a user of no privilege (nobody),
    // where the test runs as root; otherwise by whoever runs it.
    QTest::addColumn<bool>("utilisateur");
    QTest::newRow("Remplacer le fichier d'un autre") << "Remplacer" << false;
    QTest::newRow("Remplacer le fichier d'un autre, par un utilisateur") << "Remplacer" << true;
    QTest::newRow("mode changé pendant qu'il est ouvert") << "chmod" << false;
    QTest::newRow("mode changé pendant qu'il est ouvert, par un utilisateur") << "chmod" << true;
    QTest::newRow("ACL et attributs changés pendant qu'il est ouvert") << "attributs" << false;
    QTest::newRow("ACL et attributs changés pendant qu'il est ouvert, par un utilisateur") << "attributs" << true;
    QTest::newRow("Remplacer un fichier fait sous son numéro d'inode") << "numero" << false;
    QTest::newRow("Remplacer un fichier fait sous son numéro d'inode, par un utilisateur") << "numero" << true;
    QTest::newRow("Sauvegarder Sous sur un fichier choisi") << "sous" << false;
    QTest::newRow("Sauvegarder Sous, le fichier choisi remplacé depuis") << "sous, remplacé" << false;
}

// In a folder every user may write (no sticky bit), a private account
// (600, an attribute of its own) read, then saved. Another user's file open
// to all (666, his attribute), renamed over it, that the user agreed to
// replace ("Remplacer" expects that very file): the new file carries what
// the account carried when it was read, never what that file does: its
// owner where the system allows it (root), else the user's, no more open.
// The same with a file the other user made under the account's freed
// inode number. A mode, an ACL and attributes changed on the account
// itself while it is open stay, an attribute removed stays removed. With
// nothing recorded (a save as onto a file the user picked), the new file
// carries what the picked file does, while it is still that file; another
// file put in its place meanwhile gives nothing: the file is the user's,
// closed to others.
void TestDisque::accesDonne()
{
    QFETCH(QString, cas);
    QFETCH(bool, utilisateur);
    const bool racine = ::geteuid() == 0;
    const bool prend = racine && utilisateur;
    const uid_t sauveur = prend ? 65534 : ::geteuid();
    const uid_t proprietaire = racine ? (utilisateur ? 65534 : 65532) : ::geteuid();
    const gid_t groupe = racine ? (utilisateur ? 65534 : 65532) : ::getegid();
    const uid_t autre = racine ? 65533 : ::geteuid();
    QTemporaryDir dir;
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString chemin = dir.filePath(QStringLiteral("compte.tra"));
    const QByteArray nom = QFile::encodeName(chemin);
    QVERIFY(Disque::remplace(chemin, "1\ncompte\n", nullptr));
    QCOMPARE(::chown(nom.constData(), proprietaire, groupe), 0);
    QCOMPARE(::chmod(nom.constData(), 0600), 0);
    const bool attributs = Attributs::donne(chemin, "user.tresoria.note", "compte");
    if (cas == QLatin1String("attributs") && !attributs)
        QSKIP("the temporary folder takes no user attribute");

    // Read as a window reads it: what it carries, from its descriptor.
    Disque::Empreinte lue;
    {
        QFile f;
        QVERIFY(Disque::ouvreEnLecture(f, chemin, nullptr));
        lue = Disque::empreinteDe(f.handle());
        lue.cible = Disque::cibleDe(chemin);
        lue.condensat = Disque::condensatDe(f.readAll());
        lue.condensatConnu = true;
    }
    // numero: made again and again until it has the number the account's
    // file had, once that file is gone.
    const auto autreFichier = [&](bool numero = false) {
        QString n;
        for (int i = 0; n.isEmpty() && i < 1000; ++i) {
            const QString essai = dir.filePath(QStringLiteral("autre%1").arg(i));
            QFile f(essai);
            if (!f.open(QIODevice::WriteOnly))
                return false;
            struct stat st;
            if (!numero || (::fstat(f.handle(), &st) == 0 && st.st_ino == ino_t(lue.inode)))
                n = essai;
        }
        const QByteArray a = QFile::encodeName(n);
        QFile f(n);
        if (n.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write("Le fichier d'un autre\n") < 0)
            return false;
        f.close();
        if (attributs)
            Attributs::donne(n, "user.tresoria.note", "autre");
        return ::chown(a.constData(), autre, autre) == 0 && ::chmod(a.constData(), 0666) == 0
               && ::rename(a.constData(), nom.constData()) == 0;
    };

    std::optional<Disque::Empreinte> attendue = lue;
    Disque::Remplacement r;
    r.acces = lue.acces;
    mode_t mode = 0600;
    uid_t donne = proprietaire;
    QByteArray note = "compte";
    const QByteArray acl = Attributs::acl(
        {{Attributs::Proprietaire, 6}, {Attributs::Utilisateur, 4, 1}, {Attributs::Groupe, 0},
         {Attributs::Masque, 4}, {Attributs::Autres, 0}});
    if (cas == QLatin1String("Remplacer")) {
        QVERIFY(autreFichier());
        // The file the question was about.
        attendue = Disque::empreinte(chemin);
    } else if (cas == QLatin1String("numero")) {
        // His file renamed over the account frees its number; his next
        // file takes it.
        QVERIFY(autreFichier());
        if (!autreFichier(true))
            QSKIP("the file system gave no new file the freed inode number");
        struct stat st;
        QCOMPARE(::stat(nom.constData(), &st), 0);
        QCOMPARE(quint64(st.st_ino), lue.inode);
        attendue = Disque::empreinte(chemin);
    } else if (cas == QLatin1String("chmod")) {
        QCOMPARE(::chmod(nom.constData(), 0640), 0);
        mode = 0640;
    } else if (cas == QLatin1String("attributs")) {
        // As setfacl and setfattr -x / -n give them, the file its owner's.
        if (!Attributs::donne(chemin, "system.posix_acl_access", acl))
            QSKIP("the temporary folder takes no ACL");
        QCOMPARE(::removexattr(nom.constData(), "user.tresoria.note"), 0);
        QVERIFY(Attributs::donne(chemin, "user.tresoria.autre", "ajouté"));
        mode = 0640;
        note = "absent";
    } else {
        attendue.reset();
        r.acces = nullptr;
        QCOMPARE(::chmod(nom.constData(), 0640), 0);
        mode = 0640;
    }
    Disque::avantDernierRegard = [&](const QString &) {
        if (cas == QStringLiteral("sous, remplacé"))
            autreFichier();
    };
    const auto retire = qScopeGuard([] { Disque::avantDernierRegard = nullptr; });
    if (cas == QStringLiteral("sous, remplacé")) {
        mode = 0600;
        donne = sauveur;
        note = "absent";
    }
    r.attendue = attendue ? &*attendue : nullptr;
    if (attendue)
        r.cible = attendue->cible;
    if (prend) {
        ::setfsgid(65534);
        ::setfsuid(65534);
    }
    const bool estLui = uid_t(::setfsuid(uid_t(-1))) == sauveur;
    QString erreur;
    const bool ecrit = Disque::prepare(chemin, r, &erreur) && Disque::termine(r, "1\nnouveau\n", &erreur);
    if (prend) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    QVERIFY(estLui);
    QVERIFY2(ecrit, qPrintable(erreur));
    QCOMPARE(lis(chemin), QByteArray("1\nnouveau\n"));
    struct stat st;
    QCOMPARE(::stat(nom.constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode);
    QCOMPARE(st.st_uid, donne);
    if (attributs)
        QCOMPARE(Attributs::valeur(chemin, "user.tresoria.note"), note);
    if (cas == QLatin1String("attributs")) {
        QCOMPARE(Attributs::valeur(chemin, "system.posix_acl_access"), acl);
        QCOMPARE(Attributs::valeur(chemin, "user.tresoria.autre"), QByteArray("ajouté"));
    }
    // The state kept for the next save is the file's as it now stands.
    QCOMPARE(r.ecrite.changeNs, qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec);
    QVERIFY(r.ecrite.acces && r.ecrite.acces->inode == quint64(st.st_ino));
    QCOMPARE(r.ecrite.acces->mode, quint32(mode));
}

void TestDisque::dossierRemplace_data()
{
    // When the link takes the folder's place: before the save, or at its
    // last look at the file, once the new file is whole in the folder.
    QTest::addColumn<bool>("auDernierRegard");
    QTest::newRow("avant l'enregistrement") << false;
    QTest::newRow("au dernier regard") << true;
}

// The account's folder reached through a link of the user's own ("lien",
// to "comptes"), which a save follows. Another user who may write the
// folder above puts a link to his folder in its place: the save writes
// nothing there and fails as at another program's file, and the changes
// kept beside the account go nowhere but into the folder it was read from.
void TestDisque::dossierRemplace()
{
    QFETCH(bool, auDernierRegard);
    QTemporaryDir dir;
    const QByteArray haut = QFile::encodeName(dir.path());
    QCOMPARE(::chmod(haut.constData(), 0777), 0);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("comptes")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sien")));
    QCOMPARE(::symlink("comptes", (haut + "/lien").constData()), 0);
    const QString chemin = dir.filePath(QStringLiteral("lien/compte.tra"));
    const QString sien = dir.filePath(QStringLiteral("sien"));
    Compte c;
    remplis(c, 3);
    Stockage::ResultatEcriture r = Stockage::enregistreCompte(chemin, c);
    QVERIFY2(r.ok(), qPrintable(r.message));
    remplis(c, 4);
    r = Stockage::enregistreCompte(chemin, c, r.ecrite, r.ecrite.acces);
    QVERIFY2(r.ok(), qPrintable(r.message));
    const Disque::Empreinte ecrite = r.ecrite;
    const QByteArray avant = lis(dir.filePath(QStringLiteral("comptes/compte.tra")));

    const auto remplaceLeLien = [&] {
        ::symlink("sien", (haut + "/lien.sien").constData());
        ::rename((haut + "/lien.sien").constData(), (haut + "/lien").constData());
    };
    if (!auDernierRegard)
        remplaceLeLien();
    Disque::avantDernierRegard = [&](const QString &) {
        if (auDernierRegard)
            remplaceLeLien();
    };
    const auto retire = qScopeGuard([] { Disque::avantDernierRegard = nullptr; });
    remplis(c, 5);
    r = Stockage::enregistreCompte(chemin, c, ecrite, ecrite.acces);
    QCOMPARE(r.erreur, Stockage::Erreur::AutreFichier);
    QCOMPARE(r.message, mStockage::RaisonModifieAilleurs());
    QVERIFY(r.trouvee.dossier == Disque::dossierDe(dir.filePath(QStringLiteral("sien/x"))));
    QCOMPARE(fichiersDe(sien), QStringList());
    QCOMPARE(lis(dir.filePath(QStringLiteral("comptes/compte.tra"))), avant);

    QString garde;
    r = Stockage::enregistreAPart(chemin, QString(), c, QDate(2026, 3, 5), ecrite.acces.get(), &garde, ecrite.dossier);
    QVERIFY(!r.ok());
    QCOMPARE(fichiersDe(sien), QStringList());
}

void TestDisque::choixALaDerniereVue_data()
{
    // What the name is as the user answers: "fichier", "rien" or "lien"
    // (to a file of his); what happens to it before the last look; whether
    // the write is made.
    QTest::addColumn<QString>("choisi");
    QTest::addColumn<QString>("ensuite");
    QTest::addColumn<bool>("ecrit");
    QTest::newRow("fichier, inchangé") << "fichier" << "" << true;
    QTest::newRow("fichier, un autre fichier à sa place") << "fichier" << "autre fichier" << false;
    QTest::newRow("fichier, un lien à sa place") << "fichier" << "lien" << false;
    QTest::newRow("fichier, disparu") << "fichier" << "retire" << true;
    QTest::newRow("rien, toujours rien") << "rien" << "" << true;
    QTest::newRow("rien, un fichier venu") << "rien" << "autre fichier" << false;
    QTest::newRow("rien, un lien venu") << "rien" << "lien" << false;
    QTest::newRow("lien, inchangé") << "lien" << "" << true;
    QTest::newRow("lien, mené ailleurs") << "lien" << "lien" << false;
    QTest::newRow("lien, son fichier remplacé") << "lien" << "autre fichier au bout" << false;
    QTest::newRow("lien, son fichier disparu") << "lien" << "retire au bout" << true;
}

// A write given the file the user agreed to replace replaces that file or
// nothing, whatever comes at its name or at the end of its link before the
// last look; a file gone is made anew, never over one that came.
void TestDisque::choixALaDerniereVue()
{
    QFETCH(QString, choisi);
    QFETCH(QString, ensuite);
    QFETCH(bool, ecrit);
    QTemporaryDir dir;
    const QString nom = dir.filePath(QStringLiteral("y.txt"));
    const QString mien = dir.filePath(QStringLiteral("mien.txt"));
    const QString autre = dir.filePath(QStringLiteral("autre"));
    const QString ailleurs = dir.filePath(QStringLiteral("ailleurs"));
    const auto ecris = [](const QString &chemin, const QByteArray &octets) {
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
    };
    QVERIFY(ecris(mien, "le mien\n") && ecris(autre, "un autre\n") && ecris(ailleurs, "ailleurs\n"));
    if (choisi == QLatin1String("fichier"))
        QVERIFY(ecris(nom, "choisi\n"));
    else if (choisi == QLatin1String("lien"))
        QVERIFY(QFile::link(mien, nom));
    const QString bout = choisi == QLatin1String("lien") ? mien : nom;

    Disque::Remplacement r;
    r.choix = Disque::choix(nom);
    QVERIFY(r.choix.pris);
    QString erreur;
    QVERIFY2(Disque::prepare(nom, r, &erreur), qPrintable(erreur));
    Disque::avantDernierRegard = [&](const QString &) {
        const QByteArray n = QFile::encodeName(nom), b = QFile::encodeName(bout);
        if (ensuite == QLatin1String("autre fichier"))
            ::rename(QFile::encodeName(autre).constData(), n.constData());
        else if (ensuite == QLatin1String("lien"))
            (void)(::unlink(n.constData()) + ::symlink(QFile::encodeName(ailleurs).constData(), n.constData()));
        else if (ensuite == QLatin1String("retire"))
            ::unlink(n.constData());
        else if (ensuite == QLatin1String("autre fichier au bout"))
            ::rename(QFile::encodeName(autre).constData(), b.constData());
        else if (ensuite == QLatin1String("retire au bout"))
            ::unlink(b.constData());
    };
    const auto retire = qScopeGuard([] { Disque::avantDernierRegard = nullptr; });
    const bool fait = Disque::termine(r, "nouveau\n", &erreur);
    QCOMPARE(fait, ecrit);
    if (ecrit) {
        QCOMPARE(lis(bout), QByteArray("nouveau\n"));
        // A link chosen stays a link.
        QCOMPARE(QFileInfo(nom).isSymLink(), choisi == QLatin1String("lien"));
    } else {
        QCOMPARE(erreur, mStockage::RaisonPlusLeFichierChoisi());
        QVERIFY(!lis(nom).contains("nouveau") && !lis(mien).contains("nouveau") && lis(ailleurs) == "ailleurs\n");
    }
    // No copy left behind.
    QDir d(dir.path());
    for (const QString &n : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QVERIFY2(!n.contains(QStringLiteral("~tresoria-")), qPrintable(n));
}

QTEST_GUILESS_MAIN(TestDisque)
#include "test_disque.moc"
