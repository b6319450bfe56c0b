// Futex.cpp: FUTEX_WAIT_BITSET on the monotonic clock, and FUTEX_WAKE.
#include "platform/kernel/Futex.h"

#include <linux/futex.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace bt::kernel::detail {

namespace {

// The handheld's timed waits end on their millisecond; Linux lets a timed
// sleep end up to 50 µs late by default, which a countdown of one-second
// waits adds up. Set once per thread, before its first timed wait.
void endTimedWaitsOnTime()
{
    thread_local bool done = false;
    if (!done) {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        done = true;
    }
}

}  // namespace

void futexWait(uint32_t* word, uint32_t expected, const std::chrono::steady_clock::time_point* deadline)
{
    timespec until{};
    if (deadline != nullptr) {
        endTimedWaitsOnTime();
        // steady_clock is CLOCK_MONOTONIC, the clock of FUTEX_WAIT_BITSET without FUTEX_CLOCK_REALTIME.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline->time_since_epoch()).count();
        until.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        until.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    syscall(SYS_futex, word, FUTEX_WAIT_BITSET_PRIVATE, expected, deadline != nullptr ? &until : nullptr, nullptr,
            FUTEX_BITSET_MATCH_ANY);
}

void futexWake(const uint32_t* word)
{
    syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace bt::kernel::detail
