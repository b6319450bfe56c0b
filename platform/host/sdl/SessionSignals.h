// SessionSignals.h: the signals by which a desktop session ends a program,
// turned into close requests, so the program ends in order as when the
// handheld is switched off: its exit steps run and its store is written.
//
// SIGTERM (logout, a service manager), SIGINT (Ctrl-C), SIGHUP (its terminal
// closed) and SIGQUIT each ask the program to close. SIGPIPE, SIGUSR1 and
// SIGUSR2 mean nothing to this program: they are caught and dropped rather
// than left to kill it with the session's edits (a write to a closed pipe
// fails instead). Caught, not blocked or ignored, so a program that a library
// starts (a bus daemon, say) begins with every signal as it should.
//
// The handler only writes the signal's number into a pipe; one thread of its
// own sleeps on that pipe and acts.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace bt::host::sdl {

class SessionSignals {
public:
    // Installs the handlers. A signal that comes before listen() waits in the pipe.
    SessionSignals();
    // Stops the thread and puts the signals back as they were.
    ~SessionSignals();
    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // Starts the thread; onSignal runs on it for every ending signal, with its number.
    void listen(std::function<void(int signal)> onSignal);
    // The first ending signal received, or 0.
    int first() const { return m_first.load(); }

    // The exit code of a program that ended in order on `signal`: 128 + its
    // number, what a shell reports for a program the signal ended.
    static int exitCodeFor(int signal) { return 128 + signal; }

private:
    void run();

    int m_pipe[2] = {-1, -1};  // written by the handler, read by the thread
    int m_stopFd = -1;         // an eventfd: the destructor's word to the thread
    std::function<void(int)> m_onSignal;
    std::atomic<int> m_first{0};
    std::thread m_thread;
};

}  // namespace bt::host::sdl
