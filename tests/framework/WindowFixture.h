// WindowFixture.h: what the framework's window tests share: a record of handler
// calls, a message pump for the test thread, and the process's application object.
#pragma once

#include <afxwin.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bt::test {

// Handler calls in order, as readable strings.
using CallLog = std::vector<std::string>;

// Dispatches everything queued for this thread (paint included), leaving WM_QUIT queued.
inline void pumpMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

inline std::string narrow(const CString& text)
{
    std::string result;
    for (int i = 0; i < text.GetLength(); i++) {
        result += static_cast<char>(text[i]);
    }
    return result;
}

// The process's one application object. Tests give it their start-up and read its log.
class CTestApp : public CWinApp
{
public:
    std::function<BOOL(CTestApp&)> onInitInstance;
    std::function<void(CTestApp&)> onExitInstance;
    CallLog log;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

protected:
    afx_msg void OnAppCommand();
    afx_msg void OnSharedCommand();
    DECLARE_MESSAGE_MAP()
};

extern CTestApp theTestApp;

// Commands the test app serves.
constexpr UINT kAppCommand = 32001;
constexpr UINT kSharedCommand = 32002;  // also served by the test view

}  // namespace bt::test
