// DesktopScaleTests.cpp: the window at the desktop's own resolution. With no
// screen asked for, the device takes the size the window is shown at: on a
// 1280x1024 X11 desktop with a panel the window, frame and all, fits the work
// area, and shows the 192-dpi screen one device pixel per window pixel; on a
// Wayland output of scale 2 the window is the usual size in the output's units
// and its buffer shows the 192-dpi screen pixel for pixel. Both are compared
// with the headless device at that density.
#include "tests/host/ChildProcess.h"
#include "tests/host/VirtualDisplay.h"
#include "tests/host/WaylandSession.h"
#include "tests/host/WindowSession.h"
#include "tests/support/DeviceDriver.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;
using host::Image;

// The 192-dpi screen: 480 x 640, its title bar (which shows the wall clock) 52 high.
constexpr int kWidth = 480, kHeight = 640, kTitleBarHeight = 52;
constexpr int kLeftSoftKeyX = 120, kSoftKeyY = 614;
constexpr int kTimeLeft = 170, kTimeTop = 232, kTimeRight = 452, kTimeBottom = 292;

struct Size {
    int width, height;
};

// The headless device's screens at 192 dpi below the title bar: as the program
// starts, then resized to each of `sizes` in turn.
std::vector<std::vector<uint32_t>> headlessScreens(const std::vector<Size>& sizes = {})
{
    setenv("BREWTICK_PROFILE", "vga", 1);
    DeviceDriver driver;
    ProgramRun program(driver);
    program.start();
    std::vector<std::vector<uint32_t>> screens;
    for (std::size_t i = 0; i <= sizes.size(); ++i) {
        Size size{kWidth, kHeight};
        if (i > 0) {
            size = sizes[i - 1];
            driver.device().resizeScreen(size.width, size.height);
            driver.settle();
        }
        std::vector<uint32_t> pixels;
        for (int y = kTitleBarHeight; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                pixels.push_back(driver.pixel(x, y));
            }
        }
        screens.push_back(std::move(pixels));
    }
    program.close();
    return screens;
}
std::vector<uint32_t> headlessScreen()
{
    return headlessScreens().front();
}

std::vector<uint32_t> belowTitleBar(const Image& image, Size size = {kWidth, kHeight})
{
    std::vector<uint32_t> pixels;
    for (int y = kTitleBarHeight; y < std::min(size.height, image.height); ++y) {
        for (int x = 0; x < std::min(size.width, image.width); ++x) {
            pixels.push_back(image.at(x, y) & 0xFFFFFF);
        }
    }
    return pixels;
}

// Integers in a command's output, in order.
std::vector<long> numbersIn(const std::string& text)
{
    std::vector<long> numbers;
    std::string digits;
    for (const char c : text + " ") {
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (!digits.empty()) {
            numbers.push_back(std::stol(digits));
            digits.clear();
        }
    }
    return numbers;
}

