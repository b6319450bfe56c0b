// FrameWnd.cpp: the top-level frame: creation from a resource id, its pane kept
// sized to the client area, accelerators, command routing to the application.
#include "platform/framework/Accelerators.h"
#include "platform/framework/Dispatch.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    // int OnCreate(LPCREATESTRUCT lpCreateStruct)
    ON_WM_CREATE()
    // void OnSize(UINT nType, int cx, int cy)
    ON_WM_SIZE()
    // void OnClose()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() : m_hAccelTable(nullptr)
{
}

CFrameWnd::~CFrameWnd()
{
    bt::fw::destroyAccelerators(m_hAccelTable);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    // Frames have no window menu here: the shell's menu bar stands in for it.
    UNREFERENCED_PARAMETER(lpszMenuName);
    RECT rcFrame = rect;
    if (rect.left == CW_USEDEFAULT) {
        // The default place of a top-level window is the whole work area.
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &rcFrame, 0);
    }
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rcFrame.left, rcFrame.top,
                    rcFrame.right - rcFrame.left, rcFrame.bottom - rcFrame.top,
                    pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr, nullptr, pContext);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    CString strFull;
    if (strFull.LoadString(nIDResource)) {
        const int nEnd = strFull.Find(_T('\n'));
        m_strTitle = nEnd < 0 ? strFull : strFull.Left(nEnd);
    }
    // Loaded before Create: a failed creation deletes this object.
    m_hAccelTable = bt::fw::loadAccelerators(AfxGetInstanceHandle(), nIDResource);
    return Create(nullptr, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr) {
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr,
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    }
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CWnd::OnCreate(lpCreateStruct);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CFrameWnd::OnClose()
{
    DestroyWindow();
}

void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    UNREFERENCED_PARAMETER(bNotify);
    const HWND hwndPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (hwndPane == nullptr) {
        return;
    }
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    ::SetWindowPos(hwndPane, nullptr, 0, 0, rcClient.right, rcClient.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (bt::fw::translateAccelerator(m_hWnd, m_hAccelTable, *pMsg)) {
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}
