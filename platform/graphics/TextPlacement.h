// TextPlacement.h: where DrawText puts each line of a text in its rectangle —
// the lines laid out for the format, each with its left edge and top in the
// rectangle's coordinates. DrawText draws what this places; TextChange.h
// compares two placements to find where two texts differ on screen.
#pragma once

#include "platform/graphics/FontInstance.h"
#include "platform/graphics/TextLayout.h"

#include <windef.h>

#include <string_view>
#include <vector>

namespace bt::gfx {

struct PlacedLine {
    TextLine line;
    int x = 0;
    int top = 0;
};

struct PlacedText {
    std::vector<PlacedLine> lines;
    int lineHeight = 0;
    int top = 0;     // of the first line
    int height = 0;  // all lines
};

PlacedText placeText(FontInstance& font, std::u16string_view text, UINT format, const RECT& rect);

}  // namespace bt::gfx
