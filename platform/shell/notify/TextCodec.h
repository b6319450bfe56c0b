// TextCodec.h: UTF-16 <-> UTF-8 for the bubble's edges (gumbo reads UTF-8,
// the desktop wants UTF-8, the screen draws UTF-16), and the escaping of
// text for the desktop notification's markup.
#pragma once

#include <string>
#include <string_view>

namespace bt::shell::notify {

// Unpaired surrogates and malformed bytes become U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);
std::u16string utf16FromUtf8(std::string_view text);

// &, < and > as entities, so the text shows as written in a markup body.
std::string escapeMarkup(std::string_view text);

}  // namespace bt::shell::notify
