// EventTests.cpp: auto- and manual-reset events, pulses, waits on several handles.
#include "tests/kernel/ThreadHelpers.h"

#include "platform/kernel/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

using bt::kernel::testing::startThread;

// Waiters are parked deterministically: settle() returns only once they block.
class KernelEventTest : public ::testing::Test {
protected:
    // With the manual clock, settle() can tell when the tracked threads are blocked, and no time
    // passes unless a test advances it.
    void SetUp() override { bt::kernel::useManualClock(); }

    // Starts n threads that each wait on the event with no time limit and count themselves woken.
    std::vector<HANDLE> parkWaiters(HANDLE event, int n)
    {
        // The handles are only returned, so the caller must either add them to m_threads for
        // TearDown or close them itself.
        std::vector<HANDLE> threads;
        for (int i = 0; i < n; ++i) {
            threads.push_back(startThread([this, event] {
                const DWORD result = WaitForSingleObject(event, INFINITE);
                // Counted after the wait returns, so a thread that is still parked never shows up
                // in m_woken.
                m_woken.fetch_add(1);
                return result;
            }));
        }
        // Without this a caller could set or pulse the event before the threads reach their wait,
        // and a pulse with nobody waiting is lost.
        bt::kernel::settle();
        return threads;
    }

    // Closes handles without waiting for the threads, so a test must have released its waiters
    // before it ends: their lambdas still use m_woken.
    void TearDown() override
    {
        for (HANDLE thread : m_threads) {
            CloseHandle(thread);
        }
    }

    // Runs on across calls of parkWaiters within a test, so a test that counts afresh has to zero
    // it.
    std::atomic<int> m_woken{0};
    std::vector<HANDLE> m_threads;
};

TEST_F(KernelEventTest, AutoResetIsConsumedByOneWaitManualStaysSet)
{
    const HANDLE autoEvent = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    const HANDLE manualEvent = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    ASSERT_NE(autoEvent, nullptr);
    ASSERT_NE(manualEvent, nullptr);

    // A time limit of 0 turns the wait into a poll. On the auto-reset event a successful poll also
    // clears it, which is why the same call times out next.
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);

    EXPECT_TRUE(ResetEvent(manualEvent));
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // The event was emptied by the first poll, so the success that follows can only come from this
    // EVENT_SET.
    EXPECT_TRUE(EventModify(autoEvent, EVENT_SET));
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(autoEvent));
    EXPECT_TRUE(CloseHandle(manualEvent));
}

