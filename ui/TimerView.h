// TimerView.h: the main screen's content — preset chooser, minutes bar, time label, picture —
// and the state of the countdown that runs on it.
#pragma once

#include <afxwin.h>

#include "ui/ColorLabel.h"
#include "ui/MinutesBar.h"

class CTimerView : public CWnd
{
public:
    CTimerView();
    virtual ~CTimerView();

    void FillPresets();

    // The countdown (timer/Countdown.cpp).
    void StartCountdown();
    void StopCountdown();
    void ShowRemaining();
    void RunCountdown();
    BOOL IsCountdownRunning() const;

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    void CreateFonts();
    void EndCountdownAndWait();

    afx_msg void OnPaint();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnSelEndOkType();
    DECLARE_MESSAGE_MAP()

public:
    CColorLabel m_labelType;
    CComboBox m_comboType;
    CColorLabel m_labelMinutes;
    CMinutesBar m_minutesBar;
    CColorLabel m_labelTime;
    CStatic m_picture;
    CBitmap m_bitmap;
    CFont m_fontNormal;
    CFont m_fontBold;
    CFont m_fontCountdown;
    CFont m_fontReady;
    HANDLE m_hStopEvent;
    // Shared with the countdown thread: read and written only through the
    // interlocked calls, so both threads see each other's writes in order.
    HANDLE m_hThread;
    int m_nSecondsLeft;
};
