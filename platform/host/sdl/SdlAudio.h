// SdlAudio.h: the device's speaker on the desktop, through SDL audio.
//
// Clips go to a thread of its own, so a caller never waits for the sound
// system (opening a device can take a while). The output hands the clip to
// the sound server as fast as the server asks for it, and is let go only once
// the server has asked for a few more of the output's buffers after the clip's
// last sample: a server asks only as it plays, so by then the clip has been
// played whole, however late the server started. The output, SDL's audio
// with its threads, and this thread itself are there only while a clip plays:
// an idle program keeps nothing of the sound system, neither its memory nor
// the pages of its libraries' code (LibraryPages.h). With no audio device
// nothing plays, and one line on stderr says so, once.
#pragma once

#include "platform/host/Device.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace bt::host::sdl {

class SdlAudio {
public:
    enum class Outcome { Played, NoOutput };

    SdlAudio() = default;
    ~SdlAudio();  // shutDown()
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Starts clip, cutting off the one playing; returns at once. Any thread.
    void play(const SoundClip& clip);
    // Waits until every clip handed over so far has been started or dropped,
    // and tells how the last one went (nullopt before the first).
    std::optional<Outcome> settle();
    // Waits until the last clip has been played and everything of the sound
    // system let go again; false if that took longer than timeout.
    bool waitUntilIdle(std::chrono::milliseconds timeout);
    // Stops the sound and the thread, and leaves SDL's audio; later clips are
    // dropped. Call before SDL_Quit.
    void shutDown();

private:
    // What the output plays, shared with SDL's audio thread under its device lock.
    struct Playing {
        SoundClip clip;
        size_t nextSample = 0;
        size_t silentFrames = 0;  // handed over after the clip's end
        size_t drainFrames = 0;   // that many after the end, and it has been played
        uint64_t generation = 0;
    };

    // The audio thread: one session of the sound system after another, the
    // sound's libraries let go after each.
    void run();
    // A session, on a thread of its own: plays each clip handed over until
    // none is left to play, then leaves the sound system.
    void playWhileClipsCome();
    // False when the output could not be had (the clip is dropped).
    bool startClip(SoundClip clip, uint64_t generation);
    void closeOutput();
    void leaveAudio();
    void reportNoOutput();
    static void fill(void* self, uint8_t* stream, int length);
    void fill(uint8_t* stream, int length);

    std::mutex m_mutex;
    std::condition_variable m_wake;     // a clip, the end, or a clip played, for the thread
    std::condition_variable m_settled;  // the thread took what it was given, or ended
    std::optional<SoundClip> m_next;
    std::optional<Outcome> m_lastOutcome;
    uint64_t m_handed = 0, m_taken = 0, m_played = 0;
    bool m_stopping = false;
    bool m_running = false;  // the thread is in its loop
    std::thread m_thread;

    // The audio thread's own.
    bool m_audioStarted = false, m_audioFailed = false, m_reported = false;
    uint32_t m_device = 0;
    int m_openRate = 0, m_openChannels = 0, m_bufferFrames = 0;
    Playing m_playing;  // under SDL's lock on m_device while it is open
};

}  // namespace bt::host::sdl
