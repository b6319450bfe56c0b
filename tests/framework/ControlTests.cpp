// ControlTests.cpp: the framework's control classes over the real controls: the combo
// box's item data, a drop-down deleted by its parent from inside its own notification,
// and wrappers called without a window, which assert in a debug build.
#include "tests/framework/WindowFixture.h"

#include <afxcmn.h>

namespace {

constexpr UINT kComboId = 1004;

class CComboParent : public CWnd
{
public:
    CComboBox* m_pCombo = nullptr;
    int m_nChosen = CB_ERR;

protected:
    // As the Presets dialog does: read the choice, then destroy and delete the drop-down.
    afx_msg void OnSelEndOk()
    {
        m_nChosen = m_pCombo->GetCurSel();
        m_pCombo->ShowWindow(SW_HIDE);
        m_pCombo->DestroyWindow();
        delete m_pCombo;
        m_pCombo = nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CComboParent, CWnd)
    ON_CBN_SELENDOK(kComboId, OnSelEndOk)
END_MESSAGE_MAP()

class FrameworkControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, AfxRegisterWndClass(0), _T("parent"), WS_VISIBLE, 0, 0, 240, 300, nullptr,
                                      nullptr));
        m_parent.m_pCombo = new CComboBox;
        ASSERT_TRUE(m_parent.m_pCombo->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_HASSTRINGS,
                                              CRect(10, 10, 110, 150), &m_parent, kComboId));
    }
    void TearDown() override
    {
        delete m_parent.m_pCombo;
        m_parent.DestroyWindow();
    }

    CComboParent m_parent;
};

TEST_F(FrameworkControls, ComboItemsCarryTheirData)
{
    CComboBox& combo = *m_parent.m_pCombo;
    EXPECT_EQ(CWnd::FromHandlePermanent(combo.m_hWnd), &combo);
    int values[3] = {10, 20, 30};
    for (int i = 0; i < 3; i++) {
        CString strItem;
        strItem.Format(_T("item %d"), i);
        const int nIndex = combo.AddString(strItem);
        EXPECT_EQ(nIndex, i);
        combo.SetItemDataPtr(nIndex, &values[i]);
    }
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(combo.GetCurSel(), 2);
    EXPECT_EQ(combo.GetItemDataPtr(1), &values[1]);
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(FrameworkControls, ADropDownDeletedInItsOwnNotificationIsNotTouchedAgain)
{
    CComboBox& combo = *m_parent.m_pCombo;
    combo.AddString(_T("1"));
    combo.AddString(_T("2"));
    combo.SetCurSel(0);
    const HWND hwndCombo = combo.m_hWnd;
    combo.SetFocus();
    // An arrow on the closed control drops its list a step on; Enter there chooses
    // and reports it with CBN_SELENDOK while the list's loop still runs.
    ::PostMessage(hwndCombo, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessage(hwndCombo, WM_KEYDOWN, VK_RETURN, 0);
    bt::test::pumpMessages();
    EXPECT_EQ(m_parent.m_pCombo, nullptr);
    EXPECT_EQ(m_parent.m_nChosen, 1);
    EXPECT_FALSE(::IsWindow(hwndCombo));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwndCombo), nullptr);
}

TEST_F(FrameworkControls, AWrapperWithoutItsWindowAssertsWhereItIsCalled)
{
#ifndef _DEBUG
    GTEST_SKIP() << "ASSERT checks only in a debug build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A window destroyed behind its object's back leaves the object without one.
    CComboBox& combo = *m_parent.m_pCombo;
    ::DestroyWindow(combo.m_hWnd);
    EXPECT_DEATH(combo.AddString(_T("Green")), "Controls\\.cpp\\([0-9]+\\): ASSERT failed: ::IsWindow\\(m_hWnd\\)");
    EXPECT_DEATH(combo.SetWindowText(_T("x")), "WndMembers\\.cpp\\([0-9]+\\): ASSERT failed: ::IsWindow\\(m_hWnd\\)");
    CListCtrl neverCreated;
    EXPECT_DEATH(neverCreated.GetItemCount(), "ASSERT failed: ::IsWindow\\(m_hWnd\\)");
    CDC noDc;
    EXPECT_DEATH(noDc.SetTextColor(RGB(0, 0, 0)), "ASSERT failed: m_hDC != nullptr");
    CBrush brush(RGB(1, 2, 3));
    EXPECT_DEATH(brush.CreateSolidBrush(RGB(4, 5, 6)), "ASSERT failed: m_hObject == nullptr");
#endif
}

}  // namespace
