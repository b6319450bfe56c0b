// Dib.h: a device-independent bitmap's header, palette and bits.
//
// Bitmap resources (RT_BITMAP) hold a DIB without the file header: a
// BITMAPINFOHEADER, the palette (or the three masks of BI_BITFIELDS) and the
// pixel rows, each padded to 32 bits. Icon images use the same layout.
#pragma once

#include "platform/resources/ByteReader.h"

#include <optional>

namespace bt::res {

struct Dib {
    int32_t width = 0;
    int32_t height = 0;  // negative for top-down rows, as stored
    uint16_t planes = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;  // BI_RGB 0, BI_BITFIELDS 3
    uint32_t paletteEntries = 0;
    Bytes header;   // the BITMAPINFOHEADER
    Bytes palette;  // RGBQUADs, or the colour masks
    Bytes bits;     // at least stride * |height| bytes
    size_t stride = 0;
};

// Bytes in one padded row.
size_t dibStride(int32_t width, uint16_t bitCount);

// The DIB, or nullopt when the header is not a BITMAPINFOHEADER, the format is
// not uncompressed 1, 4, 8, 16, 24 or 32 bits, or the rows do not fit. For an
// icon image pass rowsHeight: the height of the colour rows to expect.
std::optional<Dib> parseDib(Bytes data, std::optional<int32_t> rowsHeight = std::nullopt);

}  // namespace bt::res
