// SessionSignals.cpp: the handlers, their pipe, and the thread that reads it.
#include "platform/host/sdl/SessionSignals.h"
#include "platform/host/sdl/DesktopThread.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace bt::host::sdl {

namespace {

// Order matters: the constructor and destructor both walk this array first and kDropped second, so
// slots 0 to 3 of g_previous belong to these signals and 4 to 6 to the dropped ones.
constexpr std::array kEnding{SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr std::array kDropped{SIGPIPE, SIGUSR1, SIGUSR2};

// The handlers' pipe; one SessionSignals exists at a time.
std::atomic<int> g_writeFd{-1};
struct sigaction g_previous[kEnding.size() + kDropped.size()];

void onEnding(int number)
{
    // The handler can interrupt code that is about to read errno after a failed call, and write()
    // may overwrite it.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // The pipe is non-blocking, so when it is full the byte is lost instead of the handler
    // hanging.
    [[maybe_unused]] const auto written = write(g_writeFd.load(), &byte, 1);
    errno = saved;
}

void onDropped(int number)
{
    (void)number;
}

void install(int number, void (*handler)(int), struct sigaction* previous)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes elsewhere in the program resume instead of failing with EINTR;
    // poll() is not resumed, which run() allows for.
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, previous);
}

}  // namespace

SessionSignals::SessionSignals()
{
    m_stopFd = eventfd(0, EFD_CLOEXEC);
    if (pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0 || m_stopFd < 0) {
        // Without the pipe the signals keep their defaults: they end the process as before.
        std::perror("brewtick: cannot watch the session's signals");
        return;
    }
    // Set before the first handler goes in: a signal arriving in between would be written to
    // descriptor -1 and lost.
    g_writeFd.store(m_pipe[1]);
    size_t slot = 0;
    for (const int number : kEnding) {
        install(number, onEnding, &g_previous[slot++]);
    }
    for (const int number : kDropped) {
        install(number, onDropped, &g_previous[slot++]);
    }
}

SessionSignals::~SessionSignals()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    // False when the constructor gave up early, as g_previous then holds nothing to restore. The
    // old handlers return before the pipe closes, so onEnding is not left writing to a closed
    // descriptor.
    if (g_writeFd.load() == m_pipe[1] && m_pipe[1] >= 0) {
        size_t slot = 0;
        for (const int number : kEnding) {
            sigaction(number, &g_previous[slot++], nullptr);
        }
        for (const int number : kDropped) {
            sigaction(number, &g_previous[slot++], nullptr);
        }
        g_writeFd.store(-1);
    }
    for (const int fd : {m_pipe[0], m_pipe[1], m_stopFd}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void SessionSignals::listen(std::function<void(int signal)> onSignal)
{
    if (m_pipe[0] < 0 || m_stopFd < 0 || m_thread.joinable()) {
        return;
    }
    // Stored before the thread starts, so run() can read it without a lock.
    m_onSignal = std::move(onSignal);
    m_thread = std::thread([this] {
        becomeDesktopThread("bt-signals");
        run();
    });
}

void SessionSignals::run()
{
    for (;;) {
        pollfd fds[2] = {{m_pipe[0], POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            continue;  // interrupted by a signal: its byte is in the pipe
        }
        // Checked ahead of the pipe: once a stop is seen, bytes still queued there are not
        // delivered.
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        unsigned char byte = 0;
        while (read(m_pipe[0], &byte, 1) == 1) {
            const int number = byte;
            int none = 0;
            // Succeeds only while m_first is 0: after SIGTERM (15) and then SIGINT (2), it stays
            // 15. Done before the callback, which can thus already rely on first().
            m_first.compare_exchange_strong(none, number);
            m_onSignal(number);
        }
    }
}

}  // namespace bt::host::sdl
