// DataFolder.h: where the device keeps its persistent files (the registry store).
//
// The folder is, in order of preference:
//   $BREWTICK_DATA_HOME            when set and not empty (every test sets its own)
//   $XDG_DATA_HOME/brewtick        when set to an absolute path
//   $HOME/.local/share/brewtick    otherwise
// It is created, with any missing parents, when it does not exist.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bt::registry {

// The device data folder, created when missing; nullopt when no location can be
// derived from the environment or the folder cannot be created, and then, when
// asked, the folder it would have been (empty when none) and why not.
std::optional<std::filesystem::path> deviceDataFolder(std::filesystem::path* wanted = nullptr,
                                                      std::string* why = nullptr);

} // namespace bt::registry
