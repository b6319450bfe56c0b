// FrameTests.cpp: the frame (loading from resources, its pane, self-deletion),
// command routing view -> frame -> application, and the application's run from
// AfxWinMain to ExitInstance.
#include "tests/framework/WindowFixture.h"

#include "res/resource.h"

using bt::test::CallLog;
using bt::test::theTestApp;

namespace {

// Drives a real frame window with one child view and checks which object answers each command.
// CTestFrame creates the view in OnCreate and offers commands to it before trying its own map and
// the base class; both write to the frame's log, while the application keeps another. Frames are
// allocated with new and delete themselves, which the tests observe through a flag that outlives
// them. The application tests set callbacks on theTestApp and then call AfxWinMain.
constexpr UINT kViewCommand = 32010;
constexpr UINT kFrameCommand = 32011;
constexpr UINT kUnservedCommand = 32012;

class CTestView : public CWnd
{
public:
    // Borrowed from the frame, which sets it before creating the view's window; the handlers use
    // it without a null check.
    CallLog* m_pLog = nullptr;

protected:
    afx_msg void OnViewCommand() { m_pLog->push_back("view command"); }
    afx_msg void OnSharedCommand() { m_pLog->push_back("view shared"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestView, CWnd)
    ON_COMMAND(kViewCommand, OnViewCommand)
    ON_COMMAND(bt::test::kSharedCommand, OnSharedCommand)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd
{
public:
    // pDeleted must outlive the frame, since the destructor writes through it. bFailCreate makes
    // OnCreate refuse the window.
    CTestFrame(bool* pDeleted, bool bFailCreate = false) : m_pDeleted(pDeleted), m_bFailCreate(bFailCreate) {}
    virtual ~CTestFrame() { *m_pDeleted = true; }

    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
    {
        // A TRUE from the view ends the search, so the view wins any id that both could serve. The
        // arguments go on unchanged, so a query for a handler follows the same order as a real
        // command.
        if (m_view.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

    // Declared before m_view, so it is destroyed after the view that points to it.
    CallLog log;
    CTestView m_view;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        // Returning -1 from WM_CREATE makes the window's creation fail. The flag is tested first,
        // so in that case neither the base handler nor the view's creation runs.
        if (m_bFailCreate || CFrameWnd::OnCreate(lpCreateStruct) == -1) {
            return -1;
        }
        m_view.m_pLog = &log;
        // The empty rectangle is only a start: the id of the first pane marks this child as the
        // one the frame fits to its client area.
        return m_view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST)
                   ? 0
                   : -1;
    }
    afx_msg void OnFrameCommand() { log.push_back("frame command"); }
    afx_msg void OnNextPane() { log.push_back("next pane"); }
    DECLARE_MESSAGE_MAP()

private:
    bool* m_pDeleted;
    bool m_bFailCreate;
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(kFrameCommand, OnFrameCommand)
    ON_COMMAND(ID_NEXT_PANE, OnNextPane)
END_MESSAGE_MAP()

TEST(FrameworkFrame, LoadsFromItsResourceKeepsItsPaneSizedAndDeletesItself)
{
    bool bDeleted = false;
    CTestFrame* pFrame = new CTestFrame(&bDeleted);
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME, FWS_ADDTOTITLE, nullptr, nullptr));
    // Copied because pFrame is dangling once the window is destroyed, while the handle can still
    // be given to IsWindow.
    const HWND hwndFrame = pFrame->m_hWnd;

    CString strTitle;
    pFrame->GetWindowText(strTitle);
    EXPECT_EQ(bt::test::narrow(strTitle), "Brewtick");  // the first field of string 128
    EXPECT_NE(pFrame->m_hAccelTable, nullptr);

    // It starts in the work area, and its pane follows its client area.
    RECT rcWork;
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    EXPECT_EQ(rcFrame, CRect(rcWork));
    // Its first size comes with its creation; later ones with each move.
    for (const CSize size : {CSize(0, 0), CSize(200, 150), CSize(120, 300)}) {
        // Size 0x0 means "do not move": the first pass checks the layout that creation alone
        // produced.
        if (size.cx != 0) {
            pFrame->MoveWindow(0, 0, size.cx, size.cy);
        }
        CRect rcClient;
        CRect rcPane;
        pFrame->GetClientRect(&rcClient);
        pFrame->m_view.GetWindowRect(&rcPane);
        // GetWindowRect gives screen coordinates and GetClientRect starts at 0,0, so the pane's
        // rectangle is converted before the two are compared.
        pFrame->ScreenToClient(&rcPane);
        EXPECT_EQ(rcPane, rcClient);
    }

    EXPECT_FALSE(bDeleted);
    ::DestroyWindow(hwndFrame);
    // The deletion happens inside DestroyWindow, so pFrame must not be used from here on.
    EXPECT_TRUE(bDeleted);
    EXPECT_FALSE(::IsWindow(hwndFrame));
}

TEST(FrameworkFrame, AFailedCreationDeletesTheFrame)
{
    bool bDeleted = false;
    CTestFrame* pFrame = new CTestFrame(&bDeleted, true);
    // OnCreate returns -1, and the frame is deleted before LoadFrame returns. The caller must
    // neither delete pFrame nor touch it afterwards.
    EXPECT_FALSE(pFrame->LoadFrame(IDR_MAINFRAME, FWS_ADDTOTITLE, nullptr, nullptr));
    EXPECT_TRUE(bDeleted);
}

TEST(FrameworkFrame, CommandsGoToTheViewThenTheFrameThenTheApplication)
{
    bool bDeleted = false;
    CTestFrame* pFrame = new CTestFrame(&bDeleted);
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME, FWS_ADDTOTITLE, nullptr, nullptr));

