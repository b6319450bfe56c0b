// Scheduler.cpp: the scheduler state, thread tracking and settle().
#include "platform/kernel/Scheduler.h"

#include "platform/kernel/Futex.h"
#include "platform/kernel/ThreadContext.h"

#include <algorithm>
#include <cassert>

namespace bt::kernel::detail {

namespace {

// Nested scopes on one thread only move this depth; the shared trackedThreads count changes when
// it leaves or returns to 0.
thread_local int t_trackingDepth = 0;

void eraseAll(std::vector<Waiter*>& list, Waiter* waiter)
{
    std::erase(list, waiter);
}

}  // namespace

Scheduler& scheduler()
{
    // Never destroyed: detached platform threads may still sit in a wait while
    // the process runs its static destructors.
    static Scheduler* const instance = new Scheduler();
    return *instance;
}

void release(Scheduler& s, Waiter& waiter, WaitStatus status, std::size_t index, Wakeups* wakeups)
{
    assert(s.mutex.heldByThisThread() && "release needs the scheduler mutex");
    waiter.status = status;
    waiter.index = index;
    // A waiter on several signals is taken off all of them, so a later set of another one cannot
    // pick it again.
    for (Signal* signal : waiter.signals) {
        eraseAll(signal->state().waiters, &waiter);
    }
    eraseAll(s.waiters, &waiter);
    // Only a waiter that was counted lowers the count. Nobody is notified, since fewer blocked
    // threads cannot bring about quiescence.
    if (waiter.countedBlocked) {
        waiter.countedBlocked = false;
        --s.blockedThreads;
    }
    std::atomic_ref<uint32_t>(waiter.released).store(1, std::memory_order_release);
    if (wakeups != nullptr) {
        wakeups->add(&waiter.released);
    }
}

void Wakeups::add(const uint32_t* word)
{
    // The first four words fit in the array without allocating; a fifth goes to the vector.
    if (m_count < m_first.size()) {
        m_first[m_count++] = word;
    } else {
        m_more.push_back(word);
    }
}

void Wakeups::flush()
{
    for (std::size_t i = 0; i < m_count; ++i) {
        futexWake(m_first[i]);
    }
    for (const uint32_t* word : m_more) {
        futexWake(word);
    }
    // Emptied so that the destructor, which flushes again, does not repeat wake-ups already made.
    m_count = 0;
    m_more.clear();
}

bool quiescent(const Scheduler& s)
{
    assert(s.mutex.heldByThisThread() && "quiescent needs the scheduler mutex");
    return s.blockedThreads == s.trackedThreads;
}

void addTrackedThread()
{
    Scheduler& s = scheduler();
    std::lock_guard lock(s.mutex);
    ++s.trackedThreads;
}

void removeTrackedThread()
{
    Scheduler& s = scheduler();
    std::lock_guard lock(s.mutex);
    assert(s.trackedThreads > 0);
    --s.trackedThreads;
    // One thread fewer can make the counts meet: with 3 tracked and 2 blocked, the removal leaves
    // 2 and 2, and settle() may return.
    s.quiet.notify_all();
}

void enterTracking(Counted counted)
{
    // The depth rises for Counted::Already too, so that the matching leaveTracking() gives the
    // reserved slot back.
    if (t_trackingDepth++ == 0 && counted == Counted::No) {
        addTrackedThread();
    }
}

void leaveTracking()
{
    assert(t_trackingDepth > 0);
    if (--t_trackingDepth == 0) {
        removeTrackedThread();
    }
}

bool currentThreadTracked()
{
    return t_trackingDepth > 0;
}

int trackingDepth()
{
    return t_trackingDepth;
}

}  // namespace bt::kernel::detail

namespace bt::kernel {

TrackedThreadScope::TrackedThreadScope()
{
    detail::enterTracking(detail::Counted::No);
}

TrackedThreadScope::~TrackedThreadScope()
{
    // Depth 1 means this is the outermost scope. The hooks run before leaveTracking(), while the
    // thread still counts as tracked, so settle() cannot return in the middle of them.
    if (detail::trackingDepth() == 1) {
        detail::runThreadExitHooks();
    }
    detail::leaveTracking();
}

void settle()
{
    assert(!detail::currentThreadTracked() && "settle() would wait for its own caller");
    detail::Scheduler& s = detail::scheduler();
    std::lock_guard lock(s.mutex);
    // The wait lets the mutex go while it sleeps, so other threads can block, release waiters or
    // end.
    s.mutex.wait(s.quiet, [&] { return detail::quiescent(s); });
}

}  // namespace bt::kernel
