// NotifyScreenTests.cpp: the bubble as it lands on the screen in both forms at
// 96 and 192 dpi — title band, link, button, soft-key strip, title-bar icon and
// the title it makes room for — and the screen after it has gone. Each case also writes a screenshot.
#include "tests/notify/NotifyFixture.h"

#include "platform/shell/ScreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace bt::test {
namespace {

constexpr uint32_t kTitleBand = 0xD6E3F7;
constexpr uint32_t kLinkBlue = 0x0000FF;
constexpr uint32_t kStrip = 0x002468;  // the shell's bar colour
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kIconRed = 0xC80000;

class NotifyScreen : public testing::TestWithParam<int> {
protected:
    NotifyScreen() : bench(GetParam()) {}

    int count(const RECT& r, uint32_t color) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                n += bench.driver.pixel(x, y) == color ? 1 : 0;
            }
        }
        return n;
    }

    void screenshot(const std::string& name) const
    {
        std::filesystem::create_directories(NOTIFY_SCREENSHOT_DIR);
        bench.driver.screenshot(std::string(NOTIFY_SCREENSHOT_DIR) + "/" + name + "-" +
                                std::to_string(GetParam()) + "dpi.png");
    }

    void expectIcon(const shell::notify::ShownBubble& b) const
    {
        ASSERT_FALSE(IsRectEmpty(&b.iconRect));
        EXPECT_EQ(b.iconRect.bottom - b.iconRect.top, bench.scale(16));
        EXPECT_NE(kIconRed, bench.driver.pixel(b.iconRect.left, b.iconRect.top));  // transparent corner
        EXPECT_EQ(kIconRed, bench.driver.pixel(b.iconRect.right - 1, b.iconRect.bottom - 1));
    }

    BubbleBench bench;
};

TEST_P(NotifyScreen, WithChoicesInTheBody)
{
    TestRecord record = TestRecord::withChoices(bench.frame);
    record.data.hicon = makeIcon(bench.scale(16), RGB(200, 0, 0));
    ASSERT_EQ(S_OK, bench.add(record));
    screenshot("bubble-56");
    const shell::notify::ShownBubble b = bench.only();
    EXPECT_EQ(kTitleBand, bench.driver.pixel(b.bubbleRect.left + 2, b.bubbleRect.top + 2));
    EXPECT_GT(count(b.choices[0].rect, kLinkBlue), 0);
    const RECT& button = b.choices[1].rect;
    EXPECT_EQ(0u, bench.driver.pixel(button.left, (button.top + button.bottom) / 2));  // its frame
    EXPECT_GT(count(button, 0), 2 * (button.right - button.left));  // frame and label
    expectIcon(b);

    ASSERT_EQ(S_OK, bench.remove(2));
    EXPECT_EQ(0, count(b.bubbleRect, kTitleBand));
    EXPECT_EQ(0, count(b.iconRect, kIconRed));
}

TEST_P(NotifyScreen, WithSoftKeysInTheMenuBar)
{
    TestRecord record = TestRecord::withSoftKeys(bench.frame);
    record.data.hicon = makeIcon(bench.scale(16), RGB(200, 0, 0));
    ASSERT_EQ(S_OK, bench.add(record));
    screenshot("bubble-88");
    const shell::notify::ShownBubble b = bench.only();
    EXPECT_EQ(kTitleBand, bench.driver.pixel(b.bubbleRect.left + 2, b.bubbleRect.top + 2));
    for (const auto& key : b.softKeys) {
        EXPECT_EQ(kStrip, bench.driver.pixel(key.rect.left + 1, key.rect.top + 1));
        EXPECT_GT(count(key.rect, kWhite), 10);  // its label
    }
    expectIcon(b);

    bench.driver.press((b.softKeys[1].rect.left + b.softKeys[1].rect.right) / 2, b.softKeys[1].rect.top + 2);
    EXPECT_EQ(kWhite, bench.driver.pixel(b.softKeys[1].rect.left + 2, b.softKeys[1].rect.top + 2));  // inverted
    bench.driver.release((b.softKeys[1].rect.left + b.softKeys[1].rect.right) / 2, b.softKeys[1].rect.top + 2);
    EXPECT_EQ(0, count(b.bubbleRect, kTitleBand));
    EXPECT_EQ(0, count(b.softKeys[0].rect, kWhite));  // the program has no bar: the shell's empty one
    expectIcon(bench.only());  // hidden, still there
}

