// PaintTests.cpp: update regions coalesce into one WM_PAINT, backgrounds are
// erased with the class brush, and window DCs are clipped to what shows.
#include "tests/windowing/MessageRecorder.h"
#include "tests/support/DeviceDriver.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

constexpr uint32_t kRed = 0xC80000, kGreen = 0x00B400, kBlue = 0x0000FF;

class Painting : public ::testing::Test {
protected:
    Painting()
    {
        registerBrushClass(u"Red", CreateSolidBrush(RGB(200, 0, 0)));
        registerBrushClass(u"Green", CreateSolidBrush(RGB(0, 180, 0)));
        registerBrushClass(u"Highlight", reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    }

    static void registerBrushClass(LPCWSTR name, HBRUSH brush)
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = MessageRecorder::procedure;
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        RegisterClass(&wc);
    }

    static void fillClient(HWND w, COLORREF colour)
    {
        HDC dc = GetDC(w);
        RECT r;
        GetClientRect(w, &r);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(w, dc);
    }

    DeviceDriver driver;
    MessageRecorder rec;
};

TEST_F(Painting, InvalidationsCoalesceIntoOnePaintOfTheUnion)
{
    HWND w = rec.create("w", WS_VISIBLE, {0, 0, 100, 100});
    pumpPending();
    std::vector<PAINTSTRUCT> paints;
    rec.answer(w, WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        paints.push_back(ps);
        EndPaint(h, &ps);
        return 0;
    });
    rec.clear();
    const RECT a{10, 10, 20, 20}, b{50, 5, 60, 15}, c{30, 40, 35, 70};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    PostMessage(w, WM_USER, 0, 0);
    InvalidateRect(w, &c, FALSE);
    pumpPending();
    // Posted messages come before the paint, and nothing asked for an erase.
    EXPECT_SEQUENCE((std::vector<std::string>{"w WM_USER+0", "w WM_PAINT"}),
                    rec.lines({WM_USER, WM_PAINT, WM_ERASEBKGND}));
    ASSERT_EQ(1u, paints.size());
    EXPECT_EQ(10, paints[0].rcPaint.left);
    EXPECT_EQ(5, paints[0].rcPaint.top);
    EXPECT_EQ(60, paints[0].rcPaint.right);
    EXPECT_EQ(70, paints[0].rcPaint.bottom);
    EXPECT_FALSE(paints[0].fErase);

    rec.clear();
    InvalidateRect(w, &a, TRUE);
    ValidateRect(w, nullptr);
    pumpPending();
    EXPECT_TRUE(rec.lines({WM_PAINT}).empty());  // validated before it was due

    InvalidateRect(w, &a, TRUE);
    UpdateWindow(w);  // paints now, erasing first
    EXPECT_SEQUENCE((std::vector<std::string>{"w WM_PAINT", "w WM_ERASEBKGND"}), rec.lines({WM_PAINT, WM_ERASEBKGND}));
}

TEST_F(Painting, BackgroundIsErasedWithTheClassBrushAndBorderIsFramed)
{
    rec.create("red", WS_VISIBLE, {0, 0, 40, 40}, nullptr, 0, 0, u"Red");
    rec.create("sys", WS_VISIBLE | WS_BORDER, {50, 0, 90, 40}, nullptr, 0, 0, u"Highlight");
    pumpPending();
    EXPECT_EQ(kRed, driver.pixel(0, 0));
    EXPECT_EQ(kRed, driver.pixel(39, 39));
    EXPECT_EQ(0x000000u, driver.pixel(50, 0));  // the frame
    EXPECT_EQ(0x000000u, driver.pixel(89, 39));
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const uint32_t highlightPixel = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
    EXPECT_EQ(highlightPixel, driver.pixel(51, 1));
    EXPECT_EQ(highlightPixel, driver.pixel(88, 38));
}

TEST_F(Painting, RepaintTouchesOnlyTheInvalidRectangle)
{
    HWND w = rec.create("w", WS_VISIBLE, {0, 0, 60, 60}, nullptr, 0, 0, u"Red");
    pumpPending();
    uint32_t fillColour = RGB(0, 0, 255);
    rec.answer(w, WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT all{0, 0, 60, 60};
        HBRUSH brush = CreateSolidBrush(fillColour);
        FillRect(dc, &all, brush);  // the DC clips this to the update region
        DeleteObject(brush);
        EndPaint(h, &ps);
        return 0;
    });
    const RECT small{20, 20, 30, 30};
    InvalidateRect(w, &small, FALSE);
    pumpPending();
    EXPECT_EQ(kBlue, driver.pixel(25, 25));
    EXPECT_EQ(kRed, driver.pixel(19, 25));
    EXPECT_EQ(kRed, driver.pixel(30, 30));
}

