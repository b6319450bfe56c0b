// EmptyListCtrl.cpp: the empty-list message, painted after the list's own painting.
#include "dialogs/EmptyListCtrl.h"

#include "app/ScreenDensity.h"

// Lets the list control paint itself, then, while it has no items, fills the area below the header
// and draws a string resource there in a smaller font.
BEGIN_MESSAGE_MAP(CEmptyListCtrl, CListCtrl)
    // void OnPaint()
    ON_WM_PAINT()
    // void OnLButtonDown(UINT nFlags, CPoint point)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CEmptyListCtrl::CEmptyListCtrl(UINT nEmptyTextId)
{
    m_nEmptyTextId = nEmptyTextId;
    LOGFONT lf;
    memset(&lf, 0, sizeof(lf));
    CFont::FromHandle((HFONT)GetStockObject(SYSTEM_FONT))->GetLogFont(&lf);
    // Four fifths of the system font's height, whichever sign it has: 16 gives 12 and -16 gives
    // -12, as the division truncates.
    lf.lfHeight = lf.lfHeight * 8 / 10;
    m_font.CreateFontIndirect(&lf);
}

CEmptyListCtrl::~CEmptyListCtrl()
{
}

void CEmptyListCtrl::OnPaint()
{
    Default();
    if (GetItemCount() > 0) {
        return;
    }

    const COLORREF clrText = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF clrBack = GetSysColor(COLOR_WINDOW);

    // Default() has already handled the paint region, so this uses a plain client DC, which isn't
    // clipped to that region.
    CDC* pDC = GetDC();
    const int nSavedDC = pDC->SaveDC();

    CRect rc;
    GetWindowRect(&rc);
    ScreenToClient(&rc);

    int nHeaderHeight = 0;
    CHeaderCtrl* pHeader = GetHeaderCtrl();
    if (pHeader != NULL) {
        CRect rcHeaderItem;
        // Without a first column this fails and the height stays 0.
        if (pHeader->GetItemRect(0, &rcHeaderItem)) {
            nHeaderHeight = rcHeaderItem.bottom;
        }
    }
    rc.top += nHeaderHeight + ScaleX(8);

    CString strText;
    strText.LoadString(m_nEmptyTextId);

    pDC->SetTextColor(clrText);
    pDC->SetBkColor(clrBack);
    CBrush brushBack(clrBack);
    pDC->FillRect(&rc, &brushBack);
    brushBack.DeleteObject();

    pDC->SelectObject(&m_font);
    pDC->DrawText(strText, &rc, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);

    // Deselects m_font before the DC is released.
    pDC->RestoreDC(nSavedDC);
    ReleaseDC(pDC);
}

void CEmptyListCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (GetItemCount() == 0) {
        return;
    }
    const int nRow = GetEditControl() != NULL ? RowAt(point) : -1;
    if (nRow < 0) {
        CListCtrl::OnLButtonDown(nFlags, point);
        return;
    }

    // The tap ends the name edit in progress, and its owner may then move or remove
    // rows (a newly named row goes to the end): the tap goes on to where the row that
    // was under the stylus is now. Rows are told apart by their item data.
    const DWORD_PTR dwData = GetItemData(nRow);
    CRect rcBefore;
    GetSubItemRect(nRow, 0, LVIR_BOUNDS, rcBefore);
    SetFocus();
    const int nNow = dwData != 0 ? FindRow(dwData) : -1;
    if (nNow < 0) {
        // The tapped row was the one being edited: ending the edit is all the tap does.
        return;
    }
    CRect rcNow;
    GetSubItemRect(nNow, 0, LVIR_BOUNDS, rcNow);
    point.y += rcNow.top - rcBefore.top;
    DefWindowProc(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

int CEmptyListCtrl::RowAt(CPoint point) const
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!rcClient.PtInRect(point)) {
        return -1;
    }
    // Rows above the first one shown lie under the header.
    const int nTop = (int)::SendMessage(m_hWnd, LVM_GETTOPINDEX, 0, 0);
    for (int i = nTop; i < GetItemCount(); i++) {
        CRect rcRow;
        GetSubItemRect(i, 0, LVIR_BOUNDS, rcRow);
        if (point.y >= rcRow.top && point.y < rcRow.bottom) {
            return i;
        }
    }
    return -1;
}

int CEmptyListCtrl::FindRow(DWORD_PTR dwData) const
{
    for (int i = 0; i < GetItemCount(); i++) {
        if (GetItemData(i) == dwData) {
            return i;
        }
    }
    return -1;
}
