// TextRun.cpp: glyph placement, blending and underlines for one line.
#include "platform/graphics/TextRun.h"

#include "platform/text/Utf16.h"

#include <algorithm>

namespace bt::gfx {

std::vector<DecodedChar> decodeUtf16(std::u16string_view text)
{
    std::vector<DecodedChar> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const int index = static_cast<int>(i);
        const char32_t c = text::nextCodePoint(text, i);
        out.push_back({text::isSurrogate(c) ? U'\uFFFD' : c, index});
    }
    return out;
}

std::vector<int> unitAdvances(FontInstance& font, std::u16string_view text)
{
    std::vector<int> advances(text.size(), 0);
    for (const DecodedChar& c : decodeUtf16(text)) {
        advances[static_cast<std::size_t>(c.index)] = font.glyph(c.codePoint).advance;
    }
    return advances;
}

int measureRun(FontInstance& font, std::u16string_view text)
{
    // Measured for every line laid out: decoded in place, without a copy.
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text::nextCodePoint(text, i);
        width += font.glyph(text::isSurrogate(c) ? U'\uFFFD' : c).advance;
    }
    return width;
}

int drawRun(Canvas& canvas, FontInstance& font, int x, int top, std::u16string_view text, const RunStyle& style)
{
    const FontMetrics& m = font.metrics();
    const int baseline = top + m.ascent;
    const int lineTop = baseline + m.underlineOffset;
    int pen = x;
    for (const DecodedChar& c : decodeUtf16(text)) {
        const Glyph& g = font.glyph(c.codePoint);
        if (g.width > 0 && g.height > 0) {
            canvas.drawCoverage(g.coverage.data(), g.width, g.width, g.height, pen + g.left, baseline - g.top,
                                style.rgb);
        }
        const int advance = style.advances != nullptr ? style.advances[c.index] : g.advance;
        if (std::find(style.underlinedUnits.begin(), style.underlinedUnits.end(), c.index) !=
            style.underlinedUnits.end()) {
            canvas.fillRect({pen, lineTop, pen + advance, lineTop + m.underlineThickness}, style.rgb);
        }
        pen += advance;
    }
    if (style.underline) {
        canvas.fillRect({x, lineTop, pen, lineTop + m.underlineThickness}, style.rgb);
    }
    return pen - x;
}

}  // namespace bt::gfx
