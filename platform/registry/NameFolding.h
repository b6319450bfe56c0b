// NameFolding.h: the comparison form of key and value names.
//
// Names match when their full Unicode case foldings are equal ("Straße" and
// "STRASSE", "Σ" and "ς", non-BMP letters included). Names are kept as typed;
// only lookups use the folded form.
#pragma once

#include <string>
#include <string_view>

namespace bt::registry {

// The full case folding of a UTF-16 name. Unpaired surrogates pass through unchanged.
std::u16string foldName(std::u16string_view name);

} // namespace bt::registry
