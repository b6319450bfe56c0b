// DibDecoder.cpp: bounds-checked reading of device-independent bitmaps.
#include "platform/graphics/Images.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace bt::gfx {

namespace {

// Decodes a device-independent bitmap, or the colour and mask halves of an icon, into top-down
// ARGB pixels. The header is validated first, then an offset advances past the masks and palette
// to the pixel rows. One size check covers everything the loops read, so they index without
// further tests. The first pass writes colour and stored alpha; the second settles each pixel's
// opacity.
constexpr int kMaxSide = 16384;

uint32_t read32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Expands a masked channel to eight bits.
uint32_t channel(uint32_t value, uint32_t mask)
{
    // A zero mask would otherwise shift by 32 and divide by zero. For mask 0x7C00 the shift is 10
    // and max is 31, so a field of 16 becomes 16 * 255 / 31 = 131.
    if (mask == 0) {
        return 0;
    }
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    return ((value & mask) >> shift) * 255 / max;
}

}  // namespace

std::optional<DecodedImage> decodeDib(const uint8_t* data, std::size_t size, bool asIcon)
{
    if (data == nullptr || size < 40) {
        return std::nullopt;
    }
    const uint32_t headerSize = read32(data);
    const auto width = static_cast<int32_t>(read32(data + 4));
    const auto rawHeight = static_cast<int32_t>(read32(data + 8));
    const int bpp = read16(data + 14);
    const uint32_t compression = read32(data + 16);
    uint32_t colorsUsed = read32(data + 32);
    // Up to twice kMaxSide passes here because an icon's height counts its colour and mask rows
    // together; the later check applies the real limit. Bounding negative heights now also keeps
    // the negation below from overflowing.
    if (headerSize < 40 || headerSize > size || width <= 0 || width > kMaxSide || rawHeight == 0 ||
        rawHeight < -kMaxSide || rawHeight > 2 * kMaxSide) {
        return std::nullopt;
    }
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) {
        return std::nullopt;
    }
    const bool bitfields = compression == BI_BITFIELDS;
    if (compression != BI_RGB && !(bitfields && (bpp == 16 || bpp == 32))) {
        return std::nullopt;
    }
    const bool topDown = rawHeight < 0;
    int height = topDown ? -rawHeight : rawHeight;
    if (asIcon) {
        if (topDown) {
            return std::nullopt;
        }
        // An icon stored with height 64 has 32 rows of colour and 32 of mask.
        height /= 2;
        if (height <= 0) {
            return std::nullopt;
        }
    }
    if (height > kMaxSide) {
        return std::nullopt;
    }
    std::size_t offset = headerSize;
    uint32_t masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    if (bpp == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
    }
    if (bitfields) {
        // Headers of 52 bytes or more contain the masks at byte 40. Shorter ones are followed by
        // them, and only then must the offset skip 12 more bytes.
        const std::size_t at = headerSize >= 52 ? 40 : headerSize;
        if (at + 12 > size) {
            return std::nullopt;
        }
        for (int i = 0; i < 3; ++i) {
            masks[i] = read32(data + at + 4 * i);
        }
        if (headerSize < 52) {
            offset += 12;
        }
    }
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        const uint32_t full = 1u << bpp;
        if (colorsUsed == 0 || colorsUsed > full) {
            colorsUsed = full;
        }
        if (offset + 4ull * colorsUsed > size) {
            return std::nullopt;
        }
        // Sized for every index the depth can express, so pixel data cannot index past the end: a
        // 4-bit image with 10 colours gets 16 entries, the last 6 black.
        palette.resize(full, 0);
        for (uint32_t i = 0; i < colorsUsed; ++i) {
            const uint8_t* q = data + offset + 4 * i;
            palette[i] = (q[2] << 16) | (q[1] << 8) | q[0];
        }
        offset += 4ull * colorsUsed;
    } else if (colorsUsed <= 256 && offset + 4ull * colorsUsed <= size) {
        offset += 4ull * colorsUsed;  // an optional palette that true-colour images ignore
    }
    // Rows are padded to four bytes: 5 pixels at 24 bits need 15 bytes and take 16, while their
    // mask row takes 4.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t bitsSize = stride * height;
    const std::size_t maskSize = asIcon ? maskStride * height : 0;
    // Testing offset first keeps the unsigned subtraction from wrapping.
    if (offset > size || size - offset < bitsSize + maskSize) {
        return std::nullopt;
    }

    DecodedImage image;
    image.width = width;
    image.height = height;
    image.bitsPixel = bpp;
    image.argb.resize(static_cast<std::size_t>(width) * height);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        const int stored = topDown ? y : height - 1 - y;
        const uint8_t* row = data + offset + stride * stored;
        uint32_t* out = image.argb.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            uint32_t rgb = 0;
            uint32_t alpha = 0;
            switch (bpp) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            case 1: rgb = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 4: rgb = palette[(row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF]; break;
            case 8: rgb = palette[row[x]]; break;
            case 16: {
                const uint32_t v = read16(row + 2 * x);
                rgb = (channel(v, masks[0]) << 16) | (channel(v, masks[1]) << 8) | channel(v, masks[2]);
                break;
            }
            case 24: rgb = (row[3 * x + 2] << 16) | (row[3 * x + 1] << 8) | row[3 * x]; break;
            default: {
                const uint32_t v = read32(row + 4 * x);
                rgb = (channel(v, masks[0]) << 16) | (channel(v, masks[1]) << 8) | channel(v, masks[2]);
                alpha = v >> 24;
                break;
            }
            }
            anyAlpha = anyAlpha || alpha != 0;
            out[x] = (alpha << 24) | rgb;
        }
    }
    // A 32-bit icon whose alpha bytes are all zero is taken to have no alpha, and its mask decides
    // instead.
    const bool ownAlpha = asIcon && bpp == 32 && anyAlpha;
    for (int y = 0; y < height; ++y) {
        // Mask rows follow the colour rows and are also bottom-up, since top-down icons were
        // rejected.
        const uint8_t* maskRow = asIcon ? data + offset + bitsSize + maskStride * (height - 1 - y) : nullptr;
        uint32_t* out = image.argb.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (ownAlpha) {
                continue;
            }
            const bool transparent = maskRow != nullptr && ((maskRow[x / 8] >> (7 - x % 8)) & 1) != 0;
            // Without a mask every pixel becomes opaque, whatever alpha the first pass stored.
            out[x] = (out[x] & 0xFFFFFFu) | (transparent ? 0u : 0xFF000000u);
        }
    }
    return image;
}

}  // namespace bt::gfx
