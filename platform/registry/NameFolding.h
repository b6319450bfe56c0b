// NameFolding.h: the comparison form of key and value names, and their stored form.
//
// Names match as the handheld compares them: case-insensitively, character by
// character, by Unicode's simple case folding. "Ä" and "ä", "Σ", "σ" and "ς",
// Cyrillic and non-BMP letter pairs match; "Straße" and "STRASSE", or "ﬁ" and
// "fi", do not, since a character never matches two. Names are kept as typed;
// only lookups use the folded form.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bt::registry {

// The simple case folding of a UTF-16 name, code point by code point; it has as
// many code units as the name. Unpaired surrogates pass through unchanged.
std::u16string foldName(std::u16string_view name);

// Names are stored as UTF-16LE code units, so that any unit sequence, even an
// unpaired surrogate, comes back exactly as it was given.
std::vector<std::uint8_t> nameBytes(std::u16string_view name);
std::vector<std::uint8_t> foldedBytes(std::u16string_view name);  // nameBytes(foldName(name))
std::u16string nameFromBytes(std::span<const std::uint8_t> bytes);
// The same into a string that keeps its capacity from call to call.
void decodeName(std::span<const std::uint8_t> bytes, std::u16string& name);

} // namespace bt::registry
