#pragma once
// What a file carries besides its bytes, as tests set it and read it back:
// extended attributes, and an access ACL in the form the system stores it
// in its attribute (no ACL library needed).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <sys/types.h>
#include <sys/xattr.h>

namespace Attributs {

// The tags of the entries of an ACL.
enum Tag : quint16 { Proprietaire = 0x01, Utilisateur = 0x02, Groupe = 0x04, Masque = 0x10, Autres = 0x20 };

struct EntreeAcl
{
    quint16 tag;
    quint16 droits; // 4 read, 2 write, 1 execute
    quint32 id = quint32(-1);
};

// An ACL as the system stores it: a version, then the entries, sorted by tag
// and id as the system wants them, little-endian.
inline QByteArray acl(std::initializer_list<EntreeAcl> entrees)
{
    QByteArray a("\x02\0\0\0", 4);
    for (const EntreeAcl &e : entrees) {
        const char octets[8] = {char(e.tag), char(e.tag >> 8), char(e.droits), char(e.droits >> 8),
                                char(e.id), char(e.id >> 8), char(e.id >> 16), char(e.id >> 24)};
        a.append(octets, 8);
    }
    return a;
}

inline bool donne(const QString &chemin, const char *nom, const QByteArray &valeur)
{
    return ::setxattr(QFile::encodeName(chemin).constData(), nom, valeur.constData(), size_t(valeur.size()), 0) == 0;
}

// The attribute's value, or "absent".
inline QByteArray valeur(const QString &chemin, const char *nom)
{
    char v[1024];
    const ssize_t n = ::getxattr(QFile::encodeName(chemin).constData(), nom, v, sizeof v);
    return n < 0 ? QByteArrayLiteral("absent") : QByteArray(v, n);
}

// The names of the file's attributes, sorted.
inline QList<QByteArray> noms(const QString &chemin)
{
    char liste[4096];
    const ssize_t n = ::listxattr(QFile::encodeName(chemin).constData(), liste, sizeof liste);
    QList<QByteArray> l = QByteArray(liste, n > 0 ? n : 0).split('\0');
    l.removeAll(QByteArray());
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace Attributs
