// MessageMapTests.cpp: message maps on real windows: dispatch, chaining to the base
// map, Default(), control-colour reflection, notifications by control id, objects
// deleted inside their own dispatch, and exceptions stopped at the dispatch boundary.
#include "tests/framework/WindowFixture.h"

#include <stdexcept>

using bt::test::CallLog;

namespace {

// Sends real messages to real windows and checks which handler of a message map runs and what the
// sender gets back. Handlers append to a log or store their arguments, and the tests compare these
// records with the results. A derived class's map is searched before its base's, and what no map
// handles goes to the window's underlying procedure. Later tests delete a control object while its
// message is still being handled, and send messages from a second thread while the window's own
// thread waits and pumps.
constexpr UINT WM_PROBE = WM_APP + 1;
constexpr UINT WM_BASE_ONLY = WM_APP + 2;
constexpr UINT WM_THROW = WM_APP + 3;
constexpr UINT WM_FIRE = WM_APP + 4;
constexpr UINT kChildId = 77;
constexpr UINT kFireCode = 5;

class CBaseProbe : public CWnd
{
public:
    CallLog log;

protected:
    afx_msg void OnPaint()
    {
        // Beginning and ending the paint clears the update region; without it the window would
        // stay invalid and WM_PAINT would keep coming.
        CPaintDC dc(this);
        log.push_back("base paint");
    }
    afx_msg LRESULT OnProbe(WPARAM wParam, LPARAM lParam)
    {
        log.push_back("base probe");
        // Adds where the derived handler multiplies, so the result shows which one ran: 3 and 4
        // give 7 here and 12 there.
        return static_cast<LRESULT>(wParam) + lParam;
    }
    afx_msg LRESULT OnBaseOnly(WPARAM, LPARAM)
    {
        log.push_back("base only");
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
    ON_WM_PAINT()
    ON_MESSAGE(WM_PROBE, OnProbe)
    ON_MESSAGE(WM_BASE_ONLY, OnBaseOnly)
END_MESSAGE_MAP()

class CDerivedProbe : public CBaseProbe
{
public:
    BOOL CreateTopLevel()
    {
        return CreateEx(0, AfxRegisterWndClass(0), _T("probe"), WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        // WM_CREATE arrives before CreateEx returns, so this records whether the object already
        // had its handle by then.
        log.push_back(m_hWnd != nullptr ? "create attached" : "create detached");
        return CBaseProbe::OnCreate(lpCreateStruct);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy));
        CBaseProbe::OnSize(nType, cx, cy);
    }
    afx_msg LRESULT OnProbe(WPARAM wParam, LPARAM lParam)
    {
        log.push_back("derived probe");
        return static_cast<LRESULT>(wParam) * lParam;
    }
    afx_msg LRESULT OnSetText(WPARAM, LPARAM)
    {
        log.push_back("set text");
        // Passes the current message on with its own parameters; without this call the new title
        // would not be stored.
        return Default();
    }
    afx_msg LRESULT OnThrow(WPARAM, LPARAM)
    {
        throw std::runtime_error("handler failed");
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbe, CBaseProbe)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(WM_PROBE, OnProbe)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_THROW, OnThrow)
END_MESSAGE_MAP()

TEST(FrameworkMessageMap, DispatchesThroughTheChainAndDefaultsTheRest)
{
    CDerivedProbe wnd;
    ASSERT_TRUE(wnd.CreateTopLevel());
    ASSERT_FALSE(wnd.log.empty());
    // Only the first entry is checked, so the test does not depend on which other messages
    // creation brings.
    EXPECT_EQ(wnd.log.front(), "create attached");
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);

    wnd.log.clear();
    EXPECT_EQ(wnd.SendMessage(WM_PROBE, 3, 4), 12);        // the derived entry hides the base one
    EXPECT_EQ(wnd.SendMessage(WM_BASE_ONLY, 0, 0), 7);     // found in the base map
    wnd.SetWindowText(_T("hello"));                         // handled, then Default() stores it
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_EQ(bt::test::narrow(strText), "hello");
    wnd.MoveWindow(0, 0, 60, 40);
    wnd.Invalidate();
    // Sends the paint at once rather than leaving it for a message loop, so "base paint" is in the
    // log when it is compared.
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.log, (CallLog{"derived probe", "base only", "set text", "size 60x40", "base paint"}));

