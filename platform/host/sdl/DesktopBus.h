// DesktopBus.h: the desktop's session-bus services the device uses:
// notifications (org.freedesktop.Notifications) that mirror the device's
// bubbles, and the screensaver inhibition (org.freedesktop.ScreenSaver) that
// keeps the desktop awake.
//
// sd-bus connections are not thread-safe, so one thread of its own owns the
// connection: callers hand it requests and return at once, and it sleeps
// until the bus or a request has something for it. With no session bus, or
// no service behind a name, requests do nothing, and one line on stderr says
// so once.
#pragma once

#include "platform/host/Device.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <systemd/sd-bus.h>

namespace bt::host::sdl {

class DesktopBus {
public:
    using ActionHandler = std::function<void(const std::string& actionId)>;
    // The activation token the service hands over with a choice on one of our
    // notifications (its ActivationToken signal, just before ActionInvoked),
    // with which the window may come forward; on the bus thread.
    using TokenHandler = std::function<void(const std::string& token)>;

    // Starts the bus thread, which connects to the session bus
    // ($DBUS_SESSION_BUS_ADDRESS, else the user's runtime folder).
    explicit DesktopBus(TokenHandler onActivationToken = {});
    // Closes the notifications still shown, ends the inhibition, then the thread.
    ~DesktopBus();
    DesktopBus(const DesktopBus&) = delete;
    DesktopBus& operator=(const DesktopBus&) = delete;

    // Shows a notification, replacing the one shown for the same key. A
    // choice of one of its actions calls onAction with the action's id on
    // the bus thread; the handler may call back into this object.
    void show(const DesktopNotification& notification, ActionHandler onAction);
    // Takes the key's notification off the desktop, if it is there.
    void close(uint64_t key);
    // Asks the desktop not to start its screensaver while true.
    void setInhibited(bool inhibited);
    // Waits until every request handed over so far has been sent and answered.
    void flush();

private:
    struct Shown {
        uint32_t id = 0;  // the notification service's
        std::string defaultAction;  // the id a click on the notification chooses
        ActionHandler onAction;
        bool keepAfterExit = false;
    };

    void post(std::function<void()> task);
    void run();
    void connect();
    void waitForWork();
    void sendShow(const DesktopNotification& notification, ActionHandler onAction);
    void sendClose(uint64_t key);
    // The unique bus name of the notification service now; empty when none.
    std::string serviceOwner();
    void sendInhibit(bool inhibited);
    void closeAll();
    // A call to the service with its reply; nullptr (and the one line, once,
    // saying what the user loses) on failure.
    sd_bus_message* call(sd_bus_message* message, const char* service, const char* consequence);
    void unavailable(const std::string& what);
    static int onActionInvoked(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onActivationToken(sd_bus_message* message, void* self, sd_bus_error* error);
    static int onNotificationClosed(sd_bus_message* message, void* self, sd_bus_error* error);

    TokenHandler m_onActivationToken;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    int m_wakeFd = -1;  // an eventfd: requests for the bus thread
    std::thread m_thread;

    // The bus thread's own.
    sd_bus* m_bus = nullptr;
    std::map<uint64_t, Shown> m_shown;
    std::optional<uint32_t> m_inhibitCookie;
    bool m_reported = false;
};

}  // namespace bt::host::sdl
