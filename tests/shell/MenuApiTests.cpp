// MenuApiTests.cpp: menus from the program's menu resource and built by hand,
// item states and lookup, ownership of submenus, and TrackPopupMenuEx.
#include "tests/shell/ShellFixture.h"

#include "res/resource.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

std::vector<UINT> idsOf(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        ids.push_back(GetMenuItemID(menu, i));
    }
    return ids;
}

std::u16string textOf(HMENU menu, UINT item, UINT flags)
{
    WCHAR buffer[64];
    const int n = GetMenuString(menu, item, buffer, 64, flags);
    return std::u16string(buffer, static_cast<size_t>(n));
}

TEST(ShellMenus, ResourceMenuKeepsItsItemsAndPopups)
{
    const HMENU menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ((std::vector<UINT>{ID_TIMER_STARTSTOP, static_cast<UINT>(-1)}), idsOf(menu));
    const HMENU popup = GetSubMenu(menu, 1);
    EXPECT_EQ(nullptr, GetSubMenu(menu, 0));
    EXPECT_EQ((std::vector<UINT>{ID_PRESETS, 0, ID_APP_ABOUT, ID_APP_EXIT}), idsOf(popup));
    EXPECT_EQ(u"Menu", textOf(menu, 1, MF_BYPOSITION));
    EXPECT_EQ(u"Exit", textOf(menu, ID_APP_EXIT, MF_BYCOMMAND));  // found inside the popup
    EXPECT_EQ(4, GetMenuString(menu, ID_APP_EXIT, nullptr, 0, MF_BYCOMMAND));
    WCHAR small[3];
    EXPECT_EQ(2, GetMenuString(menu, ID_APP_EXIT, small, 3, MF_BYCOMMAND));
    EXPECT_EQ(u"Ex", std::u16string(small));
    EXPECT_EQ(static_cast<UINT>(MF_POPUP | (4 << 8)), GetMenuState(menu, 1, MF_BYPOSITION));
    EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), GetMenuState(popup, 1, MF_BYPOSITION));
    EXPECT_EQ(static_cast<UINT>(-1), GetMenuState(menu, 4242, MF_BYCOMMAND));
    EXPECT_EQ(static_cast<UINT>(-1), GetMenuItemID(menu, 7));
    EXPECT_EQ(nullptr, LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(999)));
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());

    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(-1, GetMenuItemCount(popup));  // destroyed with its menu
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE), GetLastError());
    EXPECT_FALSE(DestroyMenu(menu));
}

TEST(ShellMenus, EnableAndCheckReturnThePreviousState)
{
    const HMENU menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
    const HMENU popup = GetSubMenu(menu, 1);
    EXPECT_EQ(MF_ENABLED, EnableMenuItem(menu, ID_APP_ABOUT, MF_BYCOMMAND | MF_GRAYED));
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), GetMenuState(popup, 2, MF_BYPOSITION));
    EXPECT_EQ(MF_GRAYED, EnableMenuItem(popup, 2, MF_BYPOSITION | MF_DISABLED | MF_GRAYED));
    EXPECT_EQ(MF_DISABLED | MF_GRAYED, EnableMenuItem(popup, ID_APP_ABOUT, MF_ENABLED));
    EXPECT_EQ(-1, EnableMenuItem(menu, 4242, MF_GRAYED));
    EXPECT_EQ(static_cast<DWORD>(MF_UNCHECKED), CheckMenuItem(popup, ID_PRESETS, MF_CHECKED));
    EXPECT_EQ(static_cast<DWORD>(MF_CHECKED), CheckMenuItem(popup, 0, MF_BYPOSITION | MF_UNCHECKED));
    EXPECT_EQ(static_cast<DWORD>(-1), CheckMenuItem(popup, 9, MF_BYPOSITION));
    DestroyMenu(menu);
}

