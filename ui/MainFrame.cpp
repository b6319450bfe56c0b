// MainFrame.cpp: frame creation, command routing through the view, and the Start/Stop soft key.
#include "ui/MainFrame.h"

#include <aygshell.h>
#include <commctrl.h>

#include "app/PresetList.h"
#include "dialogs/PresetsDialog.h"
#include "res/resource.h"
#include "timer/Countdown.h"
#include "timer/ReadyAlarm.h"

// Hosts the timer view and the menu bar, and turns soft-key presses, menu commands and the
// bubble's choices into calls on the view, the preset list and the alarm. Commands are offered to
// the view first and then to the frame. The Start/Stop caption is not tracked separately: it is
// derived from whether the view holds a countdown thread, and refreshed after each press and when
// the thread posts its end message.
IMPLEMENT_DYNAMIC(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    // int OnCreate(LPCREATESTRUCT lpCreateStruct)
    ON_WM_CREATE()
    // void OnSetFocus(CWnd* pOldWnd)
    ON_WM_SETFOCUS()
    // void OnStartStop()
    ON_COMMAND(ID_TIMER_STARTSTOP, OnStartStop)
    // void OnPresets()
    ON_COMMAND(ID_PRESETS, OnPresets)
    // LRESULT OnCountdownEnded(WPARAM wParam, LPARAM lParam)
    ON_MESSAGE(WM_COUNTDOWN_ENDED, OnCountdownEnded)
    // void OnNotifyOpen()
    ON_COMMAND(ID_NOTIFY_OPEN, OnNotifyOpen)
    // void OnNotifyHide()
    ON_COMMAND(ID_NOTIFY_HIDE, OnNotifyHide)
END_MESSAGE_MAP()

// The records' sizes on the handheld.
static const DWORD kMenuBarInfoSize = 36;
static const UINT kButtonInfoSize = 32;

CMainFrame::CMainFrame()
{
    m_hwndMenuBar = NULL;
}

CMainFrame::~CMainFrame()
{
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs)) {
        return FALSE;
    }
    // No background brush: the frame does not erase its client area, which the view is there to
    // cover.
    cs.lpszClass = AfxRegisterWndClass(0, NULL, NULL, NULL);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    // The empty rectangle is temporary; AFX_IDW_PANE_FIRST marks the view as the pane that the
    // frame's layout stretches over its client area.
    if (!m_view.Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this,
                       AFX_IDW_PANE_FIRST, NULL)) {
        return -1;
    }

    SHMENUBARINFO mbi;
    memset(&mbi, 0, sizeof(mbi));
    mbi.cbSize = kMenuBarInfoSize;
    mbi.hwndParent = m_hWnd;
    mbi.dwFlags = SHCMBF_HMENU;
    mbi.nToolBarId = IDR_MAINFRAME;
    mbi.hInstRes = AfxGetInstanceHandle();
    SHCreateMenuBar(&mbi);
    // Must be stored before UpdateSoftKey, which sends its message to this handle.
    m_hwndMenuBar = mbi.hwndMB;

    UpdateSoftKey();
    return 0;
}

void CMainFrame::OnSetFocus(CWnd* pOldWnd)
{
    UNREFERENCED_PARAMETER(pOldWnd);
    m_view.SetFocus();
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_view.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::UpdateSoftKey()
{
    TBBUTTONINFO tbbi;
    memset(&tbbi, 0, sizeof(tbbi));
    tbbi.cbSize = kButtonInfoSize;
    tbbi.dwMask = TBIF_TEXT;
    CString strText;
    strText.LoadString(m_view.IsCountdownRunning() ? IDS_STOP : IDS_START);
    tbbi.pszText = (LPTSTR)(LPCTSTR)strText;
    ::SendMessage(m_hwndMenuBar, TB_SETBUTTONINFO, ID_TIMER_STARTSTOP, (LPARAM)&tbbi);
}

void CMainFrame::OnStartStop()
{
    if (!m_view.IsCountdownRunning()) {
        m_view.StartCountdown();
    } else {
        // This only signals the thread, so the caption may still read Stop after the update below;
        // WM_COUNTDOWN_ENDED corrects it.
        m_view.StopCountdown();
    }
    UpdateSoftKey();
}

LRESULT CMainFrame::OnCountdownEnded(WPARAM wParam, LPARAM lParam)
{
    UNREFERENCED_PARAMETER(wParam);
    UNREFERENCED_PARAMETER(lParam);
    // The thread clears its handle before posting, so this normally shows Start. If a new run has
    // begun meanwhile, the fresh check rightly keeps Stop.
    UpdateSoftKey();
    return 0;
}

void CMainFrame::OnPresets()
{
    CPresetsDialog dlg;
    dlg.m_nMenuBarId = IDR_PRESETS_MENUBAR;

    const int nCount = thePresets.m_presets.GetSize();
    dlg.m_presets.SetSize(nCount);
    for (int i = 0; i < nCount; i++) {
        const Preset* pSource = thePresets.m_presets.GetAt(i);
        // The dialog edits deep copies, so cancelling leaves the program's list as it was.
        Preset* pCopy = new Preset;
        pCopy->m_strName = pSource->m_strName;
        pCopy->m_nMinutes = pSource->m_nMinutes;
        dlg.m_presets.SetAt(i, pCopy);
    }

    if (dlg.DoModal() == IDOK) {
        // The old presets are deleted before their slots are overwritten with the dialog's
        // pointers, which are moved, not copied.
        for (int i = 0; i < thePresets.m_presets.GetSize(); i++) {
            delete thePresets.m_presets.GetAt(i);
        }
        const int nNewCount = dlg.m_presets.GetSize();
        thePresets.m_presets.SetSize(nNewCount);
        for (int i = 0; i < nNewCount; i++) {
            thePresets.m_presets.SetAt(i, dlg.m_presets.GetAt(i));
        }
        // The list owns them now.
        dlg.m_presets.SetSize(0);
        // Confirmed presets are kept at once, not only at exit: a process that is
        // killed or loses its display before then would lose them.
        thePresets.Save();
        m_view.FillPresets();
    } else {
        // On cancel nothing was handed over, so the copies are still the dialog's to release.
        dlg.ReleasePresets();
    }
}

void CMainFrame::OnNotifyOpen()
{
    ::SetForegroundWindow(m_hWnd);
    RemoveReadyNotification();
}

void CMainFrame::OnNotifyHide()
{
    RemoveReadyNotification();
}
