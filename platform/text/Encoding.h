// Encoding.h: UTF-16 (the API's text) to UTF-8 (file names, fontconfig, D-Bus,
// the HTML parser, typed text) and back.
//
// Text that is not well formed is never dropped or passed through: each unpaired
// surrogate, and each maximal ill-formed subsequence of bytes (Unicode's
// recommended practice: a truncated sequence is one, an overlong or out-of-range
// one is one per byte), becomes U+FFFD. The result is therefore always well formed.
#pragma once

#include <string>
#include <string_view>

namespace bt::text {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::string utf8FromUtf16(std::u16string_view text);
std::u16string utf16FromUtf8(std::string_view text);

}  // namespace bt::text
