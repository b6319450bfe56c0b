// TitleBar.h: the shell thread's two windows: the title bar along the top of
// the screen (notification icons, the foreground window's title after them,
// the OK button it asks for, the clock) and the empty soft-key bar shown where
// no program bar is.
#pragma once

#include <windows.h>

namespace bt::shell {

// Both are created on the shell thread, shown, and live as long as the process.
HWND createTitleBar();
HWND createBarBackdrop();

}  // namespace bt::shell
