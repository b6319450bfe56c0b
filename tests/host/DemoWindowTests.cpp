// DemoWindowTests.cpp: the SDL host in a real window. device_demo runs on a
// private desktop; xdotool taps it and ImageMagick reads the window back.
#include "tests/host/WindowFixture.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;
using host::Image;

class HostDemoWindow : public WindowTest {
protected:
    HostDemoWindow() : WindowTest("demo") {}

    // Waits until the window shows colour at the device pixel (x, y).
    bool windowShows(int x, int y, uint32_t colour, uint32_t* seen)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const auto image = capture(); image && image->width > x * kScale && image->height > y * kScale) {
                *seen = image->at(x * kScale, y * kScale);
                if (*seen == colour) {
                    return true;
                }
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    void startDemo()
    {
        startWindow(DEVICE_DEMO_PATH, {"BREWTICK_SCREENSHOT=" + (testDataDir() / "shot.png").string()}, {});
    }

    // Waits until the demo's input log holds expected; returns the log.
    std::string logContains(const std::string& expected)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        std::string log = readTextFile(m_stdoutPath);
        while (log.find(expected) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
            log = readTextFile(m_stdoutPath);
        }
        return log;
    }
};

TEST_F(HostDemoWindow, TapShowsADotAndTheWindowMatchesTheFramebuffer)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    uint32_t seen = 0;
    // The pattern's third bar is cyan; the window shows it scaled.
    ASSERT_TRUE(windowShows(80, 100, 0x00FFFF, &seen)) << std::hex << seen;
    const auto before = capture();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->width, 240 * kScale);
    EXPECT_EQ(before->height, 320 * kScale);

    click(50, 75);
    EXPECT_TRUE(windowShows(50, 75, 0x000000, &seen)) << "no dot where tapped; saw " << std::hex << seen;
    EXPECT_TRUE(windowShows(80, 100, 0x00FFFF, &seen)) << "the pattern away from the tap changed";

    // F12 writes the framebuffer; every device pixel must be a scale x scale block in the window.
    std::filesystem::remove(testDataDir() / "shot.png");
    m_display->run("xdotool key F12");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(testDataDir() / "shot.png") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    const auto shot = host::readPngFile((testDataDir() / "shot.png").string());
    const auto window = capture();
    ASSERT_TRUE(shot) << readTextFile(m_stderrPath);
    ASSERT_TRUE(window);
    ASSERT_EQ(window->width, shot->width * kScale);
    ASSERT_EQ(window->height, shot->height * kScale);
    EXPECT_EQ(shot->at(50, 75), 0x000000u);
    int mismatches = 0;
    for (int y = 0; y < window->height; ++y) {
        for (int x = 0; x < window->width; ++x) {
            mismatches += window->at(x, y) != shot->at(x / kScale, y / kScale);
        }
    }
    EXPECT_EQ(mismatches, 0);

    m_display->run("xdotool key Escape");
    EXPECT_EQ(m_program->waitFor(10s), 0) << readTextFile(m_stderrPath);
}

TEST_F(HostDemoWindow, KeysTextAndStylusStrokesArriveAsDeviceInput)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    uint32_t seen = 0;
    ASSERT_TRUE(windowShows(80, 100, 0x00FFFF, &seen)) << std::hex << seen;
    // Keys go to the active window.
    m_display->activate(m_window);
    m_display->run("xdotool key F1 Up Return BackSpace Home");
    std::string expected = "keydown 70\nkeyup 70\nkeydown 26\nkeyup 26\nkeydown 0d\nkeyup 0d\n"
                           "keydown 08\nkeyup 08\nkeydown 24\nkeyup 24\n";
    std::string log = logContains(expected);
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    EXPECT_EQ(log.find("move"), std::string::npos) << "the pointer moved with the stylus up";

    // Letters come only as text; shift is a key of its own; a tea cup is a surrogate pair.
    // xdotool lends a spare key to each character missing from the keymap and
    // takes it back after the delay; too short, and the window reads the key too late.
    m_display->run("xdotool type --delay 150 'aA\xC3\xA9\xF0\x9F\x8D\xB5'");
    expected = "char 0061\nkeydown 10\nchar 0041\nkeyup 10\nchar 00e9\nchar d83c\nchar df75\n";
    log = logContains(expected);
    EXPECT_NE(log.find(expected), std::string::npos) << log;

    // The window manager grabs its buttons again when xdotool gives the lent keys back,
    // and loses a press made meanwhile: a focus round trip through it waits that out.
    m_display->activate(m_display->otherWindow());
    m_display->activate(m_window);
    // Window pixels to device pixels, and the stroke ends where the stylus lifted. Each
    // step waits for the last, as a hand does: the window manager holds the pointer
    // still while it looks at a press, and xdotool moves on meanwhile.
    m_display->run("xdotool mousemove --window " + m_window + " 41 61 mousedown 1");
    logContains("down 20 30\n");
    m_display->run("xdotool mousemove --window " + m_window + " 81 101");
    logContains("move 40 50\n");
    m_display->run("xdotool mouseup 1 mousemove --window " + m_window + " 121 121 key Escape");
    expected = "down 20 30\nmove 40 50\nup 40 50\nkeydown 1b\n";
    log = logContains(expected);
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    EXPECT_EQ(m_program->waitFor(10s), 0) << readTextFile(m_stderrPath);
}

TEST_F(HostDemoWindow, F9TurnsTheDeviceAndTheWindowFollows)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    uint32_t seen = 0;
    ASSERT_TRUE(windowShows(80, 100, 0x00FFFF, &seen)) << std::hex << seen;
    m_display->activate(m_window);
    m_display->run("xdotool key F9");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::optional<Image> image;
    while (std::chrono::steady_clock::now() < deadline) {
        image = capture();
        if (image && image->width == 320 * kScale && image->at(300 * kScale, 100 * kScale) == 0x808080) {
            break;
        }
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(image);
    EXPECT_NE(logContains("resized\n").find("resized\n"), std::string::npos) << "the program was not told";
    EXPECT_EQ(image->width, 320 * kScale);
    EXPECT_EQ(image->height, 240 * kScale);
    // The last bar reaches the right edge only if the pattern was redrawn at the new width.
    EXPECT_EQ(image->at(300 * kScale, 100 * kScale), 0x808080u);
    m_display->run("xdotool key Escape");
    EXPECT_EQ(m_program->waitFor(10s), 0) << readTextFile(m_stderrPath);
}

TEST_F(HostDemoWindow, CloseRequestReachesTheProgramWhichEndsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(startDemo());
    uint32_t seen = 0;
    ASSERT_TRUE(windowShows(80, 100, 0x00FFFF, &seen)) << std::hex << seen;
    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
    EXPECT_EQ(readTextFile(m_stderrPath).find("ending"), std::string::npos) << "the program's close handler was not used";
    int code = 0;
    m_display->run("xdotool search --name '^Brewtick$'", &code);
    EXPECT_NE(code, 0) << "the window outlived the program";
}

TEST(HostDemoNoDisplay, ExitsAtOnceSayingHowToGetOne)
{
    const auto errPath = testDataDir() / "nodisplay.err";
    ChildProcess demo({DEVICE_DEMO_PATH}, {}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, "",
                      errPath.string());
    EXPECT_EQ(demo.waitFor(10s), 1);
    const std::string err = readTextFile(errPath);
    EXPECT_NE(err.find("no display"), std::string::npos) << err;
    EXPECT_NE(err.find("xvfb-run -a"), std::string::npos) << err;
}

}  // namespace
}  // namespace bt::test
