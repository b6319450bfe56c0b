// Screenshot.cpp: the path's kind checked, a private file beside it, a rename.
#include "platform/host/Screenshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bt::host {

namespace {

// Why a path that exists cannot take the picture; empty when it can.
std::string refusal(const struct stat& status)
{
    if (S_ISLNK(status.st_mode)) {
        return "it is a symbolic link";
    }
    if (S_ISDIR(status.st_mode)) {
        return "it is a folder";
    }
    if (!S_ISREG(status.st_mode)) {
        return "it is a device or another special file";
    }
    return {};
}

}  // namespace

bool writeScreenshot(const Framebuffer& screen, const std::filesystem::path& path, std::string* error)
{
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0) {
        if (std::string why = refusal(status); !why.empty()) {
            *error = std::move(why);
            return false;
        }
    } else if (errno != ENOENT) {
        *error = std::strerror(errno);
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::string partial = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(partial.data());
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    // mkstemp makes it private; a picture is for anyone the umask allows.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    if (!screen.writePng(partial, error)) {
        std::remove(partial.c_str());
        return false;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        *error = std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace bt::host
