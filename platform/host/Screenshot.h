// Screenshot.h: the device screen written to a PNG file for the user (F12 in
// the window, BREWTICK_SCREENSHOT names the file).
//
// The picture is written beside its place under a name nobody can guess and
// renamed over it, so a reader never sees half a picture. A path that is not a
// regular file (a folder, a symbolic link, a device or a pipe) is refused, not
// replaced: the setting names a picture, and whatever else stands there stays.
#pragma once

#include "platform/host/Framebuffer.h"

#include <filesystem>
#include <string>

namespace bt::host {

// Writes the screen to `path`; false with the reason, in the user's words, in *error.
bool writeScreenshot(const Framebuffer& screen, const std::filesystem::path& path, std::string* error);

}  // namespace bt::host
