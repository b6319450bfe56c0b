// DeviceFolders.cpp: the folders from the data-folder setting.
#include "platform/host/DeviceFolders.h"

#include "platform/host/Settings.h"

namespace bt::host {

std::optional<std::filesystem::path> dataFolderFromEnvironment()
{
    return Settings::fromEnvironment().dataFolder();
}

std::optional<std::filesystem::path> deviceStorageFolder()
{
    auto folder = dataFolderFromEnvironment();
    if (!folder) {
        return std::nullopt;
    }
    return *folder / "storage";
}

}  // namespace bt::host
