#pragma once
// What a benchmark of a felt action records for each iteration: the wall
// time (the benchmark's time) and the processor time the whole program used
// meanwhile, every thread counted. On a shared machine the wall time also
// holds the waits for a processor; the processor time does not. At the end,
// their medians over the iterations become the counters "mediane_ms" and
// "cpu_ms".
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <ctime>
#include <vector>

class Chrono
{
public:
    Chrono() { start(); }
    void start()
    {
        m_mur.start();
        m_cpu = cpu();
    }
    void restart() { start(); }
    qint64 nsecsElapsed() const { return m_mur.nsecsElapsed(); }
    qint64 cpuNsecs() const { return cpu() - m_cpu; }

private:
    static qint64 cpu()
    {
        timespec t;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    QElapsedTimer m_mur;
    qint64 m_cpu = 0;
};

class Releve
{
public:
    explicit Releve(benchmark::State &state) : m_state(state) {}
    ~Releve()
    {
        if (m_mur.empty())
            return;
        m_state.counters["mediane_ms"] = mediane(m_mur);
        m_state.counters["cpu_ms"] = mediane(m_cpu);
    }
    void note(qint64 murNs, qint64 cpuNs)
    {
        m_state.SetIterationTime(double(murNs) / 1e9);
        m_mur.push_back(double(murNs) / 1e6);
        m_cpu.push_back(double(cpuNs) / 1e6);
    }
    void note(const Chrono &t) { note(t.nsecsElapsed(), t.cpuNsecs()); }

private:
    static double mediane(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    benchmark::State &m_state;
    std::vector<double> m_mur, m_cpu;
};
