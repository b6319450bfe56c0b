// CountdownTests.cpp: whole countdowns on the manual clock, seen on the time label, the
// soft key, the speaker and the frame's end message; the keep-awake worker alongside.
#include "tests/program/ProgramFixture.h"

#include <climits>

namespace bt::test {
namespace {

const FontInfo kCountdownFont{26, 700};
const FontInfo kReadyFont{16, 700};
const std::u16string kReady = u"Your tea is ready.";
const host::KeyInjection kKeyUpF4{0x73, 0, 2, 0};

// Every text the time label is given, in order, seen at the label's own window.
class TimeLabelLog {
public:
    explicit TimeLabelLog(HWND label)
    {
        s_texts.clear();
        s_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Logging)));
    }
    std::vector<std::u16string> texts() const
    {
        std::lock_guard lock(s_mutex);
        return s_texts;
    }

private:
    static LRESULT CALLBACK Logging(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_SETTEXT) {
            std::lock_guard lock(s_mutex);
            s_texts.emplace_back(reinterpret_cast<LPCWSTR>(lParam));
        }
        return CallWindowProc(s_previous, hwnd, msg, wParam, lParam);
    }
    static inline std::mutex s_mutex;
    static inline std::vector<std::u16string> s_texts;
    static inline WNDPROC s_previous = nullptr;
};

using ProgramCountdown = ProgramTest;

TEST_F(ProgramCountdown, RunsToTheEndAndRaisesTheAlarmOnce)
{
    startProgram();  // an empty store: "Black", 4 minutes
    EndMessageCounter ended(screen().frame());
    EXPECT_EQ(u"", screen().timeText());
    EXPECT_EQ(u"Start", screen().softKey());

    pressStartStop();
    EXPECT_EQ(u"4:00", screen().timeText());
    EXPECT_EQ(kCountdownFont, screen().timeFont());
    EXPECT_EQ(u"Stop", screen().softKey());

    const struct {
        uint64_t at;
        const char16_t* text;
    } ticks[] = {{999, u"4:00"}, {1000, u"3:59"}, {48000, u"3:12"}, {180000, u"1:00"}, {181000, u"0:59"},
                 {239000, u"0:01"}};
    uint64_t now = 0;
    for (const auto& tick : ticks) {
        driver().advance(tick.at - now);
        now = tick.at;
        EXPECT_EQ(tick.text, screen().timeText()) << "at " << now << " ms";
    }
    EXPECT_EQ(0, soundsPlayed());
    EXPECT_EQ(0, ended.count());

    TimeLabelLog log(screen().labelTime());
    driver().advance(1000);
    EXPECT_EQ((std::vector<std::u16string>{u"0:00", kReady}), log.texts());
    EXPECT_EQ(kReadyFont, screen().timeFont());
    EXPECT_EQ(1, soundsPlayed());
    EXPECT_EQ(1, ended.count());
    EXPECT_EQ(u"Start", screen().softKey());
    EXPECT_EQ(0, host().notificationsShown()) << "the frame was in front";

    driver().advance(60000);
    EXPECT_EQ(kReady, screen().timeText());
    EXPECT_EQ(1, ended.count());
    EXPECT_EQ(1, soundsPlayed());
}

TEST_F(ProgramCountdown, AStopLeavesTheTimeLeftAndEndsTheRunOnce)
{
    const struct {
        uint64_t runFor;
        const char16_t* left;
    } stops[] = {{0, u"4:00"}, {500, u"4:00"}, {48000, u"3:12"}};
    startProgram();
    EndMessageCounter ended(screen().frame());
    int runs = 0;
    for (const auto& stop : stops) {
        pressStartStop();
        driver().advance(stop.runFor);
        pressStartStop();
        runs++;
        EXPECT_EQ(stop.left, screen().timeText()) << "after " << stop.runFor << " ms";
        EXPECT_EQ(kCountdownFont, screen().timeFont());
        EXPECT_EQ(u"Start", screen().softKey());
        EXPECT_EQ(runs, ended.count());
        driver().advance(5000);
        EXPECT_EQ(stop.left, screen().timeText()) << "the stopped run went on";
    }
    EXPECT_EQ(0, soundsPlayed());
}

struct LengthCase {
    const char* name;
    std::vector<StoredPreset> store;
    const char16_t* start;
    const char16_t* afterOneSecond;
};

// Its name, in failure messages and in the names ctest shows.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class ProgramCountdownLength : public ProgramTest, public testing::WithParamInterface<LengthCase> {
    void beforeStart() override { seedPresets(GetParam().store); }
};

