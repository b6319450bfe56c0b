// MenuApiTests.cpp: menus from the program's menu resource and built by hand,
// item states and lookup, and ownership of submenus.
#include "tests/shell/ShellFixture.h"

#include "res/resource.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

// Exercises the menu calls directly on the test thread, with no device or window. Menus come from
// the program's resource or from CreatePopupMenu, and idsOf() flattens one level into command ids
// for comparison. In that list a separator reads as 0 and a popup as -1, since neither has a
// command. The tests also follow handles after DestroyMenu to show that a menu takes its submenus
// with it.
std::vector<UINT> idsOf(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        ids.push_back(GetMenuItemID(menu, i));
    }
    return ids;
}

TEST(ShellMenus, ResourceMenuKeepsItsItemsAndPopups)
{
    const HMENU menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ((std::vector<UINT>{ID_TIMER_STARTSTOP, static_cast<UINT>(-1)}), idsOf(menu));
    const HMENU popup = GetSubMenu(menu, 1);
    EXPECT_EQ(nullptr, GetSubMenu(menu, 0));
    EXPECT_EQ((std::vector<UINT>{ID_PRESETS, 0, ID_APP_ABOUT, ID_APP_EXIT}), idsOf(popup));
    // For a popup the state holds flags in the low byte and the item count above it: four items
    // give 0x410.
    EXPECT_EQ(static_cast<UINT>(MF_POPUP | (4 << 8)), GetMenuState(menu, 1, MF_BYPOSITION));
    EXPECT_EQ(static_cast<UINT>(MF_SEPARATOR), GetMenuState(popup, 1, MF_BYPOSITION));
    EXPECT_EQ(static_cast<UINT>(-1), GetMenuState(menu, 4242, MF_BYCOMMAND));
    EXPECT_EQ(static_cast<UINT>(-1), GetMenuItemID(menu, 7));
    EXPECT_EQ(nullptr, LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(999)));
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());

    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(-1, GetMenuItemCount(popup));  // destroyed with its menu
    // Read straight after the failing call, before another call can replace the error.
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE), GetLastError());
    EXPECT_FALSE(DestroyMenu(menu));
}

TEST(ShellMenus, EnableReturnsThePreviousState)
{
    const HMENU menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(IDR_MAINFRAME));
    const HMENU popup = GetSubMenu(menu, 1);
    // About is in the popup, not the bar menu, so lookup by command has to descend into submenus.
    // Lookup by position stays within the given menu.
    EXPECT_EQ(MF_ENABLED, EnableMenuItem(menu, ID_APP_ABOUT, MF_BYCOMMAND | MF_GRAYED));
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), GetMenuState(popup, 2, MF_BYPOSITION));
    EXPECT_EQ(MF_GRAYED, EnableMenuItem(popup, 2, MF_BYPOSITION | MF_DISABLED | MF_GRAYED));
    // MF_BYCOMMAND and MF_ENABLED are both 0, so this enables by id and returns the old flags.
    EXPECT_EQ(MF_DISABLED | MF_GRAYED, EnableMenuItem(popup, ID_APP_ABOUT, MF_ENABLED));
    EXPECT_EQ(-1, EnableMenuItem(menu, 4242, MF_GRAYED));
    DestroyMenu(menu);
}

TEST(ShellMenus, BuiltByHandOwnsItsSubmenus)
{
    const HMENU menu = CreatePopupMenu();
    const HMENU sub = CreatePopupMenu();
    EXPECT_TRUE(AppendMenu(menu, MF_STRING, 10, u"Ten"));
    EXPECT_TRUE(AppendMenu(menu, MF_SEPARATOR, 0, nullptr));
    // With MF_POPUP the id argument carries the submenu's handle, and menu owns sub from here on.
    EXPECT_TRUE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More"));
    // Added after attaching: sub is still the live menu, so the lookup of 30 through its parent
    // finds it.
    EXPECT_TRUE(AppendMenu(sub, MF_STRING | MF_GRAYED, 30, u"Thirty"));
    EXPECT_EQ((std::vector<UINT>{10, 0, static_cast<UINT>(-1)}), idsOf(menu));
    EXPECT_EQ(static_cast<UINT>(MF_GRAYED), GetMenuState(menu, 30, MF_BYCOMMAND));
    // A menu inside itself would make a cycle that lookup and destruction could never finish
    // walking.
    EXPECT_FALSE(AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), u"Self"));
    EXPECT_FALSE(AppendMenu(reinterpret_cast<HMENU>(0x99), MF_STRING, 1, u"x"));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE), GetLastError());
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_EQ(-1, GetMenuItemCount(sub));  // destroyed with its menu
}

}  // namespace
}  // namespace bt::test
