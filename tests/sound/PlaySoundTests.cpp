// PlaySoundTests.cpp: what PlaySound hands the device's audio output for
// files that play, for names that cannot, and for its flags.
#include "tests/sound/EncodedWave.h"
#include "tests/sound/WaveBuilder.h"

#include "platform/kernel/Wait.h"
#include "tests/support/RecordingHost.h"

#include <api/kernel.h>
#include <mmsystem.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using bt::host::SoundClip;
using namespace bt::test;

// Without SND_NODEFAULT, so a name that cannot play falls back to the alert instead of failing.
constexpr DWORD kAlarmFlags = SND_FILENAME | SND_NOWAIT | SND_ASYNC;

// Creates missing folders and replaces an existing file. The temporary stream closes at the end of
// its statement, so the bytes are on file before the caller goes on to play them.
void writeFile(const fs::path& path, const std::vector<std::byte>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<std::byte> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    std::memcpy(bytes.data(), chars.data(), chars.size());
    return bytes;
}

// The shipped alert's samples, read straight from its plain 44-byte header
// layout rather than through the decoder under test.
SoundClip shippedAlert()
{
    const auto bytes = readFile(BREWTICK_ALERT_WAV);
    // A little-endian 16-bit value: bytes 40 1F in hex give 0x1F40, which is 8000. The at() calls
    // throw if the file is too short, rather than reading past its end.
    const auto word = [&](size_t at) {
        return std::to_integer<uint32_t>(bytes.at(at)) | std::to_integer<uint32_t>(bytes.at(at + 1)) << 8;
    };
    // The first letters of RIFF, WAVE, fmt and data at their places in the plain layout. The last
    // one shows that the data chunk directly follows a 16-byte format body (20 + 16 = 36), so the
    // samples begin at 44.
    const std::string tags = {static_cast<char>(bytes.at(0)), static_cast<char>(bytes.at(8)),
                              static_cast<char>(bytes.at(12)), static_cast<char>(bytes.at(36))};
    EXPECT_EQ(tags, "RWfd");
    EXPECT_EQ(word(20), 1u);  // PCM
    EXPECT_EQ(word(34), 16u);
    SoundClip clip;
    clip.channels = static_cast<int>(word(22));
    // The rate is a 32-bit field, put together from its low and high words.
    clip.sampleRate = static_cast<int>(word(24) | word(26) << 16);
    // Stops before an odd last byte. The cast restores the sign: 0xFFFF becomes -1.
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
        clip.samples.push_back(static_cast<int16_t>(word(at)));
    }
    return clip;
}

// Each test plays into a recording host and puts its files under the storage folder, where
// \Windows\Chime.wav on the device is storage/Windows/Chime.wav on disk.
class PlaySoundTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_host = &RecordingHost::install();
        m_storage = fs::path(std::getenv("BREWTICK_DATA_HOME")) / "storage";
    }

    // Empty when nothing has been played, as back() may not be called on an empty list.
    std::optional<SoundClip> lastPlayed() const
    {
        const auto played = m_host->playedSounds();
        return played.empty() ? std::nullopt : std::optional(played.back());
    }

    RecordingHost* m_host = nullptr;
    fs::path m_storage;
};

bool sameClip(const SoundClip& a, const SoundClip& b)
{
    return a.sampleRate == b.sampleRate && a.channels == b.channels && a.samples == b.samples;
}

TEST_F(PlaySoundTest, AFilePlaysItsOwnSamples)
{
    // Four stereo frames. The two extremes of the 16-bit range would show up any scaling or
    // clipping on the way to the output.
    const std::vector<int16_t> samples = {0, 1200, -1200, 32767, -32768, 77, -5, 9};
    writeFile(m_storage / "Windows" / "Chime.wav", simpleWave({1, 2, 11025, 16}, pcm16(samples)));
    const std::u16string linuxPath = (m_storage / "Windows" / "Chime.wav").u16string();
    // The same file by its full device path, by its bare name, in other letter case and by its
    // Linux path.
    for (const std::u16string& name : {std::u16string(u"\\Windows\\Chime.wav"), std::u16string(u"Chime.wav"),
                                       std::u16string(u"\\WINDOWS\\chime.WAV"), linuxPath}) {
        SCOPED_TRACE(fs::path(name).string());
        // The count must grow by exactly one, since lastPlayed() alone could still be the clip of
        // the previous name.
        const size_t before = m_host->playedSounds().size();
        EXPECT_EQ(PlaySound(name.c_str(), nullptr, kAlarmFlags), TRUE);
        ASSERT_EQ(m_host->playedSounds().size(), before + 1);
        EXPECT_EQ(lastPlayed()->sampleRate, 11025);
        EXPECT_EQ(lastPlayed()->channels, 2);
        EXPECT_EQ(lastPlayed()->samples, samples);
    }
}

