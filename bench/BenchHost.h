// BenchHost.h: a headless host that records what the program presents and plays,
// with the steady-clock time of each, for the bench programs to measure.
//
// Optionally ends the process at once when the presented rectangles first cover
// the whole screen: that moment is the start-up figure.
#pragma once

#include "platform/host/Device.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace bt::bench {

using Clock = std::chrono::steady_clock;

struct Presented {
    Clock::time_point at;
    host::PixelRect rect;
};

enum class FirstFrame { KeepRunning, ExitProcess };

class BenchHost final : public host::Host {
public:
    BenchHost(int width, int height, FirstFrame onFirstFrame);

    // The platform's clock, so the keep-awake hold follows the manual clock too.
    uint64_t nowMs() const override;
    void present(const host::PixelRect& rect) override;
    void playSound(const host::SoundClip& clip) override;

    std::vector<Presented> presents() const;
    void clearPresents();
    // Blocks until a sound has been played, or the time-out passes.
    std::optional<Clock::time_point> waitForSound(std::chrono::milliseconds timeout);

private:
    void cover(const host::PixelRect& rect);

    FirstFrame m_onFirstFrame;
    int m_width, m_height;
    mutable std::mutex m_mutex;
    std::condition_variable m_soundPlayed;
    std::vector<Presented> m_presents;
    std::optional<Clock::time_point> m_firstSound;
    std::vector<bool> m_covered;
    long m_uncovered;
};

}  // namespace bt::bench
