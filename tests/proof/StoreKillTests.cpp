// StoreKillTests.cpp: the program's exit save, killed at random moments, a kill right
// after the Presets dialog's OK, and two copies of the program on one store exiting in
// either order. Each child is the headless program in a process of its own
// (StoreChild.cpp) on this test's data folder.
#include "tests/host/ChildProcess.h"
#include "tests/proof/StoreVersions.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace bt::test {
namespace {

using namespace std::chrono_literals;

constexpr int kPresets = 200;
constexpr int kKillsPerSeed = 50;

std::filesystem::path dataDir() { return std::getenv("BREWTICK_DATA_HOME"); }

std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void resetStore(int version)
{
    RegDeleteKey(HKEY_CURRENT_USER, kPresetsKey);
    seedPresets(storeVersion(kPresets, version));
}

// Which version the store holds, or -1 for anything else (a mix, nothing, a broken key).
int storedVersion(const std::vector<int>& candidates)
{
    const StoreContents contents = readStore();
    for (int version : candidates) {
        if (contents.keyExists && contents.otherValues == 0 && contents.presets == storeVersion(kPresets, version)) {
            return version;
        }
    }
    return -1;
}

// A store file set aside as broken is the one outcome the registry may not hide.
bool storeSetAside()
{
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        if (entry.path().filename().string().starts_with("registry.db.corrupt")) {
            return true;
        }
    }
    return false;
}

class Child {
public:
    Child(const std::string& name, std::vector<std::string> env)
        : m_out(dataDir() / (name + ".out")), m_err(dataDir() / (name + ".err"))
    {
        env.push_back("BREWTICK_DATA_HOME=" + dataDir().string());
        m_process = std::make_unique<ChildProcess>(std::vector<std::string>{PROOF_CHILD_PATH}, env,
                                                   std::vector<std::string>{}, m_out.string(), m_err.string());
    }
    std::optional<int> wait() { return m_process->waitFor(60s); }
    std::string output() const { return readText(m_out); }
    std::string errors() const { return readText(m_err); }
    bool ready() const { return output().find("ready\n") != std::string::npos; }
    long long windowUs() const
    {
        const std::string text = output();
        const auto at = text.find("window-us ");
        return at == std::string::npos ? -1 : std::stoll(text.substr(at + 10));
    }

private:
    std::filesystem::path m_out;
    std::filesystem::path m_err;
    std::unique_ptr<ChildProcess> m_process;
};

class ProofKillAtSave : public testing::TestWithParam<int> {};