TEST(DesktopScale, OnAnX11DesktopWithAPanelTheWholeWindowFitsAndShowsThe192DpiScreen)
{
    if (const std::string tool = missingWindowTool({"xwininfo"}); !tool.empty()) {
        GTEST_SKIP() << tool << " is not installed";
    }
    VirtualDisplay display({"-screen", "0", "1280x1024x24"});
    ASSERT_FALSE(display.name().empty());
    // A 30-pixel panel along the bottom, as openbox's margin: the work area ends above it.
    const auto config = testDataDir() / "openbox-panel.xml";
    {
        std::ifstream in(OPENBOX_CONFIG);
        std::stringstream text;
        text << in.rdbuf();
        std::string rc = text.str();
        rc.replace(rc.rfind("</openbox_config>"), std::string::npos,
                   "<margins><top>0</top><bottom>30</bottom><left>0</left><right>0</right></margins></openbox_config>\n");
        std::ofstream(config) << rc;
    }
    const std::string env = "DISPLAY=" + display.name();
    ChildProcess windowManager({"openbox", "--sm-disable", "--config-file", config.string()},
                               {env, "XDG_CONFIG_HOME=" + testDataDir().string()}, {}, "",
                               (testDataDir() / "openbox.log").string());
    const auto x = [&](const std::string& command, int* code = nullptr) {
        return runCommand(env + " timeout 10 " + command + " 2>&1", code);
    };
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         x("xprop -root _NET_WORKAREA").find("994") == std::string::npos && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(50ms)) {
    }
    ASSERT_NE(x("xprop -root _NET_WORKAREA").find("0, 0, 1280, 994"), std::string::npos)
        << x("xprop -root _NET_WORKAREA");

    const auto shot = testDataDir() / "f12.png";
    ChildProcess brewtick({BREWTICK_PATH},
                          {env, "SDL_AUDIODRIVER=dummy", "BREWTICK_SCREENSHOT=" + shot.string(), programTsanOptions()},
                          {"WAYLAND_DISPLAY", "BREWTICK_SCALE", "BREWTICK_PROFILE", "DBUS_SESSION_BUS_ADDRESS"}, "",
                          (testDataDir() / "brewtick.err").string());
    int code = 0;
    const std::string found = x("xdotool search --sync --onlyvisible --name '^Brewtick$'", &code);
    ASSERT_EQ(code, 0) << readTextFile(testDataDir() / "brewtick.err");
    const std::string window = found.substr(0, found.find('\n'));
    std::this_thread::sleep_for(300ms);  // the window manager's frame and placement settle

    // xwininfo: absolute X, Y, relative X, Y, width, height (the client area).
    const auto info = numbersIn(x("xwininfo -id " + window + " | grep -E 'Absolute|Width|Height'"));
    const auto frame = numbersIn(x("xprop -id " + window + " _NET_FRAME_EXTENTS"));  // left, right, top, bottom
    ASSERT_EQ(info.size(), 4u);
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(info[2], kWidth);
    EXPECT_EQ(info[3], kHeight);
    EXPECT_GE(info[0] - frame[0], 0);
    EXPECT_GE(info[1] - frame[2], 0) << "the title bar is above the work area";
    EXPECT_LE(info[0] + info[2] + frame[1], 1280);
    EXPECT_LE(info[1] + info[3] + frame[3], 1024 - 30) << "the window ends under the panel";

    const auto picture = testDataDir() / "window.png";
    x("import -window " + window + " PNG24:" + picture.string());
    const auto image = host::readPngFile(picture.string());
    ASSERT_TRUE(image);
    const auto shown = belowTitleBar(*image);

    // F12: the device's screen at its own resolution, as the window shows it.
    x("xdotool key --window " + window + " F12");
    for (const auto deadline = std::chrono::steady_clock::now() + 5s;
         !std::filesystem::exists(shot) && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(50ms);
    }
    const auto screenshot = host::readPngFile(shot.string());
    ASSERT_TRUE(screenshot) << readTextFile(testDataDir() / "brewtick.err");
    EXPECT_EQ(screenshot->width, kWidth);
    EXPECT_EQ(screenshot->height, kHeight);
    EXPECT_EQ(belowTitleBar(*screenshot), shown);

    // A click lands on the device pixel under it: Start shows the count in the time label.
    const auto timeLabel = [&](const Image& i) {
        std::vector<uint32_t> pixels;
        for (int y = kTimeTop; y < kTimeBottom; ++y) {
            for (int x = kTimeLeft; x < kTimeRight; ++x) {
                pixels.push_back(i.at(x, y) & 0xFFFFFF);
            }
        }
        return pixels;
    };
    const auto idle = timeLabel(*image);
    x("xdotool mousemove --window " + window + " " + std::to_string(kLeftSoftKeyX) + " " + std::to_string(kSoftKeyY) +
      " click 1");
    auto counting = idle;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         counting == idle && std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
        x("import -window " + window + " PNG24:" + picture.string());
        if (const auto now = host::readPngFile(picture.string()); now && now->width == kWidth) {
            counting = timeLabel(*now);
        }
    }
    EXPECT_NE(counting, idle) << "the click on Start showed no count";
    x("wmctrl -i -c " + window);
    EXPECT_EQ(brewtick.waitFor(10s), 0) << readTextFile(testDataDir() / "brewtick.err");

    EXPECT_EQ(shown, headlessScreen()) << "the window is not the 192-dpi screen (kept as window.png)";
}

