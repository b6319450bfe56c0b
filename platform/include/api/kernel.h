// api/kernel.h: kernel objects the program uses (owned by platform/kernel).
//
// Events, threads, waits, the tick count, the per-thread last-error slot and
// the interlocked operations, with the handheld's names and constant values.
// Every handle here comes from one table: a closed or bogus handle makes the
// call fail with ERROR_INVALID_HANDLE instead of crashing.
#pragma once

#include <windef.h>
#include <winerror.h>

// The program only ever passes null (default security); the record itself is
// completed by whichever header defines it.
struct _SECURITY_ATTRIBUTES;
typedef struct _SECURITY_ATTRIBUTES SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef LPTHREAD_START_ROUTINE PTHREAD_START_ROUTINE;

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 258L
#define WAIT_FAILED 0xFFFFFFFF
#define MAXIMUM_WAIT_OBJECTS 64

#define STILL_ACTIVE 259
#define CREATE_SUSPENDED 0x00000004
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000

#define EVENT_PULSE 1
#define EVENT_RESET 2
#define EVENT_SET 3

// Events. Named events are not supported: a name fails with ERROR_NOT_SUPPORTED.
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                   LPCWSTR lpName);
// EVENT_PULSE releases the waiters present now (one for an auto-reset event) and
// leaves the event not set.
BOOL EventModify(HANDLE hEvent, DWORD func);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

// Threads. dwCreationFlags is 0, CREATE_SUSPENDED and/or STACK_SIZE_PARAM_IS_A_RESERVATION;
// the stack size, a commit or a reservation, is ignored.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, DWORD dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                    LPDWORD lpThreadId);
// Returns the suspend count before the call, 0xFFFFFFFF on failure.
DWORD ResumeThread(HANDLE hThread);
// STILL_ACTIVE while the thread runs, then the value its routine returned.
BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
DWORD GetCurrentThreadId();

// A thread handle is signalled once its thread has ended.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
// Waits for any one of the handles (bWaitAll TRUE fails with ERROR_NOT_SUPPORTED).
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
BOOL CloseHandle(HANDLE hObject);

void Sleep(DWORD dwMilliseconds);
// Milliseconds of the platform clock; wraps after about 49.7 days.
DWORD GetTickCount();

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

// Sequentially consistent; each returns the previous value, as the handheld's does.
PVOID InterlockedExchangePointer(PVOID volatile* Target, PVOID Value);
PVOID InterlockedCompareExchangePointer(PVOID volatile* Destination, PVOID Exchange, PVOID Comperand);

#define CreateEventW CreateEvent
