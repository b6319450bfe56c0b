// SdlAudioTests.cpp: the desktop's speaker on SDL's dummy output, and on a
// machine with no output at all.
#include "platform/host/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using bt::host::SoundClip;
using bt::host::sdl::SdlAudio;

SoundClip tone(int rate, int channels, size_t frames)
{
    SoundClip clip{rate, channels, {}};
    for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i) {
        clip.samples.push_back(static_cast<int16_t>((i % 64) * 512 - 16384));
    }
    return clip;
}

TEST(SdlAudio, PlaysOnTheOutputWhateverTheClipsFormat)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlAudio audio;
    EXPECT_EQ(audio.settle(), std::nullopt);
    audio.play(tone(22050, 1, 22050));
    EXPECT_EQ(audio.settle(), SdlAudio::Outcome::Played);
    // Another format while the first still plays: the output is opened anew.
    audio.play(tone(44100, 2, 4410));
    EXPECT_EQ(audio.settle(), SdlAudio::Outcome::Played);
    audio.shutDown();
    audio.play(tone(8000, 1, 800));  // after shutDown: dropped, and nothing waits for it
    EXPECT_EQ(audio.settle(), SdlAudio::Outcome::Played);
}

TEST(SdlAudio, WithoutAnOutputNothingPlaysAndNothingIsSaid)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    {
        SdlAudio audio;
        audio.play(tone(22050, 1, 2205));
        EXPECT_EQ(audio.settle(), SdlAudio::Outcome::NoOutput);
        audio.play(tone(22050, 1, 2205));
        EXPECT_EQ(audio.settle(), SdlAudio::Outcome::NoOutput);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
