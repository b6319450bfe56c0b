// StoreFixture.h: raw registry access for seeding and inspecting the preset store,
// independent of the code under test.
#pragma once

#include <afx.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace storetest {

// Seeds and inspects keys under HKEY_CURRENT_USER with plain registry calls, so tests can compare
// the program's view with what is really stored. The typed setters all go through setValue, which
// creates the key when it is missing, and valuesOf returns type and raw bytes without interpreting
// them. Each helper opens and closes its own handle, so none stays open between calls.
inline const WCHAR kStorePath[] = u"Software\\Halverin\\Corvanta";
inline const WCHAR kPresetsPath[] = u"Software\\Halverin\\Corvanta\\Presets";

inline bool keyExists(LPCWSTR path)
{
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(hKey);
    return true;
}

inline void setValue(LPCWSTR path, const std::u16string& name, DWORD type, const void* data, DWORD size)
{
    HKEY hKey = NULL;
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &hKey, NULL));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueEx(hKey, name.c_str(), 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(hKey);
}

inline void setDword(LPCWSTR path, const std::u16string& name, DWORD value)
{
    setValue(path, name, REG_DWORD, &value, sizeof(value));
}

inline void setString(LPCWSTR path, const std::u16string& name, const std::u16string& text)
{
    // The size is in bytes and includes the terminator: "7" is stored as 4 bytes, "77" as 6.
    setValue(path, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

inline void deleteKey(LPCWSTR parentPath, LPCWSTR name)
{
    HKEY hKey = NULL;
    // A missing parent is not an error, so tests can call this before anything was stored.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, parentPath, 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
        RegDeleteKey(hKey, name);
        RegCloseKey(hKey);
    }
}

struct StoredValue {
    DWORD type = 0;
    std::vector<BYTE> data;
};

// Every value of the key in enumeration order, or nothing when the key is missing.
inline std::vector<std::pair<std::u16string, StoredValue>> valuesOf(LPCWSTR path)
{
    std::vector<std::pair<std::u16string, StoredValue>> values;
    HKEY hKey = NULL;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &hKey) != ERROR_SUCCESS) {
        return values;
    }
    for (DWORD i = 0;; i++) {
        WCHAR name[2048];
        // RegEnumValue takes the buffer's capacity here and returns the name's length without the
        // terminator, so both sizes must be set again on every pass.
        DWORD cchName = 2048;
        // Values listed through this helper have to fit into 64 bytes.
        BYTE data[64];
        DWORD cbData = sizeof(data);
        StoredValue value;
        if (RegEnumValue(hKey, i, name, &cchName, NULL, &value.type, data, &cbData) != ERROR_SUCCESS) {
            break;
        }
        value.data.assign(data, data + cbData);
        values.emplace_back(std::u16string(name, cchName), value);
    }
    RegCloseKey(hKey);
    return values;
}

inline std::vector<BYTE> dwordBytes(DWORD value)
{
    // Lowest byte first, as the registry holds a REG_DWORD: 4 gives 04 00 00 00.
    return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

} // namespace storetest
