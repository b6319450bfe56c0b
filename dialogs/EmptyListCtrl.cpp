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
    // With no items the click is dropped and never reaches the control.
    if (GetItemCount() > 0) {
        CListCtrl::OnLButtonDown(nFlags, point);
    }
}
