// RegistryKey.cpp: the program's only way into the registry.
#include "app/RegistryKey.h"

// Wraps one registry handle for the object's lifetime. The constructor fills m_hKey, the member
// calls pass it to static overloads of the same name, and those make the API calls, so code that
// holds a bare HKEY can use them too. After a failed open m_hKey stays NULL, and the API calls on
// it return an error, which the reads turn into their defaults and the other calls pass back.
CRegistryKey::CRegistryKey(HKEY hKeyParent, LPCTSTR lpszKeyName)
    : m_hKey(NULL)
{
    HKEY hKey = NULL;
    DWORD dwDisposition = 0;
    if (RegCreateKeyEx(hKeyParent, lpszKeyName, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL,
                       &hKey, &dwDisposition) == ERROR_SUCCESS) {
        m_hKey = hKey;
    }
}

CRegistryKey::~CRegistryKey()
{
    Close();
}

void CRegistryKey::Close()
{
    if (m_hKey != NULL) {
        RegCloseKey(m_hKey);
        // Clearing the handle keeps the destructor from closing it again after an explicit Close.
        m_hKey = NULL;
    }
}

LONG CRegistryKey::WriteDword(LPCTSTR lpszValueName, DWORD dwValue)
{
    return WriteDword(m_hKey, lpszValueName, dwValue);
}

DWORD CRegistryKey::ReadDword(LPCTSTR lpszValueName, DWORD dwDefault)
{
    return ReadDword(m_hKey, lpszValueName, dwDefault);
}

CString CRegistryKey::ReadString(LPCTSTR lpszValueName, LPCTSTR lpszDefault)
{
    return ReadString(m_hKey, lpszValueName, lpszDefault);
}

LONG CRegistryKey::CountValues(DWORD& dwCount)
{
    return CountValues(m_hKey, dwCount);
}

LONG CRegistryKey::WriteDword(HKEY hKey, LPCTSTR lpszValueName, DWORD dwValue)
{
    // Low byte first whatever the machine's own order: 300 (0x012C) is stored as 2C 01 00 00.
    BYTE data[4];
    data[0] = LOBYTE(LOWORD(dwValue));
    data[1] = HIBYTE(LOWORD(dwValue));
    data[2] = LOBYTE(HIWORD(dwValue));
    data[3] = HIBYTE(HIWORD(dwValue));
    return RegSetValueEx(hKey, lpszValueName, 0, REG_DWORD, data, sizeof(data));
}

DWORD CRegistryKey::ReadDword(HKEY hKey, LPCTSTR lpszValueName, DWORD dwDefault)
{
    // Shorter data (a one-character string, a 1-3 byte binary) fills only the low bytes.
    BYTE data[4] = {0, 0, 0, 0};
    DWORD dwType = 0;
    DWORD cbData = sizeof(data);
    // Data longer than 4 bytes fails here with ERROR_MORE_DATA, so it gives the default as well.
    if (RegQueryValueEx(hKey, lpszValueName, NULL, &dwType, data, &cbData) != ERROR_SUCCESS) {
        return dwDefault;
    }
    return MAKELONG(MAKEWORD(data[0], data[1]), MAKEWORD(data[2], data[3]));
}

CString CRegistryKey::ReadString(HKEY hKey, LPCTSTR lpszValueName, LPCTSTR lpszDefault)
{
    DWORD dwType = 0;
    DWORD cbData = 0;
    // With no buffer the query only reports the size, in bytes.
    if (RegQueryValueEx(hKey, lpszValueName, NULL, &dwType, NULL, &cbData) != ERROR_SUCCESS) {
        return CString(lpszDefault);
    }
    CString strValue;
    const int nChars = static_cast<int>(cbData / sizeof(WCHAR));
    // One character more than the data: room for an odd trailing byte and a terminator.
    LPTSTR pszBuffer = strValue.GetBuffer(nChars + 1);
    // cbData still holds the first query's size and limits this one, so a value that grew in
    // between fails instead of overrunning the buffer.
    if (RegQueryValueEx(hKey, lpszValueName, NULL, &dwType, reinterpret_cast<LPBYTE>(pszBuffer), &cbData) !=
        ERROR_SUCCESS) {
        // The length is given as 0 because the buffer may hold no terminator to measure by.
        strValue.ReleaseBuffer(0);
        return CString(lpszDefault);
    }
    // An odd trailing byte is not a character.
    pszBuffer[nChars] = 0;
    strValue.ReleaseBuffer();
    return strValue;
}

LONG CRegistryKey::CountValues(HKEY hKey, DWORD& dwCount)
{
    DWORD dwValues = 0;
    const LONG lResult = RegQueryInfoKey(hKey, NULL, NULL, NULL, NULL, NULL, NULL, &dwValues, NULL, NULL, NULL, NULL);
    if (lResult == ERROR_SUCCESS) {
        dwCount = dwValues;
    }
    return lResult;
}

LONG CRegistryKey::DeleteSubKey(HKEY hKeyParent, LPCTSTR lpszSubKey)
{
    return RegDeleteKey(hKeyParent, lpszSubKey);
}
