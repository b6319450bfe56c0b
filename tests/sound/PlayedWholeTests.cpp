// PlayedWholeTests.cpp: the desktop's speaker on a real sound server, checked
// by what the server played, as recorded from its sink.
#include "platform/host/SoundDefaultAlert.h"
#include "platform/host/sdl/SdlAudio.h"
#include "tests/sound/ResidentPages.h"
#include "tests/sound/SoundServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using bt::host::SoundClip;
using bt::host::sdl::SdlAudio;
using bt::test::SoundServer;
using bt::test::soundingMs;
using namespace std::chrono_literals;

// The alert plays whole, twice in a row, also when the server starts the
// stream late: an idle null sink wakes up to two seconds after a stream
// starts, and a sink kept asleep until after the clip would have ended shows
// it plainly.
TEST(SoundServerPlayback, TheAlertPlaysWholeEachTimeHoweverLateTheServerStarts)
{
    struct Case {
        const char* what;
        int alarms;
        std::chrono::milliseconds sinkAsleep;
    };
    const Case cases[] = {
        {"two alarms in a row", 2, 0ms},
        {"a sink that wakes 1.5 s late", 1, 1500ms},
    };
    SoundServer server;
    const SoundClip alert = bt::host::defaultAlertClip();
    const int clipMs = soundingMs(alert.samples, alert.sampleRate, alert.channels);
    ASSERT_GT(clipMs, 1000);
    SdlAudio audio;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.startRecording(alert.sampleRate);
        for (int alarm = 0; alarm < c.alarms; alarm++) {
            if (c.sinkAsleep > 0ms) {
                server.control("suspend-sink speaker 1");
            }
            audio.play(alert);
            EXPECT_EQ(audio.settle(), SdlAudio::Outcome::Played);
            if (c.sinkAsleep > 0ms) {
                std::this_thread::sleep_for(c.sinkAsleep);
                server.control("suspend-sink speaker 0");
            }
            // Played, and everything of the sound system let go again, the
            // code it ran too: what stays of its libraries is what the loader wrote.
            EXPECT_TRUE(audio.waitUntilIdle(15s));
            for (const char* library : {"libpulse.so", "libpulsecommon-"}) {
                const bt::test::Resident resident = bt::test::residentReadOnly(library);
                EXPECT_EQ(resident.kb, resident.anonymousKb) << library;
            }
        }
        const std::vector<int16_t> played = server.stopRecording();
        // Within a few 10 ms stretches of the clip's own, for each alarm.
        EXPECT_NEAR(soundingMs(played, alert.sampleRate, 1), c.alarms * clipMs, 40)
            << "the clip sounds " << clipMs << " ms";
    }
}

}  // namespace
