// Clock.cpp: the one clock (steady or manual) and the manual clock's advance.
//
// The manual clock steps from deadline to deadline: at each step it times out
// every waiter due then and lets all tracked threads run until they block
// again, so work that a wake-up starts (a new wait, a message) is done before
// time moves on.
#include "platform/kernel/Scheduler.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace bt::kernel {

namespace {

const std::chrono::steady_clock::time_point g_realStart = std::chrono::steady_clock::now();

// Caller holds the mutex.
uint64_t earliestDeadline(const detail::Scheduler& s)
{
    assert(s.mutex.heldByThisThread());
    uint64_t earliest = detail::kNoDeadline;
    for (const detail::Waiter* waiter : s.waiters) {
        earliest = std::min(earliest, waiter->deadline);
    }
    return earliest;
}

// Caller holds the mutex.
void timeOutDueWaiters(detail::Scheduler& s, uint64_t now, detail::Wakeups& wakeups)
{
    assert(s.mutex.heldByThisThread());
    std::vector<detail::Waiter*> due;
    for (detail::Waiter* waiter : s.waiters) {
        if (waiter->deadline <= now) {
            due.push_back(waiter);
        }
    }
    for (detail::Waiter* waiter : due) {
        detail::release(s, *waiter, WaitStatus::TimedOut, 0, &wakeups);
    }
}

}  // namespace

uint64_t nowMs()
{
    const detail::Scheduler& s = detail::scheduler();
    if (s.manualClock.load()) {
        return s.manualNow.load();
    }
    const auto elapsed = std::chrono::steady_clock::now() - g_realStart;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void useManualClock()
{
    detail::scheduler().manualClock.store(true);
}

bool usingManualClock()
{
    return detail::scheduler().manualClock.load();
}

void advanceManualClock(uint64_t ms)
{
    detail::Scheduler& s = detail::scheduler();
    assert(s.manualClock.load() && "advanceManualClock needs the manual clock");
    settle();
    std::lock_guard lock(s.mutex);
    assert(!s.advancing && "two threads advance the clock at once");
    s.advancing = true;
    const uint64_t target = s.manualNow.load() + ms;
    for (;;) {
        const uint64_t next = earliestDeadline(s);
        if (next > target) {
            break;
        }
        s.manualNow.store(next);
        detail::Wakeups wakeups;
        timeOutDueWaiters(s, next, wakeups);
        // Made under the mutex: the woken threads do not need it to run on.
        wakeups.flush();
        s.mutex.wait(s.quiet, [&] { return detail::quiescent(s); });
    }
    s.manualNow.store(target);
    s.advancing = false;
    s.mutex.wait(s.quiet, [&] { return detail::quiescent(s); });
}

}  // namespace bt::kernel
