// CopySocket.cpp: a Unix stream socket, its peer's user checked at each end.
#include "platform/host/sdl/CopySocket.h"

#include "platform/host/sdl/DesktopThread.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bt::host::sdl {

namespace {

// The name and its terminating null must both fit in sun_path, 108 bytes on Linux: a path of 107
// characters passes, one of 108 gives nullopt rather than a shortened name that would lead to
// another file.
std::optional<sockaddr_un> addressOf(const std::filesystem::path& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    if (name.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return address;
}

// The kernel supplies the credentials, not the peer's own data. On the connecting side they are
// those of the process that called listen. *peer is written only once they have been read.
bool sameUser(int fd, uid_t* peer)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) {
        return false;
    }
    *peer = credentials.uid;
    return credentials.uid == geteuid();
}

void setTimeout(int fd, std::chrono::milliseconds timeout)
{
    // 1500 ms becomes 1 s and 500,000 µs, since tv_usec has to stay below a million.
    const timeval value{static_cast<time_t>(timeout.count() / 1000),
                        static_cast<suseconds_t>(timeout.count() % 1000 * 1000)};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof value);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value);
}

// One line, without its newline; empty when none came whole in time.
std::optional<std::string> readLine(int fd)
{
    std::string line;
    char c = 0;
    // Reading a byte at a time needs no buffer for what follows the newline. The limit counts the
    // newline too: 511 characters and a newline pass, while a 512th character ends the loop with
    // nullopt.
    while (line.size() < kCopyLineLimit) {
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // 0 is the peer's end of stream and -1 a timeout or other error; either way the part
        // already read is discarded.
        if (got != 1) {
            return std::nullopt;
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
    return std::nullopt;
}

bool writeLine(int fd, const std::string& line)
{
    const std::string text = line + "\n";
    // MSG_NOSIGNAL makes a peer that has hung up an ordinary error instead of a SIGPIPE, which
    // would by default end the process. A send of only part of the line counts as a failure.
    return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

}  // namespace

std::unique_ptr<CopySocketServer> CopySocketServer::listen(const std::filesystem::path& path,
                                                           std::function<std::string(const std::string&)> answer,
                                                           std::string* why)
{
    const auto address = addressOf(path);
    if (!address) {
        *why = "its path is too long for a socket";
        return nullptr;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = std::strerror(errno);
        return nullptr;
    }
    // The mode the socket file is made with: the owner's alone.
    fchmod(fd, 0600);
    // bind fails on a path that already exists, even when nobody listens there any more.
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 || ::listen(fd, 4) != 0) {
        *why = std::strerror(errno);
        // Closed only after errno has been turned into text, as close may change it.
        close(fd);
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<CopySocketServer>(new CopySocketServer(path, fd, std::move(answer)));
}

// m_thread is declared last in the class and so initialised last: serve() starts with the path,
// descriptor and answer function already in place.
CopySocketServer::CopySocketServer(std::filesystem::path path, int fd,
                                   std::function<std::string(const std::string&)> answer)
    : m_path(std::move(path)), m_fd(fd), m_answer(std::move(answer)), m_thread([this] { serve(); })
{
}

CopySocketServer::~CopySocketServer()
{
    // Wakes the accept below, which then fails.
    shutdown(m_fd, SHUT_RDWR);
    // Joined before the close, so that serve() never calls accept on a closed descriptor or on a
    // number that has been reused. A request being answered is finished first.
    m_thread.join();
    close(m_fd);
    unlink(m_path.c_str());
}

void CopySocketServer::serve()
{
    becomeDesktopThread("bt-copy");
    for (;;) {
        const int connection = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) {
            // These concern one interrupted wait or one client that left early, so the loop goes
            // on; other errors, the shutdown's among them, end the thread.
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return;
        }
        answerOne(connection);
        close(connection);
    }
}

void CopySocketServer::answerOne(int connection)
{
    uid_t peer = 0;
    if (!sameUser(connection, &peer)) {
        std::fprintf(stderr, "brewtick: a request from user %u on %s was refused\n", static_cast<unsigned>(peer),
                     m_path.c_str());
        return;
    }
    // A request that does not come whole in a moment is dropped: nothing waits on a stuck client.
    setTimeout(connection, std::chrono::seconds(2));
    // m_answer runs on the server's thread, one connection at a time; later clients wait in the
    // listen queue meanwhile.
    if (const auto request = readLine(connection)) {
        writeLine(connection, m_answer(*request));
    }
}

std::optional<std::string> askCopy(const std::filesystem::path& path, const std::string& request,
                                   std::chrono::milliseconds wait, std::string* why)
{
    const auto address = addressOf(path);
    if (!address) {
        *why = "its socket's path is too long";
        return std::nullopt;
    }
    // A steady clock keeps the wait unaffected by changes to the system time. The deadline is
    // checked after a failed attempt, so even a wait of 0 tries once.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            *why = std::strerror(errno);
            return std::nullopt;
        }
        if (connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
            uid_t peer = 0;
            // Checked before the request is written, so another user's process receives nothing.
            if (!sameUser(fd, &peer)) {
                *why = "its socket belongs to user " + std::to_string(peer);
                close(fd);
                return std::nullopt;
            }
            setTimeout(fd, wait);
            std::optional<std::string> answer;
            if (writeLine(fd, request)) {
                answer = readLine(fd);
            }
            close(fd);
            if (!answer) {
                *why = "it did not answer";
            }
            return answer;
        }
        // Kept before close, which may overwrite errno.
        const int error = errno;
        close(fd);
        // A copy that has just started may not be listening yet.
        if ((error != ENOENT && error != ECONNREFUSED) || std::chrono::steady_clock::now() >= deadline) {
            *why = std::strerror(error);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

}  // namespace bt::host::sdl
