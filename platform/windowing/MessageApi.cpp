// MessageApi.cpp: sending, posting and retrieving messages.
//
// A message sent to another thread's window waits in that thread's queue
// until the owner pumps; meanwhile the sender handles whatever is sent to it,
// so two threads sending to each other never deadlock. The sender gets 0 when
// the window dies or its thread ends first.
#include "platform/windowing/MessageQueue.h"

#include "platform/kernel/Kernel.h"

#include <cassert>

using namespace bt::win;
namespace kernel = bt::kernel;

namespace bt::win {

// Carries messages to windows and threads through per-thread queues, which also hold the timers.
// sendTo calls the procedure directly on the window's own thread, or else queues a SentMessage for
// the owner and waits for the reply. Posting appends and returns at once. GetMessage and
// PeekMessage mark the queue as looked at, handle sent messages, then take one message that passes
// the filter. Queues change under the windowing mutex, while window procedures and waits run with
// it released.
LRESULT sendTo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    assert(windowingLockNotHeld());
    auto& sys = WindowSystem::instance();
    std::shared_ptr<SentMessage> sent;
    std::shared_ptr<ThreadQueue> mine;
    std::shared_ptr<ThreadQueue> target;
    {
        // Finding the window, checking its queue and adding the message happen under one lock, so
        // the owner cannot go away in between.
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hwnd);
        if (!w) {
            return 0;
        }
        if (w->threadId != kernel::currentThreadId()) {
            target = sys.queueOf(w->threadId);
            if (!target || target->dead) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            mine = sys.currentQueue();
            // Shared between this thread and the target's queue, so it lasts until both have let
            // go of it.
            sent = std::make_shared<SentMessage>();
            sent->hwnd = hwnd;
            sent->msg = msg;
            sent->wParam = wParam;
            sent->lParam = lParam;
            target->sent.push_back(sent);
            target->noteArrival(QS_SENDMESSAGE);
        }
    }
    // Nothing was queued, so the window belongs to this thread. The procedure runs at once, ahead
    // of posted messages, and outside the lock because it may call back into windowing.
    if (!sent) {
        return callProc(hwnd, msg, wParam, lParam);
    }
    // Woken outside the windowing lock, which the owner takes first thing.
    target->wake.set();
    for (;;) {
        // If A sends to B and B's procedure sends back to A, A wakes through its own queue,
        // answers here, and B can then finish and reply. Without this step both would wait for
        // good.
        handleSentMessages(*mine);
        // The acquire load comes before reading result, so a reply published by setting done is
        // seen whole.
        if (sent->done.load(std::memory_order_acquire)) {
            return sent->result;
        }
        kernel::Signal* signals[] = {&sent->doneSignal, &mine->wake};
        kernel::waitAny(signals, kernel::kInfinite);
        // Woken by the reply: return without looking at this thread's own
        // queue, whose lock the owner is still busy with after replying.
        if (sent->done.load(std::memory_order_acquire)) {
            return sent->result;
        }
    }
}

}  // namespace bt::win

namespace {

std::shared_ptr<ThreadQueue> myQueue()
{
    ensureInitialised();
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    return sys.currentQueue();
}

// Marks what is in the queue as seen. Callers do this before they handle and take messages, so
// anything that arrives during that work still counts as new to a later
// MsgWaitForMultipleObjectsEx.
void look(ThreadQueue& queue)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    lookAt(queue);
}

// Null stands for no restriction by window and -1 for messages without a window, as in Win32; any
// other handle must name an existing window.
bool validFilterWindow(HWND hwnd)
{
    return hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1) || IsWindow(hwnd);
}

void wakeAfterTimerChange(WindowSystem& sys, uint32_t threadId)
{
    // The owner may be asleep with a longer time-out than the new timer's.
    sys.wakeThread(threadId);
}

}  // namespace

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return sendTo(hWnd, Msg, wParam, lParam);
}

// Without a window the message goes to the calling thread's own queue. TRUE means queued, not
// handled.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!hWnd) {
        return PostThreadMessage(GetCurrentThreadId(), Msg, wParam, lParam);
    }
    auto& sys = WindowSystem::instance();
    std::shared_ptr<ThreadQueue> queue;
    {
        std::lock_guard lock(sys.mutex());
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return FALSE;
        }
        queue = sys.queueOf(w->threadId);
        if (!queue || queue->dead) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        queue->posted.push_back(MSG{hWnd, Msg, wParam, lParam, static_cast<DWORD>(kernel::nowMs()), {}});
        queue->noteArrival(kPostedKinds);
    }
    queue->wake.set();
    return TRUE;
}

