// MinutesBar.h: the segmented selector of steeping minutes, eight square cells numbered 1 to 8.
#pragma once

#include <afxwin.h>

class CMinutesBar : public CStatic
{
public:
    CMinutesBar();
    virtual ~CMinutesBar();

    int m_nValue;

protected:
    int ValueAt(CPoint point) const;
    int LastWholeCell() const;

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnAccessibleValue(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
