// EventApi.cpp: CreateEvent and the event-modify family.
#include "platform/kernel/HandleTable.h"

#include <api/kernel.h>

using bt::kernel::KernelObject;

// Makes events and changes their state through the handle table: SetEvent and ResetEvent both go
// through EventModify, which looks up the object and acts on its signal. Events are unnamed, so a
// non-null name fails before anything is created.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName)
{
    if (lpName != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    const auto mode = bManualReset ? bt::kernel::ResetMode::Manual : bt::kernel::ResetMode::Auto;
    auto object = std::make_shared<KernelObject>(KernelObject{
        KernelObject::Kind::Event, std::make_shared<bt::kernel::Signal>(mode, bInitialState != FALSE), nullptr});
    return bt::kernel::HandleTable::instance().insert(std::move(object));
}

BOOL EventModify(HANDLE hEvent, DWORD func)
{
    // Holding the shared pointer keeps the event alive if another thread closes the handle
    // meanwhile. A thread handle fails here as well, with the last error already set.
    const auto event = bt::kernel::findObject(hEvent, KernelObject::Kind::Event);
    if (event == nullptr) {
        return FALSE;
    }
    switch (func) {
    case EVENT_PULSE:
        event->signal->pulse();
        return TRUE;
    case EVENT_RESET:
        event->signal->reset();
        return TRUE;
    case EVENT_SET:
        event->signal->set();
        return TRUE;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
}

BOOL SetEvent(HANDLE hEvent)
{
    return EventModify(hEvent, EVENT_SET);
}

BOOL ResetEvent(HANDLE hEvent)
{
    return EventModify(hEvent, EVENT_RESET);
}

