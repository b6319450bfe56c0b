// RunProgram.h: the entry of a program on the desktop window.
//
// Settings (besides the profile's, see Profile.cpp):
//   BREWTICK_SCREENSHOT  PNG path that F12 writes the device screen to
//                        (default: brewtick-screenshot.png in the current folder)
// Keys the window keeps for itself: F9 turns the device between portrait and
// landscape; F12 takes a screenshot.
#pragma once

#include <functional>

namespace bt::host::sdl {

// Opens the window, installs the SDL host as the device's host, runs
// programThreadMain on a second thread (the program's user-interface thread)
// while the calling thread (the process's main thread) runs the desktop's
// event loop, and returns programThreadMain's result once it has returned;
// the window goes with it. Closing the window (or SIGINT/SIGTERM) only asks,
// through Host::requestClose; the program decides when to end, and one that
// installed no close handler is ended at once. With no display it
// prints how to get one and returns 1 without running the program.
int runProgram(std::function<int()> programThreadMain);

}  // namespace bt::host::sdl
