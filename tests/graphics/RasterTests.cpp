// RasterTests.cpp: the pixel rules of the raster calls, drawn into the screen and read back.
#include "tests/graphics/GraphicsFixture.h"

#include "platform/graphics/SystemColors.h"

#include <functional>

namespace bt::gfx::test {
namespace {

// Draws on a fresh headless screen and reads it back, to fix exactly which pixels a fill, frame,
// line or blit touches. The table pairs drawing functions with the text picture each must produce,
// and one loop clears the screen, draws and compares. The other tests cover clipping to a window's
// visible region, a window that moves, system colour indices used as brushes, and what is
// presented when a DC is released.
struct PrimitiveCase {
    const char* name;
    std::function<void(HDC)> draw;
    const char* expected;  // the 8 x 6 pixels at the screen's top left
};

HBRUSH black() { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }

// Draws with a pen of its own, then reselects the old one so that the pen can be deleted. LineTo
// leaves out its end point: from x = 1 to 6 it covers columns 1 to 5.
void line(HDC dc, int x0, int y0, int x1, int y1, int width = 1)
{
    HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

TEST(GraphicsRaster, PrimitivesFollowThePixelRules)
{
    const PrimitiveCase cases[] = {
        {"FillRect excludes right and bottom",
         [](HDC dc) {
             RECT r{1, 1, 4, 3};
             FillRect(dc, &r, black());
         },
         "........\n"
         ".###....\n"
         ".###....\n"
         "........\n"
         "........\n"
         "........\n"},
        {"inverted rect draws nothing",
         [](HDC dc) {
             // Left is greater than right and top greater than bottom. The edges are not swapped
             // into order, so the rectangle counts as empty.
             RECT r{4, 3, 1, 1};
             FillRect(dc, &r, black());
             FrameRect(dc, &r, black());
         },
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
        {"FrameRect is one pixel inside",
         [](HDC dc) {
             RECT r{1, 1, 6, 5};
             FrameRect(dc, &r, black());
         },
         "........\n"
         ".#####..\n"
         ".#...#..\n"
         ".#...#..\n"
         ".#####..\n"
         "........\n"},
        {"horizontal line excludes its end",
         [](HDC dc) { line(dc, 1, 2, 6, 2); },
         "........\n"
         "........\n"
         ".#####..\n"
         "........\n"
         "........\n"
         "........\n"},
        {"vertical line upwards excludes its end",
         [](HDC dc) { line(dc, 2, 5, 2, 1); },
         "........\n"
         "........\n"
         "..#.....\n"
         "..#.....\n"
         "..#.....\n"
         "..#.....\n"},
        {"diagonal excludes its end",
         [](HDC dc) { line(dc, 0, 0, 4, 4); },
         "#.......\n"
         ".#......\n"
         "..#.....\n"
         "...#....\n"
         "........\n"
         "........\n"},
        {"two-pixel pen straddles the line",
         [](HDC dc) { line(dc, 1, 3, 7, 3, 2); },
         "........\n"
         "........\n"
         "#######.\n"
         "#######.\n"
         "........\n"
         "........\n"},
        {"Rectangle: pen frame, brush inside",
         [](HDC dc) {
             // Grey is neither black nor white, so picture shows it as '+', apart from the pen's
             // '#'.
             HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
             HGDIOBJ old = SelectObject(dc, grey);
             Rectangle(dc, 0, 0, 5, 4);
             SelectObject(dc, old);
             DeleteObject(grey);
         },
         "#####...\n"
         "#+++#...\n"
         "#+++#...\n"
         "#####...\n"
         "........\n"
         "........\n"},
        {"Rectangle without a pen is a pixel smaller",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // The same bounds as in the case before, but without the outline the last column and
             // row drop out, leaving 4 x 3 pixels.
             Rectangle(dc, 0, 0, 5, 4);
         },
         "####....\n"
         "####....\n"
         "####....\n"
         "........\n"
         "........\n"
         "........\n"},
        {"PatBlt DSTINVERT",
         [](HDC dc) { PatBlt(dc, 0, 0, 2, 2, DSTINVERT); },
         "##......\n"
         "##......\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
        {"viewport origin moves drawing",
         [](HDC dc) {
             // Logical 0,0 now lands on pixel 3,2. Neither this origin nor the objects selected in
             // other cases are reset, because each case gets its own DC.
             SetViewportOrgEx(dc, 3, 2, nullptr);
             RECT r{0, 0, 2, 2};
             FillRect(dc, &r, black());
         },
         "........\n"
         "........\n"
         "...##...\n"
         "...##...\n"
         "........\n"
         "........\n"},
    };
    installDevice();
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new DC brings back the default objects and origin, and the white fill wipes the
        // previous case's pixels.
        ScreenDc dc;
        RECT all{0, 0, 240, 320};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        c.draw(dc);
        EXPECT_EQ(picture({0, 0, 8, 6}), c.expected);
    }
}

TEST(GraphicsRaster, WindowDcDrawsOnlyInsideItsVisibleRegion)
{
    installDevice();
    // A window at (10, 20) whose middle is covered by another window.
    Region visible(PixelRect{10, 20, 18, 26});
    // Leaves an 8 x 6 window with a 4 x 2 hole in it.
    visible.subtract(PixelRect{12, 22, 16, 24});
    ScreenDc dc(visible, 10, 20);
    // Reaches past the window on all sides, so only the clip decides what is painted.
    RECT r{-5, -5, 100, 100};
    FillRect(dc, &r, black());
    // Takes in one pixel around the window, so that any spill would show.
    EXPECT_EQ(picture({9, 19, 19, 27}),
              "..........\n"
              ".########.\n"
              ".########.\n"
              ".##....##.\n"
              ".##....##.\n"
              ".########.\n"
              ".########.\n"
              "..........\n");
    // The program's own clip narrows it further, in logical coordinates.
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 3, 100), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    // The box is in logical coordinates, and its bottom is the window's height 6, not the 100
    // asked for. The region stays complex because the hole still cuts into column 2.
    EXPECT_EQ((std::tuple(box.left, box.top, box.right, box.bottom)), std::tuple(0, 0, 3, 6));
    // This pixel is visible in the window but lies outside the narrowed clip, so it cannot be
    // read.
    EXPECT_EQ(GetPixel(dc, 5, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
}

TEST(GraphicsRaster, MovedWindowDcDrawsAtItsNewPlace)
{
    installDevice();
    ScreenDc dc(Region(PixelRect{0, 0, 4, 4}), 0, 0);
    // Replaces both the region and the origin of a live DC, so the 10 x 10 fill below is cut to
    // the 4 x 4 pixels at 20,20.
    setWindowDCClip(dc, Region(PixelRect{20, 20, 24, 24}), 20, 20);
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, black());
    // The searched area includes the old place, where a stray pixel would pull the left edge below
    // 20.
    EXPECT_EQ(inkBounds({0, 0, 40, 40}).left, 20);
    EXPECT_EQ(inkBounds({0, 0, 40, 40}).right, 24);
}

TEST(GraphicsRaster, SystemColourIndicesServeAsBrushes)
{
    installDevice();
    setSystemColorSource([](int index) -> std::optional<COLORREF> {
        // Drops the 0x40000000 bit, so that 5 and 0x40000005 both name this colour.
        if ((index & ~0x40000000) == 5) {
            return RGB(10, 20, 30);
        }
        return std::nullopt;
    });
    ScreenDc dc;
    RECT r{0, 0, 2, 2};
    // A brush value this small stands for a colour index plus one, which keeps index 0 apart from
    // a null brush.
    EXPECT_NE(FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5 + 1))), 0);
    EXPECT_EQ(screenAt(1, 1), RGB(10, 20, 30));
    EXPECT_NE(FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x40000005 + 1))), 0);
    // The source has no colour for 7, so the fill fails.
    EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(7 + 1))), 0);
    // Takes the source away again, so that it does not carry over into other tests; index 5 then
    // fails too.
    setSystemColorSource(nullptr);
    EXPECT_EQ(FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(5 + 1))), 0);
}

