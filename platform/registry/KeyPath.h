// KeyPath.h: splitting a subkey path ("Software\\Maker\\Program") into names.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace bt::registry {

// Longest key name the handheld accepts, in characters.
inline constexpr std::size_t kMaxKeyNameLength = 255;
// Longest value name the handheld accepts, in characters.
inline constexpr std::size_t kMaxValueNameLength = 255;

// The names along a path; a null or empty path is no names at all (the key
// itself). One trailing backslash is allowed. nullopt for a leading or doubled
// backslash or a name longer than kMaxKeyNameLength.
std::optional<std::vector<std::u16string_view>> splitKeyPath(const char16_t* path);

} // namespace bt::registry
