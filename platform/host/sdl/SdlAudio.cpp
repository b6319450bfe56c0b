// SdlAudio.cpp: the audio thread (open, hand over, wait until played, close)
// and the output's fill, on SDL's own audio thread.
#include "platform/host/sdl/SdlAudio.h"
#include "platform/host/sdl/DesktopThread.h"
#include "platform/host/sdl/LibraryPages.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace bt::host::sdl {

namespace {

// The server holds up to one of the output's buffers and SDL (with its
// converter) about one more on the way: once the server has asked for this
// many after the clip's end, the end has left it.
constexpr int kDrainBuffers = 3;

// A server that has not asked for the rest this long after the clip would
// have ended is stuck, not slow: the output is let go rather than kept.
constexpr std::chrono::seconds kLongestStall{10};

// The libraries only sound runs: the sound servers' clients SDL is linked
// with (it cannot unload them) and the decoder of the user's sound files.
constexpr std::string_view kSoundLibraries[] = {"libpulse.so", "libpulsecommon-", "libasound.so", "libsndfile.so"};

void quietAlsa(const char* file, int line, const char* function, int error, const char* format, ...)
{
    (void)file;
    (void)line;
    (void)function;
    (void)error;
    (void)format;
}

std::chrono::milliseconds lengthOf(const SoundClip& clip)
{
    if (clip.sampleRate <= 0 || clip.channels <= 0) {
        return {};
    }
    const size_t frames = clip.samples.size() / static_cast<size_t>(clip.channels);
    return std::chrono::milliseconds(static_cast<int64_t>(frames * 1000 / static_cast<size_t>(clip.sampleRate)));
}

}  // namespace

SdlAudio::~SdlAudio()
{
    shutDown();
}

void SdlAudio::play(const SoundClip& clip)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
        return;
    }
    m_next = clip;
    ++m_handed;
    if (!m_running) {
        // The last thread left once its clip was over, and takes this lock no more.
        if (m_thread.joinable()) {
            m_thread.join();
        }
        m_running = true;
        m_thread = std::thread([this] {
            becomeDesktopThread("bt-audio");
            run();
        });
    }
    m_wake.notify_one();
}

std::optional<SdlAudio::Outcome> SdlAudio::settle()
{
    std::unique_lock lock(m_mutex);
    m_settled.wait(lock, [&] { return m_taken == m_handed || m_stopping; });
    return m_lastOutcome;
}

bool SdlAudio::waitUntilIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_settled.wait_for(lock, timeout, [&] { return !m_running && m_taken == m_handed; });
}

void SdlAudio::shutDown()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_next.reset();
    }
    m_wake.notify_one();
    m_settled.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void SdlAudio::run()
{
    while (true) {
        // The sound system's libraries free some of their per-thread state only
        // when the thread ends (libpulse's, running its code again), so the
        // sound system has a thread of its own, which ends before its code is
        // let go. It inherits this thread's name, processors and scheduling.
        const auto session = [this] {
            playWhileClipsCome();
            // SDL keeps per-thread state (its error text) for threads it did not make.
            SDL_TLSCleanup();
        };
        try {
            std::thread(session).join();
        } catch (const std::system_error&) {
            session();  // no thread to be had: the sound still plays, from here
        }
        bool stopping = false;
        {
            std::lock_guard lock(m_mutex);
            stopping = m_stopping;
        }
        if (!stopping) {
            // What the sound system freed, and the code it ran, an idle program
            // gives back rather than keep for the next alarm.
            malloc_trim(0);
            releaseLibraryCode(kSoundLibraries);
        }
        std::lock_guard lock(m_mutex);
        // A clip handed over meanwhile gets a session of its own.
        if (m_stopping || !m_next) {
            m_taken = m_handed;
            m_running = false;
            m_settled.notify_all();
            return;
        }
    }
}

