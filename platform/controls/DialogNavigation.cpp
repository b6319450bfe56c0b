// DialogNavigation.cpp: the keyboard inside a dialog — Tab and Shift+Tab
// between WS_TABSTOP controls, Enter as the default button, Escape as Cancel —
// unless the focused control claims the key through WM_GETDLGCODE.
#include "platform/controls/ControlSupport.h"
#include "platform/controls/DialogState.h"

#include <algorithm>
#include <vector>

namespace {

// Turns keyboard messages into focus moves and button commands for a dialog. IsDialogMessage
// rejects messages for other windows, offers key presses to handleKey and dispatches the rest
// itself, so a caller must not dispatch a message again after TRUE. Before acting, handleKey asks
// the target control which keys it wants. No state is kept here; the default button's id comes
// from the dialog through DM_GETDEFID.
bool takesTab(HWND control)
{
    const LONG style = GetWindowLong(control, GWL_STYLE);
    return (style & WS_TABSTOP) && IsWindowVisible(control) && IsWindowEnabled(control);
}

// The control of the dialog that holds hwnd (hwnd itself or an ancestor below the dialog).
HWND dialogChildOf(HWND dialog, HWND hwnd)
{
    while (hwnd && GetParent(hwnd) != dialog) {
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

LRESULT dialogCode(HWND target, MSG* msg)
{
    return SendMessage(target, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
}

void pressButton(HWND dialog, int id)
{
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool handleKey(HWND dialog, MSG* msg)
{
    const LRESULT code = msg->hwnd != dialog ? dialogCode(msg->hwnd, msg) : 0;
    if (code & DLGC_WANTALLKEYS) {
        return false;
    }
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) {
            return false;
        }
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        const HWND next = GetNextDlgTabItem(dialog, dialogChildOf(dialog, GetFocus()), back);
        if (next) {
            SetFocus(next);
            // Tabbing into a text field selects its whole content. The focus change runs other
            // handlers, so the control is checked before it is used.
            if (IsWindow(next) && (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
                SendMessage(next, EM_SETSEL, 0, -1);
            }
        }
        return true;
    }
    case VK_RETURN: {
        const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        pressButton(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
        return true;
    }
    case VK_ESCAPE: pressButton(dialog, IDCANCEL); return true;
    default: return false;
    }
}

}  // namespace

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<HWND> stops;
    for (HWND c = GetWindow(hDlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // The current control stays in the list even when it is no tab stop, so that the search
        // starts from its place in the order.
        if (takesTab(c) || c == hCtl) {
            stops.push_back(c);
        }
    }
    if (stops.empty()) {
        return nullptr;
    }
    const auto at = std::find(stops.begin(), stops.end(), hCtl);
    const size_t n = stops.size();
    // Without a current control, the start lies one step before the wanted end: with three stops,
    // forward goes from 2 to 0 and backward from 0 to 2.
    size_t i = at == stops.end() ? (bPrevious ? 0 : n - 1) : static_cast<size_t>(at - stops.begin());
    // After n steps the search is back at its start, so a sole tab stop returns itself.
    for (size_t step = 0; step < n; ++step) {
        i = bPrevious ? (i + n - 1) % n : (i + 1) % n;
        if (takesTab(stops[i])) {
            return stops[i];
        }
    }
    return nullptr;
}

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !hDlg || !IsWindow(hDlg) || (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))) {
        return FALSE;
    }
    if (lpMsg->message == WM_KEYDOWN && handleKey(hDlg, lpMsg)) {
        return TRUE;
    }
    if (lpMsg->message == WM_CHAR && (lpMsg->wParam == VK_TAB || lpMsg->wParam == VK_RETURN || lpMsg->wParam == VK_ESCAPE)) {
        const LRESULT code = lpMsg->hwnd != hDlg ? dialogCode(lpMsg->hwnd, lpMsg) : 0;
        // The edit control asks for characters and so still receives these three; its onChar drops
        // them.
        if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTCHARS))) {
            return TRUE;
        }
    }
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    return TRUE;
}
