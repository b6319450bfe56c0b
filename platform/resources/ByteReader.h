// ByteReader.h: bounds-checked little-endian reads over a resource's bytes.
//
// Every parser in this folder reads through one of these. A read past the end
// fails the reader for good (every later read fails too and returns zero), so a
// parser can read a whole record and check ok() once at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace bt::res {

using Bytes = std::span<const std::byte>;

// A resource or class name in a template: absent, an ordinal, or a string.
struct NameOrOrdinal {
    std::variant<std::monostate, uint16_t, std::u16string> value;

    bool isNone() const { return std::holds_alternative<std::monostate>(value); }
    bool isOrdinal() const { return std::holds_alternative<uint16_t>(value); }
    bool isString() const { return std::holds_alternative<std::u16string>(value); }
    uint16_t ordinal() const { return isOrdinal() ? std::get<uint16_t>(value) : 0; }
    std::u16string string() const { return isString() ? std::get<std::u16string>(value) : std::u16string(); }
};

class ByteReader {
public:
    explicit ByteReader(Bytes bytes, size_t offset = 0) : m_bytes(bytes), m_offset(offset)
    {
        if (offset > bytes.size()) {
            fail();
        }
    }

    bool ok() const { return m_ok; }
    size_t offset() const { return m_offset; }
    size_t remaining() const { return m_ok ? m_bytes.size() - m_offset : 0; }
    bool atEnd() const { return remaining() == 0; }

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t i16() { return static_cast<int16_t>(u16()); }

    // The next count bytes as a view into the source; empty on failure.
    Bytes take(size_t count);
    void skip(size_t count) { take(count); }
    // Moves to the next multiple of `boundary` from the start of the source (at most to the end).
    void align(size_t boundary);
    // A NUL-terminated UTF-16 string; the terminator is consumed, not returned.
    std::u16string string();
    // 0x0000: none; 0xFFFF then an ordinal; otherwise a NUL-terminated string.
    NameOrOrdinal nameOrOrdinal();

    void fail() { m_ok = false; }

private:
    bool has(size_t count) const { return m_ok && m_bytes.size() - m_offset >= count; }

    Bytes m_bytes;
    size_t m_offset = 0;
    bool m_ok = true;
};

}  // namespace bt::res
