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

// Each run that meets a fault leaves a notice that outlasts it; the next run's
// replaces it, as long as the service that shows it is the same.
TEST(StoreFaultNotice, TheNextRunsNoticeReplacesTheOneTheLastRunLeft)
{
    SessionBus session;
    const StoreFault fault{StoreFault::Action::Save, "/data/registry.db", "the file system is read-only"};
    const auto run = [&](FakeNotificationService& service) {
        bt::host::sdl::SdlHost host(0);
        const size_t before = service.notifies.size();
        host.showStoreFault(fault);
        EXPECT_TRUE(service.pumpUntil([&] { return service.notifies.size() == before + 1; }));
        host.shutDown();
        EXPECT_TRUE(service.closed.empty());  // it stays
        return service.notifies.back();
    };
    {
        FakeNotificationService service;
        const auto first = run(service);
        EXPECT_EQ(first.replacesId, 0u);
        const auto second = run(service);
        EXPECT_EQ(second.replacesId, first.id);
        EXPECT_EQ(run(service).replacesId, second.id);
    }
    // A service started anew knows nothing of the old ids.
    FakeNotificationService restarted;
    EXPECT_EQ(run(restarted).replacesId, 0u);
}

}  // namespace
