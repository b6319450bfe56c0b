// WindowFixture.h: the fixture of the tests that run one program at a time in a real
// window: skipped where the desktop's tools are missing, the private desktop up before
// the test, the program's output kept in the data folder for failure messages.
#pragma once

#include "tests/host/WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bt::test {

class WindowTest : public testing::Test {
protected:
    static constexpr int kScale = 2;

    // The program's output goes to `logName`.out and .err.
    explicit WindowTest(const std::string& logName)
        : m_stdoutPath(testDataDir() / (logName + ".out")), m_stderrPath(testDataDir() / (logName + ".err"))
    {
    }

    void SetUp() override
    {
        if (const std::string tool = missingWindowTool(); !tool.empty()) {
            GTEST_SKIP() << tool << " is not installed";
        }
        m_display = std::make_unique<WindowSession>(kScale);
        if (m_display->display().empty()) {
            GTEST_FAIL() << "the test desktop did not start, so nothing was tried: " << m_display->failure() << "\n"
                         << WindowSession::serverLog();
        }
    }

    // Starts `path` on the display and waits for its window, titled Brewtick.
    void startWindow(const std::string& path, std::vector<std::string> setEnv, std::vector<std::string> unsetEnv)
    {
        m_program = m_display->start(path, std::move(setEnv), std::move(unsetEnv), m_stdoutPath, m_stderrPath);
        m_window = m_display->findWindow("Brewtick");
        ASSERT_FALSE(m_window.empty()) << readTextFile(m_stderrPath);
    }

    std::optional<host::Image> capture() { return m_display->capture(m_window); }
    void click(int x, int y) { m_display->click(m_window, x, y); }
    // The desktop's close of the program's window; its exit code, empty if it did not end.
    std::optional<int> closeWindow()
    {
        m_display->close(m_window);
        return m_program->waitFor(std::chrono::seconds(10));
    }

    const std::filesystem::path m_stdoutPath;
    const std::filesystem::path m_stderrPath;
    std::unique_ptr<WindowSession> m_display;
    std::unique_ptr<ChildProcess> m_program;
    std::string m_window;
};

}  // namespace bt::test
