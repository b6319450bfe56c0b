// LayoutTests.cpp: the work area between the bars and where top-level windows
// go, at two densities and after the screen turns; the title bar's title,
// OK button and clock.
#include "tests/shell/ShellFixture.h"

#include "platform/host/Settings.h"
#include "platform/shell/Shell.h"
#include "platform/shell/ShellClock.h"
#include "platform/shell/ScreenLayout.h"

#include <atomic>

#include <gtest/gtest.h>

namespace bt::test {
namespace {

// Checks the shell's geometry and bar painting by comparing window rectangles, screen pixels and
// recorded messages with values computed from the density. The parameterised tests create windows
// on the fixture's user-interface thread, then rotate the device, inject taps or advance the clock
// from the test thread, and read the screen back. Pixel checks are mostly before-and-after
// comparisons, so they rely on nothing else changing in the compared area. The last test needs no
// device and feeds the clock arithmetic directly.
constexpr uint32_t kBarBlue = 0x002468;

// The parameter is the dpi. The rectangle helpers read width() and height() at each call, so after
// a rotation they describe the new orientation without being reset.
class ShellLayout : public ShellTest, public ::testing::TestWithParam<int> {
protected:
    ShellLayout() : ShellTest(GetParam()) {}

    RECT rectOf(HWND hwnd) const
    {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return r;
    }
    RECT workArea() const { return RECT{0, scale(26), width(), height() - scale(26)}; }
    RECT titleRect() const { return RECT{0, 0, width(), scale(26)}; }
    RECT clockRect() const { return RECT{width() - scale(44), 0, width(), scale(26)}; }
    // Centre of the OK button, counted from the right edge: at 96 dpi on a 240 pixel wide screen
    // that is 240 - 63 = 177, 13.
    POINT okButton() const { return {width() - scale(6 + 38 + 6 + 13), scale(13)}; }
};

std::string str(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

TEST_P(ShellLayout, ProgramWindowsFillTheWorkAreaOthersKeepTheirPlace)
{
    const HWND frame = createProgramWindow("frame", u"Brewtick");
    const HWND plain = ui.call([&] { return rec.create("plain", WS_VISIBLE, {5, 5, 50, 50}); });
    // A popup without a caption keeps its rectangle; the next window has a caption but keeps its
    // own because of WS_EX_TOOLWINDOW.
    const HWND dropDown = ui.call([&] { return rec.create("drop", WS_POPUP | WS_BORDER, {5, 60, 90, 120}); });
    const HWND tool = ui.call([&] { return rec.create("tool", WS_POPUP | WS_CAPTION, {1, 2, 3, 4}, nullptr, 0, WS_EX_TOOLWINDOW); });
    RECT spi{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &spi, 0);
    EXPECT_EQ(str(workArea()), str(spi));
    EXPECT_EQ(str(workArea()), str(rectOf(frame)));
    EXPECT_EQ(str(workArea()), str(rectOf(plain)));
    EXPECT_EQ("5,60-90,120", str(rectOf(dropDown)));
    EXPECT_EQ("1,2-3,4", str(rectOf(tool)));
    // A literal check so that a mistake in workArea() can't hide behind itself: 320 - 26 = 294.
    if (GetParam() == 96) {
        EXPECT_EQ("0,26-240,294", str(spi));
    }
    // The bars are drawn around it.
    EXPECT_EQ(kBarBlue, driver.pixel(1, 1));
    EXPECT_EQ(kBarBlue, driver.pixel(1, height() - 2));
    EXPECT_NE(kBarBlue, driver.pixel(width() / 2, height() / 2));

    // Atomic because the listener writes these on the shell's thread while the test thread reads
    // them.
    std::atomic<int> relaidOut{0};
    std::atomic<bool> onShellThread{false};
    shell::addLayoutListener([&] {
        onShellThread = shell::onShellThread();
        relaidOut.store(shell::currentLayout().workArea.right);
    });
    // The 96 dpi screen becomes 320 by 240, so the expected work area turns into 0,26-320,214.
    driver.device().rotate();
    driver.settle();
    EXPECT_GT(width(), height());
    // relaidOut starts at 0, so equality also proves that the listener ran, and that it already
    // saw the new layout.
    EXPECT_EQ(width(), relaidOut.load());
    EXPECT_TRUE(onShellThread.load());
    SystemParametersInfo(SPI_GETWORKAREA, 0, &spi, 0);
    EXPECT_EQ(str(workArea()), str(spi));
    EXPECT_EQ(str(workArea()), str(rectOf(frame)));
    EXPECT_EQ(str(workArea()), str(rectOf(plain)));
    EXPECT_EQ("5,60-90,120", str(rectOf(dropDown)));
    // At 96 dpi this column is 318, beyond the old width of 240, so it is blue only if the bars
    // were redrawn to the new width.
    EXPECT_EQ(kBarBlue, driver.pixel(width() - 2, 1));
    EXPECT_EQ(kBarBlue, driver.pixel(width() - 2, height() - 2));
    screenshot("landscape-" + std::to_string(GetParam()) + "dpi");
}

TEST_P(ShellLayout, TitleFollowsTheActiveWindowAndItsText)
{
    const HWND frame = createProgramWindow("frame", u"Brewtick");
    // The rectangle includes the clock; these comparisons hold because the test never advances the
    // manual clock.
    const std::vector<uint32_t> brewtick = pixels(titleRect());
    ui.run([&] { SetWindowText(frame, u"Presets"); });
    const std::vector<uint32_t> presets = pixels(titleRect());
    EXPECT_NE(brewtick, presets);
    ui.run([&] { SetWindowText(frame, u"Brewtick"); });
    EXPECT_EQ(brewtick, pixels(titleRect()));

    const HWND dialog = createProgramWindow("dialog", u"Presets");
    // Another window with the same text must give identical pixels: the bar depends on the title,
    // not on which window owns it.
    EXPECT_EQ(presets, pixels(titleRect()));
    // Created without WS_VISIBLE, so it never comes to the front and its new text must not reach
    // the bar.
    const HWND hidden = ui.call([&] { return rec.create("hidden", WS_POPUP | WS_CAPTION, {0, 0, 9, 9}); });
    ui.run([&] { SetWindowText(hidden, u"Not in front"); });
    EXPECT_EQ(presets, pixels(titleRect()));
    ui.run([&] { DestroyWindow(dialog); });
    EXPECT_EQ(brewtick, pixels(titleRect()));
}

TEST_P(ShellLayout, ClockMovesOnTheMinuteOfTheKernelClock)
{
    createProgramWindow("frame", u"Brewtick");
    const std::vector<uint32_t> nineFiftyNine = pixels(clockRect());
    // The fixture starts the clock at 09:59, so 59,999 ms is the last instant of that minute and
    // one more shows 10:00.
    driver.advance(59'999);
    EXPECT_EQ(nineFiftyNine, pixels(clockRect()));
    driver.advance(1);
    const std::vector<uint32_t> ten = pixels(clockRect());
    EXPECT_NE(nineFiftyNine, ten);
    driver.advance(60'000 * 60 * 24);  // a day later, the same minute
    EXPECT_EQ(ten, pixels(clockRect()));
    // Only the clock changed: the title is where it was.
    const RECT title{0, 0, width() / 2, scale(26)};
    driver.advance(60'000);
    EXPECT_NE(ten, pixels(clockRect()));
    // The baseline is taken at 10:01 and compared at 10:02, so a clock repaint lies between the
    // two.
    const std::vector<uint32_t> titleNow = pixels(title);
    driver.advance(60'000);
    EXPECT_EQ(titleNow, pixels(title));
}

TEST_P(ShellLayout, OkButtonOnlyForWindowsThatAskAndItSendsIdok)
{
    const HWND plain = createProgramWindow("plain", u"Brewtick");
    const std::vector<uint32_t> withoutOk = pixels(titleRect());
    // Taps the button's place while no button is shown; the command list below would reveal a
    // stray message.
    driver.tap(okButton().x, okButton().y);
    const HWND dialog = createProgramWindow("dialog", u"Brewtick", WS_EX_CAPTIONOKBTN);
    const std::vector<uint32_t> withOk = pixels(titleRect());
    EXPECT_NE(withoutOk, withOk);
    screenshot("titlebar-ok-" + std::to_string(GetParam()) + "dpi");
    driver.tap(okButton().x, okButton().y);
    // A press that leaves the button before the lift sends nothing.
    driver.press(okButton().x, okButton().y);
    driver.drag(scale(10), scale(13));
    driver.release(scale(10), scale(13));
    std::vector<std::string> commands;
    // Scans the messages of all recorded windows. Of the three gestures only the complete tap on
    // the dialog's button may count, giving one entry with IDOK, which is 1.
    for (const Recorded& e : rec.entries()) {
        if (e.msg == WM_COMMAND) {
            commands.push_back(e.window + " " + std::to_string(LOWORD(e.wParam)));
        }
    }
    EXPECT_EQ(std::vector<std::string>{"dialog 1"}, commands);
    ui.run([&] { DestroyWindow(dialog); });
    EXPECT_EQ(withoutOk, pixels(titleRect()));
    (void)plain;
}

// Normal and doubled density: screens of 240 by 320 and 480 by 640.
INSTANTIATE_TEST_SUITE_P(Densities, ShellLayout, ::testing::Values(96, 192));

TEST(ShellClock, ReadsHoursAndMinutesAndWrapsAtMidnight)
{
    struct Case {
        const char* start;
        uint64_t after;
        const char16_t* shows;
        uint32_t toNext;
    };
    // On an exact minute the wait is a full 60,000 ms, never 0. 90 seconds after 23:59 it is
    // 00:00:30, leaving 30,000.
    const Case cases[] = {
        {"09:59", 0, u"09:59", 60'000},
        {"09:59", 59'999, u"09:59", 1},
        {"09:59", 60'000, u"10:00", 60'000},
        {"23:59", 90'000, u"00:00", 30'000},
        {"00:00", 24 * 3'600'000ull + 61'000, u"00:01", 59'000},
    };
    for (const Case& c : cases) {
        // The start as the BREWTICK_CLOCK setting gives it.
        const host::Settings setting(
            [&](const std::string& name) {
                return name == "BREWTICK_CLOCK" ? std::optional<std::string>(c.start) : std::nullopt;
            },
            [](const std::string& line) { ADD_FAILURE() << line; });
        const std::optional<uint64_t> start = setting.clockStartOfDayMs();
        ASSERT_TRUE(start) << c.start;
        // The start time belongs to kernel time 1000, not 0. Ignoring that base would add a second
        // and turn the 59,999 case into 10:00 too early.
        const shell::ShellClock clock(*start, 1000);
        EXPECT_EQ(std::u16string(c.shows), clock.text(1000 + c.after)) << c.start << " +" << c.after;
        EXPECT_EQ(c.toNext, clock.msToNextMinute(1000 + c.after)) << c.start << " +" << c.after;
    }
}

}  // namespace
}  // namespace bt::test
