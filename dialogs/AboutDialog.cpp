// AboutDialog.cpp: a menu-bar dialog without a header band.
#include "dialogs/AboutDialog.h"

#include "res/resource.h"

BEGIN_MESSAGE_MAP(CAboutDialog, CMenuBarDialog)
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog()
    : CMenuBarDialog(IDD_ABOUTBOX, NULL)
{
    m_nMenuBarId = IDR_ABOUT_MENUBAR;
}

CAboutDialog::~CAboutDialog()
{
}

void CAboutDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_LINK, m_link);
}

BOOL CAboutDialog::OnInitDialog()
{
    CMenuBarDialog::OnInitDialog();
    // The template's controls start near the top; a header would cover them.
    m_strTitle.Empty();
    return TRUE;
}
