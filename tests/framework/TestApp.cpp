// TestApp.cpp: the application object of the framework's window tests.
#include "tests/framework/WindowFixture.h"

namespace bt::test {

CTestApp theTestApp;

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    // void OnAppCommand()
    ON_COMMAND(kAppCommand, OnAppCommand)
    // void OnSharedCommand()
    ON_COMMAND(kSharedCommand, OnSharedCommand)
END_MESSAGE_MAP()

BOOL CTestApp::InitInstance()
{
    return onInitInstance ? onInitInstance(*this) : FALSE;
}

int CTestApp::ExitInstance()
{
    if (onExitInstance) {
        onExitInstance(*this);
    }
    return CWinApp::ExitInstance();
}

void CTestApp::OnAppCommand()
{
    log.push_back("app command");
}

void CTestApp::OnSharedCommand()
{
    log.push_back("app shared");
}

}  // namespace bt::test
