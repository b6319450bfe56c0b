// WaveFileTests.cpp: which WAV images play, what their samples become, that
// damaged images are refused without reading past their end, and which files
// are read at all.
#include "tests/sound/EncodedWave.h"
#include "tests/sound/WaveBuilder.h"

#include "platform/host/WaveFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>

namespace {

namespace fs = std::filesystem;
using bt::host::decodeWave;
using bt::host::readWaveFile;
using namespace bt::test;

std::vector<std::byte> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::byte> out;
    for (const int v : values) {
        out.push_back(static_cast<std::byte>(v));
    }
    return out;
}

std::vector<std::byte> floats(std::initializer_list<float> values)
{
    std::vector<std::byte> out;
    for (const float v : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        put32(out, bits);
    }
    return out;
}

// The extensible form's extra bytes: cbSize 22, valid bits, channel mask and
// the sub-format GUID whose leading word is subtype (1 PCM, 3 float).
std::vector<uint8_t> extensibleExtra(uint16_t subtype, uint8_t validBits)
{
    return {22, 0, validBits, 0, 4, 0, 0, 0, static_cast<uint8_t>(subtype), 0, 0, 0, 0x00, 0x00, 0x10, 0x00,
            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}

// Hand-laid images, so the expected values come from the formats' own
// definitions rather than from the library that decodes them.
TEST(WaveDecode, EachEncodingGivesItsSamplesAs16Bit)
{
    struct Case {
        const char* name;
        WaveSpec spec;
        std::vector<std::byte> data;
        std::vector<int16_t> expected;
    };
    const std::vector<int16_t> stereo = {100, -100, 32767, -32768, 0, 1};
    const Case cases[] = {
        {"16-bit mono", {1, 1, 22050, 16}, pcm16({0, 1000, -1000, 32767, -32768}), {0, 1000, -1000, 32767, -32768}},
        {"16-bit stereo", {1, 2, 44100, 16}, pcm16(stereo), stereo},
        {"8-bit unsigned", {1, 1, 8000, 8}, bytesOf({0, 128, 255, 129, 127}), {-32768, 0, 32512, 256, -256}},
        {"8-bit stereo", {1, 2, 11025, 8}, bytesOf({128, 0, 255, 128}), {0, -32768, 32512, 0}},
        {"24-bit", {1, 1, 8000, 24}, bytesOf({0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F, 0x00, 0x12, 0x34}),
         {-32768, 32767, 0x3412}},
        {"32-bit", {1, 1, 8000, 32}, bytesOf({0, 0, 0, 0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0x78, 0x56, 0x34, 0x12}),
         {-32768, 32767, 0x1234}},
        {"float, clipped beyond full scale", {3, 1, 8000, 32}, floats({0.5f, -0.25f, 1.0f, -1.0f, 1.5f, -3.0f}),
         {16384, -8192, 32767, -32768, 32767, -32768}},
        // G.711: the codes' decoded values in 16 bits.
        {"mu-law", {7, 1, 8000, 8, -1, {0, 0}}, bytesOf({0x00, 0x80, 0xFF, 0x7F, 0x55}), {-32124, 32124, 0, 0, -716}},
        {"A-law", {6, 1, 8000, 8, -1, {0, 0}}, bytesOf({0x55, 0xD5, 0x2A, 0xAA}), {-8, 8, -32256, 32256}},
        {"extensible PCM", {0xFFFE, 1, 48000, 16, -1, extensibleExtra(1, 16)}, pcm16({5, -5}), {5, -5}},
        {"extensible float", {0xFFFE, 1, 48000, 32, -1, extensibleExtra(3, 32)}, floats({0.5f}), {16384}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = decodeWave(simpleWave(c.spec, c.data));
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->sampleRate, static_cast<int>(c.spec.rate));
        EXPECT_EQ(clip->channels, c.spec.channels);
        EXPECT_EQ(clip->samples, c.expected);
    }
}

// Two tones, one per channel, so a codec that mixed up channels or lost its
// place between blocks would show.
std::vector<int16_t> twoTones(int channels, size_t frames, int rate)
{
    std::vector<int16_t> samples;
    for (size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        samples.push_back(static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * t)));
        if (channels == 2) {
            samples.push_back(static_cast<int16_t>(-9000 * std::sin(2 * M_PI * 660 * t) + 3000));
        }
    }
    return samples;
}

