// Images.h: bitmaps and icons from the bytes of resources.
//
// Resource bitmaps are DIBs without a file header; RT_ICON images are DIBs
// whose height counts the XOR image and the AND mask together. Both readers
// check every size against the buffer and fail cleanly on malformed data.
#pragma once

#include <api/gdi.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace bt::gfx {

struct DecodedImage {
    int width = 0;
    int height = 0;
    int bitsPixel = 0;
    std::vector<uint32_t> argb;  // top-down, straight alpha
};

// A DIB (BITMAPINFOHEADER or a later header, palette, bits): 1, 4, 8, 16, 24
// or 32 bits, bottom-up or top-down. With `asIcon`, the height is halved and
// the AND mask that follows the bits sets alpha (0 where the mask is set),
// unless a 32-bit image carries alpha of its own.
std::optional<DecodedImage> decodeDib(const uint8_t* data, std::size_t size, bool asIcon);

// New GDI objects from resource bytes; null on malformed data.
HBITMAP createBitmapFromDib(const uint8_t* data, std::size_t size);
HICON createIconFromImage(const uint8_t* data, std::size_t size);
// A new icon scaled (nearest neighbour) to cx x cy; the same size copies it.
HICON createScaledIcon(HICON icon, int cx, int cy);

}  // namespace bt::gfx
