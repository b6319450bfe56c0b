// AboutDialog.h: the program's name, version and link line; "Cancel" or OK closes it.
#pragma once

#include "dialogs/LinkLabel.h"
#include "dialogs/MenuBarDialog.h"

class CAboutDialog : public CMenuBarDialog
{
public:
    CAboutDialog();
    virtual ~CAboutDialog();

protected:
    CLinkLabel m_link;

    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();
    DECLARE_MESSAGE_MAP()
};
