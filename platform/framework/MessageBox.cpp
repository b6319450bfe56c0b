// MessageBox.cpp: the framework's message box, owned by the active window.
#include <afxwin.h>

// Shows a modal box owned by the active window, else the main window, else none, and returns the
// chosen button.
int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    UNREFERENCED_PARAMETER(nIDHelp);
    HWND hwndOwner = ::GetActiveWindow();
    if (hwndOwner == nullptr) {
        CWnd* pMainWnd = AfxGetMainWnd();
        hwndOwner = pMainWnd != nullptr ? pMainWnd->m_hWnd : nullptr;
    }
    CWinApp* pApp = AfxGetApp();
    LPCTSTR lpszCaption = nullptr;
    if (pApp != nullptr) {
        // The name may still be unresolved (null) before this call.
        pApp->InitAppName();
        lpszCaption = pApp->m_pszAppName;
    }
    return ::MessageBox(hwndOwner, lpszText, lpszCaption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // A help ID of -1 stands for the prompt's own ID.
    return AfxMessageBox(strPrompt, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}
