// The program launched as main() launches it, that leaves as soon as an
// account's list has been painted the first time, writing on its standard
// output how long that took and the processor time it used:
//   "<µs since TRESORIA_T0> <processor µs> <peak resident KiB>"
// TRESORIA_T0 is CLOCK_MONOTONIC in nanoseconds, read by whoever started it
// just before it did.
// With TRESORIA_FERMETURE set to W or Q, it does not leave then: 200 ms
// after that paint (what the window prepares once it is on screen has
// begun) it presses Ctrl+W or Ctrl+Q through the window's menu command and
// writes the moment it did, "<CLOCK_MONOTONIC ns>"; after Ctrl+W it writes
// then how long the event loop was held, "<µs>", and leaves; after Ctrl+Q
// the program ends as it ends, when whoever started it sees it go.
// With TRESORIA_MEMOIRE set, it leaves once what the window prepares after
// that paint (the order of the texts, the libellé index) is made, writing
// the memory the open account then holds and the peak until then:
//   "<resident KiB> <peak resident KiB>"
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "capplication.h"
#include "compte.h"
#include "fenetre1.h"
#include "lancement.h"
#include "ordretextes.h"

namespace {

long long ns(clockid_t horloge)
{
    timespec t;
    clock_gettime(horloge, &t);
    return (long long)(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// A line of /proc/self/status ("VmHWM: %ld kB"), in KiB (0 when it cannot
// be read).
long statutKio(const char *format)
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char ligne[256];
    long kio = 0;
    while (std::fgets(ligne, sizeof ligne, f))
        if (std::sscanf(ligne, format, &kio) == 1)
            break;
    std::fclose(f);
    return kio;
}
long picResidentKio() { return statutKio("VmHWM: %ld kB"); }

// Once the window's account has its order and index made (a minute at
// most), the memory it holds.
void memoireQuandPret(QPointer<QWidget> fenetre, int essais = 1200)
{
    auto *f = qobject_cast<Fenetre1 *>(fenetre.data());
    const bool pret = f && suiviOrdres().finies.load() >= 1 && f->compte()->lbIndexPret();
    if (!pret && essais > 0) {
        QTimer::singleShot(50, [fenetre, essais] { memoireQuandPret(fenetre, essais - 1); });
        return;
    }
    // The index is taken as the entry window takes it.
    if (f)
        f->compte()->indexLibelles();
    std::printf("%ld %ld\n", statutKio("VmRSS: %ld kB"), picResidentKio());
    std::fflush(stdout);
    _exit(pret ? 0 : 1);
}

// The window's menu command of that shortcut, as the key runs it.
void ferme(QWidget *fenetre, Qt::Key touche)
{
    // The menu's commands belong to the application and act on the window
    // in front.
    QAction *commande = nullptr;
    for (QAction *a : qApp->findChildren<QAction *>())
        if (a->shortcut() == QKeySequence(QKeyCombination(Qt::CTRL, touche)))
            commande = a;
    if (fenetre) {
        fenetre->activateWindow();
        fenetre->raise();
    }
    if (!commande || !fenetre) {
        std::printf("none\n");
        std::fflush(stdout);
        _exit(1);
    }
    std::printf("%lld\n", ns(CLOCK_MONOTONIC));
    std::fflush(stdout);
    const long long debut = ns(CLOCK_MONOTONIC);
    commande->trigger();
    if (touche == Qt::Key_W) {
        // The event loop runs again once the window is gone.
        QTimer::singleShot(0, [debut] {
            std::printf("%lld\n", (ns(CLOCK_MONOTONIC) - debut) / 1000);
            std::fflush(stdout);
            _exit(0);
        });
    }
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
        if (qEnvironmentVariableIsSet("TRESORIA_MEMOIRE")) {
            QPointer<QWidget> fenetre = w->window();
            QTimer::singleShot(0, [fenetre] { memoireQuandPret(fenetre); });
            return false;
        }
        const QByteArray fermeture = qgetenv("TRESORIA_FERMETURE");
        if (fermeture == "W" || fermeture == "Q") {
            QPointer<QWidget> fenetre = w->window();
            QTimer::singleShot(200, [fenetre, fermeture] { ferme(fenetre, fermeture == "W" ? Qt::Key_W : Qt::Key_Q); });
            return false;
        }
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
