// MessagingTests.cpp: post order, sends across threads while the owner sits
// in a modal loop or a message-pumping wait, mutual sends, windows and threads
// that go away while a message is in flight, timers on the manual clock.
#include "tests/windowing/MessageRecorder.h"
#include "tests/windowing/UiThread.h"
#include "tests/support/DeviceDriver.h"

#include "platform/kernel/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace bt::test {
namespace {

// Checks how messages, sends, waits and timers behave between threads, using the recorder to see
// what each window received. Where a second thread is needed, it creates its own window, because a
// window's messages are handled by the thread that made it, and the test thread then posts or
// sends to it. driver.settle() stands between steps so that the other threads have come to rest
// before a result is read. Results cross threads through atomics that start at a value no correct
// outcome has, so "not yet" can be told from an answer. Time moves only through driver.advance().
class Messaging : public ::testing::Test {
protected:
    DeviceDriver driver;
    MessageRecorder rec;
};

// The caller owns the returned handle: it waits on it to join the thread and then closes it.
HANDLE startThread(LPTHREAD_START_ROUTINE routine, void* arg)
{
    return CreateThread(nullptr, 0, routine, arg, 0, nullptr);
}

TEST_F(Messaging, RetrievalOrderPostedThenQuitThenPaint)
{
    HWND w = rec.create("w", WS_VISIBLE, {0, 0, 50, 50});
    pumpPending();
    // The paint is requested first and the quit last, so that the order retrieved below comes from
    // the kind of message and not merely from the order of the calls.
    InvalidateRect(w, nullptr, FALSE);
    PostMessage(w, WM_USER + 1, 0, 0);
    PostThreadMessage(GetCurrentThreadId(), WM_APP + 1, 0, 0);
    PostMessage(w, WM_USER + 2, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    std::vector<std::string> got;
    while (true) {
        const BOOL more = GetMessage(&msg, nullptr, 0, 0);
        // A message posted to a thread has no window, so its line is the message name alone.
        got.push_back(msg.hwnd ? rec.nameOf(msg.hwnd) + " " + messageName(msg.message) : messageName(msg.message));
        // GetMessage returns 0 for WM_QUIT. The test leaves after recording it, so that msg still
        // holds the quit and its exit code 3.
        if (!more) {
            break;
        }
        DispatchMessage(&msg);
    }
    EXPECT_SEQUENCE((std::vector<std::string>{"w WM_USER+1", "WM_APP+1", "w WM_USER+2", "WM_QUIT"}), got);
    EXPECT_EQ(static_cast<WPARAM>(3), msg.wParam);
    // The paint is still owed after the quit.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_PAINT), msg.message);
    // Filters pick out of order and keep the rest.
    PostMessage(w, WM_USER + 1, 0, 0);
    PostMessage(w, WM_USER + 2, 0, 0);
    // Takes the second message while the first stays queued. The wider range after it must then
    // find WM_USER+1, and the paint still owed lies outside that range.
    ASSERT_TRUE(PeekMessage(&msg, w, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 5, PM_REMOVE));
    EXPECT_EQ(static_cast<UINT>(WM_USER + 1), msg.message);
}

// The owner is inside a nested GetMessage loop (a modal loop) when the send arrives.
TEST_F(Messaging, SendReachesOwnerInsideModalLoop)
{
    HWND w = nullptr;
    std::atomic<int> depth{0};
    std::atomic<int> depthAtSend{-1};
    // The test uses w right after this constructor, so it relies on the setup having run on the
    // new thread by then.
    UiThread owner([&] {
        w = rec.create("w", 0, {0, 0, 10, 10});
        rec.answer(w, WM_USER + 1, [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
            ++depth;
            MSG m;
            // WM_APP ends the nested loop without being dispatched. The return value is compared
            // with 0 because GetMessage can also return -1 on an error.
            while (GetMessage(&m, nullptr, 0, 0) > 0 && m.message != WM_APP) {
                DispatchMessage(&m);
            }
            --depth;
            return 0;
        });
        rec.answer(w, WM_USER + 2, [&](HWND, UINT, WPARAM wParam, LPARAM) -> LRESULT {
            depthAtSend = depth.load();
            return static_cast<LRESULT>(wParam * 6);
        });
    });
    PostMessage(w, WM_USER + 1, 0, 0);
    // Lets the owner enter its nested loop first. Without this the send could run before the loop,
    // and the depth noted would be 0 instead of 1.
    driver.settle();
    // The handler returns 7 * 6 = 42, which shows that both the parameter and the result crossed
    // the threads.
    EXPECT_EQ(42, SendMessage(w, WM_USER + 2, 7, 0));
    EXPECT_EQ(1, depthAtSend.load());
    // Ends the nested loop, so that the owner returns from its handler and its thread can finish.
    PostMessage(w, WM_APP, 0, 0);
}

// A thread that waits in MsgWaitForMultipleObjects with the given mask, notes what
// the wait returned and whether the sent message had run by then, and then
// retrieves (PeekMessage), as a caller of the wait does.
struct WaitingOwner {
    // Stands for "the wait has not returned". It differs from both results the tests expect,
    // WAIT_OBJECT_0 and WAIT_OBJECT_0 + 1.
    static constexpr DWORD kPending = 0xDEAD;
    MessageRecorder* rec;
    DWORD mask;
    HWND w = nullptr;
    // An auto-reset event that ends the wait without a message. It and ready are initialized
    // before the constructor body starts the thread that uses them.
    HANDLE event = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> handled{false};
    std::atomic<DWORD> waitResult{kPending};
    std::atomic<bool> handledWhenWoken{false};
    std::atomic<LRESULT> sendResult{-1};
    HANDLE owner = nullptr;
    HANDLE sending = nullptr;

    WaitingOwner(MessageRecorder& recorder, DWORD wakeMask) : rec(&recorder), mask(wakeMask)
    {
        owner = startThread(&WaitingOwner::waitThenRetrieve, this);
        // The window is created on the new thread, so the constructor returns only once w is valid
        // and its answer is installed.
        WaitForSingleObject(ready, INFINITE);
    }
    ~WaitingOwner()
    {
        // Joins both threads before the events and the object they use go away. A test must
        // therefore have called sendFromAnotherThread() once and let the wait end, by a message or
        // by the event.
        for (HANDLE h : {owner, sending}) {
            WaitForSingleObject(h, INFINITE);
            CloseHandle(h);
        }
        CloseHandle(event);
        CloseHandle(ready);
    }
    void sendFromAnotherThread()
    {
        sending = startThread(
            [](LPVOID p) -> DWORD {
                auto& o = *static_cast<WaitingOwner*>(p);
                // Blocks this helper thread until the owner handles the message, which leaves the
                // test thread free to look at the state in between.
                o.sendResult = SendMessage(o.w, WM_USER, 0, 0);
                return 0;
            },
            this);
    }

private:
    static DWORD waitThenRetrieve(LPVOID p)
    {
        auto& o = *static_cast<WaitingOwner*>(p);
        o.w = o.rec->create("w", 0, {0, 0, 10, 10});
        o.rec->answer(o.w, WM_USER, [&o](HWND, UINT, WPARAM, LPARAM) -> LRESULT {
            o.handled = true;
            return 99;
        });
        SetEvent(o.ready);
        o.waitResult = MsgWaitForMultipleObjects(1, &o.event, FALSE, INFINITE, o.mask);
        // Noted before the PeekMessage below, which is the call that runs the sent message.
        // Reading it any later would no longer tell who handled it.
        o.handledWhenWoken = o.handled.load();
        MSG m;
        // Sent messages are handled inside the retrieval call itself, even though nothing is
        // removed from the queue.
        PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
        DestroyWindow(o.w);
        return 0;
    }
};

// The wait itself handles nothing: it returns, and the sent message runs when
// the owner retrieves.
TEST_F(Messaging, ASendWakesAMsgWaitThatAsksForIt)
{
    WaitingOwner o(rec, QS_SENDMESSAGE);
    driver.settle();
    o.sendFromAnotherThread();
    driver.settle();
    // One handle is passed, at index 0, so the queue reports as index 1.
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0 + 1), o.waitResult.load());
    EXPECT_FALSE(o.handledWhenWoken.load()) << "the wait handled the sent message itself";
    EXPECT_EQ(99, o.sendResult.load()) << "the retrieval after the wait did not handle it";
}

