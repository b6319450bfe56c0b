// ShellClock.cpp: time of day from a start point and the kernel clock.
#include "platform/shell/ShellClock.h"

#include "platform/host/Settings.h"

#include <ctime>

namespace bt::shell {

namespace {
// Keeps a starting time of day and the kernel time it belongs to, and derives the displayed text
// and the wait for the next minute from the time elapsed since.
constexpr uint64_t kMinuteMs = 60'000;
constexpr uint64_t kDayMs = 24 * 60 * kMinuteMs;
}

// A start beyond one day is wrapped, so 25 hours becomes 1 hour.
ShellClock::ShellClock(uint64_t startOfDayMs, uint64_t nowMs) : m_startOfDayMs(startOfDayMs % kDayMs), m_startMs(nowMs)
{
}

ShellClock ShellClock::fromEnvironment(uint64_t nowMs)
{
    if (const std::optional<uint64_t> start = host::Settings::fromEnvironment().clockStartOfDayMs()) {
        return ShellClock(*start, nowMs);
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const uint64_t seconds = static_cast<uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    return ShellClock(seconds * 1000, nowMs);
}

uint64_t ShellClock::timeOfDayMs(uint64_t nowMs) const
{
    // Wraps at midnight: a start at 23:59:30 plus 45 seconds gives 86,415,000 % 86,400,000 =
    // 15,000, or 00:00:15.
    return (m_startOfDayMs + (nowMs - m_startMs)) % kDayMs;
}

std::u16string ShellClock::text(uint64_t nowMs) const
{
    // Seconds are dropped, not rounded; minute 547 reads 09:07.
    const uint64_t minutes = timeOfDayMs(nowMs) / kMinuteMs;
    const auto digit = [](uint64_t d) { return static_cast<char16_t>(u'0' + d); };
    const uint64_t h = minutes / 60;
    const uint64_t m = minutes % 60;
    return {digit(h / 10), digit(h % 10), u':', digit(m / 10), digit(m % 10)};
}

uint32_t ShellClock::msToNextMinute(uint64_t nowMs) const
{
    // Exactly on a minute this gives 60000, never 0.
    return static_cast<uint32_t>(kMinuteMs - timeOfDayMs(nowMs) % kMinuteMs);
}

}  // namespace bt::shell
