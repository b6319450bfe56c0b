// SystemColors.h: lets the layer that owns the system colours answer for them.
//
// The handheld accepts a system colour index + 1 wherever a brush goes
// (FillRect, class backgrounds). The colours belong to windowing, above us,
// so windowing installs the lookup at start-up.
#pragma once

#include <windef.h>

#include <functional>
#include <optional>

namespace bt::gfx {

// Called with the value passed as the brush minus one (the index, with or
// without the system-colour flag); returns the colour, or none when the value
// is not a system colour. Install once, before drawing; safe from any thread.
using SystemColorSource = std::function<std::optional<COLORREF>(int index)>;
void setSystemColorSource(SystemColorSource source);

}  // namespace bt::gfx
