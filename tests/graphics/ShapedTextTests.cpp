// ShapedTextTests.cpp: text of every script drawn as it must look — right-to-left
// order and the bidirectional algorithm's placement of mixed text, Arabic letters
// joined, marks on their base, characters the face lacks from a fallback face — set
// against HarfBuzz run on the face's own file, against single characters drawn
// one by one, and TextChange's rectangle against the pixels that really changed.
#include "tests/graphics/GraphicsFixture.h"

#include "platform/graphics/FontLibrary.h"
#include "platform/graphics/ShapedText.h"
#include "platform/graphics/TextChange.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <string>
#include <vector>

namespace bt::gfx::test {
namespace {

constexpr const char* kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::shared_ptr<FontInstance> systemFont()
{
    LOGFONTW lf{};
    GetObject(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf);
    return FontLibrary::instance().resolve(lf);
}

// The glyph ids HarfBuzz gives the text on its own, in the face's file at the
// font's em size, left to right.
std::vector<unsigned> harfBuzzGlyphs(const std::u16string& text, double ppem)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    EXPECT_EQ(0, FT_Init_FreeType(&library));
    EXPECT_EQ(0, FT_New_Face(library, kFaceFile, 0, &face));
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(ppem * 64 + 0.5), 72, 72);
    hb_font_t* font = hb_ft_font_create(face, nullptr);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    std::vector<unsigned> ids;
    for (unsigned i = 0; i < n; ++i) {
        ids.push_back(info[i].codepoint);
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ids;
}

std::vector<unsigned> glyphIds(const ShapedLine& line)
{
    std::vector<unsigned> ids;
    for (const ShapedGlyph& g : line.glyphs) {
        ids.push_back(g.index);
    }
    return ids;
}

TEST(ShapedText, RunsOfOneScriptAreTheGlyphsHarfBuzzGivesThem)
{
    installDevice();
    const std::shared_ptr<FontInstance> font = systemFont();
    ASSERT_TRUE(font);
    struct Case {
        const char* what;
        std::u16string text;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"Hebrew", u"תה ירוק", true},
        {"Arabic", u"شاي أخضر", true},
        {"Arabic with vowel marks", u"شَايٌ", true},
        {"Latin base with a combining accent", u"q\u0301x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShapedLine line = shapeLine(*font, c.text);
        EXPECT_FALSE(line.simple);
        EXPECT_EQ(c.rightToLeft, line.rightToLeft);
        EXPECT_EQ(harfBuzzGlyphs(c.text, font->ppem()), glyphIds(line));
        for (const ShapedGlyph& g : line.glyphs) {
            EXPECT_NE(0u, g.index) << "a missing-glyph box";
            EXPECT_EQ(font.get(), g.font);
        }
        int pen = 0;
        for (const ShapedGlyph& g : line.glyphs) {
            EXPECT_EQ(pen, g.pen);
            pen += g.advance;
        }
        EXPECT_EQ(pen, line.width);
    }
    // The accent sits on the q: no advance of its own, drawn above the base.
    const ShapedLine accented = shapeLine(*font, u"q\u0301x");
    ASSERT_EQ(3u, accented.glyphs.size());
    EXPECT_EQ(0, accented.glyphs[1].advance);
    EXPECT_EQ(accented.glyphs[1].cluster, 0) << "one cluster with its base";
    EXPECT_EQ(2u, accented.clusters.size());
}

TEST(ShapedText, ArabicLettersTakeTheirJoinedForms)
{
    installDevice();
    const std::shared_ptr<FontInstance> font = systemFont();
    const std::u16string word = u"سلم";  // initial, medial and final forms
    const ShapedLine joined = shapeLine(*font, word);
    ASSERT_EQ(3u, joined.glyphs.size());
    for (std::size_t i = 0; i < word.size(); ++i) {
        const ShapedLine alone = shapeLine(*font, word.substr(i, 1));
        ASSERT_EQ(1u, alone.glyphs.size());
        // Right to left: the word's first letter is the rightmost glyph.
        EXPECT_NE(alone.glyphs[0].index, joined.glyphs[2 - i].index) << "letter " << i << " is not joined";
    }

    // On the screen: the word differs from its letters drawn alone, right to left.
    ScreenDc dc;
    RECT all{0, 0, 240, 320};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 10, 10, word.c_str(), 3);
    int x = 10;
    for (int i = 2; i >= 0; --i) {
        SIZE size{};
        GetTextExtentPoint32(dc, word.c_str() + i, 1, &size);
        TextOut(dc, x, 40, word.c_str() + i, 1);
        x += size.cx;
    }
    EXPECT_NE(picture({10, 10, 80, 30}), picture({10, 40, 80, 60}));
    savePictureIfAsked("arabic-joined");
}

