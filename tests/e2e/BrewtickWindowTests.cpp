// BrewtickWindowTests.cpp: the real executable in a real window on a private desktop,
// clicked with xdotool and read back with ImageMagick, as a user would use it.
#include "tests/host/WindowFixture.h"
#include "tests/program/ProgramFixture.h"
#include "platform/graphics/Images.h"
#include "platform/resources/IconGroup.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;
using host::Image;

class BrewtickWindow : public WindowTest {
protected:
    BrewtickWindow() : WindowTest("brewtick") {}

    void SetUp() override
    {
        WindowTest::SetUp();
        if (!IsSkipped() && !HasFatalFailure()) {
            startWindow(BREWTICK_PATH,
                        {"BREWTICK_SCREENSHOT=" + (testDataDir() / "shot.png").string(), "SDL_AUDIODRIVER=dummy"},
                        {"DBUS_SESSION_BUS_ADDRESS"});
        }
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

    // A rectangle of the screen in device pixels.
    struct Area {
        int left, top, right, bottom;
    };
    std::vector<uint32_t> pixelsOf(const Area& a)
    {
        const auto image = capture();
        return image ? area(*image, a.left, a.top, a.right, a.bottom) : std::vector<uint32_t>{};
    }
    // Waits until the area's pixels differ from `before`; returns what it shows then.
    std::vector<uint32_t> waitForChange(const Area& a, const std::vector<uint32_t>& before)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto now = pixelsOf(a); !now.empty() && now != before) {
                return now;
            }
            std::this_thread::sleep_for(100ms);
        }
        return before;
    }
    std::vector<uint32_t> waitForTimeLabelChange(const std::vector<uint32_t>& before)
    {
        return waitForChange(kTimeLabel, before);
    }

    // At 96 dpi in portrait, under a 26-pixel title bar: the time label at (85, 90) 141 x 30
    // in the view, the minutes bar's cells, the chooser, and the soft keys.
    static constexpr int kTimeLeft = 85, kTimeTop = 26 + 90, kTimeRight = 85 + 141, kTimeBottom = 26 + 90 + 30;
    static constexpr Area kTimeLabel{kTimeLeft, kTimeTop, kTimeRight, kTimeBottom};
    static constexpr Area kMinutesBar{85, 84, 225, 104};
    static constexpr Area kUnderChooser{85, 60, 228, 110};
    static constexpr int kSecondCellX = 115, kCellY = 93, kChooserX = 150, kChooserY = 46;
    static constexpr int kLeftSoftKeyX = 60, kRightSoftKeyX = 180, kSoftKeyY = 307;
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

    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
}

TEST_F(BrewtickWindow, TheProgramsThreadsShareOneProcessorAndTheHostsThreadsKeepTheDesktops)
{
    const auto idle = capture();
    ASSERT_TRUE(idle);
    const auto empty = area(*idle, kTimeLeft, kTimeTop, kTimeRight, kTimeBottom);
    click(kLeftSoftKeyX, kSoftKeyY);
    ASSERT_NE(waitForTimeLabelChange(empty), empty) << readTextFile(m_stderrPath);

    // Counting: the user-interface, countdown and keep-awake threads, and the host's keep-awake
    // timer, which the keep-awake thread's first step starts (the count shows before that).
    const auto named = [](const std::vector<ProcessThread>& threads, const std::string& name) {
        return std::ranges::find(threads, name, &ProcessThread::name);
    };
    auto threads = processThreads(m_program->pid());
    for (const auto deadline = std::chrono::steady_clock::now() + 10s;
         named(threads, "bt-awake") == threads.end() && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(100ms);
        threads = processThreads(m_program->pid());
    }
    ASSERT_NE(named(threads, "bt-awake"), threads.end()) << "no host thread was started from a program thread";
    const auto mainThread = named(threads, "brewtick");
    ASSERT_NE(mainThread, threads.end());
    const std::string mainCpus = statusField(*mainThread, "Cpus_allowed_list");
    ASSERT_FALSE(mainCpus.empty());

    std::string deviceCpus;
    int programThreads = 0;
    for (const ProcessThread& thread : threads) {
        const std::string cpus = statusField(thread, "Cpus_allowed_list");
        const int policy = sched_getscheduler(std::stoi(thread.task.filename().string()));
        if (thread.name.empty() || cpus.empty() || policy < 0) {
            continue;  // ended while being read
        }
        SCOPED_TRACE(thread.name);
        if (thread.name == "bt-ui" || thread.name.rfind("bt-thread-", 0) == 0) {
            ++programThreads;
            EXPECT_EQ(policy, SCHED_BATCH);
            EXPECT_EQ(cpus.find_first_of(",-"), std::string::npos) << cpus;
            if (deviceCpus.empty()) {
                deviceCpus = cpus;
            }
            EXPECT_EQ(cpus, deviceCpus);
        } else {
            EXPECT_EQ(policy, SCHED_OTHER);
            EXPECT_EQ(cpus, mainCpus);
        }
    }
    EXPECT_GE(programThreads, 3);
    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
}

