// WindowLifecycleTests.cpp: creation and destruction sequences, placement,
// the tree, text and window longs, and calls on handles that are not windows.
#include "tests/windowing/MessageRecorder.h"
#include "tests/support/DeviceDriver.h"

#include <gtest/gtest.h>

namespace bt::test {
namespace {

const std::set<UINT> kLifecycle = {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_DESTROY, WM_NCDESTROY};

class WindowLifecycle : public ::testing::Test {
protected:
    // Declared before the recorder, so it is constructed first and destroyed last; the recorder
    // lives entirely within the driver's lifetime.
    DeviceDriver driver;
    MessageRecorder rec;
};

TEST_F(WindowLifecycle, CreateAndDestroyTreeInOrder)
{
    HWND parent = rec.create("parent", WS_VISIBLE, {0, 0, 200, 200});
    HWND a = rec.create("a", WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, parent, 1);
    // Created without WS_VISIBLE, as b is, yet the list below expects WM_SIZE and WM_MOVE for
    // both: the creation sequence does not depend on visibility.
    rec.create("a1", WS_CHILD, {0, 0, 5, 5}, a, 11);
    rec.create("b", WS_CHILD, {60, 10, 90, 50}, parent, 2);
    EXPECT_SEQUENCE((std::vector<std::string>{
                        "parent WM_NCCREATE", "parent WM_CREATE", "parent WM_SIZE", "parent WM_MOVE",
                        "a WM_NCCREATE", "a WM_CREATE", "a WM_SIZE", "a WM_MOVE",
                        "a1 WM_NCCREATE", "a1 WM_CREATE", "a1 WM_SIZE", "a1 WM_MOVE",
                        "b WM_NCCREATE", "b WM_CREATE", "b WM_SIZE", "b WM_MOVE"}),
                    rec.lines(kLifecycle));
    // Without this the sixteen creation lines would still stand in front of the destruction
    // sequence.
    rec.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // WM_DESTROY goes down the tree and WM_NCDESTROY comes back up. A child's whole subtree is
    // finished before its next sibling starts, so a1 and a are both gone before b hears anything,
    // and the parent's WM_NCDESTROY is last.
    EXPECT_SEQUENCE((std::vector<std::string>{"parent WM_DESTROY", "a WM_DESTROY", "a1 WM_DESTROY",
                                              "a1 WM_NCDESTROY", "a WM_NCDESTROY", "b WM_DESTROY",
                                              "b WM_NCDESTROY", "parent WM_NCDESTROY"}),
                    rec.lines(kLifecycle));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(a));
}

TEST_F(WindowLifecycle, CreateFailsWhenWmCreateReturnsMinusOne)
{
    WNDCLASS wc{};
    // WM_CREATE is answered here before the recorder's procedure can see it, which is why the
    // expected list below has no WM_CREATE line although the message was sent.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        return m == WM_CREATE ? -1 : MessageRecorder::procedure(h, m, w, l);
    };
    wc.lpszClassName = u"Refuses";
    ASSERT_NE(0, RegisterClass(&wc));
    HWND parent = rec.create("parent", 0, {0, 0, 100, 100});
    rec.clear();
    EXPECT_EQ(nullptr, rec.create("refused", WS_CHILD, {0, 0, 10, 10}, parent, 5, 0, u"Refuses"));
    // The refusal stops creation before WM_SIZE and WM_MOVE, but a window that got through
    // WM_NCCREATE is still taken down with both destruction messages.
    EXPECT_SEQUENCE((std::vector<std::string>{"refused WM_NCCREATE", "refused WM_DESTROY", "refused WM_NCDESTROY"}),
                    rec.lines(kLifecycle));
    // The refused child must also be unlinked from its parent, or a lookup by its id 5 would find
    // a dead window.
    EXPECT_EQ(nullptr, GetDlgItem(parent, 5));
}

