// DeviceFolders.h: where the device keeps its files on this machine.
//
// One rule for the whole device: the registry store lives in the data folder
// and the device's own file system (sound files) under its storage folder.
#pragma once

#include <filesystem>
#include <optional>

namespace bt::host {

// The device data folder from the environment, not created (the rule is
// Settings::dataFolder's); nullopt when none applies.
std::optional<std::filesystem::path> dataFolderFromEnvironment();

// <data folder>/storage: the root of the device's file system.
std::optional<std::filesystem::path> deviceStorageFolder();

}  // namespace bt::host
