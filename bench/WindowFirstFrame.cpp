// WindowFirstFrame.cpp: the brewtick executable, ended the moment its window has
// first shown a whole screen the program drew.
//
// Linked with --wrap=SDL_UpdateWindowSurfaceRects, so every update of the
// desktop window passes here first. Updates before the program drew anything
// (the window's blank first fill) do not count towards the screen.
#include "platform/host/Device.h"
#include "platform/host/sdl/RunProgram.h"

#include <SDL.h>
#include <afxwin.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

extern "C" int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count);

namespace {

bool programHasDrawn(const bt::host::Framebuffer& screen)
{
    for (int y = 0; y < screen.height(); ++y) {
        const uint32_t* row = screen.row(y);
        if (std::any_of(row, row + screen.width(), [](uint32_t p) { return p != 0xFFFFFF; })) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count)
{
    static std::vector<bool> covered;
    static long uncovered = -1;
    const int result = __real_SDL_UpdateWindowSurfaceRects(window, rects, count);
    bt::host::Framebuffer& screen = bt::host::Device::instance().screen();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    std::lock_guard lock(screen.mutex());
    const int width = screen.width();
    const int height = screen.height();
    const int scale = std::max(1, windowWidth / std::max(width, 1));
    if (uncovered < 0) {
        if (!programHasDrawn(screen)) {
            return result;
        }
        covered.assign(static_cast<size_t>(width) * height, false);
        uncovered = static_cast<long>(width) * height;
    }
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        for (int y = std::max(r.y / scale, 0); y < std::min((r.y + r.h) / scale, height); ++y) {
            for (int x = std::max(r.x / scale, 0); x < std::min((r.x + r.w) / scale, width); ++x) {
                const size_t cell = static_cast<size_t>(y) * width + x;
                if (!covered[cell]) {
                    covered[cell] = true;
                    --uncovered;
                }
            }
        }
    }
    if (uncovered == 0) {
        std::_Exit(0);
    }
    return result;
}

int main()
{
    return bt::host::sdl::runProgram([] { return AfxWinMain(); });
}
