// DataFolder.cpp: the registry store's folder: the device data folder, created when missing.
#include "DataFolder.h"

#include "platform/host/DeviceFolders.h"

#include <system_error>

namespace bt::registry {

std::optional<std::filesystem::path> deviceDataFolder()
{
    // One rule for the whole device, the host's.
    auto folder = host::dataFolderFromEnvironment();
    if (!folder) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error || !std::filesystem::is_directory(*folder, error)) {
        return std::nullopt;
    }
    return folder;
}

} // namespace bt::registry
