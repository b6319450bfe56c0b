// TextRun.h: measuring and drawing one line of UTF-16 text in one font.
//
// Text is decoded to code points first, so a surrogate pair is one glyph
// and a lone surrogate shows as U+FFFD; nothing a program passes can make
// drawing fail. A line that is not simple text (ShapedText.h) is measured
// and drawn shaped, in visual order, with fallback faces; the face's
// missing-glyph box only for a character no installed face has.
#pragma once

#include "platform/graphics/Canvas.h"
#include "platform/graphics/FontInstance.h"

#include <string>
#include <string_view>
#include <vector>

namespace bt::gfx {

// Code points with the UTF-16 index each starts at.
struct DecodedChar {
    char32_t codePoint;
    int index;
};
std::vector<DecodedChar> decodeUtf16(std::u16string_view text);

// Pixel advance of each UTF-16 unit (0 for the second half of a pair; a
// shaped cluster's width on its first unit).
std::vector<int> unitAdvances(FontInstance& font, std::u16string_view text);
int measureRun(FontInstance& font, std::u16string_view text);

struct RunStyle {
    uint32_t rgb = 0;
    bool underline = false;             // the whole run (an underlined font)
    std::vector<int> underlinedUnits;   // single characters (prefixes)
    const int* advances = nullptr;      // optional per-unit advances (ExtTextOut's lpDx); simple text only
    bool rightToLeftReading = false;    // ExtTextOut's ETO_RTLREADING
};

// Draws with the cell's top-left at (x, top), in canvas pixels; returns the run's width.
int drawRun(Canvas& canvas, FontInstance& font, int x, int top, std::u16string_view text, const RunStyle& style);

}  // namespace bt::gfx
