// BubbleInputTests.cpp: taps on the body's link and button, the soft keys by
// tap and by F1/F2 (ahead of the program's menu bar), and what each soft-key
// flag does to the bubble.
#include "tests/notify/NotifyFixture.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

class NotifyInput : public testing::Test {
protected:
    BubbleBench bench;
};

TEST_F(NotifyInput, LinkAndButtonSendTheirCommandsAndLeaveTheBubbleToTheSink)
{
    TestRecord record = TestRecord::withChoices(bench.frame);
    ASSERT_EQ(S_OK, bench.add(record));
    const shell::notify::ShownBubble b = bench.only();
    ASSERT_EQ(2u, b.choices.size());

    bench.tap(b.choices[0].rect);
    bench.tap(b.choices[1].rect);
    EXPECT_EQ((std::vector<WPARAM>{kOpen, kHide}), bench.commands());
    EXPECT_TRUE(bench.only().visible);

    // Text, a press that slides off its choice, and empty space choose nothing.
    const RECT& link = b.choices[0].rect;
    bench.driver.tap(b.bubbleRect.left + bench.scale(8), b.bubbleRect.top + bench.scale(8));
    bench.driver.press(link.left + 1, link.top + 1);
    bench.driver.release(b.bubbleRect.right - 2, link.top + 1);
    bench.driver.tap((link.right + b.choices[1].rect.left) / 2, link.top + 1);
    EXPECT_EQ((std::vector<WPARAM>{kOpen, kHide}), bench.commands());
}

TEST_F(NotifyInput, SoftKeysByTapAndByF1F2ReachTheSinkAndHide)
{
    TestRecord record = TestRecord::withSoftKeys(bench.frame);
    record.data.hicon = makeIcon(16, RGB(200, 0, 0));
    ASSERT_EQ(S_OK, bench.add(record));
    bench.tap(bench.only().softKeys[0].rect);
    shell::notify::ShownBubble b = bench.only();
    EXPECT_FALSE(b.visible);  // hidden, not removed: its icon stays
    EXPECT_FALSE(IsRectEmpty(&b.iconRect));
    EXPECT_TRUE(IsRectEmpty(&b.softKeys[0].rect));

    ASSERT_EQ(S_OK, bench.add(record));
    bench.driver.key(VK_F2);
    EXPECT_FALSE(bench.only().visible);
    ASSERT_EQ(S_OK, bench.add(record));
    bench.driver.key(VK_F1);
    EXPECT_EQ((std::vector<WPARAM>{kOpen, kHide, kOpen}), bench.commands());
    EXPECT_TRUE(bench.keysDown().empty());
}

TEST_F(NotifyInput, SoftKeyFlagsDecideWhatHappensToTheBubble)
{
    const struct {
        DWORD flags;
        bool exists;
        bool visible;
    } cases[] = {
        {NOTIF_SOFTKEY_FLAGS_HIDE, true, false},
        {NOTIF_SOFTKEY_FLAGS_STAYOPEN, true, true},
        {NOTIF_SOFTKEY_FLAGS_DISMISS, false, false},
        {NOTIF_SOFTKEY_FLAGS_SUBMIT_FORM, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        TestRecord record = TestRecord::withSoftKeys(bench.frame, c.flags);
        ASSERT_EQ(S_OK, bench.add(record));
        bench.tap(bench.only().softKeys[1].rect);
        const std::vector<shell::notify::ShownBubble> left = bench.bubbles();
        ASSERT_EQ(c.exists ? 1u : 0u, left.size());
        if (c.exists) {
            EXPECT_EQ(c.visible, left[0].visible);
        }
        EXPECT_EQ(kHide, bench.commands().back());
        bench.remove(2);
    }
}

// The sink's handler replaces the bubble it was told about (as the program does with
// a new alarm): the soft key's own effect has happened by then and does not touch the
// replacement, which stays shown.
TEST_F(NotifyInput, ASinkThatReplacesTheBubbleKeepsTheReplacement)
{
    TestRecord next = TestRecord::withSoftKeys(bench.frame, NOTIF_SOFTKEY_FLAGS_HIDE, u"Your next tea is ready.");
    bench.rec.answer(bench.frame, WM_COMMAND, [&next](HWND, UINT, WPARAM, LPARAM) {
        EXPECT_EQ(S_OK, SHNotificationAdd(next.get()));
        return LRESULT{0};
    });
    for (const DWORD flags : {NOTIF_SOFTKEY_FLAGS_HIDE, NOTIF_SOFTKEY_FLAGS_DISMISS}) {
        SCOPED_TRACE(flags);
        TestRecord record = TestRecord::withSoftKeys(bench.frame, flags);
        ASSERT_EQ(S_OK, bench.add(record));
        bench.tap(bench.only().softKeys[1].rect);
        const std::vector<shell::notify::ShownBubble> left = bench.bubbles();
        ASSERT_EQ(1u, left.size());
        EXPECT_EQ(next.html, left[0].html);
        EXPECT_TRUE(left[0].visible);
        bench.remove(2);
    }
}

TEST_F(NotifyInput, F1F2GoBackToTheProgramOnceTheBubbleHasGone)
{
    TestRecord record = TestRecord::withSoftKeys(bench.frame);
    ASSERT_EQ(S_OK, bench.add(record));
    // Held across the hide: its release must not leak out as half a key.
    bench.driver.keyDown(VK_F1);
    EXPECT_FALSE(bench.only().visible);
    bench.driver.keyDown(VK_F1);  // auto-repeat
    bench.driver.keyUp(VK_F1);
    EXPECT_EQ((std::vector<WPARAM>{kOpen}), bench.commands());

    // The shell's menu bar or the program has F1/F2 again: the bubble takes no more.
    bench.driver.key(VK_F2);
    EXPECT_EQ((std::vector<WPARAM>{kOpen}), bench.commands());
    // A body without soft keys never claims the keys.
    TestRecord plain = TestRecord::withChoices(bench.frame);
    ASSERT_EQ(S_OK, bench.add(plain));
    bench.driver.key(VK_F1);
    EXPECT_EQ((std::vector<WPARAM>{kOpen}), bench.commands());
}

TEST_F(NotifyInput, ChoicesGoNowhereWhenTheSinkHasGone)
{
    TestRecord record = TestRecord::withSoftKeys(bench.frame);
    ASSERT_EQ(S_OK, bench.add(record));
    bench.ui->stop();  // its thread ends, its windows with it
    bench.driver.settle();
    ASSERT_FALSE(IsWindow(bench.frame));
    bench.tap(bench.only().softKeys[0].rect);
    EXPECT_FALSE(bench.only().visible);
    EXPECT_TRUE(bench.commands().empty());
}

}  // namespace
}  // namespace bt::test
