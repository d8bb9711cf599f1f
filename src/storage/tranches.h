#pragma once
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

// The pool hands each range over, and back once done, through Qt's own locks,
// which a thread sanitizer does not see (Qt is not built for it): it would
// take what the caller wrote before and reads after for races. The same
// hand-over said again through atomics it sees; nothing else changes.
class PassageDesTranches
{
public:
    PassageDesTranches() { m_etat.store(0, std::memory_order_release); }
    void recoit() const { (void)m_etat.load(std::memory_order_acquire); }
    void rend() { m_etat.fetch_add(1, std::memory_order_acq_rel); }
    void reprend() const { (void)m_etat.load(std::memory_order_acquire); }

private:
    std::atomic<int> m_etat{0};
};

// Runs f(debut, fin, k) over consecutive ranges of [0, n), the k-th range
// being the k-th part, on the global thread pool (this thread helps). A
// small job stays one range on this thread: starting threads would cost
// more than it saves. Returns the number of ranges.
// Consecutive ranges of [0, n) as parTranches cuts them, for work done
// in several passes over the same ranges (see surTranches).
inline std::vector<std::pair<qsizetype, qsizetype>> tranches(qsizetype n, qsizetype parTranche)
{
    const qsizetype parts = std::clamp<qsizetype>(n / std::max<qsizetype>(parTranche, 1), 1,
                                                  std::max(QThread::idealThreadCount(), 1));
    std::vector<std::pair<qsizetype, qsizetype>> t;
    const qsizetype part = n / parts;
    for (qsizetype k = 0; k < parts; ++k)
        t.emplace_back(k * part, k + 1 == parts ? n : (k + 1) * part);
    return t;
}

// Runs f(debut, fin, k) over each of the ranges, as parTranches does.
template <class F>
void surTranches(const std::vector<std::pair<qsizetype, qsizetype>> &t, F &&f)
{
    if (t.size() == 1) {
        f(t[0].first, t[0].second, 0);
        return;
    }
    std::vector<int> k(t.size());
    for (size_t i = 0; i < k.size(); ++i)
        k[i] = int(i);
    PassageDesTranches passage;
    QtConcurrent::blockingMap(k, [&f, &t, &passage](int i) {
        passage.recoit();
        f(t[size_t(i)].first, t[size_t(i)].second, i);
        passage.rend();
    });
    passage.reprend();
}

template <class F>
int parTranches(qsizetype n, qsizetype parTranche, F &&f)
{
    const qsizetype parts = std::clamp<qsizetype>(n / std::max<qsizetype>(parTranche, 1), 1,
                                                  std::max(QThread::idealThreadCount(), 1));
    if (parts == 1) {
        f(qsizetype(0), n, 0);
        return 1;
    }
    struct Tranche {
        qsizetype debut, fin;
        int k;
    };
    std::vector<Tranche> tranches;
    const qsizetype part = n / parts;
    for (qsizetype k = 0; k < parts; ++k)
        tranches.push_back({k * part, k + 1 == parts ? n : (k + 1) * part, int(k)});
    PassageDesTranches passage;
    QtConcurrent::blockingMap(tranches, [&f, &passage](const Tranche &t) {
        passage.recoit();
        f(t.debut, t.fin, t.k);
        passage.rend();
    });
    passage.reprend();
    return int(parts);
}
