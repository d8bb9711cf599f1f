#include "prefs.h"

#include "disque.h"
#include "lignes.h"
#include "mstockage.h"
#include "reglages.h"
#include "routines.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Prefs {

namespace {

// The file that existed at start-up but could not be read; never replaced.
QString &fichierIlisible()
{
    static QString chemin;
    return chemin;
}

// What the start-up says of the file it read (empty: nothing to say).
QString &messageDuDemarrage()
{
    static QString message;
    return message;
}

// Keeps a file that holds no settings beside it, under a name of its own
// that no earlier kept file has ("Tresoria prefs (endommagé)", then
// "(endommagé 2)"...): a second name of the file where the file system
// gives one (the replacement at quit puts a new file in its place and
// leaves this one whole), a copy on the disk otherwise. Empty when neither
// could be made.
QString gardeFichierEndommage(const QString &chemin, const QByteArray &octets)
{
    const QFileInfo info(chemin);
    const QByteArray source = QFile::encodeName(info.absoluteFilePath());
    for (int n = 1; n < 1000; ++n) {
        const QString nom = info.fileName()
                            + (n == 1 ? mStockage::SuffixeEndommage() : mStockage::SuffixeEndommageN().arg(n));
        const QString garde = info.dir().filePath(nom);
        const QByteArray g = QFile::encodeName(garde);
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, g.constData(), AT_SYMLINK_FOLLOW) == 0)
            return garde;
        if (errno == EEXIST)
            continue;
        QFile copie(garde);
        if (!copie.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(garde) || QFileInfo(garde).isSymLink())
                continue;
            return QString();
        }
        if (copie.write(octets) == octets.size() && copie.flush() && ::fsync(copie.handle()) == 0)
            return garde;
        copie.remove();
        return QString();
    }
    return QString();
}

quint32 couleur(LecteurLignes &in)
{
    const int r = std::clamp(in.entier(), 0, 255);
    const int g = std::clamp(in.entier(), 0, 255);
    const int b = std::clamp(in.entier(), 0, 255);
    if (r == 0 && g == 0 && b == 0)
        return kBlanc; // black rows would hide their text
    return quint32(r) << 16 | quint32(g) << 8 | quint32(b);
}

// Reads up to `n` lines (fewer at the end of the data).
QStringList lignes(LecteurLignes &in, qint64 n)
{
    QStringList liste;
    for (qint64 i = 0; i < n && !in.fin(); ++i)
        liste.append(in.ligne());
    return liste;
}

} // namespace

QString cheminProgramme()
{
    // Without an application object there is no program folder to look in,
    // and a bare name would resolve against the current directory.
    if (!QCoreApplication::instance())
        return QString();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kNomFichier));
}

QString cheminConfiguration()
{
    QString dossier = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // A relative XDG_CONFIG_HOME is not one (the base directory rule): it
    // would move the settings with the working folder of each launch.
    if (!QStandardPaths::isTestModeEnabled() && QDir::isRelativePath(qEnvironmentVariable("XDG_CONFIG_HOME")))
        dossier = QDir::homePath() + QStringLiteral("/.config");
    return QDir(dossier).filePath(QStringLiteral("Tresoria/") + QString::fromLatin1(kNomFichier));
}

QString chemin()
{
    const QString a = cheminProgramme();
    return !a.isEmpty() && QFileInfo::exists(a) ? a : cheminConfiguration();
}

bool estFichierReglages(const QString &fichier)
{
    for (const QString &c : {cheminProgramme(), cheminConfiguration()})
        if (Disque::memeFichier(c, fichier))
            return true;
    return false;
}

