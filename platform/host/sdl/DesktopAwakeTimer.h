// DesktopAwakeTimer.h: wakes once the device's keep-awake hold may be over.
//
// The Device decides when the desktop may idle again but watches no clock;
// while the desktop is kept awake this thread sleeps until the delay the
// Device last gave and asks it again, so a countdown that resets the idle
// timer every 20 s costs one wake-up per reset, and none once it is released.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace bt::host::sdl {

class DesktopAwakeTimer {
public:
    // evaluate: Device::updateDesktopAwake, or a stand-in.
    explicit DesktopAwakeTimer(std::function<std::optional<uint64_t>()> evaluate)
        : m_evaluate(std::move(evaluate))
    {
    }
    ~DesktopAwakeTimer();  // shutDown()
    DesktopAwakeTimer(const DesktopAwakeTimer&) = delete;
    DesktopAwakeTimer& operator=(const DesktopAwakeTimer&) = delete;

    // The desktop is now kept awake: evaluate after the delay it returns,
    // again and again, until it returns nullopt or stop() is called.
    // Neither call blocks; both may come from inside evaluate.
    void start();
    void stop();
    void shutDown();

private:
    void run();

    std::function<std::optional<uint64_t>()> m_evaluate;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    uint64_t m_generation = 0;  // counts start() calls
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace bt::host::sdl