TEST_F(Painting, ChildrenAndSiblingsAreClippedOut)
{
    HWND parent = rec.create("parent", WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 120, 120}, nullptr, 0, 0, u"Red");
    HWND top = rec.create("top", WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, parent, 1, 0, u"Green");
    HWND below = rec.create("below", WS_CHILD | WS_VISIBLE, {30, 30, 80, 80}, parent, 2, 0, u"Green");
    HWND overhang = rec.create("overhang", WS_CHILD | WS_VISIBLE, {100, 100, 160, 160}, parent, 3, 0, u"Green");
    pumpPending();
    ASSERT_EQ(kGreen, driver.pixel(20, 20));

    fillClient(parent, RGB(0, 0, 255));  // children are clipped out of a WS_CLIPCHILDREN parent
    EXPECT_EQ(kBlue, driver.pixel(5, 5));
    EXPECT_EQ(kGreen, driver.pixel(20, 20));
    EXPECT_EQ(kGreen, driver.pixel(70, 70));

    fillClient(below, RGB(0, 0, 255));  // the older sibling is above it
    EXPECT_EQ(kGreen, driver.pixel(40, 40));
    EXPECT_EQ(kBlue, driver.pixel(60, 60));

    fillClient(overhang, RGB(0, 0, 255));  // never outside the parent's client area
    EXPECT_EQ(kBlue, driver.pixel(110, 110));
    EXPECT_NE(kBlue, driver.pixel(130, 130));

    // A top-level window above covers part of the parent's DC.
    rec.create("popup", WS_POPUP | WS_VISIBLE, {0, 0, 15, 15}, parent, 0, 0, u"Green");
    pumpPending();
    fillClient(parent, RGB(0, 0, 255));
    EXPECT_EQ(kGreen, driver.pixel(2, 2));
    EXPECT_EQ(kBlue, driver.pixel(5, 90));

    // Hiding a window uncovers what was beneath it, which repaints.
    ShowWindow(top, SW_HIDE);
    pumpPending();
    EXPECT_EQ(kRed, driver.pixel(20, 20));
}

TEST_F(Painting, ParentWithoutClipChildrenRepaintsChildrenToo)
{
    HWND parent = rec.create("parent", WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, 0, u"Red");
    rec.create("child", WS_CHILD | WS_VISIBLE, {10, 10, 40, 40}, parent, 1, 0, u"Green");
    pumpPending();
    rec.clear();
    InvalidateRect(parent, nullptr, TRUE);
    pumpPending();
    EXPECT_SEQUENCE((std::vector<std::string>{"parent WM_PAINT", "parent WM_ERASEBKGND", "child WM_PAINT",
                                              "child WM_ERASEBKGND"}),
                    rec.lines({WM_PAINT, WM_ERASEBKGND}));
    EXPECT_EQ(kGreen, driver.pixel(20, 20));
    EXPECT_EQ(kRed, driver.pixel(50, 50));
}

// A window that paints late, through a DC it got before other windows
// changed, must still draw only on what of it shows now.
TEST_F(Painting, AHeldDcFollowsWhatItsWindowShowsNow)
{
    HWND below = rec.create("below", WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0, 0, u"Red");
    pumpPending();
    auto fillHeld = [&](HDC dc, COLORREF colour) {
        const RECT all{0, 0, 100, 100};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    };

    HDC held = GetDC(below);
    HWND above = rec.create("above", WS_POPUP | WS_VISIBLE, {20, 20, 60, 60}, nullptr, 0, 0, u"Green");
    pumpPending();
    fillHeld(held, RGB(0, 0, 255));
    EXPECT_EQ(kGreen, driver.pixel(30, 30));
    EXPECT_EQ(kBlue, driver.pixel(10, 10));
    ReleaseDC(below, held);

    // A BeginPaint DC keeps to its update region wherever the window goes.
    constexpr uint32_t kGrey = 0x101010;
    const uint32_t outside = driver.pixel(115, 15);
    const RECT corner{0, 0, 10, 10};
    InvalidateRect(below, &corner, FALSE);
    rec.answer(below, WM_PAINT, [&](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        SetWindowPos(h, nullptr, 100, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
        fillHeld(dc, RGB(0x10, 0x10, 0x10));
        EndPaint(h, &ps);
        return 0;
    });
    UpdateWindow(below);
    EXPECT_EQ(kGrey, driver.pixel(105, 5));     // the corner, moved with its window
    EXPECT_EQ(outside, driver.pixel(115, 15));  // outside the update region
    EXPECT_EQ(kBlue, driver.pixel(5, 5));       // where the window was

    // Through a DC of a window that has gone, nothing is drawn.
    HDC orphan = GetDC(above);
    DestroyWindow(above);
    const uint32_t uncovered = driver.pixel(30, 30);
    fillHeld(orphan, RGB(0x10, 0x10, 0x10));
    EXPECT_EQ(uncovered, driver.pixel(30, 30));
    ReleaseDC(nullptr, orphan);
}

}  // namespace
}  // namespace bt::test