// Without QS_SENDMESSAGE in the mask the sender waits until the owner retrieves.
TEST_F(Messaging, ASendWaitsWhileTheMsgWaitMaskLeavesItOut)
{
    WaitingOwner o(rec, QS_POSTMESSAGE);
    driver.settle();
    o.sendFromAnotherThread();
    driver.settle();
    EXPECT_EQ(WaitingOwner::kPending, o.waitResult.load()) << "a sent message woke a wait without QS_SENDMESSAGE";
    EXPECT_FALSE(o.handled.load()) << "the wait handled the sent message itself";
    EXPECT_EQ(-1, o.sendResult.load());
    // Only the event can end this wait. The owner then retrieves, and the send that was held up
    // completes with 99.
    SetEvent(o.event);
    driver.settle();
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), o.waitResult.load());
    EXPECT_FALSE(o.handledWhenWoken.load());
    EXPECT_EQ(99, o.sendResult.load());
}

// A wait returns for what arrived since the thread last looked at its queue;
// what a look has seen wakes only a wait with MWMO_INPUTAVAILABLE. A signalled
// object comes first, as the lower index.
TEST_F(Messaging, AMsgWaitWakesForNewInputOnly)
{
    HWND w = rec.create("w", WS_VISIBLE, {0, 0, 10, 10});
    pumpPending();
    const DWORD kInput = WAIT_OBJECT_0;  // no handles: the queue is index 0
    // A timeout of 0 turns the wait into a poll: it answers at once whether it would have woken.
    auto wait = [](DWORD mask, DWORD flags = 0) { return MsgWaitForMultipleObjectsEx(0, nullptr, 0, mask, flags); };
    auto look = [] {
        MSG m;
        // A filter that matches nothing leaves the messages queued but still marks them as seen,
        // which is what a look means here.
        PeekMessage(&m, nullptr, WM_USER + 100, WM_USER + 100, PM_NOREMOVE);  // matches nothing here
    };
    struct Case {
        const char* what;
        std::function<void()> arrive;
        DWORD mask;
    };
    const Case cases[] = {
        {"posted", [&] { PostMessage(w, WM_USER, 0, 0); }, QS_POSTMESSAGE},
        {"paint", [&] { InvalidateRect(w, nullptr, TRUE); }, QS_PAINT},
        {"timer", [&] { SetTimer(w, 1, 100, nullptr); driver.advance(100); }, QS_TIMER},
        {"key", [&] { SetFocus(w); driver.key('A'); }, QS_KEY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        look();
        c.arrive();
        // Asks for the other kinds only, so an arrival reported under the wrong flag would show up
        // here.
        EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), wait(QS_ALLINPUT & ~c.mask)) << "woke for another kind";
        EXPECT_EQ(kInput, wait(c.mask)) << "new input did not wake the wait";
        EXPECT_EQ(kInput, wait(c.mask)) << "the wait itself counted as a look";
        look();
        EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), wait(c.mask)) << "input already seen woke the wait";
        EXPECT_EQ(kInput, wait(c.mask, MWMO_INPUTAVAILABLE));
        // Only the timer case has a timer to stop; in the others the call finds nothing. The pump
        // then empties the queue for the next case.
        KillTimer(w, 1);
        pumpPending();
    }
    HANDLE event = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    PostMessage(w, WM_USER, 0, 0);
    // The event is auto-reset and starts signalled, so the first wait reports index 0 and resets
    // it. The second finds only the posted message, still new, and reports index 1.
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0), MsgWaitForMultipleObjectsEx(1, &event, 0, QS_POSTMESSAGE, 0));
    EXPECT_EQ(static_cast<DWORD>(WAIT_OBJECT_0 + 1), MsgWaitForMultipleObjectsEx(1, &event, 0, QS_POSTMESSAGE, 0));
    CloseHandle(event);
    pumpPending();
}

