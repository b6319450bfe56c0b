// ChildProcess.h: starting helper programs (Xvfb, the demo) from tests and
// waiting for them with a deadline, so a hung child fails a test instead of
// hanging it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bt::test {

class ChildProcess {
public:
    // Starts argv[0] (searched on PATH) with the current environment changed
    // by setEnv ("NAME=value") and unsetEnv; stdout and stderr go to files
    // when named. Fails the calling test when it cannot start.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv = {},
                 const std::vector<std::string>& unsetEnv = {}, const std::string& stdoutPath = {},
                 const std::string& stderrPath = {}, int extraFd = -1);
    ~ChildProcess();  // kills a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // The exit code, or -(signal) when killed; empty if still running at the deadline.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    void kill();
    void signal(int number);  // to a running child

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

// Runs a shell command line, returns its stdout; *exitCode gets its status.
std::string runCommand(const std::string& command, int* exitCode = nullptr);

// Whether a program is on PATH.
bool haveProgram(const std::string& name);

// This test process's own data folder (BREWTICK_DATA_HOME, set by the test main).
std::filesystem::path testDataDir();

// A text file's whole contents; empty when it cannot be read (logs for failure messages).
std::string readTextFile(const std::filesystem::path& path);

}  // namespace bt::test
