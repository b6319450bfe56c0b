// BrewtickWindowTests.cpp: the real executable in a real window on a private Xvfb display,
// clicked with xdotool and read back with ImageMagick, as a user would use it.
#include "tests/host/ChildProcess.h"
#include "tests/host/VirtualDisplay.h"
#include "platform/host/PngFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using bt::host::Image;
using bt::host::readPngFile;
using bt::test::ChildProcess;
using bt::test::readTextFile;
using bt::test::runCommand;
using bt::test::testDataDir;
using bt::test::VirtualDisplay;

constexpr int kScale = 2;

class BrewtickWindow : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            if (!bt::test::haveProgram(tool)) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        m_display = std::make_unique<VirtualDisplay>();
        ASSERT_FALSE(m_display->name().empty()) << readTextFile(testDataDir() / "xvfb.log");
        m_program = std::make_unique<ChildProcess>(
            std::vector<std::string>{BREWTICK_PATH},
            std::vector<std::string>{"DISPLAY=" + m_display->name(), "BREWTICK_SCALE=" + std::to_string(kScale),
                                     "BREWTICK_SCREENSHOT=" + (testDataDir() / "shot.png").string(),
                                     "SDL_AUDIODRIVER=dummy"},
            std::vector<std::string>{"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}, m_stdoutPath.string(),
            m_stderrPath.string());
        int code = 0;
        const std::string found = x11("xdotool search --sync --name '^Brewtick$'", &code);
        ASSERT_EQ(code, 0) << found << readTextFile(m_stderrPath);
        m_window = found.substr(0, found.find('\n'));
    }

    std::string x11(const std::string& command, int* code = nullptr)
    {
        return runCommand("DISPLAY=" + m_display->name() + " timeout 10 " + command + " 2>&1", code);
    }

    std::optional<Image> capture()
    {
        const auto path = testDataDir() / "window.png";
        int code = 0;
        x11("import -window " + m_window + " PNG24:" + path.string(), &code);
        return code == 0 ? readPngFile(path) : std::nullopt;
    }

    // Device pixels of a rectangle of the window, as the desktop shows them.
    std::vector<uint32_t> area(const Image& image, int left, int top, int right, int bottom)
    {
        std::vector<uint32_t> pixels;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                pixels.push_back(image.at(x * kScale, y * kScale));
            }
        }
        return pixels;
    }

    void click(int deviceX, int deviceY)
    {
        x11("xdotool mousemove --window " + m_window + " " + std::to_string(deviceX * kScale + 1) + " " +
            std::to_string(deviceY * kScale + 1) + " click 1");
    }

    // Waits until the time label's pixels differ from `before`; returns what it shows then.
    std::vector<uint32_t> waitForTimeLabelChange(const std::vector<uint32_t>& before)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const auto image = capture()) {
                auto now = area(*image, kTimeLeft, kTimeTop, kTimeRight, kTimeBottom);
                if (now != before) {
                    return now;
                }
            }
            std::this_thread::sleep_for(100ms);
        }
        return before;
    }

    // The time label at 96 dpi in portrait: (85, 90) 141 x 30 in the view, under a 26-pixel title bar.
    static constexpr int kTimeLeft = 85, kTimeTop = 26 + 90, kTimeRight = 85 + 141, kTimeBottom = 26 + 90 + 30;
    static constexpr int kLeftSoftKeyX = 60, kSoftKeyY = 307;

    std::filesystem::path m_stdoutPath = testDataDir() / "brewtick.out";
    std::filesystem::path m_stderrPath = testDataDir() / "brewtick.err";
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<ChildProcess> m_program;
    std::string m_window;
};

TEST_F(BrewtickWindow, StartCountsDownAndStopHoldsTheCount)
{
    const auto idle = capture();
    ASSERT_TRUE(idle);
    ASSERT_EQ(idle->width, 240 * kScale);
    const auto empty = area(*idle, kTimeLeft, kTimeTop, kTimeRight, kTimeBottom);

    click(kLeftSoftKeyX, kSoftKeyY);
    const auto started = waitForTimeLabelChange(empty);
    ASSERT_NE(started, empty) << "Start showed no count\n" << readTextFile(m_stderrPath);
    const auto ticked = waitForTimeLabelChange(started);
    ASSERT_NE(ticked, started) << "the count did not change";

    click(kLeftSoftKeyX, kSoftKeyY);
    std::this_thread::sleep_for(300ms);
    const auto stopped = capture();
    ASSERT_TRUE(stopped);
    const auto held = area(*stopped, kTimeLeft, kTimeTop, kTimeRight, kTimeBottom);
    std::this_thread::sleep_for(1500ms);
    const auto later = capture();
    ASSERT_TRUE(later);
    EXPECT_EQ(area(*later, kTimeLeft, kTimeTop, kTimeRight, kTimeBottom), held) << "the count went on after Stop";

    m_program->signal(SIGTERM);
    EXPECT_EQ(m_program->waitFor(10s), 0) << readTextFile(m_stderrPath);
}

}  // namespace
