// DesktopAwakeTimer.cpp: one alarm at a time, re-armed by the Device's answer
// and moved on by each reset.
#include "platform/host/sdl/DesktopAwakeTimer.h"
#include "platform/host/sdl/DesktopThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace bt::host::sdl {

namespace {

// Runs a callback on a thread of its own at moments the callback itself chooses: each answer is
// the delay until the next call, and no answer ends the round. The first start() creates the
// thread, which sleeps in poll on an eventfd for state changes and a timerfd for the alarm.
// m_mutex guards the flags both sides share, while postpone() moves the timerfd directly.
// shutDown() must have ended the thread before the descriptors are closed.
itimerspec after(uint64_t delayMs)
{
    itimerspec spec{};
    // 1500 ms becomes 1 s and 500,000,000 ns; the nanoseconds must stay below one second.
    spec.it_value.tv_sec = static_cast<time_t>(delayMs / 1000);
    spec.it_value.tv_nsec = static_cast<long>(delayMs % 1000) * 1'000'000L;
    if (delayMs == 0) {
        spec.it_value.tv_nsec = 1;  // zero would disarm it: "now" fires at once
    }
    return spec;
}

}  // namespace

DesktopAwakeTimer::DesktopAwakeTimer(std::function<std::optional<uint64_t>()> evaluate)
    : m_evaluate(std::move(evaluate)),
      m_timer(timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)),
      m_wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

DesktopAwakeTimer::~DesktopAwakeTimer()
{
    shutDown();
    close(m_timer);
    close(m_wake);
}

void DesktopAwakeTimer::start()
{
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        return;
    }
    m_armed = true;
    m_evaluateNow = true;
    ++m_generation;
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] {
            becomeDesktopThread("bt-awake");
            run();
        });
    }
    signal();
}

void DesktopAwakeTimer::postpone(uint64_t delayMs)
{
    std::lock_guard lock(m_mutex);
    if (!m_armed || m_stopping || m_evaluateNow) {
        return;
    }
    itimerspec left{};
    timerfd_gettime(m_timer, &left);
    // A timer that is disarmed or has expired reads as zero, so a delay above zero arms it. With
    // 12,000 ms left, a delay of 20,000 moves the alarm; with 30,000 left it does not.
    const uint64_t leftMs = static_cast<uint64_t>(left.it_value.tv_sec) * 1000 +
                            static_cast<uint64_t>(left.it_value.tv_nsec) / 1'000'000;
    // Only ever later: an alarm already set further on stays where it is.
    if (leftMs < delayMs) {
        arm(delayMs);
    }
}

void DesktopAwakeTimer::stop()
{
    std::lock_guard lock(m_mutex);
    m_armed = false;
    signal();
}

void DesktopAwakeTimer::shutDown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        signal();
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

void DesktopAwakeTimer::signal()
{
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(m_wake, &one, sizeof one);
}

void DesktopAwakeTimer::arm(uint64_t delayMs)
{
    const itimerspec spec = after(delayMs);
    timerfd_settime(m_timer, 0, &spec, nullptr);
}

void DesktopAwakeTimer::run()
{
    for (;;) {
        pollfd fds[] = {{m_wake, POLLIN, 0}, {m_timer, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            continue;  // a signal
        }
        uint64_t count = 0;
        [[maybe_unused]] const auto woken = read(m_wake, &count, sizeof count);
        // The descriptor is non-blocking, so this read succeeds only if the alarm has gone off,
        // and it clears the expiry that would keep poll returning.
        const bool due = read(m_timer, &count, sizeof count) == static_cast<ssize_t>(sizeof count);
        uint64_t generation = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) {
                return;
            }
            if (!m_armed) {
                const itimerspec off{};
                timerfd_settime(m_timer, 0, &off, nullptr);
                continue;
            }
            if (!due && !m_evaluateNow) {
                continue;  // a postponement, or nothing
            }
            m_evaluateNow = false;
            generation = m_generation;
        }
        // Called without the lock, because the callback may itself call start(), postpone() or
        // stop(), which take it.
        const auto delay = m_evaluate();
        std::lock_guard lock(m_mutex);
        if (!delay) {
            // Released, or never held; a start() since then keeps its arming.
            if (m_generation == generation) {
                m_armed = false;
            }
            continue;
        }
        // A stop() during the callback leaves nothing to arm; a start() during it has already
        // asked for another evaluation.
        if (m_armed && !m_evaluateNow) {
            arm(*delay);
        }
    }
}

}  // namespace bt::host::sdl