TEST_P(ProofKillAtSave, LeavesTheOldStoreOrTheNewOne)
{
    // Clean exits first: they show the change reaches the store and how long the exit
    // lasts from the frame's destruction. The kills spread over half as much again as
    // the longest.
    long long windowUs = 0;
    for (int run = 0; run < 3; run++) {
        resetStore(0);
        Child child("calibrate", {"PROOF_CHANGE=1"});
        ASSERT_EQ(child.wait(), 0) << child.errors();
        ASSERT_GT(child.windowUs(), 0) << child.output();
        windowUs = std::max(windowUs, child.windowUs());
        ASSERT_EQ(1, storedVersion({0, 1}));
    }

    std::mt19937 random(static_cast<unsigned>(GetParam()));
    int killed = 0, exited = 0, kept = 0, replaced = 0;
    // Where the commit fell: the latest kill that left the old store, the earliest the new.
    long long lastOldUs = -1, firstNewUs = -1;
    for (int kill = 0; kill < kKillsPerSeed; kill++) {
        resetStore(0);
        // A kill that still found the old store moves the range on: a run slower than
        // the clean ones must still see kills after its commit.
        const long long upper = std::max(windowUs, lastOldUs) * 3 / 2;
        const long long at = std::uniform_int_distribution<long long>(0, upper)(random);
        Child child("kill", {"PROOF_CHANGE=1", "PROOF_KILL_US=" + std::to_string(at)});
        const std::optional<int> status = child.wait();
        ASSERT_TRUE(status.has_value()) << "the child hung, kill at " << at << " us";
        ASSERT_TRUE(*status == -SIGKILL || *status == 0) << *status << "\n" << child.errors();
        (*status == 0 ? exited : killed)++;

        const int version = storedVersion({0, 1});
        ASSERT_NE(-1, version) << "a mix or nothing after a kill at " << at << " us of " << windowUs;
        ASSERT_FALSE(storeSetAside()) << "the store broke after a kill at " << at << " us";
        (version == 0 ? kept : replaced)++;
        if (version == 0) {
            lastOldUs = std::max(lastOldUs, at);
        } else if (firstNewUs < 0 || at < firstNewUs) {
            firstNewUs = at;
        }
    }
    std::printf("exit window %lld us; %d killed, %d exited first; old store %d (latest at %lld us), "
                "new store %d (earliest at %lld us)\n",
                windowUs, killed, exited, kept, lastOldUs, replaced, firstNewUs);
    RecordProperty("killed", killed);
    RecordProperty("kept", kept);
    RecordProperty("replaced", replaced);
    // Kills spread over the whole exit must land both before and after the commit,
    // or they did not cover the save at all.
    EXPECT_GT(kept, 0);
    EXPECT_GT(replaced, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ProofKillAtSave, testing::Range(1, 5));

// Presets confirmed with OK are in the store at once: a kill right after loses nothing.
TEST(ProofKillAfterOk, KeepsThePresetsConfirmed)
{
    resetStore(0);
    Child child("confirm", {"PROOF_CONFIRM=Sencha"});
    ASSERT_EQ(child.wait(), -SIGKILL) << child.output() << child.errors();
    std::vector<StoredPreset> expected = storeVersion(kPresets, 0);
    expected.push_back({u"Sencha", 3});
    const StoreContents contents = readStore();
    EXPECT_EQ(contents.presets, expected);
    EXPECT_EQ(contents.otherValues, 0);
}

// Two copies start on the same store, each changes the presets its own way, and
// they exit in the order given; the store then holds what the last one saved.
struct ExitOrder {
    const char* name;
    bool firstIsA;
};

void PrintTo(const ExitOrder& order, std::ostream* out) { *out << order.name; }

class ProofTwoCopies : public testing::TestWithParam<ExitOrder> {};

TEST_P(ProofTwoCopies, TheLastToExitWins)
{
    resetStore(0);
    const auto goA = dataDir() / "go-a";
    const auto goB = dataDir() / "go-b";
    Child a("a", {"PROOF_CHANGE=2", "PROOF_GO=" + goA.string()});
    Child b("b", {"PROOF_CHANGE=3", "PROOF_GO=" + goB.string()});
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!(a.ready() && b.ready()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_TRUE(a.ready() && b.ready()) << a.errors() << b.errors();

    Child& first = GetParam().firstIsA ? a : b;
    Child& last = GetParam().firstIsA ? b : a;
    std::ofstream(GetParam().firstIsA ? goA : goB).put('\n');
    ASSERT_EQ(first.wait(), 0) << first.errors();
    EXPECT_EQ(GetParam().firstIsA ? 2 : 3, storedVersion({0, 2, 3}));
    std::ofstream(GetParam().firstIsA ? goB : goA).put('\n');
    ASSERT_EQ(last.wait(), 0) << last.errors();

    EXPECT_EQ(GetParam().firstIsA ? 3 : 2, storedVersion({0, 2, 3}));
    EXPECT_FALSE(storeSetAside());
}

INSTANTIATE_TEST_SUITE_P(Orders, ProofTwoCopies,
                         testing::Values(ExitOrder{"AThenB", true}, ExitOrder{"BThenA", false}),
                         [](const testing::TestParamInfo<ExitOrder>& info) { return info.param.name; });

}  // namespace
}  // namespace bt::test
