// api/registry.h: the registry functions the program calls (owned by platform/registry).
#pragma once

#include <windef.h>
#include <winerror.h>

typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
// api/kernel.h declares the same tag and typedef names without the body; keep them identical so
// that both headers can be included together.
typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

// The cast through LONG sign-extends the value: with 64-bit pointers HKEY_CURRENT_USER becomes
// 0xFFFFFFFF80000001. Compare against the macros, not the bare 32-bit number.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
// Contains the query, enumerate and notify bits: 0x20000 + 0x1 + 0x8 + 0x10. KEY_WRITE likewise
// holds the set-value and create-sub-key bits.
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F

#define REG_OPTION_NON_VOLATILE 0x00000000L
#define REG_OPTION_VOLATILE 0x00000001L
#define REG_CREATED_NEW_KEY 0x00000001L
#define REG_OPENED_EXISTING_KEY 0x00000002L

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_QWORD 11

LONG RegCreateKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                    REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                    LPDWORD lpdwDisposition);
LONG RegOpenKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
LONG RegCloseKey(HKEY hKey);
// cbData counts bytes, and for strings includes the terminator: "abc" as REG_SZ is (3 + 1) * 2 =
// 8.
LONG RegSetValueEx(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                   DWORD cbData);
// lpcbData is the buffer's size in bytes on entry and the data's size on return, so set it again
// before reusing the buffer.
LONG RegQueryValueEx(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData);
// The name length is in characters but the data length in bytes. Both are overwritten by each
// call, so reset them inside the loop.
LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                  LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                  LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime);
// The longest name lengths leave out the terminator; add 1 when sizing buffers from them.
LONG RegQueryInfoKey(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                     LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     PFILETIME lpftLastWriteTime);
LONG RegDeleteKey(HKEY hKey, LPCWSTR lpSubKey);
LONG RegDeleteValue(HKEY hKey, LPCWSTR lpValueName);

#define RegCreateKeyExW RegCreateKeyEx
#define RegOpenKeyExW RegOpenKeyEx
#define RegSetValueExW RegSetValueEx
#define RegQueryValueExW RegQueryValueEx
#define RegEnumValueW RegEnumValue
#define RegQueryInfoKeyW RegQueryInfoKey
#define RegDeleteKeyW RegDeleteKey
#define RegDeleteValueW RegDeleteValue