TEST_F(WindowLifecycle, ClassRegistration)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"Plain";
    wc.style = CS_HREDRAW | CS_VREDRAW;
    // A system colour is given as its index plus one, because index 0 is a valid colour and a null
    // brush means no background.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.cbWndExtra = 8;
    ASSERT_NE(0, RegisterClass(&wc));
    EXPECT_EQ(0, RegisterClass(&wc));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS), GetLastError());

    WNDCLASS got{};
    // The lookup ignores case, but the name handed back is spelled as it was registered: asking
    // for PLAIN returns Plain.
    ASSERT_TRUE(GetClassInfo(nullptr, u"PLAIN", &got));
    EXPECT_EQ(wc.style, got.style);
    EXPECT_EQ(wc.hbrBackground, got.hbrBackground);
    EXPECT_EQ(8, got.cbWndExtra);
    EXPECT_EQ(std::u16string(u"Plain"), std::u16string(got.lpszClassName));
    // Names match in any case over all of Unicode, one character at a time.
    wc.lpszClassName = u"Th\u00e9\u03c3";
    ASSERT_NE(0, RegisterClass(&wc));
    EXPECT_TRUE(GetClassInfo(nullptr, u"TH\u00c9\u03a3", &got));
    EXPECT_EQ(0, RegisterClass(&wc));
    // The at sign is 0x40 and the backquote 0x60, the same 0x20 apart as A and a. Folding case by
    // that bit alone would wrongly match these two, which are not letters.
    wc.lpszClassName = u"@";
    ASSERT_NE(0, RegisterClass(&wc));
    EXPECT_FALSE(GetClassInfo(nullptr, u"`", &got));

    EXPECT_EQ(nullptr, CreateWindowEx(0, u"Nope", u"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS), GetLastError());
    WNDCLASS noProc{};
    noProc.lpszClassName = u"NoProc";
    EXPECT_EQ(0, RegisterClass(&noProc));
}

TEST_F(WindowLifecycle, PlacementSendsSizeAndMoveAndToleratesBadSizes)
{
    HWND parent = rec.create("parent", WS_VISIBLE, {0, 0, 200, 200});
    HWND child = rec.create("child", WS_CHILD | WS_VISIBLE | WS_BORDER, {10, 20, 60, 80}, parent, 1);
    RECT r;
    ASSERT_TRUE(GetClientRect(child, &r));
    // The window is 50 by 60, from 60 - 10 and 80 - 20. The border takes one pixel on each side,
    // leaving a client area of 48 by 58.
    EXPECT_EQ(48, r.right);
    EXPECT_EQ(58, r.bottom);
    rec.clear();

    // SWP_NOSIZE makes the two zeros ignored, so the window keeps its 50 by 60 and ends at 30 + 50
    // = 80 and 40 + 60 = 100. With no change of size, WM_MOVE comes alone.
    ASSERT_TRUE(SetWindowPos(child, nullptr, 30, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_SEQUENCE((std::vector<std::string>{"child WM_MOVE"}), rec.lines({WM_SIZE, WM_MOVE}));
    ASSERT_TRUE(GetWindowRect(child, &r));
    EXPECT_EQ(30, r.left);
    EXPECT_EQ(40, r.top);
    EXPECT_EQ(80, r.right);
    EXPECT_EQ(100, r.bottom);

    rec.clear();
    // Negative sizes count as zero, and the client area must stop at zero too instead of going
    // below it once the border is taken off. The position is the one already held, so no WM_MOVE
    // is expected.
    ASSERT_TRUE(MoveWindow(child, 30, 40, -5, -7, TRUE));
    EXPECT_SEQUENCE((std::vector<std::string>{"child WM_SIZE"}), rec.lines({WM_SIZE, WM_MOVE}));
    ASSERT_TRUE(GetClientRect(child, &r));
    EXPECT_EQ(0, r.right);
    EXPECT_EQ(0, r.bottom);
    pumpPending();  // painting an empty window must not fault

    POINT p{1, 2};
    ASSERT_TRUE(ClientToScreen(child, &p));
    // Client x 1 plus window left 30 plus border 1 gives 32; likewise 2 + 40 + 1 gives 43.
    EXPECT_EQ(32, p.x);  // inside the 1-pixel border
    EXPECT_EQ(43, p.y);
    ASSERT_TRUE(ScreenToClient(parent, &p));
    EXPECT_EQ(32, p.x);
}

TEST_F(WindowLifecycle, TreeQueries)
{
    HWND owner = rec.create("owner", WS_VISIBLE, {0, 0, 100, 100});
    HWND first = rec.create("first", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, owner, 7);
    HWND second = rec.create("second", WS_CHILD, {0, 0, 10, 10}, owner, 8);
    HWND grand = rec.create("grand", WS_CHILD | WS_VISIBLE, {0, 0, 5, 5}, second, 9);
    // The owner passed here is itself a child window; ownership moves up to the top-level window
    // above it, as GetParent shows below.
    HWND popup = rec.create("popup", WS_POPUP, {0, 0, 10, 10}, first);

    EXPECT_EQ(first, GetWindow(owner, GW_CHILD));  // creation order
    EXPECT_EQ(second, GetWindow(first, GW_HWNDNEXT));
    EXPECT_EQ(nullptr, GetWindow(second, GW_HWNDNEXT));
    EXPECT_EQ(second, GetDlgItem(owner, 8));
    EXPECT_EQ(9, GetDlgCtrlID(grand));
    EXPECT_EQ(second, GetParent(grand));
    EXPECT_EQ(owner, GetParent(popup));  // a popup's owner is the top-level window
    // IsChild follows the whole chain of parents, so a grandchild counts, while a window under one
    // sibling is no child of the other.
    EXPECT_TRUE(IsChild(owner, grand));
    EXPECT_FALSE(IsChild(first, grand));
    EXPECT_FALSE(IsWindowVisible(grand));  // its parent is hidden
    ShowWindow(second, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(grand));

    // The result tells whether the window was disabled before the call, not whether the call
    // worked: false for the first call, true for the one that enables it again.
    EXPECT_FALSE(EnableWindow(first, FALSE));
    EXPECT_FALSE(IsWindowEnabled(first));
    EXPECT_TRUE(EnableWindow(first, TRUE));

    rec.clear();
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_EQ("popup WM_DESTROY", rec.lines({WM_DESTROY}).front());  // owned popups go first
}

TEST_F(WindowLifecycle, TextAndWindowLongs)
{
    HWND w = rec.create("w", 0, {0, 0, 10, 10});
    ASSERT_TRUE(SetWindowText(w, u"Black tea"));
    WCHAR buf[6];
    // The count of 6 includes the terminator, so five characters are copied. The stored text stays
    // whole, and its length is still 9.
    EXPECT_EQ(5, GetWindowText(w, buf, 6));  // truncated, still terminated
    EXPECT_EQ(std::u16string(u"Black"), std::u16string(buf));
    EXPECT_EQ(9, GetWindowTextLength(w));
    EXPECT_SEQUENCE((std::vector<std::string>{"w WM_SETTEXT", "w WM_GETTEXT", "w WM_GETTEXTLENGTH"}),
                    rec.lines({WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH}));

    int marker = 0;
    EXPECT_EQ(0, SetWindowLongPtr(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&marker)));
    EXPECT_EQ(&marker, reinterpret_cast<int*>(GetWindowLongPtr(w, GWLP_USERDATA)));
    // The pointer goes in first and the 32-bit value second, so that a write at offset 4 reaching
    // past byte 7 would damage the pointer at 8 and be caught below.
    SetWindowLongPtr(w, 8, reinterpret_cast<LONG_PTR>(&marker));
    SetWindowLong(w, 4, 0x1234);
    EXPECT_EQ(0x1234, GetWindowLong(w, 4));
    EXPECT_EQ(&marker, reinterpret_cast<int*>(GetWindowLongPtr(w, 8)));  // neighbour untouched
    // Offset 16 lies beyond the window's extra bytes. Zero is also a legitimate stored value, so
    // the last error is what tells the failure apart.
    EXPECT_EQ(0, GetWindowLong(w, 16));
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError());

    // A subclass sees messages first and hands the rest on.
    static WNDPROC previous = nullptr;
    // A window procedure cannot carry captures, so the lambda finds the earlier procedure through
    // a static variable. The unary plus turns the lambda into the plain function pointer that the
    // cast needs.
    previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
        w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            return m == WM_USER ? 42 : CallWindowProc(previous, h, m, wp, lp);
        })));
    EXPECT_EQ(42, SendMessage(w, WM_USER, 0, 0));
    // A message the subclass does not answer still reaches the original procedure, which reports
    // the nine characters set earlier.
    EXPECT_EQ(9, SendMessage(w, WM_GETTEXTLENGTH, 0, 0));

    EXPECT_EQ(WS_CHILD | WS_BORDER,
              static_cast<DWORD>(GetWindowLong(rec.create("c", WS_CHILD | WS_BORDER, {0, 0, 1, 1}, w, 3), GWL_STYLE)));
}

