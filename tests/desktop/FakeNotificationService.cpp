// FakeNotificationService.cpp: the two services' methods, served by sd-bus vtables.
#include "tests/desktop/FakeNotificationService.h"

#include <gtest/gtest.h>

namespace bt::test {

namespace {

// Plays the desktop's notification and screensaver services on the session bus and records what
// clients ask of them. Setup connects, registers the objects and then claims their names; after
// that, requests are handled on the thread that calls pumpUntil, so a client gets no answer while
// nobody pumps. Each handler reads its arguments in signature order, stores them in the lists that
// tests inspect, and replies. Signals go the other way and are sent at once, without pumping.
int readHints(sd_bus_message* m, NotifyCall& call)
{
    int r = sd_bus_message_enter_container(m, 'a', "{sv}");
    // Entering yields 0 at the end of the array and a negative value on error, and both end the
    // loop. Each pass must consume its key and value completely, because sd-bus refuses to leave a
    // container with unread contents.
    while (r > 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        r = sd_bus_message_read(m, "s", &key);
        const std::string name = key != nullptr ? key : "";
        if (r >= 0 && name == "image-data") {
            // sd-bus stores a 'b' value through an int pointer, so this cannot be a bool.
            int alpha = 0;
            const void* bytes = nullptr;
            size_t size = 0;
            r = sd_bus_message_enter_container(m, 'v', "(iiibiiay)");
            if (r >= 0) r = sd_bus_message_enter_container(m, 'r', "iiibiiay");
            if (r >= 0)
                r = sd_bus_message_read(m, "iiibii", &call.width, &call.height, &call.rowstride, &alpha,
                                        &call.bitsPerSample, &call.channels);
            if (r >= 0) r = sd_bus_message_read_array(m, 'y', &bytes, &size);
            // The first exit leaves the struct and the second the variant; the dictionary entry is
            // left at the bottom of the loop.
            if (r >= 0) r = sd_bus_message_exit_container(m);
            if (r >= 0) r = sd_bus_message_exit_container(m);
            call.hasImage = r >= 0;
            call.hasAlpha = alpha != 0;
            const auto* first = static_cast<const uint8_t*>(bytes);
            // The array still belongs to the message, so it is copied. A 2 by 2 image with a
            // rowstride of 8 gives 16 bytes; if reading failed earlier, the size is 0 and the
            // result empty.
            call.imageBytes.assign(first, first + size);
        } else if (r >= 0 && name == "desktop-entry") {
            const char* entry = nullptr;
            r = sd_bus_message_read(m, "v", "s", &entry);
            call.desktopEntry = entry != nullptr ? entry : "";
        } else if (r >= 0) {
            // Other hints are stepped over whole, whatever their type, so that the entry can be
            // left.
            r = sd_bus_message_skip(m, "v");
        }
        if (r >= 0) r = sd_bus_message_exit_container(m);
    }
    if (r >= 0) r = sd_bus_message_exit_container(m);
    return r;
}

}  // namespace

// The work sits in open because gtest's ASSERT macros return from the enclosing function in a way
// a constructor does not allow. A failed step fails the test, but construction still completes.
FakeNotificationService::FakeNotificationService(Names names)
{
    open(names);
}

void FakeNotificationService::open(Names names)
{
    // sd-bus keeps a pointer to the table instead of copying it, so it has to be static to outlive
    // this call.
    static const sd_bus_vtable notifications[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Notify", "susssasa{sv}i", "u", &FakeNotificationService::onNotify, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("CloseNotification", "u", "", &FakeNotificationService::onCloseNotification,
                      SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_SIGNAL("ActionInvoked", "us", 0),
        SD_BUS_SIGNAL("NotificationClosed", "uu", 0),
        SD_BUS_VTABLE_END,
    };
    static const sd_bus_vtable screenSaver[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Inhibit", "ss", "u", &FakeNotificationService::onInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_METHOD("UnInhibit", "u", "", &FakeNotificationService::onUnInhibit, SD_BUS_VTABLE_UNPRIVILEGED),
        SD_BUS_VTABLE_END,
    };
    // This finds the bus through the environment, so a test's private SessionBus has to exist
    // before the service is created.
    ASSERT_GE(sd_bus_open_user(&m_bus), 0);
    // With no slot requested, the registration lasts as long as the bus connection. The handlers
    // receive this pointer as `self`, so the object must stay at its address.
    ASSERT_GE(sd_bus_add_object_vtable(m_bus, nullptr, "/org/freedesktop/Notifications",
                                       "org.freedesktop.Notifications", notifications, this),
              0);
    // The name is claimed after the object is in place, so a client that sees the name finds its
    // methods. With flags 0 the request fails if another connection owns the name, instead of
    // queueing for it.
    ASSERT_GE(sd_bus_request_name(m_bus, "org.freedesktop.Notifications", 0), 0);
    if (names == Names::NotificationsAndScreenSaver) {
        ASSERT_GE(sd_bus_add_object_vtable(m_bus, nullptr, "/org/freedesktop/ScreenSaver",
                                           "org.freedesktop.ScreenSaver", screenSaver, this),
                  0);
        ASSERT_GE(sd_bus_request_name(m_bus, "org.freedesktop.ScreenSaver", 0), 0);
    }
}

FakeNotificationService::~FakeNotificationService()
{
    sd_bus_flush_close_unref(m_bus);
}

// The condition is tested before anything is processed and again after each step, so messages
// arriving after it holds stay queued for the next call. False means a bus error or that time ran
// out.
bool FakeNotificationService::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        const int r = sd_bus_process(m_bus, nullptr);
        if (r < 0) {
            return false;
        }
        if (r > 0) {
            continue;
        }
        // The deadline is consulted only when there is nothing left to process.
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            return false;
        }
        // Takes microseconds and returns early on traffic; the loop then checks the condition
        // again.
        sd_bus_wait(m_bus, static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(left).count()));
    }
    return true;
}

