// WaylandWindowTests.cpp: the real executable as a native Wayland client of a
// headless compositor: its window comes up showing the device's screen, counts,
// and takes a click.
#include "tests/host/WaylandSession.h"
#include "tests/support/DeviceDriver.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;
using host::Image;

// Runs the real executable in a compositor session and checks it from outside, through captured
// window pixels, its exit code and what it writes to its error file. The expected picture comes
// from a headless device run inside the test process and is compared with the capture pixel by
// pixel. Fixture tests call startBrewtick() first, since it fills in the program and window that
// the capture and click helpers work on. The XWayland test keeps its own session and works in
// window pixels instead of device pixels.
constexpr int kScale = 2;
constexpr int kTitleBarHeight = 26;  // it shows the wall clock: left out of comparisons
// In device pixels, so a click multiplies them by kScale. Row 307 is the middle of the 26-pixel
// key row at the bottom, 294 to 320.
constexpr int kLeftSoftKeyX = 60, kSoftKeyY = 307;
// Right and bottom are exclusive: the label is 226 - 85 = 141 wide and 146 - 116 = 30 high.
constexpr int kTimeLeft = 85, kTimeTop = 116, kTimeRight = 226, kTimeBottom = 146;

class WaylandWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the tests can
        // use m_session without checking it.
        if (const std::string tool = missingWaylandTool(); !tool.empty()) {
            GTEST_SKIP() << tool << " is not installed";
        }
        m_session = std::make_unique<WaylandSession>();
        ASSERT_FALSE(m_session->socket().empty()) << m_session->log();
    }

    // The assertion leaves only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with an unset m_window.
    void startBrewtick()
    {
        // The scale is passed explicitly because shown() and the clicks convert coordinates with
        // the same kScale.
        m_program = m_session->start(
            BREWTICK_PATH, {"BREWTICK_SCALE=" + std::to_string(kScale), "SDL_AUDIODRIVER=dummy"},
            testDataDir() / "brewtick.out", testDataDir() / "brewtick.err");
        const auto window = m_session->findWindow("brewtick");
        ASSERT_TRUE(window) << readTextFile(testDataDir() / "brewtick.err") << m_session->log();
        m_window = *window;
    }
    std::string programErrors() const { return readTextFile(testDataDir() / "brewtick.err"); }

    // The device pixels of an area as the window shows them (each a kScale block).
    std::vector<uint32_t> shown(int left, int top, int right, int bottom)
    {
        const auto image = m_session->capture(m_window);
        std::vector<uint32_t> pixels;
        // A failed capture or an image too small for the area gives an empty vector, which callers
        // must not take for a picture.
        if (!image || image->width < right * kScale || image->height < bottom * kScale) {
            return pixels;
        }
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                // One sample per block, its top left pixel: device pixel (60, 307) is read at
                // (120, 614). The mask drops the top byte, so only the colour is compared.
                pixels.push_back(image->at(x * kScale, y * kScale) & 0xFFFFFF);
            }
        }
        return pixels;
    }
    std::vector<uint32_t> timeLabel() { return shown(kTimeLeft, kTimeTop, kTimeRight, kTimeBottom); }
    // Returns `before` itself when nothing changes within 10 seconds, so callers detect a timeout
    // by comparing the result with what they passed in. Empty captures are passed over, or a
    // failed one would count as a change.
    std::vector<uint32_t> waitForTimeLabelChange(const std::vector<uint32_t>& before)
    {
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(100ms)) {
            if (auto now = timeLabel(); !now.empty() && now != before) {
                return now;
            }
        }
        return before;
    }

    // Declared before m_program, so it is destroyed after it.
    std::unique_ptr<WaylandSession> m_session;
    std::unique_ptr<ChildProcess> m_program;
    // A copy taken at startup: its position and size do not follow later changes.
    WaylandSession::Window m_window;
};

