// NameFolding.cpp: simple case folding through ICU, with a shortcut for ASCII, and
// the names' stored form.
#include "platform/registry/NameFolding.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace bt::registry {

std::u16string foldName(std::u16string_view name)
{
    std::u16string folded;
    folded.reserve(name.size());
    const auto length = static_cast<int32_t>(name.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // An unpaired surrogate comes out as itself and folds to itself.
        U16_NEXT(name.data(), i, length, c);
        if (c < 0x80) {
            folded.push_back(static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c));
            continue;
        }
        const UChar32 f = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        if (U_IS_BMP(f)) {
            folded.push_back(static_cast<char16_t>(f));
        } else {
            folded.push_back(U16_LEAD(f));
            folded.push_back(U16_TRAIL(f));
        }
    }
    return folded;
}

std::vector<std::uint8_t> nameBytes(std::u16string_view name)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(name.size() * 2);
    for (const char16_t unit : name) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

void decodeName(std::span<const std::uint8_t> bytes, std::u16string& name)
{
    name.resize(bytes.size() / 2);
    for (std::size_t i = 0; i < name.size(); ++i) {
        name[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
}

std::u16string nameFromBytes(std::span<const std::uint8_t> bytes)
{
    std::u16string name;
    decodeName(bytes, name);
    return name;
}

std::vector<std::uint8_t> foldedBytes(std::u16string_view name)
{
    return nameBytes(foldName(name));
}

} // namespace bt::registry