BOOL PostThreadMessage(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    auto& sys = WindowSystem::instance();
    std::shared_ptr<ThreadQueue> queue;
    {
        std::lock_guard lock(sys.mutex());
        // The calling thread gets its queue from currentQueue; for another thread queueOf may find
        // none, and the post then fails.
        queue = idThread == kernel::currentThreadId() ? sys.currentQueue() : sys.queueOf(idThread);
        if (!queue || queue->dead) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return FALSE;
        }
        queue->posted.push_back(MSG{nullptr, Msg, wParam, lParam, static_cast<DWORD>(kernel::nowMs()), {}});
        queue->noteArrival(kPostedKinds);
    }
    queue->wake.set();
    return TRUE;
}

// Quitting is a flag on the queue, not a queued message; a second call before it is retrieved just
// replaces the exit code.
void PostQuitMessage(int nExitCode)
{
    auto queue = myQueue();
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    queue->quit = true;
    queue->quitCode = nExitCode;
    queue->arrive(kPostedKinds);
}

// Gives -1 for bad arguments, 0 for WM_QUIT and 1 otherwise. As -1 is not zero, a loop that tests
// only for truth keeps running on an error.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg || !validFilterWindow(hWnd)) {
        SetLastError(lpMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return -1;
    }
    auto queue = myQueue();
    auto& sys = WindowSystem::instance();
    const Filter filter{hWnd, wMsgFilterMin, wMsgFilterMax};
    for (;;) {
        look(*queue);
        handleSentMessages(*queue);
        if (takeMessage(*queue, filter, Removal::Remove, *lpMsg)) {
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        }
        uint32_t timeout;
        {
            std::lock_guard lock(sys.mutex());
            // The wait ends when the queue is signalled or the next timer falls due. Its outcome
            // is not examined, since each pass checks everything again.
            timeout = untilNextTimer(*queue);
        }
        kernel::Signal* signals[] = {&queue->wake};
        kernel::waitAny(signals, timeout);
    }
}

// The same steps as GetMessage without the wait. Sent messages are handled even when nothing is
// returned or the message found is left in the queue.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg || !validFilterWindow(hWnd)) {
        SetLastError(lpMsg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto queue = myQueue();
    look(*queue);
    handleSentMessages(*queue);
    const Removal removal = (wRemoveMsg & PM_REMOVE) ? Removal::Remove : Removal::Keep;
    return takeMessage(*queue, Filter{hWnd, wMsgFilterMin, wMsgFilterMax}, removal, *lpMsg) ? TRUE : FALSE;
}

// Makes a WM_CHAR for Return, Escape, Backspace and Tab alone; other characters come from the
// device as Char input, which routeRawInput turns into WM_CHAR. Return, for example, queues '\r'.
// TRUE means that a character was queued.
BOOL TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg || lpMsg->message != WM_KEYDOWN) {
        return FALSE;
    }
    const WPARAM vk = lpMsg->wParam;
    if (vk != VK_RETURN && vk != VK_ESCAPE && vk != VK_BACK && vk != VK_TAB) {
        return FALSE;
    }
    const WPARAM ch = vk == VK_RETURN ? u'\r' : vk == VK_ESCAPE ? 0x1B : vk == VK_BACK ? 8 : u'\t';
    auto queue = myQueue();
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    // The character comes next, before anything queued after the key.
    queue->posted.push_front(MSG{lpMsg->hwnd, WM_CHAR, ch, lpMsg->lParam, lpMsg->time, lpMsg->pt});
    queue->arrive(kPostedKinds);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    if (!lpMsg) {
        return 0;
    }
    // Tested before the window handle, because a thread timer has none. When lParam holds a timer
    // procedure, that is called and the window procedure is not.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
        return 0;
    }
    if (!lpMsg->hwnd) {
        return 0;
    }
    return callProc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// Returns for what arrived since the thread last looked at its queue (with
