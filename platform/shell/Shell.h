// Shell.h: the shell as a whole: its own thread with the title bar and the
// empty bar, the work area, where program windows go, and what the title bar
// shows.
//
// The shell installs itself into windowing before main runs (placement hook,
// shell listener, the F1/F2 filter) and starts its thread when the first
// top-level window is created, so neither the program nor a test calls
// anything to get it.
#pragma once

#include <windows.h>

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

// Lays out the program's windows and the bars again after a turn of the
// screen; runs on the shell's thread, then calls the layout listeners.
void relayoutScreen();

// Called on the shell's thread after every relayout (currentLayout() is the new
// one), for windows of other layers that sit over the bars, such as bubbles.
using LayoutListener = std::function<void()>;
void addLayoutListener(LayoutListener listener);

}  // namespace bt::shell
