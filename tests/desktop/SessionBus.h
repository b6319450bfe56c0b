// SessionBus.h: a private D-Bus session bus for one test, with no services
// that could be started on demand, made the process's session bus, and a
// runtime folder of the test's own as the session's.
#pragma once

#include "tests/host/ChildProcess.h"

#include <memory>
#include <string>

namespace bt::test {

class SessionBus {
public:
    // Starts dbus-daemon and points DBUS_SESSION_BUS_ADDRESS at it, and
    // XDG_RUNTIME_DIR at a folder in the test's data folder; fails the calling
    // test (address() empty) when it cannot.
    SessionBus();
    ~SessionBus();  // stops the daemon; both settings are unset
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    const std::string& address() const { return m_address; }

private:
    void start();  // ASSERTs cannot return from a constructor
    std::string m_configPath;
    std::unique_ptr<ChildProcess> m_daemon;
    std::string m_address;
};

}  // namespace bt::test
