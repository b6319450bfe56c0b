// MenuBar.h: the soft-key bar of one program window.
//
// A bar is a top-level window of the shell owned by its parent window (so it
// goes with it), created on the parent's thread and shown at the bottom of
// the screen while its parent is the active window. Its keys come from the
// top-level items of a menu, which the bar owns.
#pragma once

#include <windows.h>

#include <vector>

namespace bt::shell {

enum class BarVisibility { Follow, KeepHidden };

// Creates the bar of parent from menu (NULL: an empty bar), replacing a bar it
// had; the bar takes over the menu. NULL when the window cannot be made.
HWND createMenuBar(HWND parent, HMENU menu, BarVisibility visibility);

// The bar of the active window, or NULL.
HWND activeMenuBar();
// Every bar re-reads the layout and whether its parent is active (posted).
void syncMenuBars();

}  // namespace bt::shell
