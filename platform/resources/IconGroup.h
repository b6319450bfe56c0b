// IconGroup.h: an icon group's directory, the choice of an image for a size,
// and the image itself.
//
// A group (RT_GROUP_ICON) lists its images (size, colours, bit depth, the id of
// the RT_ICON resource holding it). An image is a DIB: BITMAPINFOHEADER (its
// height counts the colour and the mask bitmaps together), the palette, the
// colour (XOR) bits and the 1-bit AND mask.
#pragma once

#include "platform/resources/ResourceModule.h"

#include <optional>
#include <vector>

namespace bt::res {

struct IconDirEntry {
    int width = 0;   // 0 in the directory means 256
    int height = 0;
    uint8_t colorCount = 0;
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t bytesInRes = 0;
    uint16_t id = 0;  // the RT_ICON resource
};

struct IconImage {
    int width = 0;
    int height = 0;  // of the picture, half the header's
    uint16_t bitCount = 0;
    uint32_t paletteEntries = 0;
    Bytes bytes;  // the whole RT_ICON resource: header, palette, XOR bits, AND mask
    Bytes colorBits;
    Bytes maskBits;
};

// nullopt when the directory is truncated or is not an icon directory.
std::optional<std::vector<IconDirEntry>> parseIconGroup(Bytes data);

// The entry that suits a cx by cy request best: the nearest size (a larger image
// wins a tie, it scales down more cleanly), then the deepest colour. A request of
// 0 by 0 takes the first entry. nullptr for an empty directory.
const IconDirEntry* chooseIcon(const std::vector<IconDirEntry>& entries, int cx, int cy);

// An RT_ICON image checked against its own header: the palette, colour bits
// and mask must all fit in the data.
std::optional<IconImage> parseIconImage(Bytes data);

// Group `groupId` of the module, the best image for the size, parsed.
std::optional<IconImage> loadIcon(const ResourceModule& module, uint16_t groupId, int cx, int cy);

}  // namespace bt::res
