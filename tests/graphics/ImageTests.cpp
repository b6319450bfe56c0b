// ImageTests.cpp: bitmaps and icons from resource bytes, DIB sections and block transfers.
#include "tests/graphics/GraphicsFixture.h"

#include "platform/graphics/Images.h"

#include <cstring>

namespace bt::gfx::test {
namespace {

// The 3 x 2 test picture: top row red, green, blue; bottom row white, black, grey.
constexpr COLORREF kPicture[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                     {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)}};

// Appends the value low byte first by shifting, so the bytes do not depend on the host's byte
// order: 40 becomes 28 00 00 00 in hex.
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

void put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Appends a 40-byte BITMAPINFOHEADER. A negative height marks rows stored top-down and survives
// the cast to unsigned: -2 becomes FE FF FF FF. A colour count of 0 stands for the full palette of
// the depth.
void putHeader(std::vector<uint8_t>& out, int width, int height, int bpp, uint32_t colors)
{
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<uint16_t>(bpp));
    for (int i = 0; i < 4; ++i) {
        put32(out, 0);  // compression, image size, densities
    }
    put32(out, colors);
    put32(out, 0);
}

// DIB rows fill whole 4-byte units. The padding is counted from the start of the row, not of the
// buffer: three pixels at 24 bpp take 9 bytes and get 3 zeros.
void padRow(std::vector<uint8_t>& out, std::size_t rowStart)
{
    while ((out.size() - rowStart) % 4 != 0) {
        out.push_back(0);
    }
}

// The test picture as a DIB of the given depth; palette depths index a six-colour palette.
std::vector<uint8_t> pictureDib(int bpp, bool topDown)
{
    std::vector<uint8_t> out;
    const bool indexed = bpp <= 8;
    // Six entries are fewer than 4 or 8 bpp allow, so the count must be stated. At 1 bpp, 0
    // already means both entries.
    putHeader(out, 3, topDown ? -2 : 2, bpp, indexed && bpp > 1 ? 6 : 0);
    if (indexed) {
        const int entries = bpp == 1 ? 2 : 6;
        for (int i = 0; i < entries; ++i) {
            const COLORREF c = bpp == 1 ? (i == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255)) : kPicture[i / 3][i % 3];
            // Palette entries are stored blue, green, red and a reserved byte.
            out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
        }
    }
    for (int stored = 0; stored < 2; ++stored) {
        // Bottom-up images store the last row first, so stored row 0 is picture row 1.
        const int y = topDown ? stored : 1 - stored;
        const std::size_t rowStart = out.size();
        if (bpp == 1) {
            // Black and white only: bit set where the picture is bright.
            uint8_t bits = 0;
            for (int x = 0; x < 3; ++x) {
                const bool white = kPicture[y][x] == RGB(255, 255, 255) || kPicture[y][x] == RGB(0, 255, 0);
                // The leftmost pixel is the highest bit. The top row sets only its green pixel,
                // giving 0x40, and the bottom row only its white one, giving 0x80.
                bits |= static_cast<uint8_t>((white ? 1 : 0) << (7 - x));
            }
            out.push_back(bits);
        } else if (bpp == 4) {
            // The palette lists the picture row by row, so row y starts at index 3y. Two pixels
            // share a byte, the left one in the high half: row 1 becomes 0x34, 0x50.
            const int i0 = y * 3;
            out.push_back(static_cast<uint8_t>((i0 << 4) | (i0 + 1)));
            out.push_back(static_cast<uint8_t>((i0 + 2) << 4));
        } else if (bpp == 8) {
            for (int x = 0; x < 3; ++x) {
                out.push_back(static_cast<uint8_t>(y * 3 + x));
            }
        } else {
            for (int x = 0; x < 3; ++x) {
                const COLORREF c = kPicture[y][x];
                out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
                if (bpp == 32) {
                    out.push_back(0);
                }
            }
        }
        padRow(out, rowStart);
    }
    return out;
}

// Shows a bitmap at the screen's top left through a memory DC.
void blitToScreen(HBITMAP bitmap, int width, int height)
{
    ScreenDc screen;
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_TRUE(BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY));
    // Puts the first bitmap back, so the caller's bitmap is no longer selected when the caller
    // deletes it.
    SelectObject(memory, old);
    DeleteDC(memory);
}

