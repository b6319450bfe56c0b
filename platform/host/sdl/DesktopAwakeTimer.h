// DesktopAwakeTimer.h: wakes once the device's keep-awake hold may be over.
//
// The Device decides when the desktop may idle again but watches no clock;
// while the desktop is kept awake this thread sleeps until the delay the
// Device last gave and asks it again. Each idle-timer reset moves the thread's
// alarm further on without waking it, so a countdown that resets the timer
// every 20 s costs this thread no wake-up until the hold is over.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace bt::host::sdl {

class DesktopAwakeTimer {
public:
    // evaluate: Device::updateDesktopAwake, or a stand-in.
    explicit DesktopAwakeTimer(std::function<std::optional<uint64_t>()> evaluate);
    ~DesktopAwakeTimer();  // shutDown()
    DesktopAwakeTimer(const DesktopAwakeTimer&) = delete;
    DesktopAwakeTimer& operator=(const DesktopAwakeTimer&) = delete;

    // start(), postpone() and stop() never block, and may come from inside evaluate.
    //
    // The desktop is now kept awake: evaluate at once, then after the delay it
    // returns, again and again, until it returns nullopt or stop() is called.
    void start();
    // A reset while held: the next evaluation comes no sooner than delayMs
    // from now. The thread is not woken for it.
    void postpone(uint64_t delayMs);
    void stop();
    // Ends the thread, waiting for it (unless called on it).
    void shutDown();

private:
    void run();
    void signal();               // wakes the thread to look at the state
    void arm(uint64_t delayMs);  // caller holds m_mutex

    std::function<std::optional<uint64_t>()> m_evaluate;
    int m_timer = -1;  // a timerfd: when to evaluate next
    int m_wake = -1;   // an eventfd: the state below changed
    std::mutex m_mutex;
    bool m_armed = false;
    bool m_evaluateNow = false;
    uint64_t m_generation = 0;  // counts start() calls
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace bt::host::sdl
