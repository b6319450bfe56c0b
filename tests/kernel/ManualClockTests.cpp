// ManualClockTests.cpp: time that moves only when the test advances it.
#include "tests/kernel/ThreadHelpers.h"

#include "platform/kernel/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using bt::kernel::testing::startThread;

// Switches to the manual clock and keeps a log that test threads append to, mostly tick counts
// taken as they wake. A test starts its threads, advances the clock by a chosen amount and
// compares the log with the exact times or values expected.
class KernelManualClockTest : public ::testing::Test {
protected:
    void SetUp() override { bt::kernel::useManualClock(); }

    void record(DWORD value)
    {
        std::lock_guard lock(m_mutex);
        m_log.push_back(value);
    }

    // Returns a copy made under the lock, so a test can compare it while threads go on recording.
    std::vector<DWORD> log()
    {
        std::lock_guard lock(m_mutex);
        return m_log;
    }

    std::mutex m_mutex;
    std::vector<DWORD> m_log;
};

TEST_F(KernelManualClockTest, SettleAndAdvanceWithoutThreads)
{
    bt::kernel::settle();
    const DWORD start = GetTickCount();
    // With no thread to wait for, both this and settle() must simply return.
    bt::kernel::advanceManualClock(5000);
    EXPECT_EQ(GetTickCount(), start + 5000);
    EXPECT_EQ(bt::kernel::nowMs(), uint64_t{start} + 5000);
    bt::kernel::settle();
}

