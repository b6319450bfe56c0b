// BubbleWindow.h: the bubble itself — a topmost window under the title bar
// with the notification's title in bold over its rendered HTML body. Taps on
// a "cmd:N" link or button go to NotifyShell::choose.
#pragma once

#include "platform/shell/notify/NotifyShell.h"
#include "platform/shell/notify/ShellBars.h"

namespace bt::shell::notify {

// Notification thread. The window's user data is the bubble's serial.
HWND createBubbleWindow(uint64_t serial);
// Lays the bubble out for the screen as it is now and returns where the
// window goes (screen pixels).
RECT layoutBubble(Bubble& bubble, const ScreenLayout& bars);
// Hides the bubble after its display time; -1 (or 0) seconds: never.
void startDurationTimer(const Bubble& bubble);
void stopDurationTimer(const Bubble& bubble);

}  // namespace bt::shell::notify
