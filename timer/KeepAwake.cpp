// KeepAwake.cpp: a worker thread that resets the idle timer and injects a key release
// every 20 seconds until it is told to quit.
#include "timer/KeepAwake.h"

static const DWORD kKeepAwakeIntervalMs = 20000;
static const BYTE kKeepAwakeKey = 0x73;

DWORD WINAPI WorkerThreadProc(LPVOID lpParameter)
{
    CKeepAwake* pKeepAwake = (CKeepAwake*)lpParameter;
    pKeepAwake->RunWorker();
    return 0;
}

CKeepAwake::CKeepAwake()
{
    m_hQuitEvent = CreateEvent(NULL, FALSE, FALSE, NULL);
    m_hWorkerThread = NULL;
    StartWorker();
}

CKeepAwake::~CKeepAwake()
{
    StopWorker();
    if (m_hQuitEvent != NULL) {
        CloseHandle(m_hQuitEvent);
    }
}

void CKeepAwake::StartWorker()
{
    m_hWorkerThread = CreateThread(NULL, 0, WorkerThreadProc, this, 0, NULL);
}

void CKeepAwake::StopWorker()
{
    if (m_hWorkerThread == NULL) {
        return;
    }
    DWORD dwExitCode = 0;
    GetExitCodeThread(m_hWorkerThread, &dwExitCode);
    if (dwExitCode == STILL_ACTIVE) {
        EventModify(m_hQuitEvent, EVENT_SET);
        WaitForSingleObject(m_hWorkerThread, INFINITE);
    }
    // Closed on every path: a worker that is already gone still holds its handle.
    CloseHandle(m_hWorkerThread);
    m_hWorkerThread = NULL;
}

void CKeepAwake::RunWorker()
{
    for (;;) {
        SystemIdleTimerReset();
        keybd_event(kKeepAwakeKey, 0, KEYEVENTF_KEYUP, 0);
        if (WaitForSingleObject(m_hQuitEvent, kKeepAwakeIntervalMs) == WAIT_OBJECT_0) {
            return;
        }
    }
}
