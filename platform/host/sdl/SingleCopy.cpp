// SingleCopy.cpp: the data folder's lock file, and raising the holder's window
// through its X display.
#include "platform/host/sdl/SingleCopy.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <thread>

namespace bt::host::sdl {

namespace {

constexpr const char* kLockName = "brewtick.lock";
// A holder that has just started may not have opened its window yet.
constexpr std::chrono::seconds kHolderWindowWait{5};

struct HolderWindow {
    std::string display;
    Window window = 0;
};

std::optional<HolderWindow> readHolder(int fd)
{
    char text[512] = {};
    const ssize_t size = pread(fd, text, sizeof text - 1, 0);
    if (size <= 0) {
        return std::nullopt;
    }
    std::istringstream lines(std::string(text, static_cast<size_t>(size)));
    HolderWindow holder;
    std::string window;
    if (!std::getline(lines, holder.display) || !std::getline(lines, window) || holder.display.empty()) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(window.data(), window.data() + window.size(), holder.window);
    if (window.empty() || error != std::errc() || end != window.data() + window.size()) {
        return std::nullopt;
    }
    return holder;
}

bool g_badWindow = false;
int noteBadWindow(Display*, XErrorEvent* error)
{
    g_badWindow = g_badWindow || error->error_code == BadWindow;
    return 0;
}

// Asks the window manager to activate the window, as a task bar does (EWMH:
// the user's own request, source 2, which a manager grants without asking
// whether the window may steal the focus); with no manager, maps and raises
// it and gives it the focus itself. False when the window is not there.
bool activate(Display* display, Window window)
{
    g_badWindow = false;
    const XErrorHandler previous = XSetErrorHandler(noteBadWindow);
    XWindowAttributes attributes{};
    const bool exists = XGetWindowAttributes(display, window, &attributes) != 0 && !g_badWindow;
    if (exists) {
        const Window root = DefaultRootWindow(display);
        const Atom supporting = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool managed = XGetWindowProperty(display, root, supporting, 0, 1, False, XA_WINDOW, &type, &format,
                                                &items, &after, &data) == Success &&
                             items == 1;
        if (data != nullptr) {
            XFree(data);
        }
        if (managed) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = window;
            event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
            event.xclient.format = 32;
            event.xclient.data.l[0] = 2;
            event.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        } else {
            XMapRaised(display, window);
            XSetInputFocus(display, window, RevertToParent, CurrentTime);
        }
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    return exists && !g_badWindow;
}

}  // namespace

SingleCopy::SingleCopy(const std::filesystem::path& folder) : m_path(folder / kLockName)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Never through a link: the lock file is written, and a link could aim that elsewhere.
    m_fd = open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0 || flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (m_fd >= 0 && errno == EWOULDBLOCK) {
            m_claim = Claim::HeldByAnother;
            return;
        }
        std::fprintf(stderr, "brewtick: cannot lock the data folder (%s: %s); a second copy on it would not be noticed\n",
                     m_path.c_str(), std::strerror(errno));
        return;
    }
    m_claim = Claim::Ours;
    // A crashed holder's window is gone; nothing stale is offered to the next launch.
    [[maybe_unused]] const int cleared = ftruncate(m_fd, 0);
}

SingleCopy::~SingleCopy()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void SingleCopy::recordWindow(const std::string& display, unsigned long window)
{
    if (m_claim != Claim::Ours) {
        return;
    }
    const std::string text = display + "\n" + std::to_string(window) + "\n";
    [[maybe_unused]] const auto written = pwrite(m_fd, text.data(), text.size(), 0);
}

int SingleCopy::bringHolderToFront() const
{
    std::optional<HolderWindow> holder;
    const auto deadline = std::chrono::steady_clock::now() + kHolderWindowWait;
    while (!(holder = readHolder(m_fd)) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string folder = m_path.parent_path().string();
    if (!holder) {
        std::fprintf(stderr, "brewtick: already running on %s, but its window cannot be found\n", folder.c_str());
        return 1;
    }
    Display* display = XOpenDisplay(holder->display.c_str());
    if (display == nullptr) {
        std::fprintf(stderr, "brewtick: already running on %s, on the display %s, which cannot be reached from here\n",
                     folder.c_str(), holder->display.c_str());
        return 1;
    }
    const bool raised = activate(display, holder->window);
    XCloseDisplay(display);
    if (!raised) {
        std::fprintf(stderr, "brewtick: already running on %s, but its window has gone\n", folder.c_str());
        return 1;
    }
    std::fprintf(stderr, "brewtick: already running on %s; its window is brought to the front\n", folder.c_str());
    return 0;
}

}  // namespace bt::host::sdl
