// ScreenReaderFixture.h: the real executable in a real window with a real
// accessibility bus (at-spi2-core's launcher and registry on a private session bus)
// and a screen reader's client (libatspi through pyatspi, tests/e2e/atspi_reader.py)
// that reads the tree, performs actions and listens to events.
#pragma once

#include "tests/desktop/SessionBus.h"
#include "tests/host/WindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

namespace bt::test {

using namespace std::chrono_literals;

inline constexpr const char* kLauncher = "/usr/libexec/at-spi-bus-launcher";
inline constexpr const char* kPython = "/usr/bin/python3";

class ScreenReader : public WindowTest {
protected:
    ScreenReader() : WindowTest("brewtick") {}

    void SetUp() override
    {
        if (!std::filesystem::exists(kLauncher)) {
            GTEST_SKIP() << "at-spi2-core is not installed";
        }
        int code = 0;
        runCommand(std::string(kPython) + " -c 'import pyatspi' 2>&1", &code);
        if (code != 0) {
            GTEST_SKIP() << "python3-pyatspi is not installed";
        }
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_session = std::make_unique<SessionBus>();
        ASSERT_FALSE(m_session->address().empty());
        // The accessibility bus and its registry, as a desktop session starts them.
        const std::string log = (testDataDir() / "a11y-bus.log").string();
        m_launcher = std::make_unique<ChildProcess>(
            std::vector<std::string>{kLauncher, "--launch-immediately"},
            std::vector<std::string>{"DISPLAY=" + m_display->display(), "XDG_RUNTIME_DIR=" + testDataDir().string()},
            std::vector<std::string>{}, log, log);
        ASSERT_TRUE(waitForA11yBus()) << readTextFile(log);
    }

    void TearDown() override
    {
        if (m_program) {
            m_program->kill();
        }
        if (m_launcher) {
            // Ended as a session ends it, so it ends its bus: killed, it would leave the bus running.
            m_launcher->signal(SIGTERM);
            m_launcher->waitFor(5s);
        }
        m_launcher.reset();
        m_session.reset();
    }

    void start(std::vector<std::string> env = {})
    {
        env.push_back("SDL_AUDIODRIVER=dummy");
        startWindow(BREWTICK_PATH, env, {});
        // The window shows before the program has joined the accessibility bus.
        ASSERT_TRUE(appears("frame", "Brewtick", 10)) << tree();
    }

    bool waitForA11yBus()
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < deadline) {
            int code = 0;
            runCommand("dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress "
                       ">/dev/null 2>&1",
                       &code);
            if (code == 0) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // The reader's command line, ended after `seconds` should it hang.
    std::string env(int seconds = 20) const
    {
        return "DISPLAY=" + m_display->display() + " XDG_RUNTIME_DIR=" + testDataDir().string() + " timeout " +
               std::to_string(seconds) + " " + kPython + " " + ATSPI_READER + " ";
    }
    // The reader's view: one line per object (depth | role | name | states | extents | action | text).
    std::string tree() { return runCommand(env() + "tree Brewtick 2>&1"); }
    // The first action of a showing object of that role and name; "done" when it was taken.
    std::string act(const std::string& role, const std::string& name)
    {
        return runCommand(env() + "do Brewtick '" + role + "' '" + name + "' 2>&1");
    }
    // The names of what a showing object's Selection holds, comma-separated.
    std::string selected(const std::string& role, const std::string& name)
    {
        return runCommand(env() + "selected Brewtick '" + role + "' '" + name + "' 2>&1");
    }
    // The showing object's Text: "'text' caret N", then its selections as START-END.
    std::string text(const std::string& role, const std::string& name)
    {
        return runCommand(env() + "text Brewtick '" + role + "' '" + name + "' 2>&1");
    }
    std::string setText(const std::string& role, const std::string& name, const std::string& text)
    {
        return runCommand(env() + "settext Brewtick '" + role + "' '" + name + "' '" + text + "' 2>&1");
    }
    std::string select(const std::string& role, const std::string& name, int start, int end)
    {
        return runCommand(env() + "select Brewtick '" + role + "' '" + name + "' " + std::to_string(start) + " " +
                          std::to_string(end) + " 2>&1");
    }
    // Its Value: "current lowest highest step"; with `choose`, "set" or the error it met.
    std::string value(const std::string& role, const std::string& name, const std::string& choose = {})
    {
        return runCommand(env() + "value Brewtick '" + role + "' '" + name + "' " + choose + " 2>&1");
    }
    // The reader's object under a desktop point: "role | 'name'".
    std::string at(int x, int y)
    {
        return runCommand(env() + "at Brewtick " + std::to_string(x) + " " + std::to_string(y) + " 2>&1");
    }
    bool appears(const std::string& role, const std::string& name, int seconds = 5)
    {
        return runCommand(env(seconds + 20) + "wait Brewtick '" + role + "' '" + name + "' " + std::to_string(seconds) + " 2>&1") ==
               "found\n";
    }
    // A listener for `seconds`, writing the events it hears to `file` in the background.
    std::unique_ptr<ChildProcess> listen(const std::filesystem::path& file, int seconds, std::vector<std::string> kinds)
    {
        std::vector<std::string> argv = {kPython, ATSPI_READER, "events", std::to_string(seconds)};
        argv.insert(argv.end(), kinds.begin(), kinds.end());
        auto listener = std::make_unique<ChildProcess>(
            argv, std::vector<std::string>{"DISPLAY=" + m_display->display(), "XDG_RUNTIME_DIR=" + testDataDir().string()},
            std::vector<std::string>{}, file.string(), file.string());
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (readTextFile(file).find("listening") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
        }
        return listener;
    }
    // What a listener has written to `file` once it holds every one of `events`, or
    // after `seconds`: events reach a listener through the registry, behind what a
    // reader of the tree already sees.
    static std::string heard(const std::filesystem::path& file, std::initializer_list<std::string> events,
                             int seconds = 20)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;; std::this_thread::sleep_for(50ms)) {
            const std::string text = readTextFile(file);
            const bool all = std::all_of(events.begin(), events.end(),
                                         [&](const std::string& e) { return text.find(e) != std::string::npos; });
            if (all || std::chrono::steady_clock::now() >= deadline) {
                return text;
            }
        }
    }
    static bool hasLine(const std::string& text, const std::string& start)
    {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find(" | ");
            if (at != std::string::npos && line.compare(at + 3, start.size(), start) == 0) {
                return true;
            }
        }
        return false;
    }
    // Where the window's client area is on the desktop (xdotool's geometry counts a
    // reparenting window manager's frame offset twice).
    std::pair<int, int> windowOrigin()
    {
        std::istringstream info(m_display->run("xwininfo -id " + m_window));
        int x = -1;
        int y = -1;
        for (std::string line; std::getline(info, line);) {
            if (const size_t at = line.find("Absolute upper-left X:"); at != std::string::npos) x = std::stoi(line.substr(at + 22));
            if (const size_t at = line.find("Absolute upper-left Y:"); at != std::string::npos) y = std::stoi(line.substr(at + 22));
        }
        return {x, y};
    }

    std::unique_ptr<SessionBus> m_session;
    std::unique_ptr<ChildProcess> m_launcher;
};

}  // namespace bt::test
