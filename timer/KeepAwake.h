// KeepAwake.h: keeps the device from going idle for as long as the object lives.
#pragma once

#include <windows.h>

class CKeepAwake
{
public:
    CKeepAwake();
    virtual ~CKeepAwake();

    void StartWorker();
    void StopWorker();

private:
    friend DWORD WINAPI WorkerThreadProc(LPVOID lpParameter);
    void RunWorker();

    HANDLE m_hQuitEvent;
    HANDLE m_hWorkerThread;

    CKeepAwake(const CKeepAwake&);
    CKeepAwake& operator=(const CKeepAwake&);
};