// MWMO_INPUTAVAILABLE, for anything there). It handles nothing itself: a
// message sent meanwhile waits until the caller retrieves (PeekMessage), so a
// caller whose mask leaves QS_SENDMESSAGE out keeps its senders waiting.
// An object that is signalled wins over the queue, as the lower index.
DWORD MsgWaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, DWORD dwMilliseconds, DWORD dwWakeMask,
                                  DWORD dwFlags)
{
    // One place is kept for the queue's own signal, so the caller may pass at most
    // MAXIMUM_WAIT_OBJECTS - 1 handles.
    if (nCount > MAXIMUM_WAIT_OBJECTS - 1 || (nCount && !lpHandles) || (dwFlags & MWMO_WAITALL)) {
        SetLastError((dwFlags & MWMO_WAITALL) ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Holds a share of each signal, so closing a handle during the wait cannot free what is being
    // waited on.
    std::vector<std::shared_ptr<kernel::Signal>> held;
    for (DWORD i = 0; i < nCount; ++i) {
        auto signal = kernel::signalOfHandle(lpHandles[i]);
        if (!signal) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        held.push_back(std::move(signal));
    }
    auto queue = myQueue();
    std::vector<kernel::Signal*> signals;
    for (auto& s : held) {
        signals.push_back(s.get());
    }
    // The queue goes last, at index nCount: with two handles, results 0 and 1 are the objects and
    // 2 is input.
    signals.push_back(&queue->wake);
    auto& sys = WindowSystem::instance();
    const bool seenToo = (dwFlags & MWMO_INPUTAVAILABLE) != 0;
    const uint64_t start = kernel::nowMs();
    for (;;) {
        bool input = false;
        uint32_t timeout = kernel::kInfinite;
        {
            std::lock_guard lock(sys.mutex());
            input = arrivedSinceLook(*queue, dwWakeMask) || (seenToo && queueHas(*queue, dwWakeMask));
            // Timers shorten the sleep only when the mask asks for QS_TIMER.
            if (dwWakeMask & QS_TIMER) {
                timeout = seenToo ? untilNextTimer(*queue) : untilNewTimer(*queue);
            }
        }
        if (dwMilliseconds != INFINITE) {
            const uint64_t elapsed = kernel::nowMs() - start;
            // Measured from the first start, so wakes that do not count cannot stretch the
            // time-out: 30 ms into a wait of 100, 70 remain. Once the time is up the answer is 0,
            // as the unsigned subtraction would wrap.
            const uint32_t left = elapsed >= dwMilliseconds ? 0 : static_cast<uint32_t>(dwMilliseconds - elapsed);
            timeout = std::min(timeout, left);
        }
        // With input already there the objects are still polled, with no wait, so a signalled one
        // can win.
        const kernel::WaitOutcome outcome = kernel::waitAny(signals, input ? 0 : timeout);
        if (outcome.status == kernel::WaitStatus::Signalled && outcome.index < nCount) {
            return WAIT_OBJECT_0 + static_cast<DWORD>(outcome.index);
        }
        if (outcome.status == kernel::WaitStatus::Failed) {
            return WAIT_FAILED;
        }
        if (input) {
            return WAIT_OBJECT_0 + nCount;
        }
        // Otherwise the wake was for something outside the mask, or a timer fell due, and the next
        // pass looks at the queue again.
        if (outcome.status == kernel::WaitStatus::TimedOut && dwMilliseconds != INFINITE &&
            kernel::nowMs() - start >= dwMilliseconds) {
            return WAIT_TIMEOUT;
        }
    }
}

// Passing fWaitAll makes the call fail with ERROR_NOT_SUPPORTED.
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll, DWORD dwMilliseconds,
                                DWORD dwWakeMask)
{
    return MsgWaitForMultipleObjectsEx(nCount, pHandles, dwMilliseconds, dwWakeMask, fWaitAll ? MWMO_WAITALL : 0);
}

// Sets a timer on the queue of the window's thread, which need not be the caller's. Without a
// window it goes on the caller's own queue.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    ensureInitialised();
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    std::shared_ptr<ThreadQueue> queue;
    if (hWnd) {
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return 0;
        }
        queue = sys.queueOf(w->threadId);
    } else {
        queue = sys.currentQueue();
    }
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // An elapse of 0 becomes 1 ms, so the due time always lies ahead of the current time.
    const uint32_t interval = std::max<UINT>(uElapse, 1);
    const uint64_t due = kernel::nowMs() + interval;
    if (!hWnd) {
        // Thread timers get an id of their own unless an existing one is reset.
        bool known = false;
        for (const Timer& t : queue->timers) {
            known = known || (!t.hwnd && t.id == nIDEvent);
        }
        if (!known) {
            // Guarded by the mutex held above. The first id given out is 0x7F01, and the id the
            // caller passed is dropped.
            static UINT_PTR nextId = 0x7F00;
            nIDEvent = ++nextId;
        }
    }
    // Setting a timer with the same window and id again restarts it in place, so there is no
    // second entry.
    for (Timer& t : queue->timers) {
        if (t.hwnd == hWnd && t.id == nIDEvent) {
            t.interval = interval;
            t.due = due;
            t.proc = lpTimerFunc;
            wakeAfterTimerChange(sys, queue->threadId);
            return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
        }
    }
    queue->timers.push_back(Timer{hWnd, nIDEvent, interval, due, lpTimerFunc});
    wakeAfterTimerChange(sys, queue->threadId);
    // Zero would read as failure, so a window timer with id 0 reports 1, though it is stored under
    // 0.
    return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
}

// Window and id must both match; FALSE if there was no such timer. The owner needs no wake: at
// worst it wakes early, finds nothing due and waits again.
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    auto& sys = WindowSystem::instance();
    std::lock_guard lock(sys.mutex());
    std::shared_ptr<ThreadQueue> queue;
    if (hWnd) {
        Window* w = sys.findOrFail(hWnd);
        if (!w) {
            return FALSE;
        }
        queue = sys.queueOf(w->threadId);
    } else {
        queue = sys.currentQueue();
    }
    if (!queue) {
        return FALSE;
    }
    const size_t removed = std::erase_if(queue->timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
    return removed ? TRUE : FALSE;
}
