// X11Watch.cpp: Xlib's error handlers, and the window's DestroyNotify seen
// through an SDL event filter.
#include "platform/host/sdl/X11Watch.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

namespace bt::host::sdl {

namespace {

// Written once by install, before any handler can run.
struct Watched {
    Display* display = nullptr;
    // Kept from the start: by the time the loss is reported, SDL may have closed the
    // display and freed the name DisplayString points to.
    std::string displayName;
    Window window = 0;
    std::thread::id sdlThread;
    X11Watch::Handlers handlers;
    XErrorHandler previousErrorHandler = nullptr;
};
Watched g_watched;
std::atomic<DisplayLoss> g_loss{DisplayLoss::Nothing};
// Set on the SDL thread; read by the filter on any thread that pushes events.
std::atomic<bool> g_passKeys{false};

void found(DisplayLoss loss)
{
    DisplayLoss none = DisplayLoss::Nothing;
    if (g_loss.compare_exchange_strong(none, loss)) {
        g_watched.handlers.lost(loss);
    }
}

int onError(Display* display, XErrorEvent* error)
{
    const bool missing = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (missing && (error->resourceid == g_watched.window || g_loss.load() == DisplayLoss::Window)) {
        found(DisplayLoss::Window);
        return 0;
    }
    // Anything else is a fault of ours or SDL's, as before.
    return g_watched.previousErrorHandler != nullptr ? g_watched.previousErrorHandler(display, error) : 0;
}

int onConnectionBroken(Display* display)
{
    (void)display;
    found(DisplayLoss::Connection);
    if (std::this_thread::get_id() == g_watched.sdlThread) {
        g_watched.handlers.endOnSdlThread();
    }
    return 0;  // Xlib then ends the process, as it would have
}

int SDLCALL filterEvent(void* data, SDL_Event* event)
{
    (void)data;
    if (event->type != SDL_SYSWMEVENT) {
        return 1;
    }
    const SDL_SysWMmsg* message = event->syswm.msg;
    if (message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == DestroyNotify &&
        message->msg.x11.event.xdestroywindow.window == g_watched.window) {
        found(DisplayLoss::Window);
    }
    // Nothing more here: the filter runs under SDL's event lock, where an Xlib
    // call could deadlock with another thread pushing an event.
    const int type = message->subsystem == SDL_SYSWM_X11 ? message->msg.x11.event.type : 0;
    if ((type == KeyPress || type == FocusIn || type == FocusOut) && g_passKeys.load(std::memory_order_relaxed)) {
        return message->msg.x11.event.xany.window == g_watched.window ? 1 : 0;
    }
    return 0;  // seen here; the loop has no use for the desktop's raw events
}

}  // namespace

void X11Watch::install(SDL_Window* window, Handlers handlers)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    g_watched.display = info.info.x11.display;
    g_watched.displayName = DisplayString(g_watched.display);
    g_watched.window = info.info.x11.window;
    g_watched.sdlThread = std::this_thread::get_id();
    g_watched.handlers = std::move(handlers);
    g_watched.previousErrorHandler = XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionBroken);
    SDL_SetEventFilter(filterEvent, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void X11Watch::passKeys()
{
    g_passKeys.store(true, std::memory_order_relaxed);
}

DisplayLoss X11Watch::loss()
{
    return g_loss.load();
}

std::string X11Watch::displayName()
{
    return g_watched.displayName;
}

bool X11Watch::waitForInput(int wakeFd)
{
    if (g_watched.display == nullptr) {
        return false;
    }
    // Events Xlib has read already (drawing syncs with the server) would not
    // show on the descriptor. XPending also sends what is buffered.
    if (XPending(g_watched.display) > 0) {
        return true;
    }
    pollfd fds[2] = {{ConnectionNumber(g_watched.display), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace bt::host::sdl
