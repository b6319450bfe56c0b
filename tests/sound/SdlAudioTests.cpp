// SdlAudioTests.cpp: the desktop's speaker on SDL's dummy output, and on a
// machine with no output at all.
#include "platform/host/sdl/SdlAudio.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using bt::host::SoundClip;
using bt::host::sdl::SdlAudio;

// SDL's output for the clips that follow: a driver and, for ALSA, a card
// (nullptr: the default one).
void chooseOutput(const char* driver, const char* card)
{
    setenv("SDL_AUDIODRIVER", driver, 1);
    if (card != nullptr) {
        setenv("ALSA_CARD", card, 1);
    } else {
        unsetenv("ALSA_CARD");
    }
}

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
    chooseOutput("dummy", nullptr);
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

// A machine without sound: one line says so, once, and the library's own lines stay out.
TEST(SdlAudio, WithoutAnOutputNothingPlaysAndOneLineSaysSoOnce)
{
    struct Case {
        const char* what;
        const char* driver;
        const char* card;
    };
    const Case cases[] = {
        {"no such output driver", "no-such-driver", nullptr},
        {"ALSA with no sound card", "alsa", "97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseOutput(c.driver, c.card);
        testing::internal::CaptureStderr();
        {
            SdlAudio audio;
            for (int alarm = 0; alarm < 3; alarm++) {
                audio.play(tone(22050, 1, 2205));
                EXPECT_EQ(audio.settle(), SdlAudio::Outcome::NoOutput);
            }
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(err.starts_with("brewtick: no sound output, so the alarm is silent (")) << err;
    }
}

// The names of this process's threads of the sound system: SDL's and the speaker's own.
std::vector<std::string> sdlThreads()
{
    std::vector<std::string> names;
    for (const bt::test::ProcessThread& thread : bt::test::processThreads()) {
        if (thread.name.starts_with("SDL") || thread.name == "bt-audio") {
            names.push_back(thread.name);
        }
    }
    return names;
}

// SDL's audio keeps threads of its own while it is started (ALSA's device
// watcher wakes ten times a second even without a sound card), so once the
// clip is over an idle program must have left it, and its own audio thread
// ended, and come back for the next.
TEST(SdlAudio, OnceTheClipIsOverNoThreadOfSdlsIsLeft)
{
    struct Case {
        const char* what;
        const char* driver;
        const char* card;
        SdlAudio::Outcome outcome;
    };
    const Case cases[] = {
        {"an output", "dummy", nullptr, SdlAudio::Outcome::Played},
        {"ALSA with no sound card", "alsa", "97", SdlAudio::Outcome::NoOutput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chooseOutput(c.driver, c.card);
        testing::internal::CaptureStderr();
        SdlAudio audio;
        for (int alarm = 0; alarm < 2; alarm++) {
            audio.play(tone(8000, 1, 800));  // 0.1 s
            EXPECT_EQ(audio.settle(), c.outcome);
            EXPECT_TRUE(audio.waitUntilIdle(std::chrono::seconds(5)));
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!sdlThreads().empty() && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            EXPECT_EQ(sdlThreads(), std::vector<std::string>{});
        }
        audio.shutDown();
        testing::internal::GetCapturedStderr();
    }
}

}  // namespace
