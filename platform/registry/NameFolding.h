// NameFolding.h: the comparison form of key and value names.
//
// Names match as the handheld compares them: case-insensitively, character by
// character, by Unicode's simple case folding. "Ä" and "ä", "Σ", "σ" and "ς",
// Cyrillic and non-BMP letter pairs match; "Straße" and "STRASSE", or "ﬁ" and
// "fi", do not, since a character never matches two. Names are kept as typed;
// only lookups use the folded form.
#pragma once

#include <string>
#include <string_view>

namespace bt::registry {

// The simple case folding of a UTF-16 name, code point by code point; it has as
// many code units as the name. Unpaired surrogates pass through unchanged.
std::u16string foldName(std::u16string_view name);

} // namespace bt::registry
