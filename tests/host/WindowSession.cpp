// WindowSession.cpp: the test desktop's processes and its X commands through a shell
// with a deadline.
#include "tests/host/WindowSession.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace bt::test {

namespace {

// A loaded machine starts programs slowly: the desktop's, and the one under test until
// its window maps, get longer than a command.
std::chrono::seconds startTimeout(std::chrono::seconds commandTimeout)
{
    // Raises short limits but leaves long ones alone: 10 s becomes 20 s, 60 s stays 60 s.
    return std::max(commandTimeout, std::chrono::seconds(20));
}

}  // namespace

// Returns a complete NAME=value entry for a child's environment. Options already set for the test
// run are kept in front of the suppressions file.
std::string programTsanOptions()
{
    const char* inherited = std::getenv("TSAN_OPTIONS");
    return "TSAN_OPTIONS=" + std::string(inherited ? inherited : "") + " suppressions=" WINDOW_TSAN_SUPPRESSIONS;
}

// Returns the first program not found, or an empty string. `also` names tools that one test needs
// beyond the common set.
std::string missingWindowTool(std::initializer_list<const char*> also)
{
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "wmctrl", "xprop", "xmessage", "import"}) {
        if (!haveProgram(tool)) {
            return tool;
        }
    }
    for (const char* tool : also) {
        if (!haveProgram(tool)) {
            return tool;
        }
    }
    return {};
}

// Brings up the server, the window manager and a second program's window, in that order, since
// each needs the one before. A step that fails records m_failure and ends the start, and m_ready
// becomes true only at the end.
WindowSession::WindowSession(int scale, std::chrono::seconds commandTimeout)
    : m_display({}, startTimeout(commandTimeout)), m_scale(scale), m_commandTimeout(commandTimeout)
{
    if (m_display.name().empty()) {
        m_failure = m_display.failure();
        return;
    }
    const std::string display = "DISPLAY=" + m_display.name();
    // Its caches and settings go to the test's data folder, not the user's home.
    m_windowManager = std::make_unique<ChildProcess>(
        std::vector<std::string>{"openbox", "--sm-disable", "--config-file", OPENBOX_CONFIG},
        std::vector<std::string>{display, "XDG_CONFIG_HOME=" + testDataDir().string(),
                                 "XDG_CACHE_HOME=" + testDataDir().string()},
        std::vector<std::string>{}, "", (testDataDir() / "openbox.log").string());
    // The second program must not map its window earlier, or it would appear on a screen that
    // nobody manages yet.
    if (!waitForWindowManager()) {
        return;
    }
    // In the bottom right corner, clear of a window centred on the screen.
    m_other = std::make_unique<ChildProcess>(
        std::vector<std::string>{"xmessage", "-geometry", "-0-0", "another program"},
        std::vector<std::string>{display}, std::vector<std::string>{}, "",
        (testDataDir() / "xmessage.log").string());
    m_otherWindow = findWindow("xmessage");
    m_ready = !m_otherWindow.empty();
    if (!m_ready) {
        // A zero wait asks for the exit status without blocking; an empty result means that the
        // process still runs.
        const std::optional<int> other = m_other->waitFor(std::chrono::milliseconds(0));
        const std::optional<int> manager = m_windowManager->waitFor(std::chrono::milliseconds(0));
        m_failure = "the other program's window (xmessage) did not appear within " +
                    std::to_string(startTimeout(m_commandTimeout).count()) + " s (xmessage " +
                    (other ? "ended with status " + std::to_string(*other) : "still runs") + ", openbox " +
                    (manager ? "ended with status " + std::to_string(*manager) : "still runs") +
                    "); the screen's windows:\n" + run("xwininfo -root -tree");
    }
}

WindowSession::~WindowSession()
{
    // Both are clients of the X server. Members are destroyed after this body, so the server in
    // m_display is still there while they end.
    m_other.reset();
    m_windowManager.reset();
}

// Reads the log files and no object state, so a test can print it after a failed start.
std::string WindowSession::serverLog()
{
    return readTextFile(testDataDir() / "xvfb.log") + readTextFile(testDataDir() / "openbox.log") +
           readTextFile(testDataDir() / "xmessage.log");
}