void SdlAudio::playWhileClipsCome()
{
    std::unique_lock lock(m_mutex);
    uint64_t playing = 0;  // the clip on the output; 0: none
    std::chrono::steady_clock::time_point giveUpAt;
    while (true) {
        const auto ready = [&] { return m_next.has_value() || m_stopping || (playing != 0 && m_played >= playing); };
        if (playing != 0) {
            if (!m_wake.wait_until(lock, giveUpAt, ready)) {
                m_played = playing;
            }
        } else {
            m_wake.wait(lock, ready);
        }
        if (m_stopping) {
            break;
        }
        if (m_next) {
            SoundClip clip = std::move(*m_next);
            m_next.reset();
            const uint64_t generation = m_handed;
            lock.unlock();
            const auto length = lengthOf(clip);
            const bool started = startClip(std::move(clip), generation);
            lock.lock();
            m_taken = generation;
            m_lastOutcome = started ? Outcome::Played : Outcome::NoOutput;
            playing = started ? generation : 0;
            giveUpAt = std::chrono::steady_clock::now() + length + kLongestStall;
            m_settled.notify_all();
            if (started) {
                continue;
            }
        }
        // Played whole, or nothing to play: let go of everything, this thread too.
        lock.unlock();
        leaveAudio();
        lock.lock();
        playing = 0;
        if (!m_next && !m_stopping) {
            return;
        }
    }
    lock.unlock();
    leaveAudio();
}

bool SdlAudio::startClip(SoundClip clip, uint64_t generation)
{
    if (clip.samples.empty() || clip.sampleRate <= 0 || clip.channels <= 0) {
        closeOutput();
        return false;
    }
    if (!m_audioStarted && !m_audioFailed) {
        // ALSA would print its own lines, several for every attempt to open.
        snd_lib_error_set_handler(quietAlsa);
        m_audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        m_audioFailed = !m_audioStarted;
        if (m_audioFailed) {
            reportNoOutput();
        }
    }
    if (!m_audioStarted) {
        return false;
    }
    if (m_device != 0 && (m_openRate != clip.sampleRate || m_openChannels != clip.channels)) {
        closeOutput();
    }
    const size_t drainFrames = [&] {
        if (m_device != 0) {
            return static_cast<size_t>(m_bufferFrames) * kDrainBuffers;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = clip.sampleRate;
        wanted.format = AUDIO_S16LSB;
        wanted.channels = static_cast<Uint8>(clip.channels);
        wanted.samples = 2048;
        wanted.callback = &SdlAudio::fill;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No changes allowed: SDL converts to whatever the output takes.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        m_bufferFrames = obtained.samples;
        return static_cast<size_t>(m_bufferFrames) * kDrainBuffers;
    }();
    if (m_device == 0) {
        reportNoOutput();
        return false;
    }
    m_openRate = clip.sampleRate;
    m_openChannels = clip.channels;
    SDL_LockAudioDevice(m_device);
    m_playing = Playing{std::move(clip), 0, 0, drainFrames, generation};
    SDL_UnlockAudioDevice(m_device);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SdlAudio::fill(void* self, uint8_t* stream, int length)
{
    static_cast<SdlAudio*>(self)->fill(stream, length);
}

// On SDL's audio thread, with the device locked: as much of the clip as the
// server asks for, then silence, counted until the clip has been played.
void SdlAudio::fill(uint8_t* stream, int length)
{
    Playing& playing = m_playing;
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t wanted = static_cast<size_t>(length) / sizeof(int16_t);
    const size_t copied = std::min(wanted, playing.clip.samples.size() - playing.nextSample);
    std::copy_n(playing.clip.samples.data() + playing.nextSample, copied, out);
    std::fill(out + copied, out + wanted, int16_t{0});
    playing.nextSample += copied;
    if (playing.nextSample < playing.clip.samples.size() || playing.silentFrames >= playing.drainFrames) {
        return;
    }
    playing.silentFrames += (wanted - copied) / static_cast<size_t>(playing.clip.channels);
    if (playing.silentFrames >= playing.drainFrames) {
        std::lock_guard lock(m_mutex);
        m_played = std::max(m_played, playing.generation);
        m_wake.notify_one();
    }
}

void SdlAudio::reportNoOutput()
{
    // A machine without sound is normal here: it is said once, not at every alarm.
    if (!m_reported) {
        m_reported = true;
        std::fprintf(stderr, "brewtick: no sound output, so the alarm is silent (%s)\n", SDL_GetError());
    }
}

void SdlAudio::closeOutput()
{
    if (m_device != 0) {
        SDL_CloseAudioDevice(m_device);
        m_device = 0;
        m_playing = Playing{};
    }
}

// Started, SDL's audio keeps threads of its own (ALSA's device watcher wakes
// ten times a second, sound card or not), so it is left between clips and
// started again for the next.
void SdlAudio::leaveAudio()
{
    closeOutput();
    if (m_audioStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_audioStarted = false;
    }
}

}  // namespace bt::host::sdl
