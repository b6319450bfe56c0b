// TextChange.cpp: each line of the two placements as a row of glyph boxes;
// the boxes between the common start and the common end of a row are what
// changed, with the ends of the opaque background and of an underline when
// a line's extent moved.
#include "platform/graphics/TextChange.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/ShapedText.h"
#include "platform/graphics/TextPlacement.h"
#include "platform/graphics/TextRun.h"

#include <api/gdi.h>

#include <algorithm>
#include <vector>

namespace bt::gfx {
namespace {

// One glyph as DrawText places it, and every pixel it can touch: its cell
// (the opaque background), its ink and a prefix's underline. Shaped or not,
// a glyph is its face's glyph index drawn at a place.
struct PlacedGlyph {
    const FontInstance* face = nullptr;
    unsigned index = 0;
    int pen = 0;
    int dx = 0;
    int dy = 0;
    int underlineLeft = 0;  // equal to underlineRight when not underlined
    int underlineRight = 0;
    PixelRect box;

    bool drawsLike(const PlacedGlyph& o) const
    {
        return face == o.face && index == o.index && pen == o.pen && dx == o.dx && dy == o.dy &&
               underlineLeft == o.underlineLeft && underlineRight == o.underlineRight;
    }
};

// The rows a line's cell and its underline take.
struct LineRows {
    int top = 0;
    int bottom = 0;
};

LineRows rowsOf(const FontMetrics& m, int top)
{
    const int underline = top + m.ascent + m.underlineOffset;
    return {std::min(top, underline), std::max(top + m.height, underline + m.underlineThickness)};
}

bool isUnderlined(const PlacedLine& p, int begin, int end)
{
    return std::any_of(p.line.underlined.begin(), p.line.underlined.end(),
                       [begin, end](int u) { return u >= begin && u < end; });
}

PlacedGlyph placeGlyph(FontInstance& face, const Glyph& g, int pen, int dx, int dy, int baseline, const LineRows& rows)
{
    PlacedGlyph placed;
    placed.face = &face;
    placed.index = g.index;
    placed.pen = pen;
    placed.dx = dx;
    placed.dy = dy;
    placed.box = {pen, rows.top, pen + g.advance, rows.bottom};
    if (g.width > 0 && g.height > 0) {
        const int left = pen + dx + g.left;
        const int top = baseline - dy - g.top;
        unionInto(placed.box, {left, top, left + g.width, top + g.height});
    }
    return placed;
}

std::vector<PlacedGlyph> glyphsOf(FontInstance& font, const PlacedLine& p)
{
    const FontMetrics& m = font.metrics();
    const LineRows rows = rowsOf(m, p.top);
    const int baseline = p.top + m.ascent;
    std::vector<PlacedGlyph> out;
    const std::vector<DecodedChar> chars = decodeUtf16(p.line.text);
    if (!isSimpleText(font, chars)) {
        const ShapedLine shaped = shapeLine(font, p.line.text);
        for (const ShapedGlyph& s : shaped.glyphs) {
            PlacedGlyph placed = placeGlyph(*s.font, s.font->glyphAt(s.index), p.x + s.pen, s.dx, s.dy, baseline, rows);
            for (const ShapedCluster& c : shaped.clusters) {
                if (c.begin == s.cluster && isUnderlined(p, c.begin, c.end)) {
                    placed.underlineLeft = p.x + c.left;
                    placed.underlineRight = p.x + c.right;
                    unionInto(placed.box, {placed.underlineLeft, rows.top, placed.underlineRight, rows.bottom});
                }
            }
            out.push_back(placed);
        }
        return out;
    }
    out.reserve(chars.size());
    int pen = p.x;
    for (const DecodedChar& c : chars) {
        const Glyph& g = font.glyph(c.codePoint);
        PlacedGlyph placed = placeGlyph(font, g, pen, 0, 0, baseline, rows);
        if (std::find(p.line.underlined.begin(), p.line.underlined.end(), c.index) != p.line.underlined.end()) {
            placed.underlineLeft = pen;
            placed.underlineRight = pen + g.advance;
        }
        out.push_back(placed);
        pen += g.advance;
    }
    return out;
}

// Columns [a, b) in the line's rows; nothing when a == b.
void addColumns(PixelRect& into, int a, int b, const LineRows& rows)
{
    if (a != b) {
        unionInto(into, {std::min(a, b), rows.top, std::max(a, b), rows.bottom});
    }
}

void compareLines(FontInstance& font, const PlacedLine* before, const PlacedLine* after, PixelRect& changed)
{
    const std::vector<PlacedGlyph> a = before ? glyphsOf(font, *before) : std::vector<PlacedGlyph>{};
    const std::vector<PlacedGlyph> b = after ? glyphsOf(font, *after) : std::vector<PlacedGlyph>{};
    std::size_t first = 0;
    while (first < a.size() && first < b.size() && a[first].drawsLike(b[first])) {
        ++first;
    }
    std::size_t endA = a.size();
    std::size_t endB = b.size();
    while (endA > first && endB > first && a[endA - 1].drawsLike(b[endB - 1])) {
        --endA;
        --endB;
    }
    for (std::size_t i = first; i < endA; ++i) {
        unionInto(changed, a[i].box);
    }
    for (std::size_t i = first; i < endB; ++i) {
        unionInto(changed, b[i].box);
    }
    // The opaque background and an underlined font's line span the line's
    // extent: where it grew or shrank, its ends changed.
    const PlacedLine& some = before ? *before : *after;
    const LineRows rows = rowsOf(font.metrics(), some.top);
    const int startA = before ? before->x : some.x;
    const int startB = after ? after->x : some.x;
    addColumns(changed, startA, startB, rows);
    addColumns(changed, before ? before->x + before->line.width : startB, after ? after->x + after->line.width : startA,
               rows);
}

}  // namespace

RECT textChange(HFONT fontHandle, std::u16string_view before, std::u16string_view after, const RECT& rect,
                UINT format)
{
    const auto object = HandleTable::instance().findAs<FontObject>(fontHandle, ObjectKind::Font);
    const std::shared_ptr<FontInstance> font = object ? object->instance() : nullptr;
    if (!font) {
        return rect;
    }
    const PlacedText a = placeText(*font, before, format, rect);
    const PlacedText b = placeText(*font, after, format, rect);
    PixelRect changed;
    for (std::size_t i = 0; i < std::max(a.lines.size(), b.lines.size()); ++i) {
        compareLines(*font, i < a.lines.size() ? &a.lines[i] : nullptr, i < b.lines.size() ? &b.lines[i] : nullptr,
                     changed);
    }
    if ((format & DT_NOCLIP) == 0) {
        changed = {std::max(changed.left, static_cast<int>(rect.left)), std::max(changed.top, static_cast<int>(rect.top)),
                   std::min(changed.right, static_cast<int>(rect.right)),
                   std::min(changed.bottom, static_cast<int>(rect.bottom))};
    }
    if (changed.empty()) {
        return RECT{};
    }
    return RECT{changed.left, changed.top, changed.right, changed.bottom};
}

}  // namespace bt::gfx
