// api/dialog.h: the dialog manager, the static and combo box controls and the
// message box (owned by platform/controls).
//
// Dialogs are built at run time from their binary templates (either form).
// The control classes ("STATIC", "COMBOBOX", "EDIT", "SysListView32",
// "SysHeader32") and the dialog class "#32770" register themselves the first
// time a window of theirs is made; the program never registers them.
#pragma once

#include <windef.h>
#include <api/user.h>

// Templates ------------------------------------------------------------------

// The fixed head of the standard template; items, class, caption and font follow it.
#pragma pack(push, 2)
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    WORD cdit;
    short x;
    short y;
    short cx;
    short cy;
} DLGTEMPLATE, *LPDLGTEMPLATE, *LPDLGTEMPLATEW;
typedef struct {
    DWORD style;
    DWORD dwExtendedStyle;
    short x;
    short y;
    short cx;
    short cy;
    WORD id;
} DLGITEMTEMPLATE, *LPDLGITEMTEMPLATE;
#pragma pack(pop)
typedef const DLGTEMPLATE* LPCDLGTEMPLATE;
typedef const DLGTEMPLATE* LPCDLGTEMPLATEW;

// The dialog class, by name.
#define WC_DIALOG u"#32770"

// Dialog manager -------------------------------------------------------------

// Builds a dialog from a template in memory (DLGTEMPLATE or DLGTEMPLATEEX):
// the window, its font (DS_SETFONT), its controls, WM_SETFONT to each control,
// then WM_INITDIALOG (lParam = dwInitParam) to lpDialogFunc; a TRUE result puts
// the focus on the first WS_TABSTOP control. Visible at the end when the
// template says WS_VISIBLE. NULL when the template is malformed or a control
// class is unknown.
HWND CreateDialogIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE lpTemplate, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define CreateDialogIndirect(inst, tpl, parent, proc) CreateDialogIndirectParam(inst, tpl, parent, proc, 0)
// Creates the dialog, disables the owner, shows the dialog and pumps every
// message (sent ones from other threads too) until EndDialog; then enables the
// owner, destroys the dialog and returns the EndDialog result (-1 on failure).
INT_PTR DialogBoxIndirectParam(HINSTANCE hInstance, LPCDLGTEMPLATE hDialogTemplate, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
#define DialogBoxIndirect(inst, tpl, parent, proc) DialogBoxIndirectParam(inst, tpl, parent, proc, 0)
// Marks the dialog ended with nResult; a modal run returns once the current
// message is handled. A dialog made with CreateDialogIndirectParam is only
// marked (its creator destroys it). FALSE for a window that is not a dialog.
BOOL EndDialog(HWND hDlg, INT_PTR nResult);
// The dialog class's procedure: the DLGPROC first (its TRUE means handled and
// DWL_MSGRESULT holds the result), then the dialog's own defaults: IDOK and
// IDCANCEL end the dialog when the DLGPROC did not, WM_CLOSE is IDCANCEL,
// DM_GETDEFID/DM_SETDEFID, focus kept on the last focused control.
LRESULT DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
// Keyboard navigation for the dialog hDlg: Tab/Shift+Tab between WS_TABSTOP
// controls, Enter as the default button (IDOK unless DM_SETDEFID said
// otherwise), Escape as IDCANCEL; a control's WM_GETDLGCODE can claim the key.
// TRUE when the message was meant for the dialog and has been handled.
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
// The next (or previous) WS_TABSTOP control that is visible and enabled, wrapping.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// Dialog units to pixels for the dialog's font: x * cxChar / 4, y * cyChar / 8.
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect);

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

// Message box ----------------------------------------------------------------

// A modal box of its own over the work area: the caption, the wrapped text and
// the buttons of uType (MB_OK, MB_OKCANCEL, MB_YESNO, MB_YESNOCANCEL,
// MB_RETRYCANCEL). A tap on a button, Enter (the default button, MB_DEFBUTTONn)
// or Escape (Cancel, else No, else OK) answers it. Disables hWnd's top-level
// window while it runs. Returns IDOK, IDCANCEL, IDYES, IDNO, ... or 0 on failure.
int MessageBox(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
#define MessageBoxW MessageBox

// Static ---------------------------------------------------------------------

#define WC_STATIC u"STATIC"
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_BITMAP 0x0000000EL
#define SS_TYPEMASK 0x0000000FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L

// STM_SETICON: wParam the icon; the previous one. STM_SETIMAGE: wParam
// IMAGE_BITMAP or IMAGE_ICON, lParam the handle; the previous one. The control
// never deletes what it was given.
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3

// Combo box ------------------------------------------------------------------

#define WC_COMBOBOX u"COMBOBOX"
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_OEMCONVERT 0x0080L
#define CBS_SORT 0x0100L
#define CBS_HASSTRINGS 0x0200L
#define CBS_NOINTEGRALHEIGHT 0x0400L
#define CBS_DISABLENOSCROLL 0x0800L

#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)

// CB_ADDSTRING/CB_INSERTSTRING (wParam index, -1 the end): the new index.
// CB_SETCURSEL: the index, or CB_ERR when it is out of range (then no selection).
// CB_GETLBTEXT: copies the text and a terminator; its length, or CB_ERR.
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157

// Sent to the parent as WM_COMMAND, MAKEWPARAM(id, code), lParam the combo box.
#define CBN_ERRSPACE (-1)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// Button (only what templates and dialogs name) ------------------------------

#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BN_CLICKED 0
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001

#define CreateDialogIndirectParamW CreateDialogIndirectParam
#define DialogBoxIndirectParamW DialogBoxIndirectParam
#define DefDlgProcW DefDlgProc
#define IsDialogMessageW IsDialogMessage
