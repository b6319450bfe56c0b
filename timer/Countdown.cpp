// Countdown.cpp: the countdown engine. One thread per run counts one-second waits on the
// view's stop event (no clock is read), writes the time left into the time label, and at
// zero raises the ready alarm and shows the ready text.
#include "timer/Countdown.h"

#include "res/resource.h"
#include "timer/KeepAwake.h"
#include "timer/ReadyAlarm.h"
#include "ui/TimerView.h"

#include <climits>

static const DWORD kTickMs = 1000;

// Minutes come unchecked from the registry; a huge count saturates instead of wrapping.
static int SecondsFromMinutes(int nMinutes)
{
    if (nMinutes > INT_MAX / 60) {
        return INT_MAX;
    }
    if (nMinutes < INT_MIN / 60) {
        return INT_MIN;
    }
    return nMinutes * 60;
}

BOOL CTimerView::IsCountdownRunning() const
{
    HANDLE* phThread = const_cast<HANDLE*>(&m_hThread);
    return InterlockedCompareExchangePointer(phThread, NULL, NULL) != NULL;
}

void CTimerView::StartCountdown()
{
    if (IsCountdownRunning()) {
        return;
    }
    m_nSecondsLeft = SecondsFromMinutes(m_minutesBar.m_nValue);
    m_labelTime.SendMessage(WM_SETFONT, (WPARAM)m_fontCountdown.GetSafeHandle(), 0);
    ShowRemaining();

    // A stop pressed while the previous run completed, or pressed twice, must not
    // end this run at once.
    ResetEvent(m_hStopEvent);

    // Suspended, so the handle is stored before the thread can clear it.
    HANDLE hThread = CreateThread(NULL, 0, CountdownThreadProc, this, CREATE_SUSPENDED, NULL);
    if (hThread != NULL) {
        InterlockedExchangePointer(&m_hThread, hThread);
        ResumeThread(hThread);
    }
}

void CTimerView::StopCountdown()
{
    EventModify(m_hStopEvent, EVENT_SET);
}

void CTimerView::ShowRemaining()
{
    const int s = m_nSecondsLeft;
    CString strText;
    if (s >= 0) {
        strText.Format(_T("%d:%02d"), s / 60, s % 60);
    }
    m_labelTime.SetWindowText(strText);
}

DWORD WINAPI CountdownThreadProc(LPVOID lpParameter)
{
    CTimerView* pView = (CTimerView*)lpParameter;
    pView->RunCountdown();
    return 0;
}

void CTimerView::RunCountdown()
{
    CKeepAwake keepAwake;
    // Copied now: after m_hThread is cleared the view may be gone.
    const HWND hwndFrame = ::GetParent(m_hWnd);

    BOOL bCompleted = FALSE;
    for (;;) {
        const DWORD dwResult = WaitForSingleObject(m_hStopEvent, kTickMs);
        if (dwResult == WAIT_OBJECT_0) {
            ShowRemaining();
            break;
        }
        if (dwResult == WAIT_TIMEOUT) {
            m_nSecondsLeft--;
            ShowRemaining();
            if (m_nSecondsLeft <= 0) {
                bCompleted = TRUE;
                break;
            }
        }
    }

    if (bCompleted) {
        if (GetForegroundWindow() != hwndFrame) {
            RemoveReadyNotification();
            ShowReadyNotification();
        }
        CString strReady;
        strReady.LoadString(IDS_TEA_READY);
        m_labelTime.SendMessage(WM_SETFONT, (WPARAM)m_fontReady.GetSafeHandle(), 1);
        m_labelTime.SetWindowText(strReady);
        PlayReadySound();
    }

    HANDLE hThread = InterlockedCompareExchangePointer(&m_hThread, NULL, NULL);
    CloseHandle(hThread);
    InterlockedExchangePointer(&m_hThread, NULL);
    // From here on the view may be destroyed at any moment.
    ::PostMessage(hwndFrame, WM_COUNTDOWN_ENDED, 0, 0);
}

// At exit: stops a running countdown and waits until its thread has let go of the
// view, handling the messages it sends meanwhile (its label updates and the
// alarm's calls wait for this thread). The thread closes its own handle, so a
// failed wait only means it is between closing and clearing; look again.
void CTimerView::EndCountdownAndWait()
{
    for (;;) {
        HANDLE hThread = InterlockedCompareExchangePointer(&m_hThread, NULL, NULL);
        if (hThread == NULL) {
            return;
        }
        StopCountdown();
        const DWORD dwResult = MsgWaitForMultipleObjectsEx(1, &hThread, INFINITE, QS_SENDMESSAGE, 0);
        if (dwResult == WAIT_OBJECT_0 + 1) {
            MSG msg;
            PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE);
        }
    }
}
