// The program launched as main() launches it, that leaves as soon as an
// account's list has been painted the first time, writing on its standard
// output how long that took and the processor time it used:
//   "<µs since TRESORIA_T0> <processor µs> <peak resident KiB>"
// TRESORIA_T0 is CLOCK_MONOTONIC in nanoseconds, read by whoever started it
// just before it did.
#include <QAbstractItemView>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "capplication.h"
#include "fenetre1.h"
#include "lancement.h"

namespace {

long long ns(clockid_t horloge)
{
    timespec t;
    clock_gettime(horloge, &t);
    return (long long)(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// VmHWM of /proc/self/status, in KiB (0 when it cannot be read).
long picResidentKio()
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char ligne[256];
    long kio = 0;
    while (std::fgets(ligne, sizeof ligne, f))
        if (std::sscanf(ligne, "VmHWM: %ld kB", &kio) == 1)
            break;
    std::fclose(f);
    return kio;
}

class PremierAffichage : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || vu)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        auto *vue = w ? qobject_cast<QAbstractItemView *>(w->parentWidget()) : nullptr;
        if (!vue || vue->viewport() != w || vue->objectName() != QLatin1String("ListOperation")
            || !qobject_cast<Fenetre1 *>(w->window()))
            return false;
        vu = true;
        // Once this paint and the window's flush are done.
        QTimer::singleShot(0, [] {
            const long long fin = ns(CLOCK_MONOTONIC);
            const long long debut =
                qEnvironmentVariableIsSet("TRESORIA_T0") ? qgetenv("TRESORIA_T0").toLongLong() : fin;
            // The peak of this program's own memory. getrusage() would not
            // do: a started process's count keeps the peak of the one that
            // started it (a benchmark holding a large account).
            const long pic = picResidentKio();
            // Whole numbers: the program has set the user's locale, whose
            // decimal mark may be a comma.
            std::printf("%lld %lld %ld\n", (fin - debut) / 1000, ns(CLOCK_PROCESS_CPUTIME_ID) / 1000, pic);
            std::fflush(stdout);
            _exit(0);
        });
        return false;
    }

private:
    bool vu = false;
};

} // namespace

int main(int argc, char **argv)
{
    return lanceTresoria(argc, argv, [](Capplication &app) { app.installEventFilter(new PremierAffichage); });
}
