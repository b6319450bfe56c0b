// LifecycleTests.cpp: exits in the middle of a countdown and of its alarm: the run
// ends, nothing outlives the program, and the presets are still saved.
#include "tests/program/ProgramFixture.h"

namespace bt::test {
namespace {

using ProgramLifecycle = ProgramTest;

TEST_F(ProgramLifecycle, ExitDuringACountdownEndsItAndSaves)
{
    startProgram();
    pressStartStop();
    driver().advance(5000);
    ASSERT_EQ(u"3:55", screen().timeText());
    const uint64_t resets = host().idleResetCount();

    EXPECT_EQ(0, run().close());
    EXPECT_FALSE(run().running());
    EXPECT_EQ((std::vector<StoredPreset>{{u"Black", 4}}), readStore().presets);
    driver().advance(300000);
    EXPECT_EQ(resets, host().idleResetCount()) << "the keep-awake worker outlived the program";
    EXPECT_EQ(0, soundsPlayed());
}

// Closes the frame from inside the alarm: when the ready font reaches the time
// label, the countdown thread is between its last tick and the sound.
class CloseOnReadyFont {
public:
    CloseOnReadyFont(HWND label, HWND frame)
    {
        s_frame = frame;
        s_previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtr(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Watching)));
    }

private:
    static LRESULT CALLBACK Watching(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_SETFONT && lParam != 0) {
            PostMessage(s_frame, WM_CLOSE, 0, 0);
        }
        return CallWindowProc(s_previous, hwnd, msg, wParam, lParam);
    }
    static inline HWND s_frame = NULL;
    static inline WNDPROC s_previous = nullptr;
};

TEST_F(ProgramLifecycle, ExitDuringTheAlarmLetsItFinishAndSaves)
{
    startProgram();
    pressStartStop();
    driver().bringOtherProgramToFront();
    CloseOnReadyFont closer(screen().labelTime(), screen().frame());
    driver().advance(240000);
    EXPECT_EQ(0, run().waitForExit());
    EXPECT_EQ((std::vector<StoredPreset>{{u"Black", 4}}), readStore().presets);
    EXPECT_FALSE(host().notification().has_value()) << "the bubble outlived the program";
}

}  // namespace
}  // namespace bt::test
