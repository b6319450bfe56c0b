// VirtualDisplay.h: a private Xvfb server for tests that run a real window.
#pragma once

#include "tests/host/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bt::test {

// An Xvfb server on a display it picks itself, gone with the object; extra
// server options (e.g. "-extension", "MIT-SHM" to leave one out) come last.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::vector<std::string>& serverOptions = {})
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<std::string> command{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                         "-nolisten", "tcp"};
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
        if (!number.empty()) {
            m_display = ":" + number;
        }
    }
    ~VirtualDisplay() { end(SIGTERM); }
    const std::string& name() const { return m_display; }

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
    std::unique_ptr<ChildProcess> m_server;
    std::string m_display;
};

}  // namespace bt::test
