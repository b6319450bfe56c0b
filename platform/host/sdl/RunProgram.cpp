// RunProgram.cpp: SDL start-up, the program thread and the shutdown order.
#include "RunProgram.h"

#include "DeviceWindow.h"
#include "EventLoop.h"
#include "SdlHost.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace bt::host::sdl {

namespace {

// SDL falls back to its offscreen driver when no desktop answers; that shows
// nothing to anyone, so it counts as no display unless asked for by name.
bool onDesktop()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (driver == nullptr) {
        return false;
    }
    const std::string name = driver;
    return (name != "offscreen" && name != "dummy") || (requested != nullptr && name == requested);
}

void reportNoDisplay(const char* reason)
{
    std::fprintf(stderr,
                 "brewtick: no display to open the device window on (%s).\n"
                 "Set DISPLAY to a running X server, or run under a virtual one: xvfb-run -a <command>\n",
                 reason);
}

std::string screenshotPath()
{
    const char* path = std::getenv("BREWTICK_SCREENSHOT");
    return path != nullptr && *path != '\0' ? path : "brewtick-screenshot.png";
}

}  // namespace

int runProgram(std::function<int()> programThreadMain)
{
    // The window surface is updated rectangle by rectangle in shared memory;
    // a GL-backed surface would upload and redraw the whole window instead.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL would keep the desktop awake for as long as the window is open; the
    // host does it only while the device's idle timer is being reset.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // A tap on the device always acts; SDL would drop a press that arrives
    // together with the focus the window manager gives for it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reportNoDisplay(SDL_GetError());
        return 1;
    }
    if (!onDesktop()) {
        reportNoDisplay("no X11 or Wayland desktop found");
        SDL_Quit();
        return 1;
    }
    const Uint32 hostEventType = SDL_RegisterEvents(1);
    Profile profile = Profile::fromEnvironment();
    const int scale = profile.windowScale > 0 ? profile.windowScale
                                              : fittingScale(profile.currentWidth(), profile.currentHeight());
    auto ownedHost = std::make_unique<SdlHost>(hostEventType);
    SdlHost& host = *ownedHost;
    Device::install(std::move(ownedHost), profile);
    Device& device = Device::instance();

    std::string error;
    auto window = DeviceWindow::open(device.screen(), scale, &error);
    if (!window) {
        std::fprintf(stderr, "brewtick: cannot open the device window (%s).\n", error.c_str());
        host.shutDown();
        SDL_Quit();
        return 1;
    }
    int result = 0;
    std::thread program([&] {
        result = programThreadMain();
        host.post(HostEvent::ProgramEnded);
    });
    EventLoop(device, host, *window, hostEventType, screenshotPath()).run();
    program.join();
    host.shutDown();
    window.reset();
    SDL_Quit();
    return result;
}

}  // namespace bt::host::sdl
