// CmdUITests.cpp: command update: update handlers first, then (with auto-disable)
// enabled exactly when some command handler on the target's route serves the id.
#include "tests/framework/WindowFixture.h"

#include "platform/shell/TrackingMenu.h"

namespace {

constexpr UINT kServed = 32100;
constexpr UINT kUpdateDisables = 32101;  // served too, but its update handler disables it
constexpr UINT kUpdateEnables = 32102;   // not served, but its update handler enables it
constexpr UINT kUnserved = 32103;

class CUpdateTarget : public CCmdTarget
{
public:
    int m_nCommands = 0;

protected:
    afx_msg void OnServed() { m_nCommands++; }
    afx_msg void OnUpdateDisables(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateEnables(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CUpdateTarget, CCmdTarget)
    ON_COMMAND(kServed, OnServed)
    ON_COMMAND(kUpdateDisables, OnServed)
    ON_UPDATE_COMMAND_UI(kUpdateDisables, OnUpdateDisables)
    ON_UPDATE_COMMAND_UI(kUpdateEnables, OnUpdateEnables)
END_MESSAGE_MAP()

TEST(FrameworkCmdUI, EnablesByUpdateHandlerElseByTheExistenceOfACommandHandler)
{
    CWnd item;  // stands for the menu item: Enable enables or disables it
    ASSERT_TRUE(item.CreateEx(0, AfxRegisterWndClass(0), _T("item"), 0, 0, 0, 10, 10, nullptr, nullptr));
    CUpdateTarget target;

    struct Case {
        UINT nID;
        BOOL bAutoDisable;
        BOOL bEnabledBefore;
        BOOL bEnabledAfter;
        BOOL bUpdateHandlerRan;
    };
    const Case cases[] = {
        {kServed, TRUE, FALSE, TRUE, FALSE},
        {kUnserved, TRUE, TRUE, FALSE, FALSE},
        {kUnserved, FALSE, TRUE, TRUE, FALSE},  // without auto-disable nothing changes
        {kUpdateDisables, TRUE, TRUE, FALSE, TRUE},
        {kUpdateEnables, TRUE, FALSE, TRUE, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        item.EnableWindow(c.bEnabledBefore);
        CCmdUI state;
        state.m_nID = c.nID;
        state.m_pOther = &item;
        EXPECT_EQ(state.DoUpdate(&target, c.bAutoDisable), c.bUpdateHandlerRan);
        EXPECT_EQ(item.IsWindowEnabled() != FALSE, c.bEnabledAfter != FALSE);
    }
    // Asking never runs a command.
    EXPECT_EQ(target.m_nCommands, 0);
    item.DestroyWindow();
}

// The same on real menu items, as a popup's command-update pass runs it.
TEST(FrameworkCmdUI, DisablesUnservedMenuItemsButNeverASubmenuEntry)
{
    CUpdateTarget target;
    const HMENU hSubMenu = ::CreatePopupMenu();
    ::AppendMenu(hSubMenu, MF_STRING, kUnserved, u"Inner");
    const HMENU hPopup = ::CreatePopupMenu();
    ::AppendMenu(hPopup, MF_STRING, kServed, u"Served");
    ::AppendMenu(hPopup, MF_STRING, kUnserved, u"Unserved");
    ::AppendMenu(hPopup, MF_SEPARATOR, 0, nullptr);
    ::AppendMenu(hPopup, MF_POPUP, reinterpret_cast<UINT_PTR>(hSubMenu), u"More");

    CMenu* pPopup = CMenu::FromHandle(hPopup);
    ASSERT_EQ(pPopup->GetMenuItemCount(), 4u);
    CCmdUI state;
    state.m_pMenu = pPopup;
    for (state.m_nIndex = 0; state.m_nIndex < pPopup->GetMenuItemCount(); state.m_nIndex++) {
        state.m_nID = pPopup->GetMenuItemID(static_cast<int>(state.m_nIndex));
        state.m_pSubMenu = nullptr;
        if (state.m_nID == 0) {
            continue;
        }
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A submenu entry: updated by its first item's id, with auto-disable on
            // here to show that the entry itself is still left alone.
            state.m_pSubMenu = pPopup->GetSubMenu(static_cast<int>(state.m_nIndex));
            ASSERT_NE(state.m_pSubMenu, nullptr);
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
        }
        state.DoUpdate(&target, TRUE);
    }

    const auto grayed = [hPopup](UINT nPos) { return (::GetMenuState(hPopup, nPos, MF_BYPOSITION) & MF_GRAYED) != 0; };
    EXPECT_FALSE(grayed(0));
    EXPECT_TRUE(grayed(1));
    EXPECT_FALSE(grayed(3));
    ::DestroyMenu(hPopup);
}

TEST(FrameworkCmdUI, TheTrackedMenuIsTheCallingThreadsOwn)
{
    const HMENU hPopup = ::CreatePopupMenu();
    HMENU hSeenElsewhere = hPopup;
    {
        bt::shell::TrackingMenuScope tracking(hPopup);
        EXPECT_EQ(AfxGetThreadState()->m_hTrackingMenu, hPopup);
        const HANDLE hThread = ::CreateThread(
            nullptr, 0,
            [](LPVOID pParam) -> DWORD {
                *static_cast<HMENU*>(pParam) = AfxGetThreadState()->m_hTrackingMenu;
                return 0;
            },
            &hSeenElsewhere, 0, nullptr);
        ASSERT_NE(hThread, nullptr);
        ::WaitForSingleObject(hThread, INFINITE);
        ::CloseHandle(hThread);
    }
    EXPECT_EQ(hSeenElsewhere, nullptr);
    EXPECT_EQ(AfxGetThreadState()->m_hTrackingMenu, nullptr);
    ::DestroyMenu(hPopup);
}

}  // namespace
