// AlarmTests.cpp: the ready alarm when the program is behind another: the bubble, its
// "Open" and "Hide", both record forms by system version, the sound setting's key, and
// the bubble's removal at exit. Bubbles are read from the shell and from the desktop twin.
#include "tests/program/ProgramFixture.h"

#include "platform/shell/notify/NotifyTesting.h"

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace bt::test {
namespace {

// Shared by two kinds of test: one checks that the alarm brings this key into being, the other
// fills in its Wave value before the program starts, so both must name the same path.
const char16_t* const kSoundKey = u"ControlPanel\\Notifications\\{5D68FAFB-C056-4297-8BCD-EDA0CF511219}";

// Opens the key for reading and never creates it, so asking cannot produce the very key a test is
// waiting for. An open that fails for whatever reason counts as absent.
bool keyExists(const char16_t* path)
{
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &hKey) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(hKey);
    return true;
}

// A 16-bit mono PCM wave file holding these samples.
std::string writeWave(const std::vector<int16_t>& samples)
{
    // BREWTICK_DATA_HOME has to be set by now, since a std::string cannot be built from a null
    // pointer.
    const std::string path = std::string(std::getenv("BREWTICK_DATA_HOME")) + "/steeped.wav";
    std::ofstream out(path, std::ios::binary);
    // The helpers write the integers' bytes as they lie in memory, which gives the little-endian
    // fields a RIFF file needs only on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36. Six samples are 12 data bytes, so 48 is written here.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    // The format chunk's fields have a fixed order: its length 16, PCM, one channel, 8000 samples
    // a second, 8000 * 2 = 16000 bytes a second, 2 bytes a frame, 16 bits a sample.
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return path;
}

class ProgramAlarm : public ProgramTest {
protected:
    void startAt(int osMajor)
    {
        host::Profile profile;
        profile.osMajor = osMajor;
        startProgram(profile);
    }
    // Starts the timer, puts another program in front and only then runs the clock, so the alarm
    // finds the program behind. A failed assertion here leaves only this helper and the calling
    // test runs on, which is why callers assert the bubble count before they index into the list.
    void completeInTheBackground()
    {
        pressStartStop();
        driver().bringOtherProgramToFront();
        driver().advance(240000);
        ASSERT_EQ(u"Your tea is ready.", screen().timeText());
    }
};

// The bubbles on the device, as the shell shows them.
std::vector<shell::notify::ShownBubble> bubbles() { return shell::notify::shownBubbles(); }

POINT centre(const RECT& rc) { return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// One system version and the record size, in bytes, that the program must hand to the shell there.
struct VersionCase {
    const char* name;
    int osMajor;
    DWORD form;
};

// Its name, in failure messages and in the names ctest shows.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << c.name; }

class ProgramAlarmForm : public ProgramAlarm, public testing::WithParamInterface<VersionCase> {};

TEST_P(ProgramAlarmForm, BehindAnotherProgramABubbleOffersOpenAndHide)
{
    const VersionCase& c = GetParam();
    startAt(c.osMajor);
    completeInTheBackground();
    const auto shown = bubbles();
    ASSERT_EQ(1u, shown.size());
    const shell::notify::ShownBubble& bubble = shown[0];
    EXPECT_EQ(c.form, bubble.cbStruct);
    EXPECT_EQ(2u, bubble.id);
    EXPECT_EQ(u"Brewtick Notification", bubble.title);
    EXPECT_EQ(screen().frame(), bubble.sink);
    // The two forms carry the same commands in different places: the 88-byte record on the soft
    // keys with a plain body, the 56-byte one as a link and a button inside the body.
    if (c.form == 88) {
        EXPECT_EQ(u"<html><body><p>Your tea is ready.</p></body></html>", bubble.html);
        EXPECT_EQ(u"Open", bubble.softKeys[0].title);
        EXPECT_EQ(32782u, bubble.softKeys[0].command);
        EXPECT_EQ(u"Hide", bubble.softKeys[1].title);
        EXPECT_EQ(32783u, bubble.softKeys[1].command);
    } else {
        ASSERT_EQ(2u, bubble.choices.size()) << "the link and the button of the body";
        EXPECT_EQ(32782, bubble.choices[0].command);
        EXPECT_EQ(u"Open", bubble.choices[0].label);
        EXPECT_EQ(32783, bubble.choices[1].command);
        EXPECT_EQ(u"Hide", bubble.choices[1].label);
    }
    EXPECT_EQ(1, soundsPlayed());

    // The desktop shows the same choices while the device is behind; "Open" there
    // brings the program to the front and takes the bubble away.
    const auto twin = host().notification();
    ASSERT_TRUE(twin.has_value()) << "no desktop notification";
    std::vector<std::string> labels;
    for (const auto& action : twin->actions) {
        labels.push_back(action.label);
    }
    EXPECT_EQ((std::vector<std::string>{"Open", "Hide"}), labels);
    ASSERT_TRUE(host().chooseAction("Open"));
    driver().settle();
    EXPECT_TRUE(bubbles().empty());
    EXPECT_TRUE(host().deviceInFront());
    EXPECT_EQ(screen().frame(), GetForegroundWindow());
}

// The last argument names the cases after their text instead of their index; such names may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Versions, ProgramAlarmForm,
                         testing::Values(VersionCase{"choicesInTheBody", 4, 56}, VersionCase{"softKeys", 5, 88},
                                         VersionCase{"softKeysLater", 6, 88}),
                         [](const testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

using ProgramAlarmChoices = ProgramAlarm;

TEST_F(ProgramAlarmChoices, HideRemovesTheBubbleAndLeavesTheOtherProgramInFront)
{
    startAt(5);
    completeInTheBackground();
    const auto shown = bubbles();
    ASSERT_EQ(1u, shown.size());
    tapAt(centre(shown[0].softKeys[1].rect));  // "Hide", on the device's own screen
    EXPECT_TRUE(bubbles().empty());
    EXPECT_FALSE(host().notification().has_value());
    EXPECT_FALSE(host().deviceInFront());
}

TEST_F(ProgramAlarmChoices, ASecondAlarmReplacesAnUnansweredBubble)
{
    startAt(4);  // a bubble without soft keys leaves the left key to the program
    completeInTheBackground();
    driver().bringDeviceToFront();
    pressStartStop();
    driver().bringOtherProgramToFront();
    driver().advance(240000);
    EXPECT_EQ(1u, bubbles().size()) << "a bubble of the first run was left behind";
}

TEST_F(ProgramAlarmChoices, InFrontNoBubbleYetTheSoundAndTheSettingsKey)
{
    startAt(5);
    // Checked after the start, so that the key's later presence can only come from the timer's
    // run.
    ASSERT_FALSE(keyExists(kSoundKey));
    pressStartStop();
    driver().advance(240000);
    EXPECT_EQ(u"Your tea is ready.", screen().timeText());
    EXPECT_EQ(1, soundsPlayed());
    EXPECT_TRUE(keyExists(kSoundKey)) << "looking up the sound creates its settings key";

    EXPECT_TRUE(bubbles().empty()) << "a bubble was raised while the frame was in front";
}

// What the device holds at the moment the ready text reaches the time label.
class ReadyTextWitness {
public:
    // Puts Watching in front of the label's own window procedure. A window procedure receives no
    // object, so everything it needs is static; -1 means the ready text has not come by, which
    // keeps "no sound yet" (0) from passing by default.
    explicit ReadyTextWitness(HWND label)
    {
        s_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watching)));
    }
    static inline std::atomic<int> s_bubbles{-1};
    static inline std::atomic<int> s_sounds{-1};

private:
    static LRESULT CALLBACK Watching(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        // Counts before the message is passed on, so the label still shows its old text at that
        // moment.
        if (msg == WM_SETTEXT && std::u16string(reinterpret_cast<LPCWSTR>(lParam)) == u"Your tea is ready.") {
            s_bubbles = static_cast<int>(shell::notify::shownBubbles().size());
            s_sounds = static_cast<int>(RecordingHost::installed().playedSounds().size());
        }
        return CallWindowProc(s_previous, hwnd, msg, wParam, lParam);
    }
    static inline WNDPROC s_previous = nullptr;
};

