// Encoding.cpp: the two conversions, substituting as Unicode recommends.
#include "platform/text/Encoding.h"

#include "platform/text/Utf16.h"

#include <optional>

namespace bt::text {

namespace {

void appendUtf8(std::string& out, char32_t c)
{
    const auto byte = [&out](char32_t b) { out.push_back(static_cast<char>(b)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

// What a lead byte starts: how many continuation bytes follow, the bits it carries,
// and the range its first continuation must fall in (narrower where a wider one
// would be overlong, a surrogate or past U+10FFFF).
struct Lead {
    int continuations = 0;
    char32_t bits = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

// None for a byte that never leads: a continuation, C0, C1 or F5..FF.
std::optional<Lead> leadOf(unsigned char b)
{
    if (b >= 0xC2 && b <= 0xDF) {
        return Lead{1, b & 0x1Fu};
    }
    if (b >= 0xE0 && b <= 0xEF) {
        return Lead{2, b & 0x0Fu, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80),
                    static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
    }
    if (b >= 0xF0 && b <= 0xF4) {
        return Lead{3, b & 0x07u, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80),
                    static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
    }
    return std::nullopt;
}

}  // namespace

std::string utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        appendUtf8(out, isSurrogate(c) ? kReplacementCharacter : c);
    }
    return out;
}

std::u16string utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i++]);
        if (b < 0x80) {
            out.push_back(b);
            continue;
        }
        std::optional<Lead> lead = leadOf(b);
        if (!lead) {
            out.push_back(static_cast<char16_t>(kReplacementCharacter));
            continue;
        }
        // The longest prefix of a well-formed sequence is one ill-formed subsequence:
        // the byte that breaks it is read again, as the start of what follows.
        char32_t c = lead->bits;
        int taken = 0;
        for (; taken < lead->continuations && i < text.size(); ++taken) {
            const auto next = static_cast<unsigned char>(text[i]);
            if (next < lead->low || next > lead->high) {
                break;
            }
            c = (c << 6) | (next & 0x3Fu);
            ++i;
            lead->low = 0x80;
            lead->high = 0xBF;
        }
        appendCodePoint(out, taken == lead->continuations ? c : kReplacementCharacter);
    }
    return out;
}

}  // namespace bt::text
