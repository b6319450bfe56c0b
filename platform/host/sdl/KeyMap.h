// KeyMap.h: the desktop keyboard as the handheld's keypad.
//
// Free of SDL types so the translation can be tested on its own: the SDL host
// passes SDL keycodes (which are plain integers). Typed text arrives as UTF-8 and
// goes to the device as UTF-16 units (text/Encoding.h), a Char event each.
#pragma once

#include <cstdint>
#include <optional>

namespace bt::host::sdl {

// The handheld's virtual-key code for an SDL keycode, if the keypad has one.
std::optional<uint32_t> virtualKeyFor(int32_t sdlKeycode);

}  // namespace bt::host::sdl
