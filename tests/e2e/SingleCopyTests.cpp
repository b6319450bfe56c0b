// SingleCopyTests.cpp: one running copy of the real executable per data folder. A second
// launch on the same folder, with or without the display, brings the running window to
// the front (restored from the task bar) and ends; the running copy keeps its store to itself. A launch on another
// folder is another device and runs beside it.
#include "tests/host/WindowFixture.h"
#include "tests/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;

class BrewtickSingleCopy : public WindowTest {
protected:
    BrewtickSingleCopy() : WindowTest("first") {}

    std::unique_ptr<ChildProcess> launch(const std::string& name, const std::filesystem::path& dataFolder)
    {
        return m_display->start(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy", "BREWTICK_DATA_HOME=" + dataFolder.string()},
                                {"DBUS_SESSION_BUS_ADDRESS"}, testDataDir() / (name + ".out"),
                                testDataDir() / (name + ".err"));
    }

    // Waits until `check` holds; false after a few seconds.
    static bool eventually(const std::function<bool()>& check)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!check()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }
};

TEST_F(BrewtickSingleCopy, ASecondLaunchOnTheSameFolderBringsTheFirstToTheFrontAndEnds)
{
    const std::vector<StoredPreset> seeded{{u"Green", 3}, {u"Oolong", 6}};
    seedPresets(seeded);
    ASSERT_NO_FATAL_FAILURE(startWindow(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy"}, {"DBUS_SESSION_BUS_ADDRESS"}));
    m_display->run("xdotool windowminimize --sync " + m_window);
    ASSERT_TRUE(eventually([&] { return m_display->activeWindow() != m_window; }));

    auto second = launch("second", testDataDir());
    const auto code = second->waitFor(10s);
    ASSERT_TRUE(code) << "the second copy runs";
    EXPECT_EQ(*code, 0) << readTextFile(testDataDir() / "second.err");
    EXPECT_EQ(m_display->windowsTitled("Brewtick"), std::vector<std::string>{m_window});
    EXPECT_TRUE(eventually([&] { return m_display->activeWindow() == m_window; }))
        << "the running copy's window did not come to the front";
    EXPECT_NE(readTextFile(testDataDir() / "second.err").find("its window is now in front"), std::string::npos)
        << readTextFile(testDataDir() / "second.err");

    // A launch that cannot reach the display (another session, a shell without DISPLAY)
    // still reaches the running copy, which raises its window on its own display.
    m_display->run("xdotool windowminimize --sync " + m_window);
    ASSERT_TRUE(eventually([&] { return m_display->activeWindow() != m_window; }));
    ChildProcess third({BREWTICK_PATH}, {"SDL_AUDIODRIVER=dummy", "BREWTICK_DATA_HOME=" + testDataDir().string()},
                       {"DISPLAY", "WAYLAND_DISPLAY"}, "", (testDataDir() / "third.err").string());
    EXPECT_EQ(third.waitFor(10s), 0) << readTextFile(testDataDir() / "third.err");
    EXPECT_TRUE(eventually([&] { return m_display->activeWindow() == m_window; }))
        << "a launch without the display did not bring the window forward";
    EXPECT_EQ(m_display->windowsTitled("Brewtick"), std::vector<std::string>{m_window});

    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
    EXPECT_EQ(readStore().presets, seeded);
}

TEST_F(BrewtickSingleCopy, ALaunchOnAnotherFolderRunsBesideIt)
{
    ASSERT_NO_FATAL_FAILURE(startWindow(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy"}, {"DBUS_SESSION_BUS_ADDRESS"}));
    const auto otherFolder = testDataDir() / "other device";
    auto other = launch("other", otherFolder);
    ASSERT_TRUE(eventually([&] { return m_display->windowsTitled("Brewtick").size() == 2; }))
        << readTextFile(testDataDir() / "other.err");
    std::string otherWindow;
    for (const std::string& window : m_display->windowsTitled("Brewtick")) {
        otherWindow = window != m_window ? window : otherWindow;
    }
    m_display->close(otherWindow);
    EXPECT_EQ(other->waitFor(10s), 0) << readTextFile(testDataDir() / "other.err");
    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
    EXPECT_TRUE(std::filesystem::exists(otherFolder / "registry.db")) << "the other device kept no store";
    EXPECT_EQ(readStore().presets, (std::vector<StoredPreset>{{u"Black", 4}}));
}

}  // namespace
}  // namespace bt::test
