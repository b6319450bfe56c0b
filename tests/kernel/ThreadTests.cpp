// ThreadTests.cpp: thread lifecycle, ids, exit hooks and per-thread last error.
#include "tests/kernel/ThreadHelpers.h"

#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using bt::kernel::testing::startThread;

// Takes one thread through suspended, running and ended, and checks two views of it at each stage.
// They have to agree: STILL_ACTIVE goes with WAIT_TIMEOUT, and the returned 42 goes with
// WAIT_OBJECT_0.
TEST(KernelThreadTest, SuspendedThreadRunsOnlyAfterResumeAndReportsItsExitCode)
{
    bt::kernel::useManualClock();
    std::atomic<bool> ran{false};
    DWORD id = 0;
    const HANDLE thread = startThread(
        [&] {
            ran = true;
            return DWORD{42};
        },
        CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);

    bt::kernel::settle();  // a suspended thread counts as blocked
    EXPECT_FALSE(ran.load());
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    // A zero timeout makes the wait a poll, so the suspended thread gives WAIT_TIMEOUT at once
    // instead of hanging the test.
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // ResumeThread returns the suspend count from before the call. CREATE_SUSPENDED starts it at
    // 1, so 1 here means it has dropped to 0 and the thread may run.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(ran.load());
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(ResumeThread(thread), 0u) << "an ended thread has no suspend count";
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "an ended thread stays signalled";
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(KernelThreadTest, RunningThreadIsStillActiveUntilItReturns)
{
    // Manual-reset and initially unset. The body cannot return before SetEvent, so the
    // still-active checks hold whether or not the new thread has reached its wait yet.
    const HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    const HANDLE thread = startThread([release] {
        WaitForSingleObject(release, INFINITE);
        return DWORD{7};
    });
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(release);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    CloseHandle(thread);
    // Closed only after the wait on the thread has succeeded, when the body can no longer be using
    // the event.
    CloseHandle(release);
}

// The countdown pattern: the thread closes its own handle and keeps running.
TEST(KernelThreadTest, ThreadMayCloseItsOwnHandleWhileRunning)
{
    bt::kernel::useManualClock();
    HANDLE self = nullptr;
    std::atomic<BOOL> closed{FALSE};
    std::atomic<bool> after{false};
    // Created suspended so that self is assigned before the body reads it; a thread that started
    // at once could pass null to CloseHandle.
    self = startThread(
        [&] {
            closed = CloseHandle(self);
            // Keeps the body alive beyond its own CloseHandle. Under the manual clock this sleep
            // lasts until the test advances time by 1000 ms.
            Sleep(1000);
            after = true;
            return DWORD{0};
        },
        CREATE_SUSPENDED);
    ASSERT_NE(self, nullptr);
    ResumeThread(self);
    // Returns when the thread is blocked in its sleep, so closed has been set by then.
    bt::kernel::settle();
    EXPECT_TRUE(closed.load());
    DWORD code = 0;
    // The handle value is dead although its thread still lives. The last error is read straight
    // after, before another call can change it.
    EXPECT_FALSE(GetExitCodeThread(self, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // With the handle closed there is nothing to wait on, so the clock brings the thread to its
    // end. The check that follows relies on the woken body having run on by the time this returns.
    bt::kernel::advanceManualClock(1000);
    EXPECT_TRUE(after.load());
}

TEST(KernelThreadTest, IdsAndLastErrorBelongToEachThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // Plain variables are enough here: the body writes them before it ends, and the test reads
    // them after its wait on the thread has succeeded.
    DWORD reported = 0;
    DWORD seen = 0;
    // Starts at 1 because the expected ERROR_SUCCESS is 0; the check cannot pass unless the body
    // stored a value.
    DWORD errorSeen = 1;
    const HANDLE thread = startThread(
        [&] {
            seen = GetCurrentThreadId();
            errorSeen = GetLastError();
            // Differs from the creator's ERROR_ACCESS_DENIED, so an error slot shared between
            // threads would show up in the creator's final check.
            SetLastError(ERROR_BUSY);
            return DWORD{0};
        },
        0, &reported);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(seen, reported);
    EXPECT_NE(seen, GetCurrentThreadId());
    EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
    EXPECT_EQ(errorSeen, static_cast<DWORD>(ERROR_SUCCESS)) << "a new thread starts with no error";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(thread);
}

TEST(KernelThreadTest, CreateThreadRejectsBadArguments)
{
    // Cleared first, so the code read below has to come from the failed CreateThread.
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(startThread([] { return DWORD{0}; }, 0x8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(KernelThreadTest, StackReservationFlagIsAccepted)
{
    // The second pass adds CREATE_SUSPENDED to show that the reservation flag does not hide it:
    // that thread still needs a resume, which reports a previous count of 1.
    for (const DWORD flags : {DWORD{STACK_SIZE_PARAM_IS_A_RESERVATION},
                              DWORD{STACK_SIZE_PARAM_IS_A_RESERVATION | CREATE_SUSPENDED}}) {
        SCOPED_TRACE(flags);
        std::atomic<bool> ran{false};
        const HANDLE thread = startThread(
            [&] {
                ran = true;
                return DWORD{5};
            },
            flags);
        ASSERT_NE(thread, nullptr);
        if ((flags & CREATE_SUSPENDED) != 0) {
            EXPECT_EQ(ResumeThread(thread), 1u);
        }
        ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        EXPECT_TRUE(ran.load());
        DWORD code = 0;
        ASSERT_TRUE(GetExitCodeThread(thread, &code));
        EXPECT_EQ(code, 5u);
        CloseHandle(thread);
    }
}

TEST(KernelThreadTest, InjectedCreationFailuresComeFirstThenThreadsAgain)
{
    std::atomic<int> runs{0};
    auto body = [&] {
        runs.fetch_add(1);
        return DWORD{0};
    };
    // Each creation attempt uses up one injected failure: attempts one and two fail, the third
    // succeeds. A final runs of 1 also proves that the failed attempts did not run the body.
    bt::kernel::failThreadCreations(2);
    for (int i = 0; i < 2; ++i) {
        // Reset in each round, or the second could pass on the error left by the first.
        SetLastError(0);
        EXPECT_EQ(startThread(body), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    }
    const HANDLE thread = startThread(body);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(runs.load(), 1);
    CloseHandle(thread);
}

// Exit hooks run on the ending thread, newest first, before waiters on the
// thread are released; hooks of threads the kernel does not track never run.
TEST(KernelThreadExitHookTest, RunOnEndingTrackedThreads)
{
    // Guards log while hooks append to it. The test reads log without the lock, which works
    // because a wait or a join comes first each time.
    std::mutex mutex;
    std::vector<std::string> log;
    auto record = [&](std::string entry) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(entry));
    };

    DWORD id = 0;
    const HANDLE thread = startThread(
        [&] {
            const DWORD self = GetCurrentThreadId();
            // Takes self by value, since the body that holds it has returned by the time the hook
            // runs. The comparison shows which thread the hook runs on.
            bt::kernel::atThreadExit([&, self] { record(GetCurrentThreadId() == self ? "first" : "wrong thread"); });
            bt::kernel::atThreadExit([&] {
                record("second");
                // Registered while hooks are already running, it becomes the newest one left. With
                // "first" and "second" registered, "second" is taken, adds this one, and this one
                // then runs before "first".
                bt::kernel::atThreadExit([&] { record("added by a hook"); });
            });
            return DWORD{0};
        },
        0, &id);
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "added by a hook", "first"}));
    CloseHandle(thread);

    log.clear();
    std::thread([&] {
        {
            bt::kernel::TrackedThreadScope outer;
            {
                // Scopes nest, and the outermost decides: a hook registered in here waits for
                // outer to end, so "inner scope ended" is logged before "scope".
                bt::kernel::TrackedThreadScope inner;
                bt::kernel::atThreadExit([&] { record("scope"); });
            }
            record("inner scope ended");
        }
        // Outer has ended, so the thread is untracked again. The join makes sure that the thread
        // is over before log is checked for this entry.
        bt::kernel::atThreadExit([&] { record("untracked"); });
    }).join();
    EXPECT_EQ(log, (std::vector<std::string>{"inner scope ended", "scope"}));
}

}  // namespace
