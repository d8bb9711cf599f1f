#pragma once
// Small helpers shared by the entry window's source files.

#include <QString>

namespace wSaisieOutils {

inline bool egauxSansCasse(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace wSaisieOutils