void FakeNotificationService::emitActionInvoked(uint32_t id, const std::string& action)
{
    sd_bus_emit_signal(m_bus, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked",
                       "us", id, action.c_str());
    // Without the flush the signal could sit in the queue until the next pump, and tests wait for
    // the client's reaction without pumping.
    sd_bus_flush(m_bus);
}

// Send this before the ActionInvoked for the same choice, as the activation test does.
void FakeNotificationService::emitActivationToken(uint32_t id, const std::string& token)
{
    sd_bus_emit_signal(m_bus, "/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActivationToken",
                       "us", id, token.c_str());
    sd_bus_flush(m_bus);
}

// Only tells clients; it adds nothing to `closed`, which lists the CloseNotification requests
// received.
void FakeNotificationService::emitNotificationClosed(uint32_t id, uint32_t reason)
{
    sd_bus_emit_signal(m_bus, "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                       "NotificationClosed", "uu", id, reason);
    sd_bus_flush(m_bus);
}

int FakeNotificationService::onNotify(sd_bus_message* m, void* self, sd_bus_error* error)
{
    (void)error;
    auto& service = *static_cast<FakeNotificationService*>(self);
    NotifyCall call;
    const char *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
    int r = sd_bus_message_read(m, "susss", &app, &call.replacesId, &icon, &summary, &body);
    // A negative return makes sd-bus answer the caller with an error. Nothing is recorded and no
    // id is used up unless the whole message could be read.
    if (r < 0) return r;
    call.appName = app;
    call.appIcon = icon;
    call.summary = summary;
    call.body = body;
    r = sd_bus_message_enter_container(m, 'a', "s");
    const char* text = nullptr;
    while (r > 0 && (r = sd_bus_message_read(m, "s", &text)) > 0) {
        // The list is flat, with ids and labels alternating, such as "32782", "Open"; it is stored
        // that way, unpaired.
        call.actions.push_back(text);
    }
    if (r >= 0) r = sd_bus_message_exit_container(m);
    if (r >= 0) r = readHints(m, call);
    if (r >= 0) r = sd_bus_message_read(m, "i", &call.expireTimeout);
    if (r < 0) return r;
    // A replacement keeps the id it names, so if the first notification got id n, replacing n
    // answers n again. Zero means a new one, which takes the next id.
    call.id = call.replacesId != 0 ? call.replacesId : service.nextId++;
    service.notifies.push_back(call);
    return sd_bus_reply_method_return(m, "u", call.id);
}

int FakeNotificationService::onCloseNotification(sd_bus_message* m, void* self, sd_bus_error* error)
{
    (void)error;
    uint32_t id = 0;
    const int r = sd_bus_message_read(m, "u", &id);
    if (r < 0) return r;
    // Any id is recorded, shown or not, in order of arrival, and no NotificationClosed signal
    // follows.
    static_cast<FakeNotificationService*>(self)->closed.push_back(id);
    return sd_bus_reply_method_return(m, "");
}

int FakeNotificationService::onInhibit(sd_bus_message* m, void* self, sd_bus_error* error)
{
    (void)error;
    const char *app = nullptr, *reason = nullptr;
    const int r = sd_bus_message_read(m, "ss", &app, &reason);
    if (r < 0) return r;
    auto& service = *static_cast<FakeNotificationService*>(self);
    service.inhibitApps.push_back(app);
    // The cookie is computed after the push, so the first inhibition gets 1001 and the second
    // 1002.
    return sd_bus_reply_method_return(m, "u", static_cast<uint32_t>(1000 + service.inhibitApps.size()));
}

int FakeNotificationService::onUnInhibit(sd_bus_message* m, void* self, sd_bus_error* error)
{
    (void)error;
    uint32_t cookie = 0;
    const int r = sd_bus_message_read(m, "u", &cookie);
    if (r < 0) return r;
    // The cookie is not matched against those handed out, so a repeated release would appear twice
    // in the list.
    static_cast<FakeNotificationService*>(self)->uninhibited.push_back(cookie);
    return sd_bus_reply_method_return(m, "");
}

}  // namespace bt::test
