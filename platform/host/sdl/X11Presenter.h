// X11Presenter.h: shows framebuffer rectangles in the device window straight
// from the thread that drew them, over an X connection of its own.
//
// A present is a copy into shared memory and two small requests (MIT-SHM's
// put into a pixmap, RENDER's scaled copy into the window), with no reply and
// no event asked for: neither the caller nor the SDL thread nor
// the X server wakes again for it. SDL's own connection is left to its thread
// (xcb would read that thread's events off its socket). Used when the window
// is on X11 and the server shares memory with this process and has RENDER
// (the usual local desktop); otherwise the SDL thread presents through SDL's window surface.
#pragma once

#include "platform/host/sdl/WindowPresenter.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct xcb_connection_t;

namespace bt::host::sdl {

class X11Presenter final : public WindowPresenter {
public:
    // For the X window xWindow showing a screen of maxWidth x maxHeight pixels
    // (or maxHeight x maxWidth, turned) at scale. Empty, with the reason in *why,
    // when this display or window cannot be drawn this way.
    static std::unique_ptr<X11Presenter> open(uint32_t xWindow, int scale, int maxWidth, int maxHeight,
                                              std::string* why);
    ~X11Presenter() override;
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    void show(const Framebuffer& screen, const PixelRect& rect, Refresh refresh) override;

private:
    struct Setup;
    X11Presenter(xcb_connection_t* connection, const Setup& setup);
    enum class Copy { Changed, All };
    // Caller holds both locks. Writes rect into the image (only the pixels
    // that differ, for Copy::Changed); returns the bounds of what it wrote.
    PixelRect copy(const Framebuffer& screen, const PixelRect& rect, Copy mode);
    // Caller holds m_mutex. A pixmap (and its picture) of the screen's size.
    void layOut(int width, int height);
    // Caller holds m_mutex. A shared image of at least `pixels` (a larger
    // window); false, keeping the old one, when none can be made.
    bool grow(std::size_t pixels);
    void dropPixmap();

    std::mutex m_mutex;  // one present at a time: the shared image and the connection
    xcb_connection_t* m_connection;
    uint32_t m_window;
    uint32_t m_windowPicture;
    uint32_t m_imageFormat;
    uint32_t m_segment;
    int m_scale;
    std::size_t m_capacity;  // device pixels, in any shape
    uint32_t* m_pixels;      // laid out as the screen: its width is the stride
    std::size_t m_bytes;
    uint32_t m_gc = 0;
    uint32_t m_pixmap = 0;  // the server's copy of the image, which RENDER scales
    uint32_t m_pixmapPicture = 0;
    // The image is laid out for this size, and holds a whole screen in it
    // (until then every pixel is written, equal or not).
    int m_layoutWidth = 0;
    int m_layoutHeight = 0;
    bool m_complete = false;
    bool m_toldTooLarge = false;
};

}  // namespace bt::host::sdl
