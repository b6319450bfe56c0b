// ScreenLayout.h: where the shell's bars and the work area lie on the screen,
// from the device's current size and density.
//
// The title bar runs along the top, the menu bar along the bottom, both
// ScaleY(26) high; program windows fill the work area between them.
#pragma once

#include <windef.h>

namespace bt::shell {

struct ScreenLayout {
    int dpi = 96;
    RECT screen{};
    RECT titleBar{};
    RECT menuBar{};
    RECT workArea{};

    // Logical (96-dpi) pixels to device pixels, rounding as the program does.
    int scaleX(int v) const { return (v * dpi + 48) / 96; }
    int scaleY(int v) const { return (v * dpi + 48) / 96; }
};

// The layout for the device as it is now (orientation included).
ScreenLayout currentLayout();

}  // namespace bt::shell
