// TextLayoutTests.cpp: DrawText's line building with a fixed-pitch measure (10 px a character).
#include "platform/graphics/TextLayout.h"

#include <api/gdi.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bt::gfx {
namespace {

// Runs layoutText over a table of inputs and compares text, width and underline positions of every
// line that comes back. No device or font is needed, because fixedPitch stands in for the measure
// and counts ten pixels for each UTF-16 unit. The widths can thus be checked by hand: "one two"
// takes 70 and fits in 75, while adding " three" makes 130 and forces a wrap. A surrogate pair
// counts as 20.
int fixedPitch(std::u16string_view text) { return static_cast<int>(text.size()) * 10; }

struct LayoutCase {
    const char* name;
    std::u16string text;
    UINT format;
    int width;
    std::vector<std::u16string> lines;
    std::vector<std::vector<int>> underlined;  // per line; empty means none anywhere
};

TEST(GraphicsTextLayout, BuildsTheLinesDrawTextDraws)
{
    // Underline positions index the finished text, after prefixes are taken out: the P of "Salt &
    // Pepper" is at 7. In the ellipsis cases the dots take 30 of the 60 pixels, which leaves room
    // for "abc"; with the pair, "ab" and the dots make 50, and adding the pair would make 70, so
    // it goes whole.
    const LayoutCase cases[] = {
        {"wraps at word boundaries", u"one two three", DT_WORDBREAK, 75, {u"one two", u"three"}, {}},
        {"a long word keeps its own line", u"a verylongword b", DT_WORDBREAK, 40, {u"a", u"verylongword", u"b"}, {}},
        {"spaces at a wrap vanish", u"ab   cd", DT_WORDBREAK, 30, {u"ab", u"cd"}, {}},
        {"newlines break lines", u"ab\r\ncd\nef", 0, 100, {u"ab", u"cd", u"ef"}, {}},
        {"single line ignores newlines and wrapping", u"ab\ncd ef", DT_SINGLELINE | DT_WORDBREAK, 20, {u"abcd ef"}, {}},
        {"prefix underlines the next character", u"&Open", DT_SINGLELINE, 100, {u"Open"}, {{0}}},
        {"double ampersand is one", u"Salt && &Pepper", DT_SINGLELINE, 200, {u"Salt & Pepper"}, {{7}}},
        {"trailing ampersand vanishes", u"Tea&", DT_SINGLELINE, 100, {u"Tea"}, {{}}},
        {"no prefix keeps ampersands", u"a&b&&c", DT_NOPREFIX | DT_SINGLELINE, 100, {u"a&b&&c"}, {{}}},
        {"prefix survives wrapping", u"one &two", DT_WORDBREAK, 40, {u"one", u"two"}, {{}, {0}}},
        {"end ellipsis shortens to fit", u"abcdefgh", DT_SINGLELINE | DT_END_ELLIPSIS, 60, {u"abc..."}, {}},
        {"end ellipsis never splits a surrogate pair", u"ab\U0001F375cdef", DT_SINGLELINE | DT_END_ELLIPSIS, 60,
         {u"ab..."}, {}},
        {"end ellipsis leaves a fitting line", u"abc", DT_SINGLELINE | DT_END_ELLIPSIS, 60, {u"abc"}, {}},
        {"tabs expand to eight columns", u"a\tb", DT_EXPANDTABS, 200, {u"a       b"}, {}},
        {"empty text is one empty line", u"", DT_WORDBREAK, 50, {u""}, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TextLine> lines = layoutText(c.text, c.format, c.width, fixedPitch);
        // This has to stop the test on a mismatch, since the loop below uses the same index into
        // the expected lines.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i]);
            // The width is that of the finished line, without removed ampersands or spaces dropped
            // at a wrap: "&Open" measures 40, not 50.
            EXPECT_EQ(lines[i].width, fixedPitch(c.lines[i]));
            // A table row lists either no underlines at all or one entry for each line, as in {{},
            // {0}} for two lines.
            const std::vector<int> expected = c.underlined.empty() ? std::vector<int>{} : c.underlined[i];
            EXPECT_EQ(lines[i].underlined, expected);
        }
    }
}

}  // namespace
}  // namespace bt::gfx
