// TimeFormat.h: hours and minutes as the locale of times writes them.
//
// The pattern is the locale's own time format (LC_TIME's T_FMT, through %r, %T,
// %X or %R where it names them) without its seconds: "%H:%M" in most locales,
// "%I:%M %p" (03:30 PM) in en_US. A locale that is not installed writes as the C
// locale does, 24-hour.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

namespace bt::shell {

// The minutes' pattern from a time format and the locale's 12-hour format (%r).
std::string minutesPattern(std::string_view timeFormat, std::string_view amPmFormat);

class TimeFormat {
public:
    // A locale's name as LC_TIME takes it; empty or unknown: the C locale.
    explicit TimeFormat(const std::string& localeName);
    // The hour and minute of local.
    std::u16string format(const std::tm& local) const;
    const std::string& pattern() const { return m_pattern; }

private:
    struct Locale;
    std::shared_ptr<Locale> m_locale;
    std::string m_pattern;
};

}  // namespace bt::shell