TEST_F(Messaging, TwoThreadsSendingToEachOtherDoNotDeadlock)
{
    HWND a = nullptr, b = nullptr;
    UiThread threadA([&] { a = rec.create("a", 0, {0, 0, 1, 1}); });
    UiThread threadB([&] { b = rec.create("b", 0, {0, 0, 1, 1}); });
    // Thread A waits in its send to b when b sends back to a, so A must handle that message while
    // it waits. The results unwind as 4, then 4 * 10 = 40, then 40 + 1 = 41.
    rec.answer(a, WM_USER, [&](HWND, UINT, WPARAM, LPARAM) { return SendMessage(b, WM_USER + 1, 0, 0) + 1; });
    rec.answer(b, WM_USER + 1, [&](HWND, UINT, WPARAM, LPARAM) { return SendMessage(a, WM_USER + 2, 0, 0) * 10; });
    rec.answer(a, WM_USER + 2, [&](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 4; });
    EXPECT_EQ(41, SendMessage(a, WM_USER, 0, 0));
    EXPECT_SEQUENCE((std::vector<std::string>{"a WM_USER+0", "b WM_USER+1", "a WM_USER+2"}),
                    rec.lines({WM_USER, WM_USER + 1, WM_USER + 2}));
}

// Shared between the test, the owner and the sender. Ready tells that w exists, go lets the owner
// end, and a result of -1 means that the send has not returned.
struct InFlight {
    MessageRecorder* rec;
    HWND w = nullptr;
    HANDLE ready = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    bool destroyFirst = false;
    std::atomic<LRESULT> result{-1};
};

