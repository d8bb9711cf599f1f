#include "instanceunique.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

InstanceUnique::InstanceUnique(const QString &nomServeur, QObject *parent)
    : QObject(parent), m_nom(nomServeur)
{
}

InstanceUnique::~InstanceUnique() = default;

QString InstanceUnique::nomParDefaut()
{
    const QByteArray h = QCryptographicHash::hash(QDir::homePath().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("tresoria-") + QString::fromLatin1(h.toHex().left(16));
}

bool InstanceUnique::transmet(const QStringList &documents, int attenteMs)
{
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
        m_serveur->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_serveur, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *s = m_serveur->nextPendingConnection()) {
                connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QObject::destroyed, this, [this, s] { m_tampons.remove(s); });
                connect(s, &QLocalSocket::readyRead, this, [this, s] { recoit(s); });
            }
        });
    }
    if (m_serveur->listen(m_nom))
        return true;
    // A socket left behind by a program that ended badly: nobody answers it.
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