TEST_F(PlaySoundTest, NamesThatCannotPlayGiveTheShippedAlert)
{
    const SoundClip alert = shippedAlert();
    // Longer than any clip written below (the longest has 1600 samples), so none of them could be
    // mistaken for the alert.
    ASSERT_GT(alert.samples.size(), 4000u);
    writeFile(m_storage / "Windows" / "Garbage.wav", {std::byte{'R'}, std::byte{'I'}, std::byte{'F'}});
    auto truncated = simpleWave({1, 1, 8000, 16}, pcm16({1, 2, 3}));
    truncated.resize(30);  // inside the format chunk
    writeFile(m_storage / "Windows" / "Truncated.wav", truncated);
    // A complete WAV file whose encoding, GSM 6.10, is one that PlaySound is expected not to play,
    // unlike the damaged files above.
    writeFile(m_storage / "Windows" / "Gsm.wav",
              encodedWave(SF_FORMAT_WAV | SF_FORMAT_GSM610, 1, 8000, std::vector<int16_t>(1600, 1000)));
    // A folder with a sound file's name: it exists but holds no samples.
    fs::create_directories(m_storage / "Windows" / "Folder.wav");
    const std::u16string missingLinux = (m_storage / "nowhere.wav").u16string();
    for (const std::u16string& name :
         {std::u16string(), std::u16string(u"\\Windows\\Missing.wav"), std::u16string(u"\\Windows\\Garbage.wav"),
          std::u16string(u"Truncated.wav"), std::u16string(u"Gsm.wav"), std::u16string(u"Folder.wav"),
          std::u16string(u"\\Windows\\"), missingLinux}) {
        SCOPED_TRACE(fs::path(name).string());
        EXPECT_EQ(PlaySound(name.c_str(), nullptr, kAlarmFlags), TRUE);
        ASSERT_TRUE(lastPlayed().has_value());
        EXPECT_TRUE(sameClip(*lastPlayed(), alert));
    }
}

// The ways to get FALSE: a missing or empty name with SND_NODEFAULT, which rules out the alert,
// looping, and a null name. Each sets its own error and hands nothing to the output.
TEST_F(PlaySoundTest, RefusedCallsPlayNothing)
{
    struct Case {
        const char16_t* name;
        DWORD flags;
        DWORD error;
    };
    const Case cases[] = {
        {u"\\Windows\\Missing.wav", kAlarmFlags | SND_NODEFAULT, ERROR_FILE_NOT_FOUND},
        {u"", SND_ASYNC | SND_NODEFAULT, ERROR_FILE_NOT_FOUND},
        {u"Alarm1.wav", SND_ASYNC | SND_LOOP, ERROR_NOT_SUPPORTED},
        {nullptr, SND_ASYNC, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // Cleared before each call, so an error left by the previous case cannot pass for this
        // one's; the first two cases expect the same code.
        SetLastError(0);
        EXPECT_EQ(PlaySound(c.name, nullptr, c.flags), FALSE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(m_host->playedSounds().empty());
}

// Thread body for the synchronous test. The flag is set only after PlaySound returns, so it shows
// whether the call is still blocking.
DWORD playSynchronously(LPVOID done)
{
    PlaySound(u"Tick.wav", nullptr, SND_FILENAME | SND_SYNC);
    static_cast<std::atomic<bool>*>(done)->store(true);
    return 0;
}

TEST_F(PlaySoundTest, SynchronousPlayReturnsWhenTheClipHasPlayed)
{
    // Switched on before the thread starts, so that the clip's 100 ms pass only when the test
    // advances the clock.
    bt::kernel::useManualClock();
    // 800 frames at 8000 Hz: 100 ms.
    writeFile(m_storage / "Windows" / "Tick.wav", simpleWave({1, 1, 8000, 16}, pcm16(std::vector<int16_t>(800, 3))));
    std::atomic<bool> done{false};
    HANDLE thread = CreateThread(nullptr, 0, playSynchronously, &done, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // Lets the thread get as far as its wait inside PlaySound; the clip has been handed over by
    // then, but no time has passed.
    bt::kernel::settle();
    EXPECT_EQ(m_host->playedSounds().size(), 1u);
    // One millisecond short of the clip's length the call must still block; the next millisecond
    // completes the 100 and releases it.
    bt::kernel::advanceManualClock(99);
    EXPECT_FALSE(done.load());
    bt::kernel::advanceManualClock(1);
    EXPECT_TRUE(done.load());
    // The thread holds a pointer to done, so it has to end before this function's locals go.
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    CloseHandle(thread);
}

}  // namespace
