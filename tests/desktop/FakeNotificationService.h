// FakeNotificationService.h: the desktop's notification and screensaver
// services as a test needs them: it owns their names on the test's session
// bus, records every call with its fields, and emits the signals a user's
// choice would. Its connection is served on the test's own thread, only
// inside pumpUntil, so a test decides exactly when calls are answered.
#pragma once

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bt::test {

struct NotifyCall {
    std::string appName;
    uint32_t replacesId = 0;
    std::string appIcon, summary, body;
    std::vector<std::string> actions;  // id, label, id, label, ...
    int32_t expireTimeout = -2;
    // The image-data hint, when present.
    bool hasImage = false;
    int32_t width = 0, height = 0, rowstride = 0, bitsPerSample = 0, channels = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> imageBytes;
    std::string desktopEntry;
    uint32_t id = 0;  // what the service answered
};

class FakeNotificationService {
public:
    enum class Names { Notifications, NotificationsAndScreenSaver };
    // Connects to the session bus and owns the names; fails the test if it cannot.
    explicit FakeNotificationService(Names names = Names::Notifications);
    ~FakeNotificationService();
    FakeNotificationService(const FakeNotificationService&) = delete;
    FakeNotificationService& operator=(const FakeNotificationService&) = delete;

    // Serves the connection until done() holds; false after the timeout.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    void emitActionInvoked(uint32_t id, const std::string& action);
    void emitActivationToken(uint32_t id, const std::string& token);
    void emitNotificationClosed(uint32_t id, uint32_t reason);

    std::vector<NotifyCall> notifies;
    std::vector<uint32_t> closed;           // CloseNotification ids
    std::vector<std::string> inhibitApps;   // Inhibit application names
    std::vector<uint32_t> uninhibited;      // UnInhibit cookies
    uint32_t nextId = 41;

private:
    void open(Names names);  // ASSERTs cannot return from a constructor
    static int onNotify(sd_bus_message* m, void* self, sd_bus_error* error);
    static int onCloseNotification(sd_bus_message* m, void* self, sd_bus_error* error);
    static int onInhibit(sd_bus_message* m, void* self, sd_bus_error* error);
    static int onUnInhibit(sd_bus_message* m, void* self, sd_bus_error* error);

    sd_bus* m_bus = nullptr;
};

}  // namespace bt::test
