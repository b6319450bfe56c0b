// ProcessTests.cpp: other processes: kills at any moment, two writers at once, when a
// writer's changes are visible, and how long a call waits for another process.
#include "platform/registry/DataFolder.h"
#include "platform/registry/Registry.h"
#include "tests/registry/DurabilityScenario.h"
#include "tests/registry/RegistryTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

extern char** environ;

namespace bt::registry::test {
namespace {

// With output set, the child's stdout is a pipe whose read end lands there; with
// input set, its stdin is a pipe whose write end lands there.
pid_t startWriter(const std::vector<std::string>& arguments, int* output = nullptr, int* input = nullptr)
{
    std::vector<std::string> all{REGISTRY_WRITER_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) {
        if (pipe(pipeEnds) != 0) {
            return -1;
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    }
    int inputEnds[2] = {-1, -1};
    if (input != nullptr) {
        if (pipe(inputEnds) != 0) {
            return -1;
        }
        posix_spawn_file_actions_adddup2(&actions, inputEnds[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, inputEnds[1]);
    }
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (output != nullptr) {
        close(pipeEnds[1]);
        *output = pipeEnds[0];
    }
    if (input != nullptr) {
        close(inputEnds[0]);
        *input = inputEnds[1];
    }
    return spawned == 0 ? pid : -1;
}

// The wait status of the child.
int finish(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string integrityCheck()
{
    const auto file = *deviceDataFolder() / "registry.db";
    sqlite3* db = nullptr;
    std::string answer = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, "PRAGMA integrity_check",
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
                return 0;
            },
            &answer, nullptr);
    }
    sqlite3_close(db);
    return answer;
}

bool anySetAside()
{
    for (const auto& entry : std::filesystem::directory_iterator(*deviceDataFolder())) {
        if (entry.path().filename().string().starts_with("registry.db.corrupt-")) {
            return true;
        }
    }
    return false;
}

TEST(RegistryProcesses, KillAtAnyPointLeavesOldOrNewState)
{
    // The expected states come from running the same sequence here, uninterrupted.
    writeOldState();
    const std::string oldState = dumpTree(kScenarioKey);
    int steps = 0;
    runChangeSequence([&](int step) { steps = step + 1; });
    const std::string newState = dumpTree(kScenarioKey);
    ASSERT_NE(oldState, newState);
    ASSERT_GE(steps, 50);
    Registry::instance().closeStore();

    // An uninterrupted child, timed, to spread the delayed kills over its whole run.
    writeOldState();
    const auto started = std::chrono::steady_clock::now();
    const int clean = finish(startWriter({"sequence", "-1"}));
    const auto runTime = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(WIFEXITED(clean) && WEXITSTATUS(clean) == 0);
    ASSERT_EQ(dumpTree(kScenarioKey), newState);

    struct Kill {
        int step;                                // kill itself before this step; -1: killed from here
        std::chrono::nanoseconds delay{};
    };
    std::vector<Kill> kills;
    for (int step = 0; step < steps; ++step) {
        kills.push_back({step});
    }
    constexpr int kDelayedKills = 30;
    for (int i = 0; i < kDelayedKills; ++i) {
        kills.push_back({-1, runTime * i / kDelayedKills});
    }

    int sawOld = 0;
    int sawNew = 0;
    for (const Kill& planned : kills) {
        SCOPED_TRACE(testing::Message() << "step " << planned.step << " delay " << planned.delay.count() << "ns");
        writeOldState();
        Registry::instance().closeStore();
        const pid_t pid = startWriter({"sequence", std::to_string(planned.step)});
        ASSERT_GT(pid, 0);
        if (planned.step < 0) {
            std::this_thread::sleep_for(planned.delay);
            kill(pid, SIGKILL);
        }
        const int status = finish(pid);
        if (planned.step >= 0) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
        ASSERT_EQ(integrityCheck(), "ok");
        const std::string state = dumpTree(kScenarioKey);
        Registry::instance().closeStore();
        if (state == oldState) {
            ++sawOld;
        } else {
            ASSERT_EQ(state, newState);
            ++sawNew;
        }
    }
    EXPECT_FALSE(anySetAside());
    // Only the kill after the final close can see the new state among the counted steps.
    EXPECT_GE(sawOld, steps - 1);
    EXPECT_GE(sawNew, 1);
}

TEST(RegistryProcesses, TwoWritersAtOnceKeepEveryWrite)
{
    constexpr int kRounds = 60;
    const pid_t first = startWriter({"counter", "A", std::to_string(kRounds)});
    const pid_t second = startWriter({"counter", "B", std::to_string(kRounds)});
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const int firstStatus = finish(first);
    const int secondStatus = finish(second);
    ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    ASSERT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0);

