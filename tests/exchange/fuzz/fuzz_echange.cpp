// Any bytes given as an exchange file (the first byte chooses the format,
// even TXT, odd CSV): the reader must neither crash nor hang, and what it
// read must export and import again into the same rows, so that the second
// export is the first one byte for byte.
#include <QByteArray>
#include <QLocale>
#include <cstdlib>

#include "compte.h"
#include "echange.h"
#include "modeles.h"

namespace {

QList<int> tout(const ModeleOperations &l)
{
    QList<int> r;
    for (int i = 0; i < l.nbLignes(); ++i)
        r << i;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool csv = data[0] & 1;
    const QByteArray octets(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    Compte a;
    const Echange::ResultatImport ra = csv ? Echange::ImporterCSV(a, octets) : Echange::ImporterTXT(a, octets);
    if (ra.lignesAjoutees != a.ListOperation.nbLignes())
        std::abort();
    const QByteArray une = csv ? Echange::LignesCSV(a.ListOperation, tout(a.ListOperation))
                               : Echange::LignesTXT(a.ListOperation, tout(a.ListOperation));
    Compte b;
    const Echange::ResultatImport rb = csv ? Echange::ImporterCSV(b, une) : Echange::ImporterTXT(b, une);
    if (rb.montantRefuse || rb.montantHorsLimite || rb.ligneNonReconnue || rb.lignesAjoutees != ra.lignesAjoutees)
        std::abort();
    const QByteArray deux = csv ? Echange::LignesCSV(b.ListOperation, tout(b.ListOperation))
                                : Echange::LignesTXT(b.ListOperation, tout(b.ListOperation));
    if (deux != une)
        std::abort();
    return 0;
}
