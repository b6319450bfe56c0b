// SdlAudio.cpp: the audio thread: open, queue, wait out the clip, close.
#include "platform/host/sdl/SdlAudio.h"
#include "platform/host/sdl/DesktopThread.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdio>

namespace bt::host::sdl {

namespace {

// Past the clip's end before the output closes, so the device's own buffer
// drains and the end is not clipped.
constexpr std::chrono::milliseconds kCloseDelay{250};

void quietAlsa(const char* file, int line, const char* function, int error, const char* format, ...)
{
    (void)file;
    (void)line;
    (void)function;
    (void)error;
    (void)format;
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
    if (!m_thread.joinable()) {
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
    std::unique_lock lock(m_mutex);
    std::optional<std::chrono::steady_clock::time_point> closeAt;
    while (true) {
        const auto ready = [&] { return m_next.has_value() || m_stopping; };
        if (closeAt) {
            if (!m_wake.wait_until(lock, *closeAt, ready)) {
                lock.unlock();
                leaveAudio();
                lock.lock();
                closeAt.reset();
                continue;
            }
        } else {
            m_wake.wait(lock, ready);
        }
        if (m_stopping) {
            break;
        }
        const SoundClip clip = std::move(*m_next);
        m_next.reset();
        const uint64_t taken = m_handed;
        lock.unlock();
        startClip(clip);
        if (m_device == 0) {
            leaveAudio();  // nothing plays, so nothing of SDL's need stay
        }
        const auto frames = clip.channels > 0 ? clip.samples.size() / static_cast<size_t>(clip.channels) : 0;
        const auto length = std::chrono::milliseconds(
            clip.sampleRate > 0 ? static_cast<int64_t>(frames * 1000 / static_cast<size_t>(clip.sampleRate)) : 0);
        lock.lock();
        m_taken = taken;
        m_lastOutcome = m_device != 0 ? Outcome::Played : Outcome::NoOutput;
        closeAt = m_device != 0 ? std::optional(std::chrono::steady_clock::now() + length + kCloseDelay) : std::nullopt;
        m_settled.notify_all();
    }
    lock.unlock();
    leaveAudio();
    // SDL keeps per-thread state (its error text) for threads it did not make.
    SDL_TLSCleanup();
    std::lock_guard relock(m_mutex);
    m_taken = m_handed;
    m_settled.notify_all();
}

void SdlAudio::startClip(const SoundClip& clip)
{
    if (clip.samples.empty() || clip.sampleRate <= 0 || clip.channels <= 0) {
        closeOutput();
        return;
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
        return;
    }
    if (m_device != 0 && (m_openRate != clip.sampleRate || m_openChannels != clip.channels)) {
        closeOutput();
    }
    if (m_device == 0) {
        SDL_AudioSpec wanted{};
        wanted.freq = clip.sampleRate;
        wanted.format = AUDIO_S16LSB;
        wanted.channels = static_cast<Uint8>(clip.channels);
        wanted.samples = 2048;
        // No changes allowed: SDL converts to whatever the output takes.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (m_device == 0) {
            reportNoOutput();
            return;
        }
        m_openRate = clip.sampleRate;
        m_openChannels = clip.channels;
    }
    SDL_ClearQueuedAudio(m_device);
    SDL_QueueAudio(m_device, clip.samples.data(), static_cast<Uint32>(clip.samples.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(m_device, 0);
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
