// KeyMapTests.cpp: the desktop keyboard as keypad keys, and typed text as UTF-16 units.
#include "platform/host/sdl/KeyMap.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

namespace {

using bt::host::sdl::utf16FromUtf8;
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

TEST(HostSdlKeys, TextBecomesUtf16Units)
{
    const std::pair<const char*, std::u16string> cases[] = {
        {"a", u"a"},
        {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x8D\xB5", u"\xD83C\xDF75"},  // outside the basic plane: a surrogate pair
        {"\xC3", u"\uFFFD"},                   // cut short
        {"\xC0\xAF", u"\uFFFD\uFFFD"},         // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a lone surrogate encoded
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
    };
    for (const auto& [utf8, expected] : cases) {
        const auto units = utf16FromUtf8(utf8);
        EXPECT_EQ(std::u16string(units.begin(), units.end()), expected) << utf8;
    }
}

}  // namespace
