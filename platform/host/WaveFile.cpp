// WaveFile.cpp: the image to libsndfile through a bounded in-memory file, the
// encodings the device plays, and the reading of a file under the size limit.
#include "platform/host/WaveFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>

namespace bt::host {

namespace {

// libsndfile reads the image through these callbacks only, so no read can go
// past the image's end whatever its headers declare.
struct MemoryFile {
    std::span<const std::byte> bytes;
    sf_count_t position = 0;
};

MemoryFile& fileOf(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t memoryLength(void* user) { return static_cast<sf_count_t>(fileOf(user).bytes.size()); }

sf_count_t memorySeek(sf_count_t offset, int whence, void* user)
{
    MemoryFile& file = fileOf(user);
    const auto size = static_cast<sf_count_t>(file.bytes.size());
    const sf_count_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? size : 0;
    // A seek before the start is refused; one past the end lands there.
    if (offset < -base) {
        return -1;
    }
    file.position = offset > size - base ? size : base + offset;
    return file.position;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* user)
{
    MemoryFile& file = fileOf(user);
    const auto left = static_cast<sf_count_t>(file.bytes.size()) - file.position;
    const sf_count_t taken = std::clamp<sf_count_t>(count, 0, left);
    std::memcpy(out, file.bytes.data() + file.position, static_cast<size_t>(taken));
    file.position += taken;
    return taken;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memoryTell(void* user) { return fileOf(user).position; }

constexpr std::array kPlayableEncodings = {
    SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,  SF_FORMAT_PCM_32,   SF_FORMAT_FLOAT,
    SF_FORMAT_ULAW,   SF_FORMAT_ALAW,   SF_FORMAT_IMA_ADPCM, SF_FORMAT_MS_ADPCM,
};

bool playable(const SF_INFO& info)
{
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    return (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX) &&
           std::ranges::find(kPlayableEncodings, encoding) != kPlayableEncodings.end() &&
           (info.channels == 1 || info.channels == 2) && info.samplerate >= 1000 && info.samplerate <= 384000;
}

// Integer encodings come as n / 32768, so this gives their 16-bit value back
// exactly; float ones beyond full scale clip instead of wrapping around.
int16_t toSample16(float value)
{
    if (std::isnan(value)) {
        return 0;
    }
    const float scaled = std::nearbyint(value * 32768.0f);
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

struct OpenFile {
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int fd;
};

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

std::optional<SoundClip> decodeWave(std::span<const std::byte> bytes)
{
    // Only RIFF/WAVE images: libsndfile would also take other containers the device cannot play.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open_virtual(&io, SFM_READ, &info, &memory));
    if (!file || !playable(info)) {
        return std::nullopt;
    }
    sf_command(file.get(), SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
    SoundClip clip;
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    const auto channels = static_cast<size_t>(info.channels);
    const size_t maxFrames = kMaxClipSamples / channels;
    // Read in steps rather than trusting the frame count the header declares.
    constexpr size_t kStepFrames = 4096;
    std::vector<float> step(kStepFrames * channels);
    size_t frames = 0;
    while (frames < maxFrames) {
        const sf_count_t want = static_cast<sf_count_t>(std::min(kStepFrames, maxFrames - frames));
        const sf_count_t got = sf_readf_float(file.get(), step.data(), want);
        if (got <= 0) {
            break;
        }
        const size_t count = static_cast<size_t>(got) * channels;
        std::ranges::transform(std::span(step).first(count), std::back_inserter(clip.samples), toSample16);
        frames += static_cast<size_t>(got);
    }
    if (clip.samples.empty()) {
        return std::nullopt;
    }
    return clip;
}

std::optional<SoundClip> readWaveFile(const std::filesystem::path& path)
{
    // Opened without waiting and judged by what was opened, so a FIFO, or a
    // device such as /dev/zero, put in the file's place is never read.
    const OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const int fd = file.fd;
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uintmax_t>(status.st_size) > kMaxWaveFileBytes) {
        return std::nullopt;
    }
    // A file that grows meanwhile is read up to the size it had.
    std::vector<std::byte> bytes(static_cast<size_t>(status.st_size));
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return decodeWave(bytes);
}

}  // namespace bt::host
