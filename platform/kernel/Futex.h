// Futex.h: the Linux futex under every blocked waiter, internal to the kernel.
//
// A waiter sleeps on a word of its own. Whoever releases it changes the word
// under the scheduler mutex and wakes it after letting the mutex go, so the
// woken thread neither wakes into a held mutex nor needs the mutex again: one
// context switch per wake-up. The word is read and written through
// std::atomic_ref everywhere else.
#pragma once

#include <chrono>
#include <cstdint>

namespace bt::kernel::detail {

// Sleeps while *word still holds expected, at most until deadline when one is
// given. Returns on any wake-up, real or spurious, and on the deadline: the
// caller looks at the word (and the clock) again.
void futexWait(uint32_t* word, uint32_t expected, const std::chrono::steady_clock::time_point* deadline);

// Wakes one thread sleeping on the word at this address. Only the address is
// used: the word may already be gone (its waiter saw the change and returned),
// and then the call at worst wakes a later sleeper on the same address, which
// looks at its word and sleeps again.
void futexWake(const uint32_t* word);

}  // namespace bt::kernel::detail
