// Kernel.h: what the kernel offers the platform's other layers.
//
// The API in api/kernel.h is for the program; these calls are for the layers
// above (the windowing layer's message-pumping waits, per-thread queues).
#pragma once

#include "platform/kernel/Wait.h"

#include <api/kernel.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace bt::kernel {

// The signal behind an event or thread handle (a thread's is set once it has
// ended), or null for a closed or bogus handle. The caller may hold it past a
// CloseHandle; it stays valid.
std::shared_ptr<Signal> signalOfHandle(HANDLE handle);

// The calling thread's id, the value GetCurrentThreadId returns. Never 0, never
// reused within the process.
uint32_t currentThreadId();

// Registers fn to run on the calling thread when it ends, if it is a thread
// made by CreateThread (after its routine returns, before its handle is
// signalled) or a thread inside a TrackedThreadScope (when the outermost scope
// ends). Hooks run newest first; a hook may register another. On any other
// thread the hooks never run.
void atThreadExit(std::function<void()> fn);

// Installs the function waitAny calls first on the waiting thread, every time
// any thread waits (even a wait that returns at once), before it blocks. The
// registry commits the thread's writes there, so a layer below the registry
// can call it without knowing of it. The hook must not wait; null removes it.
void setWaitHook(void (*hook)());

// Test hook: the next count CreateThread calls fail with ERROR_NOT_ENOUGH_MEMORY,
// as on a device that cannot make another thread.
void failThreadCreations(unsigned count);

}  // namespace bt::kernel
