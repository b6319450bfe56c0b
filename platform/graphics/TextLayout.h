// TextLayout.h: DrawText's line building: prefixes, tabs, line breaks,
// word wrapping and end ellipses, independent of pixels.
#pragma once

#include <windef.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bt::gfx {

struct TextLine {
    std::u16string text;
    std::vector<int> underlined;  // UTF-16 indices into text ('&' prefixes)
    int width = 0;
};

using MeasureText = std::function<int(std::u16string_view)>;

// Splits text into the lines DrawText draws for `format` (DT_* flags) in a
// rectangle `maxWidth` pixels wide. Always at least one line.
std::vector<TextLine> layoutText(std::u16string_view text, UINT format, int maxWidth, const MeasureText& measure);

}  // namespace bt::gfx
