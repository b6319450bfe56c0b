// Dispatch.cpp: the framework's window procedures and the per-thread dispatch state.
#include "platform/framework/Dispatch.h"

#include "platform/framework/HandleMap.h"

#include "platform/shell/TrackingMenu.h"

#include <cstdio>
#include <exception>
#include <vector>

namespace bt::fw {

namespace {

// Routes window messages to their C++ objects. AfxWndProc finds the object of a window, or
// attaches the one whose creation is waiting on this thread, and hands the message to
// dispatchCall, which records it as current, runs the handler and contains exceptions. The state
// is per thread, so threads do not disturb each other's current message or pending creations.
thread_local _AFX_THREAD_STATE t_threadState{};
// A stack, because a handler running during one creation may create another window. Pushes and
// pops must pair, and a pushed object must live until its pop.
thread_local std::vector<PendingCreate*> t_pending;

void reportEscapedException(UINT message, const char* what)
{
    std::fprintf(stderr, "brewtick: a handler of message 0x%04x failed: %s\n", message, what);
}

LRESULT callWindowProc(CWnd* wnd)
{
    // The callback receives only the object, so the message is read from the state dispatchCall
    // has just filled. Nested dispatches restore that state, so this reference shows the same
    // message again after WindowProc returns.
    const MSG& msg = t_threadState.m_lastSentMsg;
    LRESULT lResult = wnd->WindowProc(msg.message, msg.wParam, msg.lParam);
    // The handler may have deleted wnd. Comparing it with the map's pointer does not dereference
    // it, and ncDestroy runs only if the window still maps to this object.
    if (msg.message == WM_NCDESTROY && permanentWindow(msg.hwnd) == wnd) {
        WndInternals::ncDestroy(wnd);
    }
    return lResult;
}

}  // namespace

LRESULT dispatchCall(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT (*call)(CWnd*), CWnd* wnd)
{
    _AFX_THREAD_STATE& state = t_threadState;
    // Saved by value for nesting: when a handler of message A sends B, A is current again once B
    // returns.
    const MSG saved = state.m_lastSentMsg;
    state.m_lastSentMsg = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT lResult = 0;
    try {
        lResult = call(wnd);
    } catch (const std::exception& e) {
        reportEscapedException(message, e.what());
        // Returning -1 from WM_CREATE makes the window's creation fail; for other messages 0 is
        // returned.
        lResult = message == WM_CREATE ? -1 : 0;
    } catch (...) {
        reportEscapedException(message, "unknown exception");
        lResult = message == WM_CREATE ? -1 : 0;
    }
    state.m_lastSentMsg = saved;
    return lResult;
}

LRESULT dispatchToObject(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return dispatchCall(hwnd, message, wParam, lParam, &callWindowProc, wnd);
}

void pushPendingCreate(PendingCreate* pending)
{
    t_pending.push_back(pending);
}

void popPendingCreate()
{
    t_pending.pop_back();
}

PendingCreate* waitingCreate()
{
    if (t_pending.empty()) {
        return nullptr;
    }
    PendingCreate* pending = t_pending.back();
    // Only the top entry counts. The attached flag stays set even if the window is already gone,
    // so one creation cannot claim a second window.
    if (pending->attached || pending->wnd->m_hWnd != nullptr) {
        return nullptr;
    }
    return pending;
}

_AFX_THREAD_STATE& threadState()
{
    return t_threadState;
}

}  // namespace bt::fw

_AFX_THREAD_STATE* AfxGetThreadState()
{
    _AFX_THREAD_STATE& state = bt::fw::threadState();
    // Refreshed on each call, so the field is a snapshot; fetch the state again for a current
    // value.
    state.m_hTrackingMenu = bt::shell::trackingMenu();
    return &state;
}

LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = bt::fw::permanentWindow(hWnd);
    if (pWnd == nullptr) {
        bt::fw::PendingCreate* pending = bt::fw::waitingCreate();
        if (pending == nullptr) {
            return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
        }
        // Attaching before the dispatch lets the object handle this very first message too.
        bt::fw::WndInternals::attachDuringCreate(pending->wnd, hWnd);
        pending->hwnd = hWnd;
        pending->attached = true;
        pWnd = pending->wnd;
    }
    return bt::fw::dispatchToObject(pWnd, hWnd, nMsg, wParam, lParam);
}
