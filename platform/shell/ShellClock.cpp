// ShellClock.cpp: the time of day from the wall clock, or from a fixed start
// and the kernel clock.
#include "platform/shell/ShellClock.h"

#include "platform/host/Settings.h"
#include "platform/kernel/WallClock.h"

namespace bt::shell {

namespace {
constexpr uint64_t kMinuteMs = 60'000;
constexpr uint64_t kDayMs = 24 * 60 * kMinuteMs;
}  // namespace

ShellClock::ShellClock(uint64_t startOfDayMs, uint64_t nowMs, TimeFormat format)
    : m_format(std::move(format)), m_startOfDayMs(startOfDayMs % kDayMs), m_startMs(nowMs)
{
}

ShellClock::ShellClock(TimeFormat format) : m_format(std::move(format)) {}

ShellClock ShellClock::fromEnvironment(uint64_t nowMs)
{
    const host::Settings settings = host::Settings::fromEnvironment();
    TimeFormat format(settings.timeLocale());
    if (const std::optional<uint64_t> start = settings.clockStartOfDayMs()) {
        return ShellClock(*start, nowMs, std::move(format));
    }
    return ShellClock(std::move(format));
}

std::tm ShellClock::localTime(uint64_t nowMs) const
{
    std::tm local{};
    if (m_startOfDayMs) {
        const uint64_t minutes = (*m_startOfDayMs + (nowMs - m_startMs)) % kDayMs / kMinuteMs;
        local.tm_hour = static_cast<int>(minutes / 60);
        local.tm_min = static_cast<int>(minutes % 60);
        return local;
    }
    // tzset first: a time zone set since the last look counts from now on.
    tzset();
    const std::time_t seconds = static_cast<std::time_t>(kernel::wallClockMs() / 1000);
    localtime_r(&seconds, &local);
    return local;
}

uint64_t ShellClock::millisecondsOfMinute(uint64_t nowMs) const
{
    // Every time zone is a whole number of minutes off UTC, so local minutes
    // turn when UTC's do.
    return m_startOfDayMs ? (*m_startOfDayMs + (nowMs - m_startMs)) % kMinuteMs : kernel::wallClockMs() % kMinuteMs;
}

std::u16string ShellClock::text(uint64_t nowMs) const
{
    return m_format.format(localTime(nowMs));
}

uint32_t ShellClock::msToNextMinute(uint64_t nowMs) const
{
    return static_cast<uint32_t>(kMinuteMs - millisecondsOfMinute(nowMs));
}

}  // namespace bt::shell
