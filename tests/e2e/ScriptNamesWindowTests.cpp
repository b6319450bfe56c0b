// ScriptNamesWindowTests.cpp: preset names in right-to-left and complex scripts,
// Chinese and an emoji, in the real executable's window: the desktop process opens
// the shaping libraries and finds the fallback faces itself, and its window shows
// the main screen and the chooser's list as the headless device draws them.
#include "tests/host/WindowFixture.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/DeviceDriver.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;

constexpr int kTitleBarHeight = 26;  // it shows the wall clock: left out of comparisons
constexpr int kChooserX = 150, kChooserY = 46;

class ScriptNamesWindow : public WindowTest {
protected:
    ScriptNamesWindow() : WindowTest("brewtick") {}

    // The device pixels below the title bar, as `pixel` gives them.
    template <class Pixel>
    static std::vector<uint32_t> belowTitle(Pixel pixel)
    {
        std::vector<uint32_t> out;
        for (int y = kTitleBarHeight; y < 320; ++y) {
            for (int x = 0; x < 240; ++x) {
                out.push_back(pixel(x, y));
            }
        }
        return out;
    }
    std::vector<uint32_t> shown()
    {
        const auto image = capture();
        return image ? belowTitle([&](int x, int y) { return image->at(x * kScale, y * kScale); })
                     : std::vector<uint32_t>{};
    }
};

TEST_F(ScriptNamesWindow, TheWindowShowsTheNamesAsTheDeviceDrawsThem)
{
    seedPresets({{u"شاي أخضر", 3}, {u"תה ירוק 2", 4}, {u"绿茶 \U0001F375", 2}});
    std::vector<uint32_t> mainScreen;
    std::vector<uint32_t> chooserOpen;
    {
        DeviceDriver driver;
        ProgramRun headless(driver);
        headless.start();
        mainScreen = belowTitle([&](int x, int y) { return driver.pixel(x, y); });
        driver.tap(kChooserX, kChooserY);
        chooserOpen = belowTitle([&](int x, int y) { return driver.pixel(x, y); });
        driver.key(VK_ESCAPE);
        headless.close();
    }
    ASSERT_NE(mainScreen, chooserOpen) << "the chooser's list did not open on the device";

    ASSERT_NO_FATAL_FAILURE(startWindow(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy"}, {"DBUS_SESSION_BUS_ADDRESS"}));
    const auto showsSoon = [&](const std::vector<uint32_t>& expected) {
        for (const auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;
             std::this_thread::sleep_for(100ms)) {
            if (shown() == expected) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(showsSoon(mainScreen)) << "the main screen differs from the device's\n" << readTextFile(m_stderrPath);
    m_display->activate(m_window);
    click(kChooserX, kChooserY);
    EXPECT_TRUE(showsSoon(chooserOpen)) << "the chooser's list differs from the device's\n"
                                        << readTextFile(m_stderrPath);
    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
    EXPECT_EQ(readTextFile(m_stderrPath).find("unshaped"), std::string::npos) << readTextFile(m_stderrPath);
}

}  // namespace
}  // namespace bt::test
