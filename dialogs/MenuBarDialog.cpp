// MenuBarDialog.cpp: menu bar creation, the header band, and the popup command-update pass.
#include "dialogs/MenuBarDialog.h"

#include <aygshell.h>

#include "app/ScreenDensity.h"

// Gives derived dialogs a shell menu bar, a title band along the top and command updating for
// popups. m_nMenuBarId has to be set before OnInitDialog, which builds the bar from it and takes
// the window text when m_strTitle is still empty. After a resize, control passes to the OnLayout
// hook, which does nothing here.
BEGIN_MESSAGE_MAP(CMenuBarDialog, CDialog)
    // void OnPaint()
    ON_WM_PAINT()
    // void OnSize(UINT nType, int cx, int cy)
    ON_WM_SIZE()
    // void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

// The record's size on the handheld.
static const DWORD kMenuBarInfoSize = 36;

CMenuBarDialog::CMenuBarDialog(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent)
{
    m_nMenuBarId = 0;
    m_hwndMenuBar = NULL;
}

CMenuBarDialog::~CMenuBarDialog()
{
}

BOOL CMenuBarDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    SHMENUBARINFO mbi;
    memset(&mbi, 0, sizeof(mbi));
    mbi.cbSize = kMenuBarInfoSize;
    mbi.hwndParent = m_hWnd;
    mbi.hInstRes = AfxGetInstanceHandle();
    if (m_nMenuBarId != 0) {
        // With SHCMBF_HMENU the shell reads nToolBarId as a menu resource id rather than a toolbar
        // one.
        mbi.dwFlags = SHCMBF_HMENU;
        mbi.nToolBarId = m_nMenuBarId;
    } else {
        mbi.dwFlags = SHCMBF_EMPTYBAR;
        mbi.nToolBarId = 0;
    }
    SHCreateMenuBar(&mbi);
    m_hwndMenuBar = mbi.hwndMB;

    if (m_strTitle.IsEmpty()) {
        GetWindowText(m_strTitle);
    }
    return TRUE;
}

void CMenuBarDialog::OnLayout()
{
}

void CMenuBarDialog::OnPaint()
{
    CPaintDC dc(this);
    DrawHeader(dc);
}

void CMenuBarDialog::DrawHeader(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (m_strTitle.IsEmpty()) {
        return;
    }

    LOGFONT lf;
    dc.GetCurrentFont()->GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    lf.lfHeight = ScaleX(12) + 1;
    CFont fontTitle;
    fontTitle.CreateFontIndirect(&lf);
    CFont* pOldFont = dc.SelectObject(&fontTitle);

    dc.SetTextColor(GetSysColor(COLOR_ACTIVECAPTION));
    CRect rcTitle(ScaleX(8), 0, rcClient.right - ScaleX(8), ScaleY(24));
    dc.DrawText(m_strTitle, &rcTitle, DT_SINGLELINE | DT_VCENTER);
    // The old font goes back in before fontTitle is destroyed on return, because a GDI object must
    // not be deleted while it is selected.
    dc.SelectObject(pOldFont);

    CPen penLine(PS_SOLID, ScaleX(1), RGB(0, 0, 0));
    CPen* pOldPen = dc.SelectObject(&penLine);
    // The line takes the last row of the band: if ScaleY(24) is 24, the band is rows 0 to 23 and
    // the line is on row 23. CPresetsDialog starts its list at ScaleY(24), so both heights must
    // change together.
    dc.MoveTo(0, ScaleY(24) - 1);
    dc.LineTo(rcClient.right, ScaleY(24) - 1);
    dc.SelectObject(pOldPen);
}

void CMenuBarDialog::OnSize(UINT nType, int cx, int cy)
{
    UNREFERENCED_PARAMETER(nType);
    UNREFERENCED_PARAMETER(cx);
    UNREFERENCED_PARAMETER(cy);
    Default();
    OnLayout();
}

void CMenuBarDialog::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    UNREFERENCED_PARAMETER(nIndex);
    if (bSysMenu) {
        return;
    }

    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_pParentMenu = NULL;
    // The tracked popup is its own parent; a bar from the shell gives this
    // dialog no window menu, so there is no other parent to find.
    if (AfxGetThreadState()->m_hTrackingMenu == pPopupMenu->m_hMenu) {
        state.m_pParentMenu = pPopupMenu;
    }

    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pPopupMenu->GetMenuItemID(state.m_nIndex);
        if (state.m_nID == 0) {
            continue;
        }
        if (state.m_nID == (UINT)-1) {
            // A submenu: update it by its first item, never disabling the entry.
            state.m_pSubMenu = pPopupMenu->GetSubMenu(state.m_nIndex);
            if (state.m_pSubMenu == NULL) {
                continue;
            }
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == (UINT)-1) {
                continue;
            }
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = NULL;
            // TRUE lets MFC grey out an item whose command has no handler.
            state.DoUpdate(this, TRUE);
        }

        const UINT nCount = pPopupMenu->GetMenuItemCount();
        if (nCount < state.m_nIndexMax) {
            // An update handler may delete items, so the index steps back by the number lost. If
            // item 0 of 6 deletes itself, the unsigned index wraps to its maximum, the inner loop
            // is skipped, and the for loop's increment brings it to 0, where the next item now
            // sits.
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && pPopupMenu->GetMenuItemID(state.m_nIndex) == state.m_nID) {
                state.m_nIndex++;
            }
        }
        state.m_nIndexMax = nCount;
    }
}
