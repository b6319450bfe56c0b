// WaitApi.cpp: the API's waits, Sleep and GetTickCount, all on the one clock.
#include "platform/kernel/HandleTable.h"

#include <api/kernel.h>

#include <vector>

namespace {

// A signal's index is its handle's position in the caller's array, so a wait released by the third
// handle returns WAIT_OBJECT_0 + 2.
DWORD waitResult(bt::kernel::WaitOutcome outcome)
{
    switch (outcome.status) {
    case bt::kernel::WaitStatus::Signalled:
        return WAIT_OBJECT_0 + static_cast<DWORD>(outcome.index);
    case bt::kernel::WaitStatus::TimedOut:
        return WAIT_TIMEOUT;
    case bt::kernel::WaitStatus::Failed:
        break;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
}

}  // namespace

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}

DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds)
{
    // Refused before any handle is looked at, since waitAny() returns on the first signal and
    // cannot wait for all of them together.
    if (bWaitAll) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return WAIT_FAILED;
    }
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || lpHandles == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Held for the whole wait, so a CloseHandle meanwhile cannot free a signal under us.
    std::vector<std::shared_ptr<bt::kernel::Signal>> held;
    // Filled in handle order: when several signals are already set, waitAny() takes the first in
    // the array and leaves the others set.
    std::vector<bt::kernel::Signal*> signals;
    for (DWORD i = 0; i < nCount; ++i) {
        const auto object = bt::kernel::findObject(lpHandles[i]);
        if (object == nullptr) {
            return WAIT_FAILED;
        }
        held.push_back(object->signal);
        signals.push_back(object->signal.get());
    }
    return waitResult(bt::kernel::waitAny(signals, dwMilliseconds));
}

void Sleep(DWORD dwMilliseconds)
{
    // With no signals only the time-out can end the wait. Sleep(0) returns at once, but still runs
    // the wait hook on the way in.
    bt::kernel::waitAny({}, dwMilliseconds);
}

DWORD GetTickCount()
{
    // The cast keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days.
    return static_cast<DWORD>(bt::kernel::nowMs());
}
