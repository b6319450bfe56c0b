// ByteReader.cpp: the checked reads behind every resource parser.
#include "platform/resources/ByteReader.h"

#include <algorithm>

namespace bt::res {

// Checks the bytes left before moving the one shared offset, and on a shortfall marks the reader
// failed and returns zero or an empty value. Multi-byte values and strings are built from u16, so
// byte order is settled there.
uint8_t ByteReader::u8()
{
    if (!has(1)) {
        fail();
        return 0;
    }
    return std::to_integer<uint8_t>(m_bytes[m_offset++]);
}

uint16_t ByteReader::u16()
{
    if (!has(2)) {
        fail();
        return 0;
    }
    const auto lo = std::to_integer<uint16_t>(m_bytes[m_offset]);
    const auto hi = std::to_integer<uint16_t>(m_bytes[m_offset + 1]);
    m_offset += 2;
    return static_cast<uint16_t>(lo | (hi << 8));
}

uint32_t ByteReader::u32()
{
    const uint32_t lo = u16();
    // Bytes 78 56 34 12 give lo 0x5678 and hi 0x1234, so 0x12345678.
    const uint32_t hi = u16();
    return m_ok ? (lo | (hi << 16)) : 0;
}

Bytes ByteReader::take(size_t count)
{
    if (!has(count)) {
        fail();
        return {};
    }
    Bytes out = m_bytes.subspan(m_offset, count);
    m_offset += count;
    return out;
}

void ByteReader::align(size_t boundary)
{
    // Padding may be missing after the last record; the next read fails then anyway.
    const size_t misalign = m_offset % boundary;
    // With boundary 4, offset 6 moves to 6 + 4 - 2 = 8. The boundary must not be zero, as the
    // offset is divided by it.
    if (m_ok && misalign != 0) {
        m_offset = std::min(m_bytes.size(), m_offset + boundary - misalign);
    }
}

std::u16string ByteReader::string()
{
    std::u16string out;
    for (;;) {
        const char16_t c = u16();
        if (!m_ok) {
            return {};
        }
        if (c == 0) {
            return out;
        }
        out.push_back(c);
    }
}

NameOrOrdinal ByteReader::nameOrOrdinal()
{
    const size_t start = m_offset;
    const uint16_t first = u16();
    if (!m_ok || first == 0x0000) {
        return {};
    }
    if (first == 0xFFFF) {
        // If the ordinal is cut off this holds ordinal 0, and only ok() tells.
        return {u16()};
    }
    // The word just read is the string's first character, so it is read again.
    m_offset = start;
    return {string()};
}

}  // namespace bt::res
