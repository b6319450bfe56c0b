// WindowScale.cpp: the work area and the output's scale as SDL reports them.
#include "platform/host/sdl/WindowScale.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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

}  // namespace

int fittingScale(int width, int height)
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || width <= 0 || height <= 0) {
        return 1;
    }
    return std::max(1, std::min((usable.w - kFrameWidth) / width, (usable.h - kFrameHeight) / height));
}

WindowStart chooseWindowStart(const Profile& asked, bool screenChosen)
{
    WindowStart start{asked, {}};
    start.scale.bufferScale = desktopBufferScale();
    const int multiple =
        asked.windowScale > 0 ? asked.windowScale : fittingScale(asked.currentWidth(), asked.currentHeight());
    if (screenChosen) {
        start.scale.pixelScale = multiple * start.scale.bufferScale;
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
