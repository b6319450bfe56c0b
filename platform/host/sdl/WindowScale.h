// WindowScale.h: how large the device window is made, and how the device's
// pixels fill it.
//
// A window is measured in the desktop's units (X11 pixels, a Wayland output's
// logical pixels); its buffer has bufferScale pixels per unit (a Wayland
// output's scale, 1 on X11), and each device pixel covers pixelScale of them.
// With no screen asked for, the device takes the window's own resolution: the
// window is the largest whole multiple of the profile's screen that fits the
// desktop, and the device's screen and density are that multiple times the
// output's scale, one device pixel per buffer pixel. An explicit screen,
// density or scale keeps its meaning: the device as asked, its pixels blown
// up; a scale too large for the work area is lowered to the largest that
// fits, and a screen too large even at scale 1 is cut to fit.
#pragma once

#include "platform/host/Device.h"

namespace bt::host::sdl {

struct WindowScale {
    int pixelScale = 1;   // buffer pixels per device pixel
    int bufferScale = 1;  // buffer pixels per desktop unit

    // Desktop units of `devicePixels` (rounded down) and back (rounded down).
    int toDesktop(int devicePixels) const { return devicePixels * pixelScale / bufferScale; }
    int toDevice(int desktopUnits) const { return desktopUnits * bufferScale / pixelScale; }
};

struct WindowStart {
    Profile profile;  // the device to install
    WindowScale scale;
};

// SDL's video must be up. screenChosen: Settings::screenChosen().
WindowStart chooseWindowStart(const Profile& asked, bool screenChosen);

// The largest whole factor at which a width x height screen, in desktop units,
// fits the desktop's work area with a window frame around it; at least 1.
int fittingScale(int width, int height);

}  // namespace bt::host::sdl
