// Dib.cpp: checking a DIB's header against the bytes that follow it.
#include "platform/resources/Dib.h"

#include <cstdlib>

namespace bt::res {

namespace {

// Splits a packed DIB into views of its header, palette and pixel rows. The fixed header fields
// are read and range-checked first, because the palette size and the row stride are computed from
// them. A second reader then takes palette and rows in sequence, and one check after both rejects
// data that is too short.
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
// Far beyond any screen; keeps the size arithmetic clear of overflow.
constexpr int32_t kMaxSide = 1 << 15;

}  // namespace

// Rounds a row up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 = 8
// units, 32 bytes. The width must not be negative, as the cast would make it huge.
size_t dibStride(int32_t width, uint16_t bitCount)
{
    return ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
}

std::optional<Dib> parseDib(Bytes data, std::optional<int32_t> rowsHeight)
{
    ByteReader in(data);
    const uint32_t headerSize = in.u32();
    Dib dib;
    dib.width = static_cast<int32_t>(in.u32());
    dib.height = static_cast<int32_t>(in.u32());
    dib.planes = in.u16();
    dib.bitCount = in.u16();
    dib.compression = in.u32();
    in.skip(12);  // image size, resolution
    const uint32_t colorsUsed = in.u32();
    if (!in.ok() || headerSize < kInfoHeaderSize || headerSize > data.size()) {
        return std::nullopt;
    }
    // The fallback is evaluated even when rowsHeight is given, and abs(INT32_MIN) overflows; 0
    // replaces it and fails the range check below.
    const int32_t rows = rowsHeight.value_or(dib.height == INT32_MIN ? 0 : std::abs(dib.height));
    if (dib.width <= 0 || dib.width > kMaxSide || rows <= 0 || rows > kMaxSide || dib.planes != 1) {
        return std::nullopt;
    }
    const uint16_t bits = dib.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return std::nullopt;
    }
    size_t paletteBytes = 0;
    if (dib.compression == kBiBitfields && (bits == 16 || bits == 32)) {
        paletteBytes = 12;
    } else if (dib.compression == kBiRgb) {
        const uint32_t maxColors = bits <= 8 ? (1u << bits) : 0x10000u;
        if (colorsUsed > maxColors) {
            return std::nullopt;
        }
        // Zero colours used means a full palette up to 8 bits (256 entries, 1024 bytes at 8 bits)
        // and none above.
        dib.paletteEntries = colorsUsed != 0 ? colorsUsed : (bits <= 8 ? maxColors : 0);
        paletteBytes = size_t{dib.paletteEntries} * 4;
    } else {
        return std::nullopt;
    }
    dib.header = data.first(headerSize);
    ByteReader body(data, headerSize);
    dib.palette = body.take(paletteBytes);
    dib.stride = dibStride(dib.width, bits);
    dib.bits = body.take(dib.stride * static_cast<size_t>(rows));
    if (!body.ok()) {
        return std::nullopt;
    }
    return dib;
}

}  // namespace bt::res