TEST_F(KernelManualClockTest, TimeOutFallsExactlyOnItsDeadline)
{
    const HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    // WAIT_FAILED stands for "not returned yet", as the wait is expected to end in WAIT_TIMEOUT.
    std::atomic<DWORD> result{WAIT_FAILED};
    const DWORD start = GetTickCount();
    const HANDLE thread = startThread([&] {
        result = WaitForSingleObject(event, 500);
        record(GetTickCount());
        return DWORD{0};
    });
    // No settle() comes first, so the advance itself must let the new thread reach its wait before
    // time moves; otherwise the deadline would fall later than start + 500.
    bt::kernel::advanceManualClock(499);
    EXPECT_EQ(result.load(), WAIT_FAILED) << "still waiting one millisecond before the deadline";
    bt::kernel::advanceManualClock(1);
    EXPECT_EQ(result.load(), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(log(), std::vector<DWORD>{start + 500});
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
    CloseHandle(event);
}

// Each thread of the chain is woken by the one before, sleeps, notes the time
// and wakes the next: one advance must stop at every deadline on the way.
TEST_F(KernelManualClockTest, AdvanceStepsFromDeadlineToDeadline)
{
    constexpr int kLinks = 4;
    std::vector<HANDLE> events;
    for (int i = 0; i <= kLinks; ++i) {
        // One event more than there are links: link i waits on event i and sets event i + 1, and
        // the last event marks the end of the chain.
        events.push_back(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    }
    std::vector<HANDLE> threads;
    for (int i = 0; i < kLinks; ++i) {
        threads.push_back(startThread([this, &events, i] {
            WaitForSingleObject(events[i], INFINITE);
            // The sleeps are 100, 200, 300 and 400 ms, each begun when the previous link wakes, so
            // the links wake at 100, 300, 600 and 1000.
            Sleep(100 * (i + 1));
            record(GetTickCount());
            SetEvent(events[i + 1]);
            return DWORD{0};
        }));
    }
    bt::kernel::settle();
    const DWORD start = GetTickCount();
    SetEvent(events[0]);
    bt::kernel::advanceManualClock(250);
    EXPECT_EQ(log(), (std::vector<DWORD>{start + 100})) << "the second link sleeps until 300";
    // Starts at 250 and ends at 5250. Jumping there in one go would make the second link record
    // 5250 instead of 300.
    bt::kernel::advanceManualClock(5000);
    EXPECT_EQ(log(), (std::vector<DWORD>{start + 100, start + 300, start + 600, start + 1000}));
    EXPECT_EQ(WaitForSingleObject(events[kLinks], 0), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount(), start + 5250);
    for (HANDLE thread : threads) {
        EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
        CloseHandle(thread);
    }
    for (HANDLE event : events) {
        CloseHandle(event);
    }
}

// The countdown's shape: a fresh 1000 ms wait after each tick, and each tick's
// work is a synchronous round trip to another thread (the user interface).
class KernelCountdownTest : public KernelManualClockTest {
protected:
    // The base must run first, so that the clock is already manual when the thread below starts
    // waiting.
    void SetUp() override
    {
        KernelManualClockTest::SetUp();
        m_stop = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        m_request = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        m_reply = CreateEvent(nullptr, FALSE, FALSE, nullptr);
        m_ui = startThread([this] {
            // Answers one request per round, and ends when it is woken with m_seconds below zero.
            while (WaitForSingleObject(m_request, INFINITE) == WAIT_OBJECT_0 && m_seconds.load() >= 0) {
                // Recorded before the reply, so the countdown cannot change m_seconds until this
                // tick's value is in the log.
                record(static_cast<DWORD>(m_seconds.load()));
                SetEvent(m_reply);
            }
            return DWORD{0};
        });
    }

    void TearDown() override
    {
        // Stored before the set, because the thread reads it on waking. The countdown must have
        // ended by now, as it shares m_seconds and the request event.
        m_seconds = -1;
        SetEvent(m_request);
        EXPECT_EQ(WaitForSingleObject(m_ui, INFINITE), WAIT_OBJECT_0);
        for (HANDLE handle : {m_ui, m_stop, m_request, m_reply}) {
            CloseHandle(handle);
        }
    }

    // The caller closes the returned handle. The thread's exit code is the number of ticks it
    // completed, whether it ran out or was stopped.
    HANDLE startCountdown(int seconds)
    {
        m_seconds = seconds;
        return startThread([this] {
            DWORD ticks = 0;
            while (m_seconds.load() > 0) {
                const DWORD result = WaitForSingleObject(m_stop, 1000);
                if (result == WAIT_OBJECT_0) {
                    break;
                }
                if (result == WAIT_TIMEOUT) {
                    // Lowered before the request, so a run from 240 logs 239 first and 0 last.
                    --m_seconds;
                    ++ticks;
                    SetEvent(m_request);
                    // The next 1000 ms wait starts only after the reply. The round trip takes no
                    // manual time, so the ticks stay exactly 1000 ms apart.
                    WaitForSingleObject(m_reply, INFINITE);
                }
            }
            return ticks;
        });
    }

    HANDLE m_stop = nullptr;
    HANDLE m_request = nullptr;
    HANDLE m_reply = nullptr;
    HANDLE m_ui = nullptr;
    std::atomic<int> m_seconds{0};
};

TEST_F(KernelCountdownTest, FourMinutesRunInOneAdvanceWithEveryTickSeen)
{
    const DWORD start = GetTickCount();
    const HANDLE countdown = startCountdown(240);
    bt::kernel::advanceManualClock(240 * 1000);

    std::vector<DWORD> expected;
    // The end test sits inside the loop because left is unsigned: a condition of left >= 0 would
    // always hold.
    for (DWORD left = 239;; --left) {
        expected.push_back(left);
        if (left == 0) {
            break;
        }
    }
    EXPECT_EQ(log(), expected);
    ASSERT_EQ(WaitForSingleObject(countdown, 0), WAIT_OBJECT_0) << "the countdown ended within the advance";
    DWORD ticks = 0;
    GetExitCodeThread(countdown, &ticks);
    EXPECT_EQ(ticks, 240u);
    EXPECT_EQ(GetTickCount(), start + 240000);
    CloseHandle(countdown);
}

TEST_F(KernelCountdownTest, StopBetweenTicksEndsTheRun)
{
    const HANDLE countdown = startCountdown(240);
    // Ticks fall at 1000, 2000 and 3000, which leaves the countdown halfway through its fourth
    // wait.
    bt::kernel::advanceManualClock(3500);
    EXPECT_EQ(log(), (std::vector<DWORD>{239, 238, 237}));
    SetEvent(m_stop);
    // Lets the stopped thread finish without moving the clock, so the poll below can use a limit
    // of 0.
    bt::kernel::settle();
    ASSERT_EQ(WaitForSingleObject(countdown, 0), WAIT_OBJECT_0);
    DWORD ticks = 0;
    GetExitCodeThread(countdown, &ticks);
    EXPECT_EQ(ticks, 3u);
    bt::kernel::advanceManualClock(10000);
    EXPECT_EQ(log().size(), 3u) << "no tick after the stop";
    CloseHandle(countdown);
}

// A thread that only tracks itself (as a host's user-interface thread does)
// holds the clock back just like one made by CreateThread.
TEST_F(KernelManualClockTest, SelfTrackedThreadIsWaitedFor)
{
    std::atomic<bool> done{false};
    const HANDLE tracking = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    const DWORD start = GetTickCount();
    std::thread worker([&] {
        // Tracking begins before the event is set, so once the test's wait returns, the advance is
        // sure to take this thread into account.
        bt::kernel::TrackedThreadScope tracked;
        SetEvent(tracking);
        Sleep(2000);
        record(GetTickCount());
        // Puts the final store at 2001, which shows that an advance to 2000 does not run on past
        // its target.
        Sleep(1);
        done = true;
    });
    ASSERT_EQ(WaitForSingleObject(tracking, INFINITE), WAIT_OBJECT_0);
    bt::kernel::advanceManualClock(1999);
    EXPECT_TRUE(log().empty());
    bt::kernel::advanceManualClock(1);
    EXPECT_EQ(log(), std::vector<DWORD>{start + 2000});
    EXPECT_FALSE(done.load()) << "its second sleep is due at 2001";
    bt::kernel::advanceManualClock(1);
    EXPECT_TRUE(done.load());
    worker.join();
    CloseHandle(tracking);
}

}  // namespace
