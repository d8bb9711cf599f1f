#pragma once
#include "textes.h"

#include <QList>

// Every text of every module, module by module in the order of textes.h,
// each module's texts in its own order.
namespace Textes {
QList<Constante> catalogue();
// The text of that key, or nullptr when no module holds it.
const Constante *constante(const char *cle);
// The French default of the text that reader reads, whatever translation is
// installed; empty for a function that reads no text of a module.
QString defaut(QString (*lire)(const QString &langue));
}
