// EncodingTests.cpp: UTF-16 <-> UTF-8, and what becomes of text that is not well formed.
#include "platform/text/Encoding.h"

#include <gtest/gtest.h>

namespace {

using bt::text::utf16FromUtf8;
using bt::text::utf8FromUtf16;

TEST(TextEncoding, WellFormedTextRoundTrips)
{
    const std::u16string samples[] = {
        u"",
        u"Black",
        u"Th\u00e9 vert",           // two-byte forms
        u"\u6f22\u5b57 \u20ac",     // three-byte forms
        u"\U0001F375 \U00010400",  // a pair becomes four bytes
        std::u16string(u"a\0b", 3),  // NUL is a character like any other here
    };
    for (const auto& text : samples) {
        EXPECT_EQ(utf16FromUtf8(utf8FromUtf16(text)), text);
    }
    EXPECT_EQ(utf8FromUtf16(u"Th\u00e9 \U0001F375"), "Th\xC3\xA9 \xF0\x9F\x8D\xB5");
}

TEST(TextEncoding, UnpairedSurrogatesBecomeReplacementCharacters)
{
    const std::pair<std::u16string, std::string> cases[] = {
        {std::u16string(1, u'\xD800'), "\xEF\xBF\xBD"},                     // a lead alone
        {u"a" + std::u16string(1, u'\xDC00') + u"b", "a\xEF\xBF\xBD" "b"},  // a trail alone
        {std::u16string{u'\xDC00', u'\xD800'}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // the wrong way round
        {std::u16string{u'\xD83C', u'x'}, "\xEF\xBF\xBDx"},                 // a lead cut off
    };
    for (const auto& [utf16, utf8] : cases) {
        EXPECT_EQ(utf8FromUtf16(utf16), utf8);
    }
}

TEST(TextEncoding, IllFormedBytesBecomeReplacementCharacters)
{
    const std::pair<std::string, std::u16string> cases[] = {
        {"a\xC3" "b", u"a\uFFFDb"},                      // cut short before a character
        {"\xE2\x82", u"\uFFFD"},                          // a truncated sequence is one
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                    // overlong: one per byte
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},          // a surrogate encoded
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\x80x\xFF", u"\uFFFDx\uFFFD"},                  // stray continuation, never a lead
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(utf16FromUtf8(utf8), utf16) << utf8;
    }
}

}  // namespace
