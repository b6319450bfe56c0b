// InputTests.cpp: taps to the deepest window or the capture window, keys and
// characters to the focus window, focus/activation/capture sequences, input
// filters, a window destroying itself while it handles a tap, the foreground.
#include "tests/windowing/MessageRecorder.h"
#include "tests/support/DeviceDriver.h"

#include "platform/windowing/Windowing.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

// Simulates taps, keys and text on a device and compares the messages that reach the windows, and
// their order, with expected sequences. The fixture nests three windows made through the recorder.
// A test queues input with the driver, calls pumpPending() to have it taken and delivered on the
// test's own thread, then reads the recorder back. Calls such as SetFocus or SetCapture notify
// windows at once, without a pump. Since the recorder keeps collecting, a test clears it just
// before the step it wants to judge, or the setup's messages would count too.
const std::set<UINT> kPointer = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP};

// The windows overlap so that one point can lie in all three. In screen coordinates parent covers
// 0,0 to 200,200, child 20,20 to 120,120, and grand 30,30 to 70,70 (child's origin plus 10). The
// expected coordinates in the tests follow from these numbers, so changing a rectangle changes
// them too.
class Input : public ::testing::Test {
protected:
    Input()
    {
        parent = rec.create("parent", WS_VISIBLE, {0, 0, 200, 200});
        child = rec.create("child", WS_CHILD | WS_VISIBLE, {20, 20, 120, 120}, parent, 1);
        grand = rec.create("grand", WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 10, 50, 50}, child, 2);
        // Creating and showing windows leaves messages and paints behind. They are handled and
        // then forgotten here, so that a test starts with an empty queue and an empty record.
        pumpPending();
        rec.clear();
    }

    // The pointer messages received, as "name WM_XXX x,y".
    std::vector<std::string> pointerLog() const
    {
        // Coordinates are read with the signed macros because a captured window can receive points
        // left of or above its client area, such as -26. Other messages, for instance activation
        // or focus changes caused by a tap, are left out.
        std::vector<std::string> out;
        for (const Recorded& e : rec.entries()) {
            if (kPointer.count(e.msg)) {
                out.push_back(e.window + " " + messageName(e.msg) + " " + std::to_string(GET_X_LPARAM(e.lParam)) +
                              "," + std::to_string(GET_Y_LPARAM(e.lParam)));
            }
        }
        return out;
    }

    // Members are constructed in this order and destroyed in reverse, so the driver exists before
    // the recorder and outlives it. The constructor body creates the windows only after both are
    // ready.
    DeviceDriver driver;
    MessageRecorder rec;
    HWND parent, child, grand;
};

// Also checks the button state: MK_LBUTTON is set in wParam while the button goes down and is 0
// once it is up.
TEST_F(Input, TapsGoToTheDeepestVisibleWindowInClientCoordinates)
{
    driver.tap(36, 37);  // grand's client starts at 31,31 inside its border
    driver.tap(25, 25);
    // The pump must come before ShowWindow. Targets are chosen when an event is taken, so hiding
    // grand first would send the tap at 36,37 to child instead.
    pumpPending();
    ShowWindow(grand, SW_HIDE);
    // With grand hidden the same point falls through to child, whose client starts at 20,20, which
    // gives 16,17.
    driver.tap(36, 37);
    driver.tap(150, 5);
    pumpPending();
    EXPECT_SEQUENCE((std::vector<std::string>{"grand WM_LBUTTONDOWN 5,6", "grand WM_LBUTTONUP 5,6",
                                              "child WM_LBUTTONDOWN 5,5", "child WM_LBUTTONUP 5,5",
                                              "child WM_LBUTTONDOWN 16,17", "child WM_LBUTTONUP 16,17",
                                              "parent WM_LBUTTONDOWN 150,5", "parent WM_LBUTTONUP 150,5"}),
                    pointerLog());
    for (const Recorded& e : rec.entries()) {
        if (kPointer.count(e.msg)) {
            EXPECT_EQ(e.msg == WM_LBUTTONUP ? 0u : static_cast<WPARAM>(MK_LBUTTON), e.wParam);
        }
    }
}

