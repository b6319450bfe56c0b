// EndingTests.cpp: however the desktop ends the real executable (the window manager's
// close, a session signal, the X server going away, the window destroyed by another
// program) it ends in order, as the handheld does when switched off: its exit code says
// how it ended, and its store holds what its exit wrote (a first run writes "Black").
#include "tests/host/WindowFixture.h"
#include "tests/program/ProgramFixture.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;

enum class Ending { WindowManagerClose, Signal, DisplayServerCrash, WindowDestroyed };

struct EndingCase {
    const char* name;
    Ending ending;
    int signal;  // for Ending::Signal
    int exitCode;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

const EndingCase kEndings[] = {
    {"WindowManagerClose", Ending::WindowManagerClose, 0, 0},
    {"SIGTERM", Ending::Signal, SIGTERM, 128 + SIGTERM},
    {"SIGINT", Ending::Signal, SIGINT, 128 + SIGINT},
    {"SIGHUP", Ending::Signal, SIGHUP, 128 + SIGHUP},
    {"SIGQUIT", Ending::Signal, SIGQUIT, 128 + SIGQUIT},
    {"DisplayServerCrash", Ending::DisplayServerCrash, 0, 3},
    {"WindowDestroyedByAnotherProgram", Ending::WindowDestroyed, 0, 4},
};

class BrewtickEnding : public WindowTest {
protected:
    BrewtickEnding() : WindowTest("brewtick") {}

    void startProgram()
    {
        startWindow(BREWTICK_PATH, {"SDL_AUDIODRIVER=dummy"}, {"DBUS_SESSION_BUS_ADDRESS"});
    }

    // The left soft key, at 96 dpi in portrait.
    static constexpr int kLeftSoftKeyX = 60, kSoftKeyY = 307;
};

class BrewtickEndsInOrder : public BrewtickEnding, public testing::WithParamInterface<EndingCase> {};

TEST_P(BrewtickEndsInOrder, AndItsStoreIsWritten)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    ASSERT_TRUE(readStore().presets.empty()) << "the presets were written before the end";
    const EndingCase& c = GetParam();
    switch (c.ending) {
    case Ending::WindowManagerClose:
        m_display->close(m_window);
        break;
    case Ending::Signal:
        m_program->signal(c.signal);
        break;
    case Ending::DisplayServerCrash:
        m_display->endDisplay();
        break;
    case Ending::WindowDestroyed:
        m_display->run("xdotool windowclose " + m_window);
        break;
    }
    const auto code = m_program->waitFor(10s);
    ASSERT_TRUE(code) << "the program did not end\n" << readTextFile(m_stderrPath);
    EXPECT_EQ(*code, c.exitCode) << readTextFile(m_stderrPath);
    EXPECT_EQ(readStore().presets, (std::vector<StoredPreset>{{u"Black", 4}})) << readTextFile(m_stderrPath);
}

INSTANTIATE_TEST_SUITE_P(Endings, BrewtickEndsInOrder, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

TEST_F(BrewtickEnding, SignalsThatMeanNothingToItLeaveItRunning)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    for (const int signal : {SIGPIPE, SIGUSR1, SIGUSR2}) {
        m_program->signal(signal);
    }
    // Still there and still answering: Start relabels its soft key.
    std::this_thread::sleep_for(300ms);
    const auto before = capture();
    ASSERT_TRUE(before) << readTextFile(m_stderrPath);
    click(kLeftSoftKeyX, kSoftKeyY);
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
        const auto now = capture();
        answered = now && now->pixels != before->pixels;
    }
    EXPECT_TRUE(answered) << "the program no longer answers\n" << readTextFile(m_stderrPath);
    EXPECT_EQ(closeWindow(), 0) << readTextFile(m_stderrPath);
    EXPECT_EQ(readStore().presets, (std::vector<StoredPreset>{{u"Black", 4}}));
}

}  // namespace
}  // namespace bt::test