DWORD ownerThatNeverPumps(LPVOID p)
{
    auto& f = *static_cast<InFlight*>(p);
    f.w = f.rec->create("w", 0, {0, 0, 1, 1});
    f.rec->answer(f.w, WM_USER, [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 7; });
    SetEvent(f.ready);
    // Waits without looking at the message queue, so a message sent to the window stays pending
    // until go is set.
    WaitForSingleObject(f.go, INFINITE);
    if (f.destroyFirst) {
        DestroyWindow(f.w);
    }
    return 0;  // a thread that ends takes its windows with it
}

DWORD sender(LPVOID p)
{
    auto& f = *static_cast<InFlight*>(p);
    f.result = SendMessage(f.w, WM_USER, 0, 0);
    return 0;
}

TEST_F(Messaging, SenderGoesOnWhenWindowOrThreadGoesFirst)
{
    for (const bool destroyFirst : {true, false}) {
        SCOPED_TRACE(destroyFirst ? "window destroyed" : "thread ended");
        rec.clear();
        InFlight f;
        f.rec = &rec;
        f.destroyFirst = destroyFirst;
        HANDLE owner = startThread(ownerThatNeverPumps, &f);
        WaitForSingleObject(f.ready, INFINITE);
        HANDLE sending = startThread(sender, &f);
        // Gives the sender time to block in its send; otherwise the -1 below might only mean that
        // it had not started.
        driver.settle();
        EXPECT_EQ(-1, f.result.load());  // blocked: the owner has not pumped
        SetEvent(f.go);
        // Both threads are joined inside the loop body because they use f, which lives on this
        // stack frame.
        WaitForSingleObject(sending, INFINITE);
        WaitForSingleObject(owner, INFINITE);
        // The abandoned send returns 0 and not the handler's 7, and the record confirms that the
        // message never reached the window.
        EXPECT_EQ(0, f.result.load());
        EXPECT_TRUE(rec.lines({WM_USER}).empty());
        EXPECT_FALSE(IsWindow(f.w));
        // Clears the error so that the code read below can only come from the send that follows.
        SetLastError(0);
        EXPECT_EQ(0, SendMessage(f.w, WM_USER, 0, 0));  // afterwards: fails at once
        EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError());
        for (HANDLE h : {owner, sending, f.ready, f.go}) {
            CloseHandle(h);
        }
    }
    EXPECT_FALSE(PostThreadMessage(0xFFFFFF, WM_USER, 0, 0));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_THREAD_ID), GetLastError());
}

