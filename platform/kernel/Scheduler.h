// Scheduler.h: the one scheduler state behind Wait.h, internal to the kernel.
//
// A single mutex guards every signal, every blocked waiter and the counts the
// manual clock needs; what needs it held asserts so (debug builds). Each waiter sleeps on a futex word of its own; whoever
// releases it (a set, a pulse, the manual clock) hands it its result and takes
// it out of the blocked count under that mutex, so settle() can never observe a
// thread as blocked after its wake-up has been decided. The wake-up itself is
// made after the mutex is let go (Wakeups).
#pragma once

#include "platform/kernel/CheckedMutex.h"
#include "platform/kernel/Wait.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace bt::kernel::detail {

inline constexpr uint64_t kNoDeadline = UINT64_MAX;

struct Waiter {
    std::span<Signal* const> signals;
    uint64_t deadline = kNoDeadline;  // manual clock time; kNoDeadline under the real clock too
    bool countedBlocked = false;
    WaitStatus status = WaitStatus::Failed;
    std::size_t index = 0;
    // The futex word: 0 while blocked, 1 once released, when status and index
    // are final. Stored last (release) under the mutex; the waiter reads it
    // (acquire) without the mutex.
    alignas(4) uint32_t released = 0;
};

// The wake-ups a caller decided under the scheduler mutex. Declared before the
// lock, it is destroyed after the lock is let go and makes them then.
class Wakeups {
public:
    Wakeups() = default;
    ~Wakeups() { flush(); }
    Wakeups(const Wakeups&) = delete;
    Wakeups& operator=(const Wakeups&) = delete;

    void add(const uint32_t* word);
    // Makes the wake-ups gathered so far now.
    void flush();

private:
    std::array<const uint32_t*, 4> m_first{};  // a set releases one waiter, seldom more
    std::size_t m_count = 0;
    std::vector<const uint32_t*> m_more;
};

struct Scheduler {
    CheckedMutex mutex;
    std::condition_variable quiet;  // notified when blockedThreads may have reached trackedThreads
    std::vector<Waiter*> waiters;   // every waiter still blocked
    std::size_t trackedThreads = 0;
    std::size_t blockedThreads = 0;  // tracked threads among the waiters
    std::atomic<bool> manualClock{false};
    std::atomic<uint64_t> manualNow{0};
    bool advancing = false;
};

// The process's scheduler; lives until the process ends.
Scheduler& scheduler();

// Caller holds the mutex. Gives the waiter its outcome, withdraws it from every
// signal and from the waiter list and makes it runnable; its wake-up goes to
// wakeups (null when the waiter releases itself). The waiter may return as soon
// as this is done, so nothing of it is touched afterwards.
void release(Scheduler& s, Waiter& waiter, WaitStatus status, std::size_t index, Wakeups* wakeups);

// Caller holds the mutex. True when every tracked thread is blocked or gone.
bool quiescent(const Scheduler& s);

// Tracking of the calling thread (a thread-local depth; only the outermost
// level counts). enterTracking with Counted::Already adopts a slot that
// addTrackedThread() reserved for this thread before it started.
enum class Counted { No, Already };
void enterTracking(Counted counted);
void leaveTracking();
bool currentThreadTracked();
int trackingDepth();
void addTrackedThread();
void removeTrackedThread();

}  // namespace bt::kernel::detail

namespace bt::kernel {

struct Signal::State {
    State(ResetMode m, bool s) : mode(m), set(s) {}
    ResetMode mode;
    bool set;
    std::vector<detail::Waiter*> waiters;  // in arrival order
};

}  // namespace bt::kernel
