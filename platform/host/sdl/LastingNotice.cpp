// LastingNotice.cpp: one line, "<service> <id>", in $XDG_RUNTIME_DIR/brewtick-notice,
// replaced through a temporary file so a reader never sees half of it.
#include "platform/host/sdl/LastingNotice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace bt::host::sdl {

namespace {

// Keeps one notification's service and id in a small file between runs. Writing and reading both
// start from recordPath and apply the same name check, so without a usable folder one does nothing
// and the other returns empty. A relative or empty folder value counts as none.
std::optional<std::filesystem::path> recordPath()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder == nullptr || *folder != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(folder) / "brewtick-notice";
}

// A unique bus name: ':' then dot-separated digits and letters, as the bus daemon makes them.
bool isUniqueName(const std::string& name)
{
    // A colon alone is too short, and 255 is the bus's limit for a name.
    if (name.size() < 2 || name.size() > 255 || name[0] != ':') {
        return false;
    }
    for (const char c : name.substr(1)) {
        const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                             c == '.' || c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<LastingNotice> readLastingNotice()
{
    const auto path = recordPath();
    if (!path) {
        return std::nullopt;
    }
    std::ifstream file(*path);
    std::string line;
    // A missing file ends here too, as its first read fails.
    if (!std::getline(file, line)) {
        return std::nullopt;
    }
    std::istringstream fields(line);
    LastingNotice notice;
    uint64_t id = 0;
    std::string rest;
    // The id is read into 64 bits so that 4294967296 is seen as too large and refused. A third
    // field, as in ":1.42 7 x", also spoils the record.
    if (!(fields >> notice.service >> id) || (fields >> rest) || !isUniqueName(notice.service) || id == 0 ||
        id > UINT32_MAX) {
        return std::nullopt;
    }
    notice.id = static_cast<uint32_t>(id);
    return notice;
}

void rememberLastingNotice(const LastingNotice& notice)
{
    const auto path = recordPath();
    if (!path || !isUniqueName(notice.service)) {
        return;
    }
    // Beside the record, hence on the same file system, where rename replaces the old file in one
    // step.
    const std::filesystem::path temporary = path->string() + ".new";
    {
        std::ofstream file(temporary, std::ios::trunc);
        file << notice.service << ' ' << notice.id << '\n';
        // If the write fails, the earlier record stays in place.
        if (!file.flush()) {
            return;
        }
    }
    std::error_code ignored;
    std::filesystem::rename(temporary, *path, ignored);
    if (ignored) {
        std::filesystem::remove(temporary, ignored);
    }
}

}  // namespace bt::host::sdl
