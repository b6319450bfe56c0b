// WindowSession.h: a program in a real window on a private Xvfb display, as the
// window tests use it: started there at a pixel scale, found by its title, driven
// with xdotool and read back with ImageMagick's import.
#pragma once

#include "ChildProcess.h"
#include "VirtualDisplay.h"
#include "platform/host/PngFile.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bt::test {

// The first of Xvfb, xdotool, import and `also` that is not on PATH; empty when all are.
std::string missingWindowTool(std::initializer_list<const char*> also = {});

// TSAN_OPTIONS for a child, with `suppressions` added: only a thread-sanitized
// executable reads it.
std::string childTsanOptions(const std::string& suppressions);

class WindowSession {
public:
    // Starts the display. Each X command is ended after `commandTimeout`, so a
    // stuck xdotool fails a test instead of hanging it.
    explicit WindowSession(int scale, std::chrono::seconds commandTimeout = std::chrono::seconds(10));

    // Empty when Xvfb did not start; serverLog() says why.
    const std::string& display() const { return m_display.name(); }
    static std::string serverLog();
    int scale() const { return m_scale; }

    // Starts `path` on the display at the session's scale, with setEnv and unsetEnv
    // as ChildProcess takes them; Wayland is unset so the program uses X.
    std::unique_ptr<ChildProcess> start(const std::string& path, std::vector<std::string> setEnv,
                                        std::vector<std::string> unsetEnv, const std::filesystem::path& stdoutPath,
                                        const std::filesystem::path& stderrPath) const;

    // Runs an X client's command line on the display; its stdout and stderr.
    std::string run(const std::string& command, int* exitCode = nullptr) const;
    // The id of the first window titled exactly `title`, waiting for it to map;
    // empty when none came within the command timeout.
    std::string findWindow(const std::string& title) const;
    // The window's pixels as the desktop shows them (kept as window.png in the data folder).
    std::optional<host::Image> capture(const std::string& window) const;
    // A click at the device pixel (x, y): inside that pixel's block of the window.
    void click(const std::string& window, int x, int y) const;

private:
    VirtualDisplay m_display;
    int m_scale;
    std::chrono::seconds m_commandTimeout;
};

}  // namespace bt::test
