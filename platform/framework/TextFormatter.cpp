// TextFormatter.cpp: parses one directive at a time and renders it with padding.
#include "platform/framework/TextFormatter.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace bt::fw {
namespace {

// Far beyond any text on a handheld screen; keeps a runaway width from exhausting memory.
constexpr int kMaxWidth = 1 << 20;

// Holds one parsed % directive. formatText copies plain text through and fills one of these for
// each %, then integers and strings go to their own emitters while %c goes straight to emitField,
// where all padding is decided. Arguments are consumed strictly in format order, a '*' width or
// precision before the value itself, so the parsing steps must not be reordered. The emitters that
// adjust flags work on their own copy.
struct Directive {
    bool leftAlign = false;
    bool zeroPad = false;
    bool plusSign = false;
    bool spaceSign = false;
    bool alternate = false;
    int width = 0;
    int precision = -1; // -1: none given
    bool shortSize = false;
};

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Leaves p after the last digit. Without digits the result is 0, so "%.d" means precision 0.
// Capping at every step keeps the product within int however many digits follow.
int parseNumber(const char16_t*& p)
{
    int value = 0;
    while (isDigit(*p)) {
        value = std::min(kMaxWidth, value * 10 + (*p - u'0'));
        ++p;
    }
    return value;
}

void pad(std::u16string& out, int count, char16_t fill)
{
    // The count is zero or negative when the text already fills or exceeds its field, which adds
    // nothing.
    if (count > 0) {
        out.append(static_cast<size_t>(count), fill);
    }
}

// Lays out [prefix][zeros][body] in the field, honouring '-' and '0'.
void emitField(std::u16string& out, const Directive& d, std::u16string_view prefix, int zeros,
               std::u16string_view body)
{
    const int length = static_cast<int>(prefix.size() + body.size()) + zeros;
    // For "%8.3d" with -5, prefix "-", two zeros and "5" make length 4, leaving a fill of 4
    // spaces.
    const int fill = d.width - length;
    // Tested before zeroPad, so '-' wins when both flags are given.
    if (d.leftAlign) {
        out += prefix;
        pad(out, zeros, u'0');
        out += body;
        pad(out, fill, u' ');
    } else if (d.zeroPad) {
        // The sign or 0x goes ahead of the padding zeros: "%05d" with -42 gives "-0042".
        out += prefix;
        pad(out, zeros + std::max(fill, 0), u'0');
        out += body;
    } else {
        pad(out, fill, u' ');
        out += prefix;
        pad(out, zeros, u'0');
        out += body;
    }
}

std::u16string digitsOf(uint32_t magnitude, unsigned base, bool upper)
{
    const char16_t* symbols = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
    std::u16string digits;
    // Digits come out lowest first and are reversed afterwards: 26 in base 16 yields "a", then
    // "1", hence "1a". The test at the end lets zero still produce one digit.
    do {
        digits += symbols[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// The list is taken by reference so that the caller's next va_arg continues after the value read
// here.
void emitInteger(std::u16string& out, Directive d, char16_t conversion, va_list& args)
{
    std::u16string_view prefix;
    uint32_t magnitude = 0;
    unsigned base = 10;
    if (conversion == u'd' || conversion == u'i') {
        int value = va_arg(args, int);
        // Variadic calls promote short to int, so the value is read as int and then narrowed:
        // 65535 under 'h' becomes -1.
        if (d.shortSize) {
            value = static_cast<short>(value);
        }
        // Negating through 64 bits keeps INT_MIN representable.
        magnitude = static_cast<uint32_t>(value < 0 ? -static_cast<int64_t>(value) : value);
        prefix = value < 0 ? u"-" : d.plusSign ? u"+" : d.spaceSign ? u" " : u"";
    } else {
        magnitude = va_arg(args, unsigned int);
        if (d.shortSize) {
            magnitude = static_cast<unsigned short>(magnitude);
        }
        if (conversion != u'u') {
            base = 16;
            // As in C, zero gets no 0x prefix.
            if (d.alternate && magnitude != 0) {
                prefix = conversion == u'X' ? u"0X" : u"0x";
            }
        }
    }
    std::u16string digits;
    // Precision 0 with value 0 prints no digits, as in C, though a sign and the width still apply.
    if (!(d.precision == 0 && magnitude == 0)) {
        digits = digitsOf(magnitude, base, conversion == u'X');
    }
    int zeros = 0;
    if (d.precision >= 0) {
        // Precision is a minimum digit count: "%.5d" with 42 adds three zeros.
        zeros = std::max(0, d.precision - static_cast<int>(digits.size()));
        d.zeroPad = false; // a precision replaces zero padding, as in C
    }
    emitField(out, d, prefix, zeros, digits);
}

void emitString(std::u16string& out, Directive d, va_list& args)
{
    const char16_t* text = va_arg(args, const char16_t*);
    if (text == nullptr) {
        text = u"(null)";
    }
    // Never reads past the precision: the argument need not be terminated within it.
    size_t length = 0;
    while ((d.precision < 0 || length < static_cast<size_t>(d.precision)) && text[length] != 0) {
        ++length;
    }
    // Strings are padded with spaces even when '0' was given.
    d.zeroPad = false;
    emitField(out, d, {}, 0, std::u16string_view(text, length));
}

} // namespace

std::u16string formatText(const char16_t* format, va_list argsIn)
{
    va_list args;
    va_copy(args, argsIn);
    std::u16string out;
    const char16_t* p = format;
    while (*p != 0) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        // Remembers the '%' so that an unknown or unfinished directive can be copied out whole.
        const char16_t* start = p++;
        Directive d;
        // Flags may come in any order and repeat. A '0' met here is a flag, not part of the width:
        // "%08d" sets zeroPad and then reads width 8.
        for (;; ++p) {
            if (*p == u'-') d.leftAlign = true;
            else if (*p == u'0') d.zeroPad = true;
            else if (*p == u'+') d.plusSign = true;
            else if (*p == u' ') d.spaceSign = true;
            else if (*p == u'#') d.alternate = true;
            else break;
        }
        if (*p == u'*') {
            ++p;
            const int width = va_arg(args, int);
            // A negative '*' width means left alignment in a field of its magnitude, so -6 acts
            // like "%-6". The negation runs in 64 bits because INT_MIN has no positive int.
            d.leftAlign = d.leftAlign || width < 0;
            d.width = width < 0 ? static_cast<int>(std::min<int64_t>(kMaxWidth, -static_cast<int64_t>(width)))
                                : std::min(width, kMaxWidth);
        } else {
            d.width = parseNumber(p);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const int precision = va_arg(args, int);
                // A negative '*' precision counts as none given.
                d.precision = precision < 0 ? -1 : std::min(precision, kMaxWidth);
            } else {
                d.precision = parseNumber(p);
            }
        }
        // long is 32-bit on the handheld, so "l" changes nothing; "w" marks a wide %c/%s.
        while (*p == u'l' || *p == u'h' || *p == u'w') {
            d.shortSize = d.shortSize || *p == u'h';
            ++p;
        }
        const char16_t conversion = *p;
        // The format ended inside a directive. Its text is copied and the loop left before p could
        // step past the terminator.
        if (conversion == 0) {
            out.append(start, p);
            break;
        }
        ++p;
        switch (conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
            emitInteger(out, d, conversion, args);
            break;
        case u'c': {
            // Characters also arrive promoted to int.
            const char16_t ch = static_cast<char16_t>(va_arg(args, int));
            d.zeroPad = false;
            emitField(out, d, {}, 0, std::u16string_view(&ch, 1));
            break;
        }
        case u's':
            emitString(out, d, args);
            break;
        case u'%':
            // Width and flags are ignored here.
            out += u'%';
            break;
        default:
            // No value is taken from the list, so the next directive reads the argument that was
            // meant for this one.
            out.append(start, p);
            break;
        }
    }
    // Ends the copy made above; both ways out of the loop arrive here.
    va_end(args);
    return out;
}

} // namespace bt::fw
