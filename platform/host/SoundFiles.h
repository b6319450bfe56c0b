// SoundFiles.h: where a sound name the program passes leads on this machine.
//
// The device's files live under its storage folder (DeviceFolders.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace bt::host {

// The Linux path a sound name stands for, without looking at the disk: a name
// starting with '/' is a Linux path as it is; any other is a device path, with
// '\' or '/' separators, rooted at storage ("Alarm1.wav" alone means
// "\Windows\Alarm1.wav"). ".." never climbs above storage. nullopt for an
// empty name or one without a file part.
std::optional<std::filesystem::path> soundPathFor(std::u16string_view name, const std::filesystem::path& storage);

// The existing file a device path under storage names, matching each part
// without regard to case when the exact spelling is missing (the device's file
// system ignores case); nullopt when there is none.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& path,
                                                      const std::filesystem::path& storage);

}  // namespace bt::host