// A scale too large for the desktop: the window, frame and all, still fits the
// work area, at the largest scale that fits, and the program says so.
TEST(DesktopScale, AWindowScaleTooLargeForTheDesktopStillFitsTheWorkArea)
{
    if (const std::string tool = missingWindowTool({"xwininfo"}); !tool.empty()) {
        GTEST_SKIP() << tool << " is not installed";
    }
    WindowSession session(4);  // 960 x 1280 asked for, on 1024 x 768
    ASSERT_FALSE(session.display().empty()) << WindowSession::serverLog();
    const auto shot = testDataDir() / "f12.png";
    auto brewtick = session.start(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy", "BREWTICK_SCREENSHOT=" + shot.string()},
                                  {"DBUS_SESSION_BUS_ADDRESS"}, testDataDir() / "brewtick.out",
                                  testDataDir() / "brewtick.err");
    const std::string window = session.findWindow("Brewtick");
    ASSERT_FALSE(window.empty()) << readTextFile(testDataDir() / "brewtick.err");
    std::this_thread::sleep_for(300ms);
    const auto info = numbersIn(session.run("xwininfo -id " + window + " | grep -E 'Absolute|Width|Height'"));
    const auto frame = numbersIn(session.run("xprop -id " + window + " _NET_FRAME_EXTENTS"));
    ASSERT_EQ(info.size(), 4u);
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_GE(info[0] - frame[0], 0);
    EXPECT_GE(info[1] - frame[2], 0) << "the title bar is off the screen";
    EXPECT_LE(info[0] + info[2] + frame[1], 1024);
    EXPECT_LE(info[1] + info[3] + frame[3], 768) << "the window ends below the screen";
    // The whole screen, at scale 2.
    session.run("xdotool key --window " + window + " F12");
    for (const auto deadline = std::chrono::steady_clock::now() + 5s;
         !std::filesystem::exists(shot) && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(50ms);
    }
    const auto screenshot = host::readPngFile(shot.string());
    ASSERT_TRUE(screenshot) << readTextFile(testDataDir() / "brewtick.err");
    EXPECT_EQ(screenshot->width, 240);
    EXPECT_EQ(screenshot->height, 320);
    EXPECT_EQ(info[2], 480);
    EXPECT_EQ(info[3], 640);
    session.close(window);
    EXPECT_EQ(brewtick->waitFor(10s), 0) << readTextFile(testDataDir() / "brewtick.err");
    EXPECT_NE(readTextFile(testDataDir() / "brewtick.err").find("BREWTICK_SCALE=4 does not fit"), std::string::npos)
        << readTextFile(testDataDir() / "brewtick.err");
}

