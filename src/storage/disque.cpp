#include "disque.h"

#include "mstockage.h"

#include <QThread>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Disque {

namespace {

QString pasUnFichier() { return mStockage::PasUnFichierOrdinaire(); }

// The temporary names a save of NAME goes through: NAME, a point and six
// letters or digits.
bool estUnReste(const QString &nom, const QString &base)
{
    if (nom.size() != base.size() + 7 || !nom.startsWith(base) || nom.at(base.size()) != u'.')
        return false;
    for (qsizetype i = base.size() + 1; i < nom.size(); ++i) {
        const char16_t c = nom.at(i).unicode();
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum)
            return false;
    }
    return true;
}

} // namespace

bool ouvreEnLecture(QFile &fichier, const QString &chemin, QString *erreur)
{
    // Opened without waiting (a FIFO would block the open for ever), then
    // judged on what was really opened, not on a look at the name before.
    const QByteArray nom = QFile::encodeName(chemin);
    const int fd = ::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (erreur)
            *erreur = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (erreur)
            *erreur = pasUnFichier();
        return false;
    }
    const int drapeaux = ::fcntl(fd, F_GETFL);
    if (drapeaux != -1)
        ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK);
    if (!fichier.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (erreur)
            *erreur = fichier.errorString();
        return false;
    }
    return true;
}

bool remplace(const QString &chemin, const QByteArray &octets, QString *erreur)
{
    Remplacement r;
    return prepare(chemin, r, erreur) && termine(r, octets, erreur);
}

bool prepare(const QString &chemin, Remplacement &r, QString *erreur)
{
    auto echec = [erreur](const QString &raison) {
        if (erreur)
            *erreur = raison;
        return false;
    };
    const QFileInfo cible(chemin);
    if (cible.exists() && !cible.isFile())
        return echec(pasUnFichier());

    r.debut = QDateTime::currentMSecsSinceEpoch();
    r.chemin = chemin;
    r.fichier = std::make_unique<QSaveFile>(chemin);
    if (!r.fichier->open(QIODevice::WriteOnly)) {
        const QString raison = r.fichier->errorString();
        r.fichier.reset();
        return echec(raison);
    }
    r.fichier->moveToThread(nullptr);
    return true;
}

bool termine(Remplacement &r, const QByteArray &octets, QString *erreur)
{
    auto echec = [erreur](const QString &raison) {
        if (erreur)
            *erreur = raison;
        return false;
    };
    if (!r.fichier)
        return echec(QString());
    const std::unique_ptr<QSaveFile> tenu = std::move(r.fichier);
    QSaveFile &fichier = *tenu;
    if (!fichier.thread())
        fichier.moveToThread(QThread::currentThread());
    if (fichier.write(octets) != octets.size()) {
        const QString raison = fichier.errorString();
        fichier.cancelWriting();
        return echec(raison);
    }
    // A small file only fills the write buffer: its real write would happen
    // inside commit(), whose failure would go unseen and put a cut file in
    // the old one's place. Push it out, and onto the disk, while the old
    // file is still there.
    if (!fichier.flush()) {
        const QString raison = fichier.errorString();
        fichier.cancelWriting();
        return echec(raison);
    }
    if (::fsync(fichier.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        const QString raison = QString::fromLocal8Bit(strerror(errno));
        fichier.cancelWriting();
        return echec(raison);
    }
    if (!fichier.commit())
        return echec(fichier.errorString());
    retireRestes(r.chemin, r.debut);
    return true;
}

void retireRestes(const QString &chemin, qint64 avant)
{
    const QFileInfo info(chemin);
    const QString base = info.fileName();
    if (base.isEmpty())
        return;
    const QDir dossier = info.absoluteDir();
    const QStringList noms = dossier.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    for (const QString &nom : noms) {
        if (!estUnReste(nom, base))
            continue;
        // Only a plain file of ours that no save still running could be writing.
        const QByteArray n = QFile::encodeName(dossier.filePath(nom));
        struct stat st;
        if (::lstat(n.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        const qint64 modifie = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        if (modifie > avant)
            continue;
        ::unlink(n.constData());
    }
}

} // namespace Disque
