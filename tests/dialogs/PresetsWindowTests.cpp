// PresetsWindowTests.cpp: the brewtick executable in a real window on a private Xvfb
// display: a preset added in the Presets dialog is in the chooser after OK, and still
// there when the program is started again, as the store kept it between the runs.
#include "tests/host/WindowFixture.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;

// Device positions at 96 dpi in portrait: soft keys, the title bar's OK, the chooser,
// and the view's area under the title bar (where the chooser's list opens).
constexpr int kSoftKeyY = 307, kLeftSoftKeyX = 60, kRightSoftKeyX = 180;
constexpr int kOkX = 240 - 63, kOkY = 13;
constexpr int kChooserX = 150, kChooserY = 46;
constexpr int kViewTop = 26, kViewBottom = 294;

class DialogsPresetsWindow : public WindowTest {
protected:
    DialogsPresetsWindow() : WindowTest("brewtick") {}

    void startProgram()
    {
        ASSERT_NO_FATAL_FAILURE(startWindow(
            BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy", childTsanOptions(BREWTICK_DIALOG_TESTS_DIR "/tsan-libdbus.supp")},
            {"DBUS_SESSION_BUS_ADDRESS"}));
        settled();
    }

    // The view's device pixels once two captures a moment apart agree.
    std::vector<uint32_t> settled()
    {
        std::vector<uint32_t> last;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(250ms);
            const auto image = capture();
            if (!image) {
                continue;
            }
            std::vector<uint32_t> now;
            for (int y = kViewTop; y < kViewBottom; ++y) {
                for (int x = 0; x < 240; ++x) {
                    now.push_back(image->at(x * kScale, y * kScale));
                }
            }
            if (now == last) {
                return now;
            }
            last = std::move(now);
        }
        return last;
    }

    void click(int x, int y)
    {
        WindowTest::click(x, y);
        settled();
    }
    // Keys reach the window under the pointer.
    void keys(const std::string& names)
    {
        m_display->run("xdotool mousemove --window " + m_window + " 200 200 key --delay 80 " + names);
        settled();
    }
    void type(const std::string& text)
    {
        m_display->run("xdotool mousemove --window " + m_window + " 200 200 type --delay 80 '" + text + "'");
        settled();
    }

    // The view with the chooser's list open, which shows every preset's name. Each look
    // is kept as chooser-N.png in the data folder (BREWTICK_KEEP_TEST_DATA keeps that).
    std::vector<uint32_t> chooserList()
    {
        click(kChooserX, kChooserY);
        auto pixels = settled();
        std::error_code ignored;
        std::filesystem::copy_file(testDataDir() / "window.png",
                                   testDataDir() / ("chooser-" + std::to_string(m_looks++) + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        keys("Escape");
        return pixels;
    }

    int m_looks = 0;
};

TEST_F(DialogsPresetsWindow, APresetAddedAndAcceptedIsThereAfterARestart)
{
    startProgram();
    const auto before = chooserList();
    ASSERT_FALSE(before.empty());

    click(kRightSoftKeyX, kSoftKeyY);  // Menu
    keys("Down Return");               // Presets...
    click(kLeftSoftKeyX, kSoftKeyY);   // New
    type("Sencha");
    keys("Return");
    click(kOkX, kOkY);
    const auto accepted = chooserList();
    EXPECT_NE(before, accepted) << "the chooser's list did not change\n" << readTextFile(m_stderrPath);

    click(kRightSoftKeyX, kSoftKeyY);
    keys("Up Return");  // Exit
    const auto code = m_program->waitFor(10s);
    ASSERT_TRUE(code) << "Exit did not end the program";
    EXPECT_EQ(0, *code) << readTextFile(m_stderrPath);

    startProgram();
    EXPECT_EQ(accepted, chooserList()) << "the restarted program's chooser differs";
    m_program->signal(SIGTERM);
    EXPECT_EQ(m_program->waitFor(10s), 0) << readTextFile(m_stderrPath);
}

}  // namespace
}  // namespace bt::test
