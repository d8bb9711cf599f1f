#pragma once
// A folder mounted a second time (a bind mount), for the tests of a file
// reached by a second path and of a folder made read-only for root, whom
// permission bits do not stop. Only root may mount: elsewhere monte()
// answers false and refus() says why, for a QSKIP. The mount is undone when
// the object goes, so declare it after the temporary folders it uses.
//
//   MontageDeTest montage;
//   if (!montage.monte(dossier, point))
//       QSKIP(qPrintable(montage.refus()));
//   QVERIFY(montage.lectureSeule(true));
#include <QByteArray>
#include <QFile>
#include <QString>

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
