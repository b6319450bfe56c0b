// DesktopBusTests.cpp: the SDL host's desktop notifications and screensaver
// inhibition against services on a private session bus, and their absence.
#include "tests/desktop/FakeNotificationService.h"
#include "tests/desktop/SessionBus.h"

#include "platform/host/sdl/DesktopBus.h"
#include "platform/host/sdl/SdlHost.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

using bt::host::DesktopNotification;
using bt::host::sdl::DesktopBus;
using bt::test::FakeNotificationService;
using bt::test::SessionBus;
using namespace std::chrono_literals;

// Drives the desktop notification and screensaver code over a private session bus, with a fake
// service at the other end recording the calls it gets. Requests cross the bus asynchronously, so
// the tests pump the service until the expected number of calls has arrived. Answers come back the
// other way: the service emits an action, and ActionLog collects it under a lock for the test to
// wait on. The last test takes away the bus, its address or the service, and counts the lines
// printed.
DesktopNotification readyNotification(uint64_t key, const std::string& body)
{
    DesktopNotification n;
    n.key = key;
    n.title = "Brewtick Notification";
    n.body = body;
    n.actions = {{"32782", "Open"}, {"32783", "Hide"}};
    n.iconWidth = 2;
    n.iconHeight = 2;
    n.iconArgb = {0xFF102030, 0x80FFFFFF, 0x00000000, 0x40AABBCC};
    return n;
}

// Actions chosen on the desktop, as the bus thread hands them over.
struct ActionLog {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> ids;

    std::function<void(const std::string&)> handler()
    {
        // The handler keeps a pointer to this log, so the log must outlive whatever may still call
        // it.
        return [this](const std::string& id) {
            std::lock_guard lock(mutex);
            ids.push_back(id);
            changed.notify_all();
        };
    }
    bool waitForCount(size_t count)
    {
        std::unique_lock lock(mutex);
        // The condition is tested before waiting, so actions that came early count; false means
        // ten seconds passed without enough of them.
        return changed.wait_for(lock, 10s, [&] { return ids.size() >= count; });
    }
};

TEST(DesktopNotifications, NotifyCarriesTheBubblesFieldsActionsAndIcon)
{
    SessionBus session;
    FakeNotificationService service;
    DesktopBus bus;
    bus.show(readyNotification(7, "Your tea is ready."), {});
    ASSERT_TRUE(service.pumpUntil([&] { return service.notifies.size() == 1; }));

    const auto call = service.notifies[0];  // a copy: the list grows below
    EXPECT_EQ(call.appName, "Brewtick");
    EXPECT_EQ(call.replacesId, 0u);
    EXPECT_EQ(call.summary, "Brewtick Notification");
    EXPECT_EQ(call.body, "Your tea is ready.");
    // The first choice doubles as the default action, a click on the notification
    // itself: unlabelled, so that daemons do not draw it as a button of its own.
    EXPECT_EQ(call.actions, (std::vector<std::string>{"default", "", "32782", "Open", "32783", "Hide"}));
    // It stays as long as the bubble it mirrors.
    EXPECT_EQ(call.expireTimeout, 0);
    EXPECT_EQ(call.desktopEntry, "brewtick");
    ASSERT_TRUE(call.hasImage);
    EXPECT_EQ(call.width, 2);
    EXPECT_EQ(call.height, 2);
    EXPECT_EQ(call.rowstride, 8);
    EXPECT_TRUE(call.hasAlpha);
    EXPECT_EQ(call.bitsPerSample, 8);
    EXPECT_EQ(call.channels, 4);
    EXPECT_EQ(call.imageBytes, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0, 0, 0, 0,
                                                     0xAA, 0xBB, 0xCC, 0x40}));

    // The same key replaces what the service showed; another key stands alone.
    bus.show(readyNotification(7, "Again."), {});
    auto iconless = readyNotification(8, "Other.");
    iconless.iconArgb.pop_back();  // not width x height: no image sent
    bus.show(iconless, {});
    ASSERT_TRUE(service.pumpUntil([&] { return service.notifies.size() == 3; }));
    EXPECT_EQ(service.notifies[1].replacesId, call.id);
    EXPECT_EQ(service.notifies[1].body, "Again.");
    EXPECT_EQ(service.notifies[2].replacesId, 0u);
    EXPECT_FALSE(service.notifies[2].hasImage);
}

TEST(DesktopNotifications, AChoiceOrAClickOnItComesBackAndRemovalClosesIt)
{
    SessionBus session;
    FakeNotificationService service;
    // Declared before the host, and so destroyed after it, since the host is given a handler
    // pointing here.
    ActionLog log;
    // Through the SDL host, as the device's bubbles reach it.
    bt::host::sdl::SdlHost host(0);
    host.showDesktopNotification(readyNotification(2, "Your tea is ready."), log.handler());
    host.showDesktopNotification(readyNotification(5, "Another."), {});
    ASSERT_TRUE(service.pumpUntil([&] { return service.notifies.size() == 2; }));
    const uint32_t id = service.notifies[0].id;

    // Sent first, so if it were let through it would head the list that is compared below.
    service.emitActionInvoked(id + 100, "32783");  // somebody else's notification
    service.emitActionInvoked(id, "32782");
    service.emitActionInvoked(id, "default");  // a click on the notification's body: Open
    ASSERT_TRUE(log.waitForCount(2));
    EXPECT_EQ(log.ids, (std::vector<std::string>{"32782", "32782"}));

    host.closeDesktopNotification(2);
    ASSERT_TRUE(service.pumpUntil([&] { return !service.closed.empty(); }));
    EXPECT_EQ(service.closed, (std::vector<uint32_t>{id}));

    // What is still shown goes when the host does.
    host.showDesktopNotification(readyNotification(9, "Last."), {});
    ASSERT_TRUE(service.pumpUntil([&] { return service.notifies.size() == 3; }));
    host.shutDown();
    ASSERT_TRUE(service.pumpUntil([&] { return service.closed.size() == 3; }));
    // Keys 5 and 9 were still shown and key 2 was closed already: three closings in all show that
    // nothing is closed twice.
    EXPECT_EQ(service.closed, (std::vector<uint32_t>{id, service.notifies[1].id, service.notifies[2].id}));
}

