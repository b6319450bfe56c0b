// WaylandSession.h: a private Wayland desktop for the window tests: a headless
// sway (wlroots, pixman renderer) on one 1280x1024 output at a given scale.
// A program is started there natively, found by its app id, clicked and typed
// at through virtual devices (wayland_input; a keyboard stays on the seat, as
// on a desktop), read back with grim and closed as the compositor's own close does.
//
// wlroots compositors refuse to run as root, so as root the compositor runs as
// `nobody` (setpriv) with a runtime folder of its own; the program, still
// root, reaches its socket by path. sway, rather than weston or cage: it
// runs headless with no GPU, takes a scale per output, and has the
// virtual-pointer and screen-capture protocols the tests drive it with.
#pragma once

#include "tests/host/ChildProcess.h"
#include "platform/host/PngFile.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bt::test {

// The first of the Wayland desktop's tools (sway, swaymsg, grim, setpriv, python3,
// Xwayland, xhost) not on PATH.
std::string missingWaylandTool();

class WaylandSession {
public:
    // With Xwayland::On the compositor also serves X clients through XWayland.
    enum class Xwayland { Off, On };
    explicit WaylandSession(int outputScale = 1, Xwayland xwayland = Xwayland::Off);
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    // The compositor's socket by path; empty when it did not come up (log() says why).
    const std::string& socket() const { return m_socket; }
    std::string log() const;
    int outputScale() const { return m_outputScale; }

    // XWayland's display (Xwayland::On; this user may connect); empty when it did not come up.
    const std::string& xDisplay() const { return m_xDisplay; }

    // Starts `path` as a native Wayland client of the session (no DISPLAY).
    std::unique_ptr<ChildProcess> start(const std::string& path, std::vector<std::string> setEnv,
                                        const std::filesystem::path& stdoutPath,
                                        const std::filesystem::path& stderrPath) const;
    // Starts `path` as an X client through XWayland, as a user does on a Wayland
    // session with SDL_VIDEODRIVER=x11 (both displays offered).
    std::unique_ptr<ChildProcess> startOnXwayland(const std::string& path, std::vector<std::string> setEnv,
                                                  const std::filesystem::path& stdoutPath,
                                                  const std::filesystem::path& stderrPath) const;

    struct Window {
        int x = 0, y = 0, width = 0, height = 0;  // the surface, in the output's logical pixels
        std::string shell;                       // "xdg_shell" (native) or "xwayland"
        bool focused = false;
        bool urgent = false;
    };
    // The windows of `appId` now, as the compositor lists them.
    std::vector<Window> windows(const std::string& appId) const;
    // The first window of `appId` with a size, waiting up to 10 s.
    std::optional<Window> findWindow(const std::string& appId) const;
    // The output's pixels of the window (at the output's scale).
    std::optional<host::Image> capture(const Window& window) const;
    // A left click at the window's logical pixel (x, y).
    void click(const Window& window, int x, int y) const;
    // A press and release of the evdev key code (KEY_F11, ...) to the focused window.
    void key(int evdevCode) const;
    // The compositor's close of every window of `appId`.
    void close(const std::string& appId) const;
    // A sway command (swaymsg); its output.
    std::string command(const std::string& arguments, int* exitCode = nullptr) const;

private:
    std::filesystem::path m_runtime;
    std::string m_socket;
    std::string m_ipc;
    std::string m_xDisplay;
    int m_outputScale;
    std::unique_ptr<ChildProcess> m_compositor;
    std::unique_ptr<ChildProcess> m_keyboard;
};

}  // namespace bt::test
