// PresetsWindowTests.cpp: the brewtick executable in a real window on a private Xvfb
// display: a preset added in the Presets dialog is in the chooser after OK, and still
// there when the program is started again, as the store kept it between the runs.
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
// Device positions at 96 dpi in portrait: soft keys, the title bar's OK, the chooser,
// and the view's area under the title bar (where the chooser's list opens).
constexpr int kSoftKeyY = 307, kLeftSoftKeyX = 60, kRightSoftKeyX = 180;
constexpr int kOkX = 240 - 63, kOkY = 13;
constexpr int kChooserX = 150, kChooserY = 46;
constexpr int kViewTop = 26, kViewBottom = 294;

class DialogsPresetsWindow : public testing::Test {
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
    }

    void startProgram()
    {
        // Only a thread-sanitized executable reads this.
        const char* tsan = std::getenv("TSAN_OPTIONS");
        const std::string tsanOptions = "TSAN_OPTIONS=" + std::string(tsan ? tsan : "") +
                                        " suppressions=" BREWTICK_DIALOG_TESTS_DIR "/tsan-libdbus.supp";
        m_program = std::make_unique<ChildProcess>(
            std::vector<std::string>{BREWTICK_PATH},
            std::vector<std::string>{"DISPLAY=" + m_display->name(), "BREWTICK_SCALE=" + std::to_string(kScale),
                                     "SDL_AUDIODRIVER=dummy", tsanOptions},
            std::vector<std::string>{"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"}, m_stdoutPath.string(),
            m_stderrPath.string());
        int code = 0;
        const std::string found = x11("xdotool search --sync --name '^Brewtick$'", &code);
        ASSERT_EQ(code, 0) << found << readTextFile(m_stderrPath);
        m_window = found.substr(0, found.find('\n'));
        settled();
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
        x11("xdotool mousemove --window " + m_window + " " + std::to_string(x * kScale + 1) + " " +
            std::to_string(y * kScale + 1) + " click 1");
        settled();
    }
    // Keys reach the window under the pointer.
    void keys(const std::string& names)
    {
        x11("xdotool mousemove --window " + m_window + " 200 200 key --delay 80 " + names);
        settled();
    }
    void type(const std::string& text)
    {
        x11("xdotool mousemove --window " + m_window + " 200 200 type --delay 80 '" + text + "'");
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

    std::filesystem::path m_stdoutPath = testDataDir() / "brewtick.out";
    std::filesystem::path m_stderrPath = testDataDir() / "brewtick.err";
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<ChildProcess> m_program;
    std::string m_window;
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
