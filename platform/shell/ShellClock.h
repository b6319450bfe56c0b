// ShellClock.h: the time of day the title bar shows.
//
// Read once from the wall clock (or from BREWTICK_CLOCK=HH:MM, which tests
// set) and then advanced by the kernel clock, so under the manual clock the
// title bar's minutes move exactly as a test advances time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bt::shell {

class ShellClock {
public:
    // Starts at the given time of day (milliseconds since midnight) at kernel time nowMs.
    ShellClock(uint64_t startOfDayMs, uint64_t nowMs);
    // From the BREWTICK_CLOCK setting, else the local time.
    static ShellClock fromEnvironment(uint64_t nowMs);

    std::u16string text(uint64_t nowMs) const;          // "HH:MM", 24-hour
    uint32_t msToNextMinute(uint64_t nowMs) const;      // 1..60000

private:
    uint64_t timeOfDayMs(uint64_t nowMs) const;
    uint64_t m_startOfDayMs;
    uint64_t m_startMs;
};

}  // namespace bt::shell
