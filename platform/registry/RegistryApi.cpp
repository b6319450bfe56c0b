// RegistryApi.cpp: the Reg* functions: argument rules, buffer sizes, error codes.
//
// Each function checks its arguments, then does its work in one Registry call.
// The buffer rules are the handheld's: a null data buffer with a size pointer
// asks for the size; a buffer too small gives ERROR_MORE_DATA and the size
// needed; name buffers count characters including the terminator.
#include "platform/registry/KeyPath.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <string_view>

using bt::registry::errorCode;
using bt::registry::KeyId;
using bt::registry::Registry;
using bt::registry::StoreError;

namespace {

// Null and empty both name a key's default value.
std::optional<std::u16string_view> valueName(LPCWSTR name)
{
    // A null pointer must not reach the string_view constructor, which would read through it to
    // find the terminator.
    const std::u16string_view view = name != nullptr ? std::u16string_view(name) : std::u16string_view();
    // nullopt means the name is too long, so each caller has to test the result before
    // dereferencing it. An empty view is a valid answer and selects the default value.
    if (view.size() > bt::registry::kMaxValueNameLength) {
        return std::nullopt;
    }
    return view;
}

// Size query, copy, or ERROR_MORE_DATA, for a value's data.
LONG deliverData(const std::vector<std::uint8_t>& data, LPBYTE buffer, LPDWORD size)
{
    // Without a size pointer there is nowhere to report a size and no known capacity, so nothing
    // is copied.
    if (size == nullptr) {
        return ERROR_SUCCESS;
    }
    const auto needed = static_cast<DWORD>(data.size());
    if (buffer != nullptr) {
        // For 4 bytes of data and *size of 2, *size becomes 4 and the buffer stays untouched, so
        // the caller can grow it and ask again. With a null buffer the test is skipped and the 4
        // comes back with ERROR_SUCCESS.
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        std::copy(data.begin(), data.end(), buffer);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

// Copies a name with its terminator when it fits in *length characters.
LONG deliverName(std::u16string_view name, LPWSTR buffer, LPDWORD length)
{
    // "Run" has 3 characters and needs *length to be at least 4. On success *length becomes 3,
    // without the terminator, so a caller that enumerates in a loop must set the capacity again
    // before each call.
    if (name.size() + 1 > *length) {
        return ERROR_MORE_DATA;
    }
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = u'\0';
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Keys have no class here: an empty one is reported wherever one is asked for.
void deliverEmptyClass(LPWSTR buffer, LPDWORD length)
{
    if (length == nullptr) {
        return;
    }
    if (buffer != nullptr && *length > 0) {
        buffer[0] = u'\0';
    }
    *length = 0;
}

void clearTime(PFILETIME time)
{
    // Write times are not tracked; the program never reads them.
    if (time != nullptr) {
        *time = FILETIME{0, 0};
    }
}

enum class Missing { Create, Fail };

// Shared body of RegCreateKeyEx and RegOpenKeyEx. It resolves the parent handle to a key id, goes
// down one path component at a time and registers a new handle for the key it ends on. *result is
// cleared before the path is examined, so after a later error the caller holds null, not an old
// handle.
LONG openPath(HKEY parent, LPCWSTR subKey, Missing missing, PHKEY result, LPDWORD disposition)
{
    if (result == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *result = nullptr;
    const auto names = bt::registry::splitKeyPath(subKey);
    if (!names) {
        return ERROR_INVALID_PARAMETER;
    }
    return Registry::instance().call([&](Registry& registry) -> LONG {
        KeyId key = 0;
        if (const LONG rc = registry.resolve(parent, key); rc != ERROR_SUCCESS) {
            return rc;
        }
        bool created = false;
        // With subkey "A\B" where only A exists, A is found, B gives NotFound and is created, and
        // the disposition reports a new key. An empty path skips the loop, so the parent's own id
        // gets another handle and counts as opened.
        for (const std::u16string_view name : *names) {
            auto child = registry.store().findChild(key, name);
            // Only NotFound leads to creation. Other store errors fall through to the check below,
            // so a failed lookup is not taken for a missing key.
            if (!child && child.error() == StoreError::NotFound && missing == Missing::Create) {
                // A deep path can insert several keys in one call, which is why creation runs as
                // WriteSteps, while the calls with a single changing statement use Write.
                child = registry.store().createChild(key, name);
                created = true;
            }
            if (!child) {
                return errorCode(child.error());
            }
            key = *child;
        }
        *result = registry.addHandle(key);
        if (disposition != nullptr) {
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        }
        return ERROR_SUCCESS;
    }, missing == Missing::Create ? Registry::Kind::WriteSteps : Registry::Kind::Read);
}

} // namespace

// A null or empty subkey opens the key itself, as RegOpenKeyEx does.
LONG RegCreateKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                    PHKEY phkResult, LPDWORD lpdwDisposition)
{
    return openPath(hKey, lpSubKey, Missing::Create, phkResult, lpdwDisposition);
}

LONG RegOpenKeyEx(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    return openPath(hKey, lpSubKey, Missing::Fail, phkResult, nullptr);
}

LONG RegCloseKey(HKEY hKey)
{
    // The predefined root is a constant, not a handle that openPath gave out, so closing it
    // succeeds and leaves it usable.
    if (hKey == HKEY_CURRENT_USER) {
        return ERROR_SUCCESS;
    }
    return Registry::instance().call([&](Registry& registry) -> LONG {
        KeyId key = 0;
        const LONG rc = registry.resolve(hKey, key);
        // Of the codes resolve can give, only this one stops the close. With the others
        // removeHandle decides, and its answer tells a known handle from an unknown one.
        if (rc == ERROR_ACCESS_DENIED) {
            return rc;
        }
        // A handle to a deleted key still closes.
        return registry.removeHandle(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }, Registry::Kind::Read);
}

LONG RegSetValueEx(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    const auto name = valueName(lpValueName);
    // A null pointer with a count of 0 is accepted and stores an empty value; with a count above 0
    // there would be no bytes to read.
    if (!name || (lpData == nullptr && cbData > 0)) {
        return ERROR_INVALID_PARAMETER;
    }
    return Registry::instance().call([&](Registry& registry) -> LONG {
        KeyId key = 0;
        if (const LONG rc = registry.resolve(hKey, key); rc != ERROR_SUCCESS) {
            return rc;
        }
        const std::span<const std::uint8_t> data(lpData, lpData != nullptr ? cbData : 0);
        const auto written = registry.store().setValue(key, *name, dwType, data);
        return written ? ERROR_SUCCESS : errorCode(written.error());
    }, Registry::Kind::Write);
}

LONG RegQueryValueEx(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    const auto name = valueName(lpValueName);
    // A buffer without a size is refused since its capacity is unknown. Null for both turns the
    // call into a test for the value, with its type on request.
    if (!name || (lpData != nullptr && lpcbData == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    return Registry::instance().call([&](Registry& registry) -> LONG {
        KeyId key = 0;
        if (const LONG rc = registry.resolve(hKey, key); rc != ERROR_SUCCESS) {
            return rc;
        }
        const auto found = registry.store().value(key, *name);
        if (!found) {
            return errorCode(found.error());
        }
        const bt::registry::StoredValue& value = **found;
        // The type is written before the buffer is checked, so a size query or ERROR_MORE_DATA
        // still reports it.
        if (lpType != nullptr) {
            *lpType = value.type;
        }
        return deliverData(value.data, lpData, lpcbData);
    }, Registry::Kind::Read);
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD, LPDWORD lpType,
                  LPBYTE lpData, LPDWORD lpcbData)
{
    if (lpValueName == nullptr || lpcchValueName == nullptr || (lpData != nullptr && lpcbData == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    return Registry::instance().call([&](Registry& registry) -> LONG {
        KeyId key = 0;
        if (const LONG rc = registry.resolve(hKey, key); rc != ERROR_SUCCESS) {
            return rc;
        }
        const auto found = registry.store().valueAt(key, dwIndex);
        if (!found) {
            // The handle's key was resolved above, so NotFound here means the index lies past the
            // last value, which is how an enumeration loop learns to stop.
            return found.error() == StoreError::NotFound ? ERROR_NO_MORE_ITEMS : errorCode(found.error());
        }
        const bt::registry::StoredValue& value = **found;
        // The name goes first: if it does not fit, type and data stay untouched. If only the data
        // is too large, the name and its length have already been written when ERROR_MORE_DATA
        // comes back.
        if (const LONG rc = deliverName(value.name, lpValueName, lpcchValueName); rc != ERROR_SUCCESS) {
            return rc;
        }
        if (lpType != nullptr) {
            *lpType = value.type;
        }
        return deliverData(value.data, lpData, lpcbData);
    }, Registry::Kind::Read);
}

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR lpClass,
                  LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    if (lpName == nullptr || lpcchName == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    return Registry::instance().call([&](Registry& registry) -> LONG {
        KeyId key = 0;
        if (const LONG rc = registry.resolve(hKey, key); rc != ERROR_SUCCESS) {
            return rc;
        }
        // Indexes follow the order of creation, and deleting a subkey shifts the later ones down
        // by one. A loop that deletes what it enumerates has to ask for the same index again.
        const auto name = registry.store().subKeyAt(key, dwIndex);
        if (!name) {
            return name.error() == StoreError::NotFound ? ERROR_NO_MORE_ITEMS : errorCode(name.error());
        }
        if (const LONG rc = deliverName(*name, lpName, lpcchName); rc != ERROR_SUCCESS) {
            return rc;
        }
        deliverEmptyClass(lpClass, lpcchClass);
        clearTime(lpftLastWriteTime);
        return ERROR_SUCCESS;
    }, Registry::Kind::Read);
}

LONG RegQueryInfoKey(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD, LPDWORD lpcSubKeys,
                     LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     PFILETIME lpftLastWriteTime)
{
    return Registry::instance().call([&](Registry& registry) -> LONG {
        KeyId key = 0;
        if (const LONG rc = registry.resolve(hKey, key); rc != ERROR_SUCCESS) {
            return rc;
        }
        const auto info = registry.store().info(key);
        if (!info) {
            return errorCode(info.error());
        }
        const auto put = [](LPDWORD out, DWORD value) {
            if (out != nullptr) {
                *out = value;
            }
        };
        deliverEmptyClass(lpClass, lpcchClass);
        put(lpcSubKeys, info->subKeys);
        // The name lengths leave out the terminator: for a longest subkey name of 5 characters,
        // RegEnumKeyEx needs a buffer of 6.
        put(lpcbMaxSubKeyLen, info->maxSubKeyLength);
        put(lpcbMaxClassLen, 0);
        put(lpcValues, info->values);
        put(lpcbMaxValueNameLen, info->maxValueNameLength);
        put(lpcbMaxValueLen, info->maxValueSize);
        put(lpcbSecurityDescriptor, 0);
        clearTime(lpftLastWriteTime);
        return ERROR_SUCCESS;
    }, Registry::Kind::Read);
}

LONG RegDeleteKey(HKEY hKey, LPCWSTR lpSubKey)
{
    const auto names = bt::registry::splitKeyPath(lpSubKey);
    // The key itself cannot be deleted through its own handle.
    if (!names || names->empty()) {
        return ERROR_INVALID_PARAMETER;
    }
    return Registry::instance().call([&](Registry& registry) -> LONG {
        KeyId key = 0;
        if (const LONG rc = registry.resolve(hKey, key); rc != ERROR_SUCCESS) {
            return rc;
        }
        // The walk only reads, so a missing component ends the call before anything has changed.
        // For "A\B" the loop ends on B, the key to delete, and not on A.
        for (const std::u16string_view name : *names) {
            const auto child = registry.store().findChild(key, name);
            if (!child) {
                return errorCode(child.error());
            }
            key = *child;
        }
        const auto deleted = registry.store().deleteKey(key);
        return deleted ? ERROR_SUCCESS : errorCode(deleted.error());
    }, Registry::Kind::Write);
}

LONG RegDeleteValue(HKEY hKey, LPCWSTR lpValueName)
{
    const auto name = valueName(lpValueName);
    if (!name) {
        return ERROR_INVALID_PARAMETER;
    }
    return Registry::instance().call([&](Registry& registry) -> LONG {
        KeyId key = 0;
        if (const LONG rc = registry.resolve(hKey, key); rc != ERROR_SUCCESS) {
            return rc;
        }
        const auto deleted = registry.store().deleteValue(key, *name);
        return deleted ? ERROR_SUCCESS : errorCode(deleted.error());
    }, Registry::Kind::Write);
}
