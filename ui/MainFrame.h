// MainFrame.h: the program's one top-level window: the timer view, the soft-key menu bar,
// and the target of the menu's commands and of the countdown's end message.
#pragma once

#include <afxwin.h>

#include "ui/TimerView.h"

class CMainFrame : public CFrameWnd
{
    DECLARE_DYNAMIC(CMainFrame)

public:
    CMainFrame();
    virtual ~CMainFrame();

    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void UpdateSoftKey();

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnStartStop();
    afx_msg void OnPresets();
    afx_msg LRESULT OnCountdownEnded(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNotifyOpen();
    afx_msg void OnNotifyHide();
    DECLARE_MESSAGE_MAP()

public:
    HWND m_hwndMenuBar;
    CTimerView m_view;
};
