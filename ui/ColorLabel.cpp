// ColorLabel.cpp: colours fixed at construction, applied by reflection; tap-and-hold first.
#include "ui/ColorLabel.h"

#include <aygshell.h>

BEGIN_MESSAGE_MAP(CColorLabel, CStatic)
    // void OnLButtonDown(UINT nFlags, CPoint point)
    ON_WM_LBUTTONDOWN()
    // HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    ON_WM_CTLCOLOR()
    // HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorLabel::CColorLabel()
{
    m_clrText = GetSysColor(COLOR_STATICTEXT);
    m_brush.CreateSolidBrush(GetSysColor(COLOR_STATIC));
}

CColorLabel::~CColorLabel()
{
}

HBRUSH CColorLabel::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CStatic::OnCtlColor(pDC, pWnd, nCtlColor);
}

HBRUSH CColorLabel::CtlColor(CDC* pDC, UINT nCtlColor)
{
    UNREFERENCED_PARAMETER(nCtlColor);
    pDC->SetTextColor(m_clrText);
    return (HBRUSH)m_brush.GetSafeHandle();
}

void CColorLabel::OnLButtonDown(UINT nFlags, CPoint point)
{
    SHRGINFO shrg;
    shrg.cbSize = 20;  // the record's size on the handheld
    shrg.hwndClient = m_hWnd;
    shrg.ptDown.x = point.x;
    shrg.ptDown.y = point.y;
    shrg.dwFlags = SHRG_NOTIFYPARENT;
    if (SHRecognizeGesture(&shrg) == 0) {
        CStatic::OnLButtonDown(nFlags, point);
    }
}
