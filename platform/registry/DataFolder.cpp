// DataFolder.cpp: the registry store's folder: the device data folder, created when missing.
#include "platform/registry/DataFolder.h"

#include "platform/host/DeviceFolders.h"

#include <system_error>

namespace bt::registry {

std::optional<std::filesystem::path> deviceDataFolder(std::filesystem::path* wanted, std::string* why)
{
    const auto say = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
    };
    // One rule for the whole device, the host's.
    auto folder = host::dataFolderFromEnvironment();
    if (!folder) {
        say("there is no data folder: none of BREWTICK_DATA_HOME, XDG_DATA_HOME and HOME is set");
        return std::nullopt;
    }
    if (wanted != nullptr) {
        *wanted = *folder;
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error) {
        say("its folder cannot be made (" + error.message() + ")");
        return std::nullopt;
    }
    if (!std::filesystem::is_directory(*folder, error)) {
        say("its folder is not a folder");
        return std::nullopt;
    }
    return folder;
}

} // namespace bt::registry