TEST_F(BrewtickWindow, TheDesktopShowsTheProgramsIconForItsWindow)
{
    // The program's icon: icon group 128 at its largest, as the resources hold it.
    const auto image = res::loadIcon(res::programModule(), 128, 256, 256);
    ASSERT_TRUE(image);
    const auto expected =
        gfx::decodeDib(reinterpret_cast<const uint8_t*>(image->bytes.data()), image->bytes.size(), true);
    ASSERT_TRUE(expected);
    // _NET_WM_ICON: width, height, then ARGB pixels row by row.
    std::istringstream property(m_display->run("xprop -id " + m_window + " -notype 32c _NET_WM_ICON"));
    std::string name;
    std::getline(property, name, '=');
    std::vector<uint32_t> values;
    for (std::string value; std::getline(property, value, ',');) {
        values.push_back(static_cast<uint32_t>(std::stoul(value, nullptr, 0)));
    }
    ASSERT_GE(values.size(), 2u) << name;
    EXPECT_EQ(values[0], static_cast<uint32_t>(expected->width));
    EXPECT_EQ(values[1], static_cast<uint32_t>(expected->height));
    EXPECT_EQ(std::vector<uint32_t>(values.begin() + 2, values.end()), expected->argb);
    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
}

TEST_F(BrewtickWindow, OneClickActsWhileAnotherWindowIsActive)
{
    // A stylus tap always acts; so must the click that also brings the window to the front.
    struct Case {
        const char* what;
        int x, y;
        Area shows;            // where the click's effect shows
        const char* undo = "";  // keys that put it back
    };
    const Case cases[] = {
        {"a minutes cell", kSecondCellX, kCellY, kMinutesBar},
        {"the chooser", kChooserX, kChooserY, kUnderChooser, "Escape"},
        {"Start", kLeftSoftKeyX, kSoftKeyY, kTimeLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_display->activate(m_display->otherWindow());
        ASSERT_NE(m_display->activeWindow(), m_window);
        const auto before = pixelsOf(c.shows);
        ASSERT_FALSE(before.empty());
        click(c.x, c.y);
        EXPECT_NE(waitForChange(c.shows, before), before) << "the first click on " << c.what << " did nothing";
        EXPECT_EQ(m_display->activeWindow(), m_window) << "the click did not bring the window to the front";
        if (*c.undo != '\0') {
            m_display->run(std::string("xdotool key ") + c.undo);
            std::this_thread::sleep_for(300ms);
        }
    }
    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
}

TEST_F(BrewtickWindow, DeadKeysAndComposeSequencesTypeIntoThePresetsNameField)
{
    // A keyboard with dead keys (the apostrophe is a dead acute, Shift with it a dead
    // diaeresis) and a compose key, as a user of one has it.
    int code = 0;
    m_display->run("setxkbmap -layout us -variant intl -option compose:ralt", &code);
    ASSERT_EQ(code, 0) << "setxkbmap (x11-xkb-utils) failed";
    // Menu, Presets..., New by the stylus, so that the dead key is the first key the window gets.
    m_display->activate(m_window);
    click(kRightSoftKeyX, kSoftKeyY);
    std::this_thread::sleep_for(500ms);
    click(195, 231);
    std::this_thread::sleep_for(500ms);
    click(kLeftSoftKeyX, kSoftKeyY);
    std::this_thread::sleep_for(500ms);
    for (const char* keys : {"key dead_acute e", "type t", "key dead_acute e", "type ' '", "key Multi_key o e",
                             "key dead_diaeresis u", "type €", "key Return"}) {
        m_display->run(std::string("xdotool ") + keys);
    }
    std::this_thread::sleep_for(300ms);
    click(240 - 44 - 19, 13);  // the title bar's OK
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
    const std::vector<StoredPreset> presets = readStore().presets;
    const bool typed =
        std::any_of(presets.begin(), presets.end(), [](const StoredPreset& p) { return p.name == u"été œü€"; });
    EXPECT_TRUE(typed) << "the store holds " << testing::PrintToString(presets) << "\n" << readTextFile(m_stderrPath);
}

}  // namespace
}  // namespace bt::test
