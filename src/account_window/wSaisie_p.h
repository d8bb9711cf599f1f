#pragma once
// Small helpers shared by the entry window's source files.

#include <QChar>
#include <QString>

namespace wSaisieOutils {

inline bool egauxSansCasse(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

inline bool estChiffreAscii(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace wSaisieOutils
