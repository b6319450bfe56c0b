// WallClockWatch.h: tells when the desktop's wall clock jumps or its time zone
// changes, so the title bar's clock follows at once instead of at its next minute.
//
// One thread sleeps in poll() on two descriptors: a real-time timerfd armed far
// ahead with TFD_TIMER_CANCEL_ON_SET, which the kernel cancels whenever the
// real-time clock is set (by hand, by NTP stepping it, on resume from suspend),
// and an inotify watch on /etc, where a new time zone replaces localtime. It
// wakes for nothing else.
#pragma once

#include <functional>
#include <mutex>
#include <thread>

namespace bt::host::sdl {

class WallClockWatch {
public:
    WallClockWatch() = default;
    ~WallClockWatch();  // shutDown()
    WallClockWatch(const WallClockWatch&) = delete;
    WallClockWatch& operator=(const WallClockWatch&) = delete;

    // Starts the thread (once); onJump runs on it for each jump or zone change.
    // Without a timerfd the watch is skipped: the clock then catches up at its
    // next minute.
    void start(std::function<void()> onJump);
    // Ends the thread, waiting for it.
    void shutDown();

private:
    void run();

    std::mutex m_mutex;
    std::function<void()> m_onJump;
    int m_timerFd = -1;
    int m_zoneFd = -1;  // inotify, or -1
    int m_wakeFd = -1;  // an eventfd that ends the thread
    std::thread m_thread;
};

}  // namespace bt::host::sdl