TEST_F(WindowLifecycle, BogusAndDestroyedHandlesFailCleanly)
{
    HWND gone = rec.create("gone", 0, {0, 0, 10, 10});
    DestroyWindow(gone);
    RECT r;
    POINT p{};
    WCHAR text[4];
    PAINTSTRUCT ps;
    // Each entry returns true if its call appeared to succeed, so one loop can expect false from
    // them all. SetCapture returns the previous holder, which may be null even on success, so its
    // entry also asks who holds the capture now.
    const std::vector<std::pair<const char*, std::function<bool(HWND)>>> calls = {
        {"DestroyWindow", [](HWND h) { return DestroyWindow(h) != 0; }},
        {"ShowWindow", [](HWND h) { return ShowWindow(h, SW_SHOW) != 0; }},
        {"SetWindowPos", [](HWND h) { return SetWindowPos(h, nullptr, 0, 0, 1, 1, 0) != 0; }},
        {"GetClientRect", [&](HWND h) { return GetClientRect(h, &r) != 0; }},
        {"ClientToScreen", [&](HWND h) { return ClientToScreen(h, &p) != 0; }},
        {"SetWindowText", [](HWND h) { return SetWindowText(h, u"x") != 0; }},
        {"GetWindowText", [&](HWND h) { return GetWindowText(h, text, 4) != 0; }},
        {"GetWindowLong", [](HWND h) { return GetWindowLong(h, GWL_STYLE) != 0; }},
        {"SendMessage", [](HWND h) { return SendMessage(h, WM_USER, 0, 0) != 0; }},
        {"PostMessage", [](HWND h) { return PostMessage(h, WM_USER, 0, 0) != 0; }},
        {"InvalidateRect", [](HWND h) { return InvalidateRect(h, nullptr, TRUE) != 0; }},
        {"BeginPaint", [&](HWND h) { return BeginPaint(h, &ps) != nullptr; }},
        {"GetDC", [](HWND h) { return GetDC(h) != nullptr; }},
        {"SetFocus", [](HWND h) { return SetFocus(h) != nullptr; }},
        {"SetCapture", [](HWND h) { return SetCapture(h) != nullptr || GetCapture() == h; }},
        {"SetTimer", [](HWND h) { return SetTimer(h, 1, 10, nullptr) != 0; }},
        {"GetParent", [](HWND h) { return GetParent(h) != nullptr; }},
        {"EnableWindow", [](HWND h) { return IsWindowEnabled(h) != 0; }},
    };
    // One handle that used to be valid and two that were made up, one of them negative, must all
    // be refused in the same way.
    for (HWND bad : {gone, reinterpret_cast<HWND>(0x1234), reinterpret_cast<HWND>(-7)}) {
        for (const auto& [name, call] : calls) {
            // Cleared before every call, so an error left by the previous entry cannot satisfy the
            // check for this one.
            SetLastError(0);
            EXPECT_FALSE(call(bad)) << name;
            EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE), GetLastError()) << name;
        }
        EXPECT_FALSE(IsWindow(bad));
    }
}

}  // namespace
}  // namespace bt::test
