// DesktopTwinTests.cpp: while another program is in front, a bubble is also
// shown on the desktop (title, escaped text, icon, its choices as actions);
// an action there acts as the tap would, and the twin goes with the bubble.
#include "tests/notify/NotifyFixture.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace bt::test {
namespace {

class RecordingHost : public host::Host {
public:
    void showDesktopNotification(const host::DesktopNotification& notification,
                                 std::function<void(const std::string&)> onAction) override
    {
        std::lock_guard lock(m_mutex);
        m_shown.push_back(notification);
        m_onAction = std::move(onAction);
    }
    void closeDesktopNotification(uint64_t key) override
    {
        std::lock_guard lock(m_mutex);
        m_closed.push_back(key);
    }

    std::vector<host::DesktopNotification> shown() const
    {
        std::lock_guard lock(m_mutex);
        return m_shown;
    }
    std::vector<uint64_t> closed() const
    {
        std::lock_guard lock(m_mutex);
        return m_closed;
    }
    // The desktop's user picks an action: the callback runs on a thread of the host's.
    void act(const std::string& id)
    {
        std::function<void(const std::string&)> onAction;
        {
            std::lock_guard lock(m_mutex);
            onAction = m_onAction;
        }
        ASSERT_TRUE(onAction);
        std::thread([&] { onAction(id); }).join();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<host::DesktopNotification> m_shown;
    std::vector<uint64_t> m_closed;
    std::function<void(const std::string&)> m_onAction;
};

class NotifyDesktop : public testing::Test {
protected:
    NotifyDesktop() : bench(96, makeHost()) {}
    std::unique_ptr<host::Host> makeHost()
    {
        auto made = std::make_unique<RecordingHost>();
        desktop = made.get();
        return made;
    }

    RecordingHost* desktop = nullptr;
    BubbleBench bench;
};

TEST_F(NotifyDesktop, OnlyWhileTheDeviceIsNotInFront)
{
    TestRecord record = TestRecord::withChoices(bench.frame);
    ASSERT_EQ(S_OK, bench.add(record));
    EXPECT_TRUE(desktop->shown().empty());

    bench.driver.bringOtherProgramToFront();
    ASSERT_EQ(S_OK, bench.add(record));  // replaces the bubble: now it goes to the desktop
    ASSERT_EQ(1u, desktop->shown().size());
    EXPECT_TRUE(desktop->closed().empty());

    bench.driver.bringDeviceToFront();
    ASSERT_EQ(S_OK, bench.add(record));  // its replacement has no twin: the old one closes
    EXPECT_EQ(1u, desktop->shown().size());
    EXPECT_EQ((std::vector<uint64_t>{desktop->shown()[0].key}), desktop->closed());
}

TEST_F(NotifyDesktop, CarriesTitleEscapedTextIconAndChoices)
{
    bench.driver.bringOtherProgramToFront();
    TestRecord record = TestRecord::withChoices(bench.frame, u"Tea &amp; <b>biscuits</b>: 2 &lt; 3 \u00e9");
    record.data.hicon = makeIcon(16, RGB(200, 0, 0));
    ASSERT_EQ(S_OK, bench.add(record));
    ASSERT_EQ(1u, desktop->shown().size());
    const host::DesktopNotification n = desktop->shown()[0];
    EXPECT_EQ("Brewtick Notification", n.title);
    EXPECT_EQ("Tea &amp; biscuits: 2 &lt; 3 \xC3\xA9", n.body);
    ASSERT_EQ(2u, n.actions.size());
    EXPECT_EQ("cmd:32782", n.actions[0].id);
    EXPECT_EQ("Open", n.actions[0].label);
    EXPECT_EQ("cmd:32783", n.actions[1].id);
    EXPECT_EQ("Hide", n.actions[1].label);
    ASSERT_EQ(16, n.iconWidth);
    ASSERT_EQ(16, n.iconHeight);
    ASSERT_EQ(256u, n.iconArgb.size());
    EXPECT_EQ(0u, n.iconArgb[0] >> 24);  // the transparent corner
    EXPECT_EQ(0xFFC80000u, n.iconArgb[17]);
}

TEST_F(NotifyDesktop, AnActionActsAsTheTapAndTheTwinGoesWithTheBubble)
{
    bench.driver.bringOtherProgramToFront();
    TestRecord record = TestRecord::withSoftKeys(bench.frame);
    ASSERT_EQ(S_OK, bench.add(record));
    ASSERT_EQ(1u, desktop->shown().size());
    const host::DesktopNotification n = desktop->shown()[0];
    ASSERT_EQ(2u, n.actions.size());
    EXPECT_EQ("cmd:32782", n.actions[0].id);
    EXPECT_EQ("Open", n.actions[0].label);

    desktop->act("default");  // not one of ours
    bench.driver.settle();
    EXPECT_TRUE(bench.commands().empty());
    desktop->act("cmd:32783");
    bench.driver.settle();
    EXPECT_EQ((std::vector<WPARAM>{kHide}), bench.commands());
    EXPECT_FALSE(bench.only().visible);  // the soft key's HIDE
    EXPECT_EQ((std::vector<uint64_t>{n.key}), desktop->closed());

    TestRecord plain = TestRecord::withChoices(bench.frame);
    ASSERT_EQ(S_OK, bench.add(plain));
    ASSERT_EQ(2u, desktop->shown().size());
    desktop->act("cmd:32782");
    bench.driver.settle();
    EXPECT_EQ((std::vector<WPARAM>{kHide, kOpen}), bench.commands());
    EXPECT_TRUE(bench.only().visible);  // a body choice leaves it to the sink
    ASSERT_EQ(S_OK, bench.remove(2));
    EXPECT_EQ((std::vector<uint64_t>{n.key, n.key}), desktop->closed());
}

}  // namespace
}  // namespace bt::test
