// TimeFormat.cpp: the locale's time pattern, its seconds left out, and strftime.
#include "platform/shell/TimeFormat.h"

#include "platform/text/Encoding.h"

#include <langinfo.h>
#include <locale.h>

namespace bt::shell {

namespace {

// Spells out the composite conversions, so that their seconds can be found.
std::string expanded(std::string_view format, std::string_view amPmFormat, int depth = 0)
{
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        // A lone "%" at the end of the format has no conversion character after it, so it is
        // copied like ordinary text.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        const char conversion = format[++i];
        if (conversion == 'T' || conversion == 'X') {
            out += "%H:%M:%S";
        } else if (conversion == 'R') {
            out += "%H:%M";
        } else if (conversion == 'r' && depth == 0) {
            // The depth of 1 stops the recursion: a %r inside the 12-hour format itself is copied
            // unchanged.
            out += expanded(amPmFormat, amPmFormat, 1);
        } else {
            out += '%';
            out += conversion;
        }
    }
    return out;
}

bool isSeparator(char c) { return c == ':' || c == '.' || c == ','; }

}  // namespace

std::string minutesPattern(std::string_view timeFormat, std::string_view amPmFormat)
{
    std::string pattern = expanded(timeFormat, amPmFormat);
    const size_t seconds = pattern.find("%S");
    if (seconds == std::string::npos) {
        // With no seconds to cut, the pattern stands as it is; only an empty one is replaced.
        return pattern.empty() ? "%H:%M" : pattern;
    }
    size_t from = seconds;
    size_t to = seconds + 2;
    // In "%H:%M:%S" the seconds start at 6, so the cut runs from 5 to 8 and leaves "%H:%M";
    // "%I:%M:%S %p" becomes "%I:%M %p".
    if (from > 0 && isSeparator(pattern[from - 1])) {
        --from;
    } else {
        // A unit written after the seconds ("%S秒") goes with them.
        while (to < pattern.size() && pattern[to] != ' ' && pattern[to] != '%') {
            ++to;
        }
    }
    pattern.erase(from, to - from);
    return pattern;
}

// Held through a shared_ptr, so copies of a TimeFormat use one handle, freed when the last copy
// goes.
struct TimeFormat::Locale {
    locale_t handle = nullptr;
    ~Locale()
    {
        if (handle != nullptr) {
            freelocale(handle);
        }
    }
};

TimeFormat::TimeFormat(const std::string& localeName) : m_locale(std::make_shared<Locale>())
{
    m_locale->handle = newlocale(LC_TIME_MASK, localeName.c_str(), nullptr);
    if (m_locale->handle == nullptr) {
        m_locale->handle = newlocale(LC_TIME_MASK, "C", nullptr);
    }
    m_pattern = minutesPattern(nl_langinfo_l(T_FMT, m_locale->handle), nl_langinfo_l(T_FMT_AMPM, m_locale->handle));
}

std::u16string TimeFormat::format(const std::tm& local) const
{
    char buffer[64];
    // strftime_l returns 0 when the text does not fit, leaving the buffer's contents undefined;
    // building the view from the length then gives an empty one.
    const size_t length = strftime_l(buffer, sizeof buffer, m_pattern.c_str(), &local, m_locale->handle);
    return text::utf16FromUtf8(std::string_view(buffer, length));
}

}  // namespace bt::shell
