// CaseFolding.h: the device's case-insensitive comparison of names, and the
// ASCII-only one that markup keywords use.
//
// The device compares names (window classes, resource names, face names, file
// names) one character at a time under Unicode's simple case folding: "Ä" matches
// "ä" and "Σ" matches "ς", but "ß" does not match "SS", since a character never
// becomes two. Unpaired surrogates compare as themselves.
#pragma once

#include <string>
#include <string_view>

namespace bt::text {

// The simple case folding of each code point: the form to key a table of names by.
std::u16string foldCase(std::u16string_view text);

// foldCase(a) == foldCase(b), without building either.
bool equalIgnoringCase(std::u16string_view a, std::u16string_view b);

// A-Z and a-z match, nothing else does: HTML's rule for its keywords, where a
// Unicode folding would let "\u212A" (Kelvin) stand for "k".
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace bt::text
