// SessionSignals.cpp: the signal mask, and a signalfd read beside a stop eventfd.
#include "SessionSignals.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace bt::host::sdl {

namespace {

constexpr int kEnding[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};
constexpr int kIgnored[] = {SIGPIPE, SIGUSR1, SIGUSR2};

sigset_t endingSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int number : kEnding) {
        sigaddset(&set, number);
    }
    return set;
}

}  // namespace

SessionSignals::SessionSignals()
{
    for (const int number : kIgnored) {
        signal(number, SIG_IGN);
    }
    const sigset_t set = endingSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    m_signalFd = signalfd(-1, &set, SFD_CLOEXEC);
    m_stopFd = eventfd(0, EFD_CLOEXEC);
    if (m_signalFd < 0 || m_stopFd < 0) {
        // Without the descriptor the signals would wait unseen: leave them as they were.
        std::perror("brewtick: cannot watch the session's signals");
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
}

SessionSignals::~SessionSignals()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(m_stopFd, &one, sizeof one);
        m_thread.join();
    }
    if (m_signalFd >= 0) {
        close(m_signalFd);
    }
    if (m_stopFd >= 0) {
        close(m_stopFd);
    }
}

void SessionSignals::listen(std::function<void(int signal)> onSignal)
{
    if (m_signalFd < 0 || m_stopFd < 0 || m_thread.joinable()) {
        return;
    }
    m_onSignal = std::move(onSignal);
    m_thread = std::thread([this] { run(); });
}

void SessionSignals::run()
{
    for (;;) {
        pollfd fds[2] = {{m_signalFd, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            continue;  // interrupted by a signal that is not ours
        }
        if ((fds[1].revents & POLLIN) != 0) {
            return;
        }
        signalfd_siginfo info{};
        if (read(m_signalFd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
            continue;
        }
        const int number = static_cast<int>(info.ssi_signo);
        int none = 0;
        m_first.compare_exchange_strong(none, number);
        m_onSignal(number);
    }
}

}  // namespace bt::host::sdl
