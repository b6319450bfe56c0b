// MessageQueue.cpp: what a thread's queue hands out, and in which order:
// sent messages are handled first (inside the call), then posted messages, then
// input, each in arrival order, then WM_QUIT, then WM_PAINT for a window with an
// update region, then a due WM_TIMER.
#include "platform/windowing/MessageQueue.h"

#include "platform/kernel/Kernel.h"

#include <cassert>

namespace bt::win {

namespace {

// A filter of 0 to 0 lets every message through; otherwise both ends are included, and a range
// whose min exceeds its max matches nothing.
bool inRange(const Filter& f, UINT msg)
{
    return (f.min == 0 && f.max == 0) || (msg >= f.min && msg <= f.max);
}

// The value -1 selects only messages with no window, so a WM_PAINT never passes such a filter.
bool matchesWindow(const Filter& f, HWND hwnd)
{
    if (f.hwnd == nullptr) {
        return true;
    }
    if (f.hwnd == reinterpret_cast<HWND>(-1)) {
        return hwnd == nullptr;
    }
    return f.hwnd == hwnd;
}

bool isInput(UINT msg)
{
    return (msg >= WM_KEYFIRST && msg <= WM_KEYLAST) || (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST);
}

// Walks each tree depth first and stops at the first match. A hidden or dying window cuts off its
// whole subtree, while a window of another thread or one the filter rejects is only passed over,
// since its children may still qualify.
Window* windowToPaint(WindowSystem& sys, uint32_t threadId, const Filter& f)
{
    // Parents before children, so a parent's erase never lands on a painted child.
    Window* found = nullptr;
    auto visit = [&](auto& self, Window& w) -> void {
        if (found || !(w.style & WS_VISIBLE) || w.destroying) {
            return;
        }
        if (w.threadId == threadId && windowNeedsPaint(w) && matchesWindow(f, w.handle)) {
            found = &w;
            return;
        }
        for (Window* c : w.children) {
            self(self, *c);
        }
    };
    for (Window* top : sys.topLevels()) {
        visit(visit, *top);
    }
    return found;
}

// Needs the windowing mutex. Each stage returns as soon as it has a match, so a later stage is
// reached only when the earlier ones have nothing for this filter.
bool takeLocked(ThreadQueue& queue, const Filter& filter, Removal removal, MSG& out)
{
    auto& sys = WindowSystem::instance();
    const uint64_t now = kernel::nowMs();
    // Posted messages go before input, whenever they came: each input and all
    // that it posts are handled before the next input is looked at.
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        const MSG* msg = std::get_if<MSG>(&*it);
        if (msg && matchesWindow(filter, msg->hwnd) && inRange(filter, msg->message)) {
            out = *msg;
            if (removal == Removal::Remove) {
                queue.posted.erase(it);
            }
            return true;
        }
    }
    for (auto it = queue.posted.begin(); it != queue.posted.end();) {
        const RawInput* raw = std::get_if<RawInput>(&*it);
        if (!raw) {
            ++it;
            continue;
        }
        // Routing turns the raw entry into a message for a window as things stand now. The result
        // is not written back, so an entry that is kept or filtered out is routed afresh on the
        // next attempt.
        std::optional<MSG> routed = routeRawInput(queue, *raw);
        if (!routed) {
            // Nobody takes it here (dropped, or moved to its target's thread).
            it = queue.posted.erase(it);
            continue;
        }
        if (matchesWindow(filter, routed->hwnd) && inRange(filter, routed->message)) {
            out = *routed;
            if (removal == Removal::Remove) {
                queue.posted.erase(it);
            }
            return true;
        }
        ++it;
    }
    // The filter is not consulted here, so WM_QUIT comes through even a narrow range. The flag
    // stays set until a removing call takes it.
    if (queue.quit) {
        out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0, static_cast<DWORD>(now), {}};
        if (removal == Removal::Remove) {
            queue.quit = false;
        }
        return true;
    }
    // WM_PAINT is made up on demand and Remove changes nothing here: it keeps coming back until
    // the window's invalid region and frame flag are cleared, as BeginPaint does.
    if (inRange(filter, WM_PAINT)) {
        if (Window* w = windowToPaint(sys, queue.threadId, filter)) {
            out = MSG{w->handle, WM_PAINT, 0, 0, static_cast<DWORD>(now), {}};
            return true;
        }
    }
    if (inRange(filter, WM_TIMER)) {
        for (Timer& t : queue.timers) {
            if (t.due <= now && matchesWindow(filter, t.hwnd)) {
                out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now), {}};
                if (removal == Removal::Remove) {
                    // Counting from now rather than from the old due time merges missed ticks:
                    // with an interval of 100, a timer due at 1000 but taken at 1350 is next due
                    // at 1450.
                    t.due = now + t.interval;
                }
                return true;
            }
        }
    }
    return false;
}

// A tap on a window of an inactive top-level window activates it first.
void activateForTap(HWND target)
{
    HWND top = nullptr;
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        Window* w = sys.find(target);
        if (!w) {
            return;
        }
        Window* t = topLevelOf(*w);
        if (sys.active != t->handle && !(t->exStyle & WS_EX_NOACTIVATE)) {
            top = t->handle;
        }
    }
    // The handle was picked under the mutex, but activation runs after it is let go, because it
    // can send messages to window procedures.
    if (top) {
        SetActiveWindow(top);
    }
}

}  // namespace

