// CaseProcesses.cpp: gtest's own selection, read after a silent listing pass, and
// one child per case with its output gathered through a pipe.
#include "tests/support/CaseProcesses.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Selection and execution are two steps: one has gtest do a listing run and collects the names it
// marked to run, the other takes such names in order, starting this same executable once per name
// and waiting for it before the next. A child's output comes back through one pipe, and its wait
// status becomes the verdict that is printed in gtest's style and folded into a 0 or 1 exit code.
// Both steps change process-wide state (a gtest flag and stdout, or the environment), so neither
// should overlap with threads that use it.
extern char** environ;

namespace bt::test {

namespace {

struct CaseResult {
    bool passed = false;
    std::string output;
    std::string how;  // why it failed, when it did
    long long ms = 0;
};

// Blocks until the child has ended. A pipe or spawn failure comes back as an unpassed result with
// its reason in `how`, so the caller reports it like a failed case.
CaseResult runChild(const std::string& name, const std::vector<std::string>& arguments)
{
    CaseResult result;
    std::vector<std::string> args = arguments;
    // gtest lets the last of several filter flags win, so this one goes after the copied arguments
    // and overrides a broader filter among them.
    args.push_back("--gtest_filter=" + name);
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // These pointers lead into the strings of `args`, which must stay unchanged until the
        // spawn is done.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both original descriptors out of the started program; the dup2 copies on
    // stdout and stderr do not inherit the flag and survive.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.how = std::string("no pipe: ") + std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    const auto started = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // The child resolves this link while it is still an image of this executable, so neither
    // argv[0] nor the working directory matters.
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The read loop sees end of file only when no write end is open, so the parent must drop its
    // own first.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        // posix_spawn returns the error number itself, so errno is not consulted here.
        result.how = std::string("cannot start: ") + std::strerror(spawned);
        return result;
    }
    char buffer[4096];
    // Draining comes before waitpid: a child that fills the pipe would block on its write and
    // never exit. An interrupted read is tried again.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof(buffer))) != 0;) {
        if (n > 0) {
            result.output.append(buffer, static_cast<size_t>(n));
        } else if (errno != EINTR) {
            break;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                    .count();
    if (WIFEXITED(status)) {
        result.passed = WEXITSTATUS(status) == 0;
        result.how = "exit status " + std::to_string(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
        result.how = std::string("killed by ") + strsignal(WTERMSIG(status));
    }
    return result;
}

}  // namespace

std::vector<std::string> selectedCases()
{
    // gtest settles which cases run (filter, disabled ones, this shard) at the start
    // of a run; a listing run does just that much, with its list sent nowhere.
    const bool listing = GTEST_FLAG_GET(list_tests);
    GTEST_FLAG_SET(list_tests, true);
    // Text already buffered must leave before the redirection, or it would end up in /dev/null.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
    }
    const int listed = RUN_ALL_TESTS();
    // The listing may still sit in the buffer; it has to be flushed while stdout points at
    // /dev/null.
    std::fflush(stdout);
    if (saved >= 0 && nowhere >= 0) {
        dup2(saved, STDOUT_FILENO);
    }
    if (saved >= 0) {
        close(saved);
    }
    if (nowhere >= 0) {
        close(nowhere);
    }
    // Without this, a later RUN_ALL_TESTS in this process would list the cases again instead of
    // running them.
    GTEST_FLAG_SET(list_tests, listing);
    if (listed != 0) {
        return {};
    }

    std::vector<std::string> cases;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); s++) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); t++) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            if (info.should_run()) {
                cases.push_back(std::string(info.test_suite_name()) + "." + info.name());
            }
        }
    }
    return cases;
}

int runCasesInOwnProcesses(const std::vector<std::string>& cases, const std::vector<std::string>& arguments)
{
    // The selection above already took this shard's part; each child runs its one case whole.
    unsetenv("GTEST_TOTAL_SHARDS");
    unsetenv("GTEST_SHARD_INDEX");
    std::printf("[==========] Running %zu tests, each in a process of its own.\n", cases.size());
    std::vector<std::string> failed;
    for (const std::string& name : cases) {
        // Shows the lines so far before a child that may take long.
        std::fflush(stdout);
        const CaseResult result = runChild(name, arguments);
        if (result.passed) {
            std::printf("[       OK ] %s (%lld ms)\n", name.c_str(), result.ms);
            continue;
        }
        failed.push_back(name);
        std::printf("[ RUN      ] %s\n%s[  FAILED  ] %s (%s, %lld ms)\n", name.c_str(), result.output.c_str(),
                    name.c_str(), result.how.c_str(), result.ms);
    }
    // With four cases of which two fail, this prints 4 ran and 2 passed.
    std::printf("[==========] %zu tests ran.\n[  PASSED  ] %zu tests.\n", cases.size(), cases.size() - failed.size());
    if (!failed.empty()) {
        std::printf("[  FAILED  ] %zu tests, listed below:\n", failed.size());
        for (const std::string& name : failed) {
            std::printf("[  FAILED  ] %s\n", name.c_str());
        }
    }
    std::fflush(stdout);
    return failed.empty() ? 0 : 1;
}

}  // namespace bt::test
