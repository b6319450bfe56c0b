// api/resources.h: finding and loading the program's embedded resources (owned by platform/resources).
#pragma once

#include <windef.h>
#include <winerror.h>

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_ACCELERATOR MAKEINTRESOURCE(9)
#define RT_RCDATA MAKEINTRESOURCE(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCE(12)
#define RT_GROUP_ICON MAKEINTRESOURCE(14)
#define RT_VERSION MAKEINTRESOURCE(16)

// The program's own module; what AfxGetInstanceHandle returns.
HMODULE GetModuleHandle(LPCWSTR lpModuleName);

HRSRC FindResource(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);

// Copies string uID into lpBuffer (at most cchBufferMax - 1 characters plus a terminator)
// and returns its length; 0 when it does not exist.
int LoadString(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

#define GetModuleHandleW GetModuleHandle
#define FindResourceW FindResource
#define LoadStringW LoadString
