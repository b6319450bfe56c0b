// WindowSession.cpp: the display's X commands through a shell with a deadline.
#include "WindowSession.h"

#include <cstdlib>

namespace bt::test {

std::string missingWindowTool(std::initializer_list<const char*> also)
{
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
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

std::string childTsanOptions(const std::string& suppressions)
{
    const char* inherited = std::getenv("TSAN_OPTIONS");
    return "TSAN_OPTIONS=" + std::string(inherited ? inherited : "") + " suppressions=" + suppressions;
}

WindowSession::WindowSession(int scale, std::chrono::seconds commandTimeout)
    : m_scale(scale), m_commandTimeout(commandTimeout)
{
}

std::string WindowSession::serverLog()
{
    return readTextFile(testDataDir() / "xvfb.log");
}

std::unique_ptr<ChildProcess> WindowSession::start(const std::string& path, std::vector<std::string> setEnv,
                                                   std::vector<std::string> unsetEnv,
                                                   const std::filesystem::path& stdoutPath,
                                                   const std::filesystem::path& stderrPath) const
{
    setEnv.push_back("DISPLAY=" + display());
    setEnv.push_back("BREWTICK_SCALE=" + std::to_string(m_scale));
    unsetEnv.push_back("WAYLAND_DISPLAY");
    return std::make_unique<ChildProcess>(std::vector<std::string>{path}, setEnv, unsetEnv, stdoutPath.string(),
                                          stderrPath.string());
}

std::string WindowSession::run(const std::string& command, int* exitCode) const
{
    return runCommand("DISPLAY=" + display() + " timeout " + std::to_string(m_commandTimeout.count()) + " " +
                          command + " 2>&1",
                      exitCode);
}

std::string WindowSession::findWindow(const std::string& title) const
{
    int code = 0;
    const std::string found = run("xdotool search --sync --name '^" + title + "$'", &code);
    return code == 0 ? found.substr(0, found.find('\n')) : std::string();
}

std::optional<host::Image> WindowSession::capture(const std::string& window) const
{
    const auto path = testDataDir() / "window.png";
    int code = 0;
    run("import -window " + window + " PNG24:" + path.string(), &code);
    return code == 0 ? host::readPngFile(path.string()) : std::nullopt;
}

void WindowSession::click(const std::string& window, int x, int y) const
{
    run("xdotool mousemove --window " + window + " " + std::to_string(x * m_scale + 1) + " " +
        std::to_string(y * m_scale + 1) + " click 1");
}

}  // namespace bt::test
