// CopySocket.h: the local socket beside the data folder's lock, over which a
// later launch asks the running copy to bring its window forward, whatever
// the display is (X11, Wayland, none that the later launch can reach).
//
// One request and one answer a connection, each a line. Only the same user
// is answered, and only the same user's copy is believed (SO_PEERCRED on both
// ends); the socket itself is 0600 in the user's data folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

namespace bt::host::sdl {

class CopySocketServer {
public:
    // Answers each request on a thread of its own with answer(request).
    // Empty, with the reason in *why, when the socket cannot be made; a stale
    // socket at path (a copy that crashed) is replaced, since the caller holds the lock.
    static std::unique_ptr<CopySocketServer> listen(const std::filesystem::path& path,
                                                    std::function<std::string(const std::string& request)> answer,
                                                    std::string* why);
    ~CopySocketServer();  // stops answering and removes the socket
    CopySocketServer(const CopySocketServer&) = delete;
    CopySocketServer& operator=(const CopySocketServer&) = delete;

private:
    CopySocketServer(std::filesystem::path path, int fd, std::function<std::string(const std::string&)> answer);
    void serve();
    void answerOne(int connection);

    std::filesystem::path m_path;
    int m_fd;
    std::function<std::string(const std::string&)> m_answer;
    std::thread m_thread;
};

// Sends request to the copy serving path and returns its answer; empty, with
// the reason in *why, when none came. Waits up to `wait` for a copy that has
// not opened its socket yet, and as long again for the answer.
std::optional<std::string> askCopy(const std::filesystem::path& path, const std::string& request,
                                   std::chrono::milliseconds wait, std::string* why);

// The longest request or answer line.
constexpr std::size_t kCopyLineLimit = 512;

}  // namespace bt::host::sdl
