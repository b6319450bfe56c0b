// WaylandSession.cpp: sway's processes and its commands through a shell with a deadline.
#include "tests/host/WaylandSession.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace bt::test {

namespace {

// Runs a headless sway in a runtime folder of its own, and lets tests start programs there, find
// their windows, send input and read pixels back. The constructor writes the config, starts the
// compositor and polls the folder for its two sockets: m_socket, which Wayland clients connect to,
// and m_ipc, which swaymsg uses. A failed start shows as an empty m_socket, so socket() has to be
// checked before the other calls. Queries, captures and input run as shell commands with a
// ten-second limit, while the virtual keyboard is a process that stays for the session.
constexpr auto kWait = std::chrono::seconds(10);

// Makes one shell word of any text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and reopens them: a'b becomes 'a'\''b'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

}  // namespace

// Returns an empty string when everything is found. Xwayland and xhost are required even for a
// session with Xwayland::Off.
std::string missingWaylandTool()
{
    for (const char* tool : {"sway", "swaymsg", "grim", "setpriv", "python3", "Xwayland", "xhost"}) {
        if (!haveProgram(tool)) {
            return tool;
        }
    }
    return {};
}

WaylandSession::WaylandSession(int outputScale, Xwayland xwayland) : m_outputScale(outputScale)
{
    // Outside the test's data folder, which only its owner may enter.
    char folder[] = "/tmp/brewtick-wayland-XXXXXX";
    // mkdtemp writes the chosen name into the array itself, so m_runtime can be set from it only
    // afterwards. The folder is created with access for its owner alone.
    if (mkdtemp(folder) == nullptr) {
        return;
    }
    m_runtime = folder;
    std::vector<std::string> command{"sway", "--config", (m_runtime / "config").string()};
    // As root, the folder must be handed to nobody, or the compositor running under that user
    // could not create its sockets in it.
    if (geteuid() == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr || chown(folder, nobody->pw_uid, nobody->pw_gid) != 0) {
            return;
        }
        // Inserted in front, so that setpriv drops the privileges and then runs the sway command
        // that follows its options.
        command.insert(command.begin(), {"setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
                                         "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups"});
    }
    {
        // The enclosing block closes the stream, which puts the whole config on disk before sway
        // starts and reads it.
        std::ofstream config(m_runtime / "config");
        // Floating windows keep the size they ask for instead of being tiled to fill the output.
        // Native windows match by app_id and X windows by class, hence two rules.
        config << "output HEADLESS-1 resolution 1280x1024 position 0 0 scale " << outputScale << "\n"
               << "for_window [app_id=\".*\"] floating enable\n"
               << "for_window [class=\".*\"] floating enable\n";
        if (xwayland == Xwayland::On) {
            // XWayland lets only the compositor's user in: this one is let in too,
            // and the display's name is written down once it is.
            const std::string file = (m_runtime / "display").string();
            // The name is written to a .new file and then renamed, so the wait below cannot see a
            // file that exists but is still empty. The && chain leaves no file at all if xhost
            // fails.
            config << "xwayland enable\n"
                   << "exec sh -c 'xhost +si:localuser:" << (getpwuid(geteuid()) ? getpwuid(geteuid())->pw_name : "root")
                   << " >/dev/null && echo \"$DISPLAY\" > " << file << ".new && mv " << file << ".new " << file << "'\n";
        } else {
            config << "xwayland disable\n";
        }
    }
    // The last list removes the surrounding desktop's variables, so that sway and what it launches
    // do not refer to that desktop.
    m_compositor = std::make_unique<ChildProcess>(
        command,
        std::vector<std::string>{"XDG_RUNTIME_DIR=" + m_runtime.string(), "HOME=" + m_runtime.string(),
                                 "WLR_BACKENDS=headless", "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1"},
        std::vector<std::string>{"DISPLAY", "WAYLAND_DISPLAY", "SWAYSOCK", "DBUS_SESSION_BUS_ADDRESS"}, "",
        (testDataDir() / "sway.log").string());
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    // Both sockets are needed and may appear in different passes, so the loop goes on until it has
    // the two or the time is up.
    while (std::chrono::steady_clock::now() < deadline && (m_socket.empty() || m_ipc.empty())) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(m_runtime, error)) {
            const std::string name = entry.path().filename().string();
            // The socket test matters: a lock file such as wayland-1.lock lies beside the socket
            // and shares its prefix.
            if (entry.is_socket() && name.rfind("wayland-", 0) == 0) {
                m_socket = entry.path().string();
            } else if (entry.is_socket() && name.rfind("sway-ipc.", 0) == 0) {
                m_ipc = entry.path().string();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Without the command socket the session is unusable, so m_socket is cleared to report the
    // failure through socket().
    if (m_ipc.empty()) {
        m_socket.clear();
        return;
    }
    if (xwayland == Xwayland::On) {
        const auto file = m_runtime / "display";
        for (const auto until = std::chrono::steady_clock::now() + kWait;
             !std::filesystem::exists(file) && std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::istringstream text(readTextFile(file));
        // Extraction drops the newline that echo wrote; with no text to read, m_xDisplay stays
        // empty and the start counts as failed.
        text >> m_xDisplay;
        if (m_xDisplay.empty()) {
            m_socket.clear();
            return;
        }
    }
    // A desktop has a keyboard: without one no window gets the keyboard focus.
    m_keyboard = std::make_unique<ChildProcess>(std::vector<std::string>{WAYLAND_INPUT_PATH, "keyboard"},
                                                std::vector<std::string>{"WAYLAND_DISPLAY=" + m_socket},
                                                std::vector<std::string>{}, "",
                                                (testDataDir() / "wayland-keyboard.log").string());
}

WaylandSession::~WaylandSession()
{
    // The keyboard is a client of the compositor, so it goes first. The folder goes last because
    // it holds the sockets, and the error_code form keeps a failed removal from throwing out of
    // the destructor.
    m_keyboard.reset();
    m_compositor.reset();
    std::error_code error;
    std::filesystem::remove_all(m_runtime, error);
}

std::string WaylandSession::log() const
{
    return readTextFile(testDataDir() / "sway.log");
}

std::unique_ptr<ChildProcess> WaylandSession::start(const std::string& path, std::vector<std::string> setEnv,
                                                    const std::filesystem::path& stdoutPath,
                                                    const std::filesystem::path& stderrPath) const
{
    // WAYLAND_DISPLAY may be an absolute path, so the program needs no matching XDG_RUNTIME_DIR.
    setEnv.push_back("WAYLAND_DISPLAY=" + m_socket);
    const char* inherited = std::getenv("LSAN_OPTIONS");
    // Inherited options come first and are kept. The slow unwinder gives complete stacks, which
    // the suppressions need to match frames by name.
    setEnv.push_back("LSAN_OPTIONS=" + std::string(inherited ? inherited : "") + " fast_unwind_on_malloc=0 suppressions=" WAYLAND_LSAN_SUPPRESSIONS);
    return std::make_unique<ChildProcess>(std::vector<std::string>{path}, setEnv,
                                          std::vector<std::string>{"DISPLAY", "SDL_VIDEODRIVER"},
                                          stdoutPath.string(), stderrPath.string());
}

std::unique_ptr<ChildProcess> WaylandSession::startOnXwayland(const std::string& path, std::vector<std::string> setEnv,
                                                              const std::filesystem::path& stdoutPath,
                                                              const std::filesystem::path& stderrPath) const
{
    setEnv.push_back("WAYLAND_DISPLAY=" + m_socket);
    setEnv.push_back("DISPLAY=" + m_xDisplay);
    // Both displays are offered, so SDL is told outright to use X.
    setEnv.push_back("SDL_VIDEODRIVER=x11");
    return std::make_unique<ChildProcess>(std::vector<std::string>{path}, setEnv, std::vector<std::string>{},
                                          stdoutPath.string(), stderrPath.string());
}

// The arguments go to the shell as they are; a caller must quote brackets and spaces, as close()
// does. Error text is part of the returned output.
std::string WaylandSession::command(const std::string& arguments, int* exitCode) const
{
    return runCommand("SWAYSOCK=" + m_ipc + " timeout 10 swaymsg " + arguments + " 2>&1", exitCode);
}

std::vector<WaylandSession::Window> WaylandSession::windows(const std::string& appId) const
{
    // The tree's views of appId: the surface's place (the container's plus the
    // view's within it) and the shell it came through.
    const std::string script =
        "import json,sys\n"
        "def walk(n, app):\n"
        "    if n.get('app_id') == app or (n.get('window_properties') or {}).get('class') == app:\n"
        "        r, w = n['rect'], n['window_rect']\n"
        "        print(r['x'] + w['x'], r['y'] + w['y'], w['width'], w['height'], n.get('shell'),\n"
        "              int(bool(n.get('focused'))), int(bool(n.get('urgent'))))\n"
        "    for c in n.get('nodes', []) + n.get('floating_nodes', []): walk(c, app)\n"
        "walk(json.load(sys.stdin), sys.argv[1])\n";
    // A container at x 100 whose view starts 2 pixels in is printed as 102. Error output is not
    // merged here, as it would spoil the JSON.
    std::istringstream lines(runCommand("SWAYSOCK=" + m_ipc + " timeout 10 swaymsg -r -t get_tree | python3 -c " +
                                        quoted(script) + " " + quoted(appId)));
    std::vector<Window> found;
    // The script prints the flags as 0 or 1, which is what the stream accepts for a bool. Reading
    // stops at the end or at the first line that does not fit.
    for (Window w; lines >> w.x >> w.y >> w.width >> w.height >> w.shell >> w.focused >> w.urgent;) {
        found.push_back(w);
    }
    return found;
}

std::optional<WaylandSession::Window> WaylandSession::findWindow(const std::string& appId) const
{
    // The compositor may place a new window once more after its first size (a
    // slow start, as under the sanitizers, shows it): found once it has held
    // the same place and size for two reads.
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    std::optional<Window> last;
    while (std::chrono::steady_clock::now() < deadline) {
        std::optional<Window> now;
        for (const Window& w : windows(appId)) {
            if (w.width > 0 && w.height > 0) {
                now = w;
                break;
            }
        }
        // Only place and size are compared, so a change of focus between two reads does not delay
        // the result.
        if (now && last && now->x == last->x && now->y == last->y && now->width == last->width &&
            now->height == last->height) {
            return now;
        }
        // A pass that finds no sized window clears this too, so the two equal reads must be
        // consecutive.
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

std::optional<host::Image> WaylandSession::capture(const Window& w) const
{
    const auto path = testDataDir() / "wayland-window.png";
    int code = 0;
    runCommand("WAYLAND_DISPLAY=" + m_socket + " timeout 10 grim -g '" + std::to_string(w.x) + "," +
                   std::to_string(w.y) + " " + std::to_string(w.width) + "x" + std::to_string(w.height) + "' " +
                   quoted(path.string()) + " 2>&1",
               &code);
    // The file name is the same for each capture, so the exit code decides: after a failure an
    // earlier picture may still be there.
    return code == 0 ? host::readPngFile(path.string()) : std::nullopt;
}

void WaylandSession::click(const Window& w, int x, int y) const
{
    // Window positions are logical, while the input tool is given output pixels: x 10 in a window
    // at 100 on a scale 2 output becomes 220.
    runCommand("WAYLAND_DISPLAY=" + m_socket + " timeout 10 " WAYLAND_INPUT_PATH " click " +
               std::to_string((w.x + x) * m_outputScale) + " " + std::to_string((w.y + y) * m_outputScale) + " 2>&1");
}

void WaylandSession::key(int evdevCode) const
{
    runCommand("WAYLAND_DISPLAY=" + m_socket + " timeout 10 " WAYLAND_INPUT_PATH " key " + std::to_string(evdevCode) +
               " 2>&1");
}

void WaylandSession::close(const std::string& appId) const
{
    // A native window matches the first command and an X window the second. The one that matches
    // nothing fails, and its result is ignored.
    command(quoted("[app_id=\"" + appId + "\"] kill"));
    command(quoted("[class=\"" + appId + "\"] kill"));
}

}  // namespace bt::test
