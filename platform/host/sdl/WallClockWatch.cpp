// WallClockWatch.cpp: the timerfd, the time-zone watch and the thread.
#include "platform/host/sdl/WallClockWatch.h"

#include "platform/host/sdl/DesktopThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace bt::host::sdl {

namespace {

// Armed a year ahead: it is never meant to expire, only to be cancelled.
bool arm(int timerFd)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    itimerspec spec{};
    // The deadline is absolute, so it is worked out from the clock's present reading; after a
    // jump, the next call starts from the new time.
    spec.it_value.tv_sec = now.tv_sec + 365 * 24 * 3600;
    return timerfd_settime(timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &spec, nullptr) == 0;
}

// Whether an inotify read names /etc/localtime (or the timezone file beside it).
bool namesZone(int zoneFd)
{
    // Aligned because the bytes are read in place as inotify_event records.
    alignas(inotify_event) char buffer[4096];
    bool zone = false;
    for (;;) {
        const ssize_t got = read(zoneFd, buffer, sizeof buffer);
        // The descriptor does not block, so this ends the loop once the queue is empty. Stopping
        // earlier would leave events that wake poll() again.
        if (got <= 0) {
            return zone;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && (std::strcmp(event->name, "localtime") == 0 || std::strcmp(event->name, "timezone") == 0)) {
                zone = true;
            }
            // Records vary in length: len counts the name with its padding, so a 16-byte header
            // with len 16 moves on by 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

}  // namespace

WallClockWatch::~WallClockWatch()
{
    shutDown();
}

void WallClockWatch::start(std::function<void()> onJump)
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable() || m_timerFd >= 0) {
        return;
    }
    m_onJump = std::move(onJump);
    m_timerFd = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC | TFD_NONBLOCK);
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_timerFd < 0 || m_wakeFd < 0 || !arm(m_timerFd)) {
        // Whatever was opened stays in the members until shutDown() closes it.
        return;
    }
    m_zoneFd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    // The folder is watched, not the file: a watch on localtime itself would stay with the old
    // file when another is moved into its place.
    if (m_zoneFd >= 0 && inotify_add_watch(m_zoneFd, "/etc", IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) < 0) {
        close(m_zoneFd);
        m_zoneFd = -1;
    }
    // Started last: run() reads the descriptors and the callback without taking m_mutex.
    m_thread = std::thread([this] { run(); });
}

void WallClockWatch::run()
{
    becomeDesktopThread("bt-clock");
    for (;;) {
        pollfd fds[3] = {{m_wakeFd, POLLIN, 0}, {m_timerFd, POLLIN, 0}, {m_zoneFd, POLLIN, 0}};
        if (poll(fds, m_zoneFd >= 0 ? 3 : 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Looked at before the others, so an end request wins over a jump that arrives with it.
        if (fds[0].revents != 0) {
            return;
        }
        bool jumped = false;
        if (fds[1].revents != 0) {
            uint64_t expirations = 0;
            // ECANCELED: the clock was set; the timer must be armed again.
            jumped = read(m_timerFd, &expirations, sizeof expirations) < 0 && errno == ECANCELED;
            if (!arm(m_timerFd)) {
                return;
            }
        }
        if (m_zoneFd >= 0 && fds[2].revents != 0 && namesZone(m_zoneFd)) {
            jumped = true;
        }
        // A clock change and a zone change found in one wake make a single call.
        if (jumped) {
            m_onJump();
        }
    }
}

void WallClockWatch::shutDown()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_wakeFd >= 0) {
            const uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(m_wakeFd, &one, sizeof one);
        }
    }
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
    // Closing comes after the join because run() polls these descriptors without the lock. Setting
    // each to -1 lets the destructor call this again after an explicit shutDown().
    std::lock_guard lock(m_mutex);
    for (int* fd : {&m_timerFd, &m_zoneFd, &m_wakeFd}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

}  // namespace bt::host::sdl
