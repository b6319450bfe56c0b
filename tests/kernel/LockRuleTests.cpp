// LockRuleTests.cpp: the scheduler's lock rules fail at the call that breaks
// them (debug builds), instead of as a rare race or deadlock.
#include "platform/kernel/Scheduler.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

namespace detail = bt::kernel::detail;

TEST(KernelLockRules, SchedulerStateReadWithoutItsMutexOrTheMutexTakenTwiceFailsAtOnce)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the rules are checked in debug builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    detail::Scheduler& s = detail::scheduler();
    EXPECT_DEATH(detail::quiescent(s), "quiescent needs the scheduler mutex");
    EXPECT_DEATH(
        {
            std::lock_guard lock(s.mutex);
            std::lock_guard again(s.mutex);
        },
        "locks it again");
    std::lock_guard lock(s.mutex);
    EXPECT_TRUE(detail::quiescent(s));  // no tracked thread
#endif
}

}  // namespace