// The service hands over an activation token with a choice: the raise that
// choice causes may use it (a compositor lets the window come forward with it).
TEST(DesktopNotifications, AChoiceBringsTheServicesActivationTokenForOneRaise)
{
    SessionBus session;
    FakeNotificationService service;
    ActionLog log;
    bt::host::sdl::SdlHost host(0);
    host.showDesktopNotification(readyNotification(2, "Your tea is ready."), log.handler());
    ASSERT_TRUE(service.pumpUntil([&] { return service.notifies.size() == 1; }));
    const uint32_t id = service.notifies[0].id;

    service.emitActivationToken(id, "seat0-42");
    service.emitActionInvoked(id, "32782");
    // Another program's token is not ours to use; our next choice shows it was seen.
    service.emitActivationToken(id + 100, "another-programs");
    service.emitActionInvoked(id, "32783");
    ASSERT_TRUE(log.waitForCount(2));
    EXPECT_EQ(host.takeRaiseToken(), "seat0-42");
    EXPECT_EQ(host.takeRaiseToken(), "") << "a token serves one raise";
    host.shutDown();
}

TEST(DesktopNotifications, KeepingAwakeInhibitsTheScreenSaverUntilReleased)
{
    SessionBus session;
    FakeNotificationService service(FakeNotificationService::Names::NotificationsAndScreenSaver);
    {
        DesktopBus bus;
        bus.setInhibited(true);
        bus.setInhibited(true);  // already held: no second inhibition
        // A second request would also show in the final check of inhibitApps, which must hold
        // exactly two.
        ASSERT_TRUE(service.pumpUntil([&] { return service.inhibitApps.size() == 1; }));
        bus.setInhibited(false);
        ASSERT_TRUE(service.pumpUntil([&] { return service.uninhibited.size() == 1; }));
        // Releasing passes back the cookie the service gave for that inhibition: 1001 for the
        // first, 1002 for the second.
        EXPECT_EQ(service.uninhibited[0], 1001u);
        // Left on when the scope ends, so the destructor has to release it.
        bus.setInhibited(true);
        ASSERT_TRUE(service.pumpUntil([&] { return service.inhibitApps.size() == 2; }));
    }
    // Ending the connection releases what it held.
    ASSERT_TRUE(service.pumpUntil([&] { return service.uninhibited.size() == 2; }));
    EXPECT_EQ(service.inhibitApps, (std::vector<std::string>{"Brewtick", "Brewtick"}));
    EXPECT_EQ(service.uninhibited[1], 1002u);
}

// The whole stderr of a few requests, for counting its lines.
std::string stderrOf(const std::function<void()>& requests)
{
    testing::internal::CaptureStderr();
    requests();
    return testing::internal::GetCapturedStderr();
}

size_t lines(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(DesktopNotifications, NoBusOrNoServiceCostsOneLineThatSaysWhyAndWhatIsOff)
{
    const auto requests = [] {
        // A fresh connection object for each case, destroyed before the captured output is read.
        DesktopBus bus;
        // No service can answer here, so the handler fails the test if it is ever called.
        bus.show(readyNotification(1, "Your tea is ready."), [](const std::string&) { FAIL(); });
        bus.setInhibited(true);
        bus.close(1);
        bus.show(readyNotification(1, "Again."), {});
        bus.setInhibited(false);
        bus.flush();
    };
    const std::string folder = std::getenv("BREWTICK_DATA_HOME");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // Copied, because unsetenv may invalidate the pointer getenv returned; the pointer itself is
    // later only compared with null.
    const std::string savedRuntime = runtime != nullptr ? runtime : "";
    {
        SCOPED_TRACE("no bus where the address says");
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + folder + "/no-such-bus").c_str(), 1);
        const std::string output = stderrOf(requests);
        EXPECT_EQ(lines(output), 1u) << output;
        EXPECT_NE(output.find("nothing answers at unix:path=" + folder + "/no-such-bus"), std::string::npos) << output;
        EXPECT_NE(output.find("desktop notifications and keeping the screen awake are off"), std::string::npos)
            << output;
    }
    {
        SCOPED_TRACE("no address at all");
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // Both have to go: without an address, the bus is commonly looked for in XDG_RUNTIME_DIR.
        unsetenv("XDG_RUNTIME_DIR");
        const std::string output = stderrOf(requests);
        EXPECT_EQ(lines(output), 1u) << output;
        EXPECT_NE(output.find("DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR are not set"), std::string::npos)
            << output;
        if (runtime != nullptr) {
            setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
        }
    }
    {
        SCOPED_TRACE("a bus with nobody on it");
        // The connection succeeds here and the missing part is the service, since no
        // FakeNotificationService is created.
        SessionBus session;
        const std::string output = stderrOf(requests);
        EXPECT_EQ(lines(output), 1u) << output;
        EXPECT_NE(output.find("nothing on the desktop provides org.freedesktop.Notifications"), std::string::npos)
            << output;
    }
}

}  // namespace
