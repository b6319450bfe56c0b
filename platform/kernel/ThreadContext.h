// ThreadContext.h: per-thread state of the kernel (id, last error, exit hooks).
#pragma once

#include <cstdint>

namespace bt::kernel::detail {

// Allocates an id for a thread that is about to be made.
uint32_t allocateThreadId();
// Gives the calling thread the id allocated for it.
void adoptThreadId(uint32_t id);
// Runs and clears the calling thread's exit hooks.
void runThreadExitHooks();

}  // namespace bt::kernel::detail
