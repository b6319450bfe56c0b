// KeyMap.cpp: SDL keycodes to virtual keys.
#include "platform/host/sdl/KeyMap.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace bt::host::sdl {

namespace {

// Translates SDL keycodes to virtual-key codes by searching a small fixed table from the top;
// keycodes may share a code, as both Enter keys give 0x0D.
constexpr std::array<std::pair<int32_t, uint32_t>, 18> kKeys{{
    {SDLK_F1, 0x70},
    {SDLK_F2, 0x71},
    {SDLK_LEFT, 0x25},
    {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},
    {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},
    {SDLK_ESCAPE, 0x1B},
    {SDLK_TAB, 0x09},
    {SDLK_BACKSPACE, 0x08},
    {SDLK_DELETE, 0x2E},
    {SDLK_HOME, 0x24},
    {SDLK_END, 0x23},
    {SDLK_LSHIFT, 0x10},
    {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11},
}};

}  // namespace

std::optional<uint32_t> virtualKeyFor(int32_t sdlKeycode)
{
    for (const auto& [sdl, vk] : kKeys) {
        if (sdl == sdlKeycode) {
            return vk;
        }
    }
    // The event loop sends no key event for a keycode that has no row.
    return std::nullopt;
}

}  // namespace bt::host::sdl
