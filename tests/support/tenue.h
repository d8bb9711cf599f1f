#pragma once
// How long the windows' thread holds its event loop, told by that thread's
// own running time: a timer ticks every couple of milliseconds while the
// loop is free, and between two ticks the thread ran for as long as it held
// it. What the machine's load adds is time spent waiting for a processor,
// which this does not count: the bounds hold on a busy machine.
#include <QObject>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <ctime>
#include <functional>

// The time the calling thread has run, in ns.
inline qint64 tempsDuFil()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class SondeTenue : public QObject
{
public:
    explicit SondeTenue(int intervalleMs = 2)
    {
        m_tic.setTimerType(Qt::PreciseTimer);
        m_tic.setInterval(intervalleMs);
        connect(&m_tic, &QTimer::timeout, this, [this] {
            const qint64 t = tempsDuFil();
            if (t - m_dernier > m_plusLongue) {
                m_plusLongue = t - m_dernier;
                m_quand = m_ticks;
            }
            m_dernier = t;
            ++m_ticks;
            if (apresChaqueTic)
                apresChaqueTic();
        });
    }
    void demarre()
    {
        m_dernier = tempsDuFil();
        m_tic.start();
    }
    void arrete() { m_tic.stop(); }
    // Stops once two more ticks came: a hold that ended in the last turn,
    // before any tick could follow it, is counted too.
    void termine()
    {
        const int n = m_ticks + 2;
        (void)QTest::qWaitFor([&] { return m_ticks >= n; }, 60000);
        m_tic.stop();
    }
    // Runs `attente`, a wait of the test's own that holds the loop (a
    // process waited for), without counting its running time; what the
    // loop held before it since the last tick still counts.
    template <typename F>
    void horsMesure(F attente)
    {
        const qint64 avant = tempsDuFil();
        attente();
        m_dernier += tempsDuFil() - avant;
    }
    // The longest the thread ran between two ticks, in ns.
    qint64 plusLongue() const { return m_plusLongue; }
    // The tick that ended it (0: the first).
    int quand() const { return m_quand; }
    int ticks() const { return m_ticks; }
    // Called on each tick, after it is counted.
    std::function<void()> apresChaqueTic;

private:
    QTimer m_tic;
    qint64 m_dernier = 0;
    qint64 m_plusLongue = 0;
    int m_ticks = 0;
    int m_quand = 0;
};
