// Utf16.h: stepping through UTF-16 a code point at a time, for every layer.
//
// An unpaired surrogate is a code point of its own here (the device's names may
// hold one); what to make of it is the caller's choice.
#pragma once

#include <string>
#include <string_view>

namespace bt::text {

inline bool isLeadSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool isTrailSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
inline bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code point at i, advancing i past it. i < text.size().
inline char32_t nextCodePoint(std::u16string_view text, std::size_t& i)
{
    const char32_t c = text[i++];
    if (isLeadSurrogate(c) && i < text.size() && isTrailSurrogate(text[i])) {
        const char32_t trail = text[i++];
        return 0x10000 + ((c - 0xD800) << 10) + (trail - 0xDC00);
    }
    return c;
}

// Appends c as one unit, or as a pair past the basic plane.
inline void appendCodePoint(std::u16string& out, char32_t c)
{
    if (c > 0xFFFF) {
        out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

}  // namespace bt::text
