// NameFolding.cpp: the names' comparison form (the device's simple case folding,
// from the text module) and their stored form.
#include "platform/registry/NameFolding.h"

#include "platform/text/CaseFolding.h"

namespace bt::registry {

std::u16string foldName(std::u16string_view name)
{
    return text::foldCase(name);
}

std::vector<std::uint8_t> nameBytes(std::u16string_view name)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(name.size() * 2);
    for (const char16_t unit : name) {
        // Low byte first, whatever the host's byte order: the unit 0x0416 is stored as 16 04.
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

void decodeName(std::span<const std::uint8_t> bytes, std::u16string& name)
{
    // Rounds down, so an odd last byte is ignored: 5 bytes give 2 units. Every unit is then
    // overwritten, and nothing of the string's earlier content remains.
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

// Folding comes before encoding, so names that differ only in case give identical bytes and can be
// matched bytewise.
std::vector<std::uint8_t> foldedBytes(std::u16string_view name)
{
    return nameBytes(foldName(name));
}

} // namespace bt::registry
