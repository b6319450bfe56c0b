// MenuBarApi.cpp: SHCreateMenuBar, checking the record and loading the menu.
#include "platform/shell/MenuBar.h"
#include "platform/shell/Shell.h"

#include <aygshell.h>

namespace {
// The handheld's SHMENUBARINFO size.
constexpr DWORD kMenuBarInfoSize = 36;
}

BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi)
{
    if (!pmbi || pmbi->cbSize != kMenuBarInfoSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pmbi->hwndMB = nullptr;
    if (!IsWindow(pmbi->hwndParent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bt::shell::ensureShellStarted();
    HMENU menu = nullptr;
    if (!(pmbi->dwFlags & SHCMBF_EMPTYBAR)) {
        if (!(pmbi->dwFlags & SHCMBF_HMENU)) {
            // Toolbar-resource bars: nothing here uses them.
            SetLastError(ERROR_NOT_SUPPORTED);
            return FALSE;
        }
        menu = LoadMenu(pmbi->hInstRes, MAKEINTRESOURCE(pmbi->nToolBarId));
        if (!menu) {
            return FALSE;
        }
    }
    const auto visibility =
        (pmbi->dwFlags & SHCMBF_HIDDEN) ? bt::shell::BarVisibility::KeepHidden : bt::shell::BarVisibility::Follow;
    const HWND bar = bt::shell::createMenuBar(pmbi->hwndParent, menu, visibility);
    if (!bar) {
        if (menu) {
            DestroyMenu(menu);
        }
        return FALSE;
    }
    pmbi->hwndMB = bar;
    // A bar takes its room from the window it serves, which hears of its size
    // again: a dialog making its bar in WM_INITDIALOG lays out its controls then.
    const HWND parent = pmbi->hwndParent;
    if ((GetWindowLong(parent, GWL_STYLE) & WS_CHILD) == 0) {
        RECT client;
        GetClientRect(parent, &client);
        SendMessage(parent, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    return TRUE;
}