TEST(ShellMenus, BuiltByHandWithOwnershipOfSubmenus)
{
    const HMENU menu = CreatePopupMenu();
    const HMENU sub = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(menu, MF_STRING, 10, u"Ten"));
    EXPECT_TRUE(AppendMenu(menu, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More"));
    EXPECT_TRUE(AppendMenu(sub, MF_STRING | MF_GRAYED, 30, u"Thirty"));
    EXPECT_TRUE(InsertMenu(menu, 0, MF_BYPOSITION, 5, u"Five"));
    EXPECT_TRUE(InsertMenu(menu, 10, MF_BYCOMMAND, 7, u"Seven"));  // before Ten
    EXPECT_EQ((std::vector<UINT>{5, 7, 10, 0, static_cast<UINT>(-1)}), idsOf(menu));
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), GetMenuState(menu, 30, MF_BYCOMMAND));

    EXPECT_TRUE(RemoveMenu(menu, 4, MF_BYPOSITION));  // the submenu is the caller's again
    EXPECT_EQ(1, GetMenuItemCount(sub));
    EXPECT_TRUE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More"));
    EXPECT_TRUE(DeleteMenu(menu, 4, MF_BYPOSITION));  // this one destroys it
    EXPECT_EQ(-1, GetMenuItemCount(sub));
    EXPECT_TRUE(DeleteMenu(menu, 7, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(menu, 7, MF_BYCOMMAND));
    EXPECT_EQ((std::vector<UINT>{5, 10, 0}), idsOf(menu));
    EXPECT_FALSE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), u"Self"));
    EXPECT_FALSE(AppendMenu(reinterpret_cast<HMENU>(0x99), MF_STRING, 1, u"x"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE), GetLastError());
    DestroyMenu(menu);
}

constexpr UINT kTrack = WM_APP + 7;

class ShellTrackPopup : public ShellTest, public ::testing::Test {
protected:
    ShellTrackPopup()
    {
        owner = createProgramWindow("owner", u"Brewtick");
        menu = CreatePopupMenu();
        AppendMenu(menu, MF_STRING, 11, u"Eleven");
        AppendMenu(menu, MF_STRING, 12, u"Twelve");
        rec.answer(owner, kTrack, [this](HWND hwnd, UINT, WPARAM flags, LPARAM at) {
            const BOOL r = TrackPopupMenuEx(menu, static_cast<UINT>(flags), GET_X_LPARAM(at), GET_Y_LPARAM(at), hwnd,
                                            nullptr);
            result.store(r);
            return LRESULT{0};
        });
        rec.clear();
    }
    ~ShellTrackPopup() override { DestroyMenu(menu); }

    void track(UINT flags, int x, int y)
    {
        PostMessage(owner, kTrack, flags, MAKELPARAM(x, y));
        driver.settle();
    }
    std::vector<std::string> seen() const
    {
        std::vector<std::string> out;
        for (const Recorded& e : rec.entries()) {
            if (e.msg == WM_COMMAND) {
                out.push_back("WM_COMMAND " + std::to_string(LOWORD(e.wParam)));
            } else if (e.msg == WM_INITMENUPOPUP) {
                out.push_back(std::string("WM_INITMENUPOPUP ") + (reinterpret_cast<HMENU>(e.wParam) == menu ? "menu" : "?") +
                              " " + std::to_string(e.lParam));
            }
        }
        return out;
    }

    HWND owner = nullptr;
    HMENU menu = nullptr;
    std::atomic<BOOL> result{-7};
};

TEST_F(ShellTrackPopup, ReturnsOrPostsTheChoiceAndIsPlacedByItsFlags)
{
    track(TPM_RETURNCMD, 10, 60);
    // Top left at the point: its frame's corner there.
    EXPECT_EQ(0x000000u, driver.pixel(10, 60));
    EXPECT_EQ(0xFFFFFFu, driver.pixel(10 + scale(3), 60 + scale(3)));
    driver.key(VK_DOWN);
    driver.key(VK_DOWN);
    driver.key(VK_RETURN);
    EXPECT_EQ(12, result.load());
    EXPECT_EQ((std::vector<std::string>{"WM_INITMENUPOPUP menu 0"}), seen());

    rec.clear();
    track(TPM_NONOTIFY | TPM_RIGHTALIGN | TPM_BOTTOMALIGN, width() + 50, height() / 2);
    EXPECT_EQ(0x000000u, driver.pixel(width() - 1, height() / 2 - 1));  // kept on the screen
    driver.tap(width() - scale(20), height() / 2 - scale(1) - scale(22) / 2);  // the last row
    EXPECT_EQ(TRUE, result.load());
    EXPECT_EQ((std::vector<std::string>{"WM_COMMAND 12"}), seen());

    rec.clear();
    track(0, 10, 60);
    driver.tap(width() - 2, height() - 2);  // outside
    EXPECT_EQ(TRUE, result.load());
    EXPECT_EQ((std::vector<std::string>{"WM_INITMENUPOPUP menu 0"}), seen());
}

TEST_F(ShellTrackPopup, BadMenuOrWindowFails)
{
    EXPECT_FALSE(TrackPopupMenuEx(reinterpret_cast<HMENU>(0x77), 0, 0, 0, owner, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE), GetLastError());
    EXPECT_FALSE(TrackPopupMenuEx(menu, 0, 0, 0, reinterpret_cast<HWND>(0x77), nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
}

}  // namespace
}  // namespace bt::test
