// WindowFirstFrame.cpp: the brewtick executable, ended the moment its window
// first shows a whole screen the program drew.
//
// Linked with --wrap for both ways pixels reach the window (xcb_shm_put_image
// from the direct presenter, SDL_UpdateWindowSurfaceRects from the SDL
// thread), so every update passes here first and its rectangle of the screen
// is recorded as sent. Once the program has drawn anything (the window's blank
// first fill does not count) and everything sent equals the screen, the window
// shows the program's screen; the X server is waited for before the process
// ends.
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

constexpr uint32_t kNotSent = 0xFF000000;  // never a screen pixel (0x00RRGGBB)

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

// Records window rectangle (x, y, w, h) as sent; true once the window shows
// a screen the program drew.
bool sent(int x, int y, int w, int h, int scale)
{
    static std::mutex mutex;
    static std::vector<uint32_t> window;  // what the window was sent, in screen pixels
    std::lock_guard sentLock(mutex);
    bt::host::Framebuffer& screen = bt::host::Device::instance().screen();
    std::lock_guard lock(screen.mutex());
    const int width = screen.width();
    const int height = screen.height();
    window.resize(static_cast<size_t>(width) * height, kNotSent);
    for (int sy = std::max(y / scale, 0); sy < std::min((y + h) / scale, height); ++sy) {
        const uint32_t* row = screen.row(sy);
        for (int sx = std::max(x / scale, 0); sx < std::min((x + w) / scale, width); ++sx) {
            window[static_cast<size_t>(sy) * width + sx] = row[sx];
        }
    }
    for (int sy = 0; sy < height; ++sy) {
        if (!std::equal(screen.row(sy), screen.row(sy) + width, window.begin() + static_cast<ptrdiff_t>(sy) * width)) {
            return false;
        }
    }
    return programHasDrawn(screen);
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
        done = sent(rects[i].x, rects[i].y, rects[i].w, rects[i].h, scaleOf(windowWidth)) || done;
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
    if (sent(dstX, dstY, srcWidth, srcHeight, scaleOf(totalWidth))) {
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
