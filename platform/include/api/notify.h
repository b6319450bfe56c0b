// api/notify.h: notification bubbles (owned by platform/shell/notify).
//
// A bubble is identified by its class id and its id within the class; adding
// the same pair again replaces it. The record need live only during a call:
// the shell copies every string. It also takes ownership of hicon: it keeps
// a copy of the image and destroys the caller's handle when the bubble is
// removed or replaced, so a program that loads a new icon per bubble leaks
// nothing (do not pass an icon you still use elsewhere).
#pragma once

#include <windef.h>

#ifndef S_OK
typedef LONG HRESULT;
#define S_OK ((HRESULT)0L)
#define S_FALSE ((HRESULT)1L)
#define E_FAIL ((HRESULT)0x80004005L)
#define E_INVALIDARG ((HRESULT)0x80070057L)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif

typedef enum _SHNP {
    SHNP_ICONIC = 0,      // only the title-bar icon until the user opens it
    SHNP_INFORM = 0x1B1,  // the bubble shows at once
} SHNP;

// grfFlags. STRAIGHTTOTRAY alone puts only the icon in the title bar (a tap
// on it opens the bubble); with FORCEMESSAGE the bubble shows at once.
#define SHNF_STRAIGHTTOTRAY 0x00000001
#define SHNF_CRITICAL 0x00000002
#define SHNF_FORCEMESSAGE 0x00000008
#define SHNF_DISPLAYON 0x00000010
#define SHNF_SILENT 0x00000020

// What pressing a bubble soft key does to the bubble besides sending its
// command: DISMISS removes the notification, HIDE hides the bubble and keeps
// its title-bar icon, STAYOPEN leaves it showing. SUBMIT_FORM is accepted and
// has no effect of its own.
#define NOTIF_SOFTKEY_FLAGS_DISMISS 0x0000
#define NOTIF_SOFTKEY_FLAGS_HIDE 0x0001
#define NOTIF_SOFTKEY_FLAGS_STAYOPEN 0x0002
#define NOTIF_SOFTKEY_FLAGS_SUBMIT_FORM 0x0004

typedef struct _SOFTKEYCMD {
    WPARAM wpCmd;
    DWORD grfFlags;
} SOFTKEYCMD;

typedef struct _SOFTKEYNOTIFY {
    LPCTSTR pszTitle;
    SOFTKEYCMD skc;
} SOFTKEYNOTIFY;

// cbStruct selects the form by the handheld's sizes of the record (this
// build's C++ record is larger): 88 with the soft keys and later fields, 56
// without (those fields are then not read).
#define SHNOTIFICATIONDATA_SIZE_WITH_SOFTKEYS 88
#define SHNOTIFICATIONDATA_SIZE_WITHOUT_SOFTKEYS 56

typedef struct _SHNOTIFICATIONDATA {
    DWORD cbStruct;
    DWORD dwID;
    SHNP npPriority;
    DWORD csDuration;  // seconds the bubble shows, then hides (its icon stays); (DWORD)-1: until removed
    HICON hicon;
    DWORD grfFlags;
    CLSID clsid;
    HWND hwndSink;     // receives WM_COMMAND for the bubble's choices
    LPCTSTR pszHTML;
    LPCTSTR pszTitle;
    LPARAM lParam;
    SOFTKEYNOTIFY rgskn[2];  // left, right
    LPCTSTR pszTodaySK;
    LPCTSTR pszTodayExec;
} SHNOTIFICATIONDATA, *PSHNOTIFICATIONDATA;

// Shows (or replaces) the bubble of (clsid, dwID). S_OK; E_INVALIDARG for a
// null record or a cbStruct of neither form. Any thread.
LRESULT SHNotificationAdd(SHNOTIFICATIONDATA* pndAdd);
// Removes the bubble of (*pclsid, dwID): S_OK, or E_FAIL when there is none
// (nothing changes); E_INVALIDARG for a null class id. Any thread.
LRESULT SHNotificationRemove(const CLSID* pclsid, DWORD dwID);
