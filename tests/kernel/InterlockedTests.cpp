// InterlockedTests.cpp: results of the interlocked family, and that they do not race.
#include "tests/kernel/ThreadHelpers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(KernelInterlockedTest, ReturnValues)
{
    LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9) << "no match, no change";
    EXPECT_EQ(value, 9);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
    EXPECT_EQ(value, 1);

    LONG top = INT32_MAX;
    EXPECT_EQ(InterlockedIncrement(&top), INT32_MIN) << "wraps like the hardware";

    int a = 0;
    int b = 0;
    PVOID pointer = &a;
    EXPECT_EQ(InterlockedExchangePointer(&pointer, &b), &a);
    EXPECT_EQ(pointer, &b);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, nullptr, &a), &b);
    EXPECT_EQ(pointer, &b);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, nullptr, &b), &b);
    EXPECT_EQ(pointer, nullptr);
}

TEST(KernelInterlockedTest, ConcurrentUpdatesAreNotLost)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    LONG counter = 0;
    LONG claimed = 0;
    PVOID slot = nullptr;
    std::vector<HANDLE> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.push_back(bt::kernel::testing::startThread([&] {
            for (int i = 0; i < kRounds; ++i) {
                InterlockedIncrement(&counter);
                InterlockedIncrement(&counter);
                InterlockedDecrement(&counter);
                if (InterlockedCompareExchangePointer(&slot, &counter, nullptr) == nullptr) {
                    InterlockedIncrement(&claimed);
                }
            }
            return DWORD{0};
        }));
    }
    for (HANDLE thread : threads) {
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        CloseHandle(thread);
    }
    EXPECT_EQ(counter, kThreads * kRounds);
    EXPECT_EQ(claimed, 1) << "only one compare-exchange finds the slot empty";
}

}  // namespace
