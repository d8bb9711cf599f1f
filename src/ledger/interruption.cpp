#include "interruption.h"

#include <atomic>

namespace {
// Read by the reading's threads too, and written where only a lock-free
// atomic may be touched (a signal handler).
std::atomic<bool> g_demandee{false};
static_assert(std::atomic<bool>::is_always_lock_free);
} // namespace

namespace Interruption {

void demande() noexcept { g_demandee.store(true, std::memory_order_relaxed); }

bool demandee() noexcept { return g_demandee.load(std::memory_order_relaxed); }

} // namespace Interruption
