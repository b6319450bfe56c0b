// WinApp.cpp: the application object, the process entry and its message loop.
#include "platform/framework/HandleMap.h"

#include "platform/host/Device.h"
#include "platform/kernel/Wait.h"
#include "platform/resources/ResourceModule.h"
#include "platform/resources/VersionInfo.h"

#include <filesystem>
#include <mutex>
#include <system_error>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    // void OnAppExit()
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

namespace {

CWinApp* g_pApp = nullptr;
// Where the host's close request goes (the main window), and whether one came
// before there was a main window to take it; the host asks on its own thread.
std::mutex g_closeMutex;
HWND g_closeTarget = nullptr;
bool g_closePending = false;

// The module's name without its extension. On the device that is the program's
// file, which its version record names (OriginalFilename, "Brewtick.exe"); the
// Linux executable's own name ("brewtick") stands in only without such a record.
std::u16string moduleName()
{
    const bt::res::ResourceModule& module = bt::res::programModule();
    if (const std::optional<bt::res::Bytes> data = module.raw(bt::res::ResourceType::Version, 1)) {
        if (const std::optional<bt::res::VersionInfo> info = bt::res::parseVersionInfo(*data)) {
            const auto it = info->strings.find(u"OriginalFilename");
            if (it != info->strings.end()) {
                std::u16string name = it->second.substr(it->second.find_last_of(u"\\/") + 1);
                name = name.substr(0, name.rfind(u'.'));
                if (!name.empty()) {
                    return name;
                }
            }
        }
    }
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::u16string(u"Brewtick") : exe.stem().u16string();
}

// The framework's default application name: the title string, else the module's name.
CString defaultAppName()
{
    CString strName;
    if (strName.LoadString(AFX_IDS_APP_TITLE)) {
        return strName;
    }
    return CString(moduleName().c_str());
}

}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pMainWnd(nullptr), m_nCmdShow(SW_SHOW), m_hInstance(nullptr), m_pszAppName(nullptr),
      m_pszRegistryKey(nullptr), m_pszProfileName(nullptr), m_msgCur{}
{
    ASSERT(g_pApp == nullptr && "only one application object");
    // Static construction: nothing else of the platform may run yet, so the
    // name is only taken here and resolved when the program starts.
    if (lpszAppName != nullptr) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this) {
        g_pApp = nullptr;
    }
}

void CWinApp::InitAppName()
{
    if (m_pszAppName == nullptr) {
        m_strAppName = defaultAppName();
        m_pszAppName = m_strAppName;
    }
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    for (;;) {
        for (LONG lIdleCount = 0; !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE);) {
            if (!OnIdle(lIdleCount++)) {
                break;
            }
        }
        const BOOL bResult = ::GetMessage(&m_msgCur, nullptr, 0, 0);
        if (bResult == 0) {
            return ExitInstance();
        }
        if (bResult == -1) {
            continue;
        }
        if (!PreTranslateMessage(&m_msgCur)) {
            ::TranslateMessage(&m_msgCur);
            ::DispatchMessage(&m_msgCur);
        }
    }
}

int CWinApp::ExitInstance()
{
    return static_cast<int>(m_msgCur.message == WM_QUIT ? m_msgCur.wParam : 0);
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount == 0) {
        bt::fw::temporaries().deleteAll();
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    HWND hwndTop = nullptr;
    for (HWND hwnd = pMsg->hwnd; hwnd != nullptr; hwnd = ::GetParent(hwnd)) {
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hwnd)) {
            if (pWnd->PreTranslateMessage(pMsg)) {
                return TRUE;
            }
        }
        hwndTop = hwnd;
        if ((::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) == 0) {
            break;
        }
    }
    // Keys that went to a window outside the main window's tree still reach its accelerators.
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != hwndTop && pMsg->hwnd != nullptr) {
        return m_pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

CWnd* CWinApp::GetMainWnd()
{
    return m_pMainWnd;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    InitAppName();
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    m_strProfileName = m_pszAppName;
    m_pszProfileName = m_strProfileName;
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd != nullptr) {
        m_pMainWnd->SendMessage(WM_CLOSE);
    }
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CWnd* AfxGetMainWnd()
{
    return g_pApp != nullptr ? g_pApp->GetMainWnd() : nullptr;
}

int AfxWinMain()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) {
        return -1;
    }
    // The user-interface thread runs program code: the manual clock waits for it.
    bt::kernel::TrackedThreadScope tracked;
    pApp->InitAppName();
    pApp->m_hInstance = AfxGetInstanceHandle();

    bt::host::Host& host = bt::host::Device::instance().host();
    host.setCloseHandler([] {
        std::lock_guard lock(g_closeMutex);
        if (g_closeTarget != nullptr) {
            ::PostMessage(g_closeTarget, WM_CLOSE, 0, 0);
        } else {
            // The main window is not there yet: it gets the close once it is.
            g_closePending = true;
        }
    });

    int nResult = 0;
    if (!pApp->InitInstance()) {
        if (pApp->m_pMainWnd != nullptr) {
            pApp->m_pMainWnd->DestroyWindow();
        }
        nResult = pApp->ExitInstance();
    } else {
        {
            std::lock_guard lock(g_closeMutex);
            g_closeTarget = pApp->m_pMainWnd != nullptr ? pApp->m_pMainWnd->m_hWnd : nullptr;
            if (g_closePending && g_closeTarget != nullptr) {
                ::PostMessage(g_closeTarget, WM_CLOSE, 0, 0);
            }
            g_closePending = false;
        }
        nResult = pApp->Run();
    }
    host.setCloseHandler(nullptr);
    {
        std::lock_guard lock(g_closeMutex);
        g_closeTarget = nullptr;
    }
    bt::fw::temporaries().deleteAll();
    return nResult;
}
