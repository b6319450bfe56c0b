// SingleCopy.cpp: the data folder's lock file, and the requests and answers
// between a later launch and the running copy.
#include "platform/host/sdl/SingleCopy.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bt::host::sdl {

namespace {

constexpr const char* kLockName = "brewtick.lock";
constexpr const char* kSocketName = "brewtick.socket";
// A holder that has just started may not have opened its window yet.
constexpr std::chrono::seconds kHolderWait{5};

constexpr const char* kRequest = "forward ";
constexpr const char* kInFront = "in-front";
constexpr const char* kAttention = "asks-for-attention";
constexpr const char* kNoWindow = "no-window";

// A token is the launcher's opaque text; anything but printable ASCII would
// not be one, and could not be passed on.
std::string cleanToken(const std::string& token)
{
    if (token.size() > kCopyLineLimit / 2) {
        return {};
    }
    for (const char c : token) {
        if (c <= ' ' || c > '~') {
            return {};
        }
    }
    return token;
}

}  // namespace

std::string launchActivationToken()
{
    for (const char* name : {"XDG_ACTIVATION_TOKEN", "DESKTOP_STARTUP_ID"}) {
        if (const char* value = std::getenv(name); value != nullptr && *value != 0) {
            return cleanToken(value);
        }
    }
    return {};
}

SingleCopy::SingleCopy(const std::filesystem::path& folder) : m_folder(folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path lock = folder / kLockName;
    // Never through a link: the lock file is written, and a link could aim that elsewhere.
    m_fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0 || flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (m_fd >= 0 && errno == EWOULDBLOCK) {
            m_claim = Claim::HeldByAnother;
            return;
        }
        std::fprintf(stderr, "brewtick: cannot lock the data folder (%s: %s); a second copy on it would not be noticed\n",
                     lock.c_str(), std::strerror(errno));
        return;
    }
    m_claim = Claim::Ours;
    // What earlier versions wrote there (their X window) is no longer read.
    [[maybe_unused]] const int cleared = ftruncate(m_fd, 0);
}

SingleCopy::~SingleCopy()
{
    m_server.reset();  // while the lock is still held: nobody else serves the socket
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void SingleCopy::serve(std::function<Forward(const std::string& token)> bringForward)
{
    if (m_claim != Claim::Ours) {
        return;
    }
    const auto answer = [bringForward = std::move(bringForward)](const std::string& request) -> std::string {
        const std::string prefix = kRequest;
        if (request.rfind(prefix, 0) != 0) {
            return kNoWindow;
        }
        const std::string token = request.size() > prefix.size() ? cleanToken(request.substr(prefix.size())) : "";
        switch (bringForward(token)) {
        case Forward::InFront:
            return kInFront;
        case Forward::AsksForAttention:
            return kAttention;
        case Forward::NoWindow:
            break;
        }
        return kNoWindow;
    };
    std::string why;
    m_server = CopySocketServer::listen(m_folder / kSocketName, answer, &why);
    if (!m_server) {
        std::fprintf(stderr, "brewtick: a second launch on %s cannot reach this one (%s: %s)\n", m_folder.c_str(),
                     (m_folder / kSocketName).c_str(), why.c_str());
    }
}

int SingleCopy::bringHolderToFront(const std::string& token) const
{
    const char* folder = m_folder.c_str();
    std::string why;
    const auto answer = askCopy(m_folder / kSocketName, kRequest + cleanToken(token), kHolderWait, &why);
    if (!answer) {
        std::fprintf(stderr, "brewtick: already running on %s, but it cannot be reached (%s)\n", folder, why.c_str());
        return 1;
    }
    if (*answer == kInFront) {
        std::fprintf(stderr, "brewtick: already running on %s; its window is now in front\n", folder);
        return 0;
    }
    if (*answer == kAttention) {
        std::fprintf(stderr,
                     "brewtick: already running on %s; the desktop kept its window behind, and it now asks for "
                     "attention\n",
                     folder);
        return 0;
    }
    std::fprintf(stderr, "brewtick: already running on %s, but it has no window to bring forward\n", folder);
    return 1;
}

}  // namespace bt::host::sdl
