// ChildProcess.cpp: fork/exec with environment edits and a bounded wait.
#include "tests/host/ChildProcess.h"

#include <sstream>

#include <fstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace bt::test {

// Runs a program with fork and exec and tracks it through one cached status: a positive m_pid with
// an empty m_status means the child has not been reaped yet. waitFor and kill both reap the child
// and fill m_status; from then on kill and signal do nothing, so a pid the system may have reused
// is not signalled. runCommand takes a separate route, through popen and a shell, and haveProgram
// builds on it.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& setEnv,
                           const std::vector<std::string>& unsetEnv, const std::string& stdoutPath,
                           const std::string& stderrPath, int extraFd)
{
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // The child's environment is built here, before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> environment;
    // An inherited entry is left out when its name is unset or set anew, so no name appears twice:
    // with "A=2" in setEnv, an inherited "A=1" is dropped here and "A=2" is appended below.
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool dropped = false;
        for (const auto& other : unsetEnv) {
            dropped = dropped || other == name;
        }
        for (const auto& other : setEnv) {
            dropped = dropped || other.substr(0, other.find('=')) == name;
        }
        if (!dropped) {
            environment.push_back(text);
        }
    }
    environment.insert(environment.end(), setEnv.begin(), setEnv.end());
    std::vector<char*> envp;
    // These pointers reach into environment's strings, so environment must not grow after this
    // loop.
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    m_pid = fork();
    // The parent leaves here with the child's pid, or with -1 when fork failed; started() tells
    // the two apart.
    if (m_pid != 0) {
        return;
    }
    auto redirect = [](const std::string& path, int fd) {
        if (!path.empty()) {
            // When the file cannot be opened, the child keeps the stream it inherited.
            const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (file >= 0) {
                dup2(file, fd);
                close(file);
            }
        }
    };
    redirect(stdoutPath, STDOUT_FILENO);
    redirect(stderrPath, STDERR_FILENO);
    if (extraFd >= 0) {
        // Clearing the descriptor flags removes close-on-exec, so extraFd stays open in the new
        // program.
        fcntl(extraFd, F_SETFD, 0);
    }
    execvpe(args[0], args.data(), envp.data());
    // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied from
    // the parent; waitFor then reports 127.
    _exit(127);
}

ChildProcess::~ChildProcess()
{
    kill();
}

std::optional<int> ChildProcess::waitFor(std::chrono::milliseconds timeout)
{
    if (m_status || m_pid <= 0) {
        return m_status;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // Exit code 3 is stored as 3, death by SIGKILL as -9.
            m_status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return m_status;
        }
        // Checked after waitpid, so even a zero timeout polls the child once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::kill()
{
    if (m_pid > 0 && !m_status) {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        // SIGKILL cannot be caught or ignored, so this wait blocks only briefly, and it leaves no
        // zombie.
        waitpid(m_pid, &status, 0);
        m_status = -SIGKILL;
    }
}

void ChildProcess::signal(int number)
{
    if (m_pid > 0 && !m_status) {
        ::kill(m_pid, number);
    }
}

std::string runCommand(const std::string& command, int* exitCode)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        if (exitCode != nullptr) {
            *exitCode = -1;
        }
        return output;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        output.append(buffer, n);
    }
    const int status = pclose(pipe);
    if (exitCode != nullptr) {
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return output;
}

bool haveProgram(const std::string& name)
{
    int code = 0;
    runCommand("command -v " + name + " >/dev/null 2>&1", &code);
    return code == 0;
}

std::filesystem::path testDataDir()
{
    const char* dir = std::getenv("BREWTICK_DATA_HOME");
    // Without the variable, the system's temporary folder is used.
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
}

std::string readTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace bt::test
