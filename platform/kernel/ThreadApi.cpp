// ThreadApi.cpp: CreateThread, ResumeThread and GetExitCodeThread.
//
// A thread is tracked from the moment CreateThread counts it, before the host
// thread exists, so settle() cannot return before it has had its chance to
// run. A suspended thread waits on its resume signal, which counts it as
// blocked like any other wait.
#include "platform/kernel/HandleTable.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Scheduler.h"
#include "platform/kernel/ThreadContext.h"

#include <api/kernel.h>
#include <pthread.h>

#include <atomic>
#include <string>
#include <system_error>
#include <thread>

using bt::kernel::KernelObject;
using bt::kernel::ThreadState;

namespace {

std::atomic<unsigned> g_failingCreations{0};

bool creationFails()
{
    unsigned left = g_failingCreations.load();
    while (left > 0 && !g_failingCreations.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

void runThread(const std::shared_ptr<ThreadState>& thread)
{
    // Named by its id, so a debugger or top -H tells the program's threads apart.
    const std::string name = "bt-thread-" + std::to_string(thread->id);
    pthread_setname_np(pthread_self(), name.c_str());
    bt::kernel::detail::adoptThreadId(thread->id);
    bt::kernel::detail::enterTracking(bt::kernel::detail::Counted::Already);
    bt::kernel::Signal* const resumed[] = {&thread->resumed};
    bt::kernel::waitAny(resumed, bt::kernel::kInfinite);
    const DWORD exitCode = thread->routine(thread->parameter);
    bt::kernel::detail::runThreadExitHooks();
    thread->exitCode.store(exitCode);
    // Waiters on the handle become runnable before this thread stops counting.
    thread->ended->set();
    bt::kernel::detail::leaveTracking();
}

}  // namespace

void bt::kernel::failThreadCreations(unsigned count)
{
    g_failingCreations.store(count);
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    constexpr DWORD kKnownFlags = CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION;
    if (lpStartAddress == nullptr || (dwCreationFlags & ~kKnownFlags) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (creationFails()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const bool suspended = (dwCreationFlags & CREATE_SUSPENDED) != 0;
    auto thread = std::make_shared<ThreadState>(lpStartAddress, lpParameter,
                                                bt::kernel::detail::allocateThreadId(), suspended);
    auto object = std::make_shared<KernelObject>(KernelObject{KernelObject::Kind::Thread, thread->ended, thread});
    const HANDLE handle = bt::kernel::HandleTable::instance().insert(std::move(object));

    bt::kernel::detail::addTrackedThread();
    try {
        std::thread([thread] { runThread(thread); }).detach();
    } catch (const std::system_error&) {
        bt::kernel::detail::removeTrackedThread();
        bt::kernel::HandleTable::instance().remove(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (lpThreadId != nullptr) {
        *lpThreadId = thread->id;
    }
    return handle;
}

DWORD ResumeThread(HANDLE hThread)
{
    const auto object = bt::kernel::findObject(hThread, KernelObject::Kind::Thread);
    if (object == nullptr) {
        return 0xFFFFFFFF;
    }
    ThreadState& thread = *object->thread;
    std::lock_guard lock(thread.suspendMutex);
    const DWORD previous = thread.suspendCount;
    if (previous > 0 && --thread.suspendCount == 0) {
        thread.resumed.set();
    }
    return previous;
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    const auto object = bt::kernel::findObject(hThread, KernelObject::Kind::Thread);
    if (object == nullptr) {
        return FALSE;
    }
    if (lpExitCode == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpExitCode = object->thread->exitCode.load();
    return TRUE;
}