TEST(GraphicsImages, DibsOfEveryDepthAndRowOrderDecodeToTheSamePicture)
{
    installDevice();
    const std::tuple<int, bool> depths[] = {{1, false}, {4, false}, {8, false}, {8, true},
                                            {24, false}, {24, true}, {32, false}};
    for (const auto& [bpp, topDown] : depths) {
        SCOPED_TRACE(testing::Message() << bpp << " bpp" << (topDown ? " top-down" : ""));
        const std::vector<uint8_t> dib = pictureDib(bpp, topDown);
        HBITMAP bitmap = createBitmapFromDib(dib.data(), dib.size());
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        GetObject(bitmap, sizeof(info), &info);
        EXPECT_EQ((std::tuple(info.bmWidth, info.bmHeight, info.bmBitsPixel)), std::tuple(3, 2, bpp));
        blitToScreen(bitmap, 3, 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                COLORREF expected = kPicture[y][x];
                // pictureDib stores only black and white at this depth, so the expected colour
                // goes through the same reduction: green turns white, while red, blue and grey
                // turn black.
                if (bpp == 1) {
                    expected = expected == RGB(255, 255, 255) || expected == RGB(0, 255, 0) ? RGB(255, 255, 255)
                                                                                             : RGB(0, 0, 0);
                }
                EXPECT_EQ(screenAt(x, y), expected) << x << "," << y;
            }
        }
        DeleteObject(bitmap);
    }
}

