// Shell.h: the shell as a whole: its own thread with the title bar and the
// empty bar, the work area, where program windows go, and what the title bar
// shows.
//
// The shell installs itself into windowing before main runs (placement hook,
// shell listener, the F1/F2 filter) and starts its thread when the first
// top-level window is created, so neither the program nor a test calls
// anything to get it.
#pragma once

#include "platform/shell/ScreenLayout.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

namespace bt::shell {

// Starts the shell's thread once; returns when its windows exist.
void ensureShellStarted();
bool onShellThread();

// Top-level windows of the program (frames, dialogs, message boxes) fill the
// work area; the shell's own windows, drop-downs and tool windows do not.
bool isProgramTopLevel(HWND hwnd);

// What the title bar shows: the active window, its title, and whether it asks
// for the OK button.
struct Foreground {
    HWND window = nullptr;
    std::u16string title;
    bool okButton = false;
};
Foreground foreground();

// The title bar's slots for notification icons, left to right from its left
// edge (screen pixels), and how many are in use: the title starts after the
// last one, so an icon never covers it. Any thread; the title bar repaints.
RECT titleIconSlot(const ScreenLayout& layout, std::size_t slot);
void setTitleIconsShown(std::size_t count);
std::size_t titleIconsShown();

// Lays out the program's windows and the bars again after a turn of the
// screen; runs on the shell's thread, then calls the layout listeners.
void relayoutScreen();

// Called on the shell's thread after every relayout (currentLayout() is the new
// one), for windows of other layers that sit over the bars, such as bubbles.
using LayoutListener = std::function<void()>;
void addLayoutListener(LayoutListener listener);

}  // namespace bt::shell
