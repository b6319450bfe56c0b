// EmptyListCtrl.h: a report-view list that shows a message under its header while it is
// empty, and ignores taps then.
#pragma once

#include <afxcmn.h>

class CEmptyListCtrl : public CListCtrl
{
public:
    explicit CEmptyListCtrl(UINT nEmptyTextId);
    virtual ~CEmptyListCtrl();

protected:
    UINT m_nEmptyTextId;
    CFont m_font;

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
