// ColorLabel.h: a static text in the system's static colours that hands a press to tap-and-hold.
#pragma once

#include <afxwin.h>

class CColorLabel : public CStatic
{
public:
    CColorLabel();
    virtual ~CColorLabel();

protected:
    COLORREF m_clrText;
    CBrush m_brush;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