    struct Case {
        UINT nID;
        const char* frameLog;  // where the view and frame record
        const char* appLog;
    };
    // A null log entry means that nothing may be recorded on that side.
    const Case cases[] = {
        {kViewCommand, "view command", nullptr},
        {bt::test::kSharedCommand, "view shared", nullptr},  // the view's first chance wins
        {kFrameCommand, "frame command", nullptr},
        {bt::test::kAppCommand, nullptr, "app command"},
        {kUnservedCommand, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        pFrame->log.clear();
        theTestApp.log.clear();
        // As a menu sends it, and as an accelerator does.
        for (WORD wSource : {0, 1}) {
            pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(c.nID, wSource), 0);
        }
        // Each command is sent twice, so a handler that is reached leaves two equal entries, such
        // as "view command" and "view command".
        const CallLog expectedFrame = c.frameLog ? CallLog{c.frameLog, c.frameLog} : CallLog{};
        const CallLog expectedApp = c.appLog ? CallLog{c.appLog, c.appLog} : CallLog{};
        EXPECT_EQ(pFrame->log, expectedFrame);
        EXPECT_EQ(theTestApp.log, expectedApp);
    }

    // Asking only whether a handler exists calls nothing.
    AFX_CMDHANDLERINFO info = {nullptr, nullptr};
    pFrame->log.clear();
    EXPECT_TRUE(pFrame->OnCmdMsg(kViewCommand, CN_COMMAND, nullptr, &info));
    // The target is the view although the frame was asked, because the override hands the same
    // info structure on to the view.
    EXPECT_EQ(info.pTarget, &pFrame->m_view);
    EXPECT_TRUE(pFrame->log.empty());
    EXPECT_FALSE(pFrame->OnCmdMsg(kUnservedCommand, CN_COMMAND, nullptr, &info));
    pFrame->DestroyWindow();
}

TEST(FrameworkFrame, TranslatesItsAcceleratorsForKeysToItsWindows)
{
    bool bDeleted = false;
    CTestFrame* pFrame = new CTestFrame(&bDeleted);
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME, FWS_ADDTOTITLE, nullptr, nullptr));

    // F6 is the table's key for the next pane; F7 is not in it. The key goes to the view.
    MSG msg = {pFrame->m_view.m_hWnd, WM_KEYDOWN, VK_F6, 0, 0, {0, 0}};
    // The key is addressed to the view, but the resulting ID_NEXT_PANE has no entry in the view's
    // map, so the command falls through to the frame's handler.
    EXPECT_TRUE(theTestApp.PreTranslateMessage(&msg));
    EXPECT_EQ(pFrame->log, CallLog{"next pane"});
    msg.wParam = VK_F7;
    EXPECT_FALSE(theTestApp.PreTranslateMessage(&msg));
    msg.message = WM_KEYUP;
    msg.wParam = VK_F6;
    EXPECT_FALSE(theTestApp.PreTranslateMessage(&msg));
    // There is still just one entry: neither F7 nor the release of F6 produced a command.
    EXPECT_EQ(pFrame->log, CallLog{"next pane"});
    pFrame->DestroyWindow();
}

TEST(FrameworkApplication, RunsFromInitInstanceThroughTheLoopToExitInstance)
{
    bool bDeleted = false;
    bool bMainWndGoneAtExit = false;
    theTestApp.onInitInstance = [&](bt::test::CTestApp& app) {
        CTestFrame* pFrame = new CTestFrame(&bDeleted);
        // Destroying the window registered as the main one is what ends the message loop, so the
        // frame has to be stored here before the loop runs.
        app.m_pMainWnd = pFrame;
        if (!pFrame->LoadFrame(IDR_MAINFRAME, FWS_ADDTOTITLE, nullptr, nullptr)) {
            return FALSE;
        }
        pFrame->ShowWindow(app.m_nCmdShow);
        // The standard exit command, as the menu would send it once the loop runs.
        pFrame->PostMessage(WM_COMMAND, ID_APP_EXIT, 0);
        return TRUE;
    };
    theTestApp.onExitInstance = [&](bt::test::CTestApp& app) {
        // Records the order at shutdown: the frame is deleted and the application's pointer to it
        // cleared before ExitInstance is called.
        bMainWndGoneAtExit = bDeleted && app.m_pMainWnd == nullptr;
    };

    EXPECT_EQ(theTestApp.m_nCmdShow, SW_SHOW);
    // Returns only after the loop has ended, so the posted exit command must get through for the
    // test to finish.
    EXPECT_EQ(AfxWinMain(), 0);
    EXPECT_TRUE(bDeleted);
    EXPECT_TRUE(bMainWndGoneAtExit);
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST(FrameworkApplication, AFailedStartSkipsTheLoopButStillExits)
{
    bool bExited = false;
    // No window exists and nothing posts a quit message, so a loop entered by mistake would not
    // return; reaching the checks below shows it was skipped.
    theTestApp.onInitInstance = [](bt::test::CTestApp&) { return FALSE; };
    theTestApp.onExitInstance = [&](bt::test::CTestApp&) { bExited = true; };
    EXPECT_EQ(AfxWinMain(), 0);
    EXPECT_TRUE(bExited);
}

}  // namespace
