// CheckedMutex.h: a mutex that, in debug builds, knows which thread holds it,
// so a function whose contract says "mutex held" (or "not held") can assert it
// at its top (assert(m.heldByThisThread())) and a wrong call fails there, at
// once, instead of as a rare race or deadlock. Release builds track nothing: it is a
// std::mutex, and heldByThisThread() is true.
//
// The kernel's scheduler and the windowing layer guard their state with one.
#pragma once

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace bt::kernel {

class CheckedMutex {
public:
    void lock()
    {
        assert(notHeldByThisThread() && "the thread that holds this mutex locks it again");
        m_mutex.lock();
        setOwner(std::this_thread::get_id());
    }
    bool try_lock()
    {
        if (!m_mutex.try_lock()) {
            return false;
        }
        setOwner(std::this_thread::get_id());
        return true;
    }
    void unlock()
    {
        setOwner(std::thread::id());
        m_mutex.unlock();
    }

    // Whether the calling thread holds it, or does not. For assertions only:
    // release builds do not know, and both say true.
    bool heldByThisThread() const { return heldHere(true); }
    bool notHeldByThisThread() const { return heldHere(false); }

    // Sleeps on condition until ready() holds, as condition_variable::wait
    // does; the caller holds the mutex (through a guard of its own), which is
    // let go while it sleeps and held again, by it, while ready() is asked.
    template <typename Ready>
    void wait(std::condition_variable& condition, Ready ready)
    {
        std::unique_lock lock(m_mutex, std::adopt_lock);
        while (!ready()) {
            setOwner(std::thread::id());
            condition.wait(lock);
            setOwner(std::this_thread::get_id());
        }
        lock.release();  // the caller's guard still holds it
    }

private:
    bool heldHere([[maybe_unused]] bool held) const
    {
#ifdef NDEBUG
        return true;
#else
        // Only the holder writes its own id here, so a thread reads its own id
        // exactly while it holds the mutex.
        return (m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id()) == held;
#endif
    }
    void setOwner([[maybe_unused]] std::thread::id owner)
    {
#ifndef NDEBUG
        m_owner.store(owner, std::memory_order_relaxed);
#endif
    }

    std::mutex m_mutex;
#ifndef NDEBUG
    std::atomic<std::thread::id> m_owner{};
#endif
};

}  // namespace bt::kernel
