// DesktopAwakeTimer.cpp: one timed wait at a time, re-armed by the Device's answer.
#include "platform/host/sdl/DesktopAwakeTimer.h"

#include <pthread.h>

#include <chrono>

namespace bt::host::sdl {

DesktopAwakeTimer::~DesktopAwakeTimer()
{
    shutDown();
}

void DesktopAwakeTimer::start()
{
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        return;
    }
    m_armed = true;
    ++m_generation;
    if (!m_thread.joinable()) {
        m_thread = std::thread([this] {
            pthread_setname_np(pthread_self(), "bt-awake");
            run();
        });
    }
    m_changed.notify_one();
}

void DesktopAwakeTimer::stop()
{
    std::lock_guard lock(m_mutex);
    m_armed = false;
    m_changed.notify_one();
}

void DesktopAwakeTimer::shutDown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        m_thread.join();
    }
}

void DesktopAwakeTimer::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [&] { return m_armed || m_stopping; });
        if (m_stopping) {
            return;
        }
        const uint64_t generation = m_generation;
        lock.unlock();
        const auto delay = m_evaluate();
        lock.lock();
        if (!delay) {
            // Released, or never held; a start() since then keeps its arming.
            if (m_generation == generation) {
                m_armed = false;
            }
            continue;
        }
        m_changed.wait_for(lock, std::chrono::milliseconds(*delay), [&] { return m_stopping || !m_armed; });
    }
}

}  // namespace bt::host::sdl