void LecturePrefs(const QByteArray &octets, const QRect &zone)
{
    LecteurLignes in(octets);
    const qint64 v = LecteurLignes::entier64De(QString::fromLatin1(in.ligneBrute()));
    qint64 nbCategories = 0;
    int generation = 0;
    if (v < 0) {
        generation = 300;
        nbCategories = -v;
    } else if (v <= 300) {
        generation = 100;
        nbCategories = v;
        in.setCodage(LecteurLignes::Codage::MacRoman);
    } else {
        generation = int(std::min<qint64>(v, 1000000));
        nbCategories = in.entier();
    }

    // Texts of one line each: a TAB would split them in the lists' files.
    gCategories = lignes(in, nbCategories);
    for (QString &c : gCategories)
        c = sansSeparateur(c);
    gNbCategories = int(gCategories.size());

    gLibelles = lignes(in, in.entier());
    if (generation < 310)
        for (QString &l : gLibelles)
            VirgulesEnTabs(l);
    gNbLibelles = int(gLibelles.size());

    const QStringList natures = lignes(in, in.entier());
    const QString cheque = NatureParDefaut(0);
    bool chequePresent = false;
    gNatures.clear();
    for (const QString &n : natures) {
        if (n.compare(cheque, Qt::CaseInsensitive) == 0)
            chequePresent = true;
        gNatures.append(sansSeparateur(n));
    }
    gNbNatures = int(gNatures.size());
    if (!chequePresent) {
        gNatures.append(cheque);
        ++gNbNatures;
    } else {
        gNatures.append(QString());
    }

    gCouleurCredit = couleur(in);
    gCouleurDebit = couleur(in);
    gPositionListe = in.entier();
    gProposeDateJour = in.entier() > 0;
    gSauvegardeAuto = in.entier() > 0;
    if (generation >= 310)
        for (int i = 0; i < 4; ++i)
            in.ligneBrute();
    gLignesHorizontales = in.entier() > 0;
    gLignesVerticales = in.entier() > 0;
    gNePasImprimerCouleurs = in.entier() > 0;
    gCouleurPaires = couleur(in);
    in.ligneBrute();

    gSons = QStringList(7, QString());
    for (int i = 0; i < 6; ++i) {
        const QString son = sansSeparateur(in.ligne());
        gSons[i] = son.isEmpty() ? QStringLiteral("---") : son;
    }
    gSons[6] = sansSeparateur(in.ligne());

    if (const int t = in.entier())
        gPrefsTop = t;
    if (const int l = in.entier())
        gPrefsLeft = l;
    if (!zone.isNull()) {
        if (gPrefsTop < zone.y())
            gPrefsTop = zone.y();
        if (gPrefsTop > zone.y() + zone.height() - 100)
            gPrefsTop = zone.y() + zone.height() - 100;
        if (gPrefsLeft < zone.x())
            gPrefsLeft = zone.x();
        if (gPrefsLeft > zone.x() + zone.width() - 50)
            gPrefsLeft = zone.x() + zone.width() - 50;
    }
    if (const int w = in.entier())
        gPrefsWidth = w;
    if (const int h = in.entier())
        gPrefsHeight = h;
    gCouleurPointees = couleur(in);
}

Lecture ReadPrefs(const QRect &zone)
{
    const QString c = chemin();
    fichierIlisible().clear();
    messageDuDemarrage().clear();
    QFile fichier;
    if (!QFileInfo::exists(c)) {
        InstalleReglagesParDefaut();
        return Lecture::ParDefaut;
    }
    // A FIFO or a device in the file's place is not read (it could block
    // the start-up for ever) and, like any unreadable file, never replaced.
    if (Disque::ouvreEnLecture(fichier, c, nullptr)) {
        const QByteArray octets = fichier.readAll();
        // A byte-order mark an editor put before the first line is no part
        // of the settings, as in an account file.
        const QByteArray reglages = octets.sliced(debutDesLignes(octets));
        // Every settings file the program ever wrote begins with a line
        // holding a whole number and nothing else (the generation, or the
        // count of categories in the oldest ones), and an empty file reads
        // as no settings. Anything else in that first line (zeros left by a
        // crash, another document copied over it) is no settings file:
        // read, it would give empty lists, written back at quit. A file
        // whose first line is right is read as it stands, however damaged
        // its rest.
        if (fichier.error() == QFileDevice::NoError && commenceParUnEntier(octets, BorneEntete::SansBorne)) {
            LecturePrefs(reglages, zone);
            return Lecture::Lu;
        }
        if (fichier.error() == QFileDevice::NoError) {
            // Not a settings file: the first-run values, said at start; the
            // file is kept beside before the quit replaces it, or, where it
            // cannot be, never replaced.
            InstalleReglagesParDefaut();
            const QString nom = QDir::toNativeSeparators(QFileInfo(c).absoluteFilePath());
            const QString garde = gardeFichierEndommage(c, octets);
            if (!garde.isEmpty()) {
                messageDuDemarrage() = mStockage::ReglagesEndommages().arg(nom, QFileInfo(garde).fileName());
                return Lecture::Endommage;
            }
            messageDuDemarrage() = mStockage::ReglagesEndommagesConserves().arg(nom);
            fichierIlisible() = QFileInfo(c).absoluteFilePath();
            return Lecture::Illisible;
        }
    }
    // The file is there but unreadable: work with the defaults and never
    // replace values that were never read.
    fichierIlisible() = QFileInfo(c).absoluteFilePath();
    InstalleReglagesParDefaut();
    return Lecture::Illisible;
}

