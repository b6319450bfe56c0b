// KeyPath.cpp: path validation and splitting.
#include "platform/registry/KeyPath.h"

namespace bt::registry {

std::optional<std::vector<std::u16string_view>> splitKeyPath(const char16_t* path)
{
    // The names are views into the caller's path, not copies, so that string must outlive them.
    std::vector<std::u16string_view> names;
    if (path == nullptr) {
        return names;
    }
    std::u16string_view rest(path);
    if (!rest.empty() && rest.back() == u'\\') {
        rest.remove_suffix(1);
    }
    while (!rest.empty()) {
        const std::size_t separator = rest.find(u'\\');
        const std::u16string_view name = rest.substr(0, separator);
        // An empty name means a separator at the start of what is left: in "a\\b" written with two
        // backslashes, taking "a" leaves "\b", whose name is empty.
        if (name.empty() || name.size() > kMaxKeyNameLength) {
            return std::nullopt;
        }
        names.push_back(name);
        // The last name has no separator after it; substr() has already taken the whole rest.
        if (separator == std::u16string_view::npos) {
            break;
        }
        rest.remove_prefix(separator + 1);
        if (rest.empty()) {
            return std::nullopt; // "a\\" was trimmed already, so this was "a\\\\"
        }
    }
    return names;
}

} // namespace bt::registry
