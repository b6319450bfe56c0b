// Dispatch.h: delivering one message to a window object, safely.
//
// Keeps the thread's current message (what Default() passes on) for the length of
// the call and stops any exception at the dispatch boundary. The object may be
// deleted by its own handler; nothing here touches it afterwards.
#pragma once

#include <afxwin.h>

namespace bt::fw {

// The framework's own access to the private parts of window objects.
struct WndInternals {
    static void attachDuringCreate(CWnd* wnd, HWND hwnd) { wnd->AttachDuringCreate(hwnd); }
    static void ncDestroy(CWnd* wnd) { wnd->OnNcDestroy(); }
    static BOOL reflectCtlColor(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
    {
        return wnd->ReflectCtlColor(message, wParam, lParam, pResult);
    }
    static BOOL& modalRunning(CDialog* dialog) { return dialog->m_bModalRunning; }
    static int& modalResult(CDialog* dialog) { return dialog->m_nModalResult; }
};

_AFX_THREAD_STATE& threadState();

LRESULT dispatchToObject(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Runs call as the handling of (hwnd, message), with the same guarantees.
LRESULT dispatchCall(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT (*call)(CWnd*), CWnd* wnd);

// A creation waiting for its window's first message (windows of classes whose
// procedure is AfxWndProc or AfxDlgProc attach to their object on it).
struct PendingCreate {
    CWnd* wnd = nullptr;
    HWND hwnd = nullptr;
    bool attached = false;
};
void pushPendingCreate(PendingCreate* pending);
void popPendingCreate();
// The innermost pending creation still waiting, or null.
PendingCreate* waitingCreate();

}  // namespace bt::fw
