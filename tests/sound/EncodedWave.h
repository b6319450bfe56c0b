// EncodedWave.h: WAV images in any encoding, written at test time by
// libsndfile into memory, so the codec tests need no committed sound files.
#pragma once

#include <sndfile.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace bt::test {

namespace detail {

struct Growing {
    std::vector<std::byte> bytes;
    sf_count_t position = 0;
};

inline Growing& growing(void* user) { return *static_cast<Growing*>(user); }

inline SF_VIRTUAL_IO growingIo()
{
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* user) { return static_cast<sf_count_t>(growing(user).bytes.size()); };
    io.seek = [](sf_count_t offset, int whence, void* user) {
        Growing& g = growing(user);
        const sf_count_t base =
            whence == SEEK_CUR ? g.position : whence == SEEK_END ? static_cast<sf_count_t>(g.bytes.size()) : 0;
        g.position = base + offset;
        return g.position;
    };
    io.read = [](void* out, sf_count_t count, void* user) {
        Growing& g = growing(user);
        const auto size = static_cast<sf_count_t>(g.bytes.size());
        const sf_count_t taken = g.position >= size ? 0 : std::min(count, size - g.position);
        std::memcpy(out, g.bytes.data() + g.position, static_cast<size_t>(taken));
        g.position += taken;
        return taken;
    };
    io.write = [](const void* in, sf_count_t count, void* user) {
        Growing& g = growing(user);
        const auto end = static_cast<size_t>(g.position + count);
        if (g.bytes.size() < end) {
            g.bytes.resize(end);
        }
        std::memcpy(g.bytes.data() + g.position, in, static_cast<size_t>(count));
        g.position += count;
        return count;
    };
    io.tell = [](void* user) { return growing(user).position; };
    return io;
}

}  // namespace detail

// The interleaved 16-bit samples encoded as format (container | encoding);
// empty when libsndfile cannot write that combination.
inline std::vector<std::byte> encodedWave(int format, int channels, int rate, const std::vector<int16_t>& samples)
{
    detail::Growing out;
    SF_VIRTUAL_IO io = detail::growingIo();
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = rate;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &out);
    if (file == nullptr) {
        return {};
    }
    // Float encodings hold full scale as 1.0, as any program writes them.
    sf_command(file, SFC_SET_SCALE_INT_FLOAT_WRITE, nullptr, SF_TRUE);
    const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
    const bool written = sf_writef_short(file, samples.data(), frames) == frames;
    sf_close(file);
    return written ? out.bytes : std::vector<std::byte>{};
}

}  // namespace bt::test
