// DcStateTests.cpp: selected objects, saved states, object records and bad handles.
#include "tests/graphics/GraphicsFixture.h"

#include <cstring>
#include <functional>
#include <string>

namespace bt::gfx::test {
namespace {

// Checks the state a device context carries (selected objects, colours, saved levels, clip) and
// how the calls treat bad or deleted handles. The tests install a fresh device before creating a
// DC, because drawing lands on that device's screen, where screenAt and picture read it back.
// Window DCs come from ScreenDc, which releases them at the end of its scope, while memory DCs are
// deleted by hand.
TEST(GraphicsDcState, NewDcsStartWithTheDefaultObjectsAndSelectReturnsThePrevious)
{
    installDevice();
    ScreenDc window;
    HDC memory = CreateCompatibleDC(window);
    ASSERT_NE(memory, nullptr);
    for (HDC dc : {static_cast<HDC>(window), memory}) {
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
        EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
        EXPECT_EQ(GetBkMode(dc), OPAQUE);
    }
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
    // SelectObject returns what it displaced, so the chain runs from the default pen to this one
    // to the null pen. That also leaves the pen deselected for its deletion below.
    EXPECT_EQ(SelectObject(memory, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(memory, GetStockObject(NULL_PEN)), pen);

    // A new memory DC already holds a 1 x 1 monochrome bitmap. It is kept so that it can be put
    // back before the test's own bitmap is deleted.
    HGDIOBJ firstBitmap = GetCurrentObject(memory, OBJ_BITMAP);
    BITMAP info{};
    ASSERT_EQ(GetObject(firstBitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ((std::tuple(info.bmWidth, info.bmHeight, info.bmBitsPixel)), std::tuple(1, 1, 1));
    HBITMAP bitmap = CreateCompatibleBitmap(window, 4, 3);
    EXPECT_EQ(SelectObject(memory, bitmap), firstBitmap);
    EXPECT_EQ(SelectObject(window, bitmap), nullptr) << "only memory DCs take bitmaps";
    EXPECT_EQ(SelectObject(memory, firstBitmap), bitmap);

    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(window)) << "window DCs are released, not deleted";
}

TEST(GraphicsDcState, RestoreDcReturnsToSavedLevelsAbsoluteAndRelative)
{
    installDevice();
    ScreenDc dc;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SetTextColor(dc, RGB(1, 1, 1));
    // SaveDC returns the level it stored, counting from 1. Level 1 holds colour 1,1,1 with the
    // default brush; level 2 adds colour 2,2,2, the red brush and the 2 x 2 clip.
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, RGB(2, 2, 2));
    SelectObject(dc, red);
    IntersectClipRect(dc, 0, 0, 2, 2);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(3, 3, 3));
    SetViewportOrgEx(dc, 5, 5, nullptr);

    // -1 means the most recent save, level 2, so only the colour 3,3,3 and the viewport shift are
    // undone.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(2, 2, 2));
    POINT org{};
    GetViewportOrgEx(dc, &org);
    EXPECT_EQ((std::tuple(org.x, org.y)), std::tuple(0, 0));
    RECT box{};
    GetClipBox(dc, &box);
    EXPECT_EQ((std::tuple(box.right, box.bottom)), std::tuple(2, 2));

    // A positive argument names a level. Going back to 1 also deselects the red brush, which is
    // deleted at the end.
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    GetClipBox(dc, &box);
    EXPECT_EQ((std::tuple(box.right, box.bottom)), std::tuple(240, 320));
    EXPECT_FALSE(RestoreDC(dc, 1)) << "level 1 was consumed";
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_FALSE(RestoreDC(dc, 0));
    DeleteObject(red);
}

TEST(GraphicsDcState, ObjectRecordsDescribeWhatWasCreated)
{
    installDevice(480, 640, 192);
    LOGFONTW system{};
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof(system), &system), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(system.lfHeight, 25);
    EXPECT_EQ(system.lfWeight, FW_NORMAL);
    EXPECT_EQ(system.lfCharSet, 0);
    EXPECT_EQ(std::u16string(system.lfFaceName), u"Tahoma");
    // Without a buffer the call reports the size a caller has to provide.
    EXPECT_EQ(GetObject(GetStockObject(SYSTEM_FONT), 0, nullptr), static_cast<int>(sizeof(LOGFONTW)));

