// MenuBarDialog.h: the base of the program's dialogs — a soft-key menu bar from a menu
// resource, a bold header band with the title, and command update of the bar's popups.
#pragma once

#include <afxwin.h>

class CMenuBarDialog : public CDialog
{
public:
    CMenuBarDialog(UINT nIDTemplate, CWnd* pParent = NULL);
    virtual ~CMenuBarDialog();

    UINT m_nMenuBarId;
    CString m_strTitle;
    HWND m_hwndMenuBar;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnLayout();

    void DrawHeader(CDC& dc);

    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    DECLARE_MESSAGE_MAP()
};
