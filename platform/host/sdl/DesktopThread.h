// DesktopThread.h: the start of every thread the SDL host makes for itself.
//
// The program's threads run on the device's one processor, and a thread
// inherits that from whichever thread started it; the host's sound, bus,
// keep-awake and signal threads are often started from a program thread but
// belong to the desktop, so each takes back the processors and scheduling of
// the process's main thread (the host's event loop) before anything else.
#pragma once

namespace bt::host::sdl {

// Names the calling thread (at most 15 characters) and gives it the main thread's CPUs and
// ordinary scheduling.
void becomeDesktopThread(const char* name);

}  // namespace bt::host::sdl
