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
// With TRESORIA_BOUCLE set, it opens the entry window right after that
// paint and watches the event loop with a timer ticking every 2 ms until
// what the window prepares is made and shown in the entry window's list of
// libellés, and 300 ms more; it then writes the longest gap between two
// ticks and the time from the paint to the list filled, and leaves:
//   "<longest gap µs> <µs until the list is filled>"
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "capplication.h"
#include "compte.h"
#include "fenetre1.h"
#include "lancement.h"
#include "ordretextes.h"
#include "wSaisie.h"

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

// See TRESORIA_BOUCLE above.
class Sonde : public QObject
{
public:
    explicit Sonde(Fenetre1 *fenetre) : fenetre_(fenetre)
    {
        debut_ = dernier_ = ns(CLOCK_MONOTONIC);
        tic_.setTimerType(Qt::PreciseTimer);
        tic_.setInterval(2);
        connect(&tic_, &QTimer::timeout, this, [this] { tic(); });
        tic_.start();
    }

private:
    void tic()
    {
        const long long t = ns(CLOCK_MONOTONIC);
        plusLong_ = std::max(plusLong_, t - dernier_);
        dernier_ = t;
        if (!rempli_ && fenetre_ && fenetre_->myWsaisie
            && fenetre_->myWsaisie->FieldLibelle()->model()->rowCount() > 0) {
            rempli_ = t;
        } else if (rempli_ && t - rempli_ > 300000000LL) {
            std::printf("%lld %lld\n", plusLong_ / 1000, (rempli_ - debut_) / 1000);
            std::fflush(stdout);
            _exit(0);
        } else if (t - debut_ > 120000000000LL) {
            _exit(1);
        }
    }
    QPointer<Fenetre1> fenetre_;
    QTimer tic_;
    long long debut_ = 0, dernier_ = 0, plusLong_ = 0, rempli_ = 0;
};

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
        if (qEnvironmentVariableIsSet("TRESORIA_BOUCLE")) {
            auto *fenetre = qobject_cast<Fenetre1 *>(w->window());
            QTimer::singleShot(0, [fenetre] {
                fenetre->Boutonsaisie()->click();
                new Sonde(fenetre);
            });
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