QString messageLecture() { return messageDuDemarrage(); }

QByteArray ecrisPrefs()
{
    QString t;
    auto ligne = [&t](const QString &s) {
        t += s;
        t += u'\n';
    };
    auto nombre = [&t](qint64 n) {
        t += QString::number(n);
        t += u'\n';
    };
    auto couleur = [&nombre](quint32 c) {
        nombre((c >> 16) & 0xFF);
        nombre((c >> 8) & 0xFF);
        nombre(c & 0xFF);
    };
    auto liste = [&](const QStringList &l, qint32 nb, bool garderTab) {
        const qsizetype n = std::clamp<qsizetype>(nb, 0, l.size());
        nombre(n);
        for (qsizetype i = 0; i < n; ++i)
            ligne(garderTab ? sansFinDeLigne(l.at(i)) : sansSeparateur(l.at(i)));
    };

    nombre(kGeneration);
    liste(gCategories, gNbCategories, false);
    liste(gLibelles, gNbLibelles, true);
    liste(gNatures, gNbNatures, false);
    couleur(gCouleurCredit);
    couleur(gCouleurDebit);
    nombre(gPositionListe);
    nombre(gProposeDateJour ? 1 : 0);
    nombre(gSauvegardeAuto ? 1 : 0);
    for (int i = 0; i < 4; ++i)
        ligne(QStringLiteral("111"));
    nombre(gLignesHorizontales ? 1 : 0);
    nombre(gLignesVerticales ? 1 : 0);
    nombre(gNePasImprimerCouleurs ? 1 : 0);
    couleur(gCouleurPaires);
    ligne(QStringLiteral("1"));
    for (int i = 0; i < 7; ++i)
        ligne(sansSeparateur(gSons.value(i)));
    nombre(gPrefsTop);
    nombre(gPrefsLeft);
    nombre(gPrefsWidth);
    nombre(gPrefsHeight);
    couleur(gCouleurPointees);
    return t.toUtf8();
}

Stockage::ResultatEcriture SavePrefs()
{
    const QString c = chemin();
    if (!fichierIlisible().isEmpty() && QFileInfo(c).absoluteFilePath() == fichierIlisible()
        && QFileInfo::exists(c)) {
        Stockage::ResultatEcriture r;
        r.erreur = Stockage::Erreur::Ecriture;
        r.message = mStockage::ReglagesIllisiblesConserves();
        return r;
    }
    QDir().mkpath(QFileInfo(c).absolutePath());
    return Stockage::ecritFichier(c, ecrisPrefs());
}

QString messageEchec(const Stockage::ResultatEcriture &r)
{
    if (r.ok())
        return QString();
    // The refusal to replace a file never read says so itself.
    if (r.message == mStockage::ReglagesIllisiblesConserves())
        return r.message;
    return mStockage::ReglagesNonEnregistres().arg(QDir::toNativeSeparators(QFileInfo(chemin()).absolutePath()),
                                                  r.message);
}

QString cheminAPart()
{
    return QFileInfo(chemin()).absoluteDir().filePath(QStringLiteral("Tresoria modifications à part"));
}

