// PopupMenu.h: the modal popup behind the popup soft keys.
#pragma once

#include <windows.h>

namespace bt::shell {

// Which item is highlighted when the popup opens: none for a tap, the first for
// a key (so Enter chooses it).
enum class OpenedBy { Tap, Key };

// Sends WM_INITMENUPOPUP(menu, index, FALSE) to owner (unless TPM_NONOTIFY is
// in flags), then shows the popup at `at` (screen pixels, placed by the TPM_
// alignment flags and kept on the screen) and runs a modal loop on the calling
// thread until an enabled item is chosen (its id is returned) or the popup is
// cancelled (0). Messages for other windows are handled meanwhile.
UINT trackPopup(HMENU menu, UINT flags, POINT at, HWND owner, UINT index, OpenedBy openedBy = OpenedBy::Tap);

// Cancels a popup being tracked on the calling thread; false when there is none.
bool cancelPopupOnThisThread();

}  // namespace bt::shell
