// LinkLabel.h: a static text drawn like a web link, blue and underlined; it reacts to nothing.
#pragma once

#include <afxwin.h>

class CLinkLabel : public CStatic
{
public:
    CLinkLabel();
    virtual ~CLinkLabel();

protected:
    CFont m_font;

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