namespace {
// More than a record holds after the end of any real session (a pair is two
// paths, a few hundred bytes; a folder's path is at most 4 KiB): a larger
// file is not the program's, and no more of it is read.
constexpr qint64 kTailleMaxAPart = qint64(64) << 10;
// Longer than any reason the program gives: such a text is no reason.
constexpr qsizetype kLongueurMaxRaison = 200;

// How the record names each cause: words that stay whatever the texts say.
constexpr std::pair<Stockage::Cause, const char *> kMotsDesCauses[] = {
    {Stockage::Cause::AutreFichier, "autreFichier"},       {Stockage::Cause::DisquePlein, "disquePlein"},
    {Stockage::Cause::EcritureRefusee, "ecritureRefusee"}, {Stockage::Cause::PasUnFichier, "pasUnFichier"},
    {Stockage::Cause::Systeme, "systeme"},
};

// An account's entry: its file's name and the kept file's, each as the
// system spells it, each followed by a zero byte (no name holds one,
// whatever else it holds: a line feed); then, where the cause is known, an
// empty name and the cause's word, a colon and the reason, in UTF-8. A
// record is thus read two names at a time, and the version before this
// one, which skips a pair with an empty first name, still reads its pairs.
QByteArray entree(const APart &a)
{
    QByteArray octets = Disque::nomSysteme(a.compte) + '\0' + Disque::nomSysteme(a.garde) + '\0';
    const QString raison = QString(a.raison).remove(QChar(0)).left(kLongueurMaxRaison);
    for (const auto &[cause, mot] : kMotsDesCauses)
        if (cause == a.cause)
            octets += '\0' + QByteArray(mot) + ':' + raison.toUtf8() + '\0';
    return octets;
}

// The cause a record's word names, with its reason; a word not known, or a
// reason no save gives (too long, a control character), tells nothing.
void lisCause(const QByteArray &champ, APart &a)
{
    const qsizetype deuxPoints = champ.indexOf(':');
    const QString raison = QString::fromUtf8(champ.sliced(std::max<qsizetype>(deuxPoints + 1, 0)));
    if (deuxPoints < 0 || raison.size() > kLongueurMaxRaison
        || std::any_of(raison.cbegin(), raison.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return;
    for (const auto &[cause, mot] : kMotsDesCauses)
        if (champ.first(deuxPoints) == mot) {
            a.cause = cause;
            a.raison = raison;
        }
}

// The record's entries. Only what is true is kept: an account whose kept
// file is not there as a regular file (removed since, or a damaged record)
// says nothing worth saying. Each account and kept file once, with the
// cause its first entry tells.
QList<APart> entreesAPart(const QByteArray &octets)
{
    QList<APart> entrees;
    const QList<QByteArray> noms = octets.split('\0');
    // The entry a cause that follows belongs to: only the one just read.
    APart *derniere = nullptr;
    for (qsizetype i = 0; i + 1 < noms.size(); i += 2) {
        const QByteArray &compte = noms.at(i);
        const QByteArray &garde = noms.at(i + 1);
        if (compte.isEmpty()) {
            if (derniere)
                lisCause(garde, *derniere);
            derniere = nullptr;
            continue;
        }
        derniere = nullptr;
        struct stat st;
        if (!garde.startsWith('/') || ::lstat(garde.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        APart a{Disque::nomDuSysteme(compte), Disque::nomDuSysteme(garde), Stockage::Cause::Inconnue, QString()};
        if (std::none_of(entrees.cbegin(), entrees.cend(), [&a](const APart &e) {
                return e.compte == a.compte && e.garde == a.garde;
            })) {
            entrees.append(std::move(a));
            derniere = &entrees.last();
        }
    }
    return entrees;
}

QByteArray lisAPart(const QString &c)
{
    QFile f;
    if (!Disque::ouvreEnLecture(f, c, nullptr))
        return QByteArray();
    return f.read(kTailleMaxAPart);
}
} // namespace

bool retiensAPart(const APart &aPart)
{
    const QString c = cheminAPart();
    QDir().mkpath(QFileInfo(c).absolutePath());
    // Added to what a launch has not said yet, of which only what is true
    // stays. Never more than the next launch reads: the oldest entries give
    // way (a few accounts of the longest paths a system allows fill it).
    QByteArray octets = entree(aPart);
    const QList<APart> avant = entreesAPart(lisAPart(c));
    for (auto it = avant.crbegin(); it != avant.crend(); ++it) {
        const QByteArray e = entree(*it);
        if (octets.size() + e.size() > kTailleMaxAPart)
            break;
        octets.prepend(e);
    }
    return Disque::remplace(c, octets, nullptr);
}

QList<APart> reprendAPart()
{
    const QString c = cheminAPart();
    const QByteArray octets = lisAPart(c);
    // Said by this launch only, whether or not it gets to show it: a
    // message at every launch would soon be read as noise.
    QFile::remove(c);
    return entreesAPart(octets);
}

} // namespace Prefs