bool WindowSession::waitForWindowManager()
{
    // A window manager announces itself on the root window once it manages the screen.
    const auto deadline = std::chrono::steady_clock::now() + startTimeout(m_commandTimeout);
    for (;;) {
        // xprop prints "window id" when the property is set, and a different message while it is
        // not.
        if (run("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) {
            return true;
        }
        // An exited openbox can no longer take over the screen, so this reports its status at once
        // instead of using up the time limit.
        if (const std::optional<int> status = m_windowManager->waitFor(std::chrono::milliseconds(0))) {
            m_failure = "openbox ended with status " + std::to_string(*status) + " before it managed the screen";
            return false;
        }
        // The time is checked after a probe, which may itself take up to the command timeout, so
        // the wait can run somewhat past the deadline.
        if (std::chrono::steady_clock::now() >= deadline) {
            m_failure = "openbox did not manage the screen within " +
                        std::to_string(startTimeout(m_commandTimeout).count()) + " s";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::unique_ptr<ChildProcess> WindowSession::start(const std::string& path, std::vector<std::string> setEnv,
                                                   std::vector<std::string> unsetEnv,
                                                   const std::filesystem::path& stdoutPath,
                                                   const std::filesystem::path& stderrPath) const
{
    setEnv.push_back("DISPLAY=" + m_display.name());
    // A scale of zero or less adds no BREWTICK_SCALE, which leaves the choice to the caller's
    // settings or the program's default.
    if (m_scale > 0) {
        setEnv.push_back("BREWTICK_SCALE=" + std::to_string(m_scale));
    }
    setEnv.push_back(programTsanOptions());
    // Without this, a program started from a Wayland desktop could open its window there instead
    // of on the private X display.
    unsetEnv.push_back("WAYLAND_DISPLAY");
    return std::make_unique<ChildProcess>(std::vector<std::string>{path}, setEnv, unsetEnv, stdoutPath.string(),
                                          stderrPath.string());
}

std::string WindowSession::run(const std::string& command, int* exitCode) const
{
    return runWithin(command, m_commandTimeout, exitCode);
}

std::string WindowSession::runWithin(const std::string& command, std::chrono::seconds timeout, int* exitCode) const
{
    // DISPLAY and the time limit apply to the first program of `command`, not to later parts of a
    // pipeline. On expiry, timeout exits with 124, so callers see a failure. Error text is merged
    // into the output, so the exit code must be checked before the output is used as data.
    return runCommand("DISPLAY=" + m_display.name() + " timeout " + std::to_string(timeout.count()) + " " + command +
                          " 2>&1",
                      exitCode);
}

std::string WindowSession::findWindow(const std::string& title) const
{
    int code = 0;
    // The name is a regular expression, and the anchors keep "Brewtick" from matching a longer
    // title. With --sync, xdotool waits for a match, hence the longer start limit.
    const std::string found =
        runWithin("xdotool search --sync --onlyvisible --name '^" + title + "$'", startTimeout(m_commandTimeout), &code);
    // Several matches come one per line, and the first is taken.
    return code == 0 ? found.substr(0, found.find('\n')) : std::string();
}

std::vector<std::string> WindowSession::windowsTitled(const std::string& title) const
{
    int code = 0;
    // Without --sync this reports the present state, so no match gives an empty list straight
    // away. The exit code check in the loop keeps an error message from being taken for window
    // ids.
    std::istringstream found(run("xdotool search --onlyvisible --name '^" + title + "$'", &code));
    std::vector<std::string> windows;
    for (std::string line; code == 0 && std::getline(found, line);) {
        if (!line.empty()) {
            windows.push_back(line);
        }
    }
    return windows;
}

void WindowSession::activate(const std::string& window) const
{
    // Waits until the window is active, so that input sent or focus read afterwards does not race
    // the window manager.
    run("xdotool windowactivate --sync " + window);
}

std::string WindowSession::activeWindow() const
{
    int code = 0;
    const std::string active = run("xdotool getactivewindow", &code);
    return code == 0 ? active.substr(0, active.find('\n')) : std::string();
}

void WindowSession::close(const std::string& window) const
{
    // -i makes wmctrl take the argument as a window id rather than a title. This asks the window
    // to close and does not wait for the program to end.
    run("wmctrl -i -c " + window);
}

bool WindowSession::urgent(const std::string& window) const
{
    return run("xprop -id " + window + " WM_HINTS").find("urgency hint") != std::string::npos;
}

std::optional<host::Image> WindowSession::capture(const std::string& window) const
{
    const auto path = testDataDir() / "window.png";
    int code = 0;
    // The PNG24 prefix forces plain RGB; otherwise ImageMagick may choose a palette or grey format
    // to suit the picture.
    run("import -window " + window + " PNG24:" + path.string(), &code);
    return code == 0 ? host::readPngFile(path.string()) : std::nullopt;
}

void WindowSession::click(const std::string& window, int x, int y) const
{
    // Scales the program's pixel to the screen and steps one pixel inside it: (10, 5) at scale 2
    // becomes (21, 11), within the block that starts at (20, 10).
    run("xdotool mousemove --window " + window + " " + std::to_string(x * m_scale + 1) + " " +
        std::to_string(y * m_scale + 1) + " click 1");
}

}  // namespace bt::test
