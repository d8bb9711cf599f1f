#include "findesession.h"

#include "capplication.h"
#include "instanceunique.h"
#include "interruption.h"
#include "stockage.h"

#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QString>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignaux[] = {SIGTERM, SIGHUP, SIGINT};
int g_paire[2] = {-1, -1}; // [0] written by the handler, [1] read by the loop
// The last session-end signal caught (0: none yet).
std::atomic<int> g_dernierSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

// Async-signal-safe: a lock-free flag and one byte, never waiting (the
// socket does not block). The flag stops a reading of an account under way
// on this very thread, which would otherwise keep the loop from the byte
// for as long as it lasts.
void surSignal(int signal)
{
    const int avant = errno;
    Interruption::demande();
    g_dernierSignal.store(signal, std::memory_order_relaxed);
    const unsigned char octet = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_paire[0], &octet, 1);
    errno = avant;
}

// The handler the program's passes messages on to: any thread may log as
// it is installed, so the pointer is read and written in one step each.
std::atomic<QtMessageHandler> g_messagesDeQt{nullptr};
// The filter the program's follows: any thread that makes a category runs
// the filter, so the pointer is read and written in one step each.
std::atomic<QLoggingCategory::CategoryFilter> g_filtreDeQt{nullptr};
// Whether the user's logging rules (QT_LOGGING_RULES, qtlogging.ini,
// QT_LOGGING_CONF) let the default category's warnings through; the
// category itself lets them through always, for the display's loss.
std::atomic<bool> g_avertissementsVoulus{true};

// The rules apply to every category as Qt applies them; only the default
// category's warnings stay on whatever they say, and what they would have
// silenced is kept from the output by surMessage.
void filtreCategories(QLoggingCategory *categorie)
{
    if (const QLoggingCategory::CategoryFilter suivi = g_filtreDeQt.load(std::memory_order_acquire))
        suivi(categorie);
    if (qstrcmp(categorie->categoryName(), "default") == 0) {
        g_avertissementsVoulus = categorie->isWarningEnabled();
        categorie->setEnabled(QtWarningMsg, true);
    }
}

// Qt's X11 layer says the connection broke, then calls exit(): the windows
// and accounts are still whole while it says so, and no later moment is
// given to the program. The display is gone: nothing is shown, nothing
// asked, and the program ends here once its work is done.
void surMessage(QtMsgType type, const QMessageLogContext &contexte, const QString &texte)
{
    const bool parDefaut = !contexte.category || qstrcmp(contexte.category, "default") == 0;
    const QtMessageHandler suivi = g_messagesDeQt.load(std::memory_order_acquire);
    if (suivi && (type != QtWarningMsg || !parDefaut || g_avertissementsVoulus))
        suivi(type, contexte, texte);
    static bool enCours = false;
    if (enCours || type != QtWarningMsg || !texte.startsWith(QLatin1String("The X11 connection broke")))
        return;
    Capplication *app = App();
    if (!app || QThread::currentThread() != app->thread())
        return;
    enCours = true;
    app->finSansQuestion(1);
    // Then the end Qt would give, status included, without the static
    // destructors that exit() would run under threads still at work. As
    // at a signal, the channel is let go once the saves are written: a
    // launch answered before the end is told its files were not taken
    // (closed unanswered, it could take them for opened), and every launch
    // waiting serves in this program's place.
    Stockage::attendsEcritures();
    if (InstanceUnique *canal = app->canal())
        canal->libere();
    std::fflush(nullptr);
    ::_exit(1);
}

} // namespace

void prepareFinDeSession()
{
    if (g_paire[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_paire) != 0)
        return;
    // Caught from the first moment: a signal that comes before the event
    // loop runs waits in the pair, and the loop ends the program as soon as
    // it starts. A handler, not a blocked mask: the threads started meanwhile
    // (Qt's own) would keep a mask for good, and hand it to every process
    // they start; a handler is the default again in a process started.
    for (const int s : kSignaux) {
        struct sigaction avant = {};
        // A signal the launcher ignored (nohup) stays ignored.
        if (::sigaction(s, nullptr, &avant) == 0 && avant.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = surSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(s, &action, nullptr);
    }
}

int signalRecu() { return g_dernierSignal.load(std::memory_order_relaxed); }

void installeFinDeSession(Capplication &app)
{
    // The handler it follows is known before it is installed: from the
    // moment it is in place any thread may log through it. Qt's own stands
    // meanwhile.
    g_messagesDeQt.store(qInstallMessageHandler(nullptr), std::memory_order_release);
    qInstallMessageHandler(surMessage);
    // Qt says the display is gone as a warning of its default category: no
    // logging rule may keep it from the program.
    // The filter it follows is known before it is installed: from the
    // moment it is in place (applied at once to every category made so
    // far, and by any thread to the categories made later) it follows it.
    // Qt's own filter stands meanwhile, which is what was in place unless
    // another was.
    const QLoggingCategory::CategoryFilter avant = QLoggingCategory::installFilter(nullptr);
    g_filtreDeQt.store(avant, std::memory_order_release);
    QLoggingCategory::installFilter(filtreCategories);

    prepareFinDeSession();
    if (g_paire[1] < 0)
        return;
    auto *notif = new QSocketNotifier(g_paire[1], QSocketNotifier::Read, &app);
    QObject::connect(notif, &QSocketNotifier::activated, &app, [&app] {
        unsigned char octet = 0;
        int dernier = 0;
        while (::read(g_paire[1], &octet, 1) == 1)
            dernier = octet;
        // The shell's convention: ended by signal n, the status is 128 + n.
        if (dernier != 0)
            app.finSansQuestion(128 + dernier);
    });
}
