// Wait.h: the one blocking primitive of the platform, and the clock behind it.
//
// Every wait anywhere in the platform (events, threads, message queues, Sleep,
// sent-message replies, modal loops) blocks through waitAny(). That lets the
// manual test clock know when every platform thread is blocked: time then moves
// only when a test advances it, from deadline to deadline, letting all threads
// run to quiescence before each step.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace bt::kernel {

inline constexpr uint32_t kInfinite = 0xFFFFFFFF;

enum class ResetMode { Auto, Manual };

// A waitable condition: set or not set. Auto-reset signals are consumed by the
// one waiter they release; manual-reset ones stay set until reset. Thread-safe.
class Signal {
public:
    explicit Signal(ResetMode mode, bool initiallySet = false);
    ~Signal();
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Sets the signal and makes the waiters it releases runnable at once (before
    // this call returns), so quiescence is never seen between a set and a wake.
    void set();
    // Releases the waiters present now (at most one when auto-reset) and leaves
    // the signal not set.
    void pulse();
    void reset();
    bool isSet() const;

    struct State;
    State& state() { return *m_state; }

private:
    std::unique_ptr<State> m_state;
};

enum class WaitStatus { Signalled, TimedOut, Failed };

struct WaitOutcome {
    WaitStatus status;
    std::size_t index;  // which signal, when Signalled
};

// Blocks until one of the signals is set (consuming it when auto-reset) or the
// time-out in milliseconds of clock time has passed. An empty span with a
// time-out is a sleep. Fails at once if a signal is null. Never spins.
WaitOutcome waitAny(std::span<Signal* const> signals, uint32_t timeoutMs);

// Milliseconds since the clock's start. Real clock: the steady clock. Manual
// clock: moves only through advanceManualClock().
uint64_t nowMs();

// Switches the process to the manual clock. Call before any platform thread
// exists (test set-up). Idempotent.
void useManualClock();
bool usingManualClock();

// Tracked threads are the ones the manual clock waits for. Threads made by
// CreateThread are tracked from birth to exit; a thread that runs program code
// (the user-interface thread a host starts) tracks itself with this scope.
class TrackedThreadScope {
public:
    TrackedThreadScope();
    ~TrackedThreadScope();
    TrackedThreadScope(const TrackedThreadScope&) = delete;
    TrackedThreadScope& operator=(const TrackedThreadScope&) = delete;
};

// Blocks the caller (an untracked test thread) until every tracked thread is
// blocked in waitAny with nothing to consume, or has ended.
void settle();

// Manual clock only: moves time forward by ms, stepping from each waiter's
// deadline to the next and settling before and after every step.
void advanceManualClock(uint64_t ms);

}  // namespace bt::kernel
