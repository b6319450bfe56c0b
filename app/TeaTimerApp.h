// TeaTimerApp.h: the application object, which the framework drives through start and end.
#pragma once

#include <afxwin.h>

class CTeaTimerApp : public CWinApp
{
public:
    CTeaTimerApp();
    virtual ~CTeaTimerApp();

    virtual BOOL InitInstance();
    virtual int ExitInstance();

protected:
    afx_msg void OnAppAbout();
    DECLARE_MESSAGE_MAP()
};

extern CTeaTimerApp theApp;
