// RegistryKey.h: one open registry key for as long as the object lives.
//
// Constructing creates or opens the key; destroying closes it. A key that failed to
// open stays usable: its reads give their defaults and its writes do nothing.
#pragma once

#include <afx.h>

class CRegistryKey
{
public:
    // Creates hKeyParent\lpszKeyName (every missing level) or opens it, with all access.
    CRegistryKey(HKEY hKeyParent, LPCTSTR lpszKeyName);
    virtual ~CRegistryKey();

    // Closes the key if it is open; harmless when it is not.
    void Close();

    // Writes a REG_DWORD value; returns the registry's result.
    LONG WriteDword(LPCTSTR lpszValueName, DWORD dwValue);
    // Any value whose data fits in 4 bytes, read little-endian; dwDefault on failure.
    DWORD ReadDword(LPCTSTR lpszValueName, DWORD dwDefault);
    // The value's text up to its first terminator, whatever its type; lpszDefault on failure.
    CString ReadString(LPCTSTR lpszValueName, LPCTSTR lpszDefault);
    // The number of values in the key; dwCount is left untouched on failure.
    LONG CountValues(DWORD& dwCount);

    static LONG WriteDword(HKEY hKey, LPCTSTR lpszValueName, DWORD dwValue);
    static DWORD ReadDword(HKEY hKey, LPCTSTR lpszValueName, DWORD dwDefault);
    static CString ReadString(HKEY hKey, LPCTSTR lpszValueName, LPCTSTR lpszDefault);
    static LONG CountValues(HKEY hKey, DWORD& dwCount);
    // Deletes the subkey with everything below it.
    static LONG DeleteSubKey(HKEY hKeyParent, LPCTSTR lpszSubKey);

    HKEY m_hKey;

private:
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;
};
