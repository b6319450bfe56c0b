// IcuAgreementTests.cpp: the text module answers as ICU does, which it no longer loads:
// the folding of every code point, and both conversions over every short sequence
// made of the bytes and units where the rules change.
#include "platform/text/CaseFolding.h"
#include "platform/text/Encoding.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bt::text::foldCase;
using bt::text::utf16FromUtf8;
using bt::text::utf8FromUtf16;

// Compares the text module's folding and conversions with ICU's, whose answer is the expected
// value. Small wrappers give ICU's C calls the same shape as the module's functions, and an
// enumerator feeds both sides each short run over a chosen alphabet. Conversion failures print the
// bytes in hex, since ill-formed text would not show readably.
std::u16string unitsOf(UChar32 c)
{
    std::u16string out;
    // U+10400 becomes D801 DC00. A surrogate code point passes through as one unit, so the folding
    // test covers those too.
    if (c > 0xFFFF) {
        out.push_back(static_cast<char16_t>(U16_LEAD(c)));
        out.push_back(static_cast<char16_t>(U16_TRAIL(c)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
    return out;
}

std::u16string icuUtf16(const std::string& text)
{
    // UTF-8 never yields more units than it has bytes, even if each byte turns into U+FFFD; the
    // extra unit is for the terminating NUL.
    std::u16string out(text.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string icuUtf8(const std::u16string& text)
{
    // Three bytes a unit is the worst case: a pair takes four bytes for two units, and a lone
    // surrogate becomes U+FFFD, which takes three.
    std::string out(text.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string hex(const std::string& bytes)
{
    std::string out;
    // Unsigned, so that a byte such as 0xC3 shifts to 12 and not to a negative index.
    for (const unsigned char b : bytes) {
        out += "0123456789ABCDEF"[b >> 4];
        out += "0123456789ABCDEF"[b & 15];
        out += ' ';
    }
    return out;
}

// Every sequence of 1..length items drawn from the alphabet.
template <typename Item, typename Visit>
void eachSequence(const std::vector<Item>& alphabet, int length, Visit visit)
{
    std::vector<std::size_t> at;
    for (int n = 1; n <= length; ++n) {
        at.assign(static_cast<std::size_t>(n), 0);
        for (;;) {
            std::basic_string<Item> sequence;
            for (const std::size_t k : at) {
                sequence.push_back(alphabet[k]);
            }
            visit(sequence);
            std::size_t digit = 0;
            // Adds one with carry, the first position turning fastest: with three items, {2,0}
            // becomes {0,1}. A carry past the last position means every run of this length has
            // been visited.
            while (digit < at.size() && ++at[digit] == alphabet.size()) {
                at[digit++] = 0;
            }
            if (digit == at.size()) {
                break;
            }
        }
    }
}

TEST(TextIcuAgreement, EveryCodePointFoldsAsInIcu)
{
    int mismatches = 0;
    for (UChar32 c = 0; c <= UCHAR_MAX_VALUE && mismatches < 5; ++c) {
        const std::u16string folded = foldCase(unitsOf(c));
        // u_foldCase is the simple folding, one code point to one, so its result fits unitsOf.
        const std::u16string expected = unitsOf(u_foldCase(c, U_FOLD_CASE_DEFAULT));
        if (folded != expected) {
            ADD_FAILURE() << "U+" << std::hex << c << " folds to U+" << static_cast<unsigned>(folded[0]);
            ++mismatches;
        }
    }
}

TEST(TextIcuAgreement, EveryUnitAndShortRunOfUnitsBecomesIcusUtf8)
{
    for (UChar32 c = 0; c <= 0xFFFF; ++c) {
        const std::u16string unit(1, static_cast<char16_t>(c));
        ASSERT_EQ(utf8FromUtf16(unit), icuUtf8(unit)) << "U+" << std::hex << c;
    }
    // Both sides of each change in encoded length, and the edges of the surrogate range. Runs of
    // up to three give 14 + 196 + 2744 = 2954 texts.
    const std::vector<char16_t> units = {0x0,    0x41,   0x7F,   0x80,   0x7FF,  0x800,  0xD7FF,
                                         0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
    eachSequence(units, 3, [](const std::u16string& text) {
        ASSERT_EQ(utf8FromUtf16(text), icuUtf8(text)) << hex(icuUtf8(text));
    });
}

TEST(TextIcuAgreement, EveryShortRunOfBytesBecomesIcusUtf16)
{
    // Each byte where a lead's meaning or a continuation's range changes, and letters.
    const std::vector<char> bytes = {'\x00', 'A',    '\x7F', '\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBF',
                                     '\xC0', '\xC1', '\xC2', '\xDF', '\xE0', '\xE1', '\xEC', '\xED', '\xEE',
                                     '\xEF', '\xF0', '\xF1', '\xF3', '\xF4', '\xF5', '\xFF'};
    // Four bytes are enough for the longest well-formed sequence, and for one broken at any of its
    // positions.
    eachSequence(bytes, 4, [](const std::string& text) {
        ASSERT_EQ(utf16FromUtf8(text), icuUtf16(text)) << hex(text);
    });
    // The alphabet above only samples byte values; this takes all 65536 pairs, so that 0xC3A9
    // tests C3 A9.
    for (int pair = 0; pair < 0x10000; ++pair) {
        const std::string text{static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)};
        ASSERT_EQ(utf16FromUtf8(text), icuUtf16(text)) << hex(text);
    }
}

}  // namespace
