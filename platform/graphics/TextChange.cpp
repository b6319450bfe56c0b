// TextChange.cpp: each line of the two placements as a row of glyph boxes;
// the boxes between the common start and the common end of a row are what
// changed, with the ends of the opaque background and of an underline when
// a line's extent moved.
#include "platform/graphics/TextChange.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/HandleTable.h"
#include "platform/graphics/TextPlacement.h"
#include "platform/graphics/TextRun.h"

#include <api/gdi.h>

#include <algorithm>
#include <vector>

namespace bt::gfx {
namespace {

// One glyph as DrawText places it, and every pixel it can touch: its cell
// (the opaque background), its ink and a prefix's underline.
struct PlacedGlyph {
    char32_t codePoint = 0;
    int pen = 0;
    bool underlined = false;
    PixelRect box;

    bool drawsLike(const PlacedGlyph& o) const
    {
        return codePoint == o.codePoint && pen == o.pen && underlined == o.underlined;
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

std::vector<PlacedGlyph> glyphsOf(FontInstance& font, const PlacedLine& p)
{
    const FontMetrics& m = font.metrics();
    const LineRows rows = rowsOf(m, p.top);
    const int baseline = p.top + m.ascent;
    std::vector<PlacedGlyph> out;
    int pen = p.x;
    for (const DecodedChar& c : decodeUtf16(p.line.text)) {
        const Glyph& g = font.glyph(c.codePoint);
        PlacedGlyph placed;
        placed.codePoint = c.codePoint;
        placed.pen = pen;
        placed.underlined =
            std::find(p.line.underlined.begin(), p.line.underlined.end(), c.index) != p.line.underlined.end();
        placed.box = {pen, rows.top, pen + g.advance, rows.bottom};
        if (g.width > 0 && g.height > 0) {
            unionInto(placed.box, {pen + g.left, baseline - g.top, pen + g.left + g.width, baseline - g.top + g.height});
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
