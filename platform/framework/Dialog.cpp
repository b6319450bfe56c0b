// Dialog.cpp: modal dialogs built from the program's templates by the dialog
// manager, their data exchange, and their modal loop.
#include "platform/framework/Dispatch.h"
#include "platform/framework/HandleMap.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    // void OnOK()
    ON_COMMAND(IDOK, OnOK)
    // void OnCancel()
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

LRESULT callInitDialog(CWnd* wnd)
{
    CDialog* pDialog = dynamic_cast<CDialog*>(wnd);
    return pDialog != nullptr ? pDialog->OnInitDialog() : TRUE;
}

// Offers the message to the permanent objects from its window up to stopAt.
BOOL preTranslateUpTo(HWND stopAt, MSG* pMsg)
{
    for (HWND hwnd = pMsg->hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hwnd)) {
            if (pWnd->PreTranslateMessage(pMsg)) {
                return TRUE;
            }
        }
        if (hwnd == stopAt || (::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) == 0) {
            break;
        }
    }
    return FALSE;
}

}  // namespace

// The dialog procedure of every framework dialog: attaches the dialog object on
// the first message and runs OnInitDialog; everything else goes through the
// object's map first (the window is subclassed) and returns here unhandled.
INT_PTR AfxDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = bt::fw::permanentWindow(hWnd);
    if (pWnd == nullptr) {
        bt::fw::PendingCreate* pending = bt::fw::waitingCreate();
        if (pending == nullptr) {
            return FALSE;
        }
        pending->wnd->SubclassWindow(hWnd);
        pending->hwnd = hWnd;
        pending->attached = true;
        pWnd = pending->wnd;
    }
    if (nMsg == WM_INITDIALOG) {
        const INT_PTR bResult = bt::fw::dispatchCall(hWnd, nMsg, wParam, lParam, &callInitDialog, pWnd);
        // A dialog fills the work area from its creation on, before its controls
        // exist; it hears of its size again once they do, as a full-screen
        // dialog does when it is sized at the end of its initialisation.
        if ((::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD) == 0) {
            RECT rcClient;
            ::GetClientRect(hWnd, &rcClient);
            ::SendMessage(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rcClient.right, rcClient.bottom));
        }
        return bResult;
    }
    return FALSE;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    const HWND hwndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    ASSERT(hwndCtrl != nullptr && "the template has no control with this id");
    return hwndCtrl;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd == nullptr) {
        rControl.SubclassWindow(pDX->PrepareCtrl(nIDC));
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd),
      m_bModalRunning(FALSE), m_nModalResult(-1)
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    const HRSRC hResource = ::FindResource(hInstance, m_lpszTemplateName, RT_DIALOG);
    const void* pTemplate = hResource != nullptr ? ::LockResource(::LoadResource(hInstance, hResource)) : nullptr;
    if (pTemplate == nullptr) {
        return -1;
    }

    CWnd* pOwner = m_pParentWnd != nullptr ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
    const HWND hwndOwner = pOwner != nullptr ? pOwner->m_hWnd : nullptr;
    BOOL bEnableOwner = FALSE;
    if (hwndOwner != nullptr && ::IsWindowEnabled(hwndOwner)) {
        ::EnableWindow(hwndOwner, FALSE);
        bEnableOwner = TRUE;
    }

    m_bModalRunning = TRUE;
    m_nModalResult = -1;
    bt::fw::PendingCreate pending;
    pending.wnd = this;
    bt::fw::pushPendingCreate(&pending);
    const HWND hwnd = ::CreateDialogIndirectParam(hInstance, static_cast<LPCDLGTEMPLATE>(pTemplate), hwndOwner,
                                                  &AfxDlgProc, 0);
    bt::fw::popPendingCreate();

    if (hwnd == nullptr) {
        m_bModalRunning = FALSE;
    } else if (m_bModalRunning) {
        if ((GetStyle() & WS_VISIBLE) == 0) {
            ShowWindow(SW_SHOWNORMAL);
        }
        while (m_bModalRunning) {
            MSG msg;
            const BOOL bResult = ::GetMessage(&msg, nullptr, 0, 0);
            if (bResult == 0) {
                // The program is ending: the outer loop must see the quit too.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            if (bResult == -1) {
                continue;
            }
            if (!preTranslateUpTo(hwnd, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            if (!::IsWindow(hwnd)) {
                break;
            }
        }
        m_bModalRunning = FALSE;
    }

    if (bEnableOwner) {
        ::EnableWindow(hwndOwner, TRUE);
    }
    if (hwndOwner != nullptr && ::GetActiveWindow() == hwnd) {
        ::SetActiveWindow(hwndOwner);
    }
    if (hwnd != nullptr && ::IsWindow(hwnd)) {
        ::DestroyWindow(hwnd);
    }
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    ASSERT(::IsWindow(m_hWnd));
    m_nModalResult = nResult;
    if (m_bModalRunning) {
        m_bModalRunning = FALSE;
        // Wakes the modal loop when the end came from a message sent by another thread.
        PostMessage(WM_NULL);
    }
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* pDX)
{
    UNREFERENCED_PARAMETER(pDX);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    if ((nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI) || nID >= 0xF000) {
        return FALSE;
    }
    CWnd* pOwner = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (pOwner != nullptr && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) {
        return TRUE;
    }
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}
