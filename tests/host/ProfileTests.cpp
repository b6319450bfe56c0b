// ProfileTests.cpp: the device profile from its environment settings.
#include "platform/host/Device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

using bt::host::Profile;

// Checks how a Profile is built from named text settings, first through an in-memory lookup and
// then through the real process environment. Table rows pair a set of settings with the expected
// screen, density, orientation, OS version and number of warnings. A missing setting leaves the
// default silently, while a refused one also adds a warning to the caller's list. The environment
// test changes process-wide state and takes its variables away again, so that later tests do not
// see them.
struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    // The rows are filled by position, so a field added or moved here shifts the values in the
    // whole table.
    int width, height, dpi;
    bool landscape;
    int osMajor, osMinor;
    std::size_t warnings;
};

Profile parse(const std::map<std::string, std::string>& settings, std::vector<std::string>* warnings)
{
    return Profile::fromSettings(
        [&](const std::string& name) -> std::optional<std::string> {
            const auto it = settings.find(name);
            // A name absent from the map gives nullopt, which stands for a variable that is not
            // set.
            return it == settings.end() ? std::nullopt : std::optional(it->second);
        },
        warnings);
}

TEST(HostProfile, SettingsTable)
{
    // An explicit density rescales the profile's size, rounded to the nearest pixel: 240 * 131 /
    // 96 = 327.5 gives 328, and 320 * 131 / 96 = 436.7 gives 437. An explicit screen size is taken
    // as it is. Landscape sets only the flag; width and height stay 240 x 320.
    const Case cases[] = {
        {"defaults", {}, 240, 320, 96, false, 5, 1, 0},
        {"vga", {{"BREWTICK_PROFILE", "vga"}}, 480, 640, 192, false, 5, 1, 0},
        {"dpi scales qvga", {{"BREWTICK_DPI", "131"}}, 328, 437, 131, false, 5, 1, 0},
        {"dpi with explicit screen", {{"BREWTICK_DPI", "131"}, {"BREWTICK_SCREEN", "320x240"}}, 320, 240, 131, false, 5, 1, 0},
        {"vga then dpi", {{"BREWTICK_PROFILE", "vga"}, {"BREWTICK_DPI", "128"}}, 320, 427, 128, false, 5, 1, 0},
        {"landscape", {{"BREWTICK_ORIENTATION", "landscape"}}, 240, 320, 96, true, 5, 1, 0},
        {"os 4.2", {{"BREWTICK_OS_VERSION", "4.2"}}, 240, 320, 96, false, 4, 2, 0},
        {"bad profile name", {{"BREWTICK_PROFILE", "hvga"}}, 240, 320, 96, false, 5, 1, 1},
        {"dpi out of range", {{"BREWTICK_DPI", "0"}}, 240, 320, 96, false, 5, 1, 1},
        {"dpi with junk", {{"BREWTICK_DPI", "96dpi"}}, 240, 320, 96, false, 5, 1, 1},
        {"screen without x", {{"BREWTICK_SCREEN", "240"}}, 240, 320, 96, false, 5, 1, 1},
        {"screen negative", {{"BREWTICK_SCREEN", "-240x320"}}, 240, 320, 96, false, 5, 1, 1},
        {"orientation typo", {{"BREWTICK_ORIENTATION", "sideways"}}, 240, 320, 96, false, 5, 1, 1},
        {"os version one number", {{"BREWTICK_OS_VERSION", "5"}}, 240, 320, 96, false, 5, 1, 1},
        {"os version empty minor", {{"BREWTICK_OS_VERSION", "6."}}, 240, 320, 96, false, 5, 1, 1},
        {"two bad settings", {{"BREWTICK_DPI", "x"}, {"BREWTICK_HOLD_MS", "-1"}}, 240, 320, 96, false, 5, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each row, because parse adds to the list and the row's count covers that row
        // alone.
        std::vector<std::string> warnings;
        const Profile p = parse(c.settings, &warnings);
        EXPECT_EQ(p.screenWidth, c.width);
        EXPECT_EQ(p.screenHeight, c.height);
        EXPECT_EQ(p.dpi, c.dpi);
        EXPECT_EQ(p.landscape, c.landscape);
        EXPECT_EQ(p.osMajor, c.osMajor);
        EXPECT_EQ(p.osMinor, c.osMinor);
        EXPECT_EQ(warnings.size(), c.warnings);
    }
}

TEST(HostProfile, TimingScaleAndBuildSettings)
{
    std::vector<std::string> warnings;
    const Profile p = parse({{"BREWTICK_HOLD_MS", "750"}, {"BREWTICK_IDLE_MS", "1000"}, {"BREWTICK_SCALE", "3"},
                             {"BREWTICK_OS_VERSION", "6.5.3000"}},
                            &warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(p.holdTimeMs, 750u);
    EXPECT_EQ(p.idleTimeMs, 1000u);
    EXPECT_EQ(p.windowScale, 3);
    EXPECT_EQ(p.osBuild, 3000u);

    // Reuses the list, which the first parse left empty, so both entries below come from this
    // call.
    const Profile bad = parse({{"BREWTICK_SCALE", "0"}, {"BREWTICK_IDLE_MS", ""}}, &warnings);
    // Zero is also the default, so only the warning shows that the value was refused.
    EXPECT_EQ(bad.windowScale, 0);
    EXPECT_EQ(bad.idleTimeMs, 60000u);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("BREWTICK_IDLE_MS="), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("BREWTICK_SCALE=0"), std::string::npos) << warnings[1];
}

TEST(HostProfile, EnvironmentWarnsOnStderrAndKeepsDefault)
{
    setenv("BREWTICK_PROFILE", "vga", 1);
    setenv("BREWTICK_ORIENTATION", "upside-down", 1);
    testing::internal::CaptureStderr();
    const Profile p = Profile::fromEnvironment();
    // Ends the capture, so it comes before the checks, whose own output should not be swallowed.
    const std::string err = testing::internal::GetCapturedStderr();
    unsetenv("BREWTICK_PROFILE");
    unsetenv("BREWTICK_ORIENTATION");
    EXPECT_EQ(p.screenWidth, 480);
    EXPECT_FALSE(p.landscape);
    EXPECT_NE(err.find("BREWTICK_ORIENTATION=upside-down"), std::string::npos) << err;
    // One newline means one warning: the valid vga setting adds no line of its own.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
