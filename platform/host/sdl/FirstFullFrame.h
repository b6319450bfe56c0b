// FirstFullFrame.h: whether the rectangles presented since start have covered
// the whole screen: the moment the window first shows a whole frame. Work
// that start-up puts off (the input method's compose table) waits for it, so
// that the user sees the window no later for it.
#pragma once

#include "platform/host/Framebuffer.h"

#include <vector>

namespace bt::host::sdl {

class FirstFullFrame {
public:
    // Adds a presented rectangle; true exactly once: when the rectangles so
    // far first cover a width x height screen. Callers serialise.
    bool presented(const PixelRect& rect, int width, int height);

private:
    bool covers(int width, int height) const;

    std::vector<PixelRect> m_rects;
    bool m_shown = false;
};

}  // namespace bt::host::sdl
