#pragma once
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <utility>
#include <vector>

// Runs f(debut, fin, k) over consecutive ranges of [0, n), the k-th range
// being the k-th part, on the global thread pool (this thread helps). A
// small job stays one range on this thread: starting threads would cost
// more than it saves. Returns the number of ranges.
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
    QtConcurrent::blockingMap(tranches, [&f](const Tranche &t) { f(t.debut, t.fin, t.k); });
    return int(parts);
}
