// RegistryTestSupport.cpp: key RAII, value round trips and tree dumps over the API.
#include "tests/registry/RegistryTestSupport.h"

#include <cstdio>
#include <utility>

namespace bt::registry::test {

// Thin wrappers over the registry calls let tests use string views, byte vectors and lists of
// names instead of raw buffers and sizes. A Key creates or opens its path and gives the handle
// back when it goes out of scope, while dumpTree turns a subtree into text so that two states can
// be compared as strings. Nothing here asserts: failures come back as a status, a shorter list or
// a marker in the text. Views need not end in a null, so names are copied into terminated strings
// before they reach the API.
Key::Key(HKEY parent, std::u16string_view path)
{
    const std::u16string terminated(path);
    m_status = RegCreateKeyEx(parent, terminated.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key,
                              &m_disposition);
    // After a failure the handle is null whatever the call left in it, so close() has nothing to
    // release and the status keeps the error.
    if (m_status != ERROR_SUCCESS) {
        m_key = nullptr;
    }
}

Key::~Key()
{
    close();
}

// The source gives up its handle, so only one of the two objects closes it.
Key::Key(Key&& other) noexcept
    : m_key(std::exchange(other.m_key, nullptr)), m_status(other.m_status), m_disposition(other.m_disposition)
{
}

// The handle is cleared before the call is made, so a second close, or the destructor later, does
// nothing and reports success. It is given up even if RegCloseKey fails.
LONG Key::close()
{
    if (m_key == nullptr) {
        return ERROR_SUCCESS;
    }
    return RegCloseKey(std::exchange(m_key, nullptr));
}

// Each unit is written low byte first on any host: U+00C4 with the terminator gives C4 00 00 00.
std::vector<std::uint8_t> bytesOf(std::u16string_view text, bool withTerminator)
{
    std::vector<std::uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    if (withTerminator) {
        bytes.insert(bytes.end(), {0, 0});
    }
    return bytes;
}

// Each cast keeps the lowest eight bits of the shifted value, so 258 gives 02 01 00 00.
std::vector<std::uint8_t> dwordBytes(DWORD value)
{
    return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

LONG setValue(HKEY key, std::u16string_view name, DWORD type, const std::vector<std::uint8_t>& data)
{
    const std::u16string terminated(name);
    return RegSetValueEx(key, terminated.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
}

LONG setDword(HKEY key, std::u16string_view name, DWORD value)
{
    return setValue(key, name, REG_DWORD, dwordBytes(value));
}

// Asks twice: without a buffer to learn the size, then with one of that size. If the first call
// fails, the data stays empty.
Fetched queryValue(HKEY key, std::u16string_view name)
{
    const std::u16string terminated(name);
    Fetched fetched;
    DWORD size = 0;
    fetched.status = RegQueryValueEx(key, terminated.c_str(), nullptr, &fetched.type, nullptr, &size);
    if (fetched.status != ERROR_SUCCESS) {
        return fetched;
    }
    fetched.data.resize(size);
    fetched.status = RegQueryValueEx(key, terminated.c_str(), nullptr, &fetched.type, fetched.data.data(), &size);
    // The value may have changed between the calls, so the size reported by the second one counts.
    fetched.data.resize(size);
    return fetched;
}

std::vector<std::u16string> valueNames(HKEY key)
{
    std::vector<std::u16string> names;
    std::u16string buffer(16384, u'\0');
    for (DWORD index = 0;; ++index) {
        // The length is the capacity going in and the name's length without its terminator coming
        // out. Without this reset, Black would leave room for only 5 units in the next round.
        DWORD length = static_cast<DWORD>(buffer.size());
        // Any failure ends the list, not just running out of values, so an error shows up as
        // missing names.
        if (RegEnumValue(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            return names;
        }
        names.emplace_back(buffer.data(), length);
    }
}

std::vector<std::u16string> subKeyNames(HKEY key)
{
    std::vector<std::u16string> names;
    std::u16string buffer(256, u'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(buffer.size());
        if (RegEnumKeyEx(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            return names;
        }
        names.emplace_back(buffer.data(), length);
    }
}

namespace {

std::string printable(std::u16string_view text)
{
    std::string out;
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F) {
            out.push_back(static_cast<char>(unit));
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(unit));
            out += escaped;
        }
    }
    return out;
}

// Writes the key's values first, then each subkey followed by its own content, in enumeration
// order, so a changed order changes the dump. The caller writes the line for the key itself, which
// is why the top key has none.
void dumpKey(HKEY key, const std::string& path, std::string& out)
{
    std::u16string name(16384, u'\0');
    std::vector<std::uint8_t> data(4096);
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(name.size());
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(data.size());
        if (RegEnumValue(key, index, name.data(), &length, nullptr, &type, data.data(), &size) != ERROR_SUCCESS) {
            break;
        }
        // The data stays as raw bytes in hex after the type number: a DWORD of 1 reads 4:01000000.
        out += path + " : " + printable({name.data(), length}) + " = " + std::to_string(type) + ":";
        for (DWORD i = 0; i < size; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x", data[i]);
            out += hex;
        }
        out += "\n";
    }
    for (const std::u16string& child : subKeyNames(key)) {
        HKEY sub = nullptr;
        if (RegOpenKeyEx(key, child.c_str(), 0, KEY_ALL_ACCESS, &sub) != ERROR_SUCCESS) {
            out += path + "\\" + printable(child) + " <unreadable>\n";
            continue;
        }
        out += path + "\\" + printable(child) + "\n";
        dumpKey(sub, path + "\\" + printable(child), out);
        RegCloseKey(sub);
    }
}

} // namespace

std::string dumpTree(std::u16string_view path)
{
    const std::u16string terminated(path);
    HKEY key = nullptr;
    // Opens without creating, unlike Key, so dumping a path cannot add it to the store. An
    // existing key with no values or subkeys gives an empty string, distinct from the text for a
    // missing one.
    const LONG status = RegOpenKeyEx(HKEY_CURRENT_USER, terminated.c_str(), 0, KEY_ALL_ACCESS, &key);
    if (status != ERROR_SUCCESS) {
        return status == ERROR_FILE_NOT_FOUND ? "<missing>" : "<error " + std::to_string(status) + ">";
    }
    std::string out;
    dumpKey(key, printable(path), out);
    RegCloseKey(key);
    return out;
}

} // namespace bt::registry::test
