// ScreenLayout.cpp: the bars' and work area's rectangles from the device profile.
#include "platform/shell/ScreenLayout.h"

#include "platform/host/Device.h"

namespace bt::shell {

namespace {
// Derives the screen, bar and work area rectangles from one copy of the device profile, so all of
// them agree.
constexpr int kBarHeight = 26;
}

ScreenLayout currentLayout()
{
    const host::Profile profile = host::Device::instance().profile();
    ScreenLayout layout;
    // Must come before scaleY, which would otherwise use the default 96; at 192 dpi the bar is 52
    // high.
    layout.dpi = profile.dpi;
    const int width = profile.currentWidth();
    const int height = profile.currentHeight();
    const int bar = layout.scaleY(kBarHeight);
    layout.screen = RECT{0, 0, width, height};
    layout.titleBar = RECT{0, 0, width, bar};
    layout.menuBar = RECT{0, height - bar, width, height};
    layout.workArea = RECT{0, bar, width, height - bar};
    return layout;
}

}  // namespace bt::shell