TEST_F(ProgramAlarmChoices, TheBubbleComesBeforeTheReadyTextAndTheSoundAfterIt)
{
    startAt(5);
    // The label exists only once the program has started, and the watch must be in place before
    // the timer runs.
    ReadyTextWitness witness(screen().labelTime());
    pressStartStop();
    driver().bringOtherProgramToFront();
    driver().advance(240000);
    EXPECT_EQ(1, ReadyTextWitness::s_bubbles.load());
    EXPECT_EQ(0, ReadyTextWitness::s_sounds.load());
    EXPECT_EQ(1, soundsPlayed());
}

TEST_F(ProgramAlarmChoices, WithItsOwnDialogInFrontTheProgramStillRaisesTheBubble)
{
    startAt(5);
    pressStartStop();
    // Menu > About..., second from the bottom of the right soft key's popup.
    driver().key(VK_F2);
    driver().key(VK_UP);
    driver().key(VK_UP);
    driver().key(VK_RETURN);
    // Without this check a missed menu item would leave the frame in front and the test would no
    // longer be about a dialog.
    ASSERT_NE(screen().frame(), GetForegroundWindow());
    driver().advance(240000);
    EXPECT_EQ(1u, bubbles().size());
    EXPECT_EQ(1, soundsPlayed());
}

TEST_F(ProgramAlarmChoices, PlaysTheSoundFileOfTheNotificationSettings)
{
    const std::vector<int16_t> samples{0, 1200, -1200, 3000, -3000, 0};
    const std::string path = writeWave(samples);
    HKEY hKey = NULL;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyEx(HKEY_CURRENT_USER, kSoundKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL));
    // Widens byte by byte, which is right only for an ASCII path.
    const std::u16string wave(path.begin(), path.end());
    // The size is in bytes and includes the terminator: a path of 20 characters is stored as 21 *
    // 2 = 42.
    RegSetValueEx(hKey, u"Wave", 0, REG_SZ, reinterpret_cast<const BYTE*>(wave.c_str()),
                  static_cast<DWORD>((wave.size() + 1) * sizeof(char16_t)));
    RegCloseKey(hKey);

    startAt(5);
    pressStartStop();
    driver().advance(240000);
    const auto played = host().playedSounds();
    ASSERT_EQ(1u, played.size());
    EXPECT_EQ(8000, played[0].sampleRate);
    EXPECT_EQ(1, played[0].channels);
    EXPECT_EQ(samples, played[0].samples);
}

TEST_F(ProgramAlarmChoices, ExitRemovesAShownBubble)
{
    startAt(5);
    completeInTheBackground();
    ASSERT_EQ(1u, bubbles().size());
    EXPECT_EQ(0, run().close());
    // The list comes from the shell, not the program, so it can still be read after the program
    // has ended.
    EXPECT_TRUE(bubbles().empty());
    EXPECT_FALSE(host().notification().has_value());
}

}  // namespace
}  // namespace bt::test
