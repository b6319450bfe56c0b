// WaveFileTests.cpp: which WAV images play, what their samples become, and
// that damaged images are refused without reading past their end.
#include "WaveBuilder.h"

#include "platform/host/WaveFile.h"

#include <gtest/gtest.h>

namespace {

using bt::host::decodeWave;
using namespace bt::test;

std::vector<std::byte> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::byte> out;
    for (const int v : values) {
        out.push_back(static_cast<std::byte>(v));
    }
    return out;
}

// The extensible form's extra bytes: cbSize 22, valid bits, channel mask and
// the sub-format GUID whose leading word is subtype (1 PCM, 3 float).
std::vector<uint8_t> extensibleExtra(uint16_t subtype)
{
    return {22, 0, 16, 0, 4, 0, 0, 0, static_cast<uint8_t>(subtype), 0, 0, 0, 0x00, 0x00, 0x10, 0x00,
            0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
}

TEST(WaveDecode, PlayableFormatsGiveTheirSamplesAs16Bit)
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
        {"extensible PCM", {0xFFFE, 1, 48000, 16, -1, extensibleExtra(1)}, pcm16({5, -5}), {5, -5}},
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

TEST(WaveDecode, ChunksAroundTheAudioAreSkippedWithTheirPadding)
{
    std::vector<std::byte> chunks;
    putChunk(chunks, "LIST", bytesOf({1, 2, 3}));  // odd: one pad byte follows
    putChunk(chunks, "fmt ", formatBody({1, 1, 8000, 16}));
    putChunk(chunks, "fact", bytesOf({9, 9, 9, 9}));
    putChunk(chunks, "data", pcm16({7, -7, 300}));
    putChunk(chunks, "data", pcm16({1, 1, 1}));  // a second data chunk is not played
    const auto clip = decodeWave(riffWave(chunks));
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{7, -7, 300}));

    // The data chunk may also come before the format.
    chunks.clear();
    putChunk(chunks, "data", pcm16({42}));
    putChunk(chunks, "fmt ", formatBody({1, 1, 8000, 16}));
    const auto early = decodeWave(riffWave(chunks));
    ASSERT_TRUE(early.has_value());
    EXPECT_EQ(early->samples, (std::vector<int16_t>{42}));
}

TEST(WaveDecode, CutShortDataPlaysTheWholeFramesThatAreThere)
{
    std::vector<std::byte> chunks;
    putChunk(chunks, "fmt ", formatBody({1, 2, 8000, 16}));
    // Declares 100 bytes; 7 follow: one stereo frame and three stray bytes.
    putChunk(chunks, "data", bytesOf({1, 0, 2, 0, 3, 0, 4}), 100);
    auto image = riffWave(chunks);
    image.pop_back();  // the pad byte putChunk added for the odd body
    const auto clip = decodeWave(image);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{1, 2}));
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

    struct Case {
        const char* name;
        std::vector<std::byte> image;
    };
    auto notRiff = simpleWave({}, good);
    notRiff[0] = std::byte{'X'};
    auto notWave = simpleWave({}, good);
    notWave[8] = std::byte{'A'};
    const Case cases[] = {
        {"empty", {}},
        {"header only", bytesOf({'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'})},
        {"not RIFF", notRiff},
        {"not WAVE", notWave},
        {"no data chunk", riffWave(noData)},
        {"no format chunk", riffWave(noFormat)},
        {"format chunk too short", riffWave(shortFormat)},
        {"float samples", simpleWave({3, 1, 8000, 32}, good)},
        {"ADPCM", simpleWave({2, 1, 8000, 4, 256}, good)},
        {"24-bit", simpleWave({1, 1, 8000, 24}, bytesOf({1, 2, 3, 4, 5, 6}))},
        {"three channels", simpleWave({1, 3, 8000, 16}, pcm16({1, 2, 3}))},
        {"no channels", simpleWave({1, 0, 8000, 16, 2}, good)},
        {"rate 0", simpleWave({1, 1, 0, 16}, good)},
        {"block align disagrees", simpleWave({1, 2, 8000, 16, 2}, good)},
        {"empty data", simpleWave({1, 1, 8000, 16}, {})},
        {"less than one frame", simpleWave({1, 2, 8000, 16}, bytesOf({1, 2, 3}))},
        {"extensible float", simpleWave({0xFFFE, 1, 8000, 16, -1, extensibleExtra(3)}, good)},
        {"extensible without its GUID", simpleWave({0xFFFE, 1, 8000, 16, -1, {22, 0}}, good)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeWave(c.image).has_value());
    }
}

// Every prefix of a file, and the file with any one header byte replaced by
// values that break lengths and tags, must decode or be refused without
// reading outside the image (the sanitizer build catches a stray read), and a
// decoded clip can never hold more samples than the image has bytes for.
TEST(WaveDecode, DamagedImagesNeverReadPastTheirEnd)
{
    std::vector<std::byte> chunks;
    putChunk(chunks, "LIST", bytesOf({1, 2, 3}));
    putChunk(chunks, "fmt ", formatBody({1, 2, 8000, 16}));
    putChunk(chunks, "data", pcm16({1, 2, 3, 4, 5, 6}));
    const auto image = riffWave(chunks);
    const auto check = [](std::span<const std::byte> bytes) {
        // Copied, so that the sanitizer sees the exact end of the image.
        const std::vector<std::byte> exact(bytes.begin(), bytes.end());
        if (const auto clip = decodeWave(exact)) {
            EXPECT_LE(clip->samples.size() * 2, exact.size());
            EXPECT_FALSE(clip->samples.empty());
        }
    };
    for (size_t length = 0; length <= image.size(); ++length) {
        check(std::span(image).first(length));
    }
    for (size_t at = 0; at < image.size() - 12; ++at) {
        for (const int value : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
            auto damaged = image;
            damaged[at] = static_cast<std::byte>(value);
            check(damaged);
        }
    }
}

}  // namespace
