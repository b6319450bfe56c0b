// ShapedText.h: one line of text as the glyphs that draw it, left to right.
//
// A line of simple scripts that its font covers (Latin, Greek, Cyrillic,
// digits, punctuation and symbols: every text the program writes) is a glyph
// per code point at the font's own advances, as the device always drew it: no
// kerning, no ligatures. Any other line is ordered by the Unicode
// bidirectional algorithm (FriBidi), its runs of complex scripts, right-to-left
// text and combining marks shaped by HarfBuzz, and each character the font
// lacks drawn from a fallback face (FontLibrary::fallback). Text is decoded as
// TextRun decodes it: a lone surrogate is U+FFFD.
#pragma once

#include "platform/graphics/FontInstance.h"
#include "platform/graphics/TextRun.h"

#include <string_view>
#include <vector>

namespace bt::gfx {

struct ShapedGlyph {
    FontInstance* font = nullptr;  // the line's font or a fallback (kept alive by the library)
    unsigned index = 0;
    int pen = 0;  // from the line's left edge
    int advance = 0;
    int dx = 0;  // of the glyph's origin from the pen, pixels right
    int dy = 0;  // and up
    int cluster = 0;  // UTF-16 index of the first unit of its cluster
};

// The smallest piece the caret does not go into but by interpolation
// (a ligature): UTF-16 units [begin, end) drawn in columns [left, right).
struct ShapedCluster {
    int begin = 0;
    int end = 0;
    int left = 0;
    int right = 0;
    bool rightToLeft = false;
};

struct ShapedLine {
    std::vector<ShapedGlyph> glyphs;      // left to right
    std::vector<ShapedCluster> clusters;  // left to right
    int width = 0;
    bool simple = true;          // a glyph per code point, left to right
    bool rightToLeft = false;    // the paragraph's direction (its first strong character)
};

// True when the line needs no ordering, shaping or fallback: what the fast
// paths of measuring, drawing and TextChange may take.
bool isSimpleText(FontInstance& font, std::u16string_view text);
bool isSimpleTextChecked(FontInstance& font, const std::vector<DecodedChar>& chars);
// Inline for the common case, text of rendered ASCII glyphs: every label's repaint asks.
inline bool isSimpleText(FontInstance& font, const std::vector<DecodedChar>& chars)
{
    for (const DecodedChar& c : chars) {
        const Glyph* g = font.renderedGlyph(c.codePoint);
        if (g == nullptr || g->index == 0) {
            return isSimpleTextChecked(font, chars);
        }
    }
    return true;
}

// A line's direction: its first strong character's, or right to left
// whatever it holds (ExtTextOut's ETO_RTLREADING).
enum class Reading { Natural, RightToLeft };

ShapedLine shapeLine(FontInstance& font, std::u16string_view text, Reading reading = Reading::Natural);

// The bidirectional algorithm's level of each UTF-16 unit of a paragraph laid
// out in pieces of its own (a bubble's words): even left to right, odd right
// to left. Empty when every level is 0: text with nothing right to left.
std::vector<int> bidiLevelsOf(std::u16string_view paragraph);
// The order in which items of those levels stand, left to right (rule L2).
std::vector<std::size_t> visualOrderOf(const std::vector<int>& levels);

}  // namespace bt::gfx
