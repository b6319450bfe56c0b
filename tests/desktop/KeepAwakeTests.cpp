// KeepAwakeTests.cpp: when the device keeps the desktop awake and lets it go (its
// idle time-out after the last idle-timer reset), on a host clock the test moves,
// and the SDL host's timer that asks it again.
#include "platform/host/Device.h"
#include "platform/host/sdl/DesktopAwakeTimer.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using bt::host::Device;
using namespace std::chrono_literals;

struct AwakeHost final : bt::host::Host {
    uint64_t now = 1000;
    std::vector<bool> calls;
    std::vector<uint64_t> extended;
    uint64_t nowMs() const override { return now; }
    void setDesktopKeptAwake(bool awake) override { calls.push_back(awake); }
    void desktopAwakeExtended(uint64_t forMs) override { extended.push_back(forMs); }
};

// Not the default time-out, so the hold is seen to follow the profile's.
constexpr uint64_t kIdleMs = 45'000;

class KeepAwake : public testing::Test {
protected:
    void SetUp() override
    {
        auto host = std::make_unique<AwakeHost>();
        m_host = host.get();
        bt::host::Profile profile;
        profile.idleTimeMs = kIdleMs;
        Device::install(std::move(host), profile);
    }
    void resetAt(uint64_t ms)
    {
        m_host->now = ms;
        Device::instance().resetIdleTimer();
    }
    std::optional<uint64_t> updateAt(uint64_t ms)
    {
        m_host->now = ms;
        return Device::instance().updateDesktopAwake();
    }

    AwakeHost* m_host = nullptr;
};

TEST_F(KeepAwake, HeldFromTheFirstResetUntilTheIdleTimeOutPassesWithoutOne)
{
    EXPECT_EQ(updateAt(500), std::nullopt);  // nothing held yet
    EXPECT_TRUE(m_host->calls.empty());
    resetAt(1000);
    EXPECT_EQ(m_host->calls, std::vector<bool>{true});
    EXPECT_EQ(updateAt(1000), kIdleMs);
    EXPECT_EQ(updateAt(1000 + kIdleMs - 1), 1u);
    EXPECT_TRUE(Device::instance().desktopKeptAwake());
    EXPECT_EQ(updateAt(1000 + kIdleMs), std::nullopt);
    EXPECT_EQ(m_host->calls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(Device::instance().desktopKeptAwake());
    EXPECT_EQ(updateAt(99'000), std::nullopt);
    EXPECT_EQ(m_host->calls.size(), 2u);
}

TEST_F(KeepAwake, ResetsEveryTwentySecondsKeepItHeldWithOneRequest)
{
    for (uint64_t t = 0; t <= 100'000; t += 20'000) {
        resetAt(t);
        // The timer wakes when the last answer said, and is sent further on.
        EXPECT_EQ(updateAt(t + 10'000), kIdleMs - 10'000);
    }
    EXPECT_EQ(m_host->calls, std::vector<bool>{true});
    // Every reset after the first tells the host how far the hold now reaches.
    EXPECT_EQ(m_host->extended, std::vector<uint64_t>(5, kIdleMs));
    EXPECT_EQ(updateAt(100'000 + kIdleMs), std::nullopt);
    // A new run holds it again.
    resetAt(500'000);
    EXPECT_EQ(m_host->calls, (std::vector<bool>{true, false, true}));
}

// The SDL host's timer, with a stand-in for the Device's answers.
struct Answers {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<uint64_t>> script;
    size_t asked = 0;

    std::optional<uint64_t> next()
    {
        std::lock_guard lock(mutex);
        const auto answer = asked < script.size() ? script[asked] : std::nullopt;
        ++asked;
        changed.notify_all();
        return answer;
    }
    bool waitForAsked(size_t count)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return asked >= count; });
    }
};

TEST(DesktopAwakeTimer, AsksAgainAfterEachDelayUntilReleased)
{
    Answers answers;
    answers.script = {3, 1, std::nullopt, 2, std::nullopt};
    bt::host::sdl::DesktopAwakeTimer timer([&] { return answers.next(); });
    timer.start();
    ASSERT_TRUE(answers.waitForAsked(3));
    // Released: it waits for the next start instead of asking on.
    timer.start();
    ASSERT_TRUE(answers.waitForAsked(5));
    timer.shutDown();
    EXPECT_EQ(answers.asked, 5u);
}

// Voluntary context switches of this process's thread of that name so far.
long switchesOf(const std::string& name)
{
    for (const bt::test::ProcessThread& thread : bt::test::processThreads()) {
        if (thread.name == name) {
            return bt::test::voluntarySwitches(thread);
        }
    }
    return -1;
}

TEST(DesktopAwakeTimer, ResetsWhileHeldMoveTheNextAskingOnWithoutWakingIt)
{
    Answers answers;
    answers.script = {300, std::nullopt};
    bt::host::sdl::DesktopAwakeTimer timer([&] { return answers.next(); });
    timer.start();
    ASSERT_TRUE(answers.waitForAsked(1));
    std::this_thread::sleep_for(50ms);  // the answer's alarm is set
    const long before = switchesOf("bt-awake");
    ASSERT_GE(before, 0) << "no thread named bt-awake";
    for (int i = 0; i < 8; ++i) {
        timer.postpone(1500);
        std::this_thread::sleep_for(100ms);
    }
    // 850 ms on: the 300 ms answer was moved on by every reset, and the thread slept through them.
    EXPECT_EQ(switchesOf("bt-awake"), before);
    EXPECT_EQ(answers.asked, 1u);
    // Once the resets stop, it asks again when the last one said.
    ASSERT_TRUE(answers.waitForAsked(2));
    timer.shutDown();
}

}  // namespace
