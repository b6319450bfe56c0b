// KeyMap.h: the desktop keyboard as the handheld's keypad.
//
// Free of SDL types so the translation can be tested on its own: the SDL host
// passes SDL keycodes (which are plain integers) and UTF-8 text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace bt::host::sdl {

// The handheld's virtual-key code for an SDL keycode, if the keypad has one.
std::optional<uint32_t> virtualKeyFor(int32_t sdlKeycode);

// UTF-8 text as UTF-16 code units (one Char event each; a character outside
// the basic plane gives its surrogate pair). Malformed bytes become U+FFFD.
std::vector<char16_t> utf16FromUtf8(std::string_view text);

}  // namespace bt::host::sdl
