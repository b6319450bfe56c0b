// ClockTests.cpp: the title bar's clock: the wall clock's local time in the form
// of the locale of times (12- or 24-hour), a jump of the wall clock shown at once,
// and its minutes turning with the wall clock's after the jump.
#include "tests/shell/ShellFixture.h"

#include "platform/kernel/Wait.h"
#include "platform/kernel/WallClock.h"
#include "platform/shell/ShellClock.h"
#include "platform/shell/TimeFormat.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace bt::test {
namespace {

// 2026-03-02 in UTC, at h:m:s.
uint64_t utcMs(int h, int m, int s) { return (1'772'409'600ull + h * 3600ull + m * 60ull + s) * 1000; }

void useTimeZone(const char* tz)
{
    setenv("TZ", tz, 1);
    tzset();
}

TEST(TimeFormat, TheLocalesTimeFormatWithoutItsSeconds)
{
    const struct {
        const char* timeFormat;
        const char* pattern;
    } cases[] = {
        {"%H:%M:%S", "%H:%M"},          // C, de_DE, en_GB, ...
        {"%r", "%I:%M %p"},             // en_US: the 12-hour form below
        {"%T", "%H:%M"},
        {"%X", "%H:%M"},
        {"%R", "%H:%M"},
        {"%H.%M.%S", "%H.%M"},          // fi_FI
        {"%l:%M:%S %p %Z", "%l:%M %p %Z"},
        {"%H時%M分%S秒", "%H時%M分"},  // ja_JP
        {"%p %I:%M:%S", "%p %I:%M"},    // ko_KR
        {"%I:%M %p", "%I:%M %p"},       // none to leave out
        {"", "%H:%M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shell::minutesPattern(c.timeFormat, "%I:%M:%S %p"), c.pattern) << c.timeFormat;
    }
}

TEST(TimeFormat, TwelveOrTwentyFourHoursAsTheLocaleWrites)
{
    // Locales of the test's own, so that the machine need not have them installed.
    const std::filesystem::path folder = std::filesystem::path(std::getenv("BREWTICK_DATA_HOME")) / "locales";
    std::filesystem::create_directories(folder);
    for (const char* name : {"en_US", "de_DE"}) {
        const std::string command = "localedef -i " + std::string(name) + " -f UTF-8 " + (folder / name).string() +
                                    ".UTF-8 >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    setenv("LOCPATH", folder.c_str(), 1);
    std::tm afternoon{};
    afternoon.tm_hour = 15;
    afternoon.tm_min = 30;
    afternoon.tm_sec = 42;
    std::tm morning = afternoon;
    morning.tm_hour = 9;
    morning.tm_min = 5;
    const struct {
        const char* locale;
        const char16_t* afternoon;
        const char16_t* morning;
    } cases[] = {
        {"en_US.UTF-8", u"03:30 PM", u"09:05 AM"},
        {"de_DE.UTF-8", u"15:30", u"09:05"},
        {"C.UTF-8", u"15:30", u"09:05"},
        {"", u"15:30", u"09:05"},
        {"xx_YY.UTF-8", u"15:30", u"09:05"},  // not installed: as the C locale
    };
    for (const auto& c : cases) {
        const shell::TimeFormat format(c.locale);
        EXPECT_EQ(format.format(afternoon), c.afternoon) << c.locale;
        EXPECT_EQ(format.format(morning), c.morning) << c.locale;
    }
}

TEST(ShellClock, TheWallClocksLocalTimeAcrossADaylightSavingChange)
{
    kernel::useManualClock();
    // Central Europe, whose summer time starts on 2026-03-29 at 01:00 UTC.
    useTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
    const shell::ShellClock clock{shell::TimeFormat("")};
    kernel::setManualWallClock(utcMs(0, 59, 30) + 27ull * 24 * 3600 * 1000);
    EXPECT_EQ(clock.text(0), u"01:59");
    EXPECT_EQ(clock.msToNextMinute(0), 30'000u);
    kernel::advanceManualClock(30'000);
    EXPECT_EQ(clock.text(0), u"03:00");
    kernel::setManualWallClock(utcMs(15, 30, 0));  // a clock set by hand
    EXPECT_EQ(clock.text(0), u"16:30");
    EXPECT_EQ(clock.msToNextMinute(0), 60'000u);
    useTimeZone("UTC0");  // a new time zone counts at the next look
    EXPECT_EQ(clock.text(0), u"15:30");
}

class TitleClock : public ShellTest, public ::testing::Test {
protected:
    // The wall clock's form, not the tests' fixed start.
    TitleClock() : ShellTest(96, nullptr) {}
    void SetUp() override { useTimeZone("UTC0"); }
    RECT clockRect() const { return RECT{width() - scale(44), 0, width(), scale(26)}; }
};

TEST_F(TitleClock, AJumpOfTheWallClockShowsAtOnceAndItsMinutesTurnFromThere)
{
    kernel::setManualWallClock(utcMs(10, 46, 30));
    createProgramWindow("frame", u"Brewtick");
    const std::vector<uint32_t> at1046 = pixels(clockRect());
    // A resume or an NTP step 5 min 20 s ahead: shown without waiting for the minute.
    kernel::setManualWallClock(utcMs(10, 51, 50));
    driver.settle();
    const std::vector<uint32_t> at1051 = pixels(clockRect());
    EXPECT_NE(at1046, at1051);
    // The next minute is the wall clock's 10:52, 10 s on, not the 30 s the old time had left.
    driver.advance(9'999);
    EXPECT_EQ(at1051, pixels(clockRect()));
    driver.advance(1);
    EXPECT_NE(at1051, pixels(clockRect()));
    // Set back by hand: the earlier time, drawn as before.
    kernel::setManualWallClock(utcMs(10, 46, 0));
    driver.settle();
    EXPECT_EQ(at1046, pixels(clockRect()));
}

}  // namespace
}  // namespace bt::test
