// X11Watch.h: the X connection under the device window: the SDL thread's wait
// on it, and a watch for the two ways the desktop can take the window away:
// the connection breaking (the X server ended: a logout, a crash) and the
// window destroyed by another client.
//
// The SDL thread waits on the connection and on the host's wake descriptor
// itself, so no other thread ever calls into X (SDL wakes its own wait with an
// X request made on the pushing thread, which a broken connection would turn
// into Xlib ending the process there).
//
// Xlib's own answer to either loss is to end the process on the spot, which
// would lose the session's edits. Here each is told once, so the program can
// be asked to close and end in order. A broken connection is fatal to the X
// call under way, so the SDL thread must not go back into SDL: the process is
// ended from inside that call once the program has ended. Errors about the
// window once it is gone are dropped.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

namespace bt::host::sdl {

enum class DisplayLoss { Nothing, Connection, Window };

class X11Watch {
public:
    struct Handlers {
        // The first loss, on the thread that found it; must only post.
        std::function<void(DisplayLoss loss)> lost;
        // The connection broke under an X call of the SDL thread: end the
        // process from here, after the program. Must not return.
        std::function<void()> endOnSdlThread;
    };

    // Watches the window's X display; nothing when SDL drives another kind of
    // display. Call once, on the SDL thread, after the window is open.
    static void install(SDL_Window* window, Handlers handlers);
    // The loss seen so far; any thread.
    static DisplayLoss loss();
    // From now on the window's key presses and focus changes reach the event
    // loop as SDL_SYSWMEVENT, in the order SDL reads them, for X11TextInput. SDL
    // thread, after install.
    static void passKeys();
    // The watched display's name; empty when none is watched.
    static std::string displayName();
    // Blocks until the connection has input or wakeFd is readable (and drains
    // nothing). False at once when no X connection is watched: wait in SDL.
    static bool waitForInput(int wakeFd);
};

}  // namespace bt::host::sdl
