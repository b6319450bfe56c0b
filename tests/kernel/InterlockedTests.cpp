// InterlockedTests.cpp: results of the interlocked pointer exchanges, and that they do not race.
#include "tests/kernel/ThreadHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

TEST(KernelInterlockedTest, ReturnValues)
{
    int a = 0;
    int b = 0;
    PVOID pointer = &a;
    EXPECT_EQ(InterlockedExchangePointer(&pointer, &b), &a);
    EXPECT_EQ(pointer, &b);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, nullptr, &a), &b) << "no match, no change";
    EXPECT_EQ(pointer, &b);
    EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, nullptr, &b), &b);
    EXPECT_EQ(pointer, nullptr);
}

TEST(KernelInterlockedTest, ConcurrentUpdatesAreNotLost)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    // Each thread holds one token and swaps it with the one in the relay, over and
    // over: however they interleave, the tokens held and the one in the relay stay
    // exactly the ones there were, none lost and none doubled.
    int tokens[kThreads + 1] = {};
    PVOID held[kThreads] = {};
    PVOID relay = &tokens[kThreads];
    PVOID slot = nullptr;
    std::atomic<int> claimed{0};
    std::vector<HANDLE> threads;
    for (int t = 0; t < kThreads; ++t) {
        held[t] = &tokens[t];
        threads.push_back(bt::kernel::testing::startThread([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                held[t] = InterlockedExchangePointer(&relay, held[t]);
                if (InterlockedCompareExchangePointer(&slot, held[t], nullptr) == nullptr) {
                    ++claimed;
                }
            }
            return DWORD{0};
        }));
    }
    for (HANDLE thread : threads) {
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        CloseHandle(thread);
    }
    std::vector<PVOID> all(held, held + kThreads);
    all.push_back(relay);
    std::sort(all.begin(), all.end());
    std::vector<PVOID> expected;
    for (int& token : tokens) {
        expected.push_back(&token);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
    EXPECT_EQ(claimed.load(), 1) << "only one compare-exchange finds the slot empty";
}

}  // namespace
