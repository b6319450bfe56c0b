// TextChange.h: where on screen two texts differ when DrawText draws each in
// the same font, format and rectangle over the same background.
//
// A control that changes its text invalidates only this part, so its repaint
// fills and blends only the glyphs that changed (a countdown's new second
// changes a digit or two). Everything outside it DrawText would draw alike
// for both texts: the same glyphs at the same places in the same order.
#pragma once

#include <windef.h>

#include <string_view>

namespace bt::gfx {

// In rect's coordinates, within rect unless format has DT_NOCLIP; empty
// (all zero) when both texts draw the same. A font handle that is not a
// font gives all of rect.
RECT textChange(HFONT font, std::u16string_view before, std::u16string_view after, const RECT& rect, UINT format);

}  // namespace bt::gfx
