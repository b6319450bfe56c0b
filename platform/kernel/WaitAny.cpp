// WaitAny.cpp: the platform's one blocking call.
//
// A waiter that cannot consume anything at once registers on each of its
// signals and sleeps on its futex word, without the mutex, until a set, a
// pulse or the clock releases it. Under the manual clock only
// advanceManualClock() times it out; under the real clock it times itself out.
#include "platform/kernel/Futex.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/Scheduler.h"

#include <atomic>
#include <cassert>
#include <chrono>
#include <optional>

namespace bt::kernel {

namespace {

// Caller holds the mutex.
std::optional<std::size_t> consumeFirstSet(std::span<Signal* const> signals)
{
    assert(detail::scheduler().mutex.heldByThisThread());
    for (std::size_t i = 0; i < signals.size(); ++i) {
        Signal::State& state = signals[i]->state();
        if (state.set) {
            if (state.mode == ResetMode::Auto) {
                state.set = false;
            }
            return i;
        }
    }
    return std::nullopt;
}

std::atomic<void (*)()> g_waitHook{nullptr};

}  // namespace

void setWaitHook(void (*hook)())
{
    g_waitHook.store(hook, std::memory_order_release);
}

WaitOutcome waitAny(std::span<Signal* const> signals, uint32_t timeoutMs)
{
    if (void (*hook)() = g_waitHook.load(std::memory_order_acquire)) {
        hook();
    }
    for (Signal* signal : signals) {
        if (signal == nullptr) {
            return {WaitStatus::Failed, 0};
        }
    }
    detail::Scheduler& s = detail::scheduler();
    std::unique_lock lock(s.mutex);
    if (auto index = consumeFirstSet(signals)) {
        return {WaitStatus::Signalled, *index};
    }
    if (timeoutMs == 0) {
        return {WaitStatus::TimedOut, 0};
    }

    const bool manual = s.manualClock.load();
    const bool timed = timeoutMs != kInfinite;
    const auto realDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);

    detail::Waiter waiter;
    waiter.signals = signals;
    if (manual && timed) {
        waiter.deadline = s.manualNow.load() + timeoutMs;
    }
    for (Signal* signal : signals) {
        signal->state().waiters.push_back(&waiter);
    }
    s.waiters.push_back(&waiter);
    if (detail::currentThreadTracked()) {
        waiter.countedBlocked = true;
        ++s.blockedThreads;
        if (detail::quiescent(s)) {
            s.quiet.notify_all();
        }
    }

    lock.unlock();
    const std::atomic_ref<uint32_t> released(waiter.released);
    const auto* deadline = manual || !timed ? nullptr : &realDeadline;
    while (released.load(std::memory_order_acquire) == 0) {
        detail::futexWait(&waiter.released, 0, deadline);
        if (deadline != nullptr && std::chrono::steady_clock::now() >= realDeadline) {
            // A release may have come in between: under the mutex, it is decided.
            lock.lock();
            if (released.load(std::memory_order_relaxed) == 0) {
                detail::release(s, waiter, WaitStatus::TimedOut, 0, nullptr);
            }
            lock.unlock();
        }
    }
    return {waiter.status, waiter.index};
}

}  // namespace bt::kernel