// Files as other programs write them, in every encoding the device plays:
// the decoded sound must be the sound that was encoded, within what the
// encoding loses.
TEST(WaveDecode, FilesInEveryPlayableEncodingPlayTheirSound)
{
    struct Case {
        const char* name;
        int format;
        // The least signal-to-noise ratio the encoding keeps (measured:
        // 8-bit 34 dB, G.711 38, IMA 31, MS 45); nullopt: every sample exact.
        std::optional<double> minSnrDb;
    };
    const Case cases[] = {
        {"8-bit PCM", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 30},
        {"16-bit PCM", SF_FORMAT_WAV | SF_FORMAT_PCM_16, {}},
        {"24-bit PCM", SF_FORMAT_WAV | SF_FORMAT_PCM_24, {}},
        {"32-bit PCM", SF_FORMAT_WAV | SF_FORMAT_PCM_32, {}},
        {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, {}},
        {"mu-law", SF_FORMAT_WAV | SF_FORMAT_ULAW, 34},
        {"A-law", SF_FORMAT_WAV | SF_FORMAT_ALAW, 34},
        {"IMA ADPCM", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 27},
        {"MS ADPCM", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 40},
        {"extensible 24-bit PCM", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, {}},
        {"extensible float", SF_FORMAT_WAVEX | SF_FORMAT_FLOAT, {}},
    };
    constexpr int kRate = 22050;
    constexpr size_t kFrames = 5000;  // not a whole number of ADPCM blocks
    for (const auto& c : cases) {
        for (const int channels : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (channels == 1 ? " mono" : " stereo"));
            const auto sound = twoTones(channels, kFrames, kRate);
            const auto image = encodedWave(c.format, channels, kRate, sound);
            ASSERT_FALSE(image.empty());
            const auto clip = decodeWave(image);
            ASSERT_TRUE(clip.has_value());
            EXPECT_EQ(clip->sampleRate, kRate);
            EXPECT_EQ(clip->channels, channels);
            // A block codec pads its last block with silence.
            ASSERT_GE(clip->samples.size(), sound.size());
            EXPECT_LE(clip->samples.size(), sound.size() + 2048u * channels);
            const std::vector<int16_t> decoded(clip->samples.begin(), clip->samples.begin() + sound.size());
            if (!c.minSnrDb) {
                EXPECT_EQ(decoded, sound);
                continue;
            }
            double signal = 0;
            double noise = 0;
            for (size_t i = 0; i < sound.size(); ++i) {
                signal += std::pow(sound[i], 2);
                noise += std::pow(decoded[i] - sound[i], 2);
            }
            EXPECT_GE(10 * std::log10(signal / noise), *c.minSnrDb);
        }
    }
}

TEST(WaveDecode, ChunksAroundTheAudioAreSkippedWithTheirPadding)
{
    std::vector<std::byte> chunks;
    putChunk(chunks, "LIST", bytesOf({1, 2, 3}));  // odd: one pad byte follows
    putChunk(chunks, "fmt ", formatBody({1, 1, 8000, 16}));
    putChunk(chunks, "fact", bytesOf({9, 9, 9, 9}));
    putChunk(chunks, "data", pcm16({7, -7, 300}));
    putChunk(chunks, "cue ", bytesOf({0, 0, 0, 0}));
    const auto clip = decodeWave(riffWave(chunks));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{7, -7, 300}));
}