// Right and bottom edges are exclusive: the column and row just past a window are its parent's.
TEST_F(Input, ATapOnAWindowsEdgeGoesToTheWindowWhoseRectangleHoldsIt)
{
    // Each edge is probed on both sides. Child spans 20 to 119, so 19 and 120 belong to parent.
    // Grand spans 30 to 69, so 69,69 is its last pixel, on the border, and still counts as grand,
    // while column or row 70 is child's.
    const struct {
        POINT at;
        const char* window;
    } taps[] = {
        {{20, 20}, "child"},  {{119, 119}, "child"}, {{120, 60}, "parent"}, {{60, 120}, "parent"},
        {{19, 60}, "parent"}, {{69, 69}, "grand"},   {{70, 40}, "child"},   {{40, 70}, "child"},
    };
    for (const auto& tap : taps) {
        rec.clear();
        driver.tap(tap.at.x, tap.at.y);
        pumpPending();
        // The first entry is the button down, and the text before its first space is the window's
        // name. The log is asserted non-empty first because log[0] on an empty vector would be
        // undefined behaviour.
        const std::vector<std::string> log = pointerLog();
        ASSERT_FALSE(log.empty()) << tap.at.x << "," << tap.at.y;
        EXPECT_EQ(tap.window, log[0].substr(0, log[0].find(' '))) << "tap at " << tap.at.x << "," << tap.at.y;
        // Hit testing through the API must agree with where the tap was delivered.
        EXPECT_EQ(tap.window, rec.nameOf(WindowFromPoint(tap.at))) << "point " << tap.at.x << "," << tap.at.y;
    }
}

TEST_F(Input, TargetIsChosenWhenTheEventIsTaken)
{
    // The press is queued while only parent lies under 150,150. Late is created before the pump
    // and so gets it, at 150 - 140 = 10. The release is queued while late exists, but late is gone
    // when it is taken, so parent receives it.
    driver.press(150, 150);
    HWND late = rec.create("late", WS_CHILD | WS_VISIBLE, {140, 140, 180, 180}, parent, 3);
    pumpPending();
    driver.release(150, 150);
    DestroyWindow(late);
    pumpPending();
    EXPECT_SEQUENCE((std::vector<std::string>{"late WM_LBUTTONDOWN 10,10", "parent WM_LBUTTONUP 150,150"}),
                    pointerLog());
}

TEST_F(Input, CaptureTakesEveryPointerEventUntilReleased)
{
    // Points outside grand still go to it, relative to its client origin 31,31. The drag to 5,190
    // becomes -26,159 and the release at 150,150 becomes 119,119.
    SetCapture(grand);
    driver.press(36, 37);
    driver.drag(5, 190);
    driver.release(150, 150);
    pumpPending();
    EXPECT_SEQUENCE((std::vector<std::string>{"grand WM_LBUTTONDOWN 5,6", "grand WM_MOUSEMOVE -26,159",
                                              "grand WM_LBUTTONUP 119,119"}),
                    pointerLog());
    rec.clear();
    // Grand still holds the capture here: the button going up did not end it. Hence the first
    // notification goes to grand and names child as the new holder, and the release then tells
    // child with a null lParam.
    SetCapture(child);
    ReleaseCapture();
    EXPECT_EQ(nullptr, GetCapture());
    const auto e = rec.entries();
    ASSERT_EQ(2u, e.size());
    EXPECT_EQ("grand WM_CAPTURECHANGED", e[0].window + " " + messageName(e[0].msg));
    EXPECT_EQ(reinterpret_cast<LPARAM>(child), e[0].lParam);
    EXPECT_EQ("child WM_CAPTURECHANGED", e[1].window + " " + messageName(e[1].msg));
    EXPECT_EQ(0, e[1].lParam);
    rec.clear();
    driver.tap(150, 150);
    pumpPending();
    EXPECT_SEQUENCE((std::vector<std::string>{"parent WM_LBUTTONDOWN 150,150", "parent WM_LBUTTONUP 150,150"}),
                    pointerLog());
}

