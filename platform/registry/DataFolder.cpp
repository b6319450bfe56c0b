// DataFolder.cpp: the one place that decides where the device's files live.
#include "DataFolder.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace bt::registry {

namespace {

std::optional<std::string_view> envValue(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return std::string_view(value);
}

std::optional<std::filesystem::path> chosenFolder()
{
    if (auto own = envValue("BREWTICK_DATA_HOME")) {
        return std::filesystem::path(*own);
    }
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (auto xdg = envValue("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
        return std::filesystem::path(*xdg) / "brewtick";
    }
    if (auto home = envValue("HOME")) {
        return std::filesystem::path(*home) / ".local" / "share" / "brewtick";
    }
    return std::nullopt;
}

} // namespace

std::optional<std::filesystem::path> deviceDataFolder()
{
    auto folder = chosenFolder();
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