    // Kept because destruction clears m_hWnd, and the lookup below needs the old handle to show
    // that its map entry is gone.
    const HWND hwnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST(FrameworkMessageMap, AnExceptionStopsAtTheDispatchBoundary)
{
    CDerivedProbe wnd;
    ASSERT_TRUE(wnd.CreateTopLevel());
    // The throw leaves no result from the handler, and the sender receives 0.
    EXPECT_EQ(wnd.SendMessage(WM_THROW, 0, 0), 0);
    // The window still works after the failed handler.
    EXPECT_EQ(wnd.SendMessage(WM_PROBE, 2, 5), 10);
    wnd.DestroyWindow();
}

class CThrowingCreate : public CWnd
{
protected:
    // For WM_CREATE a result of 0 means success, so the 0 that answers other failed messages would
    // let this window live; the exception has to turn into a refusal here.
    afx_msg int OnCreate(LPCREATESTRUCT) { throw std::runtime_error("no resources"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingCreate, CWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(FrameworkMessageMap, AnExceptionInCreationFailsTheCreation)
{
    CThrowingCreate wnd;
    EXPECT_FALSE(wnd.CreateEx(0, AfxRegisterWndClass(0), _T("x"), 0, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

// Control colours: the child's reflected handler answers first; a null brush leaves
// the answer to the parent's own handler.
class CReflectingChild : public CWnd
{
public:
    HBRUSH m_hBrush = nullptr;
    // Starts at a value that none of the tested messages yields, so a handler that never ran
    // cannot pass the check.
    UINT m_nLastCtlColor = 0xFFFF;

protected:
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        m_nLastCtlColor = nCtlColor;
        // Set even when the brush is null, which lets the test confirm in each case that the child
        // was asked.
        pDC->SetTextColor(RGB(1, 2, 3));
        return m_hBrush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingChild, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CColourParent : public CWnd
{
public:
    // A member, because the handle returned from OnCtlColor is used after the handler has ended
    // and the brush must still exist.
    CBrush m_brush{RGB(9, 9, 9)};
    CWnd* m_pAskedFor = nullptr;
    UINT m_nAskedKind = 0xFFFF;

protected:
    afx_msg HBRUSH OnCtlColor(CDC*, CWnd* pWnd, UINT nCtlColor)
    {
        m_pAskedFor = pWnd;
        m_nAskedKind = nCtlColor;
        return m_brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColourParent, CWnd)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(FrameworkMessageMap, ControlColoursReachTheChildFirst)
{
    CColourParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("parent"), WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    CReflectingChild child;
    ASSERT_TRUE(child.Create(nullptr, _T("child"), WS_VISIBLE, CRect(0, 0, 20, 20), &parent, kChildId));
    CBrush childBrush(RGB(4, 5, 6));
    CClientDC dc(&child);

    struct Case {
        HBRUSH childAnswer;
        UINT message;
        HBRUSH expected;
        bool parentAsked;
    };
    const Case cases[] = {
        {static_cast<HBRUSH>(childBrush.m_hObject), WM_CTLCOLORSTATIC, static_cast<HBRUSH>(childBrush.m_hObject), false},
        {nullptr, WM_CTLCOLORSTATIC, static_cast<HBRUSH>(parent.m_brush.m_hObject), true},
        {nullptr, WM_CTLCOLOREDIT, static_cast<HBRUSH>(parent.m_brush.m_hObject), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        child.m_hBrush = c.childAnswer;
        // The windows are shared by all cases, so the pointer is cleared to keep an earlier case's
        // answer from counting in this one.
        parent.m_pAskedFor = nullptr;
        const LRESULT lResult = parent.SendMessage(c.message, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                   reinterpret_cast<LPARAM>(child.m_hWnd));
        EXPECT_EQ(reinterpret_cast<HBRUSH>(lResult), c.expected);
        // The kind is the message's distance from WM_CTLCOLORMSGBOX: 6 for WM_CTLCOLORSTATIC and 1
        // for WM_CTLCOLOREDIT.
        EXPECT_EQ(child.m_nLastCtlColor, c.message - WM_CTLCOLORMSGBOX);
        EXPECT_EQ(::GetTextColor(dc.m_hDC), RGB(1, 2, 3));
        EXPECT_EQ(parent.m_pAskedFor, c.parentAsked ? &child : nullptr);
        if (c.parentAsked) {
            EXPECT_EQ(parent.m_nAskedKind, c.message - WM_CTLCOLORMSGBOX);
        }
    }
    parent.DestroyWindow();
}

// A control with a procedure of its own that notifies its parent from inside its
// own message handling, like a drop-down reporting a choice.
LRESULT CALLBACK NotifyingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_FIRE) {
        ::SendMessage(::GetParent(hwnd), WM_COMMAND, MAKEWPARAM(kChildId, kFireCode), reinterpret_cast<LPARAM>(hwnd));
        // The parent may have destroyed hwnd during the send, so nothing after it uses the handle.
        return 1;
    }
    return ::DefWindowProc(hwnd, message, wParam, lParam);
}

class CDeletingParent : public CWnd
{
public:
    CWnd* m_pChild = nullptr;
    NMHDR* m_pLastNotify = nullptr;

protected:
    // Destroys and deletes the child that is still inside its own dispatch.
    afx_msg void OnFire()
    {
        // The window goes first, while the object is still there to handle its last messages and
        // detach; then the object is deleted. Clearing the pointer lets the test see that this
        // ran.
        m_pChild->DestroyWindow();
        delete m_pChild;
        m_pChild = nullptr;
    }
    afx_msg void OnChildNotify(NMHDR* pNMHDR, LRESULT* pResult)
    {
        m_pLastNotify = pNMHDR;
        *pResult = 42;
    }
    DECLARE_MESSAGE_MAP()
};

// A control entry needs both values to match: WM_COMMAND must carry 5 in the high word of wParam
// and 77 in the low word.
BEGIN_MESSAGE_MAP(CDeletingParent, CWnd)
    ON_CONTROL(kFireCode, kChildId, OnFire)
    ON_NOTIFY(NM_CLICK, kChildId, OnChildNotify)
END_MESSAGE_MAP()

HWND createNotifyingChild(HWND hwndParent)
{
    // A static local, so the class is registered on the first call only; a second registration
    // under the same name would fail.
    static const bool registered = [] {
        WNDCLASS wc = {};
        wc.lpfnWndProc = &NotifyingProc;
        wc.lpszClassName = u"BtNotifyingChild";
        return ::RegisterClass(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    // For a child window the menu parameter carries the control id, hence the cast of kChildId.
    return ::CreateWindowEx(0, u"BtNotifyingChild", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, hwndParent,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kChildId)), nullptr, nullptr);
}

TEST(FrameworkMessageMap, AnObjectDeletedInsideItsOwnDispatchIsNotTouchedAgain)
{
    CDeletingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("parent"), WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    const HWND hwndChild = createNotifyingChild(parent.m_hWnd);
    ASSERT_NE(hwndChild, nullptr);
    // On the heap because OnFire deletes it; a local object could not be used here.
    parent.m_pChild = new CWnd;
    // Puts the object's map in front of NotifyingProc. The map has no entry for WM_FIRE, so that
    // message goes on to the procedure.
    ASSERT_TRUE(parent.m_pChild->SubclassWindow(hwndChild));

    // The message goes through the object's map to the original procedure, which
    // notifies the parent, which deletes the object before the calls unwind.
    EXPECT_EQ(::SendMessage(hwndChild, WM_FIRE, 0, 0), 1);
    EXPECT_EQ(parent.m_pChild, nullptr);
    EXPECT_FALSE(::IsWindow(hwndChild));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwndChild), nullptr);
    parent.DestroyWindow();
}

TEST(FrameworkMessageMap, NotificationsRouteByControlId)
{
    CDeletingParent parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), _T("parent"), WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr));
    // The sender's handle is not a real window; the entry is chosen by id and code, and the 42
    // comes back through pResult.
    NMHDR fromChild = {reinterpret_cast<HWND>(1), kChildId, NM_CLICK};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kChildId, reinterpret_cast<LPARAM>(&fromChild)), 42);
    EXPECT_EQ(parent.m_pLastNotify, &fromChild);

