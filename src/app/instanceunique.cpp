#include "instanceunique.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

InstanceUnique::InstanceUnique(const QString &nomServeur, QObject *parent)
    : QObject(parent), m_nom(nomServeur)
{
}

InstanceUnique::~InstanceUnique() = default;

namespace {

// A folder only this user can enter: ours, a real folder (not a link), and
// closed to everyone else. `creer`: our own fallback folder, made when
// missing and closed when found open; a folder we are handed is only judged.
bool dossierPrive(const QString &chemin, bool creer)
{
    const QByteArray c = QFile::encodeName(chemin);
    struct stat st;
    if (::lstat(c.constData(), &st) != 0) {
        if (!creer || errno != ENOENT || ::mkdir(c.constData(), 0700) != 0
            || ::lstat(c.constData(), &st) != 0)
            return false;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 077) != 0 && (!creer || ::chmod(c.constData(), 0700) != 0))
        return false;
    return true;
}

} // namespace

QString InstanceUnique::nomParDefaut()
{
    // The channel lives in the user's private runtime folder, so that no
    // other user of the machine can take its name first and receive the
    // files a launch hands over. Without one, a private folder of our own
    // in the temporary folder stands in.
    QString dossier = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dossier.isEmpty() || !QDir::isAbsolutePath(dossier) || !dossierPrive(dossier, false)) {
        dossier = QDir::tempPath() + QStringLiteral("/tresoria-") + QString::number(::getuid());
        if (!dossierPrive(dossier, true))
            return QString();
    }
    // One channel per home folder, as before.
    const QByteArray h = QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1);
    return dossier + QStringLiteral("/tresoria-") + QString::fromLatin1(h.toHex().left(16));
}

bool InstanceUnique::transmet(const QStringList &documents, int attenteMs)
{
    if (m_nom.isEmpty())
        return false;
    QLocalSocket s;
    s.connectToServer(m_nom);
    if (!s.waitForConnected(attenteMs))
        return false;
    QByteArray message;
    for (const QString &d : documents)
        message += d.toUtf8() + '\n';
    message += '\n'; // the empty line ends the request
    s.write(message);
    if (!s.waitForBytesWritten(attenteMs))
        return false;
    // Wait for the running program to take the request before leaving.
    s.waitForReadyRead(attenteMs);
    s.disconnectFromServer();
    return true;
}

bool InstanceUnique::ecoute()
{
    if (!m_serveur) {
        m_serveur = new QLocalServer(this);
        // No socket options: with them Qt binds elsewhere and renames over
        // the name, silently taking it from a live program. The private
        // folder is what keeps other users out.
        connect(m_serveur, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *s = m_serveur->nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QObject::destroyed, this, [this, s] { m_tampons.remove(s); });
                connect(s, &QLocalSocket::readyRead, this, [this, s] { recoit(s); });
            }
        });
    }
    if (m_nom.isEmpty())
        return false;
    if (m_serveur->listen(m_nom))
        return true;
    if (m_serveur->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // The name is taken: a live program keeps it; only a socket left behind
    // by a program that ended badly, which nobody answers, is removed.
    QLocalSocket essai;
    essai.connectToServer(m_nom);
    if (essai.waitForConnected(500)) {
        essai.abort();
        return false;
    }
    QLocalServer::removeServer(m_nom);
    return m_serveur->listen(m_nom);
}

void InstanceUnique::recoit(QLocalSocket *s)
{
    QByteArray &tampon = m_tampons[s];
    tampon += s->readAll();
    if (!tampon.endsWith("\n\n") && tampon != "\n")
        return;
    QStringList docs;
    for (const QByteArray &l : tampon.split('\n'))
        if (!l.isEmpty())
            docs << QString::fromUtf8(l);
    tampon.clear();
    s->write("ok\n");
    s->flush();
    emit documentsRecus(docs);
}