TEST_F(Input, FocusMovesWithNotificationsAndKeysFollowIt)
{
    // Gives child the focus beforehand, so the next SetFocus has a previous window to return and
    // to notify. Each notification names the other window: the loser gets the new focus, the
    // winner the old one.
    SetFocus(child);
    rec.clear();
    EXPECT_EQ(child, SetFocus(grand));
    EXPECT_EQ(grand, GetFocus());
    const auto e = rec.entries();
    ASSERT_EQ(2u, e.size());
    EXPECT_EQ("child WM_KILLFOCUS", e[0].window + " " + messageName(e[0].msg));
    EXPECT_EQ(reinterpret_cast<WPARAM>(grand), e[0].wParam);
    EXPECT_EQ("grand WM_SETFOCUS", e[1].window + " " + messageName(e[1].msg));
    EXPECT_EQ(reinterpret_cast<WPARAM>(child), e[1].wParam);

    // Keys that stand for a control character produce WM_CHAR as well. A letter key such as 'A'
    // produces none here; typed text comes through driver.text() instead.
    struct Case {
        uint32_t vk;
        int ch;  // -1: no character
    };
    for (const Case c : {Case{VK_RETURN, '\r'}, Case{VK_ESCAPE, 0x1B}, Case{VK_BACK, 8}, Case{VK_TAB, '\t'},
                         Case{'A', -1}, Case{VK_F1, -1}}) {
        SCOPED_TRACE(c.vk);
        rec.clear();
        driver.key(c.vk);
        pumpPending();
        std::vector<std::string> expected = {"grand WM_KEYDOWN", "grand WM_KEYUP"};
        if (c.ch >= 0) {
            // The character belongs between the key going down and coming up, so it is inserted at
            // index 1.
            expected.insert(expected.begin() + 1, "grand WM_CHAR");
        }
        EXPECT_SEQUENCE(expected, rec.lines({WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
        for (const Recorded& r : rec.entries()) {
            if (r.msg == WM_CHAR) {
                EXPECT_EQ(static_cast<WPARAM>(c.ch), r.wParam);
            } else if (r.msg == WM_KEYDOWN) {
                EXPECT_EQ(static_cast<WPARAM>(c.vk), r.wParam);
            }
        }
    }
    rec.clear();
    driver.text(u"é7");
    pumpPending();
    // The entries are not filtered, so a count of two also shows that the text brought no further
    // messages with it.
    const auto chars = rec.entries();
    ASSERT_EQ(2u, chars.size());
    EXPECT_EQ(static_cast<WPARAM>(u'é'), chars[0].wParam);
    EXPECT_EQ(static_cast<WPARAM>(u'7'), chars[1].wParam);

    rec.clear();
    DestroyWindow(grand);  // focus does not outlive its window
    EXPECT_EQ(nullptr, GetFocus());
    // The focus loss must be the first message of the destruction, while the window can still
    // handle it. The focus is then null and does not pass to child.
    EXPECT_EQ("grand WM_KILLFOCUS", rec.lines().front());
}

// A soft key's press posts what it starts (a menu opening); a key typed right
// behind it must find that done, as the device takes posted messages before input.
TEST_F(Input, WhatAnInputPostsIsHandledBeforeTheNextInput)
{
    SetFocus(grand);
    // The answer replaces the default handling of WM_KEYDOWN for grand. Only F1 posts something,
    // so the return key behind it adds no second WM_USER+1.
    rec.answer(grand, WM_KEYDOWN, [&](HWND hwnd, UINT, WPARAM vk, LPARAM) -> LRESULT {
        if (vk == VK_F1) {
            PostMessage(hwnd, WM_USER + 1, 0, 0);
        }
        return 0;
    });
    rec.clear();
    driver.key(VK_F1);
    // Both keys are queued before the pump. The posted message must therefore overtake not only
    // the return key but also F1's own key up.
    driver.key(VK_RETURN);
    pumpPending();
    EXPECT_SEQUENCE((std::vector<std::string>{"grand WM_KEYDOWN", "grand WM_USER+1", "grand WM_KEYUP",
                                              "grand WM_KEYDOWN", "grand WM_KEYUP"}),
                    rec.lines({WM_KEYDOWN, WM_KEYUP, WM_USER + 1}));
}

TEST_F(Input, ActivationPassesBetweenTopLevelWindows)
{
    // Created without WS_VISIBLE, so that the later ShowWindow is what activates it.
    HWND other = rec.create("other", WS_POPUP, {0, 0, 50, 50});
    SetActiveWindow(parent);
    rec.clear();
    ShowWindow(other, SW_SHOW);
    EXPECT_EQ(other, GetActiveWindow());
    auto activations = rec.entries();
    // Showing a window causes other messages as well. Just the activations are kept, and their
    // order matters: the old window hears of its loss before the new one is told.
    std::erase_if(activations, [](const Recorded& r) { return r.msg != WM_ACTIVATE; });
    ASSERT_EQ(2u, activations.size());
    EXPECT_EQ("parent", activations[0].window);
    EXPECT_EQ(static_cast<WPARAM>(WA_INACTIVE), activations[0].wParam);
    EXPECT_EQ("other", activations[1].window);
    // The low word holds the activation state and the high word tells whether the window is
    // minimized, so only the low word is compared.
    EXPECT_EQ(static_cast<WPARAM>(WA_ACTIVE), LOWORD(activations[1].wParam));
    EXPECT_EQ(reinterpret_cast<LPARAM>(parent), activations[1].lParam);
    EXPECT_EQ(other, GetFocus());  // the default handling focuses the activated window
    // The point 150,150 lies outside other, which ends at 50,50, so the tap lands in parent
    // although other is active.
    driver.tap(150, 150);
    pumpPending();
    EXPECT_EQ(parent, GetActiveWindow());  // a tap activates the window it lands in
    SetActiveWindow(other);
    DestroyWindow(other);
    EXPECT_EQ(parent, GetActiveWindow());
}

TEST_F(Input, WindowMayDestroyItselfWhileHandlingATap)
{
    rec.answer(grand, WM_LBUTTONDOWN, [](HWND h, UINT, WPARAM, LPARAM) -> LRESULT {
        DestroyWindow(h);
        return 0;
    });
    // Grand holds both focus and capture when it destroys itself, so the delivery code must drop
    // the capture and not touch the dead window again. The button up then finds child under the
    // point, at 36 - 20 = 16 and 37 - 20 = 17.
    SetFocus(grand);
    SetCapture(grand);
    driver.tap(36, 37);
    pumpPending();
    EXPECT_FALSE(IsWindow(grand));
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_SEQUENCE((std::vector<std::string>{"grand WM_LBUTTONDOWN 5,6", "child WM_LBUTTONUP 16,17"}),
                    pointerLog());
}

TEST_F(Input, FiltersSeeInputFirstAndMayConsumeIt)
{
    std::vector<std::string> seen;
    // Returning true consumes the message. The filter already sees the target window in msg.hwnd,
    // and here both down messages are consumed while both up messages go on to their windows.
    const win::FilterId id = win::addInputFilter([&](MSG& msg) {
        seen.push_back(rec.nameOf(msg.hwnd) + " " + messageName(msg.message) + " " + std::to_string(msg.pt.x));
        return msg.message == WM_LBUTTONDOWN || msg.message == WM_KEYDOWN;
    });
    SetFocus(child);
    driver.tap(150, 5);
    driver.key(VK_F2);
    pumpPending();
    EXPECT_SEQUENCE((std::vector<std::string>{"parent WM_LBUTTONDOWN 150", "parent WM_LBUTTONUP 150",
                                              "child WM_KEYDOWN 0", "child WM_KEYUP 0"}),
                    seen);
    EXPECT_SEQUENCE((std::vector<std::string>{"parent WM_LBUTTONUP", "child WM_KEYUP"}),
                    rec.lines({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_KEYDOWN, WM_KEYUP}));
    // The filter captures a local vector by reference, so it has to be removed before the test
    // returns. The tap that follows shows that down and up both arrive again.
    win::removeInputFilter(id);
    rec.clear();
    driver.tap(150, 5);
    pumpPending();
    EXPECT_EQ(2u, rec.lines(kPointer).size());
}

TEST_F(Input, ForegroundFollowsTheDevice)
{
    SetActiveWindow(parent);
    EXPECT_EQ(parent, GetForegroundWindow());
    driver.bringOtherProgramToFront();
    // While another program is in front the foreground window is not null, yet its handle is not
    // one of this layer's windows, so IsWindow rejects it.
    HWND fg = GetForegroundWindow();
    EXPECT_NE(nullptr, fg);
    EXPECT_NE(parent, fg);
    EXPECT_FALSE(IsWindow(fg));
    // Asking for a child brings the device to the front and makes the child's top-level window,
    // parent, the foreground window.
    EXPECT_TRUE(SetForegroundWindow(child));
    EXPECT_TRUE(driver.device().host().deviceInFront());
    EXPECT_EQ(parent, GetForegroundWindow());
}

// The top-level windows front to back, by name (those the recorder made).
std::vector<std::string> zOrder(const MessageRecorder& rec, HWND anyTop)
{
    std::vector<std::string> names;
    // Any top-level window will do as the start, since the walk first goes to the front. Windows
    // the recorder did not create have an empty name and are skipped.
    for (HWND w = GetWindow(anyTop, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (const std::string name = rec.nameOf(w); !name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

// Owned windows stay in front of their owners whatever comes to the front; a
// disabled owner (one with a modal dialog) passes the activation to the popup in
// front of it, an enabled one keeps it.
TEST_F(Input, OwnedWindowsStayInFrontOfTheirOwner)
{
    // For a WS_POPUP window the parent argument is the owner, giving the chain box, dialog,
    // parent. Other has no owner and, being created last, starts in front.
    HWND dialog = rec.create("dialog", WS_POPUP | WS_VISIBLE, {10, 10, 150, 150}, parent);
    HWND box = rec.create("box", WS_POPUP | WS_VISIBLE, {30, 30, 90, 90}, dialog);
    HWND other = rec.create("other", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    pumpPending();
    ASSERT_EQ((std::vector<std::string>{"other", "box", "dialog", "parent"}), zOrder(rec, parent));

    EnableWindow(parent, FALSE);
    EnableWindow(dialog, FALSE);
    // Bringing parent forward takes its owned windows along, past other. Parent and dialog are
    // disabled, so the activation ends at box, the enabled window at the front of the chain.
    EXPECT_TRUE(SetForegroundWindow(parent));
    EXPECT_EQ((std::vector<std::string>{"box", "dialog", "parent", "other"}), zOrder(rec, parent));
    EXPECT_EQ(box, GetActiveWindow());
    pumpPending();
    EXPECT_EQ(box, WindowFromPoint(POINT{60, 60}));

    // Moving dialog to the bottom must not put it behind parent, its owner, nor pull the chain
    // apart, so the order stays as it was.
    SetWindowPos(dialog, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ((std::vector<std::string>{"box", "dialog", "parent", "other"}), zOrder(rec, parent));

    DestroyWindow(box);
    EnableWindow(dialog, TRUE);
    EnableWindow(parent, TRUE);
    // Puts other in front and makes it active again, so that the next call has something to
    // change.
    SetActiveWindow(other);
    BringWindowToTop(other);
    EXPECT_TRUE(SetForegroundWindow(parent));
    EXPECT_EQ((std::vector<std::string>{"dialog", "parent", "other"}), zOrder(rec, parent));
    EXPECT_EQ(parent, GetActiveWindow()) << "an enabled owner is activated itself";
}

}  // namespace
}  // namespace bt::test
