// WaveBuilder.h: RIFF/WAVE images put together byte by byte, with every field
// open to a test that wants it wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bt::test {

struct WaveSpec {
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: channels * bits / 8
    std::vector<uint8_t> formatExtra;  // after the 16 basic bytes (cbSize and on)
};

inline void put16(std::vector<std::byte>& out, uint32_t v)
{
    out.push_back(static_cast<std::byte>(v & 0xFF));
    out.push_back(static_cast<std::byte>((v >> 8) & 0xFF));
}

inline void put32(std::vector<std::byte>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

inline void putChunk(std::vector<std::byte>& out, const std::string& tag, const std::vector<std::byte>& body,
                     int64_t declaredSize = -1)
{
    for (const char c : tag) {
        out.push_back(static_cast<std::byte>(c));
    }
    put32(out, static_cast<uint32_t>(declaredSize >= 0 ? declaredSize : static_cast<int64_t>(body.size())));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) {
        out.push_back(std::byte{0});
    }
}

inline std::vector<std::byte> formatBody(const WaveSpec& spec)
{
    std::vector<std::byte> fmt;
    const uint32_t align = spec.blockAlign >= 0 ? static_cast<uint32_t>(spec.blockAlign) : spec.channels * spec.bits / 8u;
    put16(fmt, spec.formatTag);
    put16(fmt, spec.channels);
    put32(fmt, spec.rate);
    put32(fmt, spec.rate * align);
    put16(fmt, align);
    put16(fmt, spec.bits);
    for (const uint8_t b : spec.formatExtra) {
        fmt.push_back(static_cast<std::byte>(b));
    }
    return fmt;
}

// 16-bit samples as little-endian bytes.
inline std::vector<std::byte> pcm16(const std::vector<int16_t>& samples)
{
    std::vector<std::byte> out;
    for (const int16_t s : samples) {
        put16(out, static_cast<uint16_t>(s));
    }
    return out;
}

// "RIFF" size "WAVE" followed by the chunks already laid out in body.
inline std::vector<std::byte> riffWave(const std::vector<std::byte>& chunks)
{
    std::vector<std::byte> out;
    for (const char c : std::string("RIFF")) {
        out.push_back(static_cast<std::byte>(c));
    }
    put32(out, static_cast<uint32_t>(chunks.size() + 4));
    for (const char c : std::string("WAVE")) {
        out.push_back(static_cast<std::byte>(c));
    }
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// A plain file: "fmt " then "data".
inline std::vector<std::byte> simpleWave(const WaveSpec& spec, const std::vector<std::byte>& data)
{
    std::vector<std::byte> chunks;
    putChunk(chunks, "fmt ", formatBody(spec));
    putChunk(chunks, "data", data);
    return riffWave(chunks);
}

}  // namespace bt::test
