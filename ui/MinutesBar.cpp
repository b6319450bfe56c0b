// MinutesBar.cpp: paints the cells and follows the stylus (press, drag, release with capture).
#include "ui/MinutesBar.h"

// What a screen reader asks a control it does not know for the value it shows.
static const UINT WM_ACCESSIBLEVALUE = RegisterWindowMessage(_T("AccessibleValue"));

BEGIN_MESSAGE_MAP(CMinutesBar, CStatic)
    // LRESULT OnAccessibleValue(WPARAM wParam, LPARAM lParam)
    ON_REGISTERED_MESSAGE(WM_ACCESSIBLEVALUE, OnAccessibleValue)
    // void OnPaint()
    ON_WM_PAINT()
    // void OnLButtonDown(UINT nFlags, CPoint point)
    ON_WM_LBUTTONDOWN()
    // void OnLButtonUp(UINT nFlags, CPoint point)
    ON_WM_LBUTTONUP()
    // void OnMouseMove(UINT nFlags, CPoint point)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

static const int kCellCount = 8;

CMinutesBar::CMinutesBar()
{
    // Set by the view from the first preset before the window exists; 0 until then
    // (no cell highlighted) so the value is never indeterminate.
    m_nValue = 0;
}

CMinutesBar::~CMinutesBar()
{
}

void CMinutesBar::OnPaint()
{
    // The window text names the chosen minutes, so what reads windows by their
    // text (a screen reader) reads the bar. Set before painting begins, so the
    // repaint it asks for is taken by this one.
    CString strValue;
    strValue.Format(_T("%d"), m_nValue);
    CString strText;
    GetWindowText(strText);
    if (strText != strValue) {
        SetWindowText(strValue);
    }
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int s = rc.bottom - rc.top;
    const COLORREF clrHighlight = GetSysColor(COLOR_HIGHLIGHT);

    CPen pen(PS_SOLID, 1, RGB(128, 128, 128));
    CBrush brush(RGB(128, 128, 128));
    dc.FrameRect(&rc, &brush);
    CPen* pOldPen = dc.SelectObject(&pen);

    for (int i = 0; i < kCellCount; i++) {
        const int k = i + 1;
        const int x = i * s;
        dc.MoveTo(x, rc.top);
        dc.LineTo(x, rc.bottom);

        CRect rcCell(x + 1, rc.top + 1, x + s, rc.bottom - 1);
        if (k == m_nValue) {
            dc.FillSolidRect(&rcCell, clrHighlight);
            dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            dc.FillSolidRect(&rcCell, RGB(232, 232, 232));
            dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        }
        CString strNumber;
        strNumber.Format(_T("%d"), k);
        dc.DrawText(strNumber, &rcCell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    dc.SelectObject(pOldPen);
}

// The last cell drawn whole; 0 before the bar has a size.
int CMinutesBar::LastWholeCell() const
{
    CRect rc;
    GetClientRect(&rc);
    const int s = rc.bottom - rc.top;
    if (s <= 0) {
        return 0;
    }
    const int nLastWhole = rc.Width() / s;
    return nLastWhole > kCellCount ? kCellCount : nLastWhole;
}

// A tap past the last cell drawn whole selects that cell: on a wide bar the
// columns beyond the eighth cell, and the sliver of a cell cut off by a narrow
// bar, show nothing the user could mean.
int CMinutesBar::ValueAt(CPoint point) const
{
    CRect rc;
    GetClientRect(&rc);
    const int s = rc.bottom - rc.top;
    if (s <= 0) {
        return m_nValue;
    }
    const int nLastWhole = LastWholeCell();
    int nValue = point.x / s + 1;
    if (nLastWhole >= 1 && nValue > nLastWhole) {
        nValue = nLastWhole;
    }
    return nValue;
}

void CMinutesBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetCapture();
    m_nValue = ValueAt(point);
    InvalidateRect(NULL, FALSE);
    CStatic::OnLButtonDown(nFlags, point);
}

void CMinutesBar::OnMouseMove(UINT nFlags, CPoint point)
{
    CRect rc;
    GetClientRect(&rc);
    if (rc.PtInRect(point)) {
        const int nValue = ValueAt(point);
        if (nValue != m_nValue) {
            m_nValue = nValue;
            InvalidateRect(NULL, FALSE);
        }
    }
    CStatic::OnMouseMove(nFlags, point);
}

void CMinutesBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    ReleaseCapture();
    CRect rc;
    GetClientRect(&rc);
    if (rc.PtInRect(point)) {
        m_nValue = ValueAt(point);
        InvalidateRect(NULL, FALSE);
    }
    CStatic::OnLButtonUp(nFlags, point);
}

// wParam 0: the chosen minutes; 1 and 2: the fewest and the most a whole cell
// shows; 3: choose lParam minutes, as a tap on its cell does.
LRESULT CMinutesBar::OnAccessibleValue(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case 0:
        return m_nValue;
    case 1:
        return 1;
    case 2:
        return LastWholeCell();
    case 3:
        if (lParam < 1 || lParam > LastWholeCell()) {
            return FALSE;
        }
        m_nValue = (int)lParam;
        InvalidateRect(NULL, FALSE);
        return TRUE;
    }
    return 0;
}
