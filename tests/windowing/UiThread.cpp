// UiThread.cpp: set-up, then a plain GetMessage loop.
#include "tests/windowing/UiThread.h"

namespace bt::test {

// Runs setup on a new thread and then pumps messages there; the constructor returns only once
// setup has finished, so windows made in it are ready to use, and stop() ends the loop with
// WM_QUIT and joins.
UiThread::UiThread(std::function<void()> setup) : m_setup(std::move(setup))
{
    m_ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    m_thread = CreateThread(
        nullptr, 0,
        [](LPVOID self) -> DWORD {
            auto* me = static_cast<UiThread*>(self);
            me->m_setup();
            SetEvent(me->m_ready);
            MSG msg;
            while (GetMessage(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            return 0;
        },
        this, 0, &m_id);
    WaitForSingleObject(m_ready, INFINITE);
}

void UiThread::stop()
{
    // A null handle marks a thread already stopped, so the destructor may follow an explicit
    // stop().
    if (m_thread) {
        PostThreadMessage(m_id, WM_QUIT, 0, 0);
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
}

UiThread::~UiThread()
{
    stop();
    CloseHandle(m_ready);
}

}  // namespace bt::test
