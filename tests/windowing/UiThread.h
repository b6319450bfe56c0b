// UiThread.h: a platform thread that sets up its windows and then pumps its
// queue until it is told to quit, as the program's user-interface thread does.
#pragma once

#include <windows.h>

#include <functional>

namespace bt::test {

class UiThread {
public:
    // Runs setup on the new thread and returns once it has finished.
    explicit UiThread(std::function<void()> setup);
    ~UiThread();  // posts WM_QUIT to the thread and waits for it to end
    UiThread(const UiThread&) = delete;
    UiThread& operator=(const UiThread&) = delete;

    DWORD id() const { return m_id; }
    HANDLE handle() const { return m_thread; }
    void stop();

private:
    std::function<void()> m_setup;
    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
    DWORD m_id = 0;
};

}  // namespace bt::test
