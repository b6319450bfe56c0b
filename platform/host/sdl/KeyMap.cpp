// KeyMap.cpp: SDL keycodes to virtual keys, and text input to UTF-16.
#include "KeyMap.h"

#include <SDL.h>

#include <array>
#include <utility>

namespace bt::host::sdl {

namespace {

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

constexpr char32_t kReplacement = 0xFFFD;

void append(std::vector<char16_t>* out, char32_t cp)
{
    if (cp < 0x10000) {
        out->push_back(static_cast<char16_t>(cp));
        return;
    }
    cp -= 0x10000;
    out->push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out->push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

}  // namespace

std::optional<uint32_t> virtualKeyFor(int32_t sdlKeycode)
{
    for (const auto& [sdl, vk] : kKeys) {
        if (sdl == sdlKeycode) {
            return vk;
        }
    }
    return std::nullopt;
}

std::vector<char16_t> utf16FromUtf8(std::string_view text)
{
    std::vector<char16_t> out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            append(&out, kReplacement);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && cp >= kMinimum[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!valid) {
            append(&out, kReplacement);
            ++i;
            continue;
        }
        append(&out, cp);
        i += length;
    }
    return out;
}

}  // namespace bt::host::sdl