// The procedure is copied under the mutex and called without it, since it may create, destroy or
// message windows and so need the mutex itself.
LRESULT callProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    assert(windowingLockNotHeld());
    WNDPROC proc = nullptr;
    {
        auto& sys = WindowSystem::instance();
        std::lock_guard lock(sys.mutex());
        if (Window* w = sys.find(hwnd)) {
            proc = w->proc;
        }
    }
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

void handleSentMessages(ThreadQueue& queue)
{
    assert(windowingLockNotHeld());
    auto& sys = WindowSystem::instance();
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(sys.mutex());
            if (queue.sent.empty()) {
                return;
            }
            // The entry is popped before its procedure runs, so a nested call to this function
            // cannot handle it twice. The shared pointer keeps the record alive until the result
            // has been stored and signalled.
            sent = queue.sent.front();
            queue.sent.pop_front();
        }
        const LRESULT result = callProc(sent->hwnd, sent->msg, sent->wParam, sent->lParam);
        sent->result = result;
        // The result must be written before this release store, so that a thread which sees done
        // set with an acquire load also sees the result.
        sent->done.store(true, std::memory_order_release);
        sent->doneSignal.set();
    }
}

// The mutex is held only for the lookup; input filters and activation run without it. On true, out
// holds the message.
bool takeMessage(ThreadQueue& queue, const Filter& filter, Removal removal, MSG& out)
{
    assert(windowingLockNotHeld());
    auto& sys = WindowSystem::instance();
    for (;;) {
        {
            std::lock_guard lock(sys.mutex());
            if (!takeLocked(queue, filter, removal, out)) {
                return false;
            }
        }
        // A filter that returns true has consumed the input, which is already off the queue, so
        // the loop looks for the next message. A mere peek skips the filters, or the same input
        // would pass through them again on removal.
        if (removal == Removal::Remove && isInput(out.message) && runInputFilters(out)) {
            continue;
        }
        if (removal == Removal::Remove && out.message == WM_LBUTTONDOWN) {
            activateForTap(out.hwnd);
        }
        return true;
    }
}

// Raw input is judged by its kind without being routed, so true does not promise that takeMessage
// will return something: routing may still drop the entry. A pending quit counts as a posted
// message.
bool queueHas(const ThreadQueue& queue, DWORD mask)
{
    assert(windowingLockHeld());
    if ((mask & QS_SENDMESSAGE) && !queue.sent.empty()) {
        return true;
    }
    for (const QueuedItem& item : queue.posted) {
        const RawInput* raw = std::get_if<RawInput>(&item);
        if (mask & (raw ? queueKindOf(*raw) : kPostedKinds)) {
            return true;
        }
    }
    if (queue.quit && (mask & kPostedKinds)) {
        return true;
    }
    if (mask & QS_PAINT) {
        if (windowToPaint(WindowSystem::instance(), queue.threadId, Filter{})) {
            return true;
        }
    }
    if (mask & QS_TIMER) {
        return untilNextTimer(queue) == 0;
    }
    return false;
}

// An overdue timer counts as 0, so timers due at 1000 and 1300 give 0 when it is 1050. With no
// timers best stays at UINT64_MAX, and the final clamp turns that, or a wait too long for the
// return type, into kInfinite.
uint32_t untilNextTimer(const ThreadQueue& queue)
{
    assert(windowingLockHeld());
    const uint64_t now = kernel::nowMs();
    uint64_t best = UINT64_MAX;
    for (const Timer& t : queue.timers) {
        best = std::min(best, t.due <= now ? 0 : t.due - now);
    }
    return best >= kernel::kInfinite ? kernel::kInfinite : static_cast<uint32_t>(best);
}

// Both fields must change together: the arrival bits cover queued items, while the time marks
// which timers have already been seen due.
void lookAt(ThreadQueue& queue)
{
    assert(windowingLockHeld());
    queue.arrived = 0;
    queue.lookedAt = kernel::nowMs();
}

bool arrivedSinceLook(const ThreadQueue& queue, DWORD mask)
{
    assert(windowingLockHeld());
    return (queue.arrived & mask) != 0 || ((mask & QS_TIMER) && untilNewTimer(queue) == 0);
}

// Skips timers that were already due at the last look. With a look at 500 and the time now 600, a
// timer due at 480 is ignored and one due at 620 gives 20. Taking a WM_TIMER moves its due time
// forward, which can make it count as new again.
uint32_t untilNewTimer(const ThreadQueue& queue)
{
    assert(windowingLockHeld());
    const uint64_t now = kernel::nowMs();
    uint64_t best = UINT64_MAX;
    for (const Timer& t : queue.timers) {
        if (t.due > queue.lookedAt) {
            best = std::min(best, t.due <= now ? 0 : t.due - now);
        }
    }
    return best >= kernel::kInfinite ? kernel::kInfinite : static_cast<uint32_t>(best);
}

}  // namespace bt::win
