// WindowSurface.h: how windowing gets device contexts for windows.
//
// A window DC draws into the device framebuffer. Its logical (0, 0) is the
// window's client origin in screen pixels, and it is clipped to `visible`
// (screen pixels): the part of the window not covered by siblings, children
// (when clipped) or windows above. Drawing marks what it touched as changed;
// releasing the DC presents the changed bounds through the device's host.
#pragma once

#include "platform/graphics/Region.h"

#include <windef.h>

namespace bt::gfx {

HDC createWindowDC(const Region& visible, int originX, int originY);
// GetDC(NULL): the whole screen, origin at its top left.
HDC createScreenDC();
// Replaces the clip of a live window DC (the window moved while it was held).
void setWindowDCClip(HDC dc, const Region& visible, int originX, int originY);
// Returns 1 on success, 0 for a DC not made by createWindowDC or createScreenDC.
int releaseWindowDC(HDC dc);

}  // namespace bt::gfx
