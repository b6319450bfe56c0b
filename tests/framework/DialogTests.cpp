// DialogTests.cpp: modal dialogs from the program's templates: data exchange attaches
// a class to a template control, OK and Cancel end the run, the owner is disabled
// meanwhile, and the modal loop serves messages sent from other threads.
#include "tests/framework/WindowFixture.h"

#include "res/resource.h"

namespace {

constexpr UINT WM_PROBE = WM_APP + 20;
constexpr UINT WM_END_FROM_THREAD = WM_APP + 21;

// Attached to the About template's link static.
class CProbeStatic : public CStatic
{
protected:
    afx_msg LRESULT OnProbe(WPARAM, LPARAM) { return 99; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeStatic, CStatic)
    ON_MESSAGE(WM_PROBE, OnProbe)
END_MESSAGE_MAP()

class CProbeDialog : public CDialog
{
public:
    CProbeDialog() : CDialog(IDD_ABOUTBOX, nullptr) {}

    // What OnInitDialog saw, and how to end the run.
    enum class Ending { Cancel, Ok, FromThread };
    Ending m_ending = Ending::Cancel;
    bool m_bAttachedAtInit = false;
    LRESULT m_probeAtInit = 0;
    CString m_strLinkText;
    bool m_bOwnerDisabled = false;
    std::vector<BOOL> m_exchanges;
    HANDLE m_hThread = nullptr;
    LRESULT m_threadResult = 0;
    CSize m_sizeWithControls;  // the last size heard while the attached control existed
    CRect m_rcClientAtInit;

    CProbeStatic m_link;

protected:
    virtual void DoDataExchange(CDataExchange* pDX)
    {
        m_exchanges.push_back(pDX->m_bSaveAndValidate);
        DDX_Control(pDX, IDC_LINK, m_link);
    }

    virtual BOOL OnInitDialog()
    {
        CDialog::OnInitDialog();
        m_bAttachedAtInit = m_link.m_hWnd != nullptr && m_link.m_hWnd == ::GetDlgItem(m_hWnd, IDC_LINK);
        m_probeAtInit = m_link.SendMessage(WM_PROBE);
        m_link.GetWindowText(m_strLinkText);  // the template's text, kept by the original procedure
        m_bOwnerDisabled = !AfxGetMainWnd()->IsWindowEnabled();
        GetClientRect(&m_rcClientAtInit);
        switch (m_ending) {
        case Ending::Cancel:
            PostMessage(WM_COMMAND, IDCANCEL, 0);
            break;
        case Ending::Ok:
            PostMessage(WM_COMMAND, IDOK, 0);
            break;
        case Ending::FromThread:
            m_hThread = ::CreateThread(nullptr, 0, &CProbeDialog::SendFromThread, this, 0, nullptr);
            break;
        }
        return TRUE;
    }

    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CDialog::OnSize(nType, cx, cy);
        if (m_link.m_hWnd != nullptr) {
            m_sizeWithControls = CSize(cx, cy);
        }
    }
    afx_msg LRESULT OnEndFromThread(WPARAM, LPARAM)
    {
        EndDialog(IDOK);
        return 42;
    }
    DECLARE_MESSAGE_MAP()

private:
    static DWORD SendFromThread(LPVOID pParam)
    {
        CProbeDialog* pDialog = static_cast<CProbeDialog*>(pParam);
        pDialog->m_threadResult = ::SendMessage(pDialog->m_hWnd, WM_END_FROM_THREAD, 0, 0);
        return 0;
    }
};

BEGIN_MESSAGE_MAP(CProbeDialog, CDialog)
    ON_WM_SIZE()
    ON_MESSAGE(WM_END_FROM_THREAD, OnEndFromThread)
END_MESSAGE_MAP()

class FrameworkDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_owner.CreateEx(0, AfxRegisterWndClass(0), _T("owner"), WS_VISIBLE, 0, 0, 240, 300, nullptr,
                                     nullptr));
        bt::test::theTestApp.m_pMainWnd = &m_owner;
    }
    void TearDown() override
    {
        bt::test::theTestApp.m_pMainWnd = nullptr;
        m_owner.DestroyWindow();
    }

    CWnd m_owner;
};

TEST_F(FrameworkDialog, DataExchangeAttachesTheControlAndCancelEndsTheRun)
{
    CProbeDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.m_bAttachedAtInit);
    EXPECT_EQ(dlg.m_probeAtInit, 99);
    EXPECT_FALSE(dlg.m_strLinkText.IsEmpty());
    EXPECT_TRUE(dlg.m_bOwnerDisabled);
    EXPECT_EQ(dlg.m_exchanges, (std::vector<BOOL>{FALSE}));  // Cancel reads nothing back
    // Its size reaches it again once its controls exist, so it can lay them out.
    EXPECT_FALSE(dlg.m_rcClientAtInit.IsRectEmpty());
    EXPECT_EQ(dlg.m_sizeWithControls, dlg.m_rcClientAtInit.Size());

    // Afterwards: the window is gone, the control object detached, the owner enabled again.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_link.m_hWnd, nullptr);
    EXPECT_TRUE(m_owner.IsWindowEnabled());
}

TEST_F(FrameworkDialog, OkSavesTheDataAndEndsWithIdOk)
{
    CProbeDialog dlg;
    dlg.m_ending = CProbeDialog::Ending::Ok;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_exchanges, (std::vector<BOOL>{FALSE, TRUE}));
}

TEST_F(FrameworkDialog, TheModalLoopServesMessagesSentFromAnotherThread)
{
    CProbeDialog dlg;
    dlg.m_ending = CProbeDialog::Ending::FromThread;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_NE(dlg.m_hThread, nullptr);
    EXPECT_EQ(::WaitForSingleObject(dlg.m_hThread, INFINITE), WAIT_OBJECT_0);
    ::CloseHandle(dlg.m_hThread);
    EXPECT_EQ(dlg.m_threadResult, 42);
}

}  // namespace