    ASSERT_EQ(integrityCheck(), "ok");
    Key shared(HKEY_CURRENT_USER, u"Software\\Shared");
    // Read-modify-write from both sides: a lost update would show as a smaller count.
    EXPECT_EQ(queryValue(shared.get(), u"Counter").data, dwordBytes(2 * kRounds));
    EXPECT_EQ(valueNames(shared.get()).size(), std::size_t{2 * kRounds + 1});
    for (const char16_t* name : {u"A0", u"A59", u"B0", u"B59"}) {
        EXPECT_EQ(queryValue(shared.get(), name).status, ERROR_SUCCESS);
    }
}

// One line the child says on its stdout, without the newline; "" if it ends first.
std::string readLine(int fd)
{
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n') {
        line.push_back(c);
    }
    return line;
}

bool stillRunning(pid_t pid)
{
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

Fetched sharedValue(std::u16string_view name)
{
    Key shared(HKEY_CURRENT_USER, u"Software\\Shared");
    if (shared.status() != ERROR_SUCCESS) {
        return Fetched{shared.status()};
    }
    return queryValue(shared.get(), name);
}

TEST(RegistryProcesses, AWriteIsInTheStoreOnceTheWriterWaitsWithItsKeyOpen)
{
    for (const char* how : {"sleep", "wait", "message"}) {
        SCOPED_TRACE(how);
        RegDeleteKey(HKEY_CURRENT_USER, u"Software"); // the way before left its value
        int output = -1;
        const pid_t writer = startWriter({"pause", how}, &output);
        ASSERT_GT(writer, 0);
        ASSERT_EQ(readLine(output), "paused");
        close(output);

        // Seen at once, while the writer still has its key open; and kept when it is killed.
        EXPECT_EQ(sharedValue(u"Paused").data, dwordBytes(1));
        EXPECT_TRUE(stillRunning(writer));
        kill(writer, SIGKILL);
        const int status = finish(writer);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(sharedValue(u"Paused").data, dwordBytes(1));
    }
}

TEST(RegistryProcesses, AProcessThatExitsWithItsKeyOpenKeepsItsWrites)
{
    const int status = finish(startWriter({"leave"}));
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(sharedValue(u"Left").data, dwordBytes(1));
    EXPECT_EQ(integrityCheck(), "ok");
}

TEST(RegistryProcesses, ACallGivesUpOnAnotherProcessesLockWithBusy)
{
    int output = -1;
    int input = -1;
    const pid_t writer = startWriter({"busy"}, &output, &input);
    ASSERT_GT(writer, 0);
    ASSERT_EQ(readLine(output), "holding");
    close(output);

    // This process's first call (it opens the store) and a later one: each gives up
    // while the writer still holds the lock, instead of waiting for it.
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Shared", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                             nullptr),
              ERROR_BUSY);
    EXPECT_EQ(key, nullptr);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(HKEY_CURRENT_USER, u"Anything", nullptr, nullptr, nullptr, &size), ERROR_BUSY);
    EXPECT_TRUE(stillRunning(writer));

    close(input);  // the writer's change sequence ends
    const int status = finish(writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(sharedValue(u"Busy").data, dwordBytes(1));
}

} // namespace
} // namespace bt::registry::test
