// WaveFile.cpp: the RIFF chunk walk and the PCM conversion.
#include "WaveFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace bt::host {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by every KSDATAFORMAT_SUBTYPE_* GUID; PCM's leading word is 1.
constexpr std::array<uint8_t, 14> kSubtypeTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t u16(std::span<const std::byte> b, size_t at)
{
    return static_cast<uint16_t>(std::to_integer<uint16_t>(b[at]) | std::to_integer<uint16_t>(b[at + 1]) << 8);
}

uint32_t u32(std::span<const std::byte> b, size_t at)
{
    return static_cast<uint32_t>(u16(b, at)) | static_cast<uint32_t>(u16(b, at + 2)) << 16;
}

bool tagIs(std::span<const std::byte> b, size_t at, const char* tag)
{
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

std::optional<Format> parseFormat(std::span<const std::byte> chunk)
{
    if (chunk.size() < 16) {
        return std::nullopt;
    }
    uint16_t tag = u16(chunk, 0);
    const Format format{u16(chunk, 2), u32(chunk, 4), u16(chunk, 14)};
    const uint16_t blockAlign = u16(chunk, 12);
    if (tag == kFormatExtensible) {
        // cbSize 22, valid bits, channel mask, then the sub-format GUID at 24.
        if (chunk.size() < 40 || u16(chunk, 16) < 22 ||
            std::memcmp(chunk.data() + 26, kSubtypeTail.data(), kSubtypeTail.size()) != 0) {
            return std::nullopt;
        }
        tag = u16(chunk, 24);
    }
    const bool supported = tag == kFormatPcm && (format.channels == 1 || format.channels == 2) &&
                           (format.bits == 8 || format.bits == 16) && format.rate >= 1000 &&
                           format.rate <= 384000 && blockAlign == format.channels * format.bits / 8;
    return supported ? std::optional(format) : std::nullopt;
}

}  // namespace

std::optional<SoundClip> decodeWave(std::span<const std::byte> bytes)
{
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    std::optional<Format> format;
    std::optional<std::span<const std::byte>> data;
    size_t at = 12;
    while (bytes.size() - at >= 8 && !(format && data)) {
        const uint64_t declared = u32(bytes, at + 4);
        const size_t bodyAt = at + 8;
        const size_t available = bytes.size() - bodyAt;
        const auto body = bytes.subspan(bodyAt, static_cast<size_t>(std::min<uint64_t>(declared, available)));
        if (tagIs(bytes, at, "fmt ") && !format) {
            format = parseFormat(body);
            if (!format) {
                return std::nullopt;
            }
        } else if (tagIs(bytes, at, "data") && !data) {
            data = body;
        }
        // Chunks are padded to even lengths; a size past the end ends the walk.
        const uint64_t next = bodyAt + declared + (declared & 1);
        if (next > bytes.size()) {
            break;
        }
        at = static_cast<size_t>(next);
    }
    if (!format || !data) {
        return std::nullopt;
    }
    const size_t frameBytes = static_cast<size_t>(format->channels) * format->bits / 8;
    const size_t frames = data->size() / frameBytes;
    if (frames == 0) {
        return std::nullopt;
    }
    SoundClip clip;
    clip.sampleRate = static_cast<int>(format->rate);
    clip.channels = format->channels;
    const size_t count = frames * format->channels;
    clip.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        clip.samples[i] = format->bits == 8
                              ? static_cast<int16_t>((std::to_integer<int>((*data)[i]) - 128) * 256)
                              : static_cast<int16_t>(u16(*data, i * 2));
    }
    return clip;
}

std::optional<SoundClip> readWaveFile(const std::filesystem::path& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxWaveFileBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::byte> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return decodeWave(bytes);
}

}  // namespace bt::host