TEST_F(Messaging, TimersFireFromTheQueueWaitOnTheManualClock)
{
    HWND w = nullptr;
    std::atomic<int> ticks{0};
    // Static because the timer callback is a plain function pointer and its lambda can capture
    // nothing. It is reset at the start so that a repeated run counts from 0.
    static std::atomic<int> threadTicks{0};
    threadTicks = 0;
    UiThread ui([&] {
        w = rec.create("w", 0, {0, 0, 1, 1});
        rec.answer(w, WM_TIMER, [&](HWND, UINT, WPARAM id, LPARAM) -> LRESULT {
            // A tick with an unexpected id adds 100, which would spoil the exact counts below.
            ticks += id == 5 ? 1 : 100;
            return 0;
        });
        SetTimer(w, 5, 1000, nullptr);
        SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) { ++threadTicks; });
    });
    driver.advance(999);
    EXPECT_EQ(0, ticks.load());
    driver.advance(1);
    EXPECT_EQ(1, ticks.load());
    // The thread is waiting on its queue, so each of the four periods in this one step is
    // delivered, unlike for a thread that does not retrieve.
    driver.advance(4000);
    EXPECT_EQ(5, ticks.load());
    EXPECT_EQ(16, threadTicks.load());  // 5000 ms / 300 ms
    // The old period would have fired at 6000 ms. Restarted at 5000 with 2000 ms, the timer is
    // silent until 6999 and fires at 7000.
    SetTimer(w, 5, 2000, nullptr);  // resetting restarts the period
    driver.advance(1999);
    EXPECT_EQ(5, ticks.load());
    driver.advance(1);
    EXPECT_EQ(6, ticks.load());
    EXPECT_TRUE(KillTimer(w, 5));
    // The second call fails because the timer is already gone.
    EXPECT_FALSE(KillTimer(w, 5));
    driver.advance(10000);
    EXPECT_EQ(6, ticks.load());
}

TEST_F(Messaging, DueTimersDoNotPileUp)
{
    HWND w = rec.create("w", 0, {0, 0, 1, 1});
    SetTimer(w, 1, 100, nullptr);
    // Ten periods pass while the test thread, which owns the window, retrieves nothing. The pump
    // then finds a single WM_TIMER, so a busy thread is not flooded afterwards.
    driver.advance(1000);
    pumpPending();
    EXPECT_EQ(1u, rec.lines({WM_TIMER}).size());
}

}  // namespace
}  // namespace bt::test

namespace bt::test {
namespace {

TEST(RegisteredMessages, OneNumberPerNameWhateverItsCaseInTheRegisteredRange)
{
    // The same name in other letter case must give the same number, while a name one letter longer
    // must give a different one. The numbers must lie from 0xC000 to 0xFFFF.
    const UINT value = RegisterWindowMessage(u"AccessibleValue");
    EXPECT_GE(value, 0xC000u);
    EXPECT_LE(value, 0xFFFFu);
    EXPECT_EQ(value, RegisterWindowMessage(u"accessiblevalue"));
    const UINT other = RegisterWindowMessage(u"AccessibleValues");
    EXPECT_NE(value, other);
    EXPECT_GE(other, 0xC000u);
    SetLastError(0);
    // An empty name yields 0, which is outside the registered range and so cannot be mistaken for
    // a message number. A null name must be refused the same way.
    EXPECT_EQ(0u, RegisterWindowMessage(u""));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());
    EXPECT_EQ(0u, RegisterWindowMessage(nullptr));
}

}  // namespace
}  // namespace bt::test