TEST_F(WaylandWindow, ANativeWindowShowsTheDevicesScreenCountsAndTakesAClick)
{
    ASSERT_NO_FATAL_FAILURE(startBrewtick());
    EXPECT_EQ(m_window.shell, "xdg_shell") << "not a native Wayland window";
    // Checked before any pixels are read: at another size, shown() would sample the wrong places
    // or return nothing.
    ASSERT_EQ(m_window.width, 240 * kScale);
    ASSERT_EQ(m_window.height, 320 * kScale);

    // What the headless device shows at start, pixel for pixel.
    DeviceDriver driver;
    ProgramRun headless(driver);
    headless.start();
    std::vector<uint32_t> expected;
    // Row by row, in the order shown() uses, so equal indexes mean the same device pixel: 294 rows
    // of 240.
    for (int y = kTitleBarHeight; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            expected.push_back(driver.pixel(x, y));
        }
    }
    EXPECT_EQ(shown(0, kTitleBarHeight, 240, 320), expected) << "kept as wayland-window.png\n" << programErrors();
    headless.close();

    const auto idle = timeLabel();
    // Without a first picture, any later capture would pass for a change.
    ASSERT_FALSE(idle.empty());
    // The added 1 stays inside the 2x2 block: (121, 615) is still device pixel (60, 307).
    m_session->click(m_window, kLeftSoftKeyX * kScale + 1, kSoftKeyY * kScale + 1);
    const auto started = waitForTimeLabelChange(idle);
    ASSERT_NE(started, idle) << "Start showed no count\n" << programErrors();
    // The first change shows only that the click was taken; a second one shows that the count
    // runs.
    EXPECT_NE(waitForTimeLabelChange(started), started) << "the count did not change";

    m_session->close("brewtick");
    EXPECT_EQ(m_program->waitFor(10s), 0) << programErrors();
    EXPECT_EQ(programErrors().find("cannot be drawn"), std::string::npos) << programErrors();
}

TEST_F(WaylandWindow, ASecondLaunchLeavesOneWindowAndSaysWhatCameOfIt)
{
    ASSERT_NO_FATAL_FAILURE(startBrewtick());
    // The data folder decides the outcome: testDataDir() leads to the copy already running,
    // another folder starts a separate device.
    const auto launch = [&](const std::string& name, const std::filesystem::path& folder) {
        return m_session->start(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy", "BREWTICK_DATA_HOME=" + folder.string()},
                                testDataDir() / (name + ".out"), testDataDir() / (name + ".err"));
    };
    // Polls until exactly `count` windows exist, but returns whatever is there after 10 seconds,
    // so callers still check the size.
    const auto windowOf = [&](int count) {
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(100ms)) {
            if (const auto all = m_session->windows("brewtick"); static_cast<int>(all.size()) == count) {
                return all;
            }
        }
        return m_session->windows("brewtick");
    };
    ASSERT_TRUE(windowOf(1).at(0).focused);

    // In front already: it stays there, and the launch says so.
    auto second = launch("second", testDataDir());
    EXPECT_EQ(second->waitFor(10s), 0) << readTextFile(testDataDir() / "second.err");
    EXPECT_NE(readTextFile(testDataDir() / "second.err").find("its window is now in front"), std::string::npos)
        << readTextFile(testDataDir() / "second.err");

    // Behind another device's window, with no token from a launcher: the
    // compositor keeps the focus where it is, and the window asks for attention.
    auto other = launch("other", testDataDir() / "other");
    ASSERT_EQ(windowOf(2).size(), 2u) << readTextFile(testDataDir() / "other.err");
    auto third = launch("third", testDataDir());
    EXPECT_EQ(third->waitFor(10s), 0) << readTextFile(testDataDir() / "third.err");
    const std::string said = readTextFile(testDataDir() / "third.err");
    // Asked for after the third launch has ended, so a window it left behind would make the count
    // three.
    const auto windows = windowOf(2);
    ASSERT_EQ(windows.size(), 2u) << "the second launch left a window";
    // The windows share a name, so the first copy is recognised by the position it had at startup.
    const auto first = std::ranges::find_if(windows, [&](const auto& w) { return w.x == m_window.x && w.y == m_window.y; });
    ASSERT_NE(first, windows.end());
    // Either outcome is accepted, but the launch's message must agree with the state the
    // compositor reports.
    if (first->focused) {
        EXPECT_NE(said.find("its window is now in front"), std::string::npos) << said;
    } else {
        EXPECT_TRUE(first->urgent) << "neither in front nor asking for attention";
        EXPECT_NE(said.find("now asks for attention"), std::string::npos) << said;
    }

    // One call has to close both windows, as both programs are then expected to exit with 0.
    m_session->close("brewtick");
    EXPECT_EQ(m_program->waitFor(10s), 0) << programErrors();
    EXPECT_EQ(other->waitFor(10s), 0) << readTextFile(testDataDir() / "other.err");
}

