// TeaTimerApp.cpp: start-up (density, presets, main frame) and shutdown (save, remove the bubble).
#include "app/TeaTimerApp.h"

#include "app/PresetList.h"
#include "app/ScreenDensity.h"
#include "dialogs/AboutDialog.h"
#include "res/resource.h"
#include "timer/ReadyAlarm.h"
#include "ui/MainFrame.h"

// Constructed after thePresets, destroyed before it (see PresetList.cpp).
CTeaTimerApp theApp;

BEGIN_MESSAGE_MAP(CTeaTimerApp, CWinApp)
    // void OnAppAbout()
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CTeaTimerApp::CTeaTimerApp()
{
}

CTeaTimerApp::~CTeaTimerApp()
{
}

BOOL CTeaTimerApp::InitInstance()
{
    InitScreenDensity();
    SetRegistryKey(_T("Halverin"));
    thePresets.Load();

    CMainFrame* pFrame = new CMainFrame;
    m_pMainWnd = pFrame;
    if (!pFrame->LoadFrame(IDR_MAINFRAME, FWS_ADDTOTITLE, NULL, NULL)) {
        // The framework has already deleted the frame whose window failed; without a
        // main window there is nothing to run, so end at once (ExitInstance still runs).
        m_pMainWnd = NULL;
        return FALSE;
    }
    pFrame->ShowWindow(m_nCmdShow);
    pFrame->UpdateWindow();
    return TRUE;
}

int CTeaTimerApp::ExitInstance()
{
    thePresets.Save();
    RemoveReadyNotification();
    return CWinApp::ExitInstance();
}

void CTeaTimerApp::OnAppAbout()
{
    CAboutDialog dlg;
    dlg.DoModal();
}
