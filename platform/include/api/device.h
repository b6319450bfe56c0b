// api/device.h: device calls the program makes of the handheld itself (owned by
// platform/host): the idle timer, keyboard-event injection and the version query.
#pragma once

#include <windef.h>
#include <winerror.h>

#define KEYEVENTF_KEYUP 0x0002

#define VER_PLATFORM_WIN32_CE 3

typedef struct _OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *POSVERSIONINFOW, *LPOSVERSIONINFOW, OSVERSIONINFO, *POSVERSIONINFO, *LPOSVERSIONINFO;

// Restarts the device's idle count-down (the screen stays lit, the device awake).
void SystemIdleTimerReset();

// Injects a key as if pressed (dwFlags 0) or released (KEYEVENTF_KEYUP) on the keypad.
// The event goes to the focus window like a real key; dwExtraInfo is recorded only.
void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, DWORD dwExtraInfo);

// Fills the record from the device's version. dwOSVersionInfoSize must be
// sizeof(OSVERSIONINFO); otherwise FALSE with ERROR_INVALID_PARAMETER.
BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation);
#define GetVersionExW GetVersionEx