// Maximised, then resized by the window manager: the screen takes each size at
// 192 dpi and shows what the headless device shows at that size.
TEST(DesktopScale, AMaximisedAndAResizedX11WindowReLaysOutAsTheDeviceAtThatSize)
{
    if (const std::string tool = missingWindowTool({"xwininfo"}); !tool.empty()) {
        GTEST_SKIP() << tool << " is not installed";
    }
    WindowSession session(0);
    ASSERT_FALSE(session.display().empty()) << WindowSession::serverLog();
    auto brewtick = session.start(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy"}, {"DBUS_SESSION_BUS_ADDRESS"},
                                  testDataDir() / "brewtick.out", testDataDir() / "brewtick.err");
    const std::string window = session.findWindow("Brewtick");
    ASSERT_FALSE(window.empty()) << readTextFile(testDataDir() / "brewtick.err");
    const auto clientSize = [&] {
        const auto info = numbersIn(session.run("xwininfo -id " + window + " | grep -E 'Width|Height'"));
        return info.size() == 2 ? Size{static_cast<int>(info[0]), static_cast<int>(info[1])} : Size{0, 0};
    };
    // Waits for the window to take another size than `before`, and for the screen to follow.
    const auto resized = [&](Size before) {
        Size now = clientSize();
        for (const auto deadline = std::chrono::steady_clock::now() + 10s;
             now.width == before.width && now.height == before.height && std::chrono::steady_clock::now() < deadline;
             now = clientSize()) {
            std::this_thread::sleep_for(50ms);
        }
        std::this_thread::sleep_for(500ms);
        return now;
    };
    ASSERT_EQ(clientSize().width, kWidth);

    session.run("wmctrl -i -r " + window + " -b add,maximized_vert,maximized_horz");
    const Size maximised = resized({kWidth, kHeight});
    ASSERT_GT(maximised.width, kWidth) << "the window manager could not maximise the window";
    const auto whenMaximised = session.capture(window);
    session.run("wmctrl -i -r " + window + " -b remove,maximized_vert,maximized_horz");
    resized(maximised);
    session.run("xdotool windowsize --sync " + window + " 600 520");
    const Size dragged = resized({kWidth, kHeight});
    ASSERT_EQ(dragged.width, 600);
    const auto whenDragged = session.capture(window);
    session.close(window);
    EXPECT_EQ(brewtick->waitFor(10s), 0) << readTextFile(testDataDir() / "brewtick.err");

    ASSERT_TRUE(whenMaximised && whenDragged);
    const auto expected = headlessScreens({maximised, dragged});
    EXPECT_EQ(belowTitleBar(*whenMaximised, maximised), expected[1]) << "maximised " << maximised.width << "x"
                                                                     << maximised.height;
    EXPECT_EQ(belowTitleBar(*whenDragged, dragged), expected[2]) << "resized to 600x520";
}

TEST(DesktopScale, OnAWaylandOutputOfScaleTwoTheBufferIsThe192DpiScreenPixelForPixel)
{
    if (const std::string tool = missingWaylandTool(); !tool.empty()) {
        GTEST_SKIP() << tool << " is not installed";
    }
    WaylandSession session(2);
    ASSERT_FALSE(session.socket().empty()) << session.log();
    auto brewtick = session.start(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy"}, testDataDir() / "brewtick.out",
                                  testDataDir() / "brewtick.err");
    const auto window = session.findWindow("brewtick");
    ASSERT_TRUE(window) << readTextFile(testDataDir() / "brewtick.err");
    EXPECT_EQ(window->width, kWidth / 2) << "not the usual size in the output's units";
    EXPECT_EQ(window->height, kHeight / 2);
    std::this_thread::sleep_for(300ms);
    const auto image = session.capture(*window);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, kWidth);
    const auto shown = belowTitleBar(*image);

    // Tiled: the compositor gives the window the output, and the screen takes it at 192 dpi.
    session.command("'[app_id=\"brewtick\"] floating disable'");
    std::optional<WaylandSession::Window> tiled;
    for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(50ms)) {
        if (const auto all = session.windows("brewtick"); !all.empty() && all[0].width > kWidth / 2) {
            tiled = all[0];
            break;
        }
    }
    ASSERT_TRUE(tiled) << "the compositor did not resize the window";
    std::this_thread::sleep_for(500ms);
    const auto whenTiled = session.capture(*tiled);
    session.close("brewtick");
    EXPECT_EQ(brewtick->waitFor(10s), 0) << readTextFile(testDataDir() / "brewtick.err");
    ASSERT_TRUE(whenTiled);
    const Size size{tiled->width * 2, tiled->height * 2};
    EXPECT_EQ(whenTiled->width, size.width);
    const auto expected = headlessScreens({size});
    EXPECT_EQ(shown, expected[0]) << "the buffer is not the 192-dpi screen";
    EXPECT_EQ(belowTitleBar(*whenTiled, size), expected[1]) << "tiled " << size.width << "x" << size.height;
}

}  // namespace
}  // namespace bt::test
