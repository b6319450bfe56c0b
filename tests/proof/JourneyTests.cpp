// JourneyTests.cpp: one user's whole journey, first on the headless device in this
// process, then with the real executable in a real window on a private desktop (a
// window manager and another program's window), clicked and typed with xdotool. The headless run records every input and the screen
// at each step; the window replays the inputs and must show those very pixels.
//
// The title bar's clock is fixed for both. The window's program runs on a private
// session bus whose notification service the test plays: the ready notification
// reaches it while another window is in front, and "Open" is chosen there.
#include "tests/desktop/FakeNotificationService.h"
#include "tests/desktop/SessionBus.h"
#include "tests/host/WindowSession.h"
#include "tests/program/DialogFixture.h"

#include "platform/shell/notify/NotifyTesting.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;
using host::Image;

constexpr int kScale = 2;
constexpr int kClockMinutes = 10 * 60 + 42;

std::string clockSetting(int minutes)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 24, minutes % 60);
    return text;
}

// One input or one look at the screen, as both runs take it.
struct Step {
    enum class Kind { Tap, Key, Text, OtherToFront, DeviceToFront, Pause, Look, MainSoftKeys, DesktopOpen };
    Kind kind;
    int x = 0, y = 0;
    uint32_t vk = 0;
    std::u16string text;
    std::string name;
    std::vector<Image> looks;  // any one of them is right
    bool sameLook = false;     // must be the very look the previous Look matched
    std::chrono::milliseconds timeout{5000};
};

const char* keyName(uint32_t vk)
{
    switch (vk) {
    case VK_F1: return "F1";
    case VK_F2: return "F2";
    case VK_UP: return "Up";
    case VK_DOWN: return "Down";
    case VK_RETURN: return "Return";
    default: return nullptr;
    }
}

std::string utf8(const std::u16string& text)
{
    std::string out;
    for (char16_t ch : text) {
        out += static_cast<char>(ch);  // the journey types ASCII only
    }
    return out;
}

class ProofJourney : public DialogTest {
protected:
    void SetUp() override
    {
        if (const std::string tool = missingWindowTool(); !tool.empty()) {
            GTEST_SKIP() << tool << " is not installed";
        }
        setenv("BREWTICK_CLOCK", clockSetting(kClockMinutes).c_str(), 1);
    }
    void beforeStart() override { seedPresets(kSeed); }

