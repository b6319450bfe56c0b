// Framebuffer.h: the device screen's pixels, 32-bit 0x00RRGGBB, row-major.
//
// The graphics layer draws into it (always from the user-interface thread);
// the host presents changed rectangles of it. The lock guards pixels and size
// against a host thread that reads them to present or to take a screenshot.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace bt::host {

struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    bool empty() const { return right <= left || bottom <= top; }
};

class Framebuffer {
public:
    Framebuffer(int width, int height);

    // Safe without the lock, but a rotation may change them at any moment:
    // read them under the lock to use them with row().
    int width() const { return m_width.load(std::memory_order_relaxed); }
    int height() const { return m_height.load(std::memory_order_relaxed); }
    std::mutex& mutex() const { return m_mutex; }

    // Unlocked access; callers hold mutex() while they touch pixels.
    uint32_t* row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * width(); }
    const uint32_t* row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * width(); }

    uint32_t pixel(int x, int y) const;  // locks; 0 outside
    std::vector<uint32_t> copyPixels() const;  // locks
    void resize(int width, int height);  // locks; contents cleared to white

    // Writes the whole screen as a PNG file. Returns false with a reason on failure.
    bool writePng(const std::string& path, std::string* error = nullptr) const;

private:
    mutable std::mutex m_mutex;
    std::atomic<int> m_width;
    std::atomic<int> m_height;
    std::vector<uint32_t> m_pixels;
};

}  // namespace bt::host
