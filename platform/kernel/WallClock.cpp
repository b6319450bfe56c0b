// WallClock.cpp: the system's real-time clock, or the manual one tests set.
#include "platform/kernel/WallClock.h"

#include "platform/kernel/Wait.h"

#include <atomic>
#include <cassert>
#include <chrono>
#include <mutex>

namespace bt::kernel {

namespace {

uint64_t systemMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The manual wall clock is this far ahead of the manual clock's now.
std::atomic<int64_t> g_manualOffset{0};
std::once_flag g_manualStart;

// Guards g_watcher only; the offset is atomic and is read without this lock.
std::mutex g_watcherMutex;
std::function<void()> g_watcher;

int64_t manualOffset()
{
    // The first caller fixes the offset, and later calls only load it: with the system at 10000
    // and the manual clock at 400 it is 9600.
    std::call_once(g_manualStart, [] { g_manualOffset.store(static_cast<int64_t>(systemMs() - nowMs())); });
    return g_manualOffset.load();
}

}  // namespace

uint64_t wallClockMs()
{
    if (!usingManualClock()) {
        return systemMs();
    }
    return static_cast<uint64_t>(static_cast<int64_t>(nowMs()) + manualOffset());
}

void setManualWallClock(uint64_t epochMs)
{
    assert(usingManualClock() && "only the manual wall clock can be set");
    // Uses up the once-only start first; otherwise a later first read would overwrite the offset
    // stored next.
    manualOffset();
    // Signed, since the set time may lie behind the manual clock: 1000 set at now 5000 stores
    // -4000, and wallClockMs() then gives 1000.
    g_manualOffset.store(static_cast<int64_t>(epochMs) - static_cast<int64_t>(nowMs()));
    // Copied under the mutex but called after it is freed, so a watcher that calls
    // setWallClockWatcher() does not deadlock.
    std::function<void()> watcher;
    {
        std::lock_guard lock(g_watcherMutex);
        watcher = g_watcher;
    }
    if (watcher) {
        watcher();
    }
}

void setWallClockWatcher(std::function<void()> watcher)
{
    std::lock_guard lock(g_watcherMutex);
    g_watcher = std::move(watcher);
}

}  // namespace bt::kernel
