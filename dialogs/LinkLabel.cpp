// LinkLabel.cpp: paints the window text in blue with an underlined font, aligned by style.
#include "dialogs/LinkLabel.h"

#include "app/ScreenDensity.h"

// Draws a static control entirely by itself: the constructor derives one underlined font from the
// system font, and each paint reads the window text and style afresh, so a change to either shows
// at the next repaint.
BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
    // void OnPaint()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CLinkLabel::CLinkLabel()
{
    LOGFONT lf;
    CFont::FromHandle((HFONT)GetStockObject(SYSTEM_FONT))->GetLogFont(&lf);
    lf.lfUnderline = TRUE;
    lf.lfHeight = ScaleY(12) + 1;
    m_font.CreateFontIndirect(&lf);
}

CLinkLabel::~CLinkLabel()
{
}

void CLinkLabel::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Restoring this state at the end takes m_font out of the DC and resets the colours before the
    // DC is released.
    const int nSavedDC = dc.SaveDC();

    dc.FillSolidRect(&rc, GetSysColor(COLOR_STATIC));
    dc.SetBkColor(GetSysColor(COLOR_STATIC));
    dc.SetTextColor(RGB(0, 0, 255));
    dc.SelectObject(&m_font);

    const DWORD dwStyle = GetStyle();
    UINT nFormat = DT_SINGLELINE;
    if (dwStyle & SS_RIGHT) {
        nFormat |= DT_RIGHT;
    } else if (dwStyle & SS_CENTER) {
        nFormat |= DT_CENTER;
    }

    CString strText;
    GetWindowText(strText);
    dc.DrawText(strText, &rc, nFormat);
    dc.RestoreDC(nSavedDC);
}
