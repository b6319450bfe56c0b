// MenuBarTests.cpp: soft keys from a menu resource, pressed by taps and by
// F1/F2; the popup key's menu above its key after WM_INITMENUPOPUP, chosen by
// tap or keys; relabelling; the bar that follows the active window.
#include "tests/shell/ShellFixture.h"

#include "platform/shell/TrackingMenu.h"
#include "res/resource.h"

#include <aygshell.h>

#include <gtest/gtest.h>

namespace bt::test {
namespace {

constexpr uint32_t kBarBlue = 0x002468;
constexpr uint32_t kPopupWhite = 0xFFFFFF;

class ShellMenuBar : public ShellTest, public ::testing::Test {
protected:
    explicit ShellMenuBar(int dpi = 96) : ShellTest(dpi)
    {
        frame = createProgramWindow("frame", u"Brewtick");
        bar = createBar(frame, IDR_MAINFRAME);
        ui.run([&] { SetFocus(frame); });
        rec.clear();
    }

    POINT leftKey() const { return {width() / 4, barRect().top + scale(13)}; }
    POINT rightKey() const { return {width() * 3 / 4, barRect().top + scale(13)}; }
    void tap(POINT p) { driver.tap(p.x, p.y); }

    // Menu 128's popup: Presets..., a separator, About..., Exit, above the bar.
    POINT popupRow(int row) const
    {
        const int heights[] = {scale(22), scale(7), scale(22), scale(22)};
        int top = barRect().top - scale(1);
        for (int i = 3; i >= row; --i) {
            top -= heights[i];
        }
        return {width() - scale(30), top + heights[row] / 2};
    }

    std::vector<UINT> commands() const
    {
        std::vector<UINT> ids;
        for (const Recorded& e : rec.entries()) {
            if (e.msg == WM_COMMAND) {
                ids.push_back(LOWORD(e.wParam));
            }
        }
        return ids;
    }

    std::vector<Recorded> received(UINT msg) const
    {
        std::vector<Recorded> out;
        for (const Recorded& e : rec.entries()) {
            if (e.msg == msg) {
                out.push_back(e);
            }
        }
        return out;
    }

