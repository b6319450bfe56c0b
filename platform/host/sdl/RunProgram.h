// RunProgram.h: the entry of a program on the desktop window.
//
// Its settings are the device's (Settings.h). Keys the window keeps for itself:
// F9 turns the device between portrait and landscape; F12 takes a screenshot.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace bt::host::sdl {

// The picture the desktop shows for the window (its title bar, the task bar):
// straight-alpha 0xAARRGGBB, top-down rows; none when empty.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

// One copy runs per data folder (SingleCopy.h): a second launch on the same
// folder brings the running copy's window to the front and returns 0 (1 when
// that window cannot be reached) without running the program.
// Otherwise opens the window, installs the SDL host as the device's host, runs
// programThreadMain on a second thread (the program's user-interface thread)
// while the calling thread (the process's main thread) runs the desktop's
// event loop, and returns once the program has returned; the window goes
// with it. However the desktop ends the program (the window manager's close,
// SIGTERM, SIGINT, SIGHUP, SIGQUIT, the display going away) it is only asked,
// through Host::requestClose, and the program decides when to end. Returns:
//   the program's result   it ended by itself or on the window's close
//   1                      no display (it says how to get one) or no window;
//                          the program did not run (2 is the entry's: a bad argument)
//   3                      the display's connection broke (the X server ended)
//   4                      another program destroyed the window
//   128 + N                signal N ended it
// A display's loss is told before a signal that came with it.
int runProgram(std::function<int()> programThreadMain, const WindowIcon& icon = {});

}  // namespace bt::host::sdl
