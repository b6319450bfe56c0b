// KeyMapTests.cpp: the desktop keyboard as keypad keys.
#include "platform/host/sdl/KeyMap.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

namespace {

using bt::host::sdl::virtualKeyFor;

TEST(HostSdlKeys, KeypadKeysHaveTheirVirtualKeyCodes)
{
    const std::pair<SDL_Keycode, uint32_t> keys[] = {
        {SDLK_F1, 0x70},     {SDLK_F2, 0x71},     {SDLK_LEFT, 0x25},      {SDLK_UP, 0x26},
        {SDLK_RIGHT, 0x27},  {SDLK_DOWN, 0x28},   {SDLK_RETURN, 0x0D},    {SDLK_ESCAPE, 0x1B},
        {SDLK_TAB, 0x09},    {SDLK_BACKSPACE, 0x08}, {SDLK_DELETE, 0x2E}, {SDLK_HOME, 0x24},
        {SDLK_END, 0x23},    {SDLK_LSHIFT, 0x10}, {SDLK_RSHIFT, 0x10},    {SDLK_LCTRL, 0x11},
        {SDLK_RCTRL, 0x11},
    };
    for (const auto& [sdl, vk] : keys) {
        EXPECT_EQ(virtualKeyFor(sdl), vk) << SDL_GetKeyName(sdl);
    }
    // Letters arrive as text; the window keeps F9 and F12 for itself.
    for (const SDL_Keycode other : {SDLK_a, SDLK_F9, SDLK_F12, SDLK_SPACE}) {
        EXPECT_FALSE(virtualKeyFor(other)) << SDL_GetKeyName(other);
    }
}

}  // namespace
