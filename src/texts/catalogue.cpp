/*
 * Gathers every module's texts through its constantes() table, walking the modules in the order of
 * kModules. Each lookup scans module by module and entry by entry and stops at the first match. A
 * key or reader that appears twice therefore resolves to the earlier module.
 */
#include "catalogue.h"

#include "erreurs.h"
#include "mapplication.h"
#include "mdialogs.h"
#include "mechange.h"
#include "mfenetre1.h"
#include "mmenu.h"
#include "msaisie.h"
#include "mstockage.h"
#include "routines_textes.h"

#include <cstring>

namespace Textes {
namespace {
// A module left out of this array is invisible to catalogue, constante and defaut alike.
std::span<const Constante> (*const kModules[])() = {
    mFenetre1::constantes, mMenu::constantes,        mSaisie::constantes,   mDialogs::constantes,
    Erreurs::constantes,   routines::constantes,     mApplication::constantes, mStockage::constantes,
    mEchange::constantes,
};
}

QList<Constante> catalogue()
{
    QList<Constante> tout;
    for (auto module : kModules)
        for (const Constante &c : module())
            tout.append(c);
    return tout;
}

// The keys are compared by content with strcmp, not by pointer, in a linear scan over every
// module.
const Constante *constante(const char *cle)
{
    for (auto module : kModules)
        for (const Constante &c : module())
            if (std::strcmp(c.cle, cle) == 0)
                return &c;
    return nullptr;
}

// Matching is by the reader's function address, so a function that no table lists gives an empty
// text.
QString defaut(QString (*lire)(const QString &langue))
{
    for (auto module : kModules)
        for (const Constante &c : module())
            if (c.lire == lire)
                return QString::fromUtf8(c.defaut);
    return QString();
}
}
