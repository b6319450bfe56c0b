// WindowFirstFrame.cpp: the brewtick executable, ended the moment its window has
// first shown a whole screen the program drew.
//
// Linked with --wrap for both ways a screen reaches the window
// (xcb_shm_put_image from the direct presenter, SDL_UpdateWindowSurfaceRects
// from the SDL thread), so every update passes here first. Updates before the
// program drew anything (the window's blank first fill) do not count towards
// the screen. The last one is waited for until the X server has handled it.
#include "platform/host/Device.h"
#include "platform/host/sdl/RunProgram.h"

#include <SDL.h>
#include <afxwin.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

extern "C" int __real_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count);
extern "C" xcb_void_cookie_t __real_xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable,
                                                      xcb_gcontext_t gc, uint16_t totalWidth, uint16_t totalHeight,
                                                      uint16_t srcX, uint16_t srcY, uint16_t srcWidth,
                                                      uint16_t srcHeight, int16_t dstX, int16_t dstY, uint8_t depth,
                                                      uint8_t format, uint8_t sendEvent, xcb_shm_seg_t shmseg,
                                                      uint32_t offset);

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

// Marks window rectangle (x, y, w, h) shown; true once the whole screen has been.
bool shown(int x, int y, int w, int h, int scale)
{
    static std::mutex mutex;
    static std::vector<bool> covered;
    static long uncovered = -1;
    std::lock_guard coverLock(mutex);
    bt::host::Framebuffer& screen = bt::host::Device::instance().screen();
    std::lock_guard lock(screen.mutex());
    const int width = screen.width();
    const int height = screen.height();
    if (uncovered < 0) {
        if (!programHasDrawn(screen)) {
            return false;
        }
        covered.assign(static_cast<size_t>(width) * height, false);
        uncovered = static_cast<long>(width) * height;
    }
    for (int dy = std::max(y / scale, 0); dy < std::min((y + h) / scale, height); ++dy) {
        for (int dx = std::max(x / scale, 0); dx < std::min((x + w) / scale, width); ++dx) {
            const size_t cell = static_cast<size_t>(dy) * width + dx;
            if (!covered[cell]) {
                covered[cell] = true;
                --uncovered;
            }
        }
    }
    return uncovered == 0;
}

int scaleOf(int windowWidth)
{
    return std::max(1, windowWidth / std::max(bt::host::Device::instance().screen().width(), 1));
}

}  // namespace

extern "C" int __wrap_SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count)
{
    // SDL waits for the server before it returns.
    const int result = __real_SDL_UpdateWindowSurfaceRects(window, rects, count);
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    bool done = false;
    for (int i = 0; i < count; ++i) {
        done = shown(rects[i].x, rects[i].y, rects[i].w, rects[i].h, scaleOf(windowWidth)) || done;
    }
    if (done) {
        std::_Exit(0);
    }
    return result;
}

extern "C" xcb_void_cookie_t __wrap_xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable,
                                                      xcb_gcontext_t gc, uint16_t totalWidth, uint16_t totalHeight,
                                                      uint16_t srcX, uint16_t srcY, uint16_t srcWidth,
                                                      uint16_t srcHeight, int16_t dstX, int16_t dstY, uint8_t depth,
                                                      uint8_t format, uint8_t sendEvent, xcb_shm_seg_t shmseg,
                                                      uint32_t offset)
{
    const xcb_void_cookie_t cookie =
        __real_xcb_shm_put_image(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX,
                                 dstY, depth, format, sendEvent, shmseg, offset);
    if (shown(dstX, dstY, srcWidth, srcHeight, scaleOf(totalWidth))) {
        // Answered once the server has drawn every request before it.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        std::_Exit(0);
    }
    return cookie;
}

int main()
{
    return bt::host::sdl::runProgram([] { return AfxWinMain(); });
}
