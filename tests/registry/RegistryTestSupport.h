// RegistryTestSupport.h: small helpers shared by the registry tests and the writer child.
#pragma once

#include <api/registry.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bt::registry::test {

// An open key, closed when it goes out of scope.
class Key {
public:
    Key() = default;
    Key(HKEY parent, std::u16string_view path);
    ~Key();
    Key(Key&& other) noexcept;
    Key& operator=(Key&&) = delete;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY get() const { return m_key; }
    LONG status() const { return m_status; }
    DWORD disposition() const { return m_disposition; }
    LONG close();

private:
    HKEY m_key = nullptr;
    LONG m_status = ERROR_INVALID_HANDLE;
    DWORD m_disposition = 0;
};

std::vector<std::uint8_t> bytesOf(std::u16string_view text, bool withTerminator);
std::vector<std::uint8_t> dwordBytes(DWORD value);

LONG setValue(HKEY key, std::u16string_view name, DWORD type, const std::vector<std::uint8_t>& data);
LONG setDword(HKEY key, std::u16string_view name, DWORD value);

struct Fetched {
    LONG status = ERROR_SUCCESS;
    DWORD type = 0;
    std::vector<std::uint8_t> data;
};
// Size query, then a read into a buffer of exactly that size.
Fetched queryValue(HKEY key, std::u16string_view name);

std::vector<std::u16string> valueNames(HKEY key);
std::vector<std::u16string> subKeyNames(HKEY key);

// Every key and value below path, one readable line each, in enumeration order;
// "<missing>" when the key does not exist.
std::string dumpTree(std::u16string_view path);

} // namespace bt::registry::test
