// DeviceFolders.cpp: the data-folder rule over the environment.
#include "DeviceFolders.h"

#include <cstdlib>
#include <string>

namespace bt::host {

namespace {

std::optional<std::string> envValue(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string(value);
}

}  // namespace

std::optional<std::filesystem::path> dataFolderFromEnvironment()
{
    if (auto own = envValue("BREWTICK_DATA_HOME")) {
        return std::filesystem::path(*own);
    }
    if (auto xdg = envValue("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "brewtick";
    }
    if (auto home = envValue("HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "brewtick";
    }
    return std::nullopt;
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
