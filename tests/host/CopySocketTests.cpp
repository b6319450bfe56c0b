// CopySocketTests.cpp: the socket between a later launch and the running copy:
// what it answers, who it answers, and what a launch hears when nobody does;
// and what a later launch says of each answer of the running copy.
#include "platform/host/sdl/CopySocket.h"
#include "platform/host/sdl/SingleCopy.h"
#include "tests/host/ChildProcess.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <fstream>

namespace bt::test {
namespace {

using namespace std::chrono_literals;
using host::sdl::askCopy;
using host::sdl::CopySocketServer;

std::filesystem::path socketPath()
{
    return testDataDir() / "copy.socket";
}

TEST(CopySocket, AnswersEachRequestFromAnOwnerOnlySocketAndRemovesItAfter)
{
    {
        std::ofstream(socketPath()) << "left by a copy that crashed";
    }
    std::string why;
    auto server = CopySocketServer::listen(socketPath(), [](const std::string& r) { return "seen " + r; }, &why);
    ASSERT_TRUE(server) << why;
    struct stat info{};
    ASSERT_EQ(lstat(socketPath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    for (const std::string request : {"forward ", "forward abc_123"}) {
        EXPECT_EQ(askCopy(socketPath(), request, 2s, &why), "seen " + request) << why;
    }
    server.reset();
    EXPECT_FALSE(std::filesystem::exists(socketPath()));
}

TEST(CopySocket, ALaunchWaitsForACopyStillStartingAndSaysWhyWhenNoneAnswers)
{
    std::string why;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(askCopy(socketPath(), "forward ", 300ms, &why));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "gave up before the wait";
    EXPECT_FALSE(why.empty());

    // A copy that accepts and never answers.
    auto silent = CopySocketServer::listen(
        socketPath(), [](const std::string&) { std::this_thread::sleep_for(1s); return std::string("late"); }, &why);
    ASSERT_TRUE(silent) << why;
    EXPECT_FALSE(askCopy(socketPath(), "forward ", 200ms, &why));
    EXPECT_EQ(why, "it did not answer");
}

TEST(CopySocket, AnotherUsersRequestIsRefused)
{
    const passwd* nobody = getpwnam("nobody");
    if (geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "needs root to ask as another user";
    }
    // Where the other user can reach the socket at all (the data folder is the owner's alone).
    char folder[] = "/tmp/brewtick-copy-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    chmod(folder, 0755);
    const std::filesystem::path path = std::filesystem::path(folder) / "copy.socket";
    std::atomic<int> answered{0};
    std::string why;
    auto server = CopySocketServer::listen(path, [&](const std::string&) { ++answered; return std::string("ok"); },
                                           &why);
    ASSERT_TRUE(server) << why;
    chmod(path.c_str(), 0666);  // as if its mode had been loosened: the peer check still holds
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) {
            _exit(3);
        }
        std::string reason;
        _exit(askCopy(path, "forward ", 2s, &reason) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "another user got an answer";
    EXPECT_EQ(answered.load(), 0);
    server.reset();
    std::filesystem::remove_all(folder);
}

using host::sdl::SingleCopy;

// A later launch passes the launcher's token on, and says what the running copy
// did: whatever the desktop did with the request, never what was hoped.
TEST(SingleCopyLaunch, PassesTheTokenOnAndSaysWhatCameOfIt)
{
    struct Case {
        SingleCopy::Forward did;
        std::string token;     // the launcher's
        std::string received;  // what the running copy gets
        int exitCode;
        std::string says;
    };
    const Case cases[] = {
        {SingleCopy::Forward::InFront, "seat0_123-abc", "seat0_123-abc", 0, "its window is now in front"},
        {SingleCopy::Forward::AsksForAttention, "", "", 0, "kept its window behind, and it now asks for attention"},
        {SingleCopy::Forward::NoWindow, "t", "t", 1, "it has no window to bring forward"},
        // Not a token: it could not be passed on as one, and a line break would end the request.
        {SingleCopy::Forward::InFront, "x\nforward evil", "", 0, "now in front"},
        {SingleCopy::Forward::InFront, "a b", "", 0, "now in front"},
    };
    const auto folder = testDataDir() / "device";
    SingleCopy running(folder);
    ASSERT_EQ(running.claim(), SingleCopy::Claim::Ours);
    std::mutex mutex;
    std::string received = "(nothing)";
    SingleCopy::Forward answer = SingleCopy::Forward::NoWindow;
    running.serve([&](const std::string& token) {
        std::lock_guard lock(mutex);
        received = token;
        return answer;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says + " / " + c.token);
        {
            std::lock_guard lock(mutex);
            answer = c.did;
        }
        SingleCopy later(folder);
        ASSERT_EQ(later.claim(), SingleCopy::Claim::HeldByAnother);
        testing::internal::CaptureStderr();
        EXPECT_EQ(later.bringHolderToFront(c.token), c.exitCode);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        std::lock_guard lock(mutex);
        EXPECT_EQ(received, c.received);
    }
}

}  // namespace
}  // namespace bt::test
