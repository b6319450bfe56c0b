// DotRing.h: the ring of dots that shows a tap-and-hold being recognised,
// drawn straight onto the screen around the stylus and taken away by
// repainting the windows beneath.
#pragma once

#include "platform/shell/ScreenLayout.h"

#include <windows.h>

namespace bt::shell {

class DotRing {
public:
    static constexpr int kDots = 8;

    // anchor: any top-level window; the repaint walks its siblings.
    DotRing(const ScreenLayout& layout, POINT centre, HWND anchor);
    ~DotRing();  // removes what it drew
    DotRing(const DotRing&) = delete;
    DotRing& operator=(const DotRing&) = delete;

    // Draws dots up to count (of kDots), clockwise from the top.
    void showUpTo(int count);
    void remove();

private:
    ScreenLayout m_layout;
    POINT m_centre;
    HWND m_anchor;
    int m_shown = 0;
};

}  // namespace bt::shell