// Through XWayland (SDL_VIDEODRIVER=x11 on a Wayland session): at the desktop's
// resolution, 288 dpi on this 1280x1024 output, the window shows what the
// headless device shows at that density, counts after a click, and a second
// launch leaves it the only one.
TEST(ThroughXwayland, TheWindowShowsTheScreenAtTheDesktopsResolutionCountsAndStaysTheOnlyOne)
{
    if (const std::string tool = missingWaylandTool(); !tool.empty()) {
        GTEST_SKIP() << tool << " is not installed";
    }
    WaylandSession session(1, WaylandSession::Xwayland::On);
    ASSERT_FALSE(session.socket().empty()) << session.log();
    const auto errors = [] { return readTextFile(testDataDir() / "brewtick.err"); };
    // No scale is passed, so the size checked below has to come from the desktop's density.
    auto brewtick = session.startOnXwayland(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy"}, testDataDir() / "brewtick.out",
                                            testDataDir() / "brewtick.err");
    const auto window = session.findWindow("brewtick");
    ASSERT_TRUE(window) << errors() << session.log();
    EXPECT_EQ(window->shell, "xwayland");
    // Three times the device's 240x320.
    ASSERT_EQ(window->width, 720);
    ASSERT_EQ(window->height, 960);
    // The picture compared at the end is captured once, without retries, hence the pause first.
    std::this_thread::sleep_for(300ms);
    const auto image = session.capture(*window);
    ASSERT_TRUE(image);
    // Clips the right and bottom edges to the image, so a short capture yields fewer pixels and
    // compares unequal instead of being read out of bounds.
    const auto area = [](const Image& i, int left, int top, int right, int bottom) {
        std::vector<uint32_t> pixels;
        for (int y = top; y < std::min(bottom, i.height); ++y) {
            for (int x = left; x < std::min(right, i.width); ++x) {
                pixels.push_back(i.at(x, y) & 0xFFFFFF);
            }
        }
        return pixels;
    };
    // 288 dpi: the title bar 78 high, the time label at (255, 348) 423 x 90, Start at (180, 921).
    const auto shown = area(*image, 0, 78, 720, 960);
    const auto idle = area(*image, 255, 348, 678, 438);
    session.click(*window, 180, 921);
    // Starting equal to `idle` lets the loop run; a failed capture leaves it so, and the loop
    // tries again.
    auto counting = idle;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         counting == idle && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
        if (const auto now = session.capture(*window)) {
            counting = area(*now, 255, 348, 678, 438);
        }
    }
    EXPECT_NE(counting, idle) << "the click on Start showed no count\n" << errors();

    auto second = session.startOnXwayland(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy"}, testDataDir() / "second.out",
                                          testDataDir() / "second.err");
    EXPECT_EQ(second->waitFor(10s), 0) << readTextFile(testDataDir() / "second.err");
    EXPECT_EQ(session.windows("brewtick").size(), 1u) << "the second launch left a window";
    session.close("brewtick");
    EXPECT_EQ(brewtick->waitFor(10s), 0) << errors();

    // Set after both launches, so neither was started with it, and before the driver is created,
    // so the headless device draws at this density.
    setenv("BREWTICK_DPI", "288", 1);
    DeviceDriver driver;
    ProgramRun headless(driver);
    headless.start();
    std::vector<uint32_t> expected;
    // The driver is now addressed in 288-dpi pixels, not 240x320 ones; 78 is the 26-pixel title
    // bar times three.
    for (int y = 78; y < 960; ++y) {
        for (int x = 0; x < 720; ++x) {
            expected.push_back(driver.pixel(x, y));
        }
    }
    headless.close();
    EXPECT_EQ(shown, expected) << "the window is not the 288-dpi screen";
}

}  // namespace
}  // namespace bt::test