    // Headless side: do it on the device and write it down.
    void tap(int x, int y) { driver().tap(x, y); m_steps.push_back({Step::Kind::Tap, x, y}); }
    void tap(POINT pt) { tap(pt.x, pt.y); }
    void tap(const RECT& rc) { tap((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2); }
    void press(std::initializer_list<uint32_t> keys)
    {
        for (uint32_t vk : keys) {
            driver().key(vk);
            m_steps.push_back({Step::Kind::Key, 0, 0, vk});
        }
    }
    // Keys the fixture has pressed already.
    void noted(std::initializer_list<uint32_t> keys)
    {
        for (uint32_t vk : keys) {
            m_steps.push_back({Step::Kind::Key, 0, 0, vk});
        }
    }
    void type(const std::u16string& text)
    {
        driver().text(text);
        Step step{Step::Kind::Text};
        step.text = text;
        m_steps.push_back(step);
    }
    // The device taps the bubble's Open; the window's user chooses it on the desktop.
    void openFromDesktop(const RECT& open)
    {
        driver().tap((open.left + open.right) / 2, (open.top + open.bottom) / 2);
        m_steps.push_back({Step::Kind::DesktopOpen});
    }
    void otherToFront() { driver().bringOtherProgramToFront(); m_steps.push_back({Step::Kind::OtherToFront}); }
    void deviceToFront() { driver().bringDeviceToFront(); m_steps.push_back({Step::Kind::DeviceToFront}); }
    void pause(std::chrono::milliseconds time)
    {
        Step step{Step::Kind::Pause};
        step.timeout = time;
        m_steps.push_back(step);
    }
    Image screenNow()
    {
        const host::Framebuffer& fb = driver().device().screen();
        Image image{fb.width(), fb.height(), {}};
        for (int y = 0; y < image.height; y++) {
            for (int x = 0; x < image.width; x++) {
                image.pixels.push_back(fb.pixel(x, y));
            }
        }
        return image;
    }
    void look(const std::string& name, std::vector<Image> looks = {}, std::chrono::milliseconds timeout = 5000ms,
              bool sameLook = false)
    {
        Step step{Step::Kind::Look};
        step.name = name;
        step.looks = looks.empty() ? std::vector<Image>{screenNow()} : std::move(looks);
        step.timeout = timeout;
        step.sameLook = sameLook;
        m_steps.push_back(step);
    }

    // Window side. The program keeps DBUS_SESSION_BUS_ADDRESS: it is the test's private bus.
    std::unique_ptr<ChildProcess> startWindow(const std::string& session, int clockMinutes)
    {
        auto program = m_display->start(
            BREWTICK_PATH,
            {"BREWTICK_CLOCK=" + clockSetting(clockMinutes), "BREWTICK_DATA_HOME=" + testDataDir().string(),
             "SDL_AUDIODRIVER=dummy"},
            {}, testDataDir() / (session + ".out"), errPath(session));
        m_window = m_display->findWindow("Brewtick");
        return program;
    }
    std::filesystem::path errPath(const std::string& session) const { return testDataDir() / (session + ".err"); }

    std::optional<Image> capture() { return m_display->capture(m_window); }
    // Device pixels that the window shows otherwise, or -1 when the sizes differ.
    static int differences(const Image& window, const Image& device)
    {
        if (window.width != device.width * kScale || window.height != device.height * kScale) {
            return -1;
        }
        int count = 0;
        for (int y = 0; y < window.height; y++) {
            for (int x = 0; x < window.width; x++) {
                count += window.at(x, y) != device.at(x / kScale, y / kScale);
            }
        }
        return count;
    }

    // Waits until the window's soft-key bar looks as the frame's does on the device:
    // keys pressed before the frame is up, or back in front, would be lost.
    bool menuBarUp()
    {
        const Image& idle = m_steps.front().looks.front();
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (const auto shot = capture(); shot && shot->width == idle.width * kScale) {
                bool same = true;
                for (int y = (idle.height - 20) * kScale; y < shot->height && same; y++) {
                    for (int x = 0; x < shot->width && same; x++) {
                        same = shot->at(x, y) == idle.at(x / kScale, y / kScale);
                    }
                }
                if (same) {
                    return true;
                }
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // Replays the steps from `first` up to the end or the step named `stop`.
    void replay(size_t first, const std::string& session)
    {
        for (size_t i = first; i < m_steps.size(); i++) {
            const Step& step = m_steps[i];
            switch (step.kind) {
            case Step::Kind::Tap:
                m_display->click(m_window, step.x, step.y);
                break;
            case Step::Kind::Key:
                m_display->run(std::string("xdotool key ") + keyName(step.vk));
                break;
            case Step::Kind::Text:
                m_display->run("xdotool type --delay 30 '" + utf8(step.text) + "'");
                break;
            case Step::Kind::OtherToFront:
                m_display->activate(m_display->otherWindow());
                break;
            case Step::Kind::DeviceToFront:
                m_display->activate(m_window);
                break;
            case Step::Kind::Pause:
                std::this_thread::sleep_for(step.timeout);
                break;
            case Step::Kind::DesktopOpen:
                chooseOpenOnTheDesktop(session);
                if (HasFatalFailure()) {
                    return;
                }
                break;
            case Step::Kind::MainSoftKeys:
                ASSERT_TRUE(menuBarUp()) << session << ": the frame's soft keys did not come back";
                break;
            case Step::Kind::Look:
                ASSERT_TRUE(matches(step, session)) << readTextFile(errPath(session));
                m_looksMatched++;
                break;
            }
        }
    }

    // Waits for the window to show one of the step's looks.
    bool matches(const Step& step, const std::string& session)
    {
        const auto deadline = std::chrono::steady_clock::now() + step.timeout;
        int best = -1;
        std::optional<Image> last;
        do {
            last = capture();
            if (last) {
                for (size_t k = 0; k < step.looks.size(); k++) {
                    if (step.sameLook && static_cast<int>(k) != m_lastLook) {
                        continue;
                    }
                    const int diff = differences(*last, step.looks[k]);
                    if (diff == 0) {
                        m_lastLook = static_cast<int>(k);
                        return true;
                    }
                    if (best < 0 || (diff >= 0 && diff < best)) {
                        best = diff;
                    }
                }
            }
            serveDesktop(100ms);
        } while (std::chrono::steady_clock::now() < deadline);
        const std::string stem = (testDataDir() / (session + "-" + step.name)).string();
        if (last) {
            host::writePngFile(stem + "-window.png", *last);
        }
        host::writePngFile(stem + "-device.png", step.looks.front());
        ADD_FAILURE() << session << ", " << step.name << ": the window differs from the device in " << best
                      << " pixels (-1: in size); see " << stem << "-*.png";
        return false;
    }

    // Answers the program's calls to the desktop's services for a while.
    void serveDesktop(std::chrono::milliseconds time)
    {
        if (m_desktop) {
            m_desktop->pumpUntil([] { return false; }, time);
        } else {
            std::this_thread::sleep_for(time);
        }
    }

    void chooseOpenOnTheDesktop(const std::string& session)
    {
        ASSERT_TRUE(m_desktop->pumpUntil([&] { return m_desktop->notifies.size() > m_notifiesSeen; }))
            << session << ": no desktop notification came";
        const NotifyCall call = m_desktop->notifies.back();
        m_notifiesSeen = m_desktop->notifies.size();
        EXPECT_EQ("Brewtick", call.appName);
        std::string open;
        for (size_t i = 0; i + 1 < call.actions.size(); i += 2) {
            if (call.actions[i + 1] == "Open") {
                open = call.actions[i];
            }
        }
        ASSERT_FALSE(open.empty()) << session << ": the desktop notification offers no Open";
        ASSERT_GE(call.actions.size(), 2u);
        EXPECT_EQ("default", call.actions[0]) << session << ": a click on the notification does nothing";
        EXPECT_TRUE(m_display->urgent(m_window)) << session << ": the window behind does not ask for attention";
        // The user clicks the notification itself, which does what Open does.
        const size_t closedBefore = m_desktop->closed.size();
        m_desktop->emitActionInvoked(call.id, "default");
        // The choice ends the bubble, and with it the desktop's notification.
        ASSERT_TRUE(m_desktop->pumpUntil([&] { return m_desktop->closed.size() > closedBefore; }))
            << session << ": Open left the desktop notification up";
        EXPECT_EQ(call.id, m_desktop->closed.back());
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (m_display->urgent(m_window) && std::chrono::steady_clock::now() < deadline) {
            serveDesktop(50ms);
        }
        EXPECT_FALSE(m_display->urgent(m_window)) << session << ": the window in front still asks for attention";
    }

    const std::vector<StoredPreset> kSeed{{u"Green", 3}, {u"Oolong", 6}, {u"Assam", 11}};
    std::vector<Step> m_steps;
    std::unique_ptr<WindowSession> m_display;
    std::unique_ptr<SessionBus> m_session;
    std::unique_ptr<FakeNotificationService> m_desktop;
    size_t m_notifiesSeen = 0;
    std::string m_window;
    int m_lastLook = -1;
    int m_looksMatched = 0;
};

TEST_F(ProofJourney, TheWindowShowsWhatTheDeviceShowsAtEveryStep)
{
    // The journey on the headless device, checked as it goes.
    startProgram();
    const DWORD started = GetTickCount();
    look("idle");

    const Rect combo = ProgramScreen::onScreen(screen().combo());
    tap(combo.x + combo.width / 2, combo.y + combo.height / 2);
    press({VK_DOWN, VK_RETURN});
    ASSERT_EQ(1, screen().selectedPreset()) << "Oolong was not picked";
    tap(screen().barCell(1));
    ASSERT_EQ(1, screen().barValue());
    look("picked");

    // Start, and the count as it may be when the window's Stop lands.
    press({VK_F1});
    std::vector<Image> counting;
    for (int second = 0; second < 7; second++) {
        counting.push_back(screenNow());
        driver().advance(1000);
    }
    look("counting", counting);
    pause(2000ms);
    press({VK_F1});
    ASSERT_EQ(u"Start", screen().softKey());
    const Rect label = ProgramScreen::onScreen(screen().labelTime());
    std::vector<Image> held;
    for (const Image& count : counting) {
        Image image = screenNow();
        for (int y = label.y; y < label.y + label.height; y++) {
            for (int x = label.x; x < label.x + label.width; x++) {
                image.pixels[static_cast<size_t>(y) * image.width + x] = count.at(x, y);
            }
        }
        held.push_back(image);
    }
    look("stopped", held);
    pause(1500ms);
    look("still stopped", held, 5000ms, true);

    // The one-minute run, completed behind another window: the bubble shows.
    press({VK_F1});
    otherToFront();
    driver().advance(60 * 1000);
    ASSERT_EQ(u"Your tea is ready.", screen().timeText());
    const auto bubbles = shell::notify::shownBubbles();
    ASSERT_EQ(1u, bubbles.size());
    ASSERT_TRUE(bubbles[0].visible) << "only the bubble's icon shows";
    look("ready behind", {}, 90s);
    // "Open" is a soft key of the bubble in the newer record form, a link of its body in the older.
    const RECT openKey = bubbles[0].softKeys[0].rect;
    ASSERT_TRUE(!IsRectEmpty(&openKey) || !bubbles[0].choices.empty()) << "the bubble offers no Open";
    openFromDesktop(!IsRectEmpty(&openKey) ? openKey : bubbles[0].choices[0].rect);
    ASSERT_TRUE(shell::notify::shownBubbles().empty()) << "Open left the bubble";
    deviceToFront();
    look("opened");

    // Presets: add, rename, delete, OK.
    openPresets();
    noted({VK_F2, VK_RETURN});
    look("presets");
    press({VK_F1});
    type(u"Sencha");
    press({VK_RETURN});
    look("added");
    tap(cellOnScreen(1, 0));
    press({VK_F2, VK_DOWN, VK_RETURN});
    type(u"Tie Guan Yin");
    press({VK_RETURN});
    look("renamed");
    tap(cellOnScreen(0, 0));
    press({VK_F2, VK_DOWN, VK_DOWN, VK_RETURN});
    look("asks");
    press({VK_RETURN});
    ASSERT_EQ(3u, rows().size()) << "the delete was not confirmed";
    look("deleted");
    tap(driver().device().profile().currentWidth() - 44 - 19, 13);
    ASSERT_FALSE(dialogOpen());
    look("after OK");

    // The same list, seen again after the restart; then Cancel and Exit.
    const size_t secondSession = m_steps.size();
    // The second window starts its clock where the device's stood by then.
    const int secondClock = kClockMinutes + static_cast<int>((GetTickCount() - started) / 60000);
    openPresets();
    noted({VK_F2, VK_RETURN});
    look("kept");
    press({VK_F2, VK_UP, VK_RETURN});
    ASSERT_FALSE(dialogOpen());
    // Keys typed before the dialog has gone could reach it instead of the frame.
    ASSERT_EQ(u"Start", screen().softKey());
    m_steps.push_back({Step::Kind::MainSoftKeys});
    press({VK_F2, VK_UP, VK_RETURN});
    ASSERT_EQ(0, run().waitForExit());
    const StoreContents edited = readStore();
    ASSERT_EQ(3u, edited.presets.size());
    EXPECT_EQ(u"Tie Guan Yin", edited.presets[0].name);
    EXPECT_EQ(u"Sencha", edited.presets.back().name);

    // The same journey in the window, from the same store.
    RegDeleteKey(HKEY_CURRENT_USER, kPresetsKey);
    seedPresets(kSeed);
    m_session = std::make_unique<SessionBus>();
    ASSERT_FALSE(m_session->address().empty());
    m_desktop = std::make_unique<FakeNotificationService>();
    if (HasFatalFailure()) {
        return;
    }
    m_display = std::make_unique<WindowSession>(kScale, 20s);
    if (m_display->display().empty()) {
        GTEST_FAIL() << "the test desktop did not start, so nothing was tried: " << m_display->failure() << "\n"
                     << WindowSession::serverLog();
    }
    {
        auto program = startWindow("first", kClockMinutes);
        ASSERT_FALSE(m_window.empty()) << readTextFile(errPath("first"));
        m_display->activate(m_window);
        ASSERT_TRUE(menuBarUp()) << "the window never showed its soft keys\n" << readTextFile(errPath("first"));
        replay(0, "first");
        if (HasFatalFailure()) {
            return;
        }
        // Its last steps are the second session's; they end the program.
        EXPECT_EQ(program->waitFor(20s), 0) << readTextFile(errPath("first"));
    }
    EXPECT_EQ(edited.presets, readStore().presets) << "the window's exit saved another store";

    {
        auto program = startWindow("second", secondClock);
        ASSERT_FALSE(m_window.empty()) << readTextFile(errPath("second"));
        m_display->activate(m_window);
        ASSERT_TRUE(menuBarUp()) << "the window never showed its soft keys\n" << readTextFile(errPath("second"));
        replay(secondSession, "second");
        if (HasFatalFailure()) {
            return;
        }
        EXPECT_EQ(program->waitFor(20s), 0) << readTextFile(errPath("second"));
    }
    EXPECT_EQ(edited.presets, readStore().presets);
    std::printf("%d looks of the window matched the device in two sessions\n", m_looksMatched);
}

}  // namespace
}  // namespace bt::test
