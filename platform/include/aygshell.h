// aygshell.h: the handheld shell: menu bar, tap-and-hold, notification bubbles (owned by platform/shell).
//
// Records carry the size the handheld defines for them (cbSize); the shell
// checks it and fails with ERROR_INVALID_PARAMETER otherwise.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <api/notify.h>

// Menu bar --------------------------------------------------------------------

#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010  // nToolBarId names a menu resource

// cbSize is 36, the handheld's size of the record.
typedef struct tagSHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;  // out: the bar
    COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

// Makes the soft-key bar of hwndParent (replacing one it had). With
// SHCMBF_HMENU the top-level items of menu nToolBarId become the left and right
// soft keys: an item sends WM_COMMAND with its id to hwndParent, a popup opens
// above its key after WM_INITMENUPOPUP has reached hwndParent. The bar shows
// while hwndParent is the active window and goes when hwndParent is destroyed.
// F1 and F2 press the keys of the active window's bar.
BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi);

// Tap-and-hold -------------------------------------------------------------------

#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY 0x00000008  // twice the device's hold time

#define GN_CONTEXTMENU 1000

// cbSize is 20, the handheld's size of the record.
typedef struct tagSHRGI {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;  // client coordinates of hwndClient
    DWORD dwFlags;
} SHRGINFO, *PSHRGINFO;

// This shell's own notification code: WM_NOTIFY with an NMRGINFO that the
// parent of hwndClient receives when a hold is recognised with SHRG_NOTIFYPARENT.
#define NM_RECOGNIZEGESTURE (NM_FIRST - 16)

typedef struct tagNMRGINFO {
    NMHDR hdr;
    POINT ptAction;  // client coordinates of hwndClient
    DWORD dwItemSpec;
} NMRGINFO, *PNMRGINFO;

// Called while handling WM_LBUTTONDOWN: follows the stylus until it is lifted,
// moves, or stays put for the device's hold time. A hold shows the ring of dots
// and returns GN_CONTEXTMENU (telling the parent first with SHRG_NOTIFYPARENT);
// anything else returns 0, and the lift or move that ended it still reaches
// hwndClient afterwards. Messages for other windows are handled meanwhile.
DWORD SHRecognizeGesture(SHRGINFO* prg);