    system.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirect(&system);
    LOGFONTW back{};
    GetObject(bold, sizeof(back), &back);
    // Compares the whole record, including the characters after the face name's terminator, so the
    // font has to give back its LOGFONTW byte for byte.
    EXPECT_EQ(std::memcmp(&back, &system, sizeof(back)), 0);

    HPEN pen = CreatePen(PS_SOLID, 3, RGB(9, 8, 7));
    LOGPEN lp{};
    GetObject(pen, sizeof(lp), &lp);
    EXPECT_EQ((std::tuple(lp.lopnStyle, lp.lopnWidth.x, lp.lopnColor)), std::tuple(PS_SOLID, 3, RGB(9, 8, 7)));
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    DeleteObject(pen);
    DeleteObject(bold);
}

TEST(GraphicsDcState, DeletingASelectedObjectKeepsItDrawingUntilDeselected)
{
    installDevice();
    ScreenDc dc;
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, blue);
    // The handle dies at once, but the brush itself lives on while the DC has it selected.
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_EQ(SelectObject(dc, blue), nullptr) << "the handle is gone";
    // With no outline, pixel 1,1 can only get its colour from the deleted brush.
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, 0, 3, 3);
    EXPECT_EQ(screenAt(1, 1), RGB(0, 0, 255));
    // Deselecting still reports the old handle value, although it no longer names an object.
    EXPECT_EQ(SelectObject(dc, old), blue);
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects ignore deletion";
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
}

TEST(GraphicsDcState, BogusAndDeletedHandlesFailCleanly)
{
    installDevice();
    HDC deleted = CreateCompatibleDC(nullptr);
    DeleteDC(deleted);
    HBRUSH goneBrush = CreateSolidBrush(0);
    DeleteObject(goneBrush);
    const HDC bogus = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x1234567));
    RECT r{0, 0, 5, 5};
    SIZE size{};
    TEXTMETRICW tm{};
    // Three kinds of bad DC: one already deleted, one made up and a null one.
    for (HDC dc : {deleted, bogus, static_cast<HDC>(nullptr)}) {
        SCOPED_TRACE(reinterpret_cast<uintptr_t>(dc));
        // Cleared on each pass, so that the error read below comes from this FillRect.
        SetLastError(0);
        EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(LineTo(dc, 3, 3));
        EXPECT_EQ(DrawText(dc, u"x", -1, &r, 0), 0);
        EXPECT_FALSE(GetTextExtentPoint32(dc, u"x", 1, &size));
        EXPECT_FALSE(GetTextMetrics(dc, &tm));
        EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), nullptr);
        EXPECT_EQ(SaveDC(dc), 0);
        EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
        EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
        EXPECT_FALSE(DeleteDC(dc));
        EXPECT_EQ(releaseWindowDC(dc), 0);
    }
    ScreenDc live;
    // Now the DC is good and the brush is dead.
    EXPECT_EQ(FillRect(live, &r, goneBrush), 0);
    EXPECT_EQ(SelectObject(live, goneBrush), nullptr);
    EXPECT_FALSE(DeleteObject(goneBrush));
    EXPECT_EQ(GetObject(goneBrush, 0, nullptr), 0);
    // Stock object numbers skip 9, so this is a gap inside the range, while -1 lies below it.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_FALSE(DestroyIcon(reinterpret_cast<HICON>(goneBrush)));
    EXPECT_FALSE(DrawIcon(live, 0, 0, reinterpret_cast<HICON>(bogus)));
    // None of the failed calls may have left a mark, so the area is still white.
    EXPECT_EQ(picture({0, 0, 6, 6}), std::string(6, '.') + "\n" + std::string(6, '.') + "\n" +
                                         std::string(6, '.') + "\n" + std::string(6, '.') + "\n" +
                                         std::string(6, '.') + "\n" + std::string(6, '.') + "\n");
}

}  // namespace
}  // namespace bt::gfx::test
