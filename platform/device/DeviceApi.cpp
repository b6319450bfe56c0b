// DeviceApi.cpp: the device calls of the handheld API over bt::host::Device;
// a refused call says why in the kernel's last-error slot.
#include "platform/host/Device.h"

#include <api/device.h>
#include <api/kernel.h>

static_assert(sizeof(OSVERSIONINFO) == 276, "the handheld's version record is 276 bytes");

void SystemIdleTimerReset()
{
    bt::host::Device::instance().resetIdleTimer();
}

void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, DWORD dwExtraInfo)
{
    bt::host::Device::instance().injectKey(bVk, bScan, dwFlags, dwExtraInfo);
}

BOOL GetVersionEx(LPOSVERSIONINFO lpVersionInformation)
{
    if (lpVersionInformation == nullptr || lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bt::host::Profile profile = bt::host::Device::instance().profile();
    OSVERSIONINFO& info = *lpVersionInformation;
    info.dwMajorVersion = static_cast<DWORD>(profile.osMajor);
    info.dwMinorVersion = static_cast<DWORD>(profile.osMinor);
    info.dwBuildNumber = profile.osBuild;
    info.dwPlatformId = VER_PLATFORM_WIN32_CE;
    info.szCSDVersion[0] = u'\0';
    return TRUE;
}
