// TextRuntime.cpp: the C-runtime text helpers the program uses beside CString:
// wsprintf on the shared formatter, and the decimal parsing of _stscanf.
#include <afx.h>

#include "platform/framework/TextFormatter.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>

namespace {

// The handheld's wsprintf writes at most this many characters, terminator included.
constexpr size_t kWsprintfLimit = 1024;

bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

void skipSpaces(const char16_t*& p)
{
    while (isSpace(*p)) {
        ++p;
    }
}

// Reads [sign]digits at p, saturating at the int range like strtol. Leaves p
// unchanged when there are no digits.
std::optional<int> parseDecimal(const char16_t*& p)
{
    const char16_t* q = p;
    const bool negative = *q == u'-';
    if (*q == u'-' || *q == u'+') {
        ++q;
    }
    if (*q < u'0' || *q > u'9') {
        return std::nullopt;
    }
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    int64_t magnitude = 0;
    for (; *q >= u'0' && *q <= u'9'; ++q) {
        magnitude = std::min(limit, magnitude * 10 + (*q - u'0'));
    }
    p = q;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace

int wsprintf(LPWSTR lpOut, LPCWSTR lpFmt, ...)
{
    va_list args;
    va_start(args, lpFmt);
    const std::u16string text = bt::fw::formatText(lpFmt, args);
    va_end(args);
    const size_t count = std::min(text.size(), kWsprintfLimit - 1);
    std::copy_n(text.data(), count, lpOut);
    lpOut[count] = 0;
    return static_cast<int>(count);
}

int _stscanf(LPCTSTR lpszInput, LPCTSTR lpszFormat, ...)
{
    constexpr int kEof = -1;
    va_list args;
    va_start(args, lpszFormat);
    int stored = 0;
    const char16_t* in = lpszInput;
    const char16_t* f = lpszFormat;
    int result = 0;
    for (;;) {
        if (*f == 0) {
            result = stored;
            break;
        }
        if (isSpace(*f)) {
            skipSpaces(f);
            skipSpaces(in);
            continue;
        }
        const bool conversion = f[0] == u'%' && f[1] != u'%';
        if (!conversion) {
            const char16_t literal = *f;
            f += literal == u'%' ? 2 : 1;
            if (*in == 0) {
                result = stored == 0 ? kEof : stored;
                break;
            }
            if (*in != literal) {
                result = stored;
                break;
            }
            ++in;
            continue;
        }
        ++f;
        while (*f == u'l' || *f == u'h') {
            ++f;
        }
        // FIXME: only %d is parsed; the program scans nothing else.
        ASSERT(*f == u'd');
        ++f;
        skipSpaces(in);
        if (*in == 0) {
            result = stored == 0 ? kEof : stored;
            break;
        }
        const std::optional<int> value = parseDecimal(in);
        if (!value) {
            result = stored;
            break;
        }
        *va_arg(args, int*) = *value;
        ++stored;
    }
    va_end(args);
    return result;
}

