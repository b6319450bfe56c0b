// ThreadContext.cpp: thread ids, the last-error slot and thread-exit hooks.
#include "platform/kernel/Kernel.h"
#include "platform/kernel/ThreadContext.h"

#include <atomic>
#include <vector>

namespace bt::kernel {

namespace {

// Ids count up by one from 0x100, so the first is 256 and the next 257; 0 is left free to mean "no
// id yet" in t_threadId.
std::atomic<uint32_t> g_nextThreadId{0x100};
thread_local uint32_t t_threadId = 0;
thread_local DWORD t_lastError = ERROR_SUCCESS;
thread_local std::vector<std::function<void()>> t_exitHooks;

}  // namespace

uint32_t detail::allocateThreadId()
{
    return g_nextThreadId.fetch_add(1);
}

void detail::adoptThreadId(uint32_t id)
{
    t_threadId = id;
}

void detail::runThreadExitHooks()
{
    // Last registered runs first. Each hook leaves the list before it is called, so a hook may
    // register another, which this loop then runs too.
    while (!t_exitHooks.empty()) {
        std::function<void()> hook = std::move(t_exitHooks.back());
        t_exitHooks.pop_back();
        hook();
    }
}

uint32_t currentThreadId()
{
    // A thread that never adopted an id gets one at its first question and keeps it.
    if (t_threadId == 0) {
        t_threadId = detail::allocateThreadId();
    }
    return t_threadId;
}

void atThreadExit(std::function<void()> fn)
{
    t_exitHooks.push_back(std::move(fn));
}

}  // namespace bt::kernel

DWORD GetCurrentThreadId()
{
    return bt::kernel::currentThreadId();
}

DWORD GetLastError()
{
    return bt::kernel::t_lastError;
}

void SetLastError(DWORD dwErrCode)
{
    bt::kernel::t_lastError = dwErrCode;
}
