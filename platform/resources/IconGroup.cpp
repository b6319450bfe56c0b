// IconGroup.cpp: icon directories, the size chooser and icon images.
#include "platform/resources/IconGroup.h"

#include "platform/resources/Dib.h"

#include <cstdlib>

namespace bt::res {

namespace {

// Finds and unpacks the icon image that best fits a requested size. loadIcon chains the steps: the
// group resource becomes a directory, chooseIcon picks an entry, and the entry's id leads to the
// image resource, which is split into colour and mask bits. A step that yields nothing makes the
// later ones yield nothing too. Images are views, so the resource bytes must outlive them.
constexpr uint16_t kIconType = 1;
// Four single bytes, two words, a 32-bit size and the id word: 4 + 4 + 4 + 2.
constexpr size_t kDirEntrySize = 14;

}  // namespace

std::optional<std::vector<IconDirEntry>> parseIconGroup(Bytes data)
{
    ByteReader in(data);
    const uint16_t reserved = in.u16();
    const uint16_t type = in.u16();
    const uint16_t count = in.u16();
    if (!in.ok() || reserved != 0 || type != kIconType || in.remaining() < count * kDirEntrySize) {
        return std::nullopt;
    }
    std::vector<IconDirEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        IconDirEntry entry;
        const uint8_t width = in.u8();
        const uint8_t height = in.u8();
        entry.width = width == 0 ? 256 : width;
        entry.height = height == 0 ? 256 : height;
        entry.colorCount = in.u8();
        in.u8();
        entry.planes = in.u16();
        entry.bitCount = in.u16();
        entry.bytesInRes = in.u32();
        entry.id = in.u16();
        entries.push_back(entry);
    }
    if (!in.ok()) {
        return std::nullopt;
    }
    return entries;
}

const IconDirEntry* chooseIcon(const std::vector<IconDirEntry>& entries, int cx, int cy)
{
    if (entries.empty()) {
        return nullptr;
    }
    if (cx <= 0 && cy <= 0) {
        return &entries.front();
    }
    // A missing side copies the other, so 32 by 0 asks for 32 by 32. Both cannot be missing here.
    cx = cx <= 0 ? cy : cx;
    cy = cy <= 0 ? cx : cy;
    const IconDirEntry* best = nullptr;
    // Distance is the sum of both side differences. For 24 by 24, entries of 16 and 32 square are
    // both 16 away, and the wider one wins.
    auto better = [&](const IconDirEntry& a, const IconDirEntry& b) {
        const int da = std::abs(a.width - cx) + std::abs(a.height - cy);
        const int db = std::abs(b.width - cx) + std::abs(b.height - cy);
        if (da != db) {
            return da < db;
        }
        if (a.width != b.width) {
            return a.width > b.width;
        }
        return a.bitCount > b.bitCount;
    };
    for (const IconDirEntry& entry : entries) {
        // An entry must be strictly better to replace the current one, so among full equals the
        // first in the directory stays.
        if (best == nullptr || better(entry, *best)) {
            best = &entry;
        }
    }
    return best;
}

std::optional<IconImage> parseIconImage(Bytes data)
{
    ByteReader in(data);
    // Skips the header size and the width to reach the height.
    in.skip(8);
    const auto storedHeight = static_cast<int32_t>(in.u32());
    if (!in.ok() || storedHeight <= 0 || storedHeight % 2 != 0) {
        return std::nullopt;
    }
    // The stored height covers colour and mask rows: 64 means a picture of 32 rows, and parseDib
    // must size the colour bits by 32.
    const int32_t rows = storedHeight / 2;
    const auto dib = parseDib(data, rows);
    if (!dib) {
        return std::nullopt;
    }
    IconImage image;
    image.width = dib->width;
    image.height = rows;
    image.bitCount = dib->bitCount;
    image.paletteEntries = dib->paletteEntries;
    image.bytes = data;
    image.colorBits = dib->bits;
    // The mask starts where the colour bits end. The subtraction needs dib->bits to be a view into
    // data, not a copy.
    const size_t maskOffset = static_cast<size_t>(dib->bits.data() - data.data()) + dib->bits.size();
    ByteReader mask(data, maskOffset);
    image.maskBits = mask.take(dibStride(dib->width, 1) * static_cast<size_t>(rows));
    if (!mask.ok()) {
        return std::nullopt;
    }
    return image;
}

std::optional<IconImage> loadIcon(const ResourceModule& module, uint16_t groupId, int cx, int cy)
{
    const auto group = module.raw(ResourceType::GroupIcon, groupId);
    const auto entries = group ? parseIconGroup(*group) : std::nullopt;
    const IconDirEntry* entry = entries ? chooseIcon(*entries, cx, cy) : nullptr;
    const auto data = entry ? module.raw(ResourceType::Icon, entry->id) : std::nullopt;
    return data ? parseIconImage(*data) : std::nullopt;
}

}  // namespace bt::res
