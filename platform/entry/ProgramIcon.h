// ProgramIcon.h: the program's icon for the desktop window, as the handheld's
// shell shows a program: the first icon group of its module (the program's
// icon, 128), at its largest image; the window manager scales it down.
#pragma once

#include "platform/host/sdl/RunProgram.h"

namespace bt::entry {

// Empty (no pixels) when the module has no icon group or the image is malformed.
host::sdl::WindowIcon programIcon();

}  // namespace bt::entry
