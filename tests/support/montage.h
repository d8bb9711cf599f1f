#pragma once
// A folder mounted a second time (a bind mount), for the tests of a file
// reached by a second path and of a folder made read-only for root, whom
// permission bits do not stop. Only root may mount: elsewhere monte()
// answers false and refus() says why, for a QSKIP. The mount is undone when
// the object goes, so declare it after the temporary folders it uses.
// monteExt2() mounts instead a small ext2 file system with 128-byte inodes,
// whose times are in whole seconds, made in an image file.
//
//   MontageDeTest montage;
//   if (!montage.monte(dossier, point))
//       QSKIP(qPrintable(montage.refus()));
//   QVERIFY(montage.lectureSeule(true));
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

class MontageDeTest
{
public:
    MontageDeTest() = default;
    MontageDeTest(const MontageDeTest &) = delete;
    MontageDeTest &operator=(const MontageDeTest &) = delete;
    ~MontageDeTest() { demonte(); }

    // `source` seen a second time at `point` (an existing folder; it may be
    // `source` itself, to change how that folder is mounted).
    bool monte(const QString &source, const QString &point)
    {
        const QByteArray p = QFile::encodeName(point);
        if (::mount(QFile::encodeName(source).constData(), p.constData(), nullptr, MS_BIND, nullptr) != 0) {
            m_refus = QStringLiteral("bind mount refused here: ") + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        m_point = p;
        return true;
    }

    // A new ext2 file system of a few megabytes in the file `image`,
    // mounted at `point` (an existing folder) through a loop device.
    bool monteExt2(const QString &image, const QString &point)
    {
        const QStringList outils = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"));
        const QString mkfsSys = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"), outils);
        const QString mount = QStandardPaths::findExecutable(QStringLiteral("mount"));
        if ((mkfs.isEmpty() && mkfsSys.isEmpty()) || mount.isEmpty()) {
            m_refus = QStringLiteral("mkfs.ext2 or mount not found");
            return false;
        }
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(qint64(4) << 20)) {
            m_refus = QStringLiteral("no room for the image");
            return false;
        }
        f.close();
        const auto lance = [this](const QString &programme, const QStringList &arguments) {
            QProcess p;
            p.start(programme, arguments);
            if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return true;
            m_refus = programme + QStringLiteral(" refused here: ") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            return false;
        };
        if (!lance(mkfs.isEmpty() ? mkfsSys : mkfs, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-I"),
                                                       QStringLiteral("128"), image})
            || !lance(mount, {QStringLiteral("-o"), QStringLiteral("loop"), image, point}))
            return false;
        m_point = QFile::encodeName(point);
        return true;
    }

    // A file system in memory of `octets` bytes at `point` (an existing
    // folder): a disk that fills up.
    bool monteTmpfs(const QString &point, qint64 octets)
    {
        const QByteArray p = QFile::encodeName(point);
        const QByteArray options = "size=" + QByteArray::number(octets) + ",mode=0755";
        if (::mount("tmpfs", p.constData(), "tmpfs", 0, options.constData()) != 0) {
            m_refus = QStringLiteral("tmpfs mount refused here: ") + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        m_point = p;
        return true;
    }

    // The mount made read-only, or writable again.
    bool lectureSeule(bool oui)
    {
        const unsigned long drapeaux = MS_REMOUNT | MS_BIND | (oui ? MS_RDONLY : 0);
        return !m_point.isEmpty() && ::mount(nullptr, m_point.constData(), nullptr, drapeaux, nullptr) == 0;
    }

    bool demonte()
    {
        if (m_point.isEmpty())
            return true;
        const bool fait = ::umount2(m_point.constData(), MNT_DETACH) == 0;
        m_point.clear();
        return fait;
    }

    bool estMonte() const { return !m_point.isEmpty(); }
    QString refus() const { return m_refus; }

private:
    QByteArray m_point;
    QString m_refus;
};
