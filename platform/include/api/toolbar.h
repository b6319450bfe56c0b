// api/toolbar.h: the menu bar's toolbar messages (owned by platform/shell).
//
// The handheld's menu bar answers a few toolbar messages; its soft keys are
// its buttons, found by command id.
#pragma once

#include <windef.h>

#define TB_SETBUTTONINFO 0x0440  // WM_USER + 64: wParam a command id, lParam a TBBUTTONINFO
#define TB_GETBUTTONINFO 0x043F  // WM_USER + 63

#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040

#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08

// The record's size on the handheld (cbSize) is 32 bytes; the menu bar takes
// only that form, whatever sizeof says here.
typedef struct {
    UINT cbSize;
    DWORD dwMask;
    int idCommand;
    int iImage;
    BYTE fsState;
    BYTE fsStyle;
    WORD cx;
    DWORD_PTR lParam;
    LPWSTR pszText;
    int cchText;
} TBBUTTONINFO, *LPTBBUTTONINFO;
typedef TBBUTTONINFO TBBUTTONINFOW;