    // Same code but id 78, which has no entry: the result is 0 and the handler stays uncalled.
    NMHDR fromOther = {reinterpret_cast<HWND>(1), kChildId + 1, NM_CLICK};
    parent.m_pLastNotify = nullptr;
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, kChildId + 1, reinterpret_cast<LPARAM>(&fromOther)), 0);
    EXPECT_EQ(parent.m_pLastNotify, nullptr);
    parent.DestroyWindow();
}

// Lives on the test's stack, so the test must not leave before the worker ends. The result is read
// only after the wait has reported that end.
struct SenderWork {
    CDerivedProbe* pWnd;
    LRESULT probeResult = 0;
};

DWORD SendFromWorker(LPVOID pParam)
{
    SenderWork* pWork = static_cast<SenderWork*>(pParam);
    // Each send blocks the worker until the window's thread has handled it, so the text is set
    // before the probe goes out.
    pWork->pWnd->SetWindowText(_T("from the worker"));
    pWork->probeResult = pWork->pWnd->SendMessage(WM_PROBE, 6, 7);
    return 0;
}

TEST(FrameworkMessageMap, MembersThatOnlySendWorkFromAnotherThread)
{
    CDerivedProbe wnd;
    ASSERT_TRUE(wnd.CreateTopLevel());
    wnd.log.clear();
    SenderWork work{&wnd};
    const HANDLE hThread = ::CreateThread(nullptr, 0, &SendFromWorker, &work, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    // The handlers run here, on the window's thread, while it waits for the worker;
    // meanwhile this thread keeps changing the window map.
    for (;;) {
        // WAIT_OBJECT_0 means the worker has ended; one more means input for this thread, which
        // with QS_ALLINPUT includes messages sent by other threads. A plain wait on the handle
        // would leave both threads waiting for each other.
        const DWORD dwResult = ::MsgWaitForMultipleObjectsEx(1, &hThread, INFINITE, QS_ALLINPUT, 0);
        if (dwResult == WAIT_OBJECT_0) {
            break;
        }
        ASSERT_EQ(dwResult, WAIT_OBJECT_0 + 1);
        CWnd other;
        ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), _T("other"), 0, 0, 0, 10, 10, nullptr, nullptr));
        bt::test::pumpMessages();
        other.DestroyWindow();
    }
    ::CloseHandle(hThread);
    EXPECT_EQ(work.probeResult, 42);
    // Paints may come at any point while pumping, so they are dropped; the worker's two sends keep
    // a fixed order. The probe's result is 6 * 7 = 42.
    std::erase(wnd.log, "base paint");
    EXPECT_EQ(wnd.log, (CallLog{"set text", "derived probe"}));
    CString strText;
    wnd.GetWindowText(strText);
    EXPECT_EQ(bt::test::narrow(strText), "from the worker");
    wnd.DestroyWindow();
}

TEST(FrameworkWindowClass, OneStableNamePerArgumentSet)
{
    // A class background may be a system colour index plus one in place of a brush; the one keeps
    // index 0 distinct from a null brush.
    const HBRUSH hbrWindow = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    LPCTSTR plain = AfxRegisterWndClass(0);
    LPCTSTR redraw = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, hbrWindow);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(redraw, nullptr);
    // Compares addresses, not text: a repeated call must return the same stored name, so callers
    // can keep the pointer.
    EXPECT_EQ(AfxRegisterWndClass(0), plain);
    EXPECT_EQ(AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, nullptr, hbrWindow), redraw);
    // Compares the characters, since two different pointers could still hold equal names.
    EXPECT_NE(CString(plain), CString(redraw));

    WNDCLASS wc = {};
    ASSERT_TRUE(::GetClassInfo(AfxGetInstanceHandle(), redraw, &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(wc.hbrBackground, hbrWindow);
}

}  // namespace