TEST(ShapedText, MixedDirectionsAreOrderedByTheBidirectionalAlgorithm)
{
    installDevice();
    const std::shared_ptr<FontInstance> font = systemFont();
    struct Case {
        std::u16string text;
        bool rightToLeft;          // the paragraph's direction: its first strong character's
        std::vector<int> visual;   // the clusters' first units, left to right
        Reading reading = Reading::Natural;
    };
    const Case cases[] = {
        {u"ab אבג", false, {0, 1, 2, 5, 4, 3}},
        {u"אבג ab", true, {4, 5, 3, 2, 1, 0}},
        {u"אבג 12", true, {4, 5, 3, 2, 1, 0}},
        {u"ab (אב)", false, {0, 1, 2, 3, 5, 4, 6}},
        {u"سلم 12!", true, {6, 4, 5, 3, 2, 1, 0}},
        {u"12 ab", false, {0, 1, 2, 3, 4}},
        {u"ab!", true, {2, 0, 1}, Reading::RightToLeft},
        {u" \U0001F375", true, {1, 0}, Reading::RightToLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const ShapedLine line = shapeLine(*font, c.text, c.reading);
        EXPECT_EQ(c.rightToLeft, line.rightToLeft);
        std::vector<int> visual;
        for (const ShapedCluster& cluster : line.clusters) {
            visual.push_back(cluster.begin);
            EXPECT_LT(cluster.begin, cluster.end);
        }
        EXPECT_EQ(c.visual, visual);
    }
    // Latin beside Hebrew keeps the glyphs and advances it has alone: no kerning.
    const ShapedLine latin = shapeLine(*font, u"AVAW");
    const ShapedLine mixed = shapeLine(*font, u"AVAW אב");
    ASSERT_TRUE(latin.simple);
    for (std::size_t i = 0; i < latin.glyphs.size(); ++i) {
        EXPECT_EQ(latin.glyphs[i].index, mixed.glyphs[i].index);
        EXPECT_EQ(latin.glyphs[i].pen, mixed.glyphs[i].pen);
    }

    // Drawn: Hebrew letters appear right to left, each as it looks alone.
    ScreenDc dc;
    RECT all{0, 0, 240, 320};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    const std::u16string hebrew = u"אבג";
    RECT line{10, 10, 200, 30};
    DrawText(dc, hebrew.c_str(), 3, &line, DT_SINGLELINE | DT_NOPREFIX);
    int x = 10;
    for (int i = 2; i >= 0; --i) {
        SIZE size{};
        GetTextExtentPoint32(dc, hebrew.c_str() + i, 1, &size);
        TextOut(dc, x, 40, hebrew.c_str() + i, 1);
        x += size.cx;
    }
    EXPECT_EQ(picture({10, 10, 80, 30}), picture({10, 40, 80, 60}));

    // ETO_RTLREADING: Latin with a full stop, read right to left, ends at its left.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ExtTextOut(dc, 10, 10, ETO_RTLREADING, nullptr, u"ab.", 3, nullptr);
    SIZE stop{};
    GetTextExtentPoint32(dc, u".", 1, &stop);
    TextOut(dc, 10, 40, u".", 1);
    TextOut(dc, 10 + stop.cx, 40, u"ab", 2);
    EXPECT_EQ(picture({10, 10, 80, 30}), picture({10, 40, 80, 60}));
}

TEST(ShapedText, CharactersTheFaceLacksComeFromAFallbackFace)
{
    installDevice();
    const std::shared_ptr<FontInstance> font = systemFont();
    struct Case {
        const char* what;
        std::u16string text;
    };
    const Case cases[] = {
        {"Chinese", u"绿茶"},
        {"Japanese", u"お茶"},
        {"Korean", u"녹차"},
        {"emoji outside the basic plane", u"\U0001F375"},
        {"emoji with a variation selector", u"\u2615\uFE0F"},
    };
    ScreenDc dc;
    int y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShapedLine line = shapeLine(*font, c.text);
        ASSERT_FALSE(line.glyphs.empty());
        for (const ShapedGlyph& g : line.glyphs) {
            EXPECT_NE(0u, g.index) << "a missing-glyph box";
        }
        const char32_t first = c.text.size() > 1 && c.text[0] >= 0xD800 && c.text[0] < 0xDC00
                                   ? 0x10000 + ((c.text[0] - 0xD800) << 10) + (c.text[1] - 0xDC00)
                                   : c.text[0];
        if (!font->covers(first)) {
            EXPECT_NE(font.get(), line.glyphs[0].font) << "drawn from the face that lacks it";
            EXPECT_TRUE(line.glyphs[0].font->covers(first));
            EXPECT_NEAR(font->ppem(), line.glyphs[0].font->ppem(), 0.5) << "at the same em size";
        }
        RECT r{0, y, 240, y + 20};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawText(dc, c.text.c_str(), static_cast<int>(c.text.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
        EXPECT_FALSE(inkBounds({0, y, 240, y + 20}).empty());
        SIZE size{};
        GetTextExtentPoint32(dc, c.text.c_str(), static_cast<int>(c.text.size()), &size);
        EXPECT_EQ(line.width, size.cx);
        y += 20;
    }
    savePictureIfAsked("fallback-faces");
}

// TextChange's rectangle must hold every pixel that differs when DrawText
// draws `after` over `before`; for a change at one end it stays short of the other.
TEST(ShapedText, TextChangeHoldsEveryPixelThatChanges)
{
    installDevice();
    struct Case {
        std::u16string before;
        std::u16string after;
        bool partial;  // the change leaves part of the line out
    };
    const Case cases[] = {
        {u"שלום 1", u"שלום 2", true},
        {u"سلم 12", u"سلم 13", true},
        {u"سل", u"سلم", false},
        {u"绿茶 3:59", u"绿茶 3:58", true},
        {u"abc", u"אבג", false},
        {u"e\u0301 1", u"e 1", false},
    };
    HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    const RECT rect{10, 10, 200, 30};
    const UINT formats[] = {DT_SINGLELINE | DT_LEFT, DT_SINGLELINE | DT_CENTER, DT_SINGLELINE | DT_RIGHT};
    ScreenDc dc;
    for (const Case& c : cases) {
        for (UINT format : formats) {
            SCOPED_TRACE(testing::Message() << std::string(c.before.begin(), c.before.end()) << " format " << format);
            RECT all{0, 0, 240, 320};
            FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            RECT first = rect;
            RECT second{rect.left, rect.top + 40, rect.right, rect.bottom + 40};
            DrawText(dc, c.before.c_str(), -1, &first, format);
            DrawText(dc, c.after.c_str(), -1, &second, format);
            const RECT change = textChange(font, c.before, c.after, rect, format);
            int outside = 0;
            for (int y = rect.top; y < rect.bottom; ++y) {
                for (int x = rect.left; x < rect.right; ++x) {
                    const bool inside = x >= change.left && x < change.right && y >= change.top && y < change.bottom;
                    if (!inside && screenAt(x, y) != screenAt(x, y + 40)) {
                        ++outside;
                    }
                }
            }
            EXPECT_EQ(0, outside) << "changed pixels outside the rectangle";
            const PixelRect ink = inkBounds({rect.left, rect.top, rect.right, rect.bottom});
            if (c.partial) {
                EXPECT_LT(change.right - change.left, ink.right - ink.left);
            }
        }
    }
}

}  // namespace
}  // namespace bt::gfx::test
