// LockRuleTests.cpp: the layer's lock rules fail at the call that breaks them
// (debug builds), instead of as a rare race or deadlock.
#include "platform/windowing/WindowSystem.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using bt::win::WindowSystem;

TEST(WindowingLockRules, StateReadWithoutTheMutexOrAWindowCalledWithItFailsAtOnce)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the rules are checked in debug builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WindowSystem& sys = WindowSystem::instance();
    EXPECT_DEATH(sys.find(nullptr), "windowingLockHeld");
    EXPECT_DEATH(
        {
            std::lock_guard lock(sys.mutex());
            bt::win::sendTo(nullptr, WM_NULL, 0, 0);
        },
        "windowingLockNotHeld");
    // Kept, they pass.
    {
        std::lock_guard lock(sys.mutex());
        EXPECT_EQ(sys.find(nullptr), nullptr);
    }
    EXPECT_EQ(bt::win::sendTo(nullptr, WM_NULL, 0, 0), 0);
#endif
}

}  // namespace
