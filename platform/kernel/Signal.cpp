// Signal.cpp: set, pulse and reset of a waitable condition.
//
// Releasing happens here, under the scheduler mutex, rather than in the woken
// thread: the waiter is runnable the moment set() returns, and woken just
// after the mutex is let go.
#include "platform/kernel/Scheduler.h"

#include <cassert>

namespace bt::kernel {

namespace {

std::size_t indexIn(const detail::Waiter& waiter, const Signal* signal)
{
    for (std::size_t i = 0; i < waiter.signals.size(); ++i) {
        if (waiter.signals[i] == signal) {
            return i;
        }
    }
    assert(false && "waiter listed on a signal it does not wait for");
    return 0;
}

// Releases the waiters a set or pulse reaches; returns whether any was released.
bool releaseWaiters(detail::Scheduler& s, Signal& signal, detail::Wakeups& wakeups)
{
    auto& waiters = signal.state().waiters;
    bool any = false;
    while (!waiters.empty()) {
        detail::Waiter& waiter = *waiters.front();
        detail::release(s, waiter, WaitStatus::Signalled, indexIn(waiter, &signal), &wakeups);
        any = true;
        if (signal.state().mode == ResetMode::Auto) {
            break;
        }
    }
    return any;
}

}  // namespace

Signal::Signal(ResetMode mode, bool initiallySet) : m_state(std::make_unique<State>(mode, initiallySet)) {}

Signal::~Signal()
{
    assert(m_state->waiters.empty() && "signal destroyed while a thread waits on it");
}

void Signal::set()
{
    detail::Scheduler& s = detail::scheduler();
    detail::Wakeups wakeups;
    std::lock_guard lock(s.mutex);
    const bool released = releaseWaiters(s, *this, wakeups);
    if (m_state->mode == ResetMode::Manual || !released) {
        m_state->set = true;
    }
}

void Signal::pulse()
{
    detail::Scheduler& s = detail::scheduler();
    detail::Wakeups wakeups;
    std::lock_guard lock(s.mutex);
    releaseWaiters(s, *this, wakeups);
    m_state->set = false;
}

void Signal::reset()
{
    detail::Scheduler& s = detail::scheduler();
    std::lock_guard lock(s.mutex);
    m_state->set = false;
}

bool Signal::isSet() const
{
    detail::Scheduler& s = detail::scheduler();
    std::lock_guard lock(s.mutex);
    return m_state->set;
}

}  // namespace bt::kernel
