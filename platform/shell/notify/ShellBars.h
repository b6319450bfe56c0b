// ShellBars.h: the two windows the bubbles put over the shell's bars: the
// soft-key strip over the menu bar while a bubble with soft keys shows, and
// one icon per notification in the title bar's icon slots, left of its title
// (the title bar makes room for as many as are shown).
//
// FIXME: these stand in for hooks of the shell's own bars (an icon drawn by
// the title bar, a soft-key override of the menu bar); they sit above those
// bars as topmost windows of the notification thread.
#pragma once

#include "platform/shell/ScreenLayout.h"

#include <api/user.h>

#include <cstddef>
#include <cstdint>

namespace bt::shell::notify {

RECT stripKeyRect(const ScreenLayout& bars, std::size_t index);  // screen pixels, left (0) or right (1)
RECT iconRect(const ScreenLayout& bars, std::size_t slot);      // screen pixels, slot 0 leftmost

// Notification thread. The strip asks NotifyShell for the keys it shows.
HWND createSoftKeyStrip();
// One icon window per notification; its user data is the bubble's serial.
HWND createTitleIcon(uint64_t serial);

}  // namespace bt::shell::notify
