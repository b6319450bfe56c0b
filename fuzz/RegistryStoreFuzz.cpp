// RegistryStoreFuzz.cpp: an arbitrary file where the registry keeps its store.
//
// Whatever the file holds, the registry must open it or set it aside untouched,
// walk it without crashing or hanging, take writes, and commit them so that a
// later session sees them. The walk is bounded: a store can hold a key tree no
// program could have made (cycles through the parent column, huge fan-out).
#include "fuzz/FuzzTargets.h"

#include "platform/registry/Registry.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bt::fuzz {

namespace {

constexpr const char* kTarget = "registry_store";
constexpr int kMaxDepth = 6;
constexpr DWORD kMaxEnum = 48;
constexpr int kMaxKeys = 96;
constexpr DWORD kProbeMarker = 0x5EEDu;
const WCHAR kProbePath[] = u"Software\\FuzzProbe";

namespace fs = std::filesystem;

fs::path dataFolder()
{
    const char* home = std::getenv("BREWTICK_DATA_HOME");
    if (home == nullptr || *home == '\0') {
        violated(kTarget, "BREWTICK_DATA_HOME must name a scratch folder");
    }
    return home;
}

void emptyFolder(const fs::path& folder)
{
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        fs::remove_all(entry.path(), ignored);
    }
}

std::vector<char> readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Walker {
public:
    void walk(HKEY key, int depth)
    {
        if (depth > kMaxDepth || ++m_keys > kMaxKeys) {
            return;
        }
        DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
        RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName, &maxData,
                        nullptr, nullptr);
        walkValues(key);
        for (DWORD index = 0; index < kMaxEnum; ++index) {
            WCHAR name[256];
            DWORD length = 256;
            const LONG rc = RegEnumKeyEx(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (rc != ERROR_SUCCESS) {
                break;
            }
            if (length >= 256 || name[length] != 0) {
                violated(kTarget, "RegEnumKeyEx: name not terminated within the buffer");
            }
            HKEY child = nullptr;
            if (RegOpenKeyEx(key, name, 0, KEY_ALL_ACCESS, &child) == ERROR_SUCCESS) {
                walk(child, depth + 1);
                RegCloseKey(child);
            }
        }
    }

private:
    void walkValues(HKEY key)
    {
        for (DWORD index = 0; index < kMaxEnum; ++index) {
            WCHAR name[64];
            DWORD length = 64;
            DWORD type = 0;
            BYTE data[512];
            DWORD size = sizeof(data);
            const LONG rc = RegEnumValue(key, index, name, &length, nullptr, &type, data, &size);
            if (rc == ERROR_NO_MORE_ITEMS) {
                break;
            }
            if (rc == ERROR_SUCCESS) {
                if (length >= 64 || name[length] != 0 || size > sizeof(data)) {
                    violated(kTarget, "RegEnumValue: success reported past the buffers");
                }
                queryByName(key, name, type, size);
                if (index == 0) {
                    // A write over whatever the file holds, committed with the walk.
                    RegSetValueEx(key, name, 0, type, data, size);
                }
            }
        }
    }

    // The sizing call, then a read into a buffer one byte short of the size.
    void queryByName(HKEY key, const WCHAR* name, DWORD type, DWORD size)
    {
        DWORD queriedType = 0;
        DWORD needed = 0;
        if (RegQueryValueEx(key, name, nullptr, &queriedType, nullptr, &needed) != ERROR_SUCCESS) {
            return;
        }
        if (queriedType == type && needed != size) {
            // A name that folds onto another value's can legitimately answer that one.
            return;
        }
        if (needed == 0) {
            return;
        }
        // Never empty: a null buffer would be a size query.
        std::vector<BYTE> buffer(needed);
        DWORD small = needed - 1;
        const LONG rc = RegQueryValueEx(key, name, nullptr, nullptr, buffer.data(), &small);
        if (rc == ERROR_SUCCESS && small > needed - 1) {
            violated(kTarget, "RegQueryValueEx: success with more bytes than the buffer holds");
        }
    }

    int m_keys = 0;
};

// Writes the probe; true when every step said it succeeded, so it must persist.
bool writeProbe()
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, kProbePath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr)
        != ERROR_SUCCESS) {
        return false;
    }
    const DWORD marker = kProbeMarker;
    bool written = RegSetValueEx(key, u"Marker", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&marker),
                                 sizeof(marker)) == ERROR_SUCCESS;
    HKEY scratch = nullptr;
    if (RegCreateKeyEx(key, u"Scratch", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &scratch, nullptr) == ERROR_SUCCESS) {
        RegCloseKey(scratch);
        RegDeleteKey(key, u"Scratch");
    }
    // The last close commits.
    written = RegCloseKey(key) == ERROR_SUCCESS && written;
    return written;
}

void checkProbePersisted()
{
    HKEY key = nullptr;
    if (const LONG rc = RegOpenKeyEx(HKEY_CURRENT_USER, kProbePath, 0, KEY_READ, &key); rc != ERROR_SUCCESS) {
        const std::string property = "a committed key is missing after reopening the store (error " + std::to_string(rc) + ")";
        violated(kTarget, property.c_str());
    }
    DWORD marker = 0;
    DWORD size = sizeof(marker);
    DWORD type = 0;
    const LONG rc = RegQueryValueEx(key, u"Marker", nullptr, &type, reinterpret_cast<BYTE*>(&marker), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_DWORD || marker != kProbeMarker) {
        const std::string property =
            "a committed value is missing or changed after reopening the store (error " + std::to_string(rc) + ")";
        violated(kTarget, property.c_str());
    }
}

// A file set aside keeps its bytes; at most one is made per session.
void checkSetAside(const fs::path& folder, const std::uint8_t* data, std::size_t size)
{
    int asides = 0;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("registry.db.corrupt-", 0) != 0 || name.find("-wal") != std::string::npos
            || name.find("-shm") != std::string::npos || name.find("-journal") != std::string::npos) {
            continue;
        }
        ++asides;
        const std::vector<char> kept = readAll(entry.path());
        if (kept.size() != size || !std::equal(kept.begin(), kept.end(), reinterpret_cast<const char*>(data))) {
            violated(kTarget, "the store file set aside does not keep the bytes it had");
        }
    }
    if (asides > 1) {
        violated(kTarget, "one bad store was set aside more than once");
    }
}

}  // namespace

int registryStore(const std::uint8_t* data, std::size_t size)
{
    auto& registry = registry::Registry::instance();
    const fs::path folder = dataFolder();
    registry.closeStore();
    emptyFolder(folder);
    {
        std::ofstream out(folder / "registry.db", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    Walker().walk(HKEY_CURRENT_USER, 0);
    const bool committed = writeProbe();
    checkSetAside(folder, data, size);

    registry.closeStore();
    if (committed) {
        checkProbePersisted();
    }
    registry.closeStore();
    return 0;
}

}  // namespace bt::fuzz
