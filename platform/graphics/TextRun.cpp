// TextRun.cpp: glyph placement, blending and underlines for one line.
#include "platform/graphics/TextRun.h"

#include "platform/graphics/ShapedText.h"

#include "platform/text/Utf16.h"

#include <algorithm>
#include <array>

namespace bt::gfx {

// Decodes, measures and draws one line of text. Simple text places its glyphs from left to right
// by their advances, and other text goes through shapeLine; measureRun and drawRun both try
// already rendered glyphs before making that choice. The two have to agree on advances, since
// lines are aligned by the measured width and then drawn. Each decoded character keeps its UTF-16
// index, which ties a glyph to the caller's advances and underline marks.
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
    const std::vector<DecodedChar> chars = decodeUtf16(text);
    if (!isSimpleText(font, chars)) {
        for (const ShapedCluster& c : shapeLine(font, text).clusters) {
            // The cluster's whole width goes to its first unit, and its other units stay 0. Adding
            // keeps the total right if clusters share a first unit.
            advances[static_cast<std::size_t>(c.begin)] += c.right - c.left;
        }
        return advances;
    }
    for (const DecodedChar& c : chars) {
        advances[static_cast<std::size_t>(c.index)] = font.glyph(c.codePoint).advance;
    }
    return advances;
}

namespace {

// Applies the same U+FFFD replacement as decodeUtf16 without building its vector; the two must
// stay in step.
int simpleWidth(FontInstance& font, std::u16string_view text)
{
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text::nextCodePoint(text, i);
        width += font.glyph(text::isSurrogate(c) ? U'\uFFFD' : c).advance;
    }
    return width;
}

}  // namespace

int measureRun(FontInstance& font, std::u16string_view text)
{
    // Measured for every line laid out: rendered ASCII glyphs summed in
    // place, without a copy; any other text by the exact rule.
    int width = 0;
    for (const char16_t unit : text) {
        const Glyph* g = font.renderedGlyph(unit);
        // One glyph that is not rendered, or has index 0, discards the partial sum, and the whole
        // text is measured again from its start.
        if (g == nullptr || g->index == 0) {
            return isSimpleText(font, text) ? simpleWidth(font, text) : shapeLine(font, text).width;
        }
        width += g->advance;
    }
    return width;
}

namespace {

bool underlinedIn(const RunStyle& style, int begin, int end)
{
    return std::any_of(style.underlinedUnits.begin(), style.underlinedUnits.end(),
                       [begin, end](int u) { return u >= begin && u < end; });
}

int drawShaped(Canvas& canvas, int x, int top, const FontMetrics& m, const ShapedLine& line, const RunStyle& style)
{
    const int baseline = top + m.ascent;
    const int lineTop = baseline + m.underlineOffset;
    for (const ShapedGlyph& s : line.glyphs) {
        const Glyph& g = s.font->glyphAt(s.index);
        if (g.width > 0 && g.height > 0) {
            // Rows grow downward, so dy and the glyph's top are subtracted: with a baseline of 20,
            // dy 2 and top 12, the bitmap starts at row 6.
            canvas.drawCoverage(g.coverage.data(), g.width, g.width, g.height, x + s.pen + s.dx + g.left,
                                baseline - s.dy - g.top, style.rgb);
        }
    }
    for (const ShapedCluster& c : line.clusters) {
        // A mark on any unit of a cluster underlines the cluster's full width, as its characters
        // may share glyphs.
        if (underlinedIn(style, c.begin, c.end)) {
            canvas.fillRect({x + c.left, lineTop, x + c.right, lineTop + m.underlineThickness}, style.rgb);
        }
    }
    if (style.underline) {
        canvas.fillRect({x, lineTop, x + line.width, lineTop + m.underlineThickness}, style.rgb);
    }
    return line.width;
}

}  // namespace

int drawRun(Canvas& canvas, FontInstance& font, int x, int top, std::u16string_view text, const RunStyle& style)
{
    const FontMetrics& m = font.metrics();
    const int baseline = top + m.ascent;
    const int lineTop = baseline + m.underlineOffset;
    const std::vector<DecodedChar> chars = decodeUtf16(text);
    // A short line of rendered ASCII glyphs (a label's) is found simple and
    // drawn with one lookup of each glyph.
    std::array<const Glyph*, 32> found{};
    // With more than 32 characters this starts false, so the loop never indexes past the array and
    // the simple-text check decides instead.
    bool allFound = chars.size() <= found.size();
    for (std::size_t i = 0; i < chars.size() && allFound; ++i) {
        found[i] = font.renderedGlyph(chars[i].codePoint);
        allFound = found[i] != nullptr && found[i]->index != 0;
    }
    // Right-to-left reading is shaped even when every glyph was found.
    if (style.rightToLeftReading || (!allFound && !isSimpleTextChecked(font, chars))) {
        // Shaped glyphs keep their own advances: ExtTextOut's lpDx spaces simple text only.
        const Reading reading = style.rightToLeftReading ? Reading::RightToLeft : Reading::Natural;
        return drawShaped(canvas, x, top, m, shapeLine(font, text, reading), style);
    }
    int pen = x;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const DecodedChar& c = chars[i];
        const Glyph& g = allFound ? *found[i] : font.glyph(c.codePoint);
        if (g.width > 0 && g.height > 0) {
            canvas.drawCoverage(g.coverage.data(), g.width, g.width, g.height, pen + g.left, baseline - g.top,
                                style.rgb);
        }
        // The caller's array is indexed by UTF-16 unit, not by character, so it needs an entry for
        // each unit that starts one. For a surrogate pair followed by "a", entries 0 and 2 are
        // read and entry 1 is skipped.
        const int advance = style.advances != nullptr ? style.advances[c.index] : g.advance;
        if (std::find(style.underlinedUnits.begin(), style.underlinedUnits.end(), c.index) !=
            style.underlinedUnits.end()) {
            // The underline spans the advance, not the bitmap, so marked neighbours join and a
            // space is underlined too.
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