    HWND frame = nullptr;
    HWND bar = nullptr;
};

TEST_F(ShellMenuBar, CommandKeyByTapOrF1SendsItsCommandAndF1NeverReachesTheFocus)
{
    ASSERT_NE(nullptr, bar);
    tap(leftKey());
    driver.key(VK_F1);
    EXPECT_EQ((std::vector<UINT>{ID_TIMER_STARTSTOP, ID_TIMER_STARTSTOP}), commands());
    EXPECT_TRUE(received(WM_KEYDOWN).empty());
    EXPECT_TRUE(received(WM_KEYUP).empty());
    // A press that slides off the key before the lift does nothing.
    driver.press(leftKey().x, leftKey().y);
    driver.drag(leftKey().x, 5 * height() / 10);
    driver.release(leftKey().x, 5 * height() / 10);
    EXPECT_EQ(2u, commands().size());
}

TEST_F(ShellMenuBar, PopupKeyOpensAboveItselfAfterInitMenuPopupAndTapChooses)
{
    const int top = popupRow(0).y - scale(11) - scale(1);
    const int x = width() - scale(30);
    HMENU trackedDuringInit = nullptr;
    uint32_t popupEdgeDuringInit = 0;
    rec.answer(frame, WM_INITMENUPOPUP, [&](HWND, UINT, WPARAM, LPARAM) {
        trackedDuringInit = shell::trackingMenu();
        popupEdgeDuringInit = driver.pixel(x, top);  // nothing is shown before the owner has seen it
        return LRESULT{0};
    });
    tap(rightKey());
    const std::vector<Recorded> inits = received(WM_INITMENUPOPUP);
    ASSERT_EQ(1u, inits.size());
    EXPECT_EQ(1, LOWORD(inits[0].lParam));  // the popup's position in the bar's menu
    EXPECT_EQ(0, HIWORD(inits[0].lParam));
    EXPECT_EQ(reinterpret_cast<HMENU>(inits[0].wParam), trackedDuringInit);
    EXPECT_EQ(ID_APP_EXIT, GetMenuItemID(reinterpret_cast<HMENU>(inits[0].wParam), 3));
    // Open above the right key: its frame from the first row down to the bar,
    // the white frame window above it, the bar itself below.
    EXPECT_EQ(kPopupWhite, popupEdgeDuringInit);
    EXPECT_EQ(0x000000u, driver.pixel(x, top));
    EXPECT_EQ(kPopupWhite, driver.pixel(x, top - 1));
    EXPECT_EQ(kPopupWhite, driver.pixel(x, top + scale(1)));
    EXPECT_EQ(kBarBlue, driver.pixel(scale(3), barRect().top + scale(2)));
    EXPECT_TRUE(commands().empty());
    tap(popupRow(3));
    EXPECT_EQ(std::vector<UINT>{ID_APP_EXIT}, commands());
    EXPECT_EQ(nullptr, ui.call([] { return shell::trackingMenu(); }));
    EXPECT_EQ(kPopupWhite, driver.pixel(x, top));  // gone, the frame repainted
}

// Opened from the keypad the popup highlights its first item; opened by a tap,
// none, so Enter then chooses nothing.
TEST_F(ShellMenuBar, PopupKeysChooseSkippingSeparatorsAndEscapeOrATapOutsideCancels)
{
    driver.key(VK_F2);
    driver.key(VK_RETURN);  // Presets..., highlighted as the popup opened
    driver.key(VK_F2);
    driver.key(VK_DOWN);  // About..., over the separator
    driver.key(VK_RETURN);
    EXPECT_EQ((std::vector<UINT>{ID_PRESETS, ID_APP_ABOUT}), commands());
    EXPECT_TRUE(received(WM_KEYDOWN).empty());

    tap(rightKey());
    driver.key(VK_RETURN);
    EXPECT_NE(nullptr, ui.call([] { return shell::trackingMenu(); })) << "Enter chose in a tapped popup";
    driver.key(VK_DOWN);  // Presets...
    driver.key(VK_RETURN);
    EXPECT_EQ((std::vector<UINT>{ID_PRESETS, ID_APP_ABOUT, ID_PRESETS}), commands());

    driver.key(VK_F2);
    driver.key(VK_ESCAPE);
    tap(rightKey());
    tap(POINT{scale(20), height() / 3});  // outside the popup
    driver.key(VK_F2);
    driver.key(VK_F2);  // the soft key again closes its popup
    tap(leftKey());     // and the bar takes taps again
    EXPECT_EQ((std::vector<UINT>{ID_PRESETS, ID_APP_ABOUT, ID_PRESETS, ID_TIMER_STARTSTOP}), commands());
    EXPECT_EQ(6u, received(WM_INITMENUPOPUP).size());
}

TEST_F(ShellMenuBar, SeparatorsAndGreyedItemsAreInert)
{
    rec.answer(frame, WM_INITMENUPOPUP, [](HWND, UINT, WPARAM popup, LPARAM) {
        EnableMenuItem(reinterpret_cast<HMENU>(popup), ID_APP_ABOUT, MF_BYCOMMAND | MF_GRAYED);
        return LRESULT{0};
    });
    tap(rightKey());
    const uint32_t greyText = 0x969696;
    bool greyDrawn = false;
    const POINT about = popupRow(2);
    for (uint32_t p : pixels(RECT{about.x - scale(100), about.y - scale(6), about.x, about.y + scale(6)})) {
        greyDrawn = greyDrawn || p == greyText;
    }
    EXPECT_TRUE(greyDrawn);
    driver.key(VK_DOWN);
    driver.key(VK_DOWN);  // onto the greyed item
    driver.key(VK_RETURN);
    tap(popupRow(2));
    tap(popupRow(1));
    EXPECT_EQ(std::vector<UINT>{}, commands());
    tap(popupRow(3));  // the popup stayed open all along
    EXPECT_EQ(std::vector<UINT>{ID_APP_EXIT}, commands());
}

TEST_F(ShellMenuBar, RelabellingChangesOnlyThatKey)
{
    const std::vector<uint32_t> before = pixels(RECT{0, 0, width(), height()});
    TBBUTTONINFO info{};
    info.cbSize = 32;
    info.dwMask = TBIF_TEXT;
    info.pszText = const_cast<LPWSTR>(u"Stop");
    EXPECT_TRUE(SendMessage(bar, TB_SETBUTTONINFO, ID_TIMER_STARTSTOP, reinterpret_cast<LPARAM>(&info)));
    driver.settle();
    const std::vector<uint32_t> after = pixels(RECT{0, 0, width(), height()});
    const RECT key{0, barRect().top, width() / 2, height()};
    int changed = 0;
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            const size_t i = static_cast<size_t>(y * width() + x);
            if (before[i] != after[i]) {
                ++changed;
                POINT p{x, y};
                EXPECT_TRUE(PtInRect(&key, p)) << "changed at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(changed, 10);

    // Other record sizes and unknown commands change nothing.
    info.cbSize = sizeof(TBBUTTONINFO) == 32 ? 44 : sizeof(TBBUTTONINFO);
    info.pszText = const_cast<LPWSTR>(u"Go");
    EXPECT_FALSE(SendMessage(bar, TB_SETBUTTONINFO, ID_TIMER_STARTSTOP, reinterpret_cast<LPARAM>(&info)));
    info.cbSize = 32;
    EXPECT_FALSE(SendMessage(bar, TB_SETBUTTONINFO, 12345, reinterpret_cast<LPARAM>(&info)));
    driver.settle();
    EXPECT_EQ(after, pixels(RECT{0, 0, width(), height()}));
}

TEST_F(ShellMenuBar, TheActiveWindowsBarShowsAndGoesWithItsWindow)
{
    const std::vector<uint32_t> frameBar = pixels(barRect());
    const HWND dialog = createProgramWindow("dialog", u"About");
    const HWND dialogBar = createBar(dialog, IDR_ABOUT_MENUBAR);
    EXPECT_TRUE(IsWindowVisible(dialogBar));
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_NE(frameBar, pixels(barRect()));
    driver.key(VK_F1);
    driver.key(VK_F2);  // the dialog's bar has no right key
    EXPECT_EQ((std::vector<UINT>{IDCANCEL}), commands());
    EXPECT_EQ("dialog", received(WM_COMMAND).at(0).window);

    ui.run([&] { DestroyWindow(dialog); });
    EXPECT_FALSE(IsWindow(dialogBar));
    EXPECT_TRUE(IsWindowVisible(bar));
    EXPECT_EQ(frameBar, pixels(barRect()));
}

TEST_F(ShellMenuBar, EmptyBarHasNoKeysAndABarReplacesTheWindowsLastOne)
{
    const HWND other = createProgramWindow("other", u"Other");
    const HWND first = createBar(other, IDR_MAINFRAME);
    const HWND empty = createBar(other, 0);  // replaces the window's first bar
    EXPECT_NE(nullptr, empty);
    EXPECT_FALSE(IsWindow(first));
    tap(leftKey());
    driver.key(VK_F2);
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(received(WM_INITMENUPOPUP).empty());
    for (uint32_t p : pixels(RECT{0, barRect().top, width() / 3, height()})) {
        ASSERT_EQ(kBarBlue, p);
    }
}

TEST_F(ShellMenuBar, RecordSizesAndBadArgumentsFail)
{
    struct Case {
        DWORD cbSize;
        DWORD flags;
        UINT menu;
        DWORD error;
    };
    const Case cases[] = {
        {40, SHCMBF_HMENU, IDR_MAINFRAME, ERROR_INVALID_PARAMETER},
        {0, SHCMBF_HMENU, IDR_MAINFRAME, ERROR_INVALID_PARAMETER},
        {36, SHCMBF_HMENU, 999, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SHMENUBARINFO mbi{};
        mbi.cbSize = c.cbSize;
        mbi.hwndParent = frame;
        mbi.dwFlags = c.flags;
        mbi.nToolBarId = c.menu;
        mbi.hwndMB = frame;
        EXPECT_FALSE(SHCreateMenuBar(&mbi)) << c.cbSize << " " << c.menu;
        EXPECT_EQ(c.error, GetLastError()) << c.cbSize << " " << c.menu;
    }
    SHMENUBARINFO noParent{};
    noParent.cbSize = 36;
    noParent.dwFlags = SHCMBF_EMPTYBAR;
    EXPECT_FALSE(SHCreateMenuBar(&noParent));
    EXPECT_EQ(nullptr, noParent.hwndMB);
    // The failed calls left the frame's bar working.
    tap(leftKey());
    EXPECT_EQ(std::vector<UINT>{ID_TIMER_STARTSTOP}, commands());
}

class ShellMenuBarLook : public ShellMenuBar, public ::testing::WithParamInterface<int> {
protected:
    ShellMenuBarLook() : ShellMenuBar(GetParam()) {}
};

TEST_P(ShellMenuBarLook, Screenshot)
{
    tap(rightKey());
    screenshot("menubar-popup-" + std::to_string(GetParam()) + "dpi");
    // The open popup's key is drawn pressed (inverted), the other key is not.
    EXPECT_EQ(kPopupWhite, driver.pixel(width() - scale(4), barRect().top + scale(3)));
    EXPECT_EQ(kBarBlue, driver.pixel(scale(4), barRect().top + scale(3)));
    driver.key(VK_ESCAPE);
    EXPECT_EQ(kBarBlue, driver.pixel(width() - scale(4), barRect().top + scale(3)));
}

INSTANTIATE_TEST_SUITE_P(Densities, ShellMenuBarLook, ::testing::Values(96, 192));

}  // namespace
}  // namespace bt::test