TEST_F(KernelEventTest, SetReleasesOneAutoWaiterOrEveryManualWaiter)
{
    const HANDLE autoEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    m_threads = parkWaiters(autoEvent, 2);
    SetEvent(autoEvent);
    bt::kernel::settle();
    // Both threads were parked, yet one set lets just one through. The count then goes to 2 with
    // the second set, and to 5 when the manual event frees its three.
    EXPECT_EQ(m_woken.load(), 1);
    EXPECT_EQ(WaitForSingleObject(autoEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the waiter consumed it";
    SetEvent(autoEvent);
    bt::kernel::settle();
    EXPECT_EQ(m_woken.load(), 2);

    const HANDLE manualEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    const auto more = parkWaiters(manualEvent, 3);
    m_threads.insert(m_threads.end(), more.begin(), more.end());
    SetEvent(manualEvent);
    bt::kernel::settle();
    EXPECT_EQ(m_woken.load(), 5);
    // Releasing three waiters did not clear the manual event, so a later wait still succeeds at
    // once.
    EXPECT_EQ(WaitForSingleObject(manualEvent, 0), WAIT_OBJECT_0);
    CloseHandle(autoEvent);
    CloseHandle(manualEvent);
}

TEST_F(KernelEventTest, PulseReleasesPresentWaitersAndLeavesEventUnset)
{
    // One row of the table: the kind of event, how many threads are parked on it and how many of
    // them a single pulse must free.
    struct Case {
        BOOL manualReset;
        int waiters;
        int released;
    };
    // The rows without waiters show that a pulse is not remembered; with waiters, the auto-reset
    // event frees one of two and the manual one all three.
    for (const Case c : {Case{FALSE, 0, 0}, Case{FALSE, 2, 1}, Case{TRUE, 0, 0}, Case{TRUE, 3, 3}}) {
        SCOPED_TRACE(::testing::Message() << "manual " << c.manualReset << ", waiters " << c.waiters);
        // The fixture, and so the counter, is shared by all rows; without this the last row would
        // start from the woken threads of the earlier ones.
        m_woken = 0;
        const HANDLE event = CreateEvent(nullptr, c.manualReset, FALSE, nullptr);
        const auto threads = parkWaiters(event, c.waiters);
        EXPECT_TRUE(EventModify(event, EVENT_PULSE));
        bt::kernel::settle();
        EXPECT_EQ(m_woken.load(), c.released);
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        // Let the rest go so no thread outlives the case.
        for (int i = c.released; i < c.waiters; ++i) {
            // Each set frees one auto-reset waiter. Only the row with 2 waiters and 1 released
            // gets here, once; in the others the two numbers are equal.
            SetEvent(event);
        }
        for (HANDLE thread : threads) {
            // The thread must be finished before the event is closed and the next row zeroes the
            // counter.
            EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
            CloseHandle(thread);
        }
        CloseHandle(event);
    }
}

// A set must make its waiter runnable before it returns: settle() right after
// it may not report quiescence while the woken thread still has work to do.
TEST_F(KernelEventTest, SettleAfterSetWaitsForTheWokenThreadsWork)
{
    const HANDLE request = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    std::atomic<int> handled{0};
    // Repeated because a single round could pass by lucky timing even if settle() returned too
    // early.
    constexpr int kRounds = 300;
    m_threads.push_back(startThread([&] {
        for (int i = 0; i < kRounds; ++i) {
            WaitForSingleObject(request, INFINITE);
            handled.fetch_add(1);
        }
        return DWORD{0};
    }));
    for (int i = 1; i <= kRounds; ++i) {
        // Parks the worker in its wait again. An auto-reset event holds at most one set, so the
        // rounds must not overlap.
        bt::kernel::settle();
        SetEvent(request);
        bt::kernel::settle();
        // The worker adds one per request, so after round i the count is exactly i; a smaller
        // value means settle() returned before the work was done.
        ASSERT_EQ(handled.load(), i);
    }
    CloseHandle(request);
}

TEST_F(KernelEventTest, WaitForMultipleReportsLowestSignalledIndex)
{
    HANDLE events[3];
    for (HANDLE& event : events) {
        event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    }
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Set in descending order, so a wait that reported the event set first would return index 2
    // instead of 1.
    SetEvent(events[2]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    // Index 2 is still available because the previous wait consumed only the event it reported.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);

    DWORD result = 0;
    const HANDLE thread = startThread([&] {
        // A plain DWORD is enough here: the test reads it only after waiting for the thread to
        // end.
        result = WaitForMultipleObjects(3, events, FALSE, INFINITE);
        return DWORD{0};
    });
    bt::kernel::settle();
    SetEvent(events[2]);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(result, WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the waiter left the other events alone";
    CloseHandle(thread);
    for (HANDLE event : events) {
        CloseHandle(event);
    }
}

TEST(KernelEventApiTest, RejectsWhatIsNotSupported)
{
    // Cleared first so that the error read below must come from the refused call.
    SetLastError(0);
    EXPECT_EQ(CreateEvent(nullptr, FALSE, FALSE, u"Brew"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));

    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_FALSE(EventModify(event, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Asking to wait for all handles is refused even with a single handle, and with a different
    // error from the empty list below.
    EXPECT_EQ(WaitForMultipleObjects(1, &event, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(WaitForMultipleObjects(0, &event, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(event);
}

// The real clock: short waits only, and no claim about how long they took.
TEST(KernelRealClockTest, TimeOutsAndWakeUps)
{
    // Nothing here advances a clock, so under the manual one the timed waits and sleeps would have
    // nothing to end them.
    ASSERT_FALSE(bt::kernel::usingManualClock());
    const HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 20), static_cast<DWORD>(WAIT_TIMEOUT));

    const uint64_t before = bt::kernel::nowMs();
    Sleep(5);
    EXPECT_GE(bt::kernel::nowMs(), before + 5) << "a sleep lasts at least its time";

    const HANDLE setter = bt::kernel::testing::startThread([event] {
        Sleep(10);
        SetEvent(event);
        return DWORD{0};
    });
    // It does not matter whether the set comes before or after this wait begins, since the event
    // stays set until a wait consumes it.
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
    // The setter uses the event, so it has to end before the event is closed.
    EXPECT_EQ(WaitForSingleObject(setter, INFINITE), WAIT_OBJECT_0);
    CloseHandle(setter);
    CloseHandle(event);
}

}  // namespace
