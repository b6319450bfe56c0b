// WindowPresenter.h: what shows framebuffer rectangles in the device window
// straight from the thread that drew them (X11Presenter, WaylandPresenter).
#pragma once

#include "platform/host/Framebuffer.h"

namespace bt::host::sdl {

class WindowPresenter {
public:
    virtual ~WindowPresenter() = default;

    // Changed: the window still shows what it was sent; send what differs.
    // All: the window lost rect (uncovered); send all of it.
    enum class Refresh { Changed, All };
    // Shows rect of the screen, clipped to it, in the window. Any thread;
    // takes the screen's lock. After the connection has failed it does nothing.
    virtual void show(const Framebuffer& screen, const PixelRect& rect, Refresh refresh) = 0;
};

}  // namespace bt::host::sdl
