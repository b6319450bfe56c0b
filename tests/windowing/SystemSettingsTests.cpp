// SystemSettingsTests.cpp: metrics follow the screen and its density, system
// colours answer with or without the index flag, and the work area is where
// default-sized top-level windows go.
#include "tests/windowing/MessageRecorder.h"
#include "tests/support/DeviceDriver.h"

#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

// Win32 queries are checked against known device state: metrics against screen size and density,
// colours against their brushes, default window placement against the work area, and rectangle
// calls at their edges. The metrics test installs a new host::Device for each case, while the work
// area test builds a DeviceDriver and a recorder before it creates a window. The colour and
// rectangle tests set up no device themselves.
TEST(SystemSettings, MetricsScaleWithDensity)
{
    struct Case {
        int dpi;
        int vscroll, icon, smallIcon;
    };
    // Sizes scale by dpi / 96 and round to nearest. At 131, 14 gives 19.1 and so 19, 32 gives 43.7
    // and so 44, and 16 gives 21.8 and so 22; truncating would give 43 and 21 for the icons.
    for (const Case c : {Case{96, 14, 32, 16}, Case{192, 28, 64, 32}, Case{131, 19, 44, 22}}) {
        SCOPED_TRACE(c.dpi);
        host::Profile profile;
        profile.dpi = c.dpi;
        profile.screenWidth = 480;
        profile.screenHeight = 640;
        host::Device::install(std::make_unique<host::Host>(), profile);
        EXPECT_EQ(480, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(640, GetSystemMetrics(SM_CYSCREEN));
        EXPECT_EQ(c.vscroll, GetSystemMetrics(SM_CXVSCROLL));
        EXPECT_EQ(c.vscroll, GetSystemMetrics(SM_CYHSCROLL));
        EXPECT_EQ(c.icon, GetSystemMetrics(SM_CXICON));
        EXPECT_EQ(c.icon, GetSystemMetrics(SM_CYICON));
        EXPECT_EQ(c.smallIcon, GetSystemMetrics(SM_CXSMICON));
        // The border stays one pixel wide at all three densities.
        EXPECT_EQ(1, GetSystemMetrics(SM_CXBORDER));
    }
}

TEST(SystemSettings, SystemColoursWithAndWithoutFlag)
{
    EXPECT_EQ(RGB(255, 255, 255), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(RGB(0, 0, 0), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(RGB(0, 0, 0), GetSysColor(COLOR_STATICTEXT));
    EXPECT_EQ(RGB(255, 255, 255), GetSysColor(COLOR_HIGHLIGHTTEXT));
    for (int i = 0; i < C_SYS_COLOR_TYPES; ++i) {
        EXPECT_EQ(GetSysColor(i | SYS_COLOR_INDEX_FLAG), GetSysColor(i)) << i;
        LOGBRUSH lb{};
        // GetObject returns 0 on failure, so the assert stops the test before lb is compared.
        ASSERT_NE(0, GetObject(GetSysColorBrush(i), sizeof lb, &lb)) << i;
        EXPECT_EQ(GetSysColor(i), lb.lbColor) << i;
    }
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(GetBValue(highlight), GetRValue(highlight));  // a blue
    // The first index past the range looped over above has no brush.
    EXPECT_EQ(nullptr, GetSysColorBrush(C_SYS_COLOR_TYPES));
}

TEST(SystemSettings, WorkAreaDefaultsToScreenAndPlacesDefaultWindows)
{
    DeviceDriver driver;
    // Its constructor registers the class that CreateWindowEx names below.
    MessageRecorder rec;
    RECT area{};
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), area.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), area.bottom);
    win::setWorkArea(RECT{0, 26, 240, 294});
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(26, area.top);
    // CW_USEDEFAULT applies to overlapped windows, so the style has neither WS_CHILD nor WS_POPUP.
    // The window should fill the work area, 240 wide and 294 - 26 = 268 high.
    HWND w = CreateWindowEx(0, MessageRecorder::kClassName, u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    RECT r{};
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, area.left);
    EXPECT_EQ(r.top, area.top);
    EXPECT_EQ(r.right, area.right);
    EXPECT_EQ(r.bottom, area.bottom);
}

TEST(SystemSettings, RectangleArithmetic)
{
    const RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, far{30, 30, 40, 40};
    RECT r;
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    EXPECT_EQ(5, r.left);
    EXPECT_EQ(10, r.right);
    // With no overlap the call returns FALSE and also empties r, replacing the 5 to 10 result from
    // before.
    EXPECT_FALSE(IntersectRect(&r, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_TRUE(PtInRect(&a, POINT{9, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 0}));  // right edge is outside
}

}  // namespace
}  // namespace bt::test
