// DialogState.h: what the dialog manager keeps for each dialog window, after
// the DWL_ slots in the window's extra bytes.
#pragma once

#include <windows.h>

namespace bt::ctl {

struct DialogState {
    HFONT font = nullptr;  // the dialog's font (WM_GETFONT)
    HFONT ownedFont = nullptr;  // made from the template, deleted with the dialog
    int cxChar = 4, cyChar = 8;  // base units of the font
    int defId = IDOK;
    INT_PTR result = 0;
    bool ended = false;
    HWND lastFocus = nullptr;
};

inline constexpr int kDialogStateOffset = DLGWINDOWEXTRA;

// nullptr for a window that is not a dialog of this manager.
DialogState* dialogState(HWND hwnd);

// Pumps every message (sent ones from other threads too) through the dialog's
// navigation until done() holds or the window goes. WM_QUIT is posted again for
// the outer loop. Returns false when the loop ended for a quit.
template <class Done>
bool runModalLoop(HWND dialog, Done done)
{
    while (!done() && IsWindow(dialog)) {
        MSG msg;
        const BOOL got = GetMessage(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        if (got < 0 || IsDialogMessage(dialog, &msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return true;
}

}  // namespace bt::ctl
