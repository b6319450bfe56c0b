// BenchHost.cpp: records presents and sounds under one lock.
#include "bench/BenchHost.h"

#include "platform/kernel/Wait.h"

#include <algorithm>
#include <cstdlib>

namespace bt::bench {

// The screen starts wholly uncovered, so m_uncovered equals the number of false cells in
// m_covered, and cover() keeps the two in step.
BenchHost::BenchHost(int width, int height, FirstFrame onFirstFrame)
    : m_onFirstFrame(onFirstFrame), m_width(width), m_height(height),
      m_covered(static_cast<size_t>(width) * height, false), m_uncovered(static_cast<long>(width) * height)
{
}

uint64_t BenchHost::nowMs() const { return kernel::nowMs(); }

void BenchHost::present(const host::PixelRect& rect)
{
    // The time is taken under the lock, so entries are stored in time order.
    std::lock_guard lock(m_mutex);
    m_presents.push_back({Clock::now(), rect});
    if (m_onFirstFrame == FirstFrame::ExitProcess) {
        cover(rect);
        if (m_uncovered == 0) {
            std::_Exit(0);
        }
    }
}

// Runs with m_mutex already held by present(). Clipping keeps the index in range: on a 4x2 screen,
// left -1, top 0, right 2, bottom 3 marks four cells, leaving 4 of 8.
void BenchHost::cover(const host::PixelRect& rect)
{
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, m_height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, m_width); ++x) {
            const size_t cell = static_cast<size_t>(y) * m_width + x;
            // Overlapping rectangles must count a pixel only once, or zero would come early.
            if (!m_covered[cell]) {
                m_covered[cell] = true;
                --m_uncovered;
            }
        }
    }
}

void BenchHost::playSound(const host::SoundClip&)
{
    std::lock_guard lock(m_mutex);
    if (!m_firstSound) {
        m_firstSound = Clock::now();
    }
    m_soundPlayed.notify_all();
}

std::vector<Presented> BenchHost::presents() const
{
    std::lock_guard lock(m_mutex);
    return m_presents;
}

void BenchHost::clearPresents()
{
    std::lock_guard lock(m_mutex);
    m_presents.clear();
}

std::optional<Clock::time_point> BenchHost::waitForSound(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // The predicate catches a sound played before the wait began; on time-out the result is empty.
    m_soundPlayed.wait_for(lock, timeout, [this] { return m_firstSound.has_value(); });
    return m_firstSound;
}

}  // namespace bt::bench
