// SoakTests.cpp: many start/stop cycles at seeded random moments on the manual clock,
// each process ending the program at a random moment of its own, mid-count or not.
//
// Every run, stopped or completed, must end with exactly one end message at the frame
// and the soft key back on "Start". BREWTICK_SOAK_CYCLES sets the cycles per process.
#include "tests/program/ProgramFixture.h"

#include <cstdlib>
#include <random>
#include <string>

namespace bt::test {
namespace {

constexpr int kDefaultCycles = 100;
constexpr uint64_t kRunMs = 60 * 1000;  // the seeded preset's one minute

int cyclesPerProcess()
{
    const char* setting = std::getenv("BREWTICK_SOAK_CYCLES");
    const int cycles = setting != nullptr ? std::atoi(setting) : 0;
    return cycles > 0 ? cycles : kDefaultCycles;
}

class ProofSoak : public ProgramTest, public testing::WithParamInterface<int> {
protected:
    void beforeStart() override { seedPresets({{u"Quick", 1}}); }
};

TEST_P(ProofSoak, EveryRunEndsOnceAndTheSoftKeyComesBack)
{
    std::mt19937 random(static_cast<unsigned>(GetParam()));
    startProgram();
    EndMessageCounter ended(screen().frame());
    const int cycles = cyclesPerProcess();

    int runs = 0;
    int completed = 0;
    for (int cycle = 0; cycle < cycles; cycle++) {
        pressStartStop();
        runs++;
        ASSERT_EQ(u"Stop", screen().softKey()) << "cycle " << cycle;

        // One run in six goes to its end or past it; the rest stop at once, on a
        // tick, between ticks, or in the last second.
        uint64_t wait = 0;
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0: wait = 0; break;
        case 1: wait = 1000 * std::uniform_int_distribution<uint64_t>(1, 59)(random); break;
        case 2: wait = kRunMs + std::uniform_int_distribution<uint64_t>(0, 3000)(random); break;
        case 3: wait = kRunMs - std::uniform_int_distribution<uint64_t>(1, 1000)(random); break;
        default: wait = std::uniform_int_distribution<uint64_t>(1, kRunMs - 1)(random); break;
        }
        driver().advance(wait);
        if (wait >= kRunMs) {
            completed++;
            EXPECT_EQ(u"Your tea is ready.", screen().timeText()) << "cycle " << cycle << ", " << wait << " ms";
        } else {
            pressStartStop();
            const int left = static_cast<int>((kRunMs - wait + 999) / 1000);
            const std::u16string held =
                left == 60 ? u"1:00" : u"0:" + std::u16string{char16_t(u'0' + left / 10), char16_t(u'0' + left % 10)};
            EXPECT_EQ(held, screen().timeText()) << "cycle " << cycle << ", stopped at " << wait << " ms";
        }
        ASSERT_EQ(runs, ended.count()) << "cycle " << cycle << ", " << wait << " ms";
        ASSERT_EQ(u"Start", screen().softKey()) << "cycle " << cycle << ", " << wait << " ms";
    }

    // The exit at a random moment: idle, or anywhere in one more run, or after its end.
    if (random() % 4 != 0) {
        pressStartStop();
        runs++;
        driver().advance(std::uniform_int_distribution<uint64_t>(0, kRunMs + 3000)(random));
    }
    EXPECT_EQ(0, run().close()) << "the exit hung or failed after " << runs << " runs";
    RecordProperty("runs", runs);
    RecordProperty("completed", completed);
    std::printf("runs %d, completed %d\n", runs, completed);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ProofSoak, testing::Range(1, 11));

}  // namespace
}  // namespace bt::test
