// ResourceImageTests.cpp: LoadBitmap and LoadImage on the program's embedded resources.
#include "tests/graphics/GraphicsFixture.h"

namespace bt::gfx::test {
namespace {

constexpr int kTeaBitmap = 132;
constexpr int kProgramIcon = 128;

TEST(GraphicsResourceImages, TheTeaPictureLoadsAtItsOwnSizeOrScaled)
{
    installDevice();
    HINSTANCE module = GetModuleHandle(nullptr);
    HBITMAP tea = LoadBitmap(module, MAKEINTRESOURCE(kTeaBitmap));
    ASSERT_NE(tea, nullptr);
    BITMAP info{};
    GetObject(tea, sizeof(info), &info);
    EXPECT_EQ((std::tuple(info.bmWidth, info.bmHeight)), std::tuple(118, 190));

    ScreenDc screen;
    HDC memory = CreateCompatibleDC(screen);
    // The previous bitmap is kept so that it can be selected back. GDI lets a bitmap be selected
    // into one device context at a time, and it must be out of it before DeleteObject.
    HGDIOBJ old = SelectObject(memory, tea);
    BitBlt(screen, 0, 0, 118, 190, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    EXPECT_FALSE(inkBounds({0, 0, 118, 190}).empty()) << "the picture shows something";

    // 59 x 95 is exactly half of 118 x 190, so the pixel at (x, y) here corresponds to (2x, 2y) in
    // the full picture.
    auto half = static_cast<HBITMAP>(LoadImage(module, MAKEINTRESOURCE(kTeaBitmap), IMAGE_BITMAP, 59, 95, 0));
    ASSERT_NE(half, nullptr);
    GetObject(half, sizeof(info), &info);
    EXPECT_EQ((std::tuple(info.bmWidth, info.bmHeight)), std::tuple(59, 95));
    old = SelectObject(memory, half);
    BitBlt(screen, 120, 0, 59, 95, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    // The half-size copy starts at x = 120, so this reads its pixel (30, 50) and compares it with
    // (60, 100) in the full-size copy at the origin.
    EXPECT_EQ(screenAt(120 + 30, 50), screenAt(60, 100)) << "scaling samples the same picture";
    savePictureIfAsked("resource-tea");

    DeleteDC(memory);
    DeleteObject(tea);
    DeleteObject(half);
    // Clearing the error first means that a value found afterwards comes from the failed load and
    // isn't left over from an earlier call.
    SetLastError(0);
    EXPECT_EQ(LoadBitmap(module, MAKEINTRESOURCE(999)), nullptr);
    EXPECT_NE(GetLastError(), 0u);
}

TEST(GraphicsResourceImages, IconsLoadAtTheRequestedSizeWithTransparentCorners)
{
    installDevice();
    HINSTANCE module = GetModuleHandle(nullptr);
    ScreenDc screen;
    RECT all{0, 0, 240, 320};
    // Magenta marks the background: where it still shows after DrawIcon, the mask kept the icon
    // from drawing.
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(screen, &all, magenta);
    const int sizes[] = {16, 24, 32, 48};  // the icon has no 24 x 24 image: that one is scaled
    int x = 0;
    for (int size : sizes) {
        SCOPED_TRACE(size);
        auto icon = static_cast<HICON>(LoadImage(module, MAKEINTRESOURCE(kProgramIcon), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr);
        ICONINFO info{};
        // GetIconInfo creates new colour and mask bitmaps, which the caller must delete separately
        // from the icon.
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObject(info.hbmColor, sizeof(bitmap), &bitmap);
        EXPECT_EQ((std::tuple(bitmap.bmWidth, bitmap.bmHeight)), std::tuple(size, size));
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        EXPECT_TRUE(DrawIcon(screen, x, 0, icon));
        EXPECT_EQ(screenAt(x, 0), RGB(255, 0, 255)) << "the corner is masked out";
        EXPECT_NE(screenAt(x + size / 2, size / 2), RGB(255, 0, 255)) << "the middle is drawn";
        DestroyIcon(icon);
        // The icons stand side by side with 4 pixels between them, at x = 0, 20, 48 and 84. The
        // last ends at 132, inside the 240 pixel fill.
        x += size + 4;
    }
    // LR_DEFAULTSIZE takes the system icon size, 32 logical pixels.
    const HICON standard =
        static_cast<HICON>(LoadImage(module, MAKEINTRESOURCE(kProgramIcon), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(standard, &info));
    BITMAP bitmap{};
    GetObject(info.hbmColor, sizeof(bitmap), &bitmap);
    EXPECT_EQ(bitmap.bmWidth, 32);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(standard);
    EXPECT_EQ(LoadImage(module, MAKEINTRESOURCE(999), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE), nullptr);
    savePictureIfAsked("resource-icons");
    // The brush isn't selected into the device context, since FillRect takes it as an argument, so
    // nothing has to be restored first.
    DeleteObject(magenta);
}

}  // namespace
}  // namespace bt::gfx::test
