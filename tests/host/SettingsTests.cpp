// SettingsTests.cpp: the device's environment settings: the profile, the title bar's
// clock and the screenshot path, each invalid value one warning that keeps the default.
#include "platform/host/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

using bt::host::Profile;

// Feeds settings from in-memory tables to bt::host::Settings and checks both the values that come
// back and the warnings reported on the way. settingsOf joins a table and a warning list into a
// Settings object, parse goes on to its Profile, and the tests pass their rows through one or the
// other. The last test goes through fromEnvironment instead, with real process variables and
// captured stderr. A Case row pairs an input table with the expected screen, density, orientation,
// system version and warning count.
struct Case {
    const char* name;
    std::map<std::string, std::string> settings;
    int width, height, dpi;
    bool landscape;
    int osMajor, osMinor;
    std::size_t warnings;
};

// The lookup holds its own copy of the table, so a Settings made from a temporary map, as in the
// empty-value test, can be queried after that statement ends. The warning list is held by pointer
// and must outlive the result.
bt::host::Settings settingsOf(const std::map<std::string, std::string>& table, std::vector<std::string>* warnings)
{
    return bt::host::Settings(
        [table](const std::string& name) -> std::optional<std::string> {
            const auto it = table.find(name);
            // An absent name gives nullopt but a name set to "" gives an empty string, so Settings
            // itself has to treat the two alike.
            return it == table.end() ? std::nullopt : std::optional(it->second);
        },
        [warnings](const std::string& line) { warnings->push_back(line); });
}

// Warnings are appended to the caller's list; a caller that counts them must start with an empty
// one.
Profile parse(const std::map<std::string, std::string>& settings, std::vector<std::string>* warnings)
{
    return settingsOf(settings, warnings).profile();
}