TEST_P(ProgramCountdownLength, StartsFromTheBarsMinutes)
{
    startProgram();
    pressStartStop();
    EXPECT_EQ(GetParam().start, screen().timeText());
    driver().advance(1000);
    EXPECT_EQ(GetParam().afterOneSecond, screen().timeText());
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ProgramCountdownLength,
    testing::Values(
        // No preset loads (0 minutes is skipped), so the bar holds 0: empty, then ready at once.
        LengthCase{"zero", {{u"Zero", 0}}, u"0:00", u"Your tea is ready."},
        LengthCase{"ninety", {{u"Long", 90}}, u"90:00", u"89:59"},
        // Minutes x 60 saturates instead of wrapping to a negative count.
        LengthCase{"largest", {{u"Huge", 0x7FFFFFFF}}, u"35791394:07", u"35791394:06"},
        LengthCase{"justOverflowing", {{u"Big", 35791395}}, u"35791394:07", u"35791394:06"}),
    [](const testing::TestParamInfo<LengthCase>& info) { return std::string(info.param.name); });

TEST_F(ProgramCountdown, ZeroMinutesShowsAnEmptyTickThenTheAlarm)
{
    seedPresets({{u"Zero", 0}});
    startProgram();
    pressStartStop();
    TimeLabelLog log(screen().labelTime());
    driver().advance(1000);
    EXPECT_EQ((std::vector<std::u16string>{u"", kReady}), log.texts());
    EXPECT_EQ(1, soundsPlayed());
    EXPECT_EQ(u"Start", screen().softKey());
}

TEST_F(ProgramCountdown, ANewRunTakesTheBarAgainAndTheBarDoesNotTouchARunningOne)
{
    startProgram();
    pressStartStop();
    driver().advance(3000);
    tapAt(screen().barCell(2));
    driver().advance(1000);
    EXPECT_EQ(u"3:56", screen().timeText());
    pressStartStop();

    pressStartStop();
    EXPECT_EQ(u"2:00", screen().timeText());
    driver().advance(120000);
    EXPECT_EQ(kReady, screen().timeText());

    pressStartStop();  // after a completed run: the countdown font again
    EXPECT_EQ(u"2:00", screen().timeText());
    EXPECT_EQ(kCountdownFont, screen().timeFont());
}

TEST_F(ProgramCountdown, AStopSignalLeftOverNeverEndsTheNextRun)
{
    startProgram();
    pressStartStop();
    driver().advance(2000);
    // Two presses in a row: the second either repeats the stop request before the
    // run has ended, leaving a signal nobody waits for, or starts a new run.
    for (int press = 0; press < 2; press++) {
        driver().device().inject({host::InputKind::KeyDown, 0, 0, VK_F1});
        driver().device().inject({host::InputKind::KeyUp, 0, 0, VK_F1});
    }
    driver().settle();
    if (screen().softKey() == u"Start") {
        pressStartStop();
    }
    ASSERT_EQ(u"4:00", screen().timeText());
    driver().advance(1000);
    EXPECT_EQ(u"3:59", screen().timeText());
    EXPECT_EQ(u"Stop", screen().softKey());
}

TEST_F(ProgramCountdown, KeepsTheDeviceAwakeEveryTwentySecondsOnlyWhileRunning)
{
    startProgram();
    RecordingHost& device = host();
    ASSERT_EQ(0u, device.idleResetCount());
    pressStartStop();
    EXPECT_EQ(1u, device.idleResetCount());
    EXPECT_EQ(std::vector<host::KeyInjection>{kKeyUpF4}, device.injectedKeys());

    driver().advance(19000);
    EXPECT_EQ(1u, device.idleResetCount());
    driver().advance(1000);
    EXPECT_EQ(2u, device.idleResetCount());
    driver().advance(45000);
    EXPECT_EQ(4u, device.idleResetCount());

    pressStartStop();
    driver().advance(100000);
    EXPECT_EQ(4u, device.idleResetCount()) << "the worker outlived its run";
    EXPECT_EQ(std::vector<host::KeyInjection>(4, kKeyUpF4), device.injectedKeys());

    // Through a completed run, the alarm included.
    pressStartStop();
    driver().advance(240000);
    EXPECT_EQ(kReady, screen().timeText());
    const uint64_t afterRun = device.idleResetCount();
    // A pair at 0, 20, ... 220 s; the one due at 240 s races the run's end.
    EXPECT_TRUE(afterRun == 16u || afterRun == 17u) << afterRun;
    driver().advance(100000);
    EXPECT_EQ(afterRun, device.idleResetCount());
}

}  // namespace
}  // namespace bt::test
