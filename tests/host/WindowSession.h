// WindowSession.h: a private desktop for the window tests, as a user's looks: an Xvfb
// display with a window manager (openbox) and another program's window on it. A
// program is started there at a pixel scale, found by its title, driven with xdotool,
// closed the way the desktop closes a window, and read back with ImageMagick's import.
#pragma once

#include "tests/host/ChildProcess.h"
#include "tests/host/VirtualDisplay.h"
#include "platform/host/PngFile.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bt::test {

// The first of the desktop's tools (Xvfb, openbox, xdotool, wmctrl, xprop, xmessage,
// import) and `also` that is not on PATH; empty when all are.
std::string missingWindowTool(std::initializer_list<const char*> also = {});
// The TSAN_OPTIONS entry a program started on a test desktop needs: its desktop
// libraries' suppressions added to what the tester set.
std::string programTsanOptions();

class WindowSession {
public:
    // Starts the display, its window manager and the other window. Each X command is
    // ended after `commandTimeout`, so a stuck xdotool fails a test instead of hanging it.
    explicit WindowSession(int scale, std::chrono::seconds commandTimeout = std::chrono::seconds(10));
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Empty when the desktop did not come up: failure() says which part and why, and
    // serverLog() what the server and the window manager said.
    const std::string& display() const { return m_ready ? m_display.name() : m_none; }
    const std::string& failure() const { return m_failure; }
    static std::string serverLog();
    int scale() const { return m_scale; }
    // The other program's window (an xmessage in a corner of the screen).
    const std::string& otherWindow() const { return m_otherWindow; }

    // Starts `path` on the display at the session's scale (0: the program's own
    // choice, the density from the window's size), with setEnv and unsetEnv
    // as ChildProcess takes them; Wayland is unset so the program uses X, and a
    // thread-sanitized program gets the suppressions its libraries need.
    std::unique_ptr<ChildProcess> start(const std::string& path, std::vector<std::string> setEnv,
                                        std::vector<std::string> unsetEnv, const std::filesystem::path& stdoutPath,
                                        const std::filesystem::path& stderrPath) const;

    // Runs an X client's command line on the display; its stdout and stderr.
    std::string run(const std::string& command, int* exitCode = nullptr) const;
    // The id of the first window titled exactly `title`, waiting for it to map;
    // empty when none came within the command timeout (at least 20 s: a program starts).
    std::string findWindow(const std::string& title) const;
    // Every mapped window titled exactly `title`, now.
    std::vector<std::string> windowsTitled(const std::string& title) const;

    // Makes a window the active one through the window manager, as a click on it
    // in a task bar does, and waits until it is.
    void activate(const std::string& window) const;
    // The window the window manager calls active; empty when none is.
    std::string activeWindow() const;
    // Asks the window manager to close the window, as its close button does: the
    // program gets WM_DELETE_WINDOW and decides.
    void close(const std::string& window) const;
    // Ends the X server under everything on the display, as a crash does.
    void endDisplay() { m_display.end(SIGKILL); }
    // Whether the window asks for the user's attention (the urgency hint).
    bool urgent(const std::string& window) const;

    // The window's pixels as the desktop shows them (kept as window.png in the data folder).
    std::optional<host::Image> capture(const std::string& window) const;
    // A click at the device pixel (x, y): inside that pixel's block of the window.
    void click(const std::string& window, int x, int y) const;

private:
    bool waitForWindowManager();
    std::string runWithin(const std::string& command, std::chrono::seconds timeout, int* exitCode) const;

    VirtualDisplay m_display;
    int m_scale;
    std::chrono::seconds m_commandTimeout;
    std::unique_ptr<ChildProcess> m_windowManager;
    std::unique_ptr<ChildProcess> m_other;
    std::string m_otherWindow;
    bool m_ready = false;
    std::string m_failure;
    const std::string m_none;
};

}  // namespace bt::test
