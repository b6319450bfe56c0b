// EmptyListCtrl.h: a report-view list that shows a message under its header while it is
// empty, and ignores taps then. A tap that ends a name edit acts on the row it was on.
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

    // The row whose band holds the point (client coordinates), or -1.
    int RowAt(CPoint point) const;
    // The first row with that item data, or -1.
    int FindRow(DWORD_PTR dwData) const;

    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