TEST_P(NotifyScreen, TurningTheScreenMovesTheBubbleItsKeysAndItsIcon)
{
    TestRecord record = TestRecord::withSoftKeys(bench.frame);
    record.data.hicon = makeIcon(bench.scale(16), RGB(200, 0, 0));
    ASSERT_EQ(S_OK, bench.add(record));
    const shell::notify::ShownBubble before = bench.only();
    bench.driver.device().rotate();
    bench.driver.settle();
    screenshot("bubble-88-landscape");

    const int width = bench.driver.device().profile().currentWidth();
    const int height = bench.driver.device().profile().currentHeight();
    ASSERT_GT(width, height);
    const shell::notify::ShownBubble b = bench.only();
    ASSERT_TRUE(b.visible);
    EXPECT_GT(b.bubbleRect.right - b.bubbleRect.left, before.bubbleRect.right - before.bubbleRect.left);
    EXPECT_LE(b.bubbleRect.right, width);
    EXPECT_LE(b.bubbleRect.bottom, height);
    EXPECT_EQ(kTitleBand, bench.driver.pixel(b.bubbleRect.left + 2, b.bubbleRect.top + 2));
    EXPECT_EQ(kTitleBand, bench.driver.pixel(b.bubbleRect.right - 3, b.bubbleRect.top + 2));
    for (const auto& key : b.softKeys) {
        EXPECT_EQ(height, key.rect.bottom);  // on the menu bar's new place
        EXPECT_EQ(kStrip, bench.driver.pixel(key.rect.left + 1, key.rect.top + 1));
        EXPECT_GT(count(key.rect, kWhite), 10);
    }
    EXPECT_EQ(width / 2, b.softKeys[1].rect.left);
    expectIcon(b);
}

// The title bar makes room for a notification's icon: the whole title still shows,
// after the icon, and goes back to its place when the notification goes.
TEST_P(NotifyScreen, TheTitleBarIconLeavesTheTitleWhole)
{
    SetWindowText(bench.frame, u"Brewtick");
    bench.driver.settle();
    const RECT bar = shell::currentLayout().titleBar;
    // The title's text pixels, left half of the bar (the OK button and the clock are
    // at the right), outside `except`; and the leftmost column that has one.
    auto titleText = [&](const RECT& except, int* leftmost) {
        int n = 0;
        *leftmost = bar.right;
        for (int y = bar.top; y < bar.bottom; ++y) {
            for (int x = bar.left; x < (bar.left + bar.right) / 2; ++x) {
                const POINT pt{x, y};
                if (bench.driver.pixel(x, y) == kWhite && !PtInRect(&except, pt)) {
                    ++n;
                    *leftmost = std::min(*leftmost, x);
                }
            }
        }
        return n;
    };
    int leftBefore = 0;
    const int textBefore = titleText(RECT{}, &leftBefore);
    ASSERT_GT(textBefore, 0) << "no title in the title bar";

    TestRecord record = TestRecord::withSoftKeys(bench.frame);
    record.data.hicon = makeIcon(bench.scale(16), RGB(200, 0, 0));
    ASSERT_EQ(S_OK, bench.add(record));
    screenshot("title-with-icon");
    const RECT icon = bench.only().iconRect;
    expectIcon(bench.only());
    int leftWith = 0;
    EXPECT_EQ(textBefore, titleText(icon, &leftWith)) << "the icon covers part of the title";
    EXPECT_GE(leftWith, icon.right + bench.scale(2)) << "the title starts under or against the icon";

    ASSERT_EQ(S_OK, bench.remove(2));
    int leftAfter = 0;
    EXPECT_EQ(textBefore, titleText(RECT{}, &leftAfter));
    EXPECT_EQ(leftBefore, leftAfter);
}

INSTANTIATE_TEST_SUITE_P(Dpi, NotifyScreen, testing::Values(96, 192));

}  // namespace
}  // namespace bt::test
