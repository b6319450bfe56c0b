// ReleaseAssertTests.cpp: ASSERT and VERIFY as a release build compiles them, whatever
// this build is: ASSERT is nothing at all, VERIFY still does its work.
#undef _DEBUG
#include <afx.h>

#include <gtest/gtest.h>

namespace {

TEST(FrameworkReleaseAssert, AssertIsNothingAndVerifyStillEvaluates)
{
    int nCalls = 0;
    const auto count = [&nCalls] { return ++nCalls > 100; };
    ASSERT(count());
    EXPECT_EQ(nCalls, 0);
    VERIFY(count());
    EXPECT_EQ(nCalls, 1);
}

}  // namespace
