// WindowScale.cpp: the work area and the output's scale as SDL reports them.
#include "platform/host/sdl/WindowScale.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace bt::host::sdl {

namespace {

// Room for the window manager's frame, which is not known before the window
// is mapped: a title bar and borders as thick as usual desktops draw them.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 64;

// A Wayland output with a scale: SDL reports the desktop in logical units and
// the output's native mode in pixels. A fractional scale takes the next whole
// one (the compositor scales that buffer down, still sharper than up).
int desktopBufferScale()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    SDL_DisplayMode desktop{};
    SDL_DisplayMode native{};
    if (driver == nullptr || std::string(driver) != "wayland" || SDL_GetDesktopDisplayMode(0, &desktop) != 0 ||
        SDL_GetDisplayMode(0, 0, &native) != 0 || desktop.w <= 0) {
        return 1;
    }
    const double ratio = static_cast<double>(std::max(native.w, native.h)) / std::max(desktop.w, desktop.h);
    return std::clamp(static_cast<int>(std::ceil(ratio - 0.01)), 1, 8);
}

// The room for a window's inside, in desktop units; none when SDL cannot say.
std::optional<SDL_Rect> roomForWindow()
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return std::nullopt;
    }
    return SDL_Rect{usable.x, usable.y, std::max(1, usable.w - kFrameWidth), std::max(1, usable.h - kFrameHeight)};
}

// A screen asked for that does not fit the desktop at its scale gets what
// fits, at its density: the window must stay inside the work area, and the
// device's screen takes the window's size as when the user resizes it.
void fitScreen(Profile* profile, const WindowScale& scale)
{
    const auto room = roomForWindow();
    if (!room) {
        return;
    }
    const int width = std::min(profile->currentWidth(), std::max(1, scale.toDevice(room->w)));
    const int height = std::min(profile->currentHeight(), std::max(1, scale.toDevice(room->h)));
    profile->landscape = width > height;
    profile->screenWidth = std::min(width, height);
    profile->screenHeight = std::max(width, height);
}

}  // namespace

int fittingScale(int width, int height)
{
    const auto room = roomForWindow();
    if (!room || width <= 0 || height <= 0) {
        return 1;
    }
    return std::max(1, std::min(room->w / width, room->h / height));
}

WindowStart chooseWindowStart(const Profile& asked, bool screenChosen)
{
    WindowStart start{asked, {}};
    start.scale.bufferScale = desktopBufferScale();
    const int fitting = fittingScale(asked.currentWidth(), asked.currentHeight());
    int multiple = asked.windowScale > 0 ? asked.windowScale : fitting;
    if (multiple > fitting) {
        // The window must stay inside the work area: a smaller scale keeps the
        // screen whole, where a cut screen would not hold the program's layout.
        std::fprintf(stderr, "brewtick: BREWTICK_SCALE=%d does not fit the desktop's work area; using %d\n", multiple,
                     fitting);
        multiple = fitting;
    }
    if (screenChosen) {
        start.scale.pixelScale = multiple * start.scale.bufferScale;
        fitScreen(&start.profile, start.scale);
        return start;
    }
    const int deviceMultiple = multiple * start.scale.bufferScale;
    start.profile.screenWidth *= deviceMultiple;
    start.profile.screenHeight *= deviceMultiple;
    start.profile.dpi *= deviceMultiple;
    start.scale.pixelScale = 1;
    return start;
}

}  // namespace bt::host::sdl
