// SdlAudio.h: the device's speaker on the desktop, through SDL audio.
//
// Clips go to a thread of its own, so a caller never waits for the sound
// system (opening a device can take a while). The output, and SDL's audio
// with its threads, are open only while a clip plays: an idle program keeps
// no audio thread busy. With no audio
// device nothing plays, and one line on stderr says so, once.
#pragma once

#include "platform/host/Device.h"

#include <condition_variable>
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
    // Stops the sound and the thread, and leaves SDL's audio; later clips are
    // dropped. Call before SDL_Quit.
    void shutDown();

private:
    void run();
    void startClip(const SoundClip& clip);
    void closeOutput();
    void leaveAudio();
    void reportNoOutput();

    std::mutex m_mutex;
    std::condition_variable m_wake;     // a clip or the end for the thread
    std::condition_variable m_settled;  // the thread took what it was given
    std::optional<SoundClip> m_next;
    std::optional<Outcome> m_lastOutcome;
    uint64_t m_handed = 0, m_taken = 0;
    bool m_stopping = false;
    std::thread m_thread;

    // The audio thread's own.
    bool m_audioStarted = false, m_audioFailed = false, m_reported = false;
    uint32_t m_device = 0;
    int m_openRate = 0, m_openChannels = 0;
};

}  // namespace bt::host::sdl
