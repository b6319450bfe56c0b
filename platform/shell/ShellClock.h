// ShellClock.h: the time of day the title bar shows, in the locale's form.
//
// The wall clock's local time (platform/kernel/WallClock.h), read afresh at each
// look, so a jump of the wall clock shows as soon as the title bar repaints. For
// tests BREWTICK_CLOCK=HH:MM fixes the time at start instead, moved on by the
// kernel clock, so under the manual clock the minutes move exactly as a test
// advances time.
#pragma once

#include "platform/shell/TimeFormat.h"

#include <cstdint>
#include <optional>
#include <string>

namespace bt::shell {

class ShellClock {
public:
    // The fixed form: startOfDayMs (milliseconds since midnight) at kernel time nowMs.
    ShellClock(uint64_t startOfDayMs, uint64_t nowMs, TimeFormat format = TimeFormat(""));
    // The wall clock's form.
    explicit ShellClock(TimeFormat format);
    // From the BREWTICK_CLOCK setting, else the wall clock; in the form of the
    // locale of times.
    static ShellClock fromEnvironment(uint64_t nowMs);

    std::u16string text(uint64_t nowMs) const;      // "15:30", "03:30 PM", ...
    uint32_t msToNextMinute(uint64_t nowMs) const;  // 1..60000

private:
    std::tm localTime(uint64_t nowMs) const;
    uint64_t millisecondsOfMinute(uint64_t nowMs) const;

    TimeFormat m_format;
    std::optional<uint64_t> m_startOfDayMs;  // none: the wall clock
    uint64_t m_startMs = 0;
};

}  // namespace bt::shell