TEST(GraphicsImages, MalformedDibsFailWithoutReadingPastTheEnd)
{
    installDevice();
    const std::vector<uint8_t> dib = pictureDib(8, false);
    // The full image is 40 header bytes, 24 of palette and two rows of 4, 72 in all. Each shorter
    // length, from 0 to 71, has to be refused.
    for (std::size_t cut = 0; cut < dib.size(); ++cut) {
        // A copy of exactly `cut` bytes, so a sanitizer sees any read beyond it.
        std::vector<uint8_t> truncated(dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(createBitmapFromDib(truncated.data(), truncated.size()), nullptr) << cut;
        EXPECT_EQ(createIconFromImage(truncated.data(), truncated.size()), nullptr) << cut;
    }
    struct Corruption {
        std::size_t offset;
        uint32_t value;
    };
    // Offsets follow putHeader: 0 is the header size, 4 the width, 8 the height, 14 the depth, 16
    // the compression and 32 the colour count. So {14, 7} asks for 7 bits per pixel.
    const Corruption corruptions[] = {{0, 0x7FFFFFFF}, {0, 12},  {4, 0},          {4, 0xFFFFFFFF},
                                      {8, 0},          {8, 0x40000000}, {14, 7}, {16, 1},
                                      {32, 0x10000}};
    for (const Corruption& c : corruptions) {
        std::vector<uint8_t> bad = dib;
        // The depth is only two bytes wide, and a 4-byte copy would also overwrite the compression
        // field behind it. Its high byte is already 0.
        if (c.offset == 14) {
            bad[14] = static_cast<uint8_t>(c.value);
        } else {
            std::memcpy(bad.data() + c.offset, &c.value, 4);
        }
        EXPECT_EQ(createBitmapFromDib(bad.data(), bad.size()), nullptr) << c.offset << "=" << c.value;
    }
}

// A 4 x 4 icon image: colour rows, then the AND mask with the left column set.
std::vector<uint8_t> iconImage(int bpp)
{
    std::vector<uint8_t> out;
    // An icon image states double its height, 8 for 4 rows, because the colour rows and the mask
    // are counted together.
    putHeader(out, 4, 8, bpp, 0);
    if (bpp == 1) {
        out.insert(out.end(), {0, 0, 0, 0, 255, 255, 255, 0});
    }
    for (int y = 0; y < 4; ++y) {
        const std::size_t rowStart = out.size();
        if (bpp == 1) {
            out.push_back(0xF0);  // all four pixels white
        } else {
            for (int x = 0; x < 4; ++x) {
                out.insert(out.end(), {255, 0, 0, 0});  // blue, no alpha
            }
        }
        padRow(out, rowStart);
    }
    for (int y = 0; y < 4; ++y) {
        // A mask row has one bit per pixel, padded to 4 bytes; 0x80 sets only column 0.
        out.insert(out.end(), {0x80, 0, 0, 0});
    }
    return out;
}

TEST(GraphicsImages, IconsAreTransparentWhereTheirMaskIsSet)
{
    installDevice();
    ScreenDc dc;
    RECT all{0, 0, 240, 320};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // A red ground tells pixels the icon leaves alone from the blue or white ones it draws.
    FillRect(dc, &all, red);
    const std::tuple<int, COLORREF> kinds[] = {{32, RGB(0, 0, 255)}, {1, RGB(255, 255, 255)}};
    int y = 0;
    for (const auto& [bpp, ink] : kinds) {
        SCOPED_TRACE(bpp);
        const std::vector<uint8_t> image = iconImage(bpp);
        HICON icon = createIconFromImage(image.data(), image.size());
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(DrawIcon(dc, 0, y, icon));
        EXPECT_EQ(screenAt(0, y + 1), RGB(255, 0, 0)) << "masked column";
        EXPECT_EQ(screenAt(1, y + 1), ink);
        EXPECT_EQ(screenAt(3, y + 3), ink);
        EXPECT_EQ(screenAt(4, y + 1), RGB(255, 0, 0));

        // Scaled to twice the size, the masked column is two pixels wide.
        HICON big = createScaledIcon(icon, 8, 8);
        // Zero sizes without DI_DEFAULTSIZE draw the icon at its own 8 x 8. From x = 10, the
        // masked columns are 10 and 11, and 12 is the first inked one.
        EXPECT_TRUE(DrawIconEx(dc, 10, y, big, 0, 0, 0, nullptr, DI_NORMAL));
        EXPECT_EQ(screenAt(11, y + 5), RGB(255, 0, 0));
        EXPECT_EQ(screenAt(12, y + 5), ink);
        EXPECT_EQ(screenAt(17, y + 7), ink);
        EXPECT_TRUE(DestroyIcon(big));
        EXPECT_TRUE(DestroyIcon(icon));
        // The first call ended the handle, so destroying the icon again has to fail.
        EXPECT_FALSE(DestroyIcon(icon));
        // The enlarged icon is 8 rows high, so a step of 10 keeps the two kinds apart.
        y += 10;
    }
    DeleteObject(red);
}

TEST(GraphicsImages, DibSectionMemoryIsThePixelsInItsRowOrder)
{
    installDevice();
    ScreenDc dc;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;  // bottom-up: memory starts with the bottom row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(section, nullptr);
    ASSERT_NE(bits, nullptr);
    // Two 32-bit pixels fill a row without padding, so indices 0 and 1 are the bottom row, 2 and 3
    // the top.
    auto* pixels = static_cast<uint32_t*>(bits);
    pixels[0] = 0xFF0000FFu;  // bottom left blue, with an alpha byte
    pixels[3] = 0x00FF0000u;  // top right red
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, section);
    // GDI counts y from the top, so the first pixel in memory appears at y = 1. Its alpha byte
    // does not show in the COLORREF.
    EXPECT_EQ(GetPixel(memory, 0, 1), RGB(0, 0, 255));
    // Doubling turns each pixel into a 2 x 2 block: blue covers columns 0 to 1 of rows 2 to 3, and
    // red columns 2 to 3 of rows 0 to 1.
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 4, 4, memory, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(screenAt(0, 3), RGB(0, 0, 255));
    EXPECT_EQ(screenAt(1, 2), RGB(0, 0, 255));
    EXPECT_EQ(screenAt(3, 0), RGB(255, 0, 0));
    EXPECT_EQ(screenAt(0, 0), RGB(0, 0, 0));

    // Screen to memory and back, and a screen blit onto itself that overlaps.
    EXPECT_TRUE(BitBlt(memory, 0, 0, 2, 2, dc, 1, 2, SRCCOPY));
    // Screen pixels 1,2 (blue) and 2,2 (black) land in the top row, which is stored second, and
    // the black one replaces the red.
    EXPECT_EQ(pixels[2], 0x0000FFu);
    EXPECT_EQ(pixels[3], 0x000000u);
    EXPECT_TRUE(BitBlt(dc, 1, 0, 4, 4, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(screenAt(1, 3), RGB(0, 0, 255));
    // Red comes from 3,0. A plain left-to-right copy in place would have carried the black of 0,0
    // across the row instead.
    EXPECT_EQ(screenAt(4, 0), RGB(255, 0, 0));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(section);

    info.bmiHeader.biBitCount = 24;
    EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    // A refused request also clears the pointer, which still held the deleted section's memory.
    EXPECT_EQ(bits, nullptr);
}

}  // namespace
}  // namespace bt::gfx::test