TEST(HostSettings, ProfileSettingsTable)
{
    // A dpi setting scales the profile's screen by the ratio of densities, rounded to nearest: 240
    // * 131 / 96 = 327.5 gives 328 and 320 * 131 / 96 = 436.7 gives 437. From vga at 192 dpi, 128
    // gives 480 * 128 / 192 = 320 and 640 * 128 / 192 = 426.7, so 427. An explicit screen size is
    // not scaled.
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
        // A fresh list for each row, so the count compared below belongs to that row alone.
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

TEST(HostSettings, ProfileTimingScaleAndBuildSettings)
{
    std::vector<std::string> warnings;
    // The third part of the version, 3000, is expected in osBuild.
    const Profile p = parse({{"BREWTICK_HOLD_MS", "750"}, {"BREWTICK_IDLE_MS", "1000"}, {"BREWTICK_SCALE", "3"},
                             {"BREWTICK_OS_VERSION", "6.5.3000"}},
                            &warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(p.holdTimeMs, 750u);
    EXPECT_EQ(p.idleTimeMs, 1000u);
    EXPECT_EQ(p.windowScale, 3);
    EXPECT_EQ(p.osBuild, 3000u);

    // The same list is reused; the count of two below relies on the first parse having added
    // nothing.
    const Profile bad = parse({{"BREWTICK_SCALE", "0"}, {"BREWTICK_IDLE_MS", "soon"}}, &warnings);
    // This would be 0 whether the value was accepted or refused, so the warning checked below is
    // what shows the refusal.
    EXPECT_EQ(bad.windowScale, 0);
    EXPECT_EQ(bad.idleTimeMs, 60000u);
    // An ASSERT, because the next lines index both entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(warnings.size(), 2u);
    // The order of the warnings is fixed too: the idle time comes before the scale, although the
    // table above names the scale first.
    EXPECT_NE(warnings[0].find("BREWTICK_IDLE_MS="), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("BREWTICK_SCALE=0"), std::string::npos) << warnings[1];
}

TEST(HostSettings, AnEmptyValueIsNoValue)
{
    std::vector<std::string> warnings;
    const auto settings = settingsOf({{"BREWTICK_IDLE_MS", ""}, {"BREWTICK_CLOCK", ""}, {"BREWTICK_SCREENSHOT", ""}},
                                     &warnings);
    EXPECT_EQ(settings.profile().idleTimeMs, 60000u);
    EXPECT_EQ(settings.clockStartOfDayMs(), std::nullopt);
    EXPECT_EQ(settings.screenshotPath(), "brewtick-screenshot.png");
    EXPECT_TRUE(warnings.empty());
}

TEST(HostSettings, ClockIsHoursAndMinutesOrOneWarningAndTheLocalTime)
{
    std::vector<std::string> warnings;
    // 09:59 is 599 minutes after midnight, so 35,940,000 ms.
    EXPECT_EQ(settingsOf({{"BREWTICK_CLOCK", "09:59"}}, &warnings).clockStartOfDayMs(), (9 * 60 + 59) * 60'000u);
    EXPECT_EQ(settingsOf({{"BREWTICK_CLOCK", "23:59"}}, &warnings).clockStartOfDayMs(), (23 * 60 + 59) * 60'000u);
    // Midnight is a set clock with the value 0, distinct from the nullopt of an unset or invalid
    // one.
    EXPECT_EQ(settingsOf({{"BREWTICK_CLOCK", "00:00"}}, &warnings).clockStartOfDayMs(), 0u);
    EXPECT_TRUE(warnings.empty());
    // Covers an hour and a minute one past their range, a missing leading zero, a wrong or absent
    // separator, letters, a sign, and text after a valid start.
    for (const char* bad : {"24:00", "12:60", "9:59", "09-59", "0959", "ab:cd", "-1:00", "09:5x", "09:59:00"}) {
        SCOPED_TRACE(bad);
        warnings.clear();
        EXPECT_EQ(settingsOf({{"BREWTICK_CLOCK", bad}}, &warnings).clockStartOfDayMs(), std::nullopt);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], "BREWTICK_CLOCK=" + std::string(bad) +
                                   " is not valid (expected HH:MM, 00:00..23:59); using the default");
    }
}

TEST(HostSettings, LanguagesFollowTheLocaleVariablesInTheDesktopsOrder)
{
    struct LanguageCase {
        std::map<std::string, std::string> settings;
        std::vector<bt::host::LangId> expected;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. A locale with a region gives a full id,
    // de_DE being 0x0407, while a bare "de" in LANGUAGE gives the neutral 0x0007. LANGUAGE keeps
    // its order but has no effect when the locale is C.
    const LanguageCase cases[] = {
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {0x0407}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {0x040C}},
        {{{"LC_ALL", "sv_SE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {0x041D}},
        {{{"LC_ALL", ""}, {"LANG", "pl_PL.UTF-8"}}, {0x0415}},  // empty counts as unset
        {{{"LANGUAGE", "ru:de"}, {"LANG", "pl_PL.UTF-8"}}, {0x0019, 0x0007}},
        {{{"LANGUAGE", "ru:de"}, {"LC_ALL", "C"}, {"LANG", "pl_PL.UTF-8"}}, {}},
        {{{"LANG", "C.UTF-8"}}, {}},
        {{{"LANGUAGE", "ru"}}, {}},  // no locale at all is the C locale
        // The time's locale does not choose the language.
        {{{"LC_TIME", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}}, {0x0409}},
    };
    for (const LanguageCase& c : cases) {
        std::vector<std::string> warnings;
        const bt::host::UiLanguages languages = parse(c.settings, &warnings).languages;
        EXPECT_EQ(std::vector<bt::host::LangId>(languages.begin(), languages.end()), c.expected)
            << testing::PrintToString(c.settings);
        EXPECT_TRUE(warnings.empty());
    }
}

TEST(HostSettings, TheEnvironmentWarnsOnStderrOnceAndKeepsTheDefault)
{
    setenv("BREWTICK_PROFILE", "vga", 1);
    setenv("BREWTICK_ORIENTATION", "upside-down", 1);
    setenv("BREWTICK_CLOCK", "25:00", 1);
    // Capture starts before the first read, since a warning is printed once and a later start
    // would miss it.
    testing::internal::CaptureStderr();
    const Profile p = bt::host::Settings::fromEnvironment().profile();
    const auto clock = bt::host::Settings::fromEnvironment().clockStartOfDayMs();
    // Read again, as the device and the shell each do: nothing new is said.
    bt::host::Settings::fromEnvironment().profile();
    bt::host::Settings::fromEnvironment().clockStartOfDayMs();
    const std::string err = testing::internal::GetCapturedStderr();
    // The variables are removed before the checks, so that later tests in this process do not
    // inherit them.
    unsetenv("BREWTICK_PROFILE");
    unsetenv("BREWTICK_ORIENTATION");
    unsetenv("BREWTICK_CLOCK");
    EXPECT_EQ(p.screenWidth, 480);
    EXPECT_FALSE(p.landscape);
    EXPECT_EQ(clock, std::nullopt);
    EXPECT_NE(err.find("brewtick: BREWTICK_ORIENTATION=upside-down is not valid"), std::string::npos) << err;
    EXPECT_NE(err.find("brewtick: BREWTICK_CLOCK=25:00 is not valid"), std::string::npos) << err;
    // Two invalid variables, each read twice, must leave exactly two lines.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
}

}  // namespace