// Sizes that promise more than the image holds are not believed: what is
// there plays, and nothing is made up or read beyond it.
TEST(WaveDecode, DataCutShortPlaysTheWholeFramesThatAreThere)
{
    for (const uint32_t declared : {100u, 0x7FFFFFFFu, 0xFFFFFFF0u}) {
        SCOPED_TRACE(declared);
        std::vector<std::byte> chunks;
        putChunk(chunks, "fmt ", formatBody({1, 2, 8000, 16}));
        // Seven bytes follow: one stereo frame and three stray bytes.
        putChunk(chunks, "data", bytesOf({1, 0, 2, 0, 3, 0, 4}), declared);
        auto image = riffWave(chunks);
        image.pop_back();  // the pad byte putChunk added for the odd body
        const auto clip = decodeWave(image);
        ASSERT_TRUE(clip.has_value());
        EXPECT_EQ(clip->samples, (std::vector<int16_t>{1, 2}));
    }
    // The RIFF size field is not relied on either.
    auto image = simpleWave({1, 1, 8000, 16}, pcm16({9, 8}));
    for (size_t at = 4; at < 8; ++at) {
        image[at] = std::byte{0xFF};
    }
    const auto clip = decodeWave(image);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{9, 8}));
}

TEST(WaveDecode, UnplayableImagesAreRefused)
{
    const auto good = pcm16({1, 2, 3, 4});
    std::vector<std::byte> noData;
    putChunk(noData, "fmt ", formatBody({1, 1, 8000, 16}));
    std::vector<std::byte> noFormat;
    putChunk(noFormat, "data", good);
    std::vector<std::byte> shortFormat;
    auto fmt = formatBody({1, 1, 8000, 16});
    fmt.resize(14);
    putChunk(shortFormat, "fmt ", fmt);
    putChunk(shortFormat, "data", good);
    // A WAVE file's format comes before its data.
    std::vector<std::byte> dataFirst;
    putChunk(dataFirst, "data", good);
    putChunk(dataFirst, "fmt ", formatBody({1, 1, 8000, 16}));

    struct Case {
        const char* name;
        std::vector<std::byte> image;
    };
    auto notRiff = simpleWave({}, good);
    notRiff[0] = std::byte{'X'};
    auto notWave = simpleWave({}, good);
    notWave[8] = std::byte{'A'};
    const auto tone = twoTones(1, 800, 8000);
    const Case cases[] = {
        {"empty", {}},
        {"header only", bytesOf({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'})},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"no data chunk", riffWave(noData)},
        {"no format chunk", riffWave(noFormat)},
        {"format chunk too short", riffWave(shortFormat)},
        {"data before the format", riffWave(dataFirst)},
        {"ADPCM without its coefficients", simpleWave({2, 1, 8000, 4, 256}, good)},
        {"three channels", simpleWave({1, 3, 8000, 16}, pcm16({1, 2, 3}))},
        {"no channels", simpleWave({1, 0, 8000, 16, 2}, good)},
        {"rate 0", simpleWave({1, 1, 0, 16}, good)},
        {"rate 500", simpleWave({1, 1, 500, 16}, good)},
        {"empty data", simpleWave({1, 1, 8000, 16}, {})},
        {"less than one frame", simpleWave({1, 2, 8000, 16}, bytesOf({1, 2, 3}))},
        {"extensible without its GUID", simpleWave({0xFFFE, 1, 8000, 16, -1, {22, 0}}, good)},
        // Encodings and containers the device's codecs do not play.
        {"64-bit float", encodedWave(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1, 8000, tone)},
        {"GSM 6.10", encodedWave(SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, 8000, tone)},
        {"G.721 ADPCM", encodedWave(SF_FORMAT_WAV | SF_FORMAT_G721_32, 1, 8000, tone)},
        {"AIFF", encodedWave(SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 8000, tone)},
        {"Sun/NeXT audio", encodedWave(SF_FORMAT_AU | SF_FORMAT_PCM_16, 1, 8000, tone)},
        {"FLAC", encodedWave(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000, tone)},
        {"RF64", encodedWave(SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 1, 8000, tone)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeWave(c.image).has_value());
    }
}

// Every prefix of a file, and the file with any one header byte replaced by
// values that break lengths, tags and codec parameters, must decode or be
// refused without reading outside the image (the sanitizer build catches a
// stray read). A decoded clip holds no more samples than the image's bytes
// encode (two per byte at 4 bits a sample) and one block more: the ADPCM
// decoder still decodes a block that the end of the image cuts short.
TEST(WaveDecode, DamagedImagesNeverReadPastTheirEnd)
{
    constexpr size_t kLongestBlockSamples = 2 * 2048;
    std::vector<std::byte> chunks;
    putChunk(chunks, "LIST", bytesOf({1, 2, 3}));
    putChunk(chunks, "fmt ", formatBody({1, 2, 8000, 16}));
    putChunk(chunks, "data", pcm16({1, 2, 3, 4, 5, 6}));
    const auto tone = twoTones(2, 600, 8000);
    struct Case {
        const char* name;
        std::vector<std::byte> image;
        size_t headerBytes;
    };
    const Case cases[] = {
        {"PCM", riffWave(chunks), 56},
        {"IMA ADPCM", encodedWave(SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 2, 8000, tone), 120},
        {"MS ADPCM", encodedWave(SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 2, 8000, tone), 120},
    };
    const auto check = [](std::span<const std::byte> bytes) {
        // Copied, so that the sanitizer sees the exact end of the image.
        const std::vector<std::byte> exact(bytes.begin(), bytes.end());
        if (const auto clip = decodeWave(exact)) {
            EXPECT_LE(clip->samples.size(), exact.size() * 2 + kLongestBlockSamples);
            EXPECT_FALSE(clip->samples.empty());
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.image.size(), c.headerBytes);
        for (size_t length = 0; length <= c.image.size(); ++length) {
            check(std::span(c.image).first(length));
        }
        for (size_t at = 0; at < c.headerBytes; ++at) {
            for (const int value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
                auto damaged = c.image;
                damaged[at] = static_cast<std::byte>(value);
                check(damaged);
            }
        }
    }
}

class WaveFileRead : public testing::Test {
protected:
    fs::path m_folder = fs::path(std::getenv("BREWTICK_DATA_HOME")) / "waves";
    void SetUp() override { fs::create_directories(m_folder); }
};

TEST_F(WaveFileRead, ARegularFileIsReadAndDecoded)
{
    const auto image = simpleWave({1, 1, 8000, 16}, pcm16({3, -3}));
    std::ofstream(m_folder / "a.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    const auto clip = readWaveFile(m_folder / "a.wav");
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{3, -3}));
    fs::create_symlink(m_folder / "a.wav", m_folder / "link.wav");
    EXPECT_TRUE(readWaveFile(m_folder / "link.wav").has_value());
}

// Files that are not read at all: nothing waits on them, and nothing larger
// than the limit is loaded into memory.
TEST_F(WaveFileRead, OnlyRegularFilesWithinTheLimitAreRead)
{
    // A file over the limit whose start is a playable WAV (sparse: no disk is used).
    const fs::path big = m_folder / "big.wav";
    const auto image = simpleWave({1, 1, 8000, 16}, pcm16({3, -3}));
    std::ofstream(big, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    fs::resize_file(big, bt::host::kMaxWaveFileBytes + 1);
    EXPECT_FALSE(readWaveFile(big).has_value());
    fs::resize_file(big, bt::host::kMaxWaveFileBytes);
    EXPECT_TRUE(readWaveFile(big).has_value());

    fs::create_directories(m_folder / "folder.wav");
    for (const fs::path& path : {m_folder / "folder.wav", m_folder / "missing.wav", fs::path("/dev/zero"),
                                 fs::path("/dev/null")}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(readWaveFile(path).has_value());
    }
}

TEST_F(WaveFileRead, AFifoIsRefusedWithoutWaitingForAWriter)
{
    const fs::path fifo = m_folder / "pipe.wav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto read = std::async(std::launch::async, [&] { return readWaveFile(fifo); });
    if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Release the reader blocked in open before failing.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ::close(writer);
        FAIL() << "reading a FIFO waited for a writer";
    }
    EXPECT_FALSE(read.get().has_value());
}

}  // namespace
