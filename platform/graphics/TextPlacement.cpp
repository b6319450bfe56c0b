// TextPlacement.cpp: DrawText's alignment rules: left, centred or right per
// line; one line centred or at the bottom vertically.
#include "platform/graphics/TextPlacement.h"

#include "platform/graphics/TextRun.h"

#include <api/gdi.h>

namespace bt::gfx {

// Lays the text out at the rectangle's width, measured in the given font, then gives each line a
// left edge and a top. Lines stack downward by the font's height, and positions are not clamped to
// the rectangle.
PlacedText placeText(FontInstance& font, std::u16string_view text, UINT format, const RECT& rect)
{
    std::vector<TextLine> lines = layoutText(text, format, rect.right - rect.left,
                                             [&font](std::u16string_view run) { return measureRun(font, run); });
    PlacedText placed;
    placed.lineHeight = font.metrics().height;
    placed.height = static_cast<int>(lines.size()) * placed.lineHeight;
    placed.top = rect.top;
    const bool single = (format & DT_SINGLELINE) != 0;
    if (single && (format & DT_VCENTER) != 0) {
        placed.top = rect.top + (rect.bottom - rect.top - placed.lineHeight) / 2;
    } else if (single && (format & DT_BOTTOM) != 0) {
        placed.top = rect.bottom - placed.lineHeight;
    }
    int top = placed.top;
    placed.lines.reserve(lines.size());
    for (TextLine& line : lines) {
        int x = rect.left;
        if ((format & DT_CENTER) != 0) {
            x = rect.left + (rect.right - rect.left - line.width) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            x = rect.right - line.width;
        }
        placed.lines.push_back({std::move(line), x, top});
        top += placed.lineHeight;
    }
    return placed;
}

}  // namespace bt::gfx
