#pragma once
// The usual text forms of the operation table's cells, and their reading
// back: what a cell is kept as when its text is one of them.
#include <QString>
#include <QStringView>

#include "tableoperations.h"

namespace FormesCellules {

inline const QString &marqueTexte(int code)
{
    static const QString textes[4] = {QString(), QStringLiteral(" "), QStringLiteral("x"),
                                      QStringLiteral("X")};
    return textes[code];
}

inline int codeMarque(QStringView t)
{
    if (t.isEmpty())
        return 0;
    if (t.size() != 1)
        return -1;
    switch (t[0].unicode()) {
    case u' ':
        return 1;
    case u'x':
        return 2;
    case u'X':
        return 3;
    default:
        return -1;
    }
}

inline bool chiffre(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// "dd/mm/yyyy" of digits, not all zero, as its key; -1 otherwise.
inline qint32 cleDateUsuelle(QStringView d)
{
    if (d.size() != 10 || d[2] != u'/' || d[5] != u'/')
        return -1;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!chiffre(d[i]))
            return -1;
    const auto n = [&d](int i) { return d[i].unicode() - u'0'; };
    const qint32 cle = (n(6) * 1000 + n(7) * 100 + n(8) * 10 + n(9)) * 10000
                       + (n(3) * 10 + n(4)) * 100 + n(0) * 10 + n(1);
    return cle == 0 ? -1 : cle;
}

inline QString texteDate(qint32 cle)
{
    if (cle == 0)
        return QString();
    char16_t t[10];
    const auto deux = [&t](int pos, int v) {
        t[pos] = char16_t(u'0' + v / 10);
        t[pos + 1] = char16_t(u'0' + v % 10);
    };
    deux(0, cle % 100);
    t[2] = u'/';
    deux(3, cle / 100 % 100);
    t[5] = u'/';
    const int annee = cle / 10000;
    deux(6, annee / 100);
    deux(8, annee % 100);
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

// A nature of up to eight digits below 2^24 (cheque numbers) as a number.
inline bool natureNombre(QStringView t, quint32 &ref)
{
    const qsizetype n = t.size();
    if (n < 1 || n > 8)
        return false;
    quint32 v = 0;
    for (QChar c : t) {
        if (!chiffre(c))
            return false;
        v = v * 10 + (c.unicode() - u'0');
    }
    if (v >= TableOperations::kNombreMax)
        return false;
    ref = TableOperations::refNombre(v, int(n));
    return true;
}

inline QString texteNombre(quint32 ref)
{
    const int n = TableOperations::chiffresNombre(ref);
    quint32 v = TableOperations::valeurNombre(ref);
    char16_t t[8];
    for (int i = n - 1; i >= 0; --i) {
        t[i] = char16_t(u'0' + v % 10);
        v /= 10;
    }
    return QString(reinterpret_cast<const QChar *>(t), n);
}

// "N" exactly as QString::number writes an int.
inline bool entierUsuel(const QString &t, qint32 &v)
{
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || QString::number(n) != t)
        return false;
    v = n;
    return true;
}

} // namespace FormesCellules
