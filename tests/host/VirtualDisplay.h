// VirtualDisplay.h: a private Xvfb server for tests that run a real window.
#pragma once

#include "tests/host/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bt::test {

// An Xvfb server on a display it picks itself, gone with the object; extra
// server options (e.g. "-extension", "MIT-SHM" to leave one out) come last.
// name() is set once the server accepts connections; until then, and when it
// never does within `startTimeout`, it is empty and failure() says why.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::vector<std::string>& serverOptions = {},
                            std::chrono::seconds startTimeout = std::chrono::seconds(20))
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            m_failure = "no pipe for Xvfb's display number";
            return;
        }
        // -noreset: the server resets whenever its last client leaves, and a client that
        // connects meanwhile (the window manager, after a probe) is refused.
        std::vector<std::string> command{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                         "-nolisten", "tcp", "-noreset"};
        command.insert(command.end(), serverOptions.begin(), serverOptions.end());
        m_server = std::make_unique<ChildProcess>(command, std::vector<std::string>{}, std::vector<std::string>{}, "",
                                                  (testDataDir() / "xvfb.log").string(), fds[1]);
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            m_failure = "Xvfb gave no display number" + endedHow();
            return;
        }
        if (waitUntilAccepting(":" + number, startTimeout)) {
            m_display = ":" + number;
        }
    }
    ~VirtualDisplay() { end(SIGTERM); }
    const std::string& name() const { return m_display; }
    const std::string& failure() const { return m_failure; }

    // Ends the server with `signal`: SIGTERM as at a logout, so it removes its socket
    // and lock file; SIGKILL as in a crash.
    void end(int signal)
    {
        if (m_server) {
            m_server->signal(signal);
            m_server->waitFor(std::chrono::seconds(5));
        }
    }

private:
    // The display number comes once the server listens, which is before it takes
    // clients: a connection made then can still fail under load.
    bool waitUntilAccepting(const std::string& display, std::chrono::seconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            xcb_connection_t* probe = xcb_connect(display.c_str(), nullptr);
            const bool accepted = xcb_connection_has_error(probe) == 0;
            xcb_disconnect(probe);
            if (accepted) {
                return true;
            }
            if (m_server->waitFor(std::chrono::milliseconds(0))) {
                m_failure = "Xvfb on " + display + " ended before it took a connection" + endedHow();
                return false;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                m_failure = "Xvfb on " + display + " took no connection within " + std::to_string(timeout.count()) +
                            " s";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::string endedHow()
    {
        const std::optional<int> status = m_server->waitFor(std::chrono::milliseconds(0));
        return status ? " (it ended with status " + std::to_string(*status) + ")" : "";
    }

    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
    std::string m_failure;
};

}  // namespace bt::test
