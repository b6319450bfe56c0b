// GoldenTests.cpp: the main screen idle, counting and ready, pixel for pixel, at 96
// and 192 dpi. References live in golden/; BREWTICK_UPDATE_GOLDEN=1 rewrites them.
#include "tests/program/ProgramFixture.h"
#include "tests/support/Golden.h"

namespace bt::test {
namespace {

class ProgramGolden : public ProgramTest, public testing::WithParamInterface<int> {};

TEST_P(ProgramGolden, MainScreenIdleCountingAndReady)
{
    const int dpi = GetParam();
    host::Profile profile;
    profile.dpi = dpi;
    profile.screenWidth = 240 * dpi / 96;
    profile.screenHeight = 320 * dpi / 96;
    startProgram(profile);
    const std::string suffix = "-" + std::to_string(dpi);

    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "idle" + suffix));
    tapAt(screen().barCell(5));
    pressStartStop();
    driver().advance(108000);  // 3:12 left
    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "counting" + suffix));
    driver().advance(192000);
    EXPECT_TRUE(screenMatchesGolden(BREWTICK_GOLDEN_DIR, "ready" + suffix));
}

INSTANTIATE_TEST_SUITE_P(Densities, ProgramGolden, testing::Values(96, 192));

}  // namespace
}  // namespace bt::test
