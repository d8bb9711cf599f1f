// Any bytes given as a settings file: no crash, no hang, and the file the
// next quit writes reads back to the same values.
#include <QLocale>
#include <cstdlib>

#include "prefs.h"
#include "reglages.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray octets(reinterpret_cast<const char *>(data), qsizetype(size));
    InitialiseReglages();
    const QRect zone(0, 25, 1280, 775);
    Prefs::LecturePrefs(octets, zone);
    const QByteArray une = Prefs::ecrisPrefs();
    Prefs::LecturePrefs(une, zone);
    if (Prefs::ecrisPrefs() != une)
        std::abort();
    return 0;
}
