// KernelObject.h: what a kernel handle refers to (an event or a thread).
//
// Every object has a signal, so any handle can be waited on: an event's own,
// or a thread's "ended" signal.
#pragma once

#include "platform/kernel/Wait.h"

#include <api/kernel.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace bt::kernel {

struct ThreadState {
    ThreadState(LPTHREAD_START_ROUTINE r, LPVOID p, uint32_t i, bool suspended)
        : routine(r), parameter(p), id(i), suspendCount(suspended ? 1 : 0),
          resumed(ResetMode::Manual, !suspended)
    {
    }
    const LPTHREAD_START_ROUTINE routine;
    const LPVOID parameter;
    const uint32_t id;
    std::mutex suspendMutex;
    DWORD suspendCount;  // guarded by suspendMutex
    Signal resumed;      // set once suspendCount reaches 0
    std::shared_ptr<Signal> ended = std::make_shared<Signal>(ResetMode::Manual);
    std::atomic<DWORD> exitCode{STILL_ACTIVE};
};

struct KernelObject {
    enum class Kind { Event, Thread };
    Kind kind;
    std::shared_ptr<Signal> signal;
    std::shared_ptr<ThreadState> thread;  // Kind::Thread only
};

}  // namespace bt::kernel
