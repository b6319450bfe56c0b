// StoreFaultNoticeTests.cpp: a store fault reaches the desktop as a notification
// that tells what failed and why, replaces the one before, stays when the
// program ends, and expires.
#include "tests/desktop/FakeNotificationService.h"
#include "tests/desktop/SessionBus.h"

#include "platform/host/sdl/SdlHost.h"

#include <gtest/gtest.h>


namespace {

using bt::host::StoreFault;
using bt::test::FakeNotificationService;
using bt::test::SessionBus;

TEST(StoreFaultNotice, SaysWhatFailedAndWhyAndOutlastsTheProgram)
{
    SessionBus session;
    FakeNotificationService service;
    bt::host::sdl::SdlHost host(0);
    host.showStoreFault({StoreFault::Action::Save, "/home/a&b/registry.db", "the disk is full"});
    host.showStoreFault({StoreFault::Action::Read, "/home/a&b/registry.db", "another program is using it"});
    bt::host::DesktopNotification bubble;
    bubble.key = 3;
    bubble.title = "Brewtick Notification";
    bubble.body = "Your tea is ready.";
    host.showDesktopNotification(bubble, {});
    ASSERT_TRUE(service.pumpUntil([&] { return service.notifies.size() == 3; }));

    const auto& saving = service.notifies[0];
    EXPECT_EQ(saving.summary, "Brewtick could not save your presets");
    EXPECT_EQ(saving.body, "the disk is full: /home/a&amp;b/registry.db");
    EXPECT_TRUE(saving.actions.empty());
    // It expires as the desktop's notices do, so those of earlier runs do not pile up.
    EXPECT_EQ(saving.expireTimeout, -1);
    // A later fault replaces the notice of the one before.
    const auto& reading = service.notifies[1];
    EXPECT_EQ(reading.summary, "Brewtick could not read your presets");
    EXPECT_EQ(reading.replacesId, saving.id);

    // The bubble's twin goes with the program; the notice stays.
    host.shutDown();
    ASSERT_TRUE(service.pumpUntil([&] { return !service.closed.empty(); }));
    EXPECT_EQ(service.closed, std::vector<uint32_t>{service.notifies[2].id});
}

}  // namespace