TEST(GraphicsRaster, ReleasePresentsTheUnionOfWhatWasDrawn)
{
    RecordingHost& host = installDevice();
    {
        ScreenDc dc(Region(PixelRect{0, 0, 240, 320}), 20, 30);
        RECT a{0, 0, 4, 4};
        RECT b{10, 6, 12, 8};
        FillRect(dc, &a, black());
        FillRect(dc, &b, black());
        // Nothing is presented while the DC is still in use, only when the block ends and releases
        // it.
        EXPECT_TRUE(host.presents().empty());
    }
    const std::vector<PixelRect> presents = host.presents();
    // Both fills arrive as one rectangle in screen coordinates. With the origin 20,30 added, a
    // starts at 20,30 and b ends at 32,38.
    ASSERT_EQ(presents.size(), 1u);
    EXPECT_EQ((std::tuple(presents[0].left, presents[0].top, presents[0].right, presents[0].bottom)),
              std::tuple(20, 30, 32, 38));
    {
        ScreenDc idle;
    }
    EXPECT_EQ(host.presents().size(), 1u) << "a DC that drew nothing presents nothing";
}

TEST(GraphicsRaster, ScreenDcCoversTheWholeScreen)
{
    installDevice(320, 240, 96);
    HDC dc = createScreenDC();
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 320);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 240);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    // Runs past the 320 x 240 screen, so the fill stops at its last pixel, 319,239.
    RECT r{310, 230, 400, 400};
    FillRect(dc, &r, black());
    EXPECT_EQ(screenAt(319, 239), RGB(0, 0, 0));
    // This DC is not held by a ScreenDc, so the test releases it. The handle is dead afterwards,
    // and a second release returns 0.
    EXPECT_EQ(releaseWindowDC(dc), 1);
    EXPECT_EQ(releaseWindowDC(dc), 0);
}

}  // namespace
}  // namespace bt::gfx::test
