// WindowSystem.cpp: handle lookup, the window registry, per-thread queues and
// what happens to a thread's windows and pending messages when it ends.
#include "platform/windowing/WindowSystem.h"

#include "platform/kernel/Kernel.h"

#include <algorithm>
#include <cassert>

namespace bt::win {

// Maps handles to windows and thread ids to message queues under one mutex. A window is owned by
// the map from adopt until forget, which first unhooks it from its siblings, the windows it owns
// and the queues. A thread's queue is made on its first currentQueue call, which also registers
// the exit hook. That hook destroys the thread's remaining windows, then fails what is still sent
// to the thread and drops its queue.
WindowSystem& WindowSystem::instance()
{
    static WindowSystem* system = new WindowSystem();  // outlives every thread's exit hook
    return *system;
}

Window* WindowSystem::find(HWND hwnd) const
{
    assert(windowingLockHeld());
    const auto it = m_windows.find(reinterpret_cast<uintptr_t>(hwnd));
    if (it == m_windows.end() || it->second->dead) {
        return nullptr;
    }
    return it->second.get();
}

Window* WindowSystem::findOrFail(HWND hwnd) const
{
    assert(windowingLockHeld());
    Window* w = find(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return w;
}

std::shared_ptr<ThreadQueue> WindowSystem::queueOf(uint32_t threadId) const
{
    assert(windowingLockHeld());
    const auto it = m_queues.find(threadId);
    return it == m_queues.end() ? nullptr : it->second;
}

std::shared_ptr<ThreadQueue> WindowSystem::currentQueue()
{
    assert(windowingLockHeld());
    const uint32_t tid = kernel::currentThreadId();
    // Indexing inserts an empty slot for an unknown thread, so the exit hook is registered once,
    // together with the queue it cleans up.
    auto& slot = m_queues[tid];
    if (!slot) {
        slot = std::make_shared<ThreadQueue>();
        slot->threadId = tid;
        kernel::atThreadExit([this, tid] { onThreadExit(tid); });
    }
    return slot;
}

Window& WindowSystem::adopt(std::unique_ptr<Window> window)
{
    assert(windowingLockHeld());
    // Handles step by four: 0x10000, 0x10004, 0x10008. The window enters the map only; adopt does
    // not link it into a sibling list.
    window->handle = reinterpret_cast<HWND>(m_nextHandle);
    m_nextHandle += 4;
    Window& w = *window;
    m_windows.emplace(reinterpret_cast<uintptr_t>(w.handle), std::move(window));
    return w;
}

void WindowSystem::forget(Window& w)
{
    assert(windowingLockHeld());
    // The list is chosen by w.parent, so the parent pointer must still be set here.
    auto& siblings = siblingsOf(w);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &w), siblings.end());
    for (auto& [key, other] : m_windows) {
        if (other->owner == &w) {
            other->owner = nullptr;
        }
    }
    // Senders still waiting on this window get 0 and go on.
    for (auto& [tid, queue] : m_queues) {
        for (auto it = queue->sent.begin(); it != queue->sent.end();) {
            // The result stays at its initial 0, and done is stored before the signal so that a
            // woken sender finds it true.
            if ((*it)->hwnd == w.handle) {
                (*it)->done.store(true, std::memory_order_release);
                (*it)->doneSignal.set();
                it = queue->sent.erase(it);
            } else {
                ++it;
            }
        }
        // Raw input has no target window until it is routed, so it stays queued.
        std::erase_if(queue->posted, [&](const QueuedItem& item) {
            const MSG* msg = std::get_if<MSG>(&item);
            return msg && msg->hwnd == w.handle;
        });
        std::erase_if(queue->timers, [&](const Timer& t) { return t.hwnd == w.handle; });
    }
    // Frees the window; w dangles from here on.
    m_windows.erase(reinterpret_cast<uintptr_t>(w.handle));
}

void WindowSystem::wakeThread(uint32_t threadId, DWORD kinds)
{
    assert(windowingLockHeld());
    if (auto q = queueOf(threadId)) {
        q->arrive(kinds);
    }
}

void WindowSystem::onThreadExit(uint32_t threadId)
{
    // The thread's windows go with it, on the thread itself, as if it had
    // destroyed them; then whatever is still sent to it fails.
    for (;;) {
        HWND victim = nullptr;
        {
            // The lock covers the search alone, because DestroyWindow runs window procedures,
            // which must not be called under the mutex.
            std::lock_guard lock(m_mutex);
            for (Window* w : m_topLevels) {
                // Skipping windows already being destroyed keeps the loop from choosing the same
                // one again.
                if (w->threadId == threadId && !w->destroying) {
                    victim = w->handle;
                    break;
                }
            }
            if (!victim) {
                for (auto& [key, w] : m_windows) {
                    if (w->threadId == threadId && !w->destroying && !w->dead) {
                        victim = w->handle;
                        break;
                    }
                }
            }
        }
        if (!victim) {
            break;
        }
        DestroyWindow(victim);
    }
    std::lock_guard lock(m_mutex);
    auto it = m_queues.find(threadId);
    if (it == m_queues.end()) {
        return;
    }
    // Others may still share this queue after it leaves the map; the flag tells them its thread is
    // gone.
    it->second->dead = true;
    for (auto& sent : it->second->sent) {
        sent->done.store(true, std::memory_order_release);
        sent->doneSignal.set();
    }
    it->second->sent.clear();
    m_queues.erase(it);
}

}  // namespace bt::win
