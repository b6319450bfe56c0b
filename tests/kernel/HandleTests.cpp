// HandleTests.cpp: closed, bogus and wrong-kind handles fail cleanly.
#include "tests/kernel/ThreadHelpers.h"

#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Pairs a kernel call with a check that it refuses a given handle. The table of these is run
// against null, bogus, near-miss and closed handles, so a new call needs only a new row.
// Wrong-kind handles are tested separately, because a call such as CloseHandle accepts both events
// and threads.
struct Call {
    const char* name;
    std::function<bool(HANDLE)> fails;  // true when the call failed with ERROR_INVALID_HANDLE
};

// Reads the calling thread's last error, so it must run straight after the failed call, before
// another call can overwrite it.
bool invalid()
{
    return GetLastError() == static_cast<DWORD>(ERROR_INVALID_HANDLE);
}

const std::vector<Call>& everyCall()
{
    static const std::vector<Call> calls = {
        {"WaitForSingleObject", [](HANDLE h) { return WaitForSingleObject(h, 0) == WAIT_FAILED && invalid(); }},
        {"WaitForMultipleObjects",
         [](HANDLE h) {
             // The first handle is live and already set, so the wait could succeed on it; the bad
             // second handle must still make the whole call fail.
             HANDLE handles[] = {CreateEvent(nullptr, TRUE, TRUE, nullptr), h};
             // Evaluated before CloseHandle below, which could change the last error.
             const bool failed = WaitForMultipleObjects(2, handles, FALSE, 0) == WAIT_FAILED && invalid();
             CloseHandle(handles[0]);
             return failed;
         }},
        {"SetEvent", [](HANDLE h) { return !SetEvent(h) && invalid(); }},
        {"ResetEvent", [](HANDLE h) { return !ResetEvent(h) && invalid(); }},
        {"EventModify", [](HANDLE h) { return !EventModify(h, EVENT_PULSE) && invalid(); }},
        {"ResumeThread", [](HANDLE h) { return ResumeThread(h) == 0xFFFFFFFF && invalid(); }},
        {"GetExitCodeThread",
         [](HANDLE h) {
             DWORD code = 0;
             return !GetExitCodeThread(h, &code) && invalid();
         }},
        {"CloseHandle", [](HANDLE h) { return !CloseHandle(h) && invalid(); }},
        {"signalOfHandle", [](HANDLE h) { return bt::kernel::signalOfHandle(h) == nullptr; }},
    };
    return calls;
}

TEST(KernelHandleTest, ClosedAndBogusHandlesFailEveryCall)
{
    const HANDLE closedEvent = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(closedEvent));
    const HANDLE closedThread = bt::kernel::testing::startThread([] { return DWORD{0}; });
    ASSERT_EQ(WaitForSingleObject(closedThread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(CloseHandle(closedThread));
    const HANDLE live = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    // Catches a lookup that rounds or masks handle values and so would take this one for the live
    // event.
    const HANDLE nearLive = reinterpret_cast<HANDLE>(reinterpret_cast<uintptr_t>(live) + 1);

    const std::vector<std::pair<const char*, HANDLE>> handles = {
        {"null", nullptr},
        {"bogus", reinterpret_cast<HANDLE>(uintptr_t{0xDEADBEEF})},
        {"one past a live handle", nearLive},
        {"closed event", closedEvent},
        {"closed thread", closedThread},
    };
    for (const auto& [what, handle] : handles) {
        for (const Call& call : everyCall()) {
            // The previous row leaves ERROR_INVALID_HANDLE behind, which would let a call that
            // fails without setting an error pass.
            SetLastError(0);
            EXPECT_TRUE(call.fails(handle)) << call.name << " on a " << what << " handle";
        }
    }
    // The event is manual-reset and was created set, so a reset, pulse or close that reached it
    // through the neighbouring value would make this wait fail.
    EXPECT_EQ(WaitForSingleObject(live, 0), WAIT_OBJECT_0) << "failed calls left the live handle alone";
    CloseHandle(live);
}

TEST(KernelHandleTest, HandleValuesAreNotReused)
{
    const HANDLE first = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    CloseHandle(first);
    const HANDLE second = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    EXPECT_NE(first, second);
    // Were the value reused, this call would succeed and set the second event, and the poll below
    // would not time out.
    EXPECT_FALSE(SetEvent(first)) << "the stale handle does not reach the new event";
    EXPECT_EQ(WaitForSingleObject(second, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(second);
}

TEST(KernelHandleTest, CallsOfTheOtherKindFail)
{
    const HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    const HANDLE thread = bt::kernel::testing::startThread([] { return DWORD{3}; });
    // Once the thread has ended its exit code is final, so the 3 read below does not depend on
    // timing.
    ASSERT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);

    SetLastError(0);
    EXPECT_FALSE(SetEvent(thread));
    EXPECT_TRUE(invalid());
    SetLastError(0);
    EXPECT_EQ(ResumeThread(event), 0xFFFFFFFF);
    EXPECT_TRUE(invalid());
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(event, &code));
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 3u) << "the failed SetEvent did not disturb the thread";
    CloseHandle(thread);
    CloseHandle(event);
}

// A signal handed to another layer stays valid after its handle is closed.
TEST(KernelHandleTest, SignalOfHandleOutlivesTheHandle)
{
    const HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Taken while the handle is open; after the close, signalOfHandle would give nullptr.
    const auto signal = bt::kernel::signalOfHandle(event);
    ASSERT_NE(signal, nullptr);
    SetEvent(event);
    EXPECT_TRUE(signal->isSet());
    CloseHandle(event);
    // Resetting and reading back shows that the signal still works, not merely that the pointer is
    // non-null.
    signal->reset();
    EXPECT_FALSE(signal->isSet());
}

}  // namespace
