// SessionBus.cpp: dbus-daemon on a throw-away configuration; the address
// comes back through a pipe.
#include "tests/desktop/SessionBus.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace bt::test {

SessionBus::SessionBus()
{
    start();
}

void SessionBus::start()
{
    const std::string folder = std::getenv("BREWTICK_DATA_HOME");
    m_configPath = folder + "/session-bus.conf";
    // No <servicedir>: a name nobody owns stays unowned, whatever is installed.
    std::ofstream(m_configPath) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                   "<busconfig><type>session</type><listen>unix:dir="
                                << folder
                                << "</listen><auth>EXTERNAL</auth>"
                                   "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                   "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    std::vector<std::string> argv = {"dbus-daemon", "--nofork", "--config-file=" + m_configPath,
                                     "--print-address=" + std::to_string(fds[1])};
    // A test that crashes runs no destructor: the daemon must not outlive it,
    // nor hold the output that ctest waits on.
    if (haveProgram("setpriv")) {
        argv.insert(argv.begin(), {"setpriv", "--pdeathsig", "KILL", "--"});
    }
    const std::string log = folder + "/session-bus.log";
    m_daemon = std::make_unique<ChildProcess>(argv, std::vector<std::string>{}, std::vector<std::string>{}, log, log,
                                              fds[1]);
    close(fds[1]);
    std::string line;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 10'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
        line += c;
    }
    close(fds[0]);
    ASSERT_FALSE(line.empty()) << "dbus-daemon gave no address";
    m_address = line;
    setenv("DBUS_SESSION_BUS_ADDRESS", m_address.c_str(), 1);
    // The session's runtime folder too, so nothing reaches the tester's own.
    const std::string runtime = folder + "/run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}

SessionBus::~SessionBus()
{
    if (m_daemon) {
        m_daemon->kill();
    }
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace bt::test
